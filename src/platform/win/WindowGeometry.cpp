// Window bounds, visibility, enabled state, coordinate mapping, hit testing and window shapes.
#include "platform/win/Window.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowSurface.h"
#include "platform/win/WindowWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowGeometryImpl {

// Asks a top-level window for the sizes the user may give it (WM_GETMINMAXINFO) and holds the
// desktop's resizing to them.
void ApplyTrackSizes(HWND Wnd) {
    // Child windows are never asked; the desktop does not resize them.
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || Rec->IsChild() || !Rec->Widget)
        return;
    MINMAXINFO Info;
    // Preset to Qt's own limit, so that a window which leaves the field alone stays unlimited.
    Info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    SendMessage(Wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    // The handler may have destroyed the window, so the record is looked up again before it is
    // used.
    if (!(Rec = FindWindowRecord(Wnd)) || !Rec->Widget)
        return;
    // The track sizes are the window's outer sizes; the widget is the window less its frame.
    TRect Outer;
    GetWindowRect(Wnd, Outer);
    // An outer width of 816 around a widget of 800 gives FrameX 16; a minimum track width of 316
    // then becomes a widget minimum of 300.
    const int FrameX = std::max(0, Outer.Width() - Rec->Widget->width());
    const int FrameY = std::max(0, Outer.Height() - Rec->Widget->height());
    auto Inner = [](int32_t Size, int Frame) { return std::clamp(Size - Frame, 0, QWIDGETSIZE_MAX); };
    Rec->Widget->setMinimumSize(Inner(Info.ptMinTrackSize.X, FrameX), Inner(Info.ptMinTrackSize.Y, FrameY));
    // Each axis is limited on its own. An unlimited axis keeps QWIDGETSIZE_MAX without the frame
    // taken off, because any smaller number would be a real limit to Qt.
    if (Info.ptMaxTrackSize.X < QWIDGETSIZE_MAX || Info.ptMaxTrackSize.Y < QWIDGETSIZE_MAX)
        Rec->Widget->setMaximumSize(Info.ptMaxTrackSize.X < QWIDGETSIZE_MAX ? Inner(Info.ptMaxTrackSize.X, FrameX) : QWIDGETSIZE_MAX,
                                    Info.ptMaxTrackSize.Y < QWIDGETSIZE_MAX ? Inner(Info.ptMaxTrackSize.Y, FrameY) : QWIDGETSIZE_MAX);
    else
        Rec->Widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Built from width and height because QRect's right() and bottom() name the last pixel inside, one
// less than the excluded edges of a TRect.
TRect GeometryTRect(const QRect& R) {
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

// The window rectangle in its parent's client coordinates (child) or on the screen (top-level).
TRect LocalBounds(const TWindowRecord& Rec) {
    if (!Rec.Widget)
        return {};
    if (Rec.IsChild()) {
        const TWindowRecord* Parent = FindWindowRecord(Rec.Parent);
        // The child widget's position counts from the corner of the parent's widget, border
        // included. With a parent border of 2, a widget at (12, 7) is at (10, 5) in client
        // coordinates.
        const QPoint Origin = Parent ? WindowClientOrigin(*Parent) : QPoint();
        return GeometryTRect(Rec.Widget->geometry().translated(-Origin));
    }
    return GeometryTRect(Rec.Widget->frameGeometry());
}

// The inverse of LocalBounds: it takes a rectangle in the same coordinates and turns negative
// sizes into 0. Rec.Widget must be set.
void SetLocalBounds(TWindowRecord& Rec, const TRect& R) {
    const int32_t W = std::max(0, R.Width());
    const int32_t H = std::max(0, R.Height());
    if (Rec.IsChild()) {
        const TWindowRecord* Parent = FindWindowRecord(Rec.Parent);
        const QPoint Origin = Parent ? WindowClientOrigin(*Parent) : QPoint();
        Rec.Widget->setGeometry(QRect(Origin + QPoint(R.Left, R.Top), QSize(W, H)));
        return;
    }
    // The desktop's frame lies outside the widget.
    const QRect Frame = Rec.Widget->frameGeometry();
    const QRect Inner = Rec.Widget->geometry();
    // Equal rectangles mean that no desktop frame is known, so there is no thickness to subtract.
    if (Frame == Inner) {
        ::PlaceTopLevel(*Rec.Widget, R.Left, R.Top, W, H);
        return;
    }
    // With the frame at (100, 100) sized 816 x 639 and the widget at (108, 131) sized 800 x 600, L
    // is 8, T 31, FW 16 and FH 39. A wanted rectangle at (50, 50) of 816 x 639 then puts the
    // widget at (58, 81) with its size unchanged.
    const int32_t L = Inner.left() - Frame.left();
    const int32_t T = Inner.top() - Frame.top();
    const int32_t FW = Frame.width() - Inner.width();
    const int32_t FH = Frame.height() - Inner.height();
    Rec.Widget->setGeometry(R.Left + L, R.Top + T, std::max(0, W - FW), std::max(0, H - FH));
}

// The client area's top-left corner on the screen.
QPoint ClientScreenOrigin(const TWindowRecord& Rec) {
    // The client origin is relative to the widget's corner, which is what mapToGlobal expects.
    return Rec.Widget->mapToGlobal(WindowClientOrigin(Rec));
}

// Whether a point in window coordinates lies in the window's shape.
bool InShape(const TWindowRecord& Rec, QPoint WindowPoint) {
    // An empty region means that no shape was set, so every point counts as inside; callers test
    // the rectangle first.
    return Rec.Shape.isEmpty() || Rec.Shape.contains(WindowPoint);
}

// The deepest visible child of Rec at a screen point (Rec itself when none).
HWND DeepestChildAt(const TWindowRecord& Rec, QPoint Screen) {
    // The first child that matches wins, so the order of Children decides between overlapping
    // siblings.
    for (HWND Child : Rec.Children) {
        const TWindowRecord* ChildRec = FindWindowRecord(Child);
        // Hidden and transparent children let the point fall through to the siblings after them.
        if (!ChildRec || !(ChildRec->Style & WS_VISIBLE) || (ChildRec->ExStyle & WS_EX_TRANSPARENT))
            continue;
        TRect R;
        GetWindowRect(Child, R);
        // Shapes are kept in window coordinates, so the window's corner is taken off the screen
        // point.
        if (!R.Contains({Screen.x(), Screen.y()}) || !InShape(*ChildRec, Screen - QPoint(R.Left, R.Top)))
            continue;
        // A disabled child still covers what lies behind it: the point goes to its parent, not to
        // the next sibling.
        if (ChildRec->Style & WS_DISABLED)
            return Rec.Handle;
        return DeepestChildAt(*ChildRec, Screen);
    }
    return Rec.Handle;
}

// ShowWindow combines this with WS_EX_NOACTIVATE. Commands not named here activate,
// SW_SHOWMINIMIZED among them.
bool ShowCommandActivates(int Cmd) {
    return Cmd != SW_SHOWNA && Cmd != SW_SHOWNOACTIVATE && Cmd != SW_SHOWMINNOACTIVE && Cmd != SW_MINIMIZE;
}

} // namespace WindowGeometryImpl

// Borders add up: a child with WS_BORDER and WS_EX_CLIENTEDGE has 3 pixels on each side. A
// top-level window gets no border here, since the desktop's frame lies outside its widget, but
// scroll bars take room at the right and bottom of both kinds.
QMargins DefaultNonClientMargins(const TWindowRecord& Rec) {
    int32_t Border = 0;
    if (Rec.IsChild()) {
        if (Rec.Style & WS_BORDER)
            Border += 1;
        if (Rec.ExStyle & WS_EX_CLIENTEDGE)
            Border += 2;
        if (Rec.ExStyle & WS_EX_STATICEDGE)
            Border += 1;
    }
    QMargins Margins(Border, Border, Border, Border);
    if (Rec.Style & WS_VSCROLL)
        Margins.setRight(Margins.right() + GetSystemMetrics(SM_CXVSCROLL));
    if (Rec.Style & WS_HSCROLL)
        Margins.setBottom(Margins.bottom() + GetSystemMetrics(SM_CYHSCROLL));
    return Margins;
}

// Margins stored by RecalcNonClient take precedence; until there are some, the style decides.
QMargins WindowNonClientMargins(const TWindowRecord& Rec) {
    return Rec.NonClient ? *Rec.NonClient : DefaultNonClientMargins(Rec);
}

// Lets the window shrink its rectangle through WM_NCCALCSIZE and stores the difference as margins.
// Bounds (0, 0, 100, 50) answered with (2, 2, 81, 48) give left 2, top 2, right 19 and bottom 2.
// Returns true only when the margins differ from those in force before.
bool RecalcNonClient(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return false;
    const TRect Bounds = WindowGeometryImpl::LocalBounds(*Rec);
    TRect Client = Bounds;
    SendMessage(Wnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&Client));
    if (!(Rec = FindWindowRecord(Wnd)))
        return false;
    // Must be read before the assignment below, because WindowNonClientMargins returns the stored
    // value once there is one.
    const QMargins Old = WindowNonClientMargins(*Rec);
    // A side that the handler moved outwards counts as 0, so the client area never reaches beyond
    // the window.
    Rec->NonClient = QMargins(std::max(0, Client.Left - Bounds.Left), std::max(0, Client.Top - Bounds.Top),
                              std::max(0, Bounds.Right - Client.Right), std::max(0, Bounds.Bottom - Client.Bottom));
    return *Rec->NonClient != Old;
}

