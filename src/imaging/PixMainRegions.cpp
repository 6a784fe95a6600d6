// TPixImage: the selection region of the current page, its bounds and its frame on screen
// (outline, marching outline or colour fill, redrawn by a one-second window timer).
#include "imaging/PixMain.h"

#include "imaging/PixMainRects.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Messages.h"
#include "platform/win/Timers.h"
#include "platform/win/WindowSurface.h"
#include "ui/GraphicsColors.h"

namespace PixMainRegionsImpl {

// Used both to start the timer and to recognise its messages in RgnTimerMessage; another timer on
// the same window needs a different number.
constexpr uintptr_t RgnTimerId = 100;

// The frame's window timer: every second, WM_TIMER with RgnTimerId.
uintptr_t StartRgnTimer(HWND Wnd) { return SetTimer(Wnd, RgnTimerId, 1000); }
// KillTimer reports success as nonzero. SetRgnFrameType forgets the timer only when this returns
// true.
bool StopRgnTimer(HWND Wnd) { return KillTimer(Wnd, RgnTimerId) != 0; }

// The outline drawn at once on the window, inside the decorative frame.
void FrameOnWindow(TPixImage& Image, uint32_t Phase) {
    // The owner releases the window's DC when the function ends, which also ends the clipping set
    // below.
    const TWindowDCOwner DC(Image.Handle(), GetDC(Image.Handle()));
    const TRect Area = Image.DisplayClientRect();
    IntersectClipRect(DC, Area.Left, Area.Top, Area.Right, Area.Bottom);
    // Needed before each drawing: GetRgnHandle, SetRgnHandle and UpdateRgnBounds leave FRgnXForm
    // set for page pixels, not for the client area.
    Image.RgnXFormToClient();
    Pix_FrameBitmapRgn(DC, Image.Bitmap(), &Image.RgnXForm(), Phase);
}

}  // namespace PixMainRegionsImpl

using namespace PixMainRegionsImpl;

bool TPixImage::HasRgn() {
    FLastError = PIX_SUCCESS;
    return FImageAllocated && Pix_BitmapHasRgn(&FBitmap);
}

// Removes the region but keeps the page. The floater is released with it when enabled, and the
// page list's item is set again because the page's record has changed.
int32_t TPixImage::FreeRgn() {
    ProcessingGuard();
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nFreeRgn: Image not allocated.", {Name()}));
    }
    const int32_t Code = Pix_FreeBitmapRgn(&FBitmap);
    if (FEnableFloater) FreeFloaterBitmaps();
    if (FPageList) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    return ReportError("FreeRgn", Code, true);
}

int32_t TPixImage::OffsetRgn(int32_t DX, int32_t DY) {
    ProcessingGuard();
    if (!FImageAllocated) return ReportError("OffsetRgn", FLastError, true);
    // With no region there is nothing to move, which counts as success; RgnChanged is not called
    // and no event fires.
    if (!Pix_BitmapHasRgn(&FBitmap)) return ReportError("OffsetRgn", PIX_SUCCESS, true);
    // The step in the shown orientation, turned into the page's own by the same mapping that
    // turns shown points into stored ones, so the shown region moves by exactly (DX, DY).
    int32_t X0 = 0, Y0 = 0, X1 = DX, Y1 = DY;
    Pix_PointToBitmap(&FBitmap, TOP_LEFT, &X0, &Y0);
    Pix_PointToBitmap(&FBitmap, TOP_LEFT, &X1, &Y1);
    // Subtracting the two mapped points cancels the origin and leaves the step alone. If the page
    // is stored bottom-up with height 100, (0, 0) maps to (0, 99) and (5, 10) to (5, 89), so the
    // step is (5, -10). The row step is passed first.
    const int32_t Code = Pix_OffsetBitmapRgn(&FBitmap, Y1 - Y0, X1 - X0);
    if (Code == PIX_SUCCESS) RgnChanged(true);
    return ReportError("OffsetRgn", Code, true);
}

