#include "ImagingTestSupport.h"
#include "../support/KeyPress.h"
#include "../support/SolidIcon.h"

#include "platform/pix/PixPanWindow.h"
#include "platform/win/Gdi.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"
#include "ui/GraphicsIcon.h"
#include "ui/Menus.h"

#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// W x H, its left half red and its right half blue.
TBitmapHandleRecord Halves(int32_t W, int32_t H) {
    TBitmapHandleRecord B = TestPage(W, H);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            uint8_t* P = PixBitmapRow(B, Y) + X * 3;
            P[0] = X < W / 2 ? 0 : 255;
            P[1] = 0;
            P[2] = X < W / 2 ? 255 : 0;
        }
    return B;
}

// A 600 x 450 picture at 100 % on a 150 x 150 control, its pan window shown; the notifications
// are kept.
struct TPanFixture {
    TPanFixture() {
        Assign(Image(), Halves(600, 450));
        F.PaintNow();
        Image().OnPanWin = [this](TObject*, Pix_HANDLE, int Kind) { Kinds.push_back(Kind); };
    }
    TPixImage& Image() { return *F.Image; }
    HWND Pan() { return Image().PanWindow(); }
    // The visible part as the pan window draws it, as a share of the drawn picture's width.
    double VisibleLeftShare() {
        const TRect Pic = Pix_PanWinPictureRect(Pan()), V = Pix_PanWinVisibleRect(Pan());
        return static_cast<double>(V.Left - Pic.Left) / Pic.Width();
    }
    void Mouse(UINT Msg, TPoint P) { SendMessage(Pan(), Msg, MK_LBUTTON, MAKELPARAM(P.X, P.Y)); }
    TImageOnForm F;
    std::vector<int> Kinds;
};

}  // namespace

TEST(PixMainPanWindow, ShowsTheWholePictureAndTheVisiblePart) {
    TPanFixture T;
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    ASSERT_NE(T.Pan(), 0u);
    EXPECT_EQ(T.Kinds, std::vector<int>{0});
    EXPECT_EQ(GetClassName(T.Pan()), "Pix_PANWINDOW_32");
    EXPECT_EQ(GetWindowText(T.Pan()), "Pan Window");
    EXPECT_TRUE(IsWindowVisible(T.Pan()));

    UpdateWindow(T.Pan());
    const TRect Pic = Pix_PanWinPictureRect(T.Pan());
    const TRect V = Pix_PanWinVisibleRect(T.Pan());
    EXPECT_EQ(V.TopLeft(), Pic.TopLeft());
    // The client area shows about a quarter of the picture's width and a third of its height.
    EXPECT_NEAR(static_cast<double>(V.Width()) / Pic.Width(), T.Image().ClientRect().Width() / 600.0, 0.02);
    EXPECT_NEAR(static_cast<double>(V.Height()) / Pic.Height(), T.Image().ClientRect().Height() / 450.0, 0.02);
    QImage* Surface = GetWindowSurface(T.Pan());
    ASSERT_NE(Surface, nullptr);
    EXPECT_EQ(Surface->pixel(V.Left + V.Width() / 2, V.Top) & 0xFFFFFF, 0xFF0000u) << "the rectangle in red";
    // The picture, shrunk: red left, blue right.
    const int32_t Middle = (Pic.Top + Pic.Bottom) / 2;
    EXPECT_EQ(Surface->pixel(Pic.Left + Pic.Width() / 4, Middle) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Surface->pixel(Pic.Left + Pic.Width() * 3 / 4, Middle) & 0xFFFFFF, 0x0000FFu);
}

