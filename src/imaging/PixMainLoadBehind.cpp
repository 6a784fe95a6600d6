// TPixImage: a big JPEG picture opens reduced first. The engine decodes it by the DCT scale that
// still covers the control (in bands on several threads where the file's restart markers allow
// it), the control shows that, and a worker decodes the whole page behind
// it; the page list holds the whole page from the start, and whatever reads or changes it waits
// for the worker (the engine's pending pixels), so no command ever sees the reduced picture.
#include "imaging/PixMain.h"

#include "platform/pix/PixLoadBehind.h"

#include <algorithm>

namespace {

// Below this many pixels a picture decodes whole about as fast as reduced.
constexpr int64_t BehindMinPixels = int64_t(1) << 22;

} // namespace

bool TPixImage::DecodingBehind() const {
    return FImageAllocated && PixBitmapPending(FBitmap);
}

int32_t TPixImage::BehindScale(const FILEINFO& Info, int32_t BitsPerPixel, int32_t Page, int32_t PageCount) {
    const TRect Client = ClientRect();
    if (Info.Format != FILE_JPEG || BitsPerPixel != 0 || Page > 1 || PageCount != 1 || FPaintWhileLoad ||
        int64_t(Info.Width) * Info.Height < BehindMinPixels || Client.IsEmpty())
        return 1;
    // The picture fitted into the client area is shown at most this many times smaller.
    const double Smaller =
        std::max(double(Info.Width) / Client.Width(), double(Info.Height) / Client.Height());
    int32_t Scale = 1;
    while (Scale < 8 && Scale * 2 <= Smaller)
        Scale *= 2;
    return Scale;
}

bool TPixImage::LoadBehind(const std::string& FileName, int32_t Scale) {
    const uint32_t Load = ++FBehindLoads;
    FBehind = std::make_unique<TPixLoadBehind>(FileName, [this, Load](int32_t Code) {
        if (Load == FBehindLoads) BehindDone(Code);
    });
    LOADFILEOPTION Options = FLoadOptions;
    Options.ScaleDenom = Scale;
    TBitmapHandleRecord Reduced;
    if (Pix_LoadFile(FileName, &Reduced, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                     LOADFILE_ALLOCATE | LOADFILE_STORE | LOADFILE_IN_BANDS, nullptr, nullptr, &Options,
                     nullptr) != PIX_SUCCESS) {
        // A damaged file is loaded whole, which reports what is wrong with it.
        FBehind.reset();
        return false;
    }
    TBitmapHandleRecord Whole;
    if (FBehind->TakePage(Whole) != PIX_SUCCESS ||
        Pix_InsertBitmapListItem(FPageList, -1, &Whole) != PIX_SUCCESS) {
        if (PixBitmapAllocated(Whole)) Pix_FreeBitmap(&Whole);
        Pix_FreeBitmap(&Reduced);
        FBehind.reset();
        return false;
    }
    // A page already decoded needs no stand-in.
    if (!PixSetStandIn(Whole, Reduced)) Pix_FreeBitmap(&Reduced);
    FLoadCallbackData.PagesDone = 1;
    return true;
}

void TPixImage::BehindDone(int32_t Code) {
    // The whole picture takes the reduced one's place on the screen.
    if (Code != PIX_SUCCESS) FLastError = Code;
    if (HandleAllocated()) Invalidate();
}
