#include "platform/mail/module/MimeShape.h"

#include "platform/mail/module/MimeSections.h"

#include <libetpan/libetpan.h>

#include <string.h>
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using std::string_view;

// True when Text begins with Prefix (lower-case), case ignored.
bool StartsNoCase(string_view Text, string_view Prefix) {
    if (Text.size() < Prefix.size()) return false;
    for (size_t I = 0; I < Prefix.size(); ++I)
        if (std::tolower(static_cast<unsigned char>(Text[I])) != Prefix[I]) return false;
    return true;
}

// Where Needle first stands in Text at or after From (npos when nowhere), in time linear in the
// length of Text whatever the two hold.
size_t FindIn(string_view Text, string_view Needle, size_t From = 0) {
    if (From > Text.size()) return string_view::npos;
    const void* Found = memmem(Text.data() + From, Text.size() - From, Needle.data(), Needle.size());
    return Found ? static_cast<size_t>(static_cast<const char*>(Found) - Text.data()) : string_view::npos;
}

// One line of the text: its characters without the line end, and where the next line begins.
struct TLine {
    string_view Text;
    size_t Next;
};

TLine LineAt(const char* Data, size_t Size, size_t At) {
    const auto* End = static_cast<const char*>(std::memchr(Data + At, '\n', Size - At));
    const size_t Stop = End ? static_cast<size_t>(End - Data) : Size;
    size_t Length = Stop - At;
    if (Length > 0 && Data[At + Length - 1] == '\r') --Length;
    return {string_view(Data + At, Length), End ? Stop + 1 : Size};
}

// The nesting of comments in one header field, counted so that it is never less than the
// parser's: every "(" opens one (in a quoted string or after a "\" too), and a ")" closes one
// unless a "\" is right before it.
class TComments {
public:
    // A new field begins.
    void Begin() { FOpen = 0; }
    // Counts Line of the field (its first or a fold); false once the nesting passed MaxComments.
    bool Add(string_view Line) {
        for (size_t At = 0; At < Line.size(); ++At) {
            if (Line[At] == '(' && ++FOpen > MimeShape::MaxComments) return false;
            if (Line[At] == ')' && FOpen > 0 && (At == 0 || Line[At - 1] != '\\')) --FOpen;
        }
        return true;
    }

private:
    int FOpen = 0;
};

// True when the header line Line (not empty) begins a field; false for a fold.
bool FieldBegins(string_view Line) {
    return Line[0] != ' ' && Line[0] != '\t';
}

// Reads what stands between the name of a Content-Type field and its colon: folding white space
// and comments (nested, "\" quoting the character after it), over the field's first line and its
// folds, as the parser allows it there.
class TFieldName {
public:
    enum TState { Colon, Pending, NotIt };
    void Begin() {
        FDepth = 0;
        FQuoted = false;
    }
    // Reads Text (the rest of the field's first line after the name, or a fold): Colon with After
    // right behind the colon, Pending when the colon may still follow on a fold, NotIt otherwise.
    TState Read(string_view Text, size_t& After) {
        for (size_t At = 0; At < Text.size(); ++At) {
            const char C = Text[At];
            if (FQuoted) {
                FQuoted = false;
            } else if (FDepth > 0) {
                if (C == '\\') FQuoted = true;
                else if (C == '(') ++FDepth;
                else if (C == ')') --FDepth;
            } else if (C == '(') {
                FDepth = 1;
            } else if (C == ':') {
                After = At + 1;
                return Colon;
            } else if (C != ' ' && C != '\t' && C != '\r') {
                return NotIt;
            }
        }
        return Pending;
    }

private:
    size_t FDepth = 0;
    bool FQuoted = false;
};

const std::string DeepComments =
    "a header nests comments more than " + std::to_string(MimeShape::MaxComments) + " levels deep";

// What a Content-Type value makes of a part.
struct TKind {
    bool Multipart = false;
    bool Digest = false;  // multipart/digest: its parts are messages unless they say otherwise
    bool Message = false; // an enclosed message (message/...)
    std::string Boundary; // a multipart's
};

