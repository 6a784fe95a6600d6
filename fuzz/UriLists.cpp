// Feeds arbitrary bytes to the readers of file lists that come from other programs: the
// text/uri-list of drops and pastes and the file managers' markers of copied files. Every
// path they give must be absolute and clean, and must travel back unchanged.
#include "rtl/UriList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void CheckClean(const std::vector<std::string>& Paths) {
    for (const std::string& P : Paths) {
        if (P.empty() || P[0] != '/' || P.find('\0') != std::string::npos || P.find("/../") != std::string::npos ||
            P.find("/./") != std::string::npos || P.ends_with("/..") || P.ends_with("/."))
            std::abort();
    }
    if (ParseUriList(MakeUriList(Paths)) != Paths) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    CheckClean(ParseUriList(Bytes));
    std::vector<std::string> Marked;
    bool Cut = false;
    if (ParseCopiedFilesMarker(Bytes, Marked, Cut)) CheckClean(Marked);
    return 0;
}
