// The Qt widget behind a window.
#include "platform/win/WindowWidget.h"

#include "platform/win/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Themes.h"
#include "platform/win/TimerQueue.h"
#include "platform/win/Window.h"
#include "platform/win/WindowRecord.h"
#include "platform/win/WindowSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>

namespace WindowWidgetImpl {

int Depth = 0;

// The edges a WM_NCHITTEST sizing answer stands for (none for any other answer).
Qt::Edges SizingEdges(LRESULT Hit) {
    switch (Hit) {
    case HTLEFT: return Qt::LeftEdge;
    case HTRIGHT: return Qt::RightEdge;
    case HTTOP: return Qt::TopEdge;
    case HTTOPLEFT: return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT: return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOM: return Qt::BottomEdge;
    case HTBOTTOMLEFT: return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

struct TDepthGuard {
    TDepthGuard() { ++Depth; }
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

WPARAM MouseKeyFlags(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
    WPARAM Flags = 0;
    if (Buttons & Qt::LeftButton)
        Flags |= MK_LBUTTON;
    if (Buttons & Qt::RightButton)
        Flags |= MK_RBUTTON;
    if (Buttons & Qt::MiddleButton)
        Flags |= MK_MBUTTON;
    if (Modifiers & Qt::ShiftModifier)
        Flags |= MK_SHIFT;
    if (Modifiers & Qt::ControlModifier)
        Flags |= MK_CONTROL;
    return Flags;
}

// The button's virtual key and its three messages (down, up, double click); false for other
// buttons.
bool ButtonMessages(Qt::MouseButton Button, UINT& Vk, UINT& Down, UINT& Up, UINT& DblClk) {
    switch (Button) {
    case Qt::LeftButton: Vk = VK_LBUTTON; Down = WM_LBUTTONDOWN; Up = WM_LBUTTONUP; DblClk = WM_LBUTTONDBLCLK; return true;
    case Qt::RightButton: Vk = VK_RBUTTON; Down = WM_RBUTTONDOWN; Up = WM_RBUTTONUP; DblClk = WM_RBUTTONDBLCLK; return true;
    case Qt::MiddleButton: Vk = VK_MBUTTON; Down = WM_MBUTTONDOWN; Up = WM_MBUTTONUP; DblClk = WM_MBUTTONDBLCLK; return true;
    default: return false;
    }
}

LPARAM PointParam(int32_t X, int32_t Y) {
    return MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y));
}

bool IsExtendedKey(UINT Vk, bool Keypad) {
    if (Vk == VK_DIVIDE || (Vk == VK_RETURN && Keypad))
        return true;
    if (Keypad)
        return false;
    return (Vk >= VK_PRIOR && Vk <= VK_DOWN) || Vk == VK_INSERT || Vk == VK_DELETE;
}

// The key message's lParam: repeat count, scan code, extended flag, context code (Alt down),
// previous key state and transition state.
LPARAM KeyData(const QKeyEvent& Event, UINT Vk, bool Down, bool Alt) {
    const bool Keypad = (Event.modifiers() & Qt::KeypadModifier) != 0;
    uint32_t Data = static_cast<uint32_t>(std::max(1, Event.count())) & 0xFFFF;
    // X11 key codes are the keyboard's scan codes plus 8.
    const uint32_t Native = Event.nativeScanCode();
    Data |= ((Native >= 8 ? Native - 8 : 0) & 0xFF) << 16;
    if (IsExtendedKey(Vk, Keypad))
        Data |= 1u << 24;
    if (Alt)
        Data |= 1u << 29;
    if (!Down || Event.isAutoRepeat())
        Data |= 1u << 30;
    if (!Down)
        Data |= 1u << 31;
    return static_cast<LPARAM>(static_cast<int32_t>(Data));
}

void SyncModifierKeys(Qt::KeyboardModifiers Modifiers) {
    SetKeyDown(VK_SHIFT, (Modifiers & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CONTROL, (Modifiers & Qt::ControlModifier) != 0);
    SetKeyDown(VK_MENU, (Modifiers & Qt::AltModifier) != 0);
}

// The window the pointer is over, not counting the windows it lies inside. A window hears that
// the pointer left it when the pointer moves on to one of its child windows, as well as when it
// leaves the window altogether; Qt tells a parent nothing when the pointer enters its child.
HWND PointerWindow = 0;

void PointerMovedOver(HWND Wnd) {
    if (Wnd == PointerWindow)
        return;
    const HWND Old = PointerWindow;
    PointerWindow = Wnd;
    if (Old && IsWindow(Old))
        SendMessage(Old, CM_MOUSELEAVE);
    if (Wnd)
        SendMessage(Wnd, CM_MOUSEENTER);
}

} // namespace WindowWidgetImpl

TWindowWidget::TWindowWidget(HWND Handle, QWidget* Parent, Qt::WindowFlags Flags)
    : QWidget(Parent, Flags), FHandle(Handle) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Windows take the focus when their window procedure asks for it, not on a click.
    setFocusPolicy(Qt::NoFocus);
}

void TWindowWidget::Detach() {
    for (const auto& [Id, Key] : FTimers)
        StopTimerProc(Key);
    FTimers.clear();
    FHandle = 0;
}

int TWindowWidget::EventDepth() {
    return WindowWidgetImpl::Depth;
}

QEvent::Type TWindowWidget::PaintRequestEventType() {
    static const QEvent::Type Type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return Type;
}

void TWindowWidget::StartWindowTimer(uintptr_t Id, UINT Elapse) {
    StopWindowTimer(Id);
    const HWND Wnd = FHandle;
    FTimers[Id] = StartTimerProc(Elapse, [Wnd, Id] {
        TMessage Message{WM_TIMER, Id, 0, 0};
        DispatchQueuedMessage(Wnd, Message);
    });
}

bool TWindowWidget::StopWindowTimer(uintptr_t Id) {
    auto It = FTimers.find(Id);
    if (It == FTimers.end())
        return false;
    StopTimerProc(It->second);
    FTimers.erase(It);
    return true;
}

bool TWindowWidget::event(QEvent* Event) {
    if (FHandle == 0)
        return QWidget::event(Event);
    WindowWidgetImpl::TDepthGuard Guard;
    const HWND Wnd = FHandle;
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Back from a child window over this one: Qt sends no enter for that.
        if (Event->type() == QEvent::MouseMove && !QWidget::mouseGrabber())
            WindowWidgetImpl::PointerMovedOver(Wnd);
        HandleMouse(static_cast<QMouseEvent*>(Event));
        return true;
    case QEvent::Wheel:
        HandleWheel(static_cast<QWheelEvent*>(Event));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        HandleKey(static_cast<QKeyEvent*>(Event));
        return true;
    case QEvent::Enter:
        WindowWidgetImpl::PointerMovedOver(Wnd);
        return true;
    case QEvent::Leave:
        // A window left for one of its children has been told already.
        if (WindowWidgetImpl::PointerWindow == Wnd)
            WindowWidgetImpl::PointerMovedOver(0);
        return true;
    case QEvent::FocusIn:
        if (GetFocus() != Wnd)
            ChangeWindowFocus(Wnd, false);
        return true;
    case QEvent::FocusOut:
        // The application lost the keyboard: the window loses the focus with it.
        if (static_cast<QFocusEvent*>(Event)->reason() == Qt::ActiveWindowFocusReason && GetFocus() == Wnd)
            ChangeWindowFocus(0, false);
        return true;
    // Qt passes these on to every child widget; only a top-level window is activated.
    case QEvent::WindowActivate:
        if (isWindow() && GetActiveWindow() != Wnd)
            SetActiveWindowRecord(Wnd);
        return QWidget::event(Event);
    case QEvent::WindowDeactivate:
        if (isWindow() && GetActiveWindow() == Wnd)
            SetActiveWindowRecord(0);
        return QWidget::event(Event);
    // Sent before the window maps: the desktop learns whom an owned window is transient for.
    case QEvent::Show:
        if (isWindow() && windowHandle()) {
            const QWidget* Owner = GetWindowWidget(GetWindow(Wnd, GW_OWNER));
            windowHandle()->setTransientParent(Owner ? Owner->window()->windowHandle() : nullptr);
        }
        return QWidget::event(Event);
    case QEvent::Close:
        // The window decides: the default processing of WM_CLOSE destroys it.
        Event->ignore();
        SendMessage(Wnd, WM_CLOSE);
        return true;
    case QEvent::Resize:
    case QEvent::Move: {
        const bool Result = QWidget::event(Event);
        ReportWindowBounds(Wnd);
        return Result;
    }
    // The desktop's colours, fonts or theme changed: each top-level window hears of it once.
    case QEvent::ApplicationPaletteChange:
        if (isWindow()) SendMessage(Wnd, WM_SYSCOLORCHANGE);
        return QWidget::event(Event);
    case QEvent::ApplicationFontChange:
        if (isWindow()) SendMessage(Wnd, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
        return QWidget::event(Event);
    case QEvent::ThemeChange:
        if (isWindow()) NotifyThemeChanged(Wnd);
        return QWidget::event(Event);
    case QEvent::WindowStateChange: {
        const bool Result = QWidget::event(Event);
        if (TWindowRecord* Rec = FindWindowRecord(Wnd)) {
            Rec->ReportedBounds.reset();
            ReportWindowBounds(Wnd);
        }
        return Result;
    }
    default:
        if (Event->type() == PaintRequestEventType()) {
            DeliverQueuedWindowPaint(Wnd);
            return true;
        }
        return QWidget::event(Event);
    }
}

void TWindowWidget::HandleMouse(QMouseEvent* Event) {
    using namespace WindowWidgetImpl;
    Event->accept();
    HWND Target = GetCapture();
    const bool Captured = IsWindow(Target) != 0;
    if (!Captured)
        Target = FHandle;
    const QPoint Global = Event->globalPosition().toPoint();
    TPoint Client(Global.x(), Global.y());
    ScreenToClient(Target, Client);
    if (!Captured) {
        TRect ClientRect;
        GetClientRect(Target, ClientRect);
        if (!ClientRect.Contains(Client))
            return;
    }

    UINT Msg = WM_MOUSEMOVE;
    UINT Vk = 0;
    if (Event->type() != QEvent::MouseMove) {
        UINT Down = 0, Up = 0, DblClk = 0;
        if (!ButtonMessages(Event->button(), Vk, Down, Up, DblClk))
            return;
        if (Event->type() == QEvent::MouseButtonRelease)
            Msg = Up;
        else if (Event->type() == QEvent::MouseButtonDblClick && (GetClassStyle(Target) & CS_DBLCLKS))
            Msg = DblClk;
        else
            Msg = Down;
        SetKeyDown(Vk, Msg != Up);
    }
    SyncModifierKeys(Event->modifiers());
    SetMouseWindow(Target);

    if (!Captured) {
        const LPARAM Screen = PointParam(Global.x(), Global.y());
        // A window can ask to be dragged by its client area, as by a caption, or to size the
        // top-level window from an edge, a corner or a size grip.
        if (Msg == WM_LBUTTONDOWN) {
            const LRESULT Hit = SendMessage(Target, WM_NCHITTEST, 0, Screen);
            if (Hit == HTCAPTION || WindowWidgetImpl::SizingEdges(Hit) != Qt::Edges()) {
                if (QWidget* Top = window(); Top && Top->windowHandle()) {
                    if (Hit == HTCAPTION)
                        Top->windowHandle()->startSystemMove();
                    else
                        Top->windowHandle()->startSystemResize(WindowWidgetImpl::SizingEdges(Hit));
                }
                return;
            }
        }
        SendMessage(Target, WM_SETCURSOR, Target, MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(Msg)));
        if (!IsWindow(Target))
            return;
    }
    TMessage Message{Msg, MouseKeyFlags(Event->buttons(), Event->modifiers()), PointParam(Client.X, Client.Y), 0};
    DispatchQueuedMessage(Target, Message);
}

