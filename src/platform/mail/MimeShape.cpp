#include "platform/mail/MimeShape.h"

#include <cctype>
#include <cstring>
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

// The value of the parameter Name (lower-case) of a Content-Type value; empty when missing.
std::string Parameter(string_view Value, string_view Name) {
    for (size_t At = Value.find(';'); At != string_view::npos; At = Value.find(';', At + 1)) {
        string_view Rest = TrimLeft(Value.substr(At + 1));
        if (!StartsNoCase(Rest, Name)) continue;
        Rest = TrimLeft(Rest.substr(Name.size()));
        if (Rest.empty() || Rest[0] != '=') continue;
        Rest = TrimLeft(Rest.substr(1));
        if (!Rest.empty() && Rest[0] == '"') return std::string(Rest.substr(1, Rest.find('"', 1) - 1));
        return std::string(Rest.substr(0, Rest.find_first_of("; \t")));
    }
    return {};
}

// Walks the text once. A frame is a part holding parts: a multipart, whose parts begin at lines
// "--boundary" (and end at "--boundary--"), or an enclosed message, whose header follows at once.
// A delimiter of an outer multipart ends every part opened inside it.
class TScanner {
public:
    TScanner(const char* Data, size_t Size) : FData(Data), FSize(Size) {}
    std::string Run();

private:
    struct TFrame {
        std::string Boundary; // empty: an enclosed message
        bool Digest = false;  // multipart/digest: its parts are messages unless they say otherwise
    };

    // The frame Line delimits (innermost first), or -1; Closing when the line ends it.
    int Delimiter(string_view Line, bool& Closing) const;
    // A part's header begins at At.
    std::string BeginPart(size_t At);
    void HeaderLine(string_view Line);
    // The header read ends; the body begins at Next.
    std::string EndHeader(size_t Next);

    const char* FData;
    size_t FSize;
    std::vector<TFrame> FOpen;
    size_t FParts = 0;
    bool FInHeader = false;
    size_t FHeaderStart = 0;
    std::string FType; // the header's Content-Type value, unfolded
    bool FReadingType = false;
    int FTypes = 0; // Content-Type fields of the header
};

const std::string TooManyParts = "it has more than " + std::to_string(MimeShape::MaxParts) + " parts";

std::string TScanner::Run() {
    if (std::string Why = BeginPart(0); !Why.empty()) return Why;
    size_t Declarations = 0;
    for (size_t At = 0; At < FSize;) {
        const TLine Line = LineAt(FData, FSize, At);
        if (StartsNoCase(Line.Text, "content-type") && ++Declarations > MimeShape::MaxParts) return TooManyParts;
        bool Closing = false;
        if (const int Frame = Delimiter(Line.Text, Closing); Frame >= 0) {
            FInHeader = false;
            FOpen.resize(static_cast<size_t>(Frame) + (Closing ? 0 : 1));
            if (!Closing)
                if (std::string Why = BeginPart(Line.Next); !Why.empty()) return Why;
        } else if (FInHeader) {
            if (Line.Next - FHeaderStart > MimeShape::MaxHeader)
                return "a header is larger than " + std::to_string(MimeShape::MaxHeader >> 10) + " KB";
            if (!Line.Text.empty()) HeaderLine(Line.Text);
            else if (std::string Why = EndHeader(Line.Next); !Why.empty()) return Why;
        }
        At = Line.Next;
    }
    return {};
}

int TScanner::Delimiter(string_view Line, bool& Closing) const {
    if (Line.size() < 3 || Line[0] != '-' || Line[1] != '-') return -1;
    const string_view Rest = Line.substr(2);
    for (size_t Frame = FOpen.size(); Frame-- > 0;) {
        const std::string& Boundary = FOpen[Frame].Boundary;
        if (Boundary.empty() || Rest.compare(0, Boundary.size(), Boundary) != 0) continue;
        Closing = Rest.compare(Boundary.size(), 2, "--") == 0;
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
    return {};
}

void TScanner::HeaderLine(string_view Line) {
    if (Line[0] == ' ' || Line[0] == '\t') {
        if (FReadingType) FType.append(Line);
        return;
    }
    FReadingType = false;
    if (!StartsNoCase(Line, "content-type")) return;
    const string_view Rest = TrimLeft(Line.substr(12));
    if (Rest.empty() || Rest[0] != ':') return;
    FReadingType = true;
    ++FTypes;
    FType.assign(Rest.substr(1));
}

std::string TScanner::EndHeader(size_t Next) {
    FInHeader = false;
    // Which of two kinds a parser takes is its own choice: a part naming two is refused.
    if (FTypes > 1) return "a part names its kind more than once";
    const string_view Type = TrimLeft(FType);
    TFrame Frame;
    bool Message = FTypes == 0 && !FOpen.empty() && FOpen.back().Digest;
    if (StartsNoCase(Type, "multipart/")) {
        Frame.Boundary = Parameter(Type, "boundary");
        // Without a boundary no part can begin inside it.
        if (Frame.Boundary.empty()) return {};
        Frame.Digest = StartsNoCase(Type, "multipart/digest");
    } else if (StartsNoCase(Type, "message/")) {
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

size_t HeaderLength(const char* Data, size_t Size) {
    for (size_t At = 0; At < Size;) {
        const TLine Line = LineAt(Data, Size, At);
        if (Line.Text.empty()) return Line.Next;
        At = Line.Next;
    }
    return Size;
}

} // namespace MimeShape
