// TPixImage: window geometry used by layout and painting: scroll-bar ranges, moving the picture
// and the child controls, centring, and the background fill.
#include "imaging/PixMain.h"
#include "imaging/PixMainRects.h"

#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

// Keeps the scroll position, the destination rectangle FDst and the window's scroll bars in step.
// Positions and limits are held in pixels; a bar whose range passes 0x7FFF works in halved units,
// and SetScrollBarRange stores the number of halvings in a shift per axis. ScrollBy and
// SetAutoScroll apply that shift to the position, so a range has to be set before a position is
// sent to its bar. FDst is relative to the inside of the frame, which is why it is offset by
// FFrameWidth before it meets DisplayClientRect.
void TPixImage::SetScrollBarRange(int Bar, bool Redraw, int32_t Maximum, int32_t Minimum) {
    int32_t& Shift = Bar == SB_HORZ ? FHScrollShift : FVScrollShift;
    Shift = 0;
    // A maximum of 100000 becomes 50000 and then 25000, which leaves a shift of 2. Adding one
    // rounds an odd maximum up, and the unsigned arithmetic keeps that addition from overflowing.
    while (Maximum > 0x7FFF) {
        ++Shift;
        Maximum = static_cast<int32_t>((static_cast<uint32_t>(Maximum) + 1) / 2);
        Minimum = static_cast<int32_t>(static_cast<uint32_t>(Minimum) / 2);
    }
    // The shift is already stored here, so it is right even while there is no window.
    if (!HandleAllocated()) return;
    int32_t& Page = FScrollPage[Bar == SB_HORZ ? 0 : 1];
    // Page is a reference, so the tenth of the view computed here replaces the -1 in FScrollPage:
    // a view 2000 wide stores 200.
    if (Page == -1 && FImageAllocated && PixBitmapAllocated(FBitmap))
        Page = (Bar == SB_HORZ ? PixBitmapViewWidth(FBitmap) : PixBitmapViewHeight(FBitmap)) / 10;
    const int32_t PageSize = Page <= 0 ? 1 : Page;
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE;
    Info.nMin = Minimum;
    // Windows lets the thumb go only to nMax - nPage + 1. With a maximum of 500 and a page of 50,
    // nMax is 549 and the last position is 500 again.
    Info.nMax = Maximum + PageSize - 1;
    Info.nPage = static_cast<UINT>(PageSize);
    SetScrollInfo(Handle(), Bar, Info, Redraw);
}

// Positive amounts move the children left and up, as the picture moves; callers pass the change of
// the scroll position, which may be negative.
void TPixImage::ScrollChildren(int32_t DX, int32_t DY) {
    if (FDestroying || ControlCount() == 0 || (DX == 0 && DY == 0)) return;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        C->SetBounds(C->Left() - DX, C->Top() - DY, C->Width(), C->Height());
        if (FAutoRepaint || FScrolling) C->Invalidate();
    }
}

void TPixImage::ScrollBy(int32_t DX, int32_t DY) {
    if (DX == 0 && DY == 0) return;
    // Keeps the new position within 0 and the maximum: at 30 of 100, a DX of -50 becomes -30 and
    // one of 200 becomes 70.
    DX = std::max(-FHScrollPos, std::min(DX, FHScrollMax - FHScrollPos));
    DY = std::max(-FVScrollPos, std::min(DY, FVScrollMax - FVScrollPos));
    // A shown public floater would move with the scrolled pixels and stay behind as a copy: it
    // is taken off the window first (while the window still shows the old place) and shown
    // again at its place afterwards.
    const bool PublicFloater = PixBitmapAllocated(FFloaterBitmap);
    const bool FloaterShown = PublicFloater && FFloaterVisible;
    if (FloaterShown) SetFloaterVisible(false);
    FHScrollPos += DX;
    FVScrollPos += DY;
    if (DX != 0) {
        if (FDst.Left > DX) {
            FDst.Left = 0;
            FHScrollPos = 0;
        } else {
            FDst.Left -= DX;
        }
        FDstClip.Left = FDst.Left;
    }
    if (DY != 0) {
        if (FDst.Top > DY) {
            FDst.Top = 0;
            FVScrollPos = 0;
        } else {
            FDst.Top -= DY;
        }
        FDstClip.Top = FDst.Top;
    }
    if (HandleAllocated()) {
        const TRect R = PixIntersectRect(PixOffsetRect(FDst.ToRect(), FFrameWidth, FFrameWidth), DisplayClientRect());
        ScrollWindowEx(Handle(), -DX, -DY, &R, &R, 0, nullptr, SW_INVALIDATE);
        SetScrollPos(Handle(), SB_HORZ, FHScrollPos >> FHScrollShift, true);
        SetScrollPos(Handle(), SB_VERT, FVScrollPos >> FVScrollShift, true);
    }
    ScrollChildren(DX, DY);
    // Paints the uncovered strip now, before the floater is drawn over it again.
    if (HandleAllocated()) UpdateWindow(Handle());
    if (FloaterShown) SetFloaterVisible(true);
    else if (PublicFloater) BuildFloaterObjects();
    NotifyChange(pcScrolled);
}