// Asked at the screen's corner, where the window holding the picture has its title and menu
// bars, the pan window opens just below them.
TEST(PixMainPanWindow, OpensClearOfItsWindowsTitleAndMenuBars) {
    TPanFixture T;
    TForm& Host = *T.F.Form;
    auto* Menu = new TMainMenu(&Host);
    auto* File = new TMenuItem(&Host);
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    Host.SetMenu(Menu);
    const TRect Area = NearestWorkArea(TPoint(0, 0));
    Host.SetBounds(Area.Left, Area.Top, 400, 300);
    T.Image().SetPanWinX(Area.Left);
    T.Image().SetPanWinY(Area.Top);
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    TRect At;
    ASSERT_TRUE(GetWindowRect(T.Pan(), At));
    const TRect Bars = TitleAndMenuBars(Host.Handle());
    ASSERT_GT(Bars.Bottom, Area.Top);
    EXPECT_EQ(At.TopLeft(), TPoint(Area.Left, Bars.Bottom));
}

TEST(PixMainPanWindow, FollowsTheControlsScroll) {
    TPanFixture T;
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    T.Image().Perform(WM_HSCROLL, SB_THUMBTRACK | (300 << 16));
    ASSERT_EQ(T.Image().HScrollPos(), 300);
    EXPECT_NEAR(T.VisibleLeftShare(), 0.5, 0.02);
    T.Image().Perform(WM_HSCROLL, SB_LEFT);
    EXPECT_NEAR(T.VisibleLeftShare(), 0.0, 0.02);
}

TEST(PixMainPanWindow, DraggingTheRectangleScrollsTheControl) {
    TPanFixture T;
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    const TRect Pic = Pix_PanWinPictureRect(T.Pan());
    const TRect V = Pix_PanWinVisibleRect(T.Pan());
    const TPoint Grab{(V.Left + V.Right) / 2, (V.Top + V.Bottom) / 2};
    T.Mouse(WM_LBUTTONDOWN, Grab);
    // A quarter of the drawn width across is 150 picture pixels.
    T.Mouse(WM_MOUSEMOVE, TPoint{Grab.X + Pic.Width() / 4, Grab.Y});
    T.Mouse(WM_LBUTTONUP, TPoint{Grab.X + Pic.Width() / 4, Grab.Y});
    EXPECT_NEAR(T.Image().HScrollPos(), 150, 600.0 / Pic.Width() + 1);
    EXPECT_EQ(T.Image().VScrollPos(), 0);
    EXPECT_EQ(T.Image().Dst().Left, -T.Image().HScrollPos());
    EXPECT_EQ(T.Kinds, (std::vector<int>{0, 1}));

    // Far to the right: the scroll stops at the horizontal maximum.
    T.Mouse(WM_LBUTTONDOWN, TPoint{(V.Left + V.Right) / 2 + Pic.Width() / 4, Grab.Y});
    T.Mouse(WM_MOUSEMOVE, TPoint{Pic.Right + 50, Grab.Y});
    T.Mouse(WM_LBUTTONUP, TPoint{Pic.Right + 50, Grab.Y});
    EXPECT_EQ(T.Image().HScrollPos(), T.Image().HScrollMax());

    // A move without the button pressed moves nothing.
    const int32_t Before = T.Image().HScrollPos();
    T.Mouse(WM_MOUSEMOVE, TPoint{Pic.Left, Pic.Top});
    EXPECT_EQ(T.Image().HScrollPos(), Before);
}

// The pan window carries PanWinIcon in its title bar.
TEST(PixMainPanWindow, ShowsPanWinIcon) {
    TIcon Icon;
    MakeSolidIcon(Icon, 0xFF00FF00u);
    TPanFixture T;
    T.Image().SetPanWinIcon(&Icon);
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    const QImage Shown = GetWindowWidget(T.Pan())->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(Shown.isNull());
    EXPECT_EQ(Shown.pixel(16, 16) & 0xFFFFFF, 0x00FF00u);
}