void TWindowWidget::HandleWheel(QWheelEvent* Event) {
    using namespace WindowWidgetImpl;
    Event->accept();
    const int Delta = Event->angleDelta().y();
    if (Delta == 0)
        return;
    HWND Target = GetCapture();
    if (!IsWindow(Target))
        Target = FHandle;
    const QPoint Global = Event->globalPosition().toPoint();
    const WPARAM Flags = MouseKeyFlags(Event->buttons(), Event->modifiers());
    const WPARAM WParam = (Flags & 0xFFFF) | (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(Delta))) << 16);
    TMessage Message{WM_MOUSEWHEEL, WParam, PointParam(Global.x(), Global.y()), 0};
    DispatchQueuedMessage(Target, Message);
}

void TWindowWidget::HandleKey(QKeyEvent* Event) {
    using namespace WindowWidgetImpl;
    Event->accept();
    const bool Down = Event->type() == QEvent::KeyPress;
    const bool Keypad = (Event->modifiers() & Qt::KeypadModifier) != 0;
    const UINT Vk = QtKeyToVK(Event->key(), Keypad);
    HWND Target = GetFocus();
    if (!IsWindow(Target))
        Target = FHandle;

    if (Vk != VK_SHIFT && Vk != VK_CONTROL && Vk != VK_MENU)
        SyncModifierKeys(Event->modifiers());
    const bool Alt = (Down && Vk == VK_MENU) || (GetKeyState(VK_MENU) < 0 && !(Vk == VK_MENU && !Down));
    const bool Ctrl = (Event->modifiers() & Qt::ControlModifier) != 0;
    // Keys with Alt (not AltGr, which comes with Ctrl) and F10 are system keys.
    const bool System = (Alt && !Ctrl) || Vk == VK_F(10) || (Vk == VK_MENU);

    bool Handled = false;
    if (Vk != 0) {
        SetKeyDown(Vk, Down);
        const UINT Msg = Down ? (System ? WM_SYSKEYDOWN : WM_KEYDOWN) : (System ? WM_SYSKEYUP : WM_KEYUP);
        TMessage Message{Msg, Vk, KeyData(*Event, Vk, Down, Alt), 0};
        Handled = DispatchQueuedMessage(Target, Message);
    }
    if (!Down || Handled || !IsWindow(Target))
        return;
    const QString Text = Event->text();
    for (char32_t Char : Text.toUcs4()) {
        // Delete gives DEL in Qt's text but no character message.
        if (Char == 0x7F || Char == 0)
            continue;
        TMessage Message{System ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(Char), KeyData(*Event, Vk, Down, Alt), 0};
        DispatchQueuedMessage(Target, Message);
        if (!IsWindow(Target))
            return;
    }
}