void RedrawNonClient(HWND Wnd) {
    // A wParam of 1 stands for the whole frame, in place of a region handle.
    SendMessage(Wnd, WM_NCPAINT, 1, 0);
}

QPoint WindowClientOrigin(const TWindowRecord& Rec) {
    const QMargins M = WindowNonClientMargins(Rec);
    return QPoint(M.left(), M.top());
}

// Margins larger than the widget give 0 rather than a negative size.
TSize WindowClientSize(const TWindowRecord& Rec) {
    if (!Rec.Widget)
        return {};
    const QMargins M = WindowNonClientMargins(Rec);
    return TSize(std::max(0, Rec.Widget->width() - M.left() - M.right()),
                 std::max(0, Rec.Widget->height() - M.top() - M.bottom()));
}

// Compares the current bounds with those last reported and sends WM_WINDOWPOSCHANGED only for a
// difference, so it may be called after any step that might have changed them.
void ReportWindowBounds(HWND Wnd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    // While Showing is set the bounds may pass through intermediate values; ShowWindow clears the
    // flag and calls this itself at the end.
    if (!Rec || !Rec->Widget || Rec->Destroying || Rec->Showing)
        return;
    const TRect Bounds = WindowGeometryImpl::LocalBounds(*Rec);
    const TSize Client = WindowClientSize(*Rec);
    // With nothing reported yet, the window counts as both moved and sized.
    const bool Moved = !Rec->ReportedBounds || Rec->ReportedBounds->TopLeft() != Bounds.TopLeft();
    const bool WindowSized = !Rec->ReportedBounds || Rec->ReportedBounds->Width() != Bounds.Width() ||
                             Rec->ReportedBounds->Height() != Bounds.Height();
    // The client area can change while the window rectangle stays the same, for example when the
    // margins change.
    const bool Sized = WindowSized || Rec->ReportedClientSize != Client;
    // Only the normal state updates NormalBounds, so the rectangle to restore survives minimising,
    // maximising and full screen. This comes before the early return, so it is recorded even when
    // there is nothing to report.
    if (!IsIconic(Wnd) && !IsZoomed(Wnd) && !IsFullScreen(Wnd))
        Rec->NormalBounds = Bounds;
    if (!Moved && !Sized)
        return;
    // Stored before any message goes out, so that a handler which leads back here compares against
    // the new bounds and does not repeat the same report.
    Rec->ReportedBounds = Bounds;
    Rec->ReportedClientSize = Client;
    if (Sized) {
        // The update region lies inside the client area: what was invalid beyond a client area
        // that shrank is no longer the window's to paint (left there, it alone made a window
        // whose children cover all of its client area paint, surface and all).
        ClipUpdateRegionToClient(*Rec);
        LayoutWindowScrollBars(*Rec);
        // A hidden window's surface, or one not drawn on yet, takes its size when it is next
        // drawn on (windows are sized many times while a form is built); it is then painted whole.
        if (IsWindowVisible(Wnd) && !Rec->Surface.isNull())
            SyncWindowSurfaceSize(*Rec);
        else
            InvalidateRect(Wnd, nullptr, 1);
    }
    WINDOWPOS Pos;
    Pos.hwnd = Wnd;
    Pos.x = Bounds.Left;
    Pos.y = Bounds.Top;
    Pos.cx = Bounds.Width();
    Pos.cy = Bounds.Height();
    // A pure move carries SWP_NOSIZE. A change of the client area alone counts as sized, so it
    // carries SWP_NOMOVE only.
    Pos.flags = SWP_NOZORDER | SWP_NOACTIVATE | (Moved ? 0 : SWP_NOMOVE) | (Sized ? 0 : SWP_NOSIZE);
    SendMessage(Wnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Pos));
    if (WindowSized)
        RedrawNonClient(Wnd);
}

