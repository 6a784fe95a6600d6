// Key states, mouse capture, keyboard focus, activation, the cursor position and mouse settings.
#include "platform/win/Input.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>

#include <array>

namespace InputImpl {

// Per virtual key: bit 0x80 down, bit 0x01 toggled.
std::array<uint8_t, 256> KeyStates{};
// These are handles, not pointers, and may outlive their windows, so the getters below test them
// with IsWindow and answer 0 for a dead one.
HWND CaptureWnd = 0;
HWND FocusWnd = 0;
HWND ActiveWnd = 0;
HWND LastMouseWnd = 0;

// The generic key for the left/right variants.
int GenericKey(int VirtualKey) {
    switch (VirtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return VirtualKey;
    }
}

} // namespace InputImpl

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone:
// from 0x00, down gives 0x81, a repeat 0x81, up 0x01, and the next down 0x80. The state is stored
// under the code given, while GetKeyState reads the generic slot, so a shift press must come in as
// VK_SHIFT to be seen there.
void SetKeyDown(UINT VirtualKey, bool Down) {
    if (VirtualKey == 0 || VirtualKey > 0xFF)
        return;
    uint8_t& State = InputImpl::KeyStates[VirtualKey];
    if (Down && !(State & 0x80))
        State ^= 0x01;
    State = static_cast<uint8_t>(Down ? (State | 0x80) : (State & ~0x80));
}

int16_t GetKeyState(int VirtualKey) {
    VirtualKey = InputImpl::GenericKey(VirtualKey);
    if (VirtualKey <= 0 || VirtualKey > 0xFF)
        return 0;
    const uint8_t State = InputImpl::KeyStates[static_cast<size_t>(VirtualKey)];
    // A key that is down gives 0xFF80 or 0xFF81, negative as int16_t; GetAsyncKeyState relies on
    // that sign.
    return static_cast<int16_t>(((State & 0x80) ? 0xFF80 : 0) | (State & 0x01));
}

// Asks Qt for the present state of modifiers and mouse buttons; other keys have just the recorded
// state. The toggle bit is masked off, so the answer is 0x8000 or 0.
int16_t GetAsyncKeyState(int VirtualKey) {
    VirtualKey = InputImpl::GenericKey(VirtualKey);
    bool Down = false;
    switch (VirtualKey) {
    case VK_SHIFT: Down = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; break;
    case VK_CONTROL: Down = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; break;
    case VK_MENU: Down = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; break;
    case VK_LBUTTON: Down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: Down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    case VK_MBUTTON: Down = QGuiApplication::mouseButtons() & Qt::MiddleButton; break;
    default: return static_cast<int16_t>(GetKeyState(VirtualKey) & 0x8000);
    }
    // The platform may not see keys and buttons that only reached us as events (and the other
    // way round): either one counts.
    return static_cast<int16_t>((Down || GetKeyState(VirtualKey) < 0) ? 0x8000 : 0);
}

HWND SetCapture(HWND Wnd) {
    using InputImpl::CaptureWnd;
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec)
        return 0;
    const HWND Previous = CaptureWnd;
    if (Previous == Wnd)
        return Previous;
    // Set before any message goes out, so a WM_CAPTURECHANGED handler that calls GetCapture sees
    // the new owner.
    CaptureWnd = Wnd;
    if (TWindowRecord* Old = FindWindowRecord(Previous); Old && Old->Widget && QWidget::mouseGrabber() == Old->Widget)
        Old->Widget->releaseMouse();
    // The offscreen platform has no pointer to grab; the window layer routes the mouse itself.
    if (Rec->Widget && Rec->Widget->isVisible() && QGuiApplication::platformName() != "offscreen")
        Rec->Widget->grabMouse();
    if (IsWindow(Previous))
        SendMessage(Previous, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(Wnd));
    // Tested again, since the handler may have destroyed the previous window.
    return IsWindow(Previous) ? Previous : 0;
}

BOOL ReleaseCapture() {
    using InputImpl::CaptureWnd;
    const HWND Previous = CaptureWnd;
    if (Previous == 0)
        return 1;
    // Cleared first, so that a handler calling ReleaseCapture again returns at once instead of
    // sending a second message.
    CaptureWnd = 0;
    if (TWindowRecord* Old = FindWindowRecord(Previous); Old && Old->Widget && QWidget::mouseGrabber() == Old->Widget)
        Old->Widget->releaseMouse();
    if (IsWindow(Previous))
        SendMessage(Previous, WM_CAPTURECHANGED, 0, 0);
    return 1;
}

HWND GetCapture() {
    return IsWindow(InputImpl::CaptureWnd) ? InputImpl::CaptureWnd : 0;
}