void PaintDefaultNonClient(const TWindowRecord& Rec, QPainter& Painter) {
    if (!Rec.Widget)
        return;
    QRect R = Rec.Widget->rect();
    // A plain border: the window frame colour.
    if (Rec.Style & WS_BORDER) {
        Painter.setPen(WindowSystemColor(COLOR_WINDOWFRAME));
        Painter.drawRect(R.adjusted(0, 0, -1, -1));
        R.adjust(1, 1, -1, -1);
    }
    // Sunken edges: shadow on the top and left, light on the bottom and right.
    auto Edge = [&Painter, &R](QColor TopLeft, QColor BottomRight) {
        Painter.setPen(TopLeft);
        Painter.drawLine(R.left(), R.top(), R.right(), R.top());
        Painter.drawLine(R.left(), R.top(), R.left(), R.bottom());
        Painter.setPen(BottomRight);
        Painter.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
        Painter.drawLine(R.right(), R.top(), R.right(), R.bottom());
        R.adjust(1, 1, -1, -1);
    };
    if (Rec.ExStyle & WS_EX_CLIENTEDGE) {
        Edge(WindowSystemColor(COLOR_BTNSHADOW), WindowSystemColor(COLOR_BTNHIGHLIGHT));
        Edge(WindowSystemColor(COLOR_3DDKSHADOW), WindowSystemColor(COLOR_3DLIGHT));
    }
    if (Rec.ExStyle & WS_EX_STATICEDGE)
        Edge(WindowSystemColor(COLOR_BTNSHADOW), WindowSystemColor(COLOR_BTNHIGHLIGHT));
    // The square where both scroll bars meet.
    if ((Rec.Style & WS_HSCROLL) && (Rec.Style & WS_VSCROLL)) {
        const int32_t W = GetSystemMetrics(SM_CXVSCROLL);
        const int32_t H = GetSystemMetrics(SM_CYHSCROLL);
        Painter.fillRect(QRect(R.right() + 1 - W, R.bottom() + 1 - H, W, H), WindowSystemColor(COLOR_BTNFACE));
    }
}

