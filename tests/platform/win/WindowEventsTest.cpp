// Qt events that become messages: enter and leave, wheel, activation, close, and the widget's
// own painting, which shows the window's surface inside its border.
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include "WindowTestSupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Sends Qt events straight to the widgets behind test windows and compares the messages that the
// windows record with what a Win32 program expects. Delivery is synchronous, so the log can be
// read right after sendEvent; PumpPending is needed only where Qt or the platform has queued
// something. The log is usually cleared after the windows are created, which keeps the messages of
// creating and showing them out of the counts. The last two tests go the other way: WM_PAINT
// handlers fill the surfaces, and a grab of the widget shows where those pixels end up. Focus and
// activation are shared by all windows, so tests that change them give the focus up at the end.
TEST(WindowEvents, EnterAndLeaveBecomeMouseEnterAndLeave) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    Log.Messages.clear();
    QEvent Enter(QEvent::Enter);
    QCoreApplication::sendEvent(GetWindowWidget(Wnd), &Enter);
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(GetWindowWidget(Wnd), &Leave);
    std::vector<UINT> Seen;
    for (const auto& M : Log.Messages)
        if (M.Msg == CM_MOUSEENTER || M.Msg == CM_MOUSELEAVE)
            Seen.push_back(M.Msg);
    EXPECT_EQ(Seen, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE}));
}

TEST(WindowEvents, APointerMovingOntoAChildWindowLeavesTheParent) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 50, 50);
    Log.Messages.clear();
    const auto Send = [](HWND Wnd, QEvent::Type Type) {
        QEvent Event(Type);
        QCoreApplication::sendEvent(GetWindowWidget(Wnd), &Event);
    };
    const auto MoveOver = [](HWND Wnd) {
        // Both windows get the same coordinates, so it is the receiving widget that tells them
        // apart here, not the position.
        QMouseEvent Move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(GetWindowWidget(Wnd), &Move);
    };
    // As Qt gives them: the parent is entered, then the child (the parent hears no leave), then
    // the pointer goes back over the parent (the child is left; the parent hears no enter, only
    // moves) and out of both.
    Send(Top, QEvent::Enter);
    Send(Child, QEvent::Enter);
    MoveOver(Child);
    Send(Child, QEvent::Leave);
    MoveOver(Top);
    Send(Top, QEvent::Leave);
    std::vector<std::pair<HWND, UINT>> Seen;
    for (const auto& M : Log.Messages)
        if (M.Msg == CM_MOUSEENTER || M.Msg == CM_MOUSELEAVE) Seen.push_back({M.Wnd, M.Msg});
    const HWND T = Top, C = Child;
    // The child's arrival also has to produce the parent's leave, which Qt never sends. Likewise
    // the parent is entered a second time without a second Enter event. Enters and leaves
    // therefore stay paired for each window, and no two windows are entered at once.
    EXPECT_EQ(Seen, (std::vector<std::pair<HWND, UINT>>{{T, CM_MOUSEENTER}, {T, CM_MOUSELEAVE}, {C, CM_MOUSEENTER},
                                                        {C, CM_MOUSELEAVE}, {T, CM_MOUSEENTER}, {T, CM_MOUSELEAVE}}));
}

TEST(WindowEvents, WheelGoesToTheWindowAndOnToItsParent) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 50, 50);
    Log.Messages.clear();
    QWidget* Widget = GetWindowWidget(Child);
    // The child lies at (10, 10), so its local point (5, 5) is (15, 15) on the screen. The turn is
    // one notch towards the user.
    QWheelEvent Wheel(QPointF(5, 5), QPointF(15, 15), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget, &Wheel);
    const auto Wheels = Log.Only(WM_MOUSEWHEEL);
    // Nothing handles the message, so it goes on from the child to its parent, in that order. A
    // single entry would mean that the parent was never asked.
    ASSERT_EQ(Wheels.size(), 2u);
    EXPECT_EQ(Wheels[0].Wnd, Child.Handle);
    EXPECT_EQ(Wheels[1].Wnd, Top.Handle);
    // HIWORD is unsigned: -120 arrives as 65416, and only the cast to 16 signed bits gives the
    // direction back.
    EXPECT_EQ(static_cast<int16_t>(HIWORD(Wheels[0].WParam)), -WHEEL_DELTA);
    EXPECT_EQ(LOWORD(Wheels[0].WParam), MK_CONTROL);
    // Screen coordinates.
    EXPECT_EQ(Wheels[0].LParam, MAKELPARAM(15, 15));
}

