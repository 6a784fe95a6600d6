// Feeds arbitrary bytes to every picture codec of the imaging engine: file information and
// loading from memory through the dispatch (which picks a codec by signature) and straight into
// each codec, at every load depth, with a band callback and through a feed load. Any result
// code is fine; crashes, leaks and reads out of bounds are not.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixLoadSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace PixLoadFuzz {

int32_t Keep(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void* User) {
    auto* List = static_cast<HBITMAPLIST*>(User);
    if ((Flags & 5) == 5 && Pix_InsertBitmapListItem(*List, -1, Bitmap) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    return PIX_SUCCESS;
}

const int32_t Depths[] = {0, 1, 4, 8, 16, 24, 32};

}  // namespace PixLoadFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace PixLoadFuzz;
    if (Size < 2) return 0;
    const uint8_t Selector = Data[0];
    const int32_t Bits = Depths[Data[1] % 7];
    Data += 2;
    Size -= 2;
    const size_t Live = PixLiveBitmapCount();

    // The dispatch: information, a plain load, a multi-page load into a list and a feed load.
    FILEINFO Info;
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    Options.PageNumber = 1 + (Selector >> 6);
    Options.ScaleDenom = 1 << ((Selector >> 4) & 3);
    Pix_FileInfoMemory(Data, Size, &Info, sizeof(Info), 1, &Options);
    TBitmapHandleRecord B;
    if (Pix_LoadMemory(Data, Size, &B, PIX_BITMAP_RECORD_SIZE, Bits, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                       &Options, &Info) == PIX_SUCCESS)
        Pix_FreeBitmap(&B);
    HBITMAPLIST List = 0;
    Pix_CreateBitmapList(&List);
    Pix_LoadMemory(Data, Size, &B, PIX_BITMAP_RECORD_SIZE, Bits, ORDER_RGB, 19, Keep, &List, nullptr, nullptr);
    Pix_HANDLE Feed = 0;
    if (Pix_StartFeedLoad(&B, PIX_BITMAP_RECORD_SIZE, Bits, ORDER_BGR, 19, Keep, &List, &Feed, nullptr, nullptr) == PIX_SUCCESS) {
        for (size_t At = 0; At < Size; At += 512) Pix_FeedLoad(Feed, Data + At, static_cast<uint32_t>(std::min<size_t>(512, Size - At)));
        Pix_StopFeedLoad(Feed);
    }
    Pix_DestroyBitmapList(List);

    // One codec directly, whatever the signature says.
    const auto& Codecs = PixCodec::Codecs();
    const PixCodec::TCodec* Codec = Codecs[Selector % Codecs.size()];
    PixCodec::TFileFacts Facts;
    PixCodec::TPageLayout Layout;
    Codec->Info(Data, Size, Selector >> 6, Facts, Layout);
    TPixLoadSink::TParams P;
    P.BitsPerPixel = Bits;
    P.FirstPage = Selector >> 6;
    TPixLoadSink Sink(P);
    if (Sink.Finish(Codec->Decode(Data, Size, Sink), &B) == PIX_SUCCESS) Pix_FreeBitmap(&B);

    if (PixLiveBitmapCount() != Live) std::abort();
    return 0;
}
