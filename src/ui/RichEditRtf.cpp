/*
 * Reads RTF into a QTextDocument in a single pass. ReadRtfDocument checks the text first, then
 * TRtfReader goes through it byte by byte: braces save and restore the state, backslashes go to
 * ControlWord and Apply, and other characters go to Char, which sends them to the font table, the
 * colour table or the pending run. Flush writes that run with the state in force, so it has to
 * come before any change of character format. Words that are not recognised are ignored, while the
 * text around them is still shown.
 */
#include "ui/RichEditRtf.h"

#include "platform/win/Gdi.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace RichEditRtfImpl {

// Windows-1252 characters 0x80..0x9F (0: unused byte, shown as is).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2014, 0x2013, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QChar Cp1252Char(unsigned char B) {
    // Bytes outside this range, and those with a 0 in the table, keep their value as the code
    // point: 0xE9 becomes U+00E9.
    if (B >= 0x80 && B < 0xA0 && Cp1252High[B - 0x80]) return QChar(Cp1252High[B - 0x80]);
    return QLatin1Char(static_cast<char>(B));
}

// Braces balance (escaped ones and \bin data aside) and the text opens with "{\rtf".
bool RtfBalanced(std::string_view T) {
    int Depth = 0;
    bool Opened = false;
    for (size_t I = 0; I < T.size(); ++I) {
        const char C = T[I];
        if (C == '\\') {
            ++I;
            continue;
        }
        if (C == '{') {
            ++Depth;
            Opened = true;
        } else if (C == '}') {
            // A closing brace too many, as in "{a}}", fails at once.
            if (--Depth < 0) return false;
        } else if (Depth == 0 && Opened && !std::isspace(static_cast<unsigned char>(C)) && C != '\0') {
            // Once the outer group is closed, only white space and zero bytes may follow outside
            // braces.
            return false;
        }
    }
    return Opened && Depth == 0;
}

// Where characters of the current group go: into the document, into a table, or nowhere.
enum class TDest : uint8_t { Text, FontTable, ColorTable, Skip };

// What a group keeps to itself: '{' saves a copy and '}' brings it back, so a change inside a
// group ends with it. Font -1 means the document's default font, Color 0 means no colour, and 24
// half points are 12 points.
struct TRtfState {
    TDest Dest = TDest::Text;
    bool Bold = false, Italic = false, Underline = false, Strike = false;
    int Color = 0;
    int Font = -1;
    int HalfPoints = 24;
    int UcSkip = 1;
    Qt::Alignment Align = Qt::AlignLeft;
};

class TRtfReader {
public:
    TRtfReader(std::string_view Text, QTextDocument& Doc) : FText(Text), FCursor(&Doc) {}

    void Run() {
        // The edit block makes the whole load a single undo step.
        FCursor.beginEditBlock();
        FCursor.select(QTextCursor::Document);
        FCursor.removeSelectedText();
        // Removing the text leaves a block with its old format, which would otherwise carry over
        // to the first new paragraph.
        FCursor.setBlockFormat(QTextBlockFormat());
        while (FPos < FText.size()) {
            const char C = FText[FPos++];
            switch (C) {
                case '{':
                    // Text collected so far belongs to the state before the brace and is written
                    // before the state can change.
                    Flush();
                    FStack.push_back(FState);
                    break;
                case '}':
                    Flush();
                    EndGroup();
                    break;
                case '\\': ControlWord(); break;
                case '\r':
                // Line breaks in the source are only layout; paragraphs come from control words.
                case '\n': break;
                default: Char(QLatin1Char(C), static_cast<unsigned char>(C)); break;
            }
        }
        Flush();
        FCursor.endEditBlock();
    }

private:
    void EndGroup() {
        if (FStack.empty()) return;
        // A name not ended by ';' is dropped when the font table closes. Groups inside the table
        // leave it alone.
        if (FState.Dest == TDest::FontTable && FStack.back().Dest != TDest::FontTable) FFontName.clear();
        FState = FStack.back();
        FStack.pop_back();
    }