// The kind of a part whose Content-Type field holds Value (as received, folds and all), read by
// the MIME parser's own reader, so the kind and the boundary are the ones the parser takes; a
// boundary written in sections (which the parser does not join) counts too. Nothing when the
// value cannot be read: the part then has the kind of a part that names none.
std::optional<TKind> KindOf(const std::string& Value) {
    size_t Index = 0;
    mailmime_content* Content = nullptr;
    if (mailmime_content_parse(Value.c_str(), std::strlen(Value.c_str()), &Index, &Content) != MAILIMF_NO_ERROR ||
        !Content)
        return std::nullopt;
    TKind Kind;
    const mailmime_type* Type = Content->ct_type;
    if (Type && Type->tp_type == MAILMIME_TYPE_COMPOSITE_TYPE && Type->tp_data.tp_composite_type) {
        const int Composite = Type->tp_data.tp_composite_type->ct_type;
        Kind.Multipart = Composite == MAILMIME_COMPOSITE_TYPE_MULTIPART;
        Kind.Message = Composite == MAILMIME_COMPOSITE_TYPE_MESSAGE;
    }
    if (Kind.Multipart) {
        Kind.Digest = Content->ct_subtype && strcasecmp(Content->ct_subtype, "digest") == 0;
        if (char* Boundary = mailmime_extract_boundary(Content)) {
            Kind.Boundary = Boundary;
            std::free(Boundary);
        } else {
            Kind.Boundary = MimeSections::Joined(Content->ct_parameters, "boundary").Bytes;
        }
    }
    mailmime_content_free(Content);
    return Kind;
}

// Walks the text once. A frame is a part holding parts: a multipart, whose parts begin at lines
// "--boundary" (and end at "--boundary--"), or an enclosed message, whose header follows at once.
// A delimiter of an outer multipart ends every part opened inside it.
// A line is a delimiter only when it is one to the parser too: "--", the boundary, "--" when it
// closes, then nothing but spaces and tabs. A line that merely begins so is text, and the frames
// stay open: where the walk and the parser could differ, the walk finds more levels, never fewer.
// Three places read more loosely, as the parser does:
// - a multipart's first delimiter is found by its beginning ("--boundary"), at the start of a
//   line or right after a carriage return standing alone, and after either also behind one space
//   or tab (not on the body's first line, before which the parser has passed no line end); what
//   follows the boundary on that line, unless it is only spaces and tabs, is already the first
//   line of the part's header;
// - a closing delimiter closes nothing when a later line is a delimiter (not a closing one) of
//   the same multipart: the parser passes over it looking for the next delimiter, so the part
//   before it goes on, and whatever it opened stays open;
// - a field name and its colon may have folds and comments between them ("Content-Type (x)\r\n :").
class TScanner {
public:
    TScanner(const char* Data, size_t Size) : FData(Data), FSize(Size) {}
    std::string Run();

private:
    struct TFrame {
        std::string Boundary; // empty: an enclosed message
        bool Digest = false;  // multipart/digest: its parts are messages unless they say otherwise
        bool Started = false; // a multipart's first delimiter was found
        size_t Body = 0;      // where a multipart's body begins
    };

    // The frame Line delimits, or -1; Closing when the line ends it. The outermost frame whose
    // boundary the line names wins: the parser cuts a multipart into its parts before it looks
    // into them, so an inner part never sees a line that delimits an outer one. A multipart
    // still waiting for its first delimiter is left to FirstDelimiter.
    int Delimiter(string_view Line, bool& Closing) const;
    // Where in the line Line, beginning at At, the first delimiter of the innermost multipart
    // ends (right behind its boundary), when that multipart waits for it and Line holds it; npos
    // otherwise.
    size_t FirstDelimiter(string_view Line, size_t At) const;
    // True when a line from At on is a delimiter, not a closing one, of the multipart with
    // Boundary (also when the search has taken too long: the close then closes nothing either).
    bool DelimiterFollows(const std::string& Boundary, size_t At);
    // A part's header begins at At.
    std::string BeginPart(size_t At);
    // Empty, or why the message is refused.
    std::string HeaderLine(string_view Line);
    // The header read ends; the body begins at Next.
    std::string EndHeader(size_t Next);

    const char* FData;
    size_t FSize;
    std::vector<TFrame> FOpen;
    size_t FParts = 0;
    bool FInHeader = false;
    size_t FHeaderStart = 0;
    std::string FType; // the header's Content-Type value as received, folds and all
    bool FReadingType = false;
    bool FTypeName = false; // a Content-Type field's name was read, its colon is still to come
    TFieldName FName;
    int FTypes = 0; // Content-Type fields of the header
    TComments FComments; // of the field read
    // For each boundary searched by DelimiterFollows: from where, and where the delimiter found
    // begins (npos: none up to the end). The walk goes forward, so each boundary's searches cover
    // the text once; all of them together stop after a few times the text's length.
    std::map<std::string, std::pair<size_t, size_t>, std::less<>> FFollowing;
    size_t FSearched = 0;
};

