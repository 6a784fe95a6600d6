// TPixImage: repairing what overlaps a transparent control. The control is found among its
// parent's windows by its own window (never by its name, which sibling controls may share).
#include "imaging/PixMain.h"

#include "imaging/PixMainRects.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

namespace PixMainPaintImpl {
// Defined in PixMainPaint.cpp and raised for the length of each Paint; here it limits how far
// redraws may nest.
extern int PaintDepth;
}

namespace PixMainOverlapImpl {

// Flag sets for RedrawWindow: one for the parent, one for siblings below this control, and one
// shared by its children and the siblings above.
constexpr UINT RedrawParent = 0x545, RedrawBelow = 0x588, RedrawAbove = 0x581;

// Rect in the coordinates of window From, taken to those of To (0: the screen).
TRect MapRect(HWND From, HWND To, const TRect& Rect) {
    TPoint P[2] = {TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Bottom)};
    MapWindowPoints(From, To, P, 2);
    return TRect(P[0].X, P[0].Y, P[1].X, P[1].Y);
}

// Redraws in Wnd the part of ScreenArea that its window covers.
void RedrawMeeting(HWND Wnd, const TRect& ScreenArea, UINT Flags) {
    TRect Window;
    if (!GetWindowRect(Wnd, Window)) return;
    // Windows with different origins can only be compared in screen coordinates; RedrawWindow
    // wants the result in Wnd's own, hence the mapping back.
    const TRect Meet = PixIntersectRect(Window, ScreenArea);
    if (Meet.IsEmpty()) return;
    const TRect Local = MapRect(0, Wnd, Meet);
    RedrawWindow(Wnd, &Local, nullptr, Flags);
}

} // namespace PixMainOverlapImpl

// Flags chooses what is redrawn: 8 the parent, 2 the siblings below, 4 the children, 1 the
// siblings above. The branches run from back to front, since what is drawn later covers what came
// before. Paint calls this twice: with 26, which holds 8 and 2, before its picture, and with 4 and
// 1 as needed after it. A null Rect means the whole client area.
int32_t TPixImage::RedrawOverlapping(int Flags, const TRect* Rect, HDC /*DC*/) {
    using namespace PixMainOverlapImpl;
    if (!HandleAllocated()) return PIX_SUCCESS;
    const HWND Wnd = Handle();
    const TRect Area = Rect ? *Rect : ClientRect();
    const TRect ScreenArea = MapRect(Wnd, 0, Area);
    TWinControl* Owner = Parent();
    // One running Paint makes the depth 1, a paint nested in it 2. From 2 on the parent and
    // siblings are left alone, otherwise overlapping controls could go on redrawing each other
    // without end.
    const bool Shallow = PixMainPaintImpl::PaintDepth < 2;
    // The control is itself among its parent's controls, so a count of 1 means no sibling.
    const bool Siblings = Owner && Owner->HandleAllocated() && Owner->ControlCount() > 1;
    if ((Flags & 8) && Shallow && Owner && Owner->HandleAllocated()) {
        const TRect InParent = MapRect(Wnd, Owner->Handle(), Area);
        RedrawWindow(Owner->Handle(), &InParent, nullptr, RedrawParent);
    }
    if ((Flags & 2) && Shallow && Siblings) {
        // From the bottom of the z-order up to this control.
        for (HWND W = GetWindow(GetWindow(Owner->Handle(), GW_CHILD), GW_HWNDLAST); W && W != Wnd;
             W = GetWindow(W, GW_HWNDPREV))
            RedrawMeeting(W, ScreenArea, RedrawBelow);
    }
    if ((Flags & 4) && ControlCount() > 0) {
        // Starts at the bottom child, so the topmost one is drawn last.
        for (HWND W = GetWindow(GetWindow(Wnd, GW_CHILD), GW_HWNDLAST); W; W = GetWindow(W, GW_HWNDPREV)) {
            const TRect InChild = MapRect(Wnd, W, Area);
            RedrawWindow(W, &InChild, nullptr, RedrawAbove);
        }
    }
    if ((Flags & 1) && Shallow && Siblings) {
        // Begins just above this control and climbs, which keeps the z-order on the screen.
        for (HWND W = GetWindow(Wnd, GW_HWNDPREV); W; W = GetWindow(W, GW_HWNDPREV))
            RedrawMeeting(W, ScreenArea, RedrawAbove);
    }
    return PIX_SUCCESS;
}

bool TPixImage::OverlapsTransparentAbove(const TRect& Rect) {
    TWinControl* Owner = Parent();
    if (!Owner || Owner->ControlCount() <= 1 || !HandleAllocated()) return false;
    const TRect ScreenArea = PixMainOverlapImpl::MapRect(Handle(), 0, Rect);
    // The walk starts with the control's own window, so its own WS_EX_TRANSPARENT style is enough
    // for a true result when it has siblings and meets the area.
    for (HWND W = Handle(); W; W = GetWindow(W, GW_HWNDPREV)) {
        TRect Window;
        if ((GetWindowLong(W, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && GetWindowRect(W, Window) &&
            !PixIntersectRect(Window, ScreenArea).IsEmpty())
            return true;
    }
    return false;
}

bool TPixImage::OverlapsTransparentChild(const TRect& Rect) {
    if (!HandleAllocated()) return false;
    const TRect ScreenArea = PixMainOverlapImpl::MapRect(Handle(), 0, Rect);
    for (int I = 0; I < ControlCount(); ++I) {
        // Only image controls that are set transparent count; other kinds of children fail the
        // cast and are passed over.
        auto* Child = dynamic_cast<TPixImage*>(Controls(I));
        TRect Window;
        if (Child && Child->Transparent() && Child->HandleAllocated() &&
            GetWindowRect(Child->Handle(), Window) && !PixIntersectRect(Window, ScreenArea).IsEmpty())
            return true;
    }
    return false;
}
