/*
 * Checks a stepped gradient and the horizontal and vertical three-slice bitmap stretch by reading
 * back single pixels. Each test starts from a white bitmap, so a pixel that must still be white
 * shows where the drawing has to stop or let the background through. Colours are TColor values
 * with red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
 */
#include "styled/StyTabDraw.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <gtest/gtest.h>

using namespace StyPages;

namespace {

// A white 24-bit bitmap to draw on.
std::unique_ptr<TBitmap> WhiteBitmap(int W, int H) {
    auto B = std::make_unique<TBitmap>(W, H);
    B->SetPixelFormat(pf24bit);
    B->Canvas()->Brush()->SetColor(0xFFFFFF);
    B->Canvas()->FillRect(TRect(0, 0, W, H));
    return B;
}

// ColorToRGB resolves a system colour and the mask keeps just the three colour bytes, so the
// result compares equal to a plain constant.
TColor PixelOf(TBitmap& B, int X, int Y) { return ColorToRGB(B.Canvas()->Pixels(X, Y)) & 0xFFFFFF; }

}  // namespace

TEST(StyTabDraw, SteppedGradientRoundsHalvesToEvenAndZeroStepsIsOne) {
    auto B = WhiteBitmap(2, 16);
    // 16 steps of one row from black to red 255: row i is Round(i * 255 / 16).
    DrawGradient(B->Canvas(), 0x000000, 0x0000FF, false, TRect(0, 0, 2, 16), 16);
    EXPECT_EQ(PixelOf(*B, 0, 0), 0x000000);
    EXPECT_EQ(PixelOf(*B, 0, 8), 0x000080);   // 127.5 -> 128
    EXPECT_EQ(PixelOf(*B, 1, 15), 0x0000EF);  // 239.06 -> 239, one step short
    // Zero steps count as one band in the start colour, so even the far corner is 0x336699 and the
    // white end colour is not reached.
    DrawGradient(B->Canvas(), 0x336699, 0xFFFFFF, true, TRect(0, 0, 2, 16), 0);
    EXPECT_EQ(PixelOf(*B, 1, 15), 0x336699);
}

TEST(StyTabDraw, ThreeSlicesStretchTheMiddleAndLeaveTheTransparentColour) {
    // Columns red, green, blue, yellow; the bottom-left pixel (magenta) is the transparent colour.
    TBitmap Slices(4, 2);
    const TColor Columns[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int X = 0; X < 4; ++X)
        for (int Y = 0; Y < 2; ++Y) Slices.Canvas()->SetPixels(X, Y, Columns[X]);
    Slices.Canvas()->SetPixels(0, 1, 0xFF00FF);
    auto B = WhiteBitmap(12, 2);
    // The drawing covers columns 1 to 10. The outer slices stay one pixel wide, at 1 and 10, and
    // green and blue share the eight columns between. Column 1 of row 1 stays white because its
    // source pixel is the transparent one.
    DrawBitmapThreeSliceHorz(&Slices, B->Canvas(), 1, 10, 0);
    struct TCase { int X, Y; TColor Expected; };
    const TCase Cases[] = {{0, 0, 0xFFFFFF}, {1, 0, 0x0000FF}, {2, 0, 0x00FF00}, {3, 0, 0x00FF00},
                           {8, 0, 0xFF0000}, {9, 0, 0xFF0000}, {10, 0, 0x00FFFF}, {11, 0, 0xFFFFFF},
                           {1, 1, 0xFFFFFF}, {2, 1, 0x00FF00}};
    for (const TCase& C : Cases) EXPECT_EQ(PixelOf(*B, C.X, C.Y), C.Expected) << C.X << "," << C.Y;
}

TEST(StyTabDraw, VerticalThreeSlicesStretchTheMiddleRows) {
    // Rows red, green, blue, yellow; the bottom-left pixel (magenta) is the transparent colour.
    TBitmap Slices(2, 4);
    const TColor Rows[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 2; ++X) Slices.Canvas()->SetPixels(X, Y, Rows[Y]);
    Slices.Canvas()->SetPixels(0, 3, 0xFF00FF);
    auto B = WhiteBitmap(2, 12);
    // The same layout turned by a quarter: rows 1 to 10 are covered, with red at 1, yellow at 10,
    // and green and blue stretched between.
    DrawBitmapThreeSliceVert(&Slices, B->Canvas(), 0, 10, 1);
    struct TCase { int X, Y; TColor Expected; };
    const TCase Cases[] = {{1, 0, 0xFFFFFF}, {1, 1, 0x0000FF}, {1, 2, 0x00FF00}, {1, 3, 0x00FF00},
                           {1, 8, 0xFF0000}, {1, 9, 0xFF0000}, {1, 10, 0x00FFFF}, {1, 11, 0xFFFFFF},
                           {0, 10, 0xFFFFFF}, {0, 2, 0x00FF00}};
    for (const TCase& C : Cases) EXPECT_EQ(PixelOf(*B, C.X, C.Y), C.Expected) << C.X << "," << C.Y;
}