const std::string TooManyParts = "it has more than " + std::to_string(MimeShape::MaxParts) + " parts";
const std::string TooLargeHeader = "a header is larger than " + std::to_string(MimeShape::MaxHeader >> 10) + " KB";

// True when After (what follows a boundary on its line) makes a delimiter of the line: nothing
// but spaces and tabs, behind "--" when Closing.
bool DelimiterEnd(string_view After, bool& Closing) {
    Closing = After.compare(0, 2, "--") == 0;
    if (Closing) After.remove_prefix(2);
    return After.find_first_not_of(" \t") == string_view::npos;
}

std::string TScanner::Run() {
    if (std::string Why = BeginPart(0); !Why.empty()) return Why;
    for (size_t At = 0; At < FSize;) {
        const TLine Line = LineAt(FData, FSize, At);
        bool Closing = false;
        int Frame = Delimiter(Line.Text, Closing);
        if (Frame >= 0 && Closing && DelimiterFollows(FOpen[static_cast<size_t>(Frame)].Boundary, Line.Next))
            Frame = -1;
        const size_t First = Frame < 0 && !FInHeader ? FirstDelimiter(Line.Text, At) : string_view::npos;
        if (Frame >= 0) {
            FInHeader = false;
            FOpen.resize(static_cast<size_t>(Frame) + (Closing ? 0 : 1));
            if (!Closing)
                if (std::string Why = BeginPart(Line.Next); !Why.empty()) return Why;
        } else if (First != string_view::npos) {
            FOpen.back().Started = true;
            const string_view Rest = Line.Text.substr(First);
            const bool Glued = Rest.find_first_not_of(" \t") != string_view::npos;
            if (Glued && Line.Next - (At + First) > MimeShape::MaxHeader) return TooLargeHeader;
            if (std::string Why = BeginPart(Glued ? At + First : Line.Next); !Why.empty()) return Why;
            if (Glued)
                if (std::string Why = HeaderLine(Rest); !Why.empty()) return Why;
        } else if (FInHeader) {
            if (Line.Next - FHeaderStart > MimeShape::MaxHeader)
                return TooLargeHeader;
            if (std::string Why = Line.Text.empty() ? EndHeader(Line.Next) : HeaderLine(Line.Text);
                !Why.empty())
                return Why;
        }
        At = Line.Next;
    }
    return {};
}

int TScanner::Delimiter(string_view Line, bool& Closing) const {
    if (Line.size() < 3 || Line[0] != '-' || Line[1] != '-') return -1;
    const string_view Rest = Line.substr(2);
    for (size_t Frame = 0; Frame < FOpen.size(); ++Frame) {
        const TFrame& Open = FOpen[Frame];
        if (Open.Boundary.empty() || !Open.Started || Rest.compare(0, Open.Boundary.size(), Open.Boundary) != 0)
            continue;
        if (DelimiterEnd(Rest.substr(Open.Boundary.size()), Closing)) return static_cast<int>(Frame);
    }
    return -1;
}

size_t TScanner::FirstDelimiter(string_view Line, size_t At) const {
    if (FOpen.empty() || FOpen.back().Boundary.empty() || FOpen.back().Started) return string_view::npos;
    const std::string Dashes = "--" + FOpen.back().Boundary;
    // At the line's start, or behind one space or tab there past the body's first line.
    const bool Blank = !Line.empty() && (Line[0] == ' ' || Line[0] == '\t');
    const size_t Lead = Blank && At > FOpen.back().Body ? 1 : 0;
    if (Line.compare(Lead, Dashes.size(), Dashes) == 0) return Lead + Dashes.size();
    // Behind a carriage return standing alone, with or without one space or tab between.
    size_t Start = string_view::npos, End = string_view::npos;
    for (const char* Behind : {"\r", "\r ", "\r\t"}) {
        const std::string Needle = Behind + Dashes;
        const size_t Here = FindIn(Line, Needle);
        if (Here < Start) {
            Start = Here;
            End = Here + Needle.size();
        }
    }
    return End;
}