    // A text character: Raw is the byte for the tables, 0 for characters from \u and \'.
    void Char(QChar C, unsigned char Raw) {
        if (FSkipChars > 0) {
            --FSkipChars;
            return;
        }
        switch (FState.Dest) {
            case TDest::Skip: return;
            case TDest::FontTable:
                if (Raw == ';') {
                    // The number comes from the \f word before the name: "{\f1 Arial;}" stores
                    // Arial under 1.
                    FFonts[FState.Font] = FFontName.trimmed();
                    FFontName.clear();
                } else {
                    FFontName += C;
                }
                return;
            case TDest::ColorTable:
                if (Raw == ';') {
                    // Each ';' ends an entry. "\colortbl;\red255\green0\blue0;" gives the "no
                    // colour" mark at index 0 and red at index 1, so \cf1 selects red. FHasColor
                    // tells an empty entry from black, and the mark cannot clash with a colour
                    // because RGB leaves the top byte 0.
                    FColors.push_back(FHasColor ? RGB(FRed, FGreen, FBlue) : 0xFFFFFFFFu);
                    FRed = FGreen = FBlue = 0;
                    FHasColor = false;
                }
                return;
            case TDest::Text: FRun += C; return;
        }
    }

    QTextCharFormat Format() const {
        QTextCharFormat F;
        F.setFontWeight(FState.Bold ? QFont::Bold : QFont::Normal);
        F.setFontItalic(FState.Italic);
        F.setFontUnderline(FState.Underline);
        F.setFontStrikeOut(FState.Strike);
        F.setFontPointSize(FState.HalfPoints / 2.0);
        // Index 0, indexes outside the table and empty entries set no foreground, so the text
        // keeps the default colour.
        if (FState.Color > 0 && FState.Color < static_cast<int>(FColors.size()) && FColors[FState.Color] != 0xFFFFFFFFu) {
            const COLORREF R = FColors[FState.Color];
            F.setForeground(QColor(GetRValue(R), GetGValue(R), GetBValue(R)));
        }
        // Falls back to the \deff font when no \f is in force; a number missing from the table
        // sets no family.
        const int FontNo = FState.Font >= 0 ? FState.Font : FDefaultFont;
        if (auto It = FFonts.find(FontNo); It != FFonts.end() && !It->second.isEmpty())
            F.setFontFamilies({QString::fromStdString(MapFaceName(It->second.toStdString()))});
        return F;
    }

    void Flush() {
        if (FRun.isEmpty()) return;
        QTextBlockFormat B = FCursor.blockFormat();
        // Alignment belongs to the whole paragraph, so the current block is changed before the
        // text goes in.
        if (B.alignment() != FState.Align) {
            B.setAlignment(FState.Align);
            FCursor.setBlockFormat(B);
        }
        FCursor.insertText(FRun, Format());
        FRun.clear();
    }

    void Paragraph() {
        // The text is written before the new block begins. The new block starts with the same
        // alignment, and a later \pard or \ql shows when its first text is flushed: after "\qc
        // Title\par\pard Body" the title stays centred and Body is moved to the left.
        Flush();
        QTextBlockFormat B;
        B.setAlignment(FState.Align);
        FCursor.setBlockFormat(B);
        FCursor.insertBlock(B, Format());
    }

    void Text(QChar C) {
        // Characters made by control words are kept only in document text; in tables and skipped
        // groups they vanish.
        if (FState.Dest == TDest::Text) FRun += C;
    }