// Returns the region in page pixels as seen from the top left, without zoom or scroll. Region
// starts at 0, so that is what comes back if the engine sets none. A handle obtained here is
// released with DeleteRgnHandle.
HRGN TPixImage::GetRgnHandle() {
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nGetRgnHandle: Image not allocated.", {Name()}));
    }
    RgnXFormIdentity();
    FRgnXForm.uViewPerspective = TOP_LEFT;
    HRGN Region = 0;
    ReportError("GetRgnHandle", Pix_GetBitmapRgnHandle(&FBitmap, &FRgnXForm, &Region), true);
    return Region;
}

bool TPixImage::DeleteRgnHandle(HRGN Region) {
    const bool Done = DeleteObject(Region) != 0;
    FLastError = Done ? PIX_SUCCESS : PIX_FAILURE;
    return Done;
}

bool TPixImage::IsPtInRgn(int32_t X, int32_t Y) {
    FLastError = PIX_SUCCESS;
    if (!FImageAllocated) return false;
    // X and Y arrive in the shown orientation and are overwritten with the stored one. They are
    // by-value parameters, so the caller's are unaffected.
    if (Pix_PointToBitmap(&FBitmap, TOP_LEFT, &X, &Y) != PIX_SUCCESS) return false;
    // The row goes first here as well. The second test makes a page without a region answer false
    // for any point.
    return Pix_IsPtInBitmapRgn(&FBitmap, Y, X) && Pix_BitmapHasRgn(&FBitmap);
}

// Combines Region with the page's region as CombineMode says. With an XOffset of 10, page pixel 30
// looks up region coordinate 20, so what lay at 20 lands at 30. Bounds, floater and screen follow
// through RgnChanged after success only.
int32_t TPixImage::SetRgnHandle(HRGN Region, int32_t XOffset, int32_t YOffset, int32_t CombineMode) {
    ProcessingGuard();
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nSetRgnHandle: Image not allocated.", {Name()}));
    }
    RgnXFormIdentity();
    FRgnXForm.uViewPerspective = TOP_LEFT;
    // The region lands moved by (XOffset, YOffset): the transform maps page pixels to the
    // region's coordinates (region = page + offset), so the move is passed negated.
    FRgnXForm.nXOffset = -XOffset;
    FRgnXForm.nYOffset = -YOffset;
    const int32_t Code = Pix_SetBitmapRgnHandle(&FBitmap, &FRgnXForm, Region, static_cast<uint32_t>(CombineMode));
    if (Code == PIX_SUCCESS) RgnChanged(true);
    return ReportError("SetRgnHandle", Code, true);
}

// Maps page pixels to client pixels by the ratio of shown to source size plus the picture's
// position inside the frame. With 400 source pixels shown on 200, FDst.Left at -30 and a frame of
// 2, page x 100 falls on 50 - 28 = 22.
void TPixImage::RgnXFormToClient() {
    FRgnXForm = RGNXFORM{TOP_LEFT, FDst.Width, FSrc.Width, FDst.Height, FSrc.Height, FDst.Left + FFrameWidth,
                         FDst.Top + FFrameWidth};
}

// Reads the region's bounding box in page pixels into the FRgn fields, which keep their old values
// if the engine fails. FreeIfEmpty also removes a region that covers nothing, with its floater. It
// overwrites FLastError and FRgnXForm, so callers needing either must set it afterwards.
int32_t TPixImage::UpdateRgnBounds(bool FreeIfEmpty) {
    if (!FImageAllocated) return PIX_FAILURE;
    RgnXFormIdentity();
    FRgnXForm.uViewPerspective = TOP_LEFT;
    TRect Bounds;
    const int32_t Code = Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &Bounds);
    FLastError = Code;
    if (FreeIfEmpty && Bounds.IsEmpty()) {
        Pix_FreeBitmapRgn(&FBitmap);
        if (FEnableFloater) FreeFloaterBitmaps();
        if (FPageList) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    }
    if (Code == PIX_SUCCESS) {
        FRgnLeft = Bounds.Left;
        FRgnTop = Bounds.Top;
        FRgnHeight = Bounds.Bottom - Bounds.Top;
        FRgnWidth = Bounds.Right - Bounds.Left;
    }
    return Code;
}

