// The toolbar's own painting on a small toolbar (60 x 26 on a form): background, bevel, grip,
// right handle with its option mark, frame; buttons show it through in their normal look.
#include "DockTestSupport.h"

#include "platform/win/WindowSurface.h"
#include "toolbars/StyGradientBackground.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarStyler.h"
#include "ui/Form.h"
#include "ui/Graphics.h"

namespace {

constexpr TColor Back = 0x00C08040, Handle = 0x0030A0F0, Frame = 0x00102030;

class ToolBarPaint : public DockTest {
protected:
    TStyToolBar* Bar = nullptr;
    TCustomStyToolBarStyler* S = nullptr;

    void SetUp() override {
        auto* Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 300, 100);
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Form);
        Form->Show();
        S = Bar->CurrentStyler();
        S->Color()->SetColor(Back);
        S->Color()->SetColorTo(clNone);
        S->SetRightHandleColor(Handle);
        S->SetRightHandleColorTo(clNone);
        S->SetBorderColor(Frame);
    }
    QImage Painted() {
        Bar->Repaint();
        return GetWindowSurface(Bar->Handle())->copy(0, 0, Bar->Width(), Bar->Height());
    }
};

TEST_F(ToolBarPaint, BackgroundGripHandleAndRoundedFrame) {
    ASSERT_EQ(Bar->Width(), 60);
    ASSERT_EQ(Bar->Height(), 26);
    const QImage I = Painted();
    EXPECT_EQ(At(I, 30, 13), Back);
    // Dots: (26 - 8) div 4 = 4 of them from (4, 5), 4 apart; white one pixel right and down.
    const TColor Shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    for (int Y : {5, 9, 13, 17}) {
        EXPECT_EQ(At(I, 4, Y), Shadow) << Y;
        EXPECT_EQ(At(I, 5, Y + 1), Shadow) << Y;
        EXPECT_EQ(At(I, 6, Y + 2), clWhite) << Y;
    }
    EXPECT_EQ(At(I, 4, 21), Back);
    // The handle from x = 46, its face from 49; the raised option mark near the bottom right.
    EXPECT_EQ(At(I, 52, 8), Handle);
    EXPECT_NE(At(I, 47, 8), Handle);
    for (int X = 52; X < 57; ++X) EXPECT_EQ(At(I, X, 16), clBlack) << X;
    for (int X = 53; X < 58; ++X) EXPECT_EQ(At(I, X, 17), clWhite) << X;
    EXPECT_EQ(At(I, 54, 21), clBlack);
    // A rounded frame: the top edge, not the corner.
    EXPECT_EQ(At(I, 30, 0), Frame);
    EXPECT_EQ(At(I, 0, 13), Frame);
    EXPECT_NE(At(I, 0, 0), Frame);
}

TEST_F(ToolBarPaint, SquareToolBarWithFlatHandleAndBevel) {
    S->SetRoundedToolBar(false);
    S->ButtonAppearance()->SetBorderColor(clBlue);
    QImage I = Painted();
    EXPECT_EQ(At(I, 0, 0), Frame);  // square frame: only the top and left edges show
    EXPECT_EQ(At(I, 30, 0), Frame);
    // Handle (45, 1, 59, 25): border (48, 1)-(58, 24), flat option mark from (50, 16).
    EXPECT_EQ(At(I, 48, 10), clBlue);
    EXPECT_EQ(At(I, 57, 10), clBlue);
    EXPECT_EQ(At(I, 52, 10), Handle);
    for (int X = 50; X < 55; ++X) EXPECT_EQ(At(I, X, 16), clBlack) << X;
    EXPECT_EQ(At(I, 52, 20), clBlack);
    Bar->SetShowOptionIndicator(false);
    I = Painted();
    EXPECT_EQ(At(I, 52, 16), Handle);
    // A sunken bevel, under the frame: shadow at left and top, white at the bottom.
    S->SetBorderColor(clNone);
    S->SetShowToolBarBevel(true);
    S->SetToolBarBevel(1);
    I = Painted();
    const TColor Shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(I, 1, 13), Shadow);
    EXPECT_EQ(At(I, 30, 1), Shadow);
    EXPECT_EQ(At(I, 30, 25), clWhite);
}

