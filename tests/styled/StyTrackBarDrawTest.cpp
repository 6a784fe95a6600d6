// The track bar's drawing routines on a bitmap.
#include "styled/StyTrackBarDraw.h"

#include "StyledTestSupport.h"

#include <gtest/gtest.h>

using namespace StyTrackBar;

TEST(StyTrackBarDraw, GradientBands) {
    {
        TWhiteBitmap B(20, 4);
        DrawGradientBands(B.Canvas(), clRed, clBlue, true, TRect(0, 0, 20, 4), 0);  // 0 steps: one band
        EXPECT_EQ(B.At(0, 1), clRed);
        EXPECT_EQ(B.At(19, 1), clRed);
    }
    {
        TWhiteBitmap B(20, 4);
        DrawGradientBands(B.Canvas(), clBlack, clWhite, true, TRect(0, 0, 20, 4), 2);
        EXPECT_EQ(B.At(2, 1), clBlack);
        EXPECT_EQ(B.At(17, 1), 0x808080);  // half way, 127.5 rounded half to even
    }
    {
        TWhiteBitmap B(21, 4);
        DrawGradient(B.Canvas(), clBlack, clWhite, gdHorizontalInOut, TRect(0, 0, 21, 4), 10);
        EXPECT_EQ(B.At(0, 1), clBlack);
        EXPECT_LT(B.At(20, 1) & 0xFF, 0x30);  // the last band is nine tenths back to black
        EXPECT_GT(B.At(10, 1) & 0xFF, 0xC0);
    }
}

TEST(StyTrackBarDraw, BlendColor) {
    EXPECT_EQ(BlendColor(0x123456, clWhite, 100), 0x123456);
    EXPECT_EQ(BlendColor(0x123456, clWhite, 0), clWhite);
    EXPECT_EQ(BlendColor(clBlack, clWhite, 10), 0xE6E6E6);
}

TEST(StyTrackBarDraw, GlassFillWithoutMirrorDrawsOnlyTheOutline) {
    TWhiteBitmap B(30, 30);
    DrawGlassFill(nullptr, B.Canvas(), TRect(0, 0, 30, 30), false, ggVertical, ggVertical,
                  {clRed, clNone, clRed, clRed, clBlue, clLime}, bsRectangle);
    EXPECT_EQ(B.At(15, 15), clWhite);
    const TColor Ring = B.At(0, 15);  // the inner ring over the outer one
    EXPECT_GT((Ring >> 16) & 0xFF, (Ring >> 8) & 0xFF);
}

TEST(StyTrackBarDraw, GlassFillFillsBothHalves) {
    TWhiteBitmap B(30, 30);
    DrawGlassFill(nullptr, B.Canvas(), TRect(0, 0, 30, 30), false, ggVertical, ggVertical,
                  {clBlue, clBlue, clRed, clRed, clNone, clNone}, bsRectangle);
    EXPECT_EQ(B.At(15, 3), clRed);
    EXPECT_EQ(B.At(15, 27), clBlue);
}

TEST(StyTrackBarDraw, FrameAndFocus) {
    TWhiteBitmap B(20, 20);
    Draw3DFrame(B.Canvas(), TRect(2, 2, 18, 18), false, clRed, clBlue);
    EXPECT_EQ(B.At(2, 10), clRed);   // left edge
    EXPECT_EQ(B.At(10, 17), clBlue); // bottom edge
    TWhiteBitmap F(10, 10);
    DrawFocusFrame(F.Canvas(), TRect(0, 0, 9, 9), clBlack);
    EXPECT_NE(F.At(0, 0) == clBlack, F.At(1, 0) == clBlack);  // every other pixel
}

TEST(StyTrackBarDraw, PolygonThumbsStayInTheirShape) {
    TWhiteBitmap B(20, 20);
    DrawTriangleShape(B.Canvas(), TRect(0, 0, 20, 20), 4, ggVertical, {clRed, clRed, clNone, clNone}, 2);
    EXPECT_EQ(B.At(10, 17), clRed);    // apex at the top middle, base at the bottom
    EXPECT_EQ(B.At(1, 2), clWhite);
    EXPECT_EQ(B.At(18, 2), clWhite);
}