// The WS_VISIBLE bit records the window's own visibility, and WM_SHOWWINDOW goes out before it
// changes. Child windows are simply shown; top-level ones go through the state switch with
// reporting held back, and the final bounds are reported once at the end.
BOOL ShowWindow(HWND Wnd, int Cmd) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    const BOOL WasVisible = (Rec->Style & WS_VISIBLE) ? 1 : 0;
    if (Cmd == SW_HIDE) {
        if (!WasVisible)
            return 0;
        SendMessage(Wnd, WM_SHOWWINDOW, 0, 0);
        // The handler may have destroyed the window; the old pointer must not be used after a
        // message.
        if (!(Rec = FindWindowRecord(Wnd)))
            return WasVisible;
        Rec->Style &= ~WS_VISIBLE;
        Rec->Widget->hide();
        return WasVisible;
    }
    if (!WasVisible) {
        SendMessage(Wnd, WM_SHOWWINDOW, 1, 0);
        if (!(Rec = FindWindowRecord(Wnd)))
            return WasVisible;
    }
    // Also set under a hidden parent; IsWindowVisible looks at the whole chain.
    Rec->Style |= WS_VISIBLE;
    QWidget* W = Rec->Widget;
    if (Rec->IsChild()) {
        W->show();
    } else {
        const bool Activate = WindowGeometryImpl::ShowCommandActivates(Cmd) && !(Rec->ExStyle & WS_EX_NOACTIVATE);
        // Qt reads this attribute while showing the window, so it has to be set before any of the
        // show calls below.
        W->setAttribute(Qt::WA_ShowWithoutActivating, !Activate);
        // Holds ReportWindowBounds back while the state changes, the frame appears and the normal
        // rectangle is applied.
        Rec->Showing = true;
        switch (Cmd) {
        case SW_SHOWMAXIMIZED: W->showMaximized(); break;
        case SW_SHOWFULLSCREEN:
            // On the monitor the window stands on, also before its native window is made.
            if (QScreen* Screen = QGuiApplication::screenAt(W->geometry().center()))
                W->setScreen(Screen);
            W->showFullScreen();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: W->showMinimized(); break;
        case SW_SHOWNORMAL:
        case SW_RESTORE: {
            // Back at the normal rectangle, also when it was set meanwhile.
            const std::optional<TRect> Normal = Rec->NormalBounds;
            W->showNormal();
            if (Normal && FindWindowRecord(Wnd) && WindowGeometryImpl::LocalBounds(*Rec) != *Normal)
                WindowGeometryImpl::SetLocalBounds(*Rec, *Normal);
            break;
        }
        // SW_SHOW, SW_SHOWNA and SW_SHOWNOACTIVATE end here; they differ only in the activation
        // chosen above.
        default: W->show(); break;
        }
        if (Activate)
            W->activateWindow();
        // Once shown the frame is known.
        WindowGeometryImpl::ApplyTrackSizes(Wnd);
        if (!(Rec = FindWindowRecord(Wnd)))
            return WasVisible;
        // Must be cleared before the report at the end, which would otherwise return at once.
        Rec->Showing = false;
    }
    // Only the change from hidden to visible needs this; a window that was showing already has its
    // content.
    if (!WasVisible) {
        InvalidateRect(Wnd, nullptr, 1);
        // A paint that came while the window was hidden was put off; the windows below it paint
        // what they owe now.
        ScheduleWindowPaintBelow(Wnd);
    }
    ReportWindowBounds(Wnd);
    return WasVisible;
}

