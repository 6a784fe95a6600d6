/*
 * Turns local paths into file URIs and back, and builds and reads two line-based lists of them.
 * Both list writers encode through FileUriOf; both readers split their text with ForEachLine and
 * pass each candidate to AddPathOf, which drops whatever PathOfFileUri refuses. A refused URI
 * therefore leaves no gap or error behind, only a shorter list. The functions share no state.
 */
#include "rtl/UriList.h"

namespace UriListImpl {

// Explicit ranges keep the answer independent of the C locale; bytes above 127 are never
// unreserved.
bool Unreserved(unsigned char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '.' ||
           C == '_' || C == '~';
}

int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Decodes the escapes of Text into Out; false for a malformed escape.
bool PercentDecode(std::string_view Text, std::string& Out) {
    Out.clear();
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '%') {
            Out += Text[I];
            continue;
        }
        // Both digits must lie inside Text, so "%4" at the end is refused. Low is read only once
        // High is valid, which also keeps that read in range. "%41" gives 4 * 16 + 1 = 65, "A".
        const int High = I + 2 < Text.size() ? HexValue(Text[I + 1]) : -1;
        const int Low = High >= 0 ? HexValue(Text[I + 2]) : -1;
        if (Low < 0) return false;
        Out += static_cast<char>(High * 16 + Low);
        I += 2;
    }
    return true;
}

// Setting bit 0x20 folds case correctly for letters only; the callers compare with "file" and
// "localhost", which are all letters.
bool SameAsciiText(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if ((A[I] | 0x20) != (B[I] | 0x20)) return false;
    return true;
}

// Whether Path is absolute, free of NUL bytes and of "." and ".." segments.
bool CleanAbsolutePath(std::string_view Path) {
    if (Path.empty() || Path[0] != '/' || Path.find('\0') != std::string_view::npos) return false;
    // Start may equal the size: after a trailing slash the last segment is empty, and empty
    // segments are accepted.
    for (size_t Start = 1; Start <= Path.size();) {
        size_t End = Path.find('/', Start);
        if (End == std::string_view::npos) End = Path.size();
        const std::string_view Segment = Path.substr(Start, End - Start);
        if (Segment == "." || Segment == "..") return false;
        Start = End + 1;
    }
    return true;
}

// Calls Line for each line of Data (LF or CR LF ended) that is not empty.
template <typename F> void ForEachLine(std::string_view Data, F&& Line) {
    while (!Data.empty()) {
        size_t End = Data.find('\n');
        std::string_view L = Data.substr(0, End);
        Data = End == std::string_view::npos ? std::string_view() : Data.substr(End + 1);
        if (!L.empty() && L.back() == '\r') L.remove_suffix(1);
        if (!L.empty()) Line(L);
    }
}

void AddPathOf(std::string_view Uri, std::vector<std::string>& Paths) {
    std::string Path = PathOfFileUri(Uri);
    if (!Path.empty()) Paths.push_back(std::move(Path));
}

} // namespace UriListImpl

std::string PercentEncodePath(std::string_view Path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string Out;
    Out.reserve(Path.size());
    for (const char Ch : Path) {
        // Unsigned, because a negative char would index Hex out of bounds. Byte 0xE9 becomes
        // "%E9".
        const auto C = static_cast<unsigned char>(Ch);
        if (UriListImpl::Unreserved(C) || C == '/') {
            Out += Ch;
        } else {
            Out += '%';
            Out += Hex[C >> 4];
            Out += Hex[C & 15];
        }
    }
    return Out;
}

std::string FileUriOf(std::string_view Path) {
    return "file://" + PercentEncodePath(Path);
}

std::string PathOfFileUri(std::string_view Uri) {
    using namespace UriListImpl;
    const size_t Colon = Uri.find(':');
    if (Colon == std::string_view::npos || !SameAsciiText(Uri.substr(0, Colon), "file")) return {};
    std::string_view Rest = Uri.substr(Colon + 1);
    // Tested before decoding, so an escaped "%3F" still stands for a question mark in a file name.
    if (Rest.find_first_of("?#") != std::string_view::npos) return {};
    if (Rest.starts_with("//")) {
        Rest.remove_prefix(2);
        const size_t Slash = Rest.find('/');
        if (Slash == std::string_view::npos) return {};
        const std::string_view Host = Rest.substr(0, Slash);
        if (!Host.empty() && !SameAsciiText(Host, "localhost")) return {};
        // Keeps the slash, which begins the path. A URI without "//", such as "file:/tmp/a", skips
        // this block.
        Rest.remove_prefix(Slash);
    }
    std::string Path;
    // The path is checked after decoding, so "%2E%2E" and "%00" are caught too.
    if (!PercentDecode(Rest, Path) || !CleanAbsolutePath(Path)) return {};
    return Path;
}

std::string MakeUriList(const std::vector<std::string>& Paths) {
    std::string Out;
    for (const std::string& P : Paths) Out += FileUriOf(P) + "\r\n";
    return Out;
}

std::vector<std::string> ParseUriList(std::string_view Data) {
    std::vector<std::string> Paths;
    UriListImpl::ForEachLine(Data, [&](std::string_view Line) {
        if (Line[0] != '#') UriListImpl::AddPathOf(Line, Paths);
    });
    return Paths;
}

std::string MakeCopiedFilesMarker(const std::vector<std::string>& Paths, bool Cut) {
    std::string Out = Cut ? "cut" : "copy";
    // The line feed goes before each URI, so the marker has none at its end.
    for (const std::string& P : Paths) Out += "\n" + FileUriOf(P);
    return Out;
}

bool ParseCopiedFilesMarker(std::string_view Data, std::vector<std::string>& Paths, bool& Cut) {
    Paths.clear();
    Cut = false;
    bool First = true, Known = false;
    UriListImpl::ForEachLine(Data, [&](std::string_view Line) {
        if (First) {
            First = false;
            // Case matters here. After an unknown first line the rest is ignored, leaving Paths
            // empty and Cut false.
            Known = Line == "cut" || Line == "copy";
            Cut = Line == "cut";
        } else if (Known) {
            UriListImpl::AddPathOf(Line, Paths);
        }
    });
    return Known;
}
