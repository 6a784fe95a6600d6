// Feeds arbitrary bytes to every picture codec of the imaging engine: file information and
// loading from memory through the dispatch (which picks a codec by signature) and straight into
// each codec, at every load depth, with a band callback and through a feed load. Any result
// code is fine; crashes, leaks and reads out of bounds are not.
#include "platform/pix/PixCodec.h"
#include "platform/pix/PixLoadSink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace PixLoadFuzz {

// A photo-like page: smooth shading, edges and grain, so every codec's seed compresses as a
// photograph does.
TBitmapHandleRecord Photo(int32_t Width, int32_t Height) {
    TBitmapHandleRecord B;
    Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
    uint32_t Grain = 1;
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            Grain = Grain * 1103515245u + 12345u;
            const int N = static_cast<int>((Grain >> 16) & 15) - 8;
            const double R = std::hypot(X - Width * 0.6, Y - Height * 0.4) / Width;
            const int Disc = R < 0.2 ? 60 : 0;
            Row[X * 3] = static_cast<uint8_t>(std::clamp(80 + Y * 120 / Height + N, 0, 255));
            Row[X * 3 + 1] = static_cast<uint8_t>(std::clamp(static_cast<int>(140 + 60 * std::sin(X * 0.01)) + Disc + N, 0, 255));
            Row[X * 3 + 2] = static_cast<uint8_t>(std::clamp(200 - X * 150 / Width + Disc + N, 0, 255));
        }
    }
    return B;
}

// With PIX_FUZZ_SEEDS set to a folder, writes a seed of every format the engine saves (1024 x 768,
// or the largest an icon holds) there and prints the -max_len that admits the largest one.
void WriteSeeds(const std::string& Folder) {
    const struct {
        const char* Name;
        int32_t Format, Bits;
    } Seeds[] = {{"jpg", FILE_JPEG, 24}, {"png", FILE_PNG, 24}, {"gif", FILE_GIF, 8},  {"tif", FILE_TIF, 24},
                 {"lzw.tif", FILE_TIFLZW, 24}, {"bmp", FILE_BMP, 24}, {"ico", FILE_ICO, 32}, {"pcx", FILE_PCX, 24},
                 {"tga", FILE_TGA, 24}, {"psd", FILE_PSD, 24}, {"xpm", FILE_XPM, 8},   {"ras", FILE_RAS, 24},
                 {"xwd", FILE_XWD, 24}, {"sgi", FILE_SGI, 24}};
    size_t Longest = 0;
    for (const auto& S : Seeds) {
        const bool Icon = S.Format == FILE_ICO;
        TBitmapHandleRecord B = Photo(Icon ? 256 : 1024, Icon ? 256 : 768);
        std::string Data;
        if (Pix_SaveBitmapMemory(Data, &B, S.Format, S.Bits, 0, nullptr) == PIX_SUCCESS) {
            // The two bytes the target reads first: the codec selector and the load depth.
            std::ofstream(Folder + "/seed." + S.Name, std::ios::binary) << std::string(2, '\0') << Data;
            Longest = std::max(Longest, Data.size() + 2);
        }
        Pix_FreeBitmap(&B);
    }
    std::printf("-max_len=%zu\n", Longest);
}

int32_t Keep(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void* User) {
    auto* List = static_cast<HBITMAPLIST*>(User);
    if ((Flags & 5) == 5 && Pix_InsertBitmapListItem(*List, -1, Bitmap) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    return PIX_SUCCESS;
}

const int32_t Depths[] = {0, 1, 4, 8, 16, 24, 32};

}  // namespace PixLoadFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* Folder = std::getenv("PIX_FUZZ_SEEDS")) {
        PixLoadFuzz::WriteSeeds(Folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace PixLoadFuzz;
    if (Size < 2) return 0;
    const uint8_t Selector = Data[0];
    const int32_t Bits = Depths[Data[1] % 7];
    Data += 2;
    Size -= 2;
    const size_t Live = PixLiveBitmapCount();

    // The dispatch: information, a plain load (in bands where the file allows it), a multi-page
    // load into a list and a feed load.
    FILEINFO Info;
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    Options.PageNumber = 1 + (Selector >> 6);
    Options.ScaleDenom = 1 << ((Selector >> 4) & 3);
    Pix_FileInfoMemory(Data, Size, &Info, sizeof(Info), 1, &Options);
    TBitmapHandleRecord B;
    if (Pix_LoadMemory(Data, Size, &B, PIX_BITMAP_RECORD_SIZE, Bits, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_IN_BANDS,
                       nullptr, nullptr, &Options, &Info) == PIX_SUCCESS)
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