// Climbs from child to parent and succeeds on reaching a visible top-level window. An invalid
// handle or a missing parent ends the loop with 0.
BOOL IsWindowVisible(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    while (Rec) {
        if (!(Rec->Style & WS_VISIBLE))
            return 0;
        if (!Rec->IsChild())
            return 1;
        Rec = FindWindowRecord(Rec->Parent);
    }
    return 0;
}

BOOL EnableWindow(HWND Wnd, BOOL Enable) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const BOOL WasDisabled = (Rec->Style & WS_DISABLED) ? 1 : 0;
    // Compares the present disabled state with the wanted one: disabling a disabled window
    // compares 1 with 1 and returns without sending WM_ENABLE.
    if (WasDisabled == (Enable ? 0 : 1))
        return WasDisabled;
    if (Enable)
        Rec->Style &= ~WS_DISABLED;
    else
        Rec->Style |= WS_DISABLED;
    Rec->Widget->setEnabled(Enable != 0);
    // A disabled window must not go on receiving the mouse through capture.
    if (!Enable && GetCapture() == Wnd)
        ReleaseCapture();
    // Sent after the style and widget have changed, so the handler finds the new state in
    // IsWindowEnabled.
    SendMessage(Wnd, WM_ENABLE, Enable ? 1 : 0, 0);
    return WasDisabled;
}