bool TScanner::DelimiterFollows(const std::string& Boundary, size_t At) {
    if (FSearched > 4 * FSize) return true;
    const auto Known = FFollowing.find(Boundary);
    if (Known != FFollowing.end() && Known->second.first <= At &&
        (Known->second.second == string_view::npos || Known->second.second >= At))
        return Known->second.second != string_view::npos;
    // A delimiter line begins right after a line feed; At is the start of a line.
    const string_view Text(FData, FSize);
    const std::string Needle = "\n--" + Boundary;
    size_t Found = string_view::npos;
    for (size_t From = At - 1; (From = FindIn(Text, Needle, From)) != string_view::npos; ++From) {
        bool Closing = false;
        const TLine Line = LineAt(FData, FSize, From + 1);
        if (DelimiterEnd(Line.Text.substr(Needle.size() - 1), Closing) && !Closing) {
            Found = From + 1;
            break;
        }
    }
    FSearched += (Found == string_view::npos ? FSize : Found) - At;
    FFollowing.insert_or_assign(Boundary, std::make_pair(At, Found));
    return Found != string_view::npos;
}

std::string TScanner::BeginPart(size_t At) {
    if (++FParts > MimeShape::MaxParts) return TooManyParts;
    FInHeader = true;
    FHeaderStart = At;
    FType.clear();
    FReadingType = false;
    FTypeName = false;
    FTypes = 0;
    FComments.Begin();
    return {};
}

std::string TScanner::HeaderLine(string_view Line) {
    if (!FieldBegins(Line)) {
        if (FReadingType) FType.append("\r\n").append(Line);
        if (!FComments.Add(Line)) return DeepComments;
        if (FTypeName) {
            size_t After = 0;
            const TFieldName::TState State = FName.Read(Line, After);
            FTypeName = State == TFieldName::Pending;
            if (State == TFieldName::Colon) {
                FReadingType = true;
                ++FTypes;
                FType.assign(Line.substr(After));
            }
        }
        return {};
    }
    FComments.Begin();
    if (!FComments.Add(Line)) return DeepComments;
    FReadingType = false;
    FTypeName = false;
    if (!StartsNoCase(Line, "content-type")) return {};
    FName.Begin();
    size_t After = 0;
    const TFieldName::TState State = FName.Read(Line.substr(12), After);
    FTypeName = State == TFieldName::Pending;
    if (State != TFieldName::Colon) return {};
    FReadingType = true;
    ++FTypes;
    FType.assign(Line.substr(12 + After));
    return {};
}

std::string TScanner::EndHeader(size_t Next) {
    FInHeader = false;
    // Which of two kinds a parser takes is its own choice: a part naming two is refused.
    if (FTypes > 1) return "a part names its kind more than once";
    const std::optional<TKind> Kind = FTypes ? KindOf(FType) : std::nullopt;
    TFrame Frame;
    bool Message = !Kind && !FOpen.empty() && FOpen.back().Digest;
    if (Kind && Kind->Multipart) {
        // Without a boundary no part can begin inside it.
        if (Kind->Boundary.empty()) return {};
        Frame.Boundary = Kind->Boundary;
        Frame.Digest = Kind->Digest;
        Frame.Body = Next;
    } else if (Kind && Kind->Message) {
        Message = true;
    } else if (!Message) {
        return {};
    }
    FOpen.push_back(std::move(Frame));
    if (FOpen.size() > static_cast<size_t>(MimeShape::MaxDepth))
        return "its parts nest more than " + std::to_string(MimeShape::MaxDepth) + " levels deep";
    return Message ? BeginPart(Next) : std::string();
}

} // namespace

namespace MimeShape {

std::string Excess(const char* Data, size_t Size) {
    return TScanner(Data, Size).Run();
}

size_t ShallowFields(const char* Data, size_t Size) {
    TComments Comments;
    size_t Field = 0;
    for (size_t At = 0; At < Size;) {
        const TLine Line = LineAt(Data, Size, At);
        if (Line.Text.empty()) break;
        if (FieldBegins(Line.Text)) {
            Comments.Begin();
            Field = At;
        }
        if (!Comments.Add(Line.Text)) return Field;
        At = Line.Next;
    }
    return Size;
}

size_t HeaderLength(const char* Data, size_t Size) {
    for (size_t At = 0; At < Size;) {
        const TLine Line = LineAt(Data, Size, At);
        if (Line.Text.empty()) return Line.Next;
        At = Line.Next;
    }
    return Size;
}

} // namespace MimeShape