// Common end of the region commands. The bounds come first, because an empty region may be freed
// there, before the floater's background is copied. The repaint is limited to the settings in
// which the region shows, and OnRgnChange fires last, with the new state in place.
void TPixImage::RgnChanged(bool FreeIfEmpty) {
    const int32_t Code = UpdateRgnBounds(FreeIfEmpty);
    FLastError = Code;
    if (Code != PIX_SUCCESS) return;
    if (FEnableFloater) CopyFloaterBackground();
    if (FPageList) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    if (FPaintRgnOnly || FRgnFrameType != 0) Invalidate();
    if (OnRgnChange) OnRgnChange(this);
}

// Type 0 stops the timer and repaints to wipe the drawn frame; other types make sure a timer runs.
// The new type is stored last, so if no timer can be had the exception leaves the old type in
// force.
void TPixImage::SetRgnFrameType(uint8_t Value) {
    if (Value == 0) {
        if (FRgnTimer) {
            if (StopRgnTimer(Handle())) FRgnTimer = 0;
            Invalidate();
        }
    } else {
        if (!FRgnTimer) {
            FRgnTimer = StartRgnTimer(Handle());
            if (!FRgnTimer) throw EPixImageError(Format("%s \nSetRgnFrameType:System out of resources.", {Name()}));
        }
        // The outline at once, whatever the new type.
        if (FImageAllocated && Pix_BitmapHasRgn(&FBitmap)) FrameOnWindow(*this, FMarchPhase);
    }
    FRgnFrameType = Value;
    FLastError = PIX_SUCCESS;
}

// One tick: type 1 redraws the outline as it stands, type 2 moves it on first. Other types need no
// repeated drawing, so the timer is stopped.
void TPixImage::RgnTimerTick() {
    if (FRgnFrameType != 1 && FRgnFrameType != 2) {
        StopRgnTimer(Handle());
        return;
    }
    if (!FImageAllocated || !Pix_BitmapHasRgn(&FBitmap)) return;
    // The phase runs from 0 to 7 and then returns to 0, so at one tick a second the pattern
    // repeats after eight seconds.
    if (FRgnFrameType == 2) FMarchPhase = (FMarchPhase + 1) % 8;
    FrameOnWindow(*this, FMarchPhase);
}

void TPixImage::PaintRgnFrame(HDC DC, const TRect& ClipBox) {
    // FDstClip is measured from inside the decorative frame and the DC from the client corner,
    // hence the shift by FFrameWidth: with a frame of 2, a left edge of 0 becomes 2. The
    // intersection keeps the drawing off the frame itself.
    const TRect Area = PixIntersectRect(PixOffsetRect(FDstClip.ToRect(), FFrameWidth, FFrameWidth), DisplayClientRect());
    if (!FImageAllocated || !Pix_BitmapHasRgn(&FBitmap) || FRgnFrameType == 0) return;
    // IntersectClipRect can only shrink the clipping, so the caller's state is saved here and
    // restored after drawing.
    const int32_t Saved = SaveDC(DC);
    IntersectClipRect(DC, Area.Left, Area.Top, Area.Right, Area.Bottom);
    IntersectClipRect(DC, ClipBox.Left, ClipBox.Top, ClipBox.Right, ClipBox.Bottom);
    RgnXFormToClient();
    if (FRgnFrameType == 3) Pix_ColorBitmapRgn(DC, &FBitmap, &FRgnXForm, ColorToRGB(FRgnFrameColor));
    else Pix_FrameBitmapRgn(DC, &FBitmap, &FRgnXForm, FMarchPhase);
    RestoreDC(DC, Saved);
    // Restarts the marching after a region was drawn.
    if (FRgnFrameType == 2) FRgnTimer = StartRgnTimer(Handle());
}

// True means the message was the frame's own tick and is finished. Timers with other numbers fall
// through. WM_DESTROY stops the timer while the window handle still exists, yet returns false so
// that the usual handling goes on.
bool TPixImage::RgnTimerMessage(TMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == RgnTimerId) {
        RgnTimerTick();
        Message.Result = 0;
        return true;
    }
    if (Message.Msg == WM_DESTROY && FRgnTimer) {
        StopRgnTimer(Handle());
        FRgnTimer = 0;
    }
    return false;
}
