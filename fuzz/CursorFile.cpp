// Feeds arbitrary bytes to LoadCursorFromFile as a .cur file: it must give a cursor or the arrow,
// never crash; a cursor it made can be freed.
#include "support/FuzzSupport.h"

#include "platform/win/Cursors.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    const std::string Path = FuzzSupport::WriteScratch(Data, Size, ".cur");
    const HCURSOR Cursor = LoadCursorFromFile(Path);
    if (Cursor == 0) std::abort();
    if (Cursor != GetCursorForId(crArrow) && !DestroyCursor(Cursor)) std::abort();
    std::remove(Path.c_str());
    return 0;
}
