// TPixImage: the page to and from the clipboard, screen capture and the data size query.
#include "imaging/PixMain.h"

#include "platform/pix/PixProcess.h"
#include "platform/pix/PixQImage.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"
#include "ui/Clipbrd.h"
#include "ui/GraphicsBitmap.h"

#include <algorithm>
#include <limits>

namespace PixMainClipboardImpl {

// The clipboard's picture as a new 24-bit page in Page; 0 when the clipboard holds none or it
// cannot be read.
int32_t ReadClipboardPicture(TBitmapHandleRecord& Page) {
    if (!Clipboard()->HasFormat(CF_BITMAP)) return PIX_FAILURE;
    try {
        TBitmap Picture;
        Clipboard()->GetBitmap(&Picture);
        return Pix_BitmapFromImage(&Page, Picture.ToImage()) == PIX_SUCCESS ? PIX_SUCCESS : PIX_FAILURE;
    } catch (const Exception&) {
        return PIX_FAILURE;
    }
}

} // namespace PixMainClipboardImpl

int32_t TPixImage::Copy(uint32_t /*Flags*/) {
    int32_t Code = PIX_ERROR_INV_BITMAP;
    if (FImageAllocated) {
        InstallStatusCallback();
        TBitmap Picture;
        Picture.LoadFromImage(Pix_BitmapToImage(FBitmap));
        RemoveStatusCallback();
        Clipboard()->Assign(&Picture);
        Code = PIX_SUCCESS;
    }
    return ReportError("Copy", Code, true);
}

int32_t TPixImage::Paste(uint32_t Flags) {
    if (Flags == CLIPBOARD_TEST) return Clipboard()->HasFormat(CF_BITMAP) ? PIX_SUCCESS : PIX_FAILURE;
    // The picture is read before the control lets go of its own, so a clipboard without one
    // leaves the control and its picture as they were.
    TBitmapHandleRecord Pasted;
    ResetRecord(Pasted);
    int32_t Code = PixMainClipboardImpl::ReadClipboardPicture(Pasted);
    if (Code != PIX_SUCCESS) return ReportError("Paste", Code, true);
    try {
        ResetToEmpty();
    } catch (...) {
        Pix_FreeBitmap(&Pasted);
        throw;
    }
    Code = AssignPage(&Pasted, true);
    if (!FImageAllocated) Pix_FreeBitmap(&Pasted);
    NotifyChange(pcCleared);
    return ReportError("Paste", Code, true);
}

int32_t TPixImage::Capture(HDC DC, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    ProcessingGuard();
    const TWindowDCOwner ScreenDC(0, DC ? 0 : GetDC(0));
    TBitmapHandleRecord Captured;
    ResetRecord(Captured);
    const bool SavedRefBitmap = FRefBitmap;
    SuppressMethodErrors();
    FRefBitmap = true;
    InstallStatusCallback();
    const HDC From = DC ? DC : static_cast<HDC>(ScreenDC);
    int32_t Code =
        Pix_ScreenCaptureBitmap(From, &Captured, PIX_BITMAP_RECORD_SIZE, TRect(Left, Top, Left + Width, Top + Height));
    RemoveStatusCallback();
    if (Code == PIX_SUCCESS && SetBitmap(&Captured) != PIX_SUCCESS) {
        Code = FLastError;
        Pix_FreeBitmap(&Captured);
        ResetRecord(FBitmap);
        FImageAllocated = false;
    }
    FRefBitmap = SavedRefBitmap;
    RestoreMethodErrors();
    return ReportError("Capture", Code, true);
}

int32_t TPixImage::BitmapSize() {
    if (!FImageAllocated) {
        ReportError("BitmapSize", PIX_ERROR_INV_BITMAP, true);
        return 0;
    }
    const int64_t Size = int64_t(FBitmap.BytesPerLine) * FBitmap.Height;
    return static_cast<int32_t>(std::min<int64_t>(Size, std::numeric_limits<int32_t>::max()));
}
