// The shortcut hint window: its place on each edge of the button and its painting.
#include "styled/StyGlowShortCutHint.h"

#include "GlowButtonTestSupport.h"

#include <gtest/gtest.h>

using namespace StyGlowButton;

namespace {

// QRgb holds red in the third byte and blue in the lowest, the reverse of TColor, so the channels
// are repacked before comparing.
TColor HintPixel(const QImage& Image, int X, int Y) {
    const QRgb P = Image.pixel(X, Y);
    return static_cast<TColor>(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16));
}

}  // namespace

TEST(StyGlowShortCutHint, IsCentredOnTheChosenEdge) {
    const TRect Button(100, 200, 200, 240);
    const TSize Size{20, 16};
    struct TCase {
        TShortCutHintPos Pos;
        // The window's centre lies on the middle of the edge. For shpLeft, x = 100 - 20 / 2 = 90
        // and y = 200 + (40 - 16) / 2 = 212; for shpBottom, x = 100 + (100 - 20) / 2 = 140 and y =
        // 240 - 16 / 2 = 232.
        TPoint Expected;
    } Cases[] = {{shpLeft, {90, 212}}, {shpTop, {140, 192}}, {shpRight, {190, 212}}, {shpBottom, {140, 232}}};
    for (const TCase& C : Cases)
        EXPECT_EQ(TShortCutHintWindow::PlaceAt(Button, Size, C.Pos), C.Expected) << int(C.Pos);
}

TEST(StyGlowShortCutHint, ButtonShowsAndHidesItsWindowWithTheHintText) {
    TGlowForm F;
    // The button has no hint window until the first ShowShortCutHint, so callers must expect a
    // null pointer here.
    EXPECT_EQ(F.A->ShortCutHintWindow(), nullptr);
    F.A->HideShortCutHint();  // nothing to hide yet
    F.A->SetShortCutHint("S");
    F.A->SetShortCutHintPos(shpBottom);
    F.A->ShowShortCutHint();
    TShortCutHintWindow* Window = F.A->ShortCutHintWindow();
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(Window->Caption(), "S");
    // The hint is placed in screen coordinates, so the button's client origin is converted first.
    // The formulas below are PlaceAt's shpBottom case written with the window's real size.
    const TPoint Origin = F.A->ClientToScreen(TPoint(0, 0));
    EXPECT_EQ(Window->Left(), Origin.X + (F.A->Width() - Window->Width()) / 2);
    EXPECT_EQ(Window->Top(), Origin.Y + F.A->Height() - Window->Height() / 2);
    F.A->ShowShortCutHint();
    EXPECT_EQ(F.A->ShortCutHintWindow(), Window) << "made once";
    F.A->HideShortCutHint();
    EXPECT_FALSE(Window->Visible());
}

TEST(StyGlowShortCutHint, PaintsAGreyGradientInARoundedFrame) {
    TGlowForm F;
    F.A->SetShortCutHint("W");
    F.A->ShowShortCutHint();
    TShortCutHintWindow* Window = F.A->ShortCutHintWindow();
    // The height is fixed at 32 so that the gradient gets one band per pixel row. It is set after
    // showing and followed by a repaint, so the surface read below has this size.
    Window->SetBounds(Window->Left(), Window->Top(), 40, 32);
    Window->Repaint();
    const QImage Image = GetWindowSurface(Window->Handle())->copy(0, 0, 40, 32);
    // 32 bands of one pixel each from white towards C0C0C0: band i is FF - round(i * 63 / 32).
    EXPECT_EQ(HintPixel(Image, 5, 1), TColor(0xFDFDFD));
    // Band 30 is 0xFF - round(30 * 63 / 32) = 255 - 59 = 196, or C4. Column 5 is used to stay
    // clear of the rounded corners.
    EXPECT_EQ(HintPixel(Image, 5, 30), TColor(0xC4C4C4));
    EXPECT_EQ(HintPixel(Image, 5, 0), TColor(0x808080)) << "the frame";
    EXPECT_EQ(HintPixel(Image, 0, 16), TColor(0x808080));
}
