// Feeds arbitrary bytes to the button library's readers of stored lists: the block
// decompressor, and the list-file readers of the image, bitmap, wave and string lists
// (signature, indexed container stream, item headers, compressed or sized data). Every
// malformed input ends in a stream, graphic or wave error, never a crash or a read outside the
// buffers.
#include "support/FuzzSupport.h"

#include "buttons/KitBitmapList.h"
#include "buttons/KitCompress.h"
#include "buttons/KitImageList.h"
#include "buttons/KitMultiContainer.h"
#include "buttons/KitTextLists.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzSupport::EnsureGuiApplication();
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    try {
        TStringStream Source(Bytes), Dest;
        DecompressBlocks(Source, Dest);
    } catch (const Exception&) {
    }
    TKitImageList Images(nullptr);
    TKitBitmapList Bitmaps(nullptr);
    TKitWaveList Waves(nullptr);
    TKitStringList Strings(nullptr);
    for (TKitCustomContainer* List : {static_cast<TKitCustomContainer*>(&Images), static_cast<TKitCustomContainer*>(&Bitmaps),
                                      static_cast<TKitCustomContainer*>(&Waves), static_cast<TKitCustomContainer*>(&Strings)}) {
        try {
            TStringStream Stream(Bytes);
            ReadListFile(Stream, List);
        } catch (const Exception&) {
        }
        try {
            // The same bytes as a plain container stream.
            TStringStream Stream(Bytes);
            List->ReadItems(Stream, false);
            TStringStream Again;
            List->WriteItems(Again, true);
        } catch (const Exception&) {
        }
    }
    return 0;
}