TEST_F(ToolBarPaint, GradientAndGripStyles) {
    S->Color()->SetColorTo(0x00000000);
    S->Color()->SetDirection(StyToolBar::gdVertical);
    S->Color()->SetSteps(2);
    S->SetDragGripStyle(StyToolBar::dsFlatDots);
    const QImage I = Painted();
    EXPECT_EQ(At(I, 30, 2), Back);  // first of two bands: the start colour
    EXPECT_NE(At(I, 30, 22), Back);
    // Flat dots: 3-pixel dashes every other row from (3, 5).
    EXPECT_EQ(At(I, 3, 5), 0x00A5A5A5);
    EXPECT_EQ(At(I, 5, 5), 0x00A5A5A5);
    EXPECT_NE(At(I, 6, 5), 0x00A5A5A5);
    EXPECT_NE(At(I, 4, 6), 0x00A5A5A5);
}

// The caption strip across the top (16 high) in the caption colour and border; the background
// below it.
TEST_F(ToolBarPaint, CaptionStripAboveTheContent) {
    S->CaptionAppearance()->SetCaptionColor(0x00336699);
    S->CaptionAppearance()->SetCaptionBorderColor(clRed);
    Bar->SetShowCaption(true);
    Bar->SetCaption("Tools");
    EXPECT_EQ(Bar->GetCaptionRect(), (TRect{0, 0, 60, 16}));
    // The toolbar grew by the caption's height.
    EXPECT_EQ(Bar->GetContentRect(), (TRect{0, 16, 60, 42}));
    const QImage I = Painted();
    EXPECT_EQ(At(I, 30, 0), clRed);
    EXPECT_EQ(At(I, 45, 15), clRed);
    EXPECT_EQ(At(I, 44, 8), 0x00336699);
    EXPECT_EQ(At(I, 30, 21), Back);
    Bar->SetCaptionPosition(cpBottom);
    const int H = Bar->Height();
    EXPECT_EQ(Bar->GetCaptionRect(), (TRect{0, H - 16, 60, H}));
    EXPECT_EQ(Bar->GetContentRect(), (TRect{0, 0, 60, H - 16}));
}

// Docked in a panel, the rounded toolbar's corner pixels show the panel around it.
TEST_F(ToolBarPaint, RoundedCornersShowTheDockPanel) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 300, 100);
    TStyDockPanel* P = MakePanel();
    P->SetParent(Form);
    Form->Show();
    auto* T = new TStyToolBar(Root.get());
    T->SetParent(P);
    TCustomStyToolBarStyler* DS = T->CurrentStyler();
    DS->DockColor()->SetColor(0x00204060);
    DS->DockColor()->SetColorTo(clNone);
    DS->Color()->SetColor(Back);
    DS->Color()->SetColorTo(clNone);
    DS->SetBorderColor(clNone);
    P->Repaint();
    T->Repaint();
    const QImage I = GetWindowSurface(T->Handle())->copy();
    const int B = T->Height() + 1;
    for (TPoint Corner : {TPoint{0, 0}, {1, 0}, {0, 1}, {0, B - 2}, {1, B - 2}, {0, B - 3}})
        EXPECT_EQ(At(I, Corner.X, Corner.Y), 0x00204060) << Corner.X << "," << Corner.Y;
    EXPECT_EQ(At(I, 2, 2), Back);
    EXPECT_EQ(At(I, 20, 0), Back);
    // The handle rounds the far end: (R - 2, T), (R - 3, T) of (W - 14, 0, W + 1, H + 1).
    const int W = T->Width();
    for (TPoint Corner : {TPoint{W - 1, 0}, {W - 1, 1}, {W - 2, 0}, {W - 1, B - 3}})
        EXPECT_EQ(At(I, Corner.X, Corner.Y), 0x00204060) << Corner.X << "," << Corner.Y;
    EXPECT_NE(At(I, W - 3, 3), 0x00204060);
}

