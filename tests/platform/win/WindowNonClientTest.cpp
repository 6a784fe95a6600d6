// The non-client area: the client rectangle a window answers to WM_NCCALCSIZE, and the frame it
// draws through a window DC on WM_NCPAINT.
#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include "WindowTestSupport.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Shrinks the client rectangle by Margins (left, top, right, bottom) after the default.
void AnswerClientMargins(TMessageLog& Log, const TRect& Margins) {
    Log.Handlers[WM_NCCALCSIZE] = [&Margins](HWND Wnd, TMessage& Message) {
        DefWindowProc(Wnd, Message);
        auto& R = *reinterpret_cast<TRect*>(Message.LParam);
        R = TRect(R.Left + Margins.Left, R.Top + Margins.Top, R.Right - Margins.Right, R.Bottom - Margins.Bottom);
    };
}

TEST(WindowNonClient, CalcSizeShrinksTheClientAreaAndMovesTheChildren) {
    TMessageLog Log;
    TRect Margins(3, 12, 3, 3);
    AnswerClientMargins(Log, Margins);
    TTestWindow Top(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    TTestWindow Panel(Log, WS_CHILD | WS_VISIBLE | WS_BORDER, Top, 10, 10, 60, 50);
    TMessageLog PlainLog;
    TTestWindow Child(PlainLog, WS_CHILD | WS_VISIBLE, Panel, 0, 0, 10, 10);
    TRect Client;
    GetClientRect(Panel, Client);
    // The default border (1) and the window's own margins.
    EXPECT_EQ(Client, Rect(0, 0, 60 - 8, 50 - 17));
    EXPECT_EQ(GetWindowWidget(Child)->pos(), QPoint(4, 13));

    // The frame changes: the client area and the child follow, and the window is told its new size.
    Margins = TRect(0, 20, 0, 0);
    Log.Messages.clear();
    SetWindowPos(Panel, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(Panel, Client);
    EXPECT_EQ(Client, Rect(0, 0, 58, 28));
    EXPECT_EQ(GetWindowWidget(Child)->pos(), QPoint(1, 21));
    EXPECT_EQ(Log.Only(WM_SIZE).size(), 1u);
    EXPECT_EQ(Log.Only(WM_NCPAINT).size(), 1u);
    // A child's position stays in its parent's client coordinates.
    TPoint Origin(0, 0);
    ClientToScreen(Child, Origin);
    TPoint ParentOrigin(0, 0);
    ClientToScreen(Panel, ParentOrigin);
    EXPECT_EQ(Origin, ParentOrigin);
}

TEST(WindowNonClient, FrameDrawnThroughTheWindowDCShowsAroundTheClientArea) {
    TMessageLog Log;
    const TRect Margins(4, 4, 4, 4);
    AnswerClientMargins(Log, Margins);
    Log.Handlers[WM_NCPAINT] = [](HWND Wnd, TMessage& Message) {
        DefWindowProc(Wnd, Message);
        const HDC DC = GetWindowDC(Wnd);
        TRect Window;
        GetWindowRect(Wnd, Window);
        const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
        ExcludeClipRect(DC, 4, 4, Window.Width() - 4, Window.Height() - 4);
        FillRect(DC, Rect(0, 0, Window.Width(), Window.Height()), Red);
        DeleteObject(Red);
        ReleaseDC(Wnd, DC);
    };
    Log.Handlers[WM_PAINT] = [](HWND Wnd, TMessage&) {
        PAINTSTRUCT Paint;
        BeginPaint(Wnd, Paint);
        QPainter Painter(GetWindowSurface(Wnd));
        Painter.fillRect(GetWindowSurface(Wnd)->rect(), QColor(0, 128, 0));
        Painter.end();
        EndPaint(Wnd, Paint);
    };
    TMessageLog TopLog;
    TTestWindow Top(TopLog, WS_POPUP | WS_VISIBLE, 0, 0, 0, 80, 80);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Top, 10, 10, 30, 20);
    UpdateWindow(Child);
    const QImage Shown = GetWindowWidget(Child)->grab().toImage();
    ASSERT_EQ(Shown.size(), QSize(30, 20));
    for (QPoint Frame : {QPoint(0, 0), QPoint(3, 10), QPoint(29, 19), QPoint(15, 1)})
        EXPECT_EQ(Shown.pixelColor(Frame), QColor(255, 0, 0)) << Frame.x() << "," << Frame.y();
    for (QPoint Client : {QPoint(4, 4), QPoint(25, 15)})
        EXPECT_EQ(Shown.pixelColor(Client), QColor(0, 128, 0)) << Client.x() << "," << Client.y();

    // A new size repaints the frame at the new size.
    SetWindowPos(Child, 0, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    UpdateWindow(Child);
    const QImage Resized = GetWindowWidget(Child)->grab().toImage();
    EXPECT_EQ(Resized.pixelColor(39, 29), QColor(255, 0, 0));
    EXPECT_EQ(Resized.pixelColor(35, 25), QColor(0, 128, 0));
}

} // namespace