TEST(WindowEvents, ActivationSendsActivateAndFocusesTheWindow) {
    TMessageLog Log;
    TTestWindow A(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    TTestWindow B(Log, WS_POPUP | WS_VISIBLE, 0, 50, 0, 20, 20);
    SetActiveWindow(A);
    // Lets the events of the first activation run out, so that none of them lands in the log after
    // it is cleared.
    PumpPending();
    EXPECT_EQ(GetActiveWindow(), A.Handle);
    EXPECT_EQ(GetFocus(), A.Handle);
    Log.Messages.clear();
    EXPECT_EQ(SetActiveWindow(B), A.Handle);
    // Read before any pumping: both messages must have been sent by the time SetActiveWindow
    // returns. The window losing activation hears first, and its LParam names the one that gains
    // it.
    const auto Activates = Log.Only(WM_ACTIVATE);
    ASSERT_EQ(Activates.size(), 2u);
    EXPECT_EQ(Activates[0].Wnd, A.Handle);
    EXPECT_EQ(LOWORD(Activates[0].WParam), WA_INACTIVE);
    EXPECT_EQ(Activates[0].LParam, static_cast<LPARAM>(B.Handle));
    EXPECT_EQ(Activates[1].Wnd, B.Handle);
    EXPECT_EQ(LOWORD(Activates[1].WParam), WA_ACTIVE);
    EXPECT_EQ(GetFocus(), B.Handle);
    // Activation events that arrive late from the platform must not undo or move what the call has
    // set.
    PumpPending();
    EXPECT_EQ(GetActiveWindow(), B.Handle);
    // Leaves no window of this test with the keyboard focus.
    SetFocus(0);
}

TEST(WindowEvents, OnlyTheTopLevelWindowIsActivatedNotItsChildren) {
    // Qt passes a window's activation on to all its child widgets; child windows are not
    // activated, and the keyboard focus does not wander through them.
    TMessageLog Log;
    TTestWindow Other(Log, WS_POPUP | WS_VISIBLE, 0, 50, 0, 20, 20);
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 40);
    TTestWindow First(Log, WS_CHILD | WS_VISIBLE, Top, 0, 0, 10, 10);
    TTestWindow Second(Log, WS_CHILD | WS_VISIBLE, Top, 20, 20, 10, 10);
    // Another window is active first, so that activating Top is a real change and Qt has an
    // activation to pass down to the children.
    SetActiveWindow(Other);
    PumpPending();
    Log.Messages.clear();
    SetActiveWindow(Top);
    PumpPending();
    EXPECT_EQ(GetActiveWindow(), Top.Handle);
    EXPECT_EQ(GetFocus(), Top.Handle);
    // Other may appear here as well, since it is deactivated when Top takes over.
    for (const auto& M : Log.Only(WM_ACTIVATE))
        EXPECT_TRUE(M.Wnd == Top.Handle || M.Wnd == Other.Handle) << "a child window was activated";
    SetFocus(0);
}

TEST(WindowEvents, ClosingTheWidgetAsksTheWindow) {
    TMessageLog Log;
    TTestWindow Kept(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 20, 20);
    // The empty handler takes the message, so the default handling, which destroys the window,
    // does not run and the widget's close is refused.
    Log.Handlers[WM_CLOSE] = [](HWND, TMessage&) {};
    GetWindowWidget(Kept)->close();
    EXPECT_TRUE(IsWindow(Kept));
    EXPECT_EQ(Log.Only(WM_CLOSE).size(), 1u);
    Log.Handlers.erase(WM_CLOSE);
    // With the handler gone the same call reaches the default handling, and the window goes.
    GetWindowWidget(Kept)->close();
    EXPECT_FALSE(IsWindow(Kept));
    PumpPending();
}

TEST(WindowEvents, AHandlerCanDestroyTheWindowsBehindTheEvent) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 50, 50);
    // Destroys the parent of the window whose press is still being delivered; the child goes with
    // it while its own event handling is on the stack.
    Log.Handlers[WM_LBUTTONDOWN] = [&](HWND, TMessage&) { DestroyWindow(Top); };
    QWidget* Widget = GetWindowWidget(Child);
    const QPointF Global = Widget->mapToGlobal(QPointF(5, 5));
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), Global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget, &Press);
    EXPECT_FALSE(IsWindow(Top));
    EXPECT_FALSE(IsWindow(Child));
    // The widgets go once their events are over (the test has no outer event loop to do it).
    QPointer<QWidget> Watch(Widget);
    // The window handles are dead, yet the widget must still exist, because sendEvent was working
    // on it until a moment ago. Deleting it at once would leave Qt's delivery code with a dangling
    // pointer.
    EXPECT_FALSE(Watch.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Watch.isNull());
}