namespace {

// Draws Image at At, and fills what it leaves uncovered of Area, through each rectangle of
// Dirty in Area. A clip of one rectangle lets the raster engine copy rows; the window's dirty
// region (its children cut out) as one clip would make it blend span by span, handing large
// areas to Qt's worker threads.
void DrawImageThrough(QPainter& Painter, const QRegion& Dirty, const QRect& Area, QPoint At,
                      const QImage& Image, const QColor& Background) {
    const QRect Covered = QRect(At, Image.size()) & Area;
    for (const QRect& R : Dirty & Area) {
        Painter.setClipRect(R);
        if (R.intersects(Covered))
            Painter.drawImage(At, Image);
        for (const QRect& Part : QRegion(R) - Covered)
            Painter.fillRect(Part, Background);
    }
    Painter.setClipping(false);
}

}  // namespace

void TWindowWidget::paintEvent(QPaintEvent* Event) {
    QPainter Painter(this);
    TWindowRecord* Rec = FindWindowRecord(FHandle);
    if (!Rec)
        return;
    const QPoint Origin = WindowClientOrigin(*Rec);
    const TSize Client = WindowClientSize(*Rec);
    const QRect ClientRect(Origin, QSize(Client.cx, Client.cy));
    const QRegion& Dirty = Event->region();
    // Area whose paint waited under child windows is seen now (a child went or moved): it is
    // painted next, and shows the background until then.
    if (Rec->Invalid.intersects(Dirty.translated(-Origin)))
        ScheduleWindowPaint(*Rec);
    // The frame as drawn through a window DC, else the default one.
    if (!Rec->Frame.isNull() && Rec->Frame.size() == size())
        DrawImageThrough(Painter, Dirty - ClientRect, rect(), QPoint(0, 0), Rec->Frame,
                         WindowSystemColor(COLOR_BTNFACE));
    else if (ClientRect != rect())
        PaintDefaultNonClient(*Rec, Painter);
    // What the surface does not cover yet shows the window background.
    DrawImageThrough(Painter, Dirty, ClientRect, Origin, Rec->Surface, WindowSystemColor(COLOR_WINDOW));
}