void TPixImage::SetAutoScroll(bool Value) {
    FAutoScroll = Value;
    // While FScrolling is set, RecalcLayout leaves sizes and scroll positions alone. It is cleared
    // again before the RecalcLayout below, which has to do the full work.
    if (FImageAllocated) FScrolling = true;
    if (Value) {
        FVScrollPos = std::min(FVScrollPos, FVScrollMax);
        FDst.Top = -FVScrollPos;
        FHScrollPos = std::min(FHScrollPos, FHScrollMax);
        FDst.Left = -FHScrollPos;
        FDstClip = FDst;
        SetScrollBarRange(SB_HORZ, true, FHScrollMax, 0);
        if (HandleAllocated()) SetScrollPos(Handle(), SB_HORZ, FHScrollPos >> FHScrollShift, true);
        SetScrollBarRange(SB_VERT, true, FVScrollMax, 0);
        if (HandleAllocated()) SetScrollPos(Handle(), SB_VERT, FVScrollPos >> FVScrollShift, true);
    } else {
        // With a range of 0 to 0 the page covers everything, and Windows hides such a bar.
        SetScrollBarRange(SB_HORZ, true, 0, 0);
        SetScrollBarRange(SB_VERT, true, 0, 0);
    }
    FScrolling = false;
    RecalcLayout();
    FLastError = PIX_SUCCESS;
}

// Treats the two directions separately: a picture 300 wide in a client 800 wide goes to 250..550,
// even when its height needs scrolling.
void TPixImage::CenterDisplayRect() {
    const TRect Client = ClientRect();
    const int32_t W = Client.Width(), H = Client.Height();
    TRect R = FDisplayRect;
    const int32_t RW = R.Width(), RH = R.Height();
    // A side that fits (also exactly, as a fitted picture does) is centred; a longer one keeps its
    // scroll position.
    if (RW <= W) {
        R.Left = W / 2 - RW / 2;
        R.Right = R.Left + RW;
    }
    if (RH <= H) {
        R.Top = static_cast<int32_t>(H / 2.0 - RH / 2.0);
        R.Bottom = R.Top + RH;
    }
    FDisplayRect = R;
    SetDstClipRect(R.Left, R.Top, R.Width(), R.Height());
    FDst.Left = R.Left;
    FDst.Top = R.Top;
    FDst.Width = std::abs(R.Width());
    FDst.Height = std::abs(R.Height());
}

TRect TPixImage::DisplayClientRect() const {
    const TRect C = ClientRect();
    return TRect(C.Left + FFrameWidth, C.Top + FFrameWidth, C.Right - FFrameWidth, C.Bottom - FFrameWidth);
}

int32_t TPixImage::FillBackground() {
    if (FTransparent) return PIX_SUCCESS;
    TCanvas* C = Canvas();
    const TColor Old = C->Brush()->Color();
    C->Brush()->SetColor(FBackColor);
    C->FillRect(DisplayClientRect());
    C->Brush()->SetColor(Old);
    return PIX_SUCCESS;
}

int32_t TPixImage::RectToBitmap(TRect& R) const {
    if (!FImageAllocated) return PIX_FAILURE;
    // The perspective is changed on a copy of the record, so FBitmap keeps its own. R is converted
    // in place.
    TBitmapHandleRecord Page = FBitmap;
    Page.ViewPerspective = FInfo.ViewPerspective;
    return Pix_RectToBitmap(&Page, TOP_LEFT, &R);
}