TEST(WindowEvents, TheWidgetShowsTheSurfaceInsideTheBorder) {
    TMessageLog Log;
    Log.Handlers[WM_PAINT] = [](HWND Wnd, TMessage&) {
        PAINTSTRUCT Paint;
        BeginPaint(Wnd, Paint);
        QPainter Painter(GetWindowSurface(Wnd));
        Painter.setClipRegion(*GetPaintRegion(Wnd));
        Painter.fillRect(GetWindowSurface(Wnd)->rect(), QColor(0, 128, 0));
        // The painter has to let go of the surface before EndPaint closes the painting that the
        // surface and the clip region belong to.
        Painter.end();
        EndPaint(Wnd, Paint);
    };
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 60, 60);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE | WS_BORDER, Top, 10, 10, 20, 20, WS_EX_CLIENTEDGE);
    UpdateWindow(Child);
    TRect Client;
    GetClientRect(Child, Client);
    // The border takes 1 pixel and the client edge 2 on each side: 20 - 2 * 3 = 14.
    EXPECT_EQ(Client, Rect(0, 0, 14, 14));
    const QImage Shown = GetWindowWidget(Child)->grab().toImage();
    ASSERT_EQ(Shown.size(), QSize(20, 20));
    // Client (0, 0) shows at (3, 3), and the last client pixel at 3 + 14 - 1 = 16. The points
    // checked after these lie in the frame, where the surface's colour must not appear.
    EXPECT_EQ(Shown.pixelColor(3, 3), QColor(0, 128, 0));
    EXPECT_EQ(Shown.pixelColor(16, 16), QColor(0, 128, 0));
    EXPECT_NE(Shown.pixelColor(0, 0), QColor(0, 128, 0));
    EXPECT_NE(Shown.pixelColor(2, 10), QColor(0, 128, 0));
    EXPECT_NE(Shown.pixelColor(19, 19), QColor(0, 128, 0));
}

TEST(WindowEvents, AParentShowsItsSurfaceAllAroundAChildInside) {
    // The parent's dirty region has the child cut out: it is drawn through several rectangles.
    auto PaintIn = [](QColor Color) {
        return [Color](HWND Wnd, TMessage&) {
            PAINTSTRUCT Paint;
            BeginPaint(Wnd, Paint);
            QPainter Painter(GetWindowSurface(Wnd));
            Painter.fillRect(GetWindowSurface(Wnd)->rect(), Color);
            Painter.end();
            EndPaint(Wnd, Paint);
        };
    };
    TMessageLog TopLog;
    TopLog.Handlers[WM_PAINT] = PaintIn(QColor(0, 128, 0));
    // Handlers belong to a log and are chosen by message, so two colours for WM_PAINT need two
    // logs.
    TMessageLog ChildLog;
    ChildLog.Handlers[WM_PAINT] = PaintIn(QColor(0, 0, 255));
    TTestWindow Top(TopLog, WS_POPUP | WS_VISIBLE, 0, 0, 0, 60, 60);
    TTestWindow Child(ChildLog, WS_CHILD | WS_VISIBLE, Top, 20, 20, 20, 20);
    UpdateWindow(Top);
    UpdateWindow(Child);
    const QImage Shown = GetWindowWidget(Top)->grab().toImage();
    ASSERT_EQ(Shown.size(), QSize(60, 60));
    // The child covers 20 to 39 in both directions. These points lie on all four sides of it and
    // in two opposite corners, so a strip of the parent left undrawn would be noticed.
    for (QPoint Around : {QPoint(0, 0), QPoint(30, 10), QPoint(10, 30), QPoint(50, 30), QPoint(30, 50), QPoint(59, 59)})
        EXPECT_EQ(Shown.pixelColor(Around), QColor(0, 128, 0)) << Around.x() << "," << Around.y();
    for (QPoint Inside : {QPoint(20, 20), QPoint(30, 30), QPoint(39, 39)})
        EXPECT_EQ(Shown.pixelColor(Inside), QColor(0, 0, 255)) << Inside.x() << "," << Inside.y();
}

} // namespace