// A button in its normal look paints only its image and caption: the toolbar shows through.
TEST_F(ToolBarPaint, NormalButtonShowsTheToolBar) {
    auto* B = new TStyToolBarButton(Root.get());
    B->SetStyToolBar(Bar);
    B->SetHot(true);
    QImage I = Painted();
    EXPECT_NE(At(I, B->Left() + 5, B->Top() + 5), Back);
    B->SetHot(false);
    I = Painted();
    EXPECT_EQ(At(I, B->Left() + 5, B->Top() + 5), Back);
}

// A Size × Size picture in Colour with a red top-left pixel.
std::unique_ptr<TBitmap> Picture(int Size, TColor Colour) {
    auto B = std::make_unique<TBitmap>(Size, Size);
    B->Canvas()->Brush()->SetColor(Colour);
    B->Canvas()->FillRect({0, 0, Size, Size});
    B->Canvas()->SetPixels(0, 0, clRed);
    return B;
}

// The styler's background picture over the toolbar's background (60 x 26): tiled from (1, 1),
// centred, or stretched into the content less 2 on each side.
TEST_F(ToolBarPaint, BackGroundPictureInEachDisplay) {
    S->SetDragGripStyle(StyToolBar::dsNone);
    Bar->SetShowRightHandle(false);
    S->SetBorderColor(clNone);
    auto Tile = Picture(10, clLime);
    S->SetBackGround(Tile.get());
    QImage I = Painted();
    for (TPoint P : {TPoint{1, 1}, {11, 11}, {21, 1}, {51, 21}}) EXPECT_EQ(At(I, P.X, P.Y), clRed) << P.X << "," << P.Y;
    EXPECT_EQ(At(I, 12, 12), clLime);
    EXPECT_EQ(At(I, 0, 12), Back);

    S->SetBackGroundDisplay(StyToolBar::bdCenter);
    I = Painted();
    EXPECT_EQ(At(I, 25, 8), clRed);  // ((60 - 10) div 2, (26 - 10) div 2)
    EXPECT_EQ(At(I, 34, 17), clLime);
    EXPECT_EQ(At(I, 35, 17), Back);
    EXPECT_EQ(At(I, 24, 8), Back);

    S->SetBackGroundDisplay(StyToolBar::bdStretch);
    I = Painted();
    // Content widened to (0, 0, 61, 27): the picture fills (2, 2, 59, 25).
    EXPECT_EQ(At(I, 2, 2), clRed);
    EXPECT_EQ(At(I, 58, 24), clLime);
    EXPECT_EQ(At(I, 59, 24), Back);
    EXPECT_EQ(At(I, 1, 12), Back);
}

// A grip picture replaces the grip's dots; a handle picture the handle's face and marks.
TEST_F(ToolBarPaint, GripAndHandlePictures) {
    auto Grip = Picture(3, clBlue);
    S->SetDragGripImage(Grip.get());
    auto Hand = Picture(4, clYellow);
    S->SetRightHandleImage(Hand.get());
    const QImage I = Painted();
    // The grip (1, 1, 7, 26) and the handle (46, 0, 61, 27), each stretched full.
    EXPECT_EQ(At(I, 1, 1), clRed);
    for (TPoint P : {TPoint{4, 9}, {6, 24}, {3, 13}}) EXPECT_EQ(At(I, P.X, P.Y), clBlue) << P.X << "," << P.Y;
    EXPECT_EQ(At(I, 7, 13), Back);
    EXPECT_EQ(At(I, 47, 2), clRed);  // the frame's top edge lies over it
    for (int X = 52; X < 57; ++X) EXPECT_EQ(At(I, X, 16), clYellow) << X;  // no option mark
    EXPECT_EQ(At(I, 59, 25), clYellow);
    EXPECT_EQ(At(I, 45, 13), Back);
}

}  // namespace
