// Feeds arbitrary bytes to the Dc element reader and to both vectors' stream readers. Every
// malformed input must end in a read or container error, never in a crash or a huge allocation.
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "shell/DcAnsiStringCardinalVector.h"
#include "shell/DcAnsiStringVector.h"
#include "shell/DcStreams.h"

#include <cstddef>
#include <cstdint>

namespace {

void Feed(TStream& S, const uint8_t* Data, size_t Size) {
    S.SetSize(0);
    if (Size) S.WriteBuffer(Data, static_cast<int64_t>(Size));
    S.SetPosition(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TMemoryStream S;
    Feed(S, Data, Size);
    try {
        TDcBinaryReader Reader(S, 64);
        for (;;) {
            switch (Reader.ReadElementCode() % 3) {
            case 0:
                Reader.ReadInteger();
                break;
            case 1:
                Reader.ReadCardinal();
                break;
            default:
                Reader.ReadString();
                break;
            }
        }
    } catch (const Exception&) {
    }
    for (int32_t Flags : {dcAllFlags, 0}) {
        Feed(S, Data, Size);
        try {
            TDcAnsiStringVector V;
            V.LoadFromStream(&S, Flags);
        } catch (const Exception&) {
        }
        Feed(S, Data, Size);
        try {
            TDcAnsiStringCardinalVector P;
            P.LoadFromStream(&S, Flags);
        } catch (const Exception&) {
        }
    }
    return 0;
}