// Records the focus and sends the two focus messages; with MoveQtFocus false, Qt's own focus is
// left as it is. A Wnd of 0 takes the focus from the previous window and gives it to none.
void ChangeWindowFocus(HWND Wnd, bool MoveQtFocus) {
    using InputImpl::FocusWnd;
    const HWND Previous = FocusWnd;
    if (Previous == Wnd)
        return;
    // Set before the messages and the call to setFocus, so a nested call for the same window ends
    // at the test above.
    FocusWnd = Wnd;
    if (IsWindow(Previous))
        SendMessage(Previous, WM_KILLFOCUS, Wnd, 0);
    // A WM_KILLFOCUS handler may have moved the focus elsewhere.
    if (FocusWnd != Wnd)
        return;
    // Looked up only now, because the WM_KILLFOCUS handler may have destroyed Wnd; the focus is
    // then left empty.
    TWindowRecord* Rec = FindWindowRecord(Wnd);
    if (!Rec) {
        FocusWnd = 0;
        return;
    }
    if (MoveQtFocus && Rec->Widget) {
        if (QWidget* Top = Rec->Widget->window(); Top && Top->isVisible() && !Top->isActiveWindow())
            Top->activateWindow();
        Rec->Widget->setFocus(Qt::OtherFocusReason);
    }
    SendMessage(Wnd, WM_SETFOCUS, IsWindow(Previous) ? Previous : 0, 0);
}

// Refuses a dead or disabled window and leaves the focus where it was. The answer 0 can mean that,
// or that no window had the focus before.
HWND SetFocus(HWND Wnd) {
    const HWND Previous = GetFocus();
    if (Wnd != 0 && (!IsWindow(Wnd) || !IsWindowEnabled(Wnd)))
        return 0;
    ChangeWindowFocus(Wnd, true);
    return Previous;
}

HWND GetFocus() {
    return IsWindow(InputImpl::FocusWnd) ? InputImpl::FocusWnd : 0;
}

void SetActiveWindowRecord(HWND Wnd) {
    using InputImpl::ActiveWnd;
    const HWND Previous = IsWindow(ActiveWnd) ? ActiveWnd : 0;
    if (Previous == Wnd)
        return;
    // The record changes before either message, so both handlers see the new window as active.
    ActiveWnd = Wnd;
    if (Previous)
        SendMessage(Previous, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(Wnd));
    // The WA_INACTIVE handler may have destroyed Wnd, hence the second test.
    if (Wnd && IsWindow(Wnd))
        SendMessage(Wnd, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(Previous));
}

HWND GetActiveWindow() {
    return IsWindow(InputImpl::ActiveWnd) ? InputImpl::ActiveWnd : 0;
}

// Activates the top-level window that holds Wnd, not Wnd itself. The record is updated at once, as
// activateWindow is only a request to the window system and a hidden window does not get even
// that.
HWND SetActiveWindow(HWND Wnd) {
    const HWND Top = GetAncestorTopLevel(Wnd);
    if (!Top)
        return 0;
    const HWND Previous = GetActiveWindow();
    if (QWidget* Widget = GetWindowWidget(Top); Widget && Widget->isVisible())
        Widget->activateWindow();
    SetActiveWindowRecord(Top);
    return Previous;
}

// Drops a window from all four records without sending messages. Otherwise a later window given
// the same handle value would inherit its capture, focus or activation.
void ForgetWindowInput(HWND Wnd) {
    using namespace InputImpl;
    if (CaptureWnd == Wnd)
        CaptureWnd = 0;
    if (FocusWnd == Wnd)
        FocusWnd = 0;
    if (ActiveWnd == Wnd)
        ActiveWnd = 0;
    if (LastMouseWnd == Wnd)
        LastMouseWnd = 0;
}

HWND MouseWindow() {
    return IsWindow(InputImpl::LastMouseWnd) ? InputImpl::LastMouseWnd : 0;
}

// Stored unchecked; MouseWindow does the test when it is read.
void SetMouseWindow(HWND Wnd) {
    InputImpl::LastMouseWnd = Wnd;
}

// While a manual time is current, the position comes from it and the real pointer is not
// consulted. SetCursorPos makes the same choice, so a position set there is not applied to the
// user's pointer.
BOOL GetCursorPos(TPoint& Point) {
    if (const TManualTime* Manual = TManualTime::Current()) {
        Point = Manual->CursorPos();
        return 1;
    }
    const QPoint Pos = QCursor::pos();
    Point = TPoint(Pos.x(), Pos.y());
    return 1;
}

BOOL SetCursorPos(int32_t X, int32_t Y) {
    if (TManualTime* Manual = TManualTime::Current()) {
        Manual->SetCursorPos(TPoint(X, Y));
        return 1;
    }
    QCursor::setPos(X, Y);
    return 1;
}

UINT GetDoubleClickTime() {
    return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// A fixed value, unlike the double-click time, which follows Qt's style hints.
UINT GetMouseHoverTime() {
    return 400;
}

UINT GetWheelScrollLines() {
    return 3;
}
