// Reads arbitrary bytes as the internet address list's file (PictList.Ini). Whatever the file
// holds, the list read back from what the window would write is the same list, and every address
// in it can be asked for its extension and its web form without a crash.
//
// The reader lives in the main window's library, which the fuzz build would otherwise build
// whole; it needs only the runtime, so its one source is compiled in here.
#include "collections/GetURLList.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<std::string> List = ReadURLList(std::string_view(reinterpret_cast<const char*>(Data), Size));
    if (ReadURLList(URLListText(List)) != List) std::abort();
    for (const std::string& Address : List) {
        if (Address.empty() || !URLListHolds(List, Address)) std::abort();
        const std::string Ext = URLExtension(Address);
        if (!Ext.empty() && (Ext.front() != '.' || Ext.size() < 2)) std::abort();
        (void)WebAddress(Address);
    }
    return 0;
}