BOOL IsWindowEnabled(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    // Looks at the window's own bit only; a disabled parent does not count.
    return (Rec && !(Rec->Style & WS_DISABLED)) ? 1 : 0;
}

BOOL IsIconic(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    return (Rec && !Rec->IsChild() && Rec->Widget->isMinimized()) ? 1 : 0;
}

BOOL IsZoomed(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    return (Rec && !Rec->IsChild() && Rec->Widget->isMaximized()) ? 1 : 0;
}

BOOL HasDesktopFrame(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    return (Rec && !Rec->IsChild() && Rec->Widget->frameGeometry() != Rec->Widget->geometry()) ? 1 : 0;
}

BOOL IsFullScreen(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    return (Rec && !Rec->IsChild() && Rec->Widget->isFullScreen()) ? 1 : 0;
}

// Offers the new rectangle to the window first, then applies bounds, Z-order, frame and visibility
// in that order, and finally reports what changed.
BOOL SetWindowPos(HWND Wnd, HWND InsertAfter, int32_t X, int32_t Y, int32_t Cx, int32_t Cy, UINT Flags) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    const TRect Current = WindowGeometryImpl::LocalBounds(*Rec);
    WINDOWPOS Pos;
    Pos.hwnd = Wnd;
    Pos.hwndInsertAfter = InsertAfter;
    // Parts the flags exclude are filled with current values, so the handler sees a complete
    // rectangle and an untouched one compares equal to Current below.
    Pos.x = (Flags & SWP_NOMOVE) ? Current.Left : X;
    Pos.y = (Flags & SWP_NOMOVE) ? Current.Top : Y;
    Pos.cx = (Flags & SWP_NOSIZE) ? Current.Width() : Cx;
    Pos.cy = (Flags & SWP_NOSIZE) ? Current.Height() : Cy;
    Pos.flags = Flags;
    // The window may adjust the new position and size before they take effect.
    SendMessage(Wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
    if (!(Rec = FindWindowRecord(Wnd)))
        return 0;
    // The rectangle is taken from Pos after the handler ran, so its changes count even under
    // SWP_NOMOVE or SWP_NOSIZE. The steps below test the caller's Flags, not Pos.flags.
    const TRect Wanted = Bounds(Pos.x, Pos.y, std::max(0, Pos.cx), std::max(0, Pos.cy));
    if (Wanted != Current)
        WindowGeometryImpl::SetLocalBounds(*Rec, Wanted);
    if (!(Flags & SWP_NOZORDER))
        SetWindowZOrder(Wnd, Pos.hwndInsertAfter);
    // Follows the resize because ApplyTrackSizes measures the frame from the bounds now in place.
    if (Flags & SWP_FRAMECHANGED) {
        UpdateNonClient(Wnd);
        WindowGeometryImpl::ApplyTrackSizes(Wnd);
    }
    // Hiding wins when both visibility flags are given.
    if (Flags & SWP_HIDEWINDOW)
        ShowWindow(Wnd, SW_HIDE);
    else if (Flags & SWP_SHOWWINDOW)
        ShowWindow(Wnd, (Flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    // Sends nothing when the window is gone or ShowWindow has already reported these bounds.
    ReportWindowBounds(Wnd);
    return 1;
}

BOOL MoveWindow(HWND Wnd, int32_t X, int32_t Y, int32_t Width, int32_t Height, BOOL Repaint) {
    return SetWindowPos(Wnd, 0, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT& Placement) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    // Minimised is tested first, since Qt can keep a window's maximised state while it is
    // minimised.
    Placement.showCmd = IsIconic(Wnd) ? SW_SHOWMINIMIZED : IsZoomed(Wnd) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // Before any normal rectangle has been recorded, the current bounds stand in for it.
    Placement.rcNormalPosition = Rec->NormalBounds.value_or(WindowGeometryImpl::LocalBounds(*Rec));
    return 1;
}

BOOL SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    const TRect& R = Placement.rcNormalPosition;
    // A minimised or maximised window only remembers the rectangle, and ShowWindow applies it on
    // SW_SHOWNORMAL or SW_RESTORE. Moving it now would change the wrong state's bounds.
    if (IsIconic(Wnd) || IsZoomed(Wnd))
        Rec->NormalBounds = R;
    else
        SetWindowPos(Wnd, 0, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The messages sent by SetWindowPos may have destroyed the window.
    if (IsWindow(Wnd))
        ShowWindow(Wnd, static_cast<int>(Placement.showCmd));
    return IsWindow(Wnd);
}

BOOL GetWindowRect(HWND Wnd, TRect& Rect) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    // A child's widget includes its border, so its mapped corner and size are the whole window. A
    // top-level window needs frameGeometry(), which adds the desktop's frame and is already in
    // screen coordinates.
    if (Rec->IsChild()) {
        const QPoint TopLeft = Rec->Widget->mapToGlobal(QPoint(0, 0));
        Rect = Bounds(TopLeft.x(), TopLeft.y(), Rec->Widget->width(), Rec->Widget->height());
    } else {
        Rect = WindowGeometryImpl::GeometryTRect(Rec->Widget->frameGeometry());
    }
    return 1;
}

BOOL GetClientRect(HWND Wnd, TRect& Rect) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    // A window without a widget succeeds with an empty rectangle.
    const TSize Size = WindowClientSize(*Rec);
    Rect = Bounds(0, 0, Size.cx, Size.cy);
    return 1;
}