    void ControlWord() {
        if (FPos >= FText.size()) return;
        const char C = FText[FPos];
        if (!std::isalpha(static_cast<unsigned char>(C))) {
            ++FPos;
            switch (C) {
                case '\\':
                case '{':
                // Passing 0 as Raw keeps characters written as escapes from acting as the ';' that
                // ends a table entry.
                case '}': Char(QLatin1Char(C), 0); break;
                case '~': Char(QChar(0x00A0), 0); break;
                case '_': Char(QChar(0x2011), 0); break;
                // The mark \* introduces a destination that a reader may ignore; all of them are
                // skipped here, up to the end of the group.
                case '*': FState.Dest = TDest::Skip; break;
                case '\'': {
                    if (FPos + 2 > FText.size()) return;
                    const std::string Hex(FText.substr(FPos, 2));
                    FPos += 2;
                    char* End = nullptr;
                    const long V = std::strtol(Hex.c_str(), &End, 16);
                    // Both digits must be valid: \'e9 gives the byte 0xE9, while in \'4g parsing
                    // stops after one digit and nothing is added.
                    if (End == Hex.c_str() + 2) Char(Cp1252Char(static_cast<unsigned char>(V)), 0);
                    break;
                }
                case '\r':
                case '\n': Paragraph(); break;
                default: break;  // "\-" and the other symbols show nothing
            }
            return;
        }
        size_t Start = FPos;
        while (FPos < FText.size() && std::isalpha(static_cast<unsigned char>(FText[FPos]))) ++FPos;
        const std::string Word(FText.substr(Start, FPos - Start));
        bool HasParam = false;
        long Param = 0;
        Start = FPos;
        if (FPos < FText.size() && (FText[FPos] == '-' || std::isdigit(static_cast<unsigned char>(FText[FPos])))) {
            ++FPos;
            while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])) && FPos - Start < 10) ++FPos;
            HasParam = true;
            Param = std::strtol(std::string(FText.substr(Start, FPos - Start)).c_str(), nullptr, 10);
        }
        // One space after a control word is its delimiter, not text: "\fs28 Hi" gives the word fs,
        // the number 28 and the text Hi. A second space would be shown.
        if (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
        // The bytes after \bin are raw data and are jumped over, so braces and backslashes in them
        // are not read as RTF.
        Word == "bin" ? Skip(HasParam ? Param : 0) : Apply(Word, HasParam, Param);
    }

    // A negative count skips nothing, and a count past the end stops at the end.
    void Skip(long Bytes) { FPos = std::min(FText.size(), FPos + static_cast<size_t>(std::max(0L, Bytes))); }

    void Apply(const std::string& W, bool HasParam, long Param) {
        // A switch without a number turns on: \b and \b1 give bold, \b0 ends it.
        const bool On = !HasParam || Param != 0;
        // Used for each change of character format: the pending run is written in the old format
        // first, then the state changes.
        auto CharChange = [&](auto Change) {
            Flush();
            Change();
        };
        if (W == "fonttbl") FState.Dest = TDest::FontTable;
        else if (W == "colortbl") FState.Dest = TDest::ColorTable;
        else if (W == "stylesheet" || W == "info" || W == "pict" || W == "object" || W == "header" ||
                 W == "footer" || W == "headerl" || W == "headerr" || W == "headerf" || W == "footerl" ||
                 W == "footerr" || W == "footerf" || W == "footnote" || W == "fldinst" || W == "listtable" ||
                 W == "listoverridetable" || W == "rsidtbl" || W == "generator" || W == "xmlnstbl" ||
                 W == "themedata" || W == "colorschememapping" || W == "latentstyles" || W == "datastore")
            FState.Dest = TDest::Skip;
        else if (W == "red") { FRed = static_cast<uint8_t>(Param); FHasColor = true; }
        else if (W == "green") { FGreen = static_cast<uint8_t>(Param); FHasColor = true; }
        else if (W == "blue") { FBlue = static_cast<uint8_t>(Param); FHasColor = true; }
        else if (W == "deff") FDefaultFont = static_cast<int>(Param);
        else if (W == "f") {
            // Inside the font table the number names the entry being defined; elsewhere it selects
            // a font for the text that follows.
            if (FState.Dest == TDest::FontTable) FState.Font = static_cast<int>(Param);
            else CharChange([&] { FState.Font = static_cast<int>(Param); });
        }
        else if (W == "b") CharChange([&] { FState.Bold = On; });
        else if (W == "i") CharChange([&] { FState.Italic = On; });
        else if (W == "ul") CharChange([&] { FState.Underline = On; });
        else if (W == "ulnone") CharChange([&] { FState.Underline = false; });
        else if (W == "strike") CharChange([&] { FState.Strike = On; });
        else if (W == "cf") CharChange([&] { FState.Color = static_cast<int>(Param); });
        else if (W == "fs") CharChange([&] { FState.HalfPoints = Param > 0 ? static_cast<int>(std::min(Param, 3276L)) : 24; });
        else if (W == "plain") CharChange([&] {
            FState.Bold = FState.Italic = FState.Underline = FState.Strike = false;
            FState.Color = 0;
            FState.Font = -1;
            FState.HalfPoints = 24;
        });
        else if (W == "pard") FState.Align = Qt::AlignLeft;
        else if (W == "ql") FState.Align = Qt::AlignLeft;
        else if (W == "qr") FState.Align = Qt::AlignRight;
        else if (W == "qc") FState.Align = Qt::AlignHCenter;
        else if (W == "qj") FState.Align = Qt::AlignJustify;
        else if (W == "par" || W == "row" || W == "page" || W == "sect") { if (FState.Dest == TDest::Text) Paragraph(); }
        else if (W == "line") Text(QChar(QChar::LineSeparator));
        else if (W == "tab" || W == "cell") Text(QLatin1Char('\t'));
        else if (W == "emdash") Text(QChar(0x2014));
        else if (W == "endash") Text(QChar(0x2013));
        else if (W == "bullet") Text(QChar(0x2022));
        else if (W == "lquote") Text(QChar(0x2018));
        else if (W == "rquote") Text(QChar(0x2019));
        else if (W == "ldblquote") Text(QChar(0x201C));
        else if (W == "rdblquote") Text(QChar(0x201D));
        else if (W == "uc") FState.UcSkip = static_cast<int>(std::clamp(Param, 0L, 8L));
        else if (W == "u") {
            // RTF writes the number as a signed 16-bit value, so -10179 stands for 55357.
            // Characters beyond 16 bits arrive as two such words and join up in the run.
            Char(QChar(static_cast<char16_t>(Param < 0 ? Param + 65536 : Param)), 0);
            FSkipChars = FState.UcSkip;
        }
    }

    std::string_view FText;
    size_t FPos = 0;
    QTextCursor FCursor;
    TRtfState FState;
    std::vector<TRtfState> FStack;
    // Text waiting to be inserted, all of one character format.
    QString FRun;
    std::map<int, QString> FFonts;
    QString FFontName;
    int FDefaultFont = 0;
    std::vector<COLORREF> FColors;
    uint8_t FRed = 0, FGreen = 0, FBlue = 0;
    bool FHasColor = false;
    int FSkipChars = 0;
};

}  // namespace RichEditRtfImpl

bool IsRtfText(std::string_view Text) {
    size_t I = 0;
    while (I < Text.size() && std::isspace(static_cast<unsigned char>(Text[I]))) ++I;
    // Only the opening is looked at, after any white space; shorter text simply compares unequal.
    return Text.substr(I, 5) == "{\\rtf";
}

bool ReadRtfDocument(std::string_view Text, QTextDocument& Document) {
    // Both checks come before the reader runs, because Run begins by clearing the document; on
    // false the document is unchanged.
    if (!IsRtfText(Text) || !RichEditRtfImpl::RtfBalanced(Text)) return false;
    RichEditRtfImpl::TRtfReader(Text, Document).Run();
    return true;
}