TEST(PixMainPanWindow, ClosingAndDisabling) {
    {
        TImageOnForm F;
        EXPECT_EQ(F.Image->SetPanWinEnable(true), PIX_SUCCESS) << "no picture: nothing to show, no failure";
        EXPECT_EQ(F.Image->PanWindow(), 0u);
    }
    TPanFixture T;
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    const HWND Pan = T.Pan();
    SendMessage(Pan, WM_CLOSE);
    EXPECT_FALSE(IsWindow(Pan));
    EXPECT_EQ(T.Pan(), 0u);
    EXPECT_FALSE(T.Image().PanWinEnable());
    EXPECT_EQ(T.Kinds, (std::vector<int>{0, 2}));

    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    const HWND Again = T.Pan();
    ASSERT_NE(Again, 0u);
    EXPECT_EQ(T.Image().SetPanWinEnable(false), PIX_SUCCESS);
    EXPECT_FALSE(IsWindow(Again));
    EXPECT_EQ(T.Pan(), 0u);
}

// Escape in the pan window closes it as its close box does, and its owner hears of it.
TEST(PixMainPanWindow, EscapeClosesIt) {
    TPanFixture T;
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    const HWND Pan = T.Pan();
    SetActiveWindow(Pan);
    SetFocus(Pan);
    ASSERT_EQ(GetFocus(), Pan);
    PressKeyInFocus(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(IsWindow(Pan));
    EXPECT_FALSE(T.Image().PanWinEnable());
    EXPECT_EQ(T.Kinds, (std::vector<int>{0, 2}));
}

TEST(PixMainPanWindow, GeometryAndOptions) {
    TPanFixture T;
    T.Image().SetPanWinWidth(180);
    EXPECT_EQ(T.Image().PanWinWidth(), 180) << "no window: the stored value";
    ASSERT_EQ(T.Image().SetPanWinEnable(true), PIX_SUCCESS);
    TRect R;
    ASSERT_TRUE(GetWindowRect(T.Pan(), R));
    EXPECT_EQ(R.Width(), 180);
    EXPECT_EQ(R.Height(), 150);
    T.Image().SetPanWinHeight(120);
    ASSERT_TRUE(GetWindowRect(T.Pan(), R));
    EXPECT_EQ(R.Height(), 120);
    EXPECT_EQ(R.Width(), 180);
    EXPECT_EQ(T.Image().PanWinHeight(), R.Height()) << "read from the window while it is shown";

    T.Image().SetPanWinTitle("Overview");
    EXPECT_EQ(GetWindowText(T.Pan()), "Overview");
    T.Image().SetPanWinRectColor(clLime);
    UpdateWindow(T.Pan());
    const TRect V = Pix_PanWinVisibleRect(T.Pan());
    EXPECT_EQ(GetWindowSurface(T.Pan())->pixel(V.Left + 3, V.Top) & 0xFFFFFF, 0x00FF00u);

    T.Image().SetPanWinPaintDither(pdDiffusion);
    T.Image().SetPanWinPaintScaling(psBicubic);
    EXPECT_EQ(T.Image().LastError(), PIX_SUCCESS);

    // While hidden, reading the width gives the stored value, not the window's.
    T.Image().SetPanWinEnable(false);
    T.Image().SetPanWinWidth(170);
    EXPECT_EQ(T.Image().PanWinWidth(), 170);
}

TEST(PixMainPanWindow, EngineRefusesSizesItCannotHonour) {
    TPanFixture T;
    for (const auto& [W, H] : {std::pair{0, 150}, std::pair{150, -1}, std::pair{100000, 150}}) {
        EXPECT_EQ(Pix_CreatePanWindow(T.Image().Handle(), T.Image().Bitmap(), 1, 0, 0, W, H, "Pix_PANWINDOW_32", 0, 0,
                                      -1, nullptr, nullptr),
                  -13)
            << W << " x " << H;
    }
    EXPECT_EQ(Pix_UpdatePanWindow(T.Image().Handle(), T.Image().Bitmap(), 0, 0, "", nullptr), -13)
        << "not a pan window";
}