BOOL ClientToScreen(HWND Wnd, TPoint& Point) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    const QPoint Origin = WindowGeometryImpl::ClientScreenOrigin(*Rec);
    // With the client corner at (100, 200) on the screen, (5, 5) becomes (105, 205).
    // ScreenToClient subtracts the same origin, so the two undo each other.
    Point = TPoint(Point.X + Origin.x(), Point.Y + Origin.y());
    return 1;
}

BOOL ScreenToClient(HWND Wnd, TPoint& Point) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    const QPoint Origin = WindowGeometryImpl::ClientScreenOrigin(*Rec);
    Point = TPoint(Point.X - Origin.x(), Point.Y - Origin.y());
    return 1;
}

// Finds both client origins on the screen and shifts each point by their difference. From at (100,
// 50) and To at (30, 20) give Dx 70 and Dy 30, so (1, 2) becomes (71, 32).
int32_t MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count) {
    TPoint Offset;
    if (From != 0 && !ClientToScreen(From, Offset))
        return 0;
    TPoint Target;
    // Points are untouched on failure. The result 0 is also what two windows with the same origin
    // return, so it does not prove an error.
    if (To != 0 && !ClientToScreen(To, Target))
        return 0;
    const int32_t Dx = Offset.X - Target.X;
    const int32_t Dy = Offset.Y - Target.Y;
    for (UINT I = 0; I < Count; ++I)
        Points[I] = TPoint(Points[I].X + Dx, Points[I].Y + Dy);
    // Packs the shift with Dx in the low word and Dy in the high word, each cut to 16 bits.
    return static_cast<int32_t>(MAKELPARAM(static_cast<WORD>(Dx), static_cast<WORD>(Dy)));
}

HWND WindowFromPoint(TPoint ScreenPoint) {
    const QPoint Screen(ScreenPoint.X, ScreenPoint.Y);
    // A local list, so reordering it here leaves the real Z-order alone; the stable partition
    // keeps the order within each group.
    std::vector<HWND> Order = TopLevelWindowList();
    // Topmost windows stay above the others.
    std::stable_partition(Order.begin(), Order.end(), [](HWND Wnd) {
        const TWindowRecord* Rec = FindWindowRecord(Wnd);
        return Rec && (Rec->ExStyle & WS_EX_TOPMOST);
    });
    for (HWND Top : Order) {
        const TWindowRecord* Rec = FindWindowRecord(Top);
        // A disabled top-level window is passed over in favour of those behind it, unlike a
        // disabled child, which hands the point to its parent.
        if (!Rec || !(Rec->Style & WS_VISIBLE) || (Rec->Style & WS_DISABLED) || (Rec->ExStyle & WS_EX_TRANSPARENT))
            continue;
        TRect R;
        GetWindowRect(Top, R);
        if (R.Contains(ScreenPoint) && WindowGeometryImpl::InShape(*Rec, Screen - QPoint(R.Left, R.Top)))
            return WindowGeometryImpl::DeepestChildAt(*Rec, Screen);
    }
    return 0;
}

