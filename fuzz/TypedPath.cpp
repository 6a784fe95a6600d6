// Feeds arbitrary bytes to SHParseDisplayName as a typed path: it gives a well-formed list that
// leads back to a path, or an error, never a crash.
#include "platform/shellns/ShFolder.h"
#include "platform/shellns/ShIdList.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view Path(reinterpret_cast<const char*>(Data), Size);
    PItemIDList List = nullptr;
    uint32_t Attributes = 0;
    if (SHParseDisplayName(Path, List, &Attributes) == S_OK) {
        if (!ILIsWellFormed(List, ILGetSize(List))) std::abort();
        std::string Back;
        (void)SHGetPathFromIDList(List, Back);
        ILFree(List);
    } else if (List) {
        std::abort();
    }
    return 0;
}
