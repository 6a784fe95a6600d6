#include "platform/mail/module/MimeShape.h"

#include <libetpan/libetpan.h>

#include <strings.h>

#include <cctype>
#include <charconv>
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

string_view TrimLeft(string_view Text) {
    const size_t First = Text.find_first_not_of(" \t");
    return First == string_view::npos ? string_view() : Text.substr(First);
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

const std::string DeepComments =
    "a header nests comments more than " + std::to_string(MimeShape::MaxComments) + " levels deep";

// What a Content-Type value makes of a part.
struct TKind {
    bool Multipart = false;
    bool Digest = false;  // multipart/digest: its parts are messages unless they say otherwise
    bool Message = false; // an enclosed message (message/...)
    std::string Boundary; // a multipart's
};

// The bytes of a percent-encoded parameter section ("%41" is "A").
std::string PercentDecoded(string_view Text) {
    std::string Bytes;
    for (size_t At = 0; At < Text.size(); ++At) {
        unsigned Value = 0;
        if (Text[At] == '%' && At + 2 < Text.size() &&
            std::from_chars(Text.data() + At + 1, Text.data() + At + 3, Value, 16).ptr == Text.data() + At + 3) {
            Bytes += static_cast<char>(Value);
            At += 2;
        } else {
            Bytes += Text[At];
        }
    }
    return Bytes;
}

// The value Name has in Parameters when written in sections (Name*0, Name*1, ..., or Name* alone;
// a section named with a trailing "*" is percent-encoded, the first one after its character set
// and language): the sections from the first on, joined in order; empty when there are none.
std::string Sections(clist* Parameters, string_view Name) {
    std::map<unsigned, std::string> Found;
    for (clistiter* At = clist_begin(Parameters); At; At = clist_next(At)) {
        const auto* Parameter = static_cast<const mailmime_parameter*>(clist_content(At));
        if (!Parameter->pa_name || !Parameter->pa_value) continue;
        const string_view Key = Parameter->pa_name;
        if (Key.size() <= Name.size() || !StartsNoCase(Key, Name) || Key[Name.size()] != '*') continue;
        string_view Number = Key.substr(Name.size() + 1);
        const bool Encoded = Number.empty() || Number.back() == '*';
        if (!Number.empty() && Number.back() == '*') Number.remove_suffix(1);
        unsigned Index = 0;
        if (!Number.empty() &&
            std::from_chars(Number.data(), Number.data() + Number.size(), Index).ptr != Number.data() + Number.size())
            continue;
        string_view Value = Parameter->pa_value;
        if (Encoded && Index == 0) {
            // charset'language'value
            const size_t Quote = Value.find('\'');
            const size_t Second = Quote == string_view::npos ? string_view::npos : Value.find('\'', Quote + 1);
            if (Second != string_view::npos) Value.remove_prefix(Second + 1);
        }
        Found.try_emplace(Index, Encoded ? PercentDecoded(Value) : std::string(Value));
    }
    std::string Joined;
    for (unsigned Index = 0; Found.count(Index); ++Index)
        Joined += Found[Index];
    return Joined;
}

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
            Kind.Boundary = Sections(Content->ct_parameters, "boundary");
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
class TScanner {
public:
    TScanner(const char* Data, size_t Size) : FData(Data), FSize(Size) {}
    std::string Run();

private:
    struct TFrame {
        std::string Boundary; // empty: an enclosed message
        bool Digest = false;  // multipart/digest: its parts are messages unless they say otherwise
    };

    // The frame Line delimits, or -1; Closing when the line ends it. The outermost frame whose
    // boundary the line names wins: the parser cuts a multipart into its parts before it looks
    // into them, so an inner part never sees a line that delimits an outer one.
    int Delimiter(string_view Line, bool& Closing) const;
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
    int FTypes = 0; // Content-Type fields of the header
    TComments FComments; // of the field read
};

const std::string TooManyParts = "it has more than " + std::to_string(MimeShape::MaxParts) + " parts";

std::string TScanner::Run() {
    if (std::string Why = BeginPart(0); !Why.empty()) return Why;
    for (size_t At = 0; At < FSize;) {
        const TLine Line = LineAt(FData, FSize, At);
        bool Closing = false;
        if (const int Frame = Delimiter(Line.Text, Closing); Frame >= 0) {
            FInHeader = false;
            FOpen.resize(static_cast<size_t>(Frame) + (Closing ? 0 : 1));
            if (!Closing)
                if (std::string Why = BeginPart(Line.Next); !Why.empty()) return Why;
        } else if (FInHeader) {
            if (Line.Next - FHeaderStart > MimeShape::MaxHeader)
                return "a header is larger than " + std::to_string(MimeShape::MaxHeader >> 10) + " KB";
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
        const std::string& Boundary = FOpen[Frame].Boundary;
        if (Boundary.empty() || Rest.compare(0, Boundary.size(), Boundary) != 0) continue;
        string_view After = Rest.substr(Boundary.size());
        const bool Close = After.compare(0, 2, "--") == 0;
        if (Close) After.remove_prefix(2);
        if (After.find_first_not_of(" \t") != string_view::npos) continue;
        Closing = Close;
        return static_cast<int>(Frame);
    }
    return -1;
}

std::string TScanner::BeginPart(size_t At) {
    if (++FParts > MimeShape::MaxParts) return TooManyParts;
    FInHeader = true;
    FHeaderStart = At;
    FType.clear();
    FReadingType = false;
    FTypes = 0;
    FComments.Begin();
    return {};
}

std::string TScanner::HeaderLine(string_view Line) {
    if (!FieldBegins(Line)) {
        if (FReadingType) FType.append("\r\n").append(Line);
        return FComments.Add(Line) ? std::string() : DeepComments;
    }
    FComments.Begin();
    if (!FComments.Add(Line)) return DeepComments;
    FReadingType = false;
    if (!StartsNoCase(Line, "content-type")) return {};
    const string_view Rest = TrimLeft(Line.substr(12));
    if (Rest.empty() || Rest[0] != ':') return {};
    FReadingType = true;
    ++FTypes;
    FType.assign(Rest.substr(1));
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
