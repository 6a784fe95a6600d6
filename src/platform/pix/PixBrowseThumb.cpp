// One file's thumbnails: the picture is decoded at the smallest size the codec can give that is
// still at least the thumbnail's size (JPEG decodes at 1/2, 1/4 or 1/8 in its DCT), then scaled.
#include "platform/pix/PixBrowseImpl.h"

#include "platform/pix/PixCancel.h"
#include "platform/pix/PixFileData.h"

#include <algorithm>

namespace PixBrowseImpl {

namespace {

// The largest JPEG scale denominator whose output still covers the fitted size.
int32_t ScaleDenomFor(const FILEINFO& Info, const THUMBOPTIONS& Options) {
    if (Info.Format != FILE_JPEG) return 1;
    int32_t FW, FH;
    FitSize(Info.Width, Info.Height, Options, FW, FH);
    // Tried from 8 down, so the first match is the smallest decode that will do. A 1000 x 750
    // picture in a 160 x 160 box, aspect kept, fits to 160 x 120: at 8 its width would be 125, too
    // small, at 4 it is 250 x 188, so 4 is returned.
    for (int32_t D : {8, 4, 2})
        if ((Info.Width + D - 1) / D >= FW && (Info.Height + D - 1) / D >= FH) return D;
    return 1;
}

// The thumbnail of a decoded page shown at Width x Height.
int32_t ThumbOf(const TBitmapHandleRecord& Page, int32_t Width, int32_t Height, const THUMBOPTIONS& Options,
                TBitmapHandleRecord& Thumb) {
    int32_t Code = ScaleInto(Page, Thumb, Width, Height, Options.Resample != 0);
    // Thumb is freed here on failure, so the caller owns one only on PIX_SUCCESS; Page stays the
    // caller's either way.
    if (Code == PIX_SUCCESS && (Code = PlaceOnBackground(Thumb, Options)) != PIX_SUCCESS) Pix_FreeBitmap(&Thumb);
    return Code;
}

// Handed through the User pointer of Pix_LoadMemory, so OnBand can keep a page between its calls
// and MakeThumbs can clean up after it.
struct TLoad {
    TLoad(const TThumbRequest* R, TFileThumbs* O) : Request(R), Out(O) {}
    const TThumbRequest* Request;
    TFileThumbs* Out;
    int32_t FitW = 0, FitH = 0;  // the shown size when known before decoding (a reduced decode)
    TBitmapHandleRecord Page;    // the page being decoded, ours from its first band on
    bool HavePage = false;
    int32_t Failure = PIX_SUCCESS;
};

int32_t OnBand(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void* User) {
    auto* L = static_cast<TLoad*>(User);
    const bool Cancelled = L->Request->Cancelled();
    const bool First = (Flags & (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW)) == (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW);
    const bool Last = (Flags & (FILEREAD_LASTPASS | FILEREAD_LASTROW)) == (FILEREAD_LASTPASS | FILEREAD_LASTROW);
    if (Cancelled) {
        // On a first band Page has not been taken over yet, so nothing is freed; clearing HavePage
        // keeps MakeThumbs from freeing the page a second time.
        if (!First && L->HavePage) Pix_FreeBitmap(&L->Page);
        L->HavePage = false;
        return 0;
    }
    if (First) {
        L->Page = *Bitmap;
        L->HavePage = true;
    }
    if (!Last) return PIX_SUCCESS;
    // Cleared before scaling because the page is freed below whether or not that works.
    L->HavePage = false;
    int32_t W = L->FitW, H = L->FitH;
    if (!W) FitSize(PixBitmapViewWidth(L->Page), PixBitmapViewHeight(L->Page), L->Request->Options, W, H);
    TBitmapHandleRecord Thumb;
    const int32_t Code = ThumbOf(L->Page, W, H, L->Request->Options, Thumb);
    Pix_FreeBitmap(&L->Page);
    if (Code != PIX_SUCCESS) {
        // Kept apart so that MakeThumbs reports this code instead of the one the loader returns.
        L->Failure = Code;
        return Code;
    }
    L->Out->Pages.push_back(Thumb);
    return PIX_SUCCESS;
}

}  // namespace

TFileThumbs::~TFileThumbs() {
    for (auto& P : Pages) Pix_FreeBitmap(&P);
}

TFileThumbs& TFileThumbs::operator=(TFileThumbs&& Other) noexcept {
    if (this == &Other) return *this;
    for (auto& P : Pages) Pix_FreeBitmap(&P);
    Status = Other.Status;
    Info = Other.Info;
    Pages = std::move(Other.Pages);
    // The records do not free their bitmaps themselves, so clearing drops only the handles, and
    // Other's destructor cannot free what this object now owns.
    Other.Pages.clear();
    return *this;
}

void MakeThumbs(const std::string& FileName, const TThumbRequest& Request, TFileThumbs& Out) {
    // Lets decoders that run without calling OnBand see both stop flags on this thread.
    const PixCancel::TScope Stops(Request.Cancel, Request.CallerCancel);
    thread_local std::vector<uint8_t> Bytes;
    TPixFileData File;
    Out.Status = File.Open(FileName, &Bytes);
    if (Out.Status != PIX_SUCCESS) return;
    Out.Status = Pix_FileInfoMemory(File.Data(), File.Size(), &Out.Info, sizeof(FILEINFO), 0, nullptr);
    if (Out.Status != PIX_SUCCESS) return;
    if ((Request.MaxSizeDisk > 0 && File.Size() > static_cast<size_t>(Request.MaxSizeDisk)) ||
        (Request.MaxSizeMem > 0 && Out.Info.SizeMem > Request.MaxSizeMem)) {
        Out.Status = 3;
        return;
    }
    TLoad L(&Request, &Out);
    if (Request.Options.LoadStamp) {
        TBitmapHandleRecord Stamp, Thumb;
        // A stamp that does not qualify, or fails to scale, is no error: control falls through to
        // the full decode.
        if (LoadStamp(File.Data(), File.Size(), Out.Info, Request.Options, Stamp) == PIX_SUCCESS) {
            FitSize(Out.Info.Width, Out.Info.Height, Request.Options, L.FitW, L.FitH);
            const int32_t Code = ThumbOf(Stamp, L.FitW, L.FitH, Request.Options, Thumb);
            Pix_FreeBitmap(&Stamp);
            if (Code == PIX_SUCCESS) {
                Out.Pages.push_back(Thumb);
                return;
            }
        }
    }
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    Options.ScaleDenom = ScaleDenomFor(Out.Info, Request.Options);
    // The fit must come from the full size, since the reduced size is rounded. In a 160 x 160 box,
    // 1000 x 745 fits to 160 x 119, but its quarter, 250 x 187, would give 160 x 120.
    if (Options.ScaleDenom > 1) FitSize(Out.Info.Width, Out.Info.Height, Request.Options, L.FitW, L.FitH);
    TBitmapHandleRecord Last;
    const uint32_t Flags = LOADFILE_ALLOCATE | LOADFILE_STORE | (Request.ExpandMultipage ? LOADFILE_MULTIPAGE : 0);
    int32_t Code = Pix_LoadMemory(File.Data(), File.Size(), &Last, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, Flags, OnBand,
                                  &L, &Options, nullptr);
    // Still set when the load ended between a page's first and last band.
    if (L.HavePage) Pix_FreeBitmap(&L.Page);
    if (L.Failure != PIX_SUCCESS) Code = L.Failure;
    // Pages made before a later page failed are still shown.
    Out.Status = Out.Pages.empty() ? (Code == PIX_SUCCESS ? PIX_ERROR_PAGE_NOT_FOUND : Code) : PIX_SUCCESS;
}

}  // namespace PixBrowseImpl
