/*
 * Works out where things land on the printed page, without drawing. PrintedBox scales a preview
 * rectangle through inches to dots, and ScrollBarValue turns a bar's position into pixels.
 * WrapLines hands each paragraph to WrapLine, which fills lines word by word and passes a word too
 * wide for a line to BreakWord. Widths come from the caller's Measure, so Width must be in the
 * same unit.
 */
#include "app/PrintImgPage.h"

#include "rtl/Math.h"

#include <cmath>

namespace PrintImgPageImpl {

// Inches (single precision, as the page model is kept) to dots, halves to even.
int32_t Dots(float Inches, int Dpi) { return static_cast<int32_t>(Round(static_cast<double>(Inches * static_cast<float>(Dpi)))); }

// The end of the UTF-8 character that starts at Start.
size_t NextCharacter(std::string_view Text, size_t Start) {
    // Advancing at least one byte, even on malformed text, is what lets the loops in BreakWord
    // end.
    size_t End = Start + 1;
    while (End < Text.size() && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80) ++End;
    return End;
}

// Splits a word that is wider than Width into pieces that fit (at least one character each).
void BreakWord(std::string_view Word, int Width, const std::function<int(std::string_view)>& Measure,
               std::vector<std::string>& Out) {
    size_t Start = 0;
    while (Start < Word.size()) {
        // The first character is taken unmeasured, so a Width too small for it still makes
        // progress. With 10-dot characters and Width 30, "abcdefgh" gives "abc", "def" and "gh".
        size_t End = NextCharacter(Word, Start);
        while (End < Word.size()) {
            const size_t Next = NextCharacter(Word, End);
            if (Measure(Word.substr(Start, Next - Start)) > Width) break;
            End = Next;
        }
        Out.emplace_back(Word.substr(Start, End - Start));
        Start = End;
    }
}

void WrapLine(std::string_view Line, int Width, const std::function<int(std::string_view)>& Measure,
              std::vector<std::string>& Out) {
    std::string Current;
    size_t Pos = 0;
    bool Any = false;
    while (Pos < Line.size()) {
        while (Pos < Line.size() && Line[Pos] == ' ') ++Pos;
        if (Pos >= Line.size()) break;
        size_t End = Line.find(' ', Pos);
        if (End == std::string_view::npos) End = Line.size();
        const std::string_view Word = Line.substr(Pos, End - Pos);
        Pos = End;
        const std::string Joined = Current.empty() ? std::string(Word) : Current + " " + std::string(Word);
        if (Measure(Joined) <= Width) {
            Current = Joined;
            continue;
        }
        // Current is empty when an overlong word opens the paragraph; no blank line is put before
        // it.
        if (!Current.empty()) Out.push_back(std::move(Current));
        Any = true;
        Current.clear();
        if (Measure(Word) <= Width) {
            Current = std::string(Word);
            continue;
        }
        // The last piece of a broken word begins the next line.
        std::vector<std::string> Pieces;
        BreakWord(Word, Width, Measure, Pieces);
        Current = std::move(Pieces.back());
        Pieces.pop_back();
        for (std::string& Piece : Pieces) Out.push_back(std::move(Piece));
    }
    // A paragraph without words yields one empty line; otherwise this sends out the last line
    // still being filled.
    if (!Current.empty() || !Any) Out.push_back(std::move(Current));
}

} // namespace PrintImgPageImpl

TRect PrintedBox(const TRect& Box, int PreviewWidth, int PreviewHeight, int DpiX, int DpiY) {
    using namespace PrintImgPageImpl;
    const float PW = static_cast<float>(PreviewWidth), PH = static_cast<float>(PreviewHeight);
    // On a 400 x 525 preview, a box 200 wide at left 100 is 4 inches wide at 2 inches: 1200 dots
    // at 600 for 300 dots per inch. The preview's sides must not be zero.
    const float W = PageModelWidth * static_cast<float>(Box.Width()) / PW;
    const float H = PageModelHeight * static_cast<float>(Box.Height()) / PH;
    const float L = PageModelWidth * static_cast<float>(Box.Left) / PW;
    const float T = PageModelHeight * static_cast<float>(Box.Top) / PH;
    return Bounds(Dots(L, DpiX), Dots(T, DpiY), Dots(W, DpiX), Dots(H, DpiY));
}

int ScrollBarValue(int Length, int Position, int Offset) {
    // Truncated before Offset is taken off: Length 333 at Position 50 with Offset 10 gives 166 -
    // 10 = 156. Position 0 gives -Offset.
    return static_cast<int>(std::trunc(static_cast<double>(Length) * Position / 100.0)) - Offset;
}

std::vector<std::string> WrapLines(const std::vector<std::string>& Lines, int Width,
                                   const std::function<int(std::string_view)>& Measure) {
    using namespace PrintImgPageImpl;
    std::vector<std::string> Out;
    for (const std::string& Line : Lines) WrapLine(Line, Width, Measure, Out);
    return Out;
}
