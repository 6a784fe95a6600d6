// The option button's glass face: the solid halves, the gradients' extent and the outline.
#include "toolbars/StyToolBarGdip.h"

#include "../styled/StyledTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test paints one button face into a small bitmap and reads single pixels back. The bitmaps
// carry a marker colour that none of the faces use, so a pixel still holding it was not painted.
constexpr TColor GdipMarker = 0x00FF00;

// Sums the three colour bytes, giving 0 for black, 255 for pure red and 765 for white, so that
// shades compare as plain numbers.
int Brightness(TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); }

}  // namespace

// Equal start and end colours make every gradient kind flat, so exact colours can be expected. The
// face has eight rows, 2 to 9, and the lower half starts at row 6.
TEST(StyToolBarGdip, UniformHalvesAndNoOutlineForClNone) {
    for (TGDIPGradient Kind : {ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward}) {
        SCOPED_TRACE(int(Kind));
        TWhiteBitmap B(14, 12, GdipMarker);
        DrawGlowOptionButton(B.Canvas(), TRect(2, 2, 12, 10), clRed, clRed, clBlue, clBlue, clNone, Kind, Kind);
        for (int X = 2; X < 12; ++X) {
            for (int Y = 2; Y < 6; ++Y) EXPECT_EQ(B.At(X, Y), clRed) << X << "," << Y;
            for (int Y = 6; Y < 10; ++Y) EXPECT_EQ(B.At(X, Y), clBlue) << X << "," << Y;
        }
        for (int Y = 0; Y < 12; ++Y) EXPECT_EQ(B.At(1, Y), GdipMarker);
        for (int X = 0; X < 14; ++X) EXPECT_EQ(B.At(X, 1), GdipMarker);
        EXPECT_EQ(B.Canvas()->Brush()->Style(), bsClear);
    }
}

TEST(StyToolBarGdip, OutlineRunsRoundTheFace) {
    TWhiteBitmap B(14, 12, GdipMarker);
    DrawGlowOptionButton(B.Canvas(), TRect(2, 2, 12, 10), clWhite, clWhite, clWhite, clWhite, clBlack, ggVertical,
                         ggVertical);
    // The path runs through the outer pixels (X 2 to 11, Y 2 to 9), drawn anti-aliased.
    for (TPoint P : {TPoint(2, 5), TPoint(11, 5), TPoint(6, 2), TPoint(6, 9)})
        EXPECT_LE(Brightness(B.At(P.X, P.Y)), 3 * 0x80) << P.X << "," << P.Y;
    // Stays two pixels inside the face, out of reach of the outline's anti-aliased edge.
    for (int X = 4; X < 10; ++X)
        for (int Y = 4; Y < 8; ++Y) EXPECT_EQ(B.At(X, Y), clWhite) << X << "," << Y;
}

// Halving a height of one leaves no row for the upper half.
TEST(StyToolBarGdip, AFaceOneRowHighIsTheLowerColour) {
    TWhiteBitmap B(10, 4, GdipMarker);
    DrawGlowOptionButton(B.Canvas(), TRect(1, 1, 9, 2), clRed, clRed, clBlue, clBlue, clNone, ggVertical, ggVertical);
    for (int X = 1; X < 9; ++X) EXPECT_EQ(B.At(X, 1), clBlue) << X;
}

TEST(StyToolBarGdip, DiagonalUpperGradientsSpanTheWholeFace) {
    auto MiddleRow = [](TGDIPGradient Kind) {
        TWhiteBitmap B(20, 20, GdipMarker);
        // Row 9 is the last of the upper ten rows, where a vertical gradient has almost reached
        // black, while a diagonal over all twenty rows is only about halfway.
        DrawGlowOptionButton(B.Canvas(), TRect(0, 0, 20, 20), clWhite, clBlack, clBlue, clBlue, clNone, Kind,
                             ggVertical);
        return Brightness(B.At(10, 9));
    };
    // Half-height vertical: nearly black just above the middle; full-height diagonal: far lighter.
    EXPECT_LT(MiddleRow(ggVertical) + 3 * 40, MiddleRow(ggDiagonalForward));
}

TEST(StyToolBarGdip, RadialLowerHalfHasItsCentreColourAtTheBottomMiddle) {
    TWhiteBitmap B(20, 20, GdipMarker);
    DrawGlowOptionButton(B.Canvas(), TRect(0, 0, 20, 20), clWhite, clWhite, clBlack, clWhite, clNone, ggVertical,
                         ggRadial);
    EXPECT_GT(Brightness(B.At(10, 19)), Brightness(B.At(2, 12)));
}
