// TPixImage: the scroll messages, and the geometry questions painting asks about the window.
#include "imaging/PixMain.h"

#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"

#include <algorithm>

namespace PixMainScrollImpl {

// The movement a scroll request asks for, before clamping. Line steps are 1 pixel across and 2
// down; a thumb position counts in bar units, each 2^Shift pixels.
int32_t RequestedDelta(int Code, int32_t ThumbPos, int32_t Line, int32_t Page, int32_t Pos, int32_t Max,
                       int32_t Shift) {
    switch (Code) {
        case SB_LINEUP: return -Line;
        case SB_LINEDOWN: return Line;
        case SB_PAGEUP: return -Page;
        case SB_PAGEDOWN: return Page;
        case SB_THUMBPOSITION:
        // The bar reports an absolute position, so the current one is subtracted to get a
        // movement: thumb 100 with shift 2 and position 250 gives 400 - 250 = 150. The shift is
        // done unsigned to avoid signed overflow.
        case SB_THUMBTRACK: return static_cast<int32_t>(static_cast<uint32_t>(ThumbPos) << Shift) - Pos;
        case SB_TOP: return -Pos;
        case SB_BOTTOM: return Max - Pos;
        default: return 0;
    }
}

}  // namespace PixMainScrollImpl

// Requests that arrive during painting are dropped. FScrolling covers the move and the pan window
// and magnifier updates, and is lowered before OnScroll, so that handler runs with the scroll
// finished.
void TPixImage::ScrollMessage(int Bar, int Code, int32_t ThumbPos) {
    if (!FEnableScroll || FPainting) return;
    FScrolling = true;
    const bool Horizontal = Bar == SB_HORZ;
    const int32_t Pos = Horizontal ? FHScrollPos : FVScrollPos;
    const int32_t Max = Horizontal ? FHScrollMax : FVScrollMax;
    // A page step of at least 1 keeps page requests moving when no page size is set.
    const int32_t Page = std::max(1, FScrollPage[Horizontal ? 0 : 1]);
    int32_t Delta = PixMainScrollImpl::RequestedDelta(Code, ThumbPos, Horizontal ? 1 : 2, Page, Pos, Max,
                                                      Horizontal ? FHScrollShift : FVScrollShift);
    // Keeps the new position within 0 to Max. At position 90 of 100 a step of 50 becomes 10; at
    // position 5 a step of -20 becomes -5.
    Delta = std::max(-Pos, std::min(Delta, Max - Pos));
    // Fires only when the clamped movement is not zero, whereas OnScroll below does not depend on
    // Delta.
    if (Delta != 0 && FAutoScroll && !Designing() && OnBeforeScroll) OnBeforeScroll(this);
    if (FAutoScroll) {
        if (Horizontal) ScrollBy(Delta, 0);
        else ScrollBy(0, Delta);
    }
    UpdatePanWindow();
    UpdateMagGlass();
    FScrolling = false;
    if (!Designing() && FAutoScroll && OnScroll) OnScroll(this);
}

// The comparison is strict, so a picture exactly as wide as the client area does not count as
// fitting.
bool TPixImage::FitsHorizontally() const { return FDisplayRect.Width() < ClientRect().Width(); }

bool TPixImage::FitsVertically() const { return FDisplayRect.Height() < ClientRect().Height(); }

// Both corners are converted before Rect is assigned, so a failure leaves the caller's rectangle
// unchanged.
bool TPixImage::ClientToScreenRect(HWND Wnd, TRect& Rect) {
    TPoint A = Rect.TopLeft(), B = Rect.BottomRight();
    if (!::ClientToScreen(Wnd, A) || !::ClientToScreen(Wnd, B)) return false;
    Rect = TRect(A, B);
    return true;
}

bool TPixImage::ScreenToClientRect(HWND Wnd, TRect& Rect) {
    TPoint A = Rect.TopLeft(), B = Rect.BottomRight();
    if (!::ScreenToClient(Wnd, A) || !::ScreenToClient(Wnd, B)) return false;
    Rect = TRect(A, B);
    return true;
}

bool TPixImage::IsWindowTransparent(HWND Wnd) { return (GetWindowLong(Wnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0; }