// Looks at direct children only. A point outside the client area gives 0, and one that no child
// claims gives Parent itself.
HWND ChildWindowFromPointEx(HWND Parent, TPoint ClientPoint, UINT Flags) {
    const TWindowRecord* Rec = FindWindowRecord(Parent);
    if (!Rec)
        return 0;
    TRect Client;
    GetClientRect(Parent, Client);
    if (!Client.Contains(ClientPoint))
        return 0;
    for (HWND Child : Rec->Children) {
        const TWindowRecord* ChildRec = FindWindowRecord(Child);
        if (!ChildRec)
            continue;
        // Each kind is skipped only on request, so with CWP_ALL a hidden child can be the answer.
        if (((Flags & CWP_SKIPINVISIBLE) && !(ChildRec->Style & WS_VISIBLE)) ||
            ((Flags & CWP_SKIPDISABLED) && (ChildRec->Style & WS_DISABLED)) ||
            ((Flags & CWP_SKIPTRANSPARENT) && (ChildRec->ExStyle & WS_EX_TRANSPARENT)))
            continue;
        // LocalBounds is in Parent's client coordinates, like ClientPoint, so nothing needs
        // mapping.
        const TRect R = WindowGeometryImpl::LocalBounds(*ChildRec);
        if (R.Contains(ClientPoint) &&
            WindowGeometryImpl::InShape(*ChildRec, QPoint(ClientPoint.X - R.Left, ClientPoint.Y - R.Top)))
            return Child;
    }
    return Parent;
}

HWND ChildWindowFromPoint(HWND Parent, TPoint ClientPoint) {
    return ChildWindowFromPointEx(Parent, ClientPoint, CWP_ALL);
}

BOOL SetWindowRegion(HWND Wnd, const QRegion& Region, BOOL Redraw) {
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || !Rec->Widget)
        return 0;
    // Kept in window coordinates, as hit testing and GetWindowRegion use it; only the mask below
    // is shifted.
    Rec->Shape = Region;
    if (Region.isEmpty()) {
        Rec->Widget->clearMask();
    } else {
        // The mask is in widget coordinates; a top-level window's frame lies outside the widget.
        QPoint FrameOffset;
        if (!Rec->IsChild())
            FrameOffset = Rec->Widget->geometry().topLeft() - Rec->Widget->frameGeometry().topLeft();
        // With a frame of 8 at the left and 31 at the top, the region's point (8, 31) becomes (0,
        // 0) in the mask.
        Rec->Widget->setMask(Region.translated(-FrameOffset));
    }
    if (Redraw)
        RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    return 1;
}

QRegion GetWindowRegion(HWND Wnd) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    return Rec ? Rec->Shape : QRegion();
}

int32_t SetWindowRgn(HWND Wnd, HRGN Region, BOOL Redraw) {
    if (!IsWindow(Wnd))
        return 0;
    // The shape is copied out before the handle is deleted. For an invalid Wnd the function has
    // returned already, and the region still belongs to the caller.
    const QRegion Shape = Region ? GetRegionData(Region) : QRegion();
    if (Region)
        DeleteObject(Region);
    return SetWindowRegion(Wnd, Shape, Redraw);
}

int32_t GetWindowRgn(HWND Wnd, HRGN Region) {
    const TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec || Region == 0 || Rec->Shape.isEmpty())
        return RGN_ERROR;
    // CombineRgn works on handles, so the shape goes through a temporary region, deleted again
    // below; the caller keeps Region.
    const HRGN Copy = CreateRegionFromQRegion(Rec->Shape);
    const int32_t Kind = CombineRgn(Region, Copy, 0, RGN_COPY);
    DeleteObject(Copy);
    return Kind;
}

// Used while no frame is known: the size goes to the widget as it stands, and the position is that
// of the outer corner.
void PlaceTopLevel(TWindowWidget& Widget, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    // move() places the frame, setGeometry() the client.
    Widget.resize(std::max(0, Width), std::max(0, Height));
    Widget.move(Left, Top);
}
