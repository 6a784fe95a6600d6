// Feeds arbitrary bytes to the readers of ID lists that come from outside: the "Shell IDList
// Array" drag data and the "Pidl" property of a shell locator. Malformed input must end in a
// refusal or a read error, never in a crash or a huge allocation.
#include "platform/shellns/ShIdListArray.h"
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "shell/UNavShellLocator.h"
#include "shell/UNavShellUtils.h"
#include "ui/Filer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    PItemIDList Parent = nullptr;
    std::vector<PItemIDList> Items;
    if (ShParseIdListArray(Data, Size, Parent, Items)) {
        NavCompareIdLists(Parent, Parent);
        NavIdListToPath(Parent);
        ILFree(Parent);
        for (PItemIDList Item : Items) ILFree(Item);
    }
    // The same bytes as the data of a "Pidl" property record.
    TMemoryStream S;
    const uint8_t Head[] = {4, 0, 0, 0, 'P', 'i', 'd', 'l', 8};
    S.WriteBuffer(Head, sizeof Head);
    WriteUInt32LE(S, static_cast<uint32_t>(Size));
    if (Size) S.WriteBuffer(Data, static_cast<int64_t>(Size));
    WriteUInt32LE(S, 0);
    S.SetPosition(0);
    TNavShellLocator Locator;
    try {
        TReader Reader(S);
        Reader.ReadProperties(&Locator);
        Locator.GetPathName();
    } catch (const Exception&) {
    }
    return 0;
}
