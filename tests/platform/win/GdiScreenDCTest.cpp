// The screen DC reads the program's composed windows; GetWindowDC puts the origin on the
// window's top-left corner, border included.
#include "platform/win/Gdi.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"

#include "WindowTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF ScreenRed = RGB(255, 0, 0);
constexpr COLORREF ScreenGreen = RGB(0, 160, 0);
constexpr COLORREF ScreenBlue = RGB(0, 0, 255);

void FillThrough(HDC DC, const TRect& R, COLORREF Color) {
    const HBRUSH Brush = CreateSolidBrush(Color);
    FillRect(DC, R, Brush);
    DeleteObject(Brush);
}

// Fills the window's whole client area through GetDC.
void PaintWindow(HWND Wnd, COLORREF Color) {
    const HDC DC = GetDC(Wnd);
    ASSERT_NE(DC, 0u);
    TRect Client;
    GetClientRect(Wnd, Client);
    FillThrough(DC, Client, Color);
    ReleaseDC(Wnd, DC);
}

TPoint ClientOnScreen(HWND Wnd, TPoint P) {
    ClientToScreen(Wnd, P);
    return P;
}

COLORREF SurfaceAt(HWND Wnd, int X, int Y) {
    const QColor C = GetWindowSurface(Wnd)->pixelColor(X, Y);
    return RGB(static_cast<uint8_t>(C.red()), static_cast<uint8_t>(C.green()), static_cast<uint8_t>(C.blue()));
}

}  // namespace

class TGdiScreenDC : public ::testing::Test {
protected:
    TMessageLog Log;
};

TEST_F(TGdiScreenDC, BlitFromTheScreenShowsTheWindows) {
    TTestWindow Back(Log, WS_POPUP | WS_VISIBLE, 0, 200, 150, 60, 40);
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE, Back, 10, 10, 20, 20);
    TTestWindow Front(Log, WS_POPUP | WS_VISIBLE, 0, 250, 150, 30, 30);
    ASSERT_TRUE(Back.Handle && Child.Handle && Front.Handle);
    BringWindowToTop(Front);
    UpdateWindow(Back);
    UpdateWindow(Child);
    UpdateWindow(Front);
    PumpPending();
    PaintWindow(Back, ScreenRed);
    PaintWindow(Child, ScreenGreen);
    PaintWindow(Front, ScreenBlue);

    // Copy a 120 × 80 part of the screen around the windows into a bitmap.
    const TPoint Corner = ClientOnScreen(Back, {-10, -10});
    const HDC Screen = GetDC(0);
    ASSERT_NE(Screen, 0u);
    EXPECT_TRUE(IsScreenDC(Screen));
    const HDC Memory = CreateCompatibleDC(Screen);
    const HBITMAP Bitmap = CreateCompatibleBitmap(Screen, 120, 80);
    const HGDIOBJ Old = SelectObject(Memory, Bitmap);
    ASSERT_TRUE(BitBlt(Memory, 0, 0, 120, 80, Screen, Corner.X, Corner.Y, SRCCOPY));

    struct TCase {
        HWND Wnd;
        TPoint Client;
        COLORREF Expected;
    };
    const TCase Cases[] = {
        {Back, {2, 2}, ScreenRed},
        {Back, {9, 9}, ScreenRed},
        {Back, {10, 10}, ScreenGreen},   // the child's first pixel
        {Back, {29, 29}, ScreenGreen},   // its last
        {Back, {30, 30}, ScreenRed},
        {Back, {49, 5}, ScreenRed},
        {Back, {50, 5}, ScreenBlue},     // the window in front covers the back one
        {Front, {29, 29}, ScreenBlue},
        {Back, {-3, -3}, GetSysColor(COLOR_DESKTOP)},
    };
    for (const TCase& C : Cases) {
        const TPoint P = ClientOnScreen(C.Wnd, C.Client);
        EXPECT_EQ(GetPixel(Memory, P.X - Corner.X, P.Y - Corner.Y), C.Expected)
            << "client " << C.Client.X << "," << C.Client.Y;
        // GetPixel reads the screen DC directly too.
        EXPECT_EQ(GetPixel(Screen, P.X, P.Y), C.Expected);
    }

    // The screen DC follows what the windows show now; hidden windows are not on it.
    ShowWindow(Front, SW_HIDE);
    const TPoint Uncovered = ClientOnScreen(Back, {50, 5});
    EXPECT_EQ(GetPixel(Screen, Uncovered.X, Uncovered.Y), ScreenRed);

    // Drawing on the screen is refused and changes nothing.
    const TPoint Inside = ClientOnScreen(Back, {2, 2});
    EXPECT_FALSE(PatBlt(Screen, Inside.X, Inside.Y, 5, 5, BLACKNESS));
    EXPECT_EQ(SetPixel(Screen, Inside.X, Inside.Y, ScreenBlue), CLR_INVALID);
    EXPECT_EQ(SurfaceAt(Back, 2, 2), ScreenRed);

    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    // A window's DC is not the screen's to release.
    const HDC WindowDC = GetDC(Back);
    EXPECT_EQ(ReleaseDC(0, WindowDC), 0);
    EXPECT_EQ(ReleaseDC(Back, WindowDC), 1);
    EXPECT_EQ(ReleaseDC(0, Screen), 1);
    EXPECT_EQ(ReleaseDC(0, Screen), 0);
}

TEST_F(TGdiScreenDC, WindowDCStartsAtTheBorder) {
    TTestWindow Parent(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    // A one-pixel border and a two-pixel client edge: the client area starts 3 pixels in.
    TTestWindow Child(Log, WS_CHILD | WS_VISIBLE | WS_BORDER, Parent, 5, 5, 40, 30, WS_EX_CLIENTEDGE);
    UpdateWindow(Parent);
    UpdateWindow(Child);
    PumpPending();
    PaintWindow(Child, ScreenBlue);

    const HDC DC = GetWindowDC(Child);
    ASSERT_NE(DC, 0u);
    TRect Clip;
    GetClipBox(DC, &Clip);
    EXPECT_EQ(Clip, Rect(0, 0, 40, 30));  // the whole window, frame included
    FillThrough(DC, Rect(0, 0, 5, 5), ScreenRed);
    EXPECT_EQ(ReleaseDC(Child, DC), 1);
    // What fell in the client area is on the surface once the DC is released.
    EXPECT_EQ(SurfaceAt(Child, 0, 0), ScreenRed);  // window (3, 3)
    EXPECT_EQ(SurfaceAt(Child, 1, 1), ScreenRed);
    EXPECT_EQ(SurfaceAt(Child, 2, 2), ScreenBlue); // window (5, 5) is outside the fill

    // A window without a border: window and client origins agree.
    const HDC Plain = GetWindowDC(Parent);
    ASSERT_NE(Plain, 0u);
    GetClipBox(Plain, &Clip);
    EXPECT_EQ(Clip, Rect(0, 0, 100, 80));
    EXPECT_EQ(ReleaseDC(Parent, Plain), 1);
    EXPECT_EQ(GetWindowDC(0), 0u);
}
