/*
 * Checks the menu painting helpers by drawing on small white surfaces and reading single pixels
 * back: gradients, boxes, lines, background pictures and rotated fonts. Colours go in with red in
 * the low byte and are read back as 0xRRGGBB, so 0x0000FF passed to a helper is expected as
 * 0xFF0000. Expected gradient values follow from whole-number steps, start plus difference times
 * index div length. Where a formula would be clumsy, a second surface drawn in a simpler way
 * serves as the reference.
 */
#include "styled/StyMenuUtil.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace StyMenus;

namespace {

// A white canvas to paint on and read back as 0xRRGGBB.
struct TSurface {
    TBitmap Bitmap;
    // White marks what was not painted, and the tests rely on it to show that a helper left
    // margins or clipped areas alone.
    TSurface(int W, int H) : Bitmap(W, H) {
        Bitmap.SetPixelFormat(pf24bit);
        Bitmap.Canvas()->Brush()->SetColor(0xFFFFFF);
        Bitmap.Canvas()->FillRect(TRect(0, 0, W, H));
    }
    TCanvas* Canvas() { return Bitmap.Canvas(); }
    uint32_t Pixel(int X, int Y) {
        // ColorToRGB yields a COLORREF with red in the low byte. The next line swaps the ends, so
        // 0x336699 comes back as 0x996633.
        const COLORREF C = ColorToRGB(Bitmap.Canvas()->Pixels(X, Y));
        return (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C);
    }
};

}  // namespace

TEST(StyMenuUtil, GradientsStopOneStepShortOfTheirEnd) {
    TSurface S(4, 20);
    FillGradient(S.Canvas(), TRect(0, 0, 4, 20), gdVertical, 0x000000, 0xFFFFFF);
    EXPECT_EQ(S.Pixel(1, 0), 0x000000u);
    EXPECT_EQ(S.Pixel(1, 19), 0xF2F2F2u);  // 255 * 19 div 20 = 242
    EXPECT_EQ(S.Pixel(3, 10), 0x7F7F7Fu);  // 255 * 10 div 20 = 127

    // Red in the low byte: a gradient to $0000FF reddens, one to $FF0000 blues.
    TSurface H(10, 2);
    // Column 5 of 10 gets 255 * 5 div 10 = 127, which is 0x7F, in the one channel that changes.
    FillGradient(H.Canvas(), TRect(0, 0, 10, 2), gdHorizontal, 0x000000, 0x0000FF);
    EXPECT_EQ(H.Pixel(5, 1), 0x7F0000u);
    FillGradient(H.Canvas(), TRect(0, 0, 10, 2), gdHorizontal, 0x000000, 0xFF0000);
    EXPECT_EQ(H.Pixel(5, 1), 0x00007Fu);

    // clNone or an equal end colour: a plain fill.
    for (TColor To : {clNone, TColor(0x336699)}) {
        FillGradient(H.Canvas(), TRect(0, 0, 10, 2), gdHorizontal, 0x336699, To);
        EXPECT_EQ(H.Pixel(0, 0), 0x996633u);
        EXPECT_EQ(H.Pixel(9, 1), 0x996633u);
    }
}

TEST(StyMenuUtil, GradientIntoABitmapWritesBlueGreenRed) {
    for (TGradientDirection D : {gdVertical, gdHorizontal}) {
        TBitmap B(20, 20);
        FillGradient(&B, D, 0x000000, 0x0000FF);
        // The format is checked first because the pointer arithmetic below counts four bytes to a
        // pixel.
        EXPECT_EQ(B.PixelFormat(), pf32bit);
        const int Far = 19;
        // The probe sits at index 19 along the gradient and 5 across it: row 19, byte 20 for the
        // vertical one, row 5, byte 76 for the horizontal one. Both must give 255 * 19 div 20 =
        // 242.
        const auto* Row = static_cast<const uint8_t*>(B.ScanLine(D == gdVertical ? Far : 5));
        const uint8_t* P = Row + 4 * (D == gdVertical ? 5 : Far);
        EXPECT_EQ(P[0], 0);    // blue
        EXPECT_EQ(P[1], 0);    // green
        EXPECT_EQ(P[2], 242);  // red
        EXPECT_EQ(P[3], 0);
    }
}

TEST(StyMenuUtil, AGradientPartMatchesTheFullGradient) {
    TSurface Full(4, 40), Parts(4, 40);
    const TRect R(0, 0, 4, 40);
    FillGradient(Full.Canvas(), R, gdVertical, 0x102030, 0xF0E0D0);
    FillGradientPart(Parts.Canvas(), R, gdVertical, 0x102030, 0xF0E0D0, R);
    for (int Y = 0; Y < 40; ++Y) EXPECT_EQ(Parts.Pixel(1, Y), Full.Pixel(1, Y)) << Y;
    // The item rectangles of a drop-down continue the one gradient (within a step's rounding).
    TSurface Items(4, 40);
    // Each slice passes the whole rectangle R for the gradient and its own ten rows as the part to
    // paint. Only the first row of a slice is compared, since rows further down may differ by
    // rounding.
    for (int Top = 0; Top < 40; Top += 10)
        FillGradientPart(Items.Canvas(), R, gdVertical, 0x102030, 0xF0E0D0, TRect(0, Top, 4, Top + 10));
    for (int Top = 0; Top < 40; Top += 10) EXPECT_EQ(Items.Pixel(1, Top), Full.Pixel(1, Top)) << Top;
    // Outside: nothing.
    TSurface Outside(4, 40);
    // The part starts at x = 10 while the gradient ends at x = 4, so the two do not overlap.
    FillGradientPart(Outside.Canvas(), R, gdVertical, 0x000000, 0x000000, TRect(10, 0, 20, 40));
    EXPECT_EQ(Outside.Pixel(1, 1), 0xFFFFFFu);
}

// Gradients and frames keep to the DC's clip and move with its origins.
TEST(StyMenuUtil, GradientsAndFramesKeepToTheClipAndOriginsOfTheDC) {
    // The shapes overlap and mix both directions, and all of them lie inside 0..20. Whatever a
    // moved origin brings in from beyond that range is therefore unpainted and must be white.
    auto Draw = [](TCanvas* Canvas) {
        FillGradient(Canvas, TRect(1, 1, 12, 18), gdHorizontal, 0x102030, 0xF0E0D0);
        FillGradientPart(Canvas, TRect(0, 0, 20, 20), gdVertical, 0x0000FF, 0xFF0000, TRect(12, 2, 19, 19));
        FrameRectIn(Canvas->Handle(), TRect(2, 3, 18, 16), 0x00FF00);
    };
    // The same drawing without clip or shift; the cases below look their expected pixels up in it.
    TSurface Plain(20, 20);
    Draw(Plain.Canvas());
    struct TCase {
        const char* Name;
        std::function<void(HDC)> SetUp;
        TPoint Move;    // logical to device
        TRect Clip;     // device coordinates
    };
    const TCase Cases[] = {
        {"clipped", [](HDC DC) { IntersectClipRect(DC, 3, 4, 17, 15); }, {0, 0}, {3, 4, 17, 15}},
        {"moved",
         [](HDC DC) {
             // Device = logical - window origin + viewport origin, so x moves by 1 + 3 = 4 and y
             // by -1 - 2 = -3, the Move given below.
             SetViewportOrgEx(DC, 3, -2, nullptr);
             SetWindowOrgEx(DC, -1, 1, nullptr);
         },
         {4, -3}, {0, 0, 20, 20}},
    };
    for (const TCase& C : Cases) {
        TSurface S(20, 20);
        const HDC DC = S.Canvas()->Handle();
        const int Saved = SaveDC(DC);
        C.SetUp(DC);
        Draw(S.Canvas());
        // The clip and origins must be restored before reading, because Pixel goes through the
        // same DC and would otherwise read shifted or clipped positions.
        RestoreDC(DC, Saved);
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 20; ++X) {
                // Goes back from the device pixel to the place it was drawn from: in the moved
                // case (5, 0) is compared with (1, 3) of Plain.
                const int FromX = X - C.Move.X, FromY = Y - C.Move.Y;
                const bool Drawn = C.Clip.Contains({X, Y}) && FromX >= 0 && FromX < 20 && FromY >= 0 && FromY < 20;
                // ASSERT stops at the first wrong pixel, so one shifted shape does not report
                // hundreds of failures.
                ASSERT_EQ(S.Pixel(X, Y), Drawn ? Plain.Pixel(FromX, FromY) : 0xFFFFFFu) << C.Name << " " << X << "," << Y;
            }
    }
}

TEST(StyMenuUtil, BoxesFillFrameAndMirror) {
    TSurface S(10, 10);
    DrawMirrorBox(S.Canvas(), TRect(0, 0, 10, 10), true, 0x0000FF, gdVertical, 0x00FF00, clNone, 0xFF0000, clNone);
    EXPECT_EQ(S.Pixel(0, 0), 0xFF0000u);  // border, red
    EXPECT_EQ(S.Pixel(5, 2), 0x00FF00u);  // top half
    EXPECT_EQ(S.Pixel(5, 7), 0x0000FFu);  // bottom half, the mirror colour (blue)
    TSurface T(10, 10);
    // With the flag false and no border colour the box paints nothing in its middle, although a
    // fill colour is given.
    DrawGradientBox(T.Canvas(), TRect(0, 0, 10, 10), false, clNone, gdVertical, 0x00FF00, clNone);
    EXPECT_EQ(T.Pixel(5, 5), 0xFFFFFFu);
}

TEST(StyMenuUtil, GradientLinesRunHalfTheWidthAtEachEndOfAHorizontalLine) {
    // gtBoth with gradient width 6: 3 pixels at each end of a horizontal line, 6 rows at each
    // end of a vertical one.
    TSurface H(20, 1);
    // Three steps of 255 div 3 = 85 at each end. The left end falls from full red and reaches
    // color at pixel 3; the right end starts with color at pixel 17 and gets only to 170 (0xAA) at
    // pixel 19.
    DrawGradientLine(H.Canvas(), TRect(0, 0, 20, 1), 0, 6, gtBoth, gdHorizontal, 0x000000, 0x0000FF);
    EXPECT_EQ(H.Pixel(0, 0), 0xFF0000u);  // colorTo -> color
    EXPECT_EQ(H.Pixel(3, 0), 0x000000u);
    EXPECT_EQ(H.Pixel(16, 0), 0x000000u);
    EXPECT_EQ(H.Pixel(17, 0), 0x000000u);  // the end gradient starts at color
    EXPECT_EQ(H.Pixel(19, 0), 0xAA0000u);
    TSurface V(1, 30);
    // Here the six rows are used in full at each end: the lower gradient starts at row 24, and row
    // 29 holds 255 * 5 div 6 = 212 (0xD4).
    DrawGradientLine(V.Canvas(), TRect(0, 0, 1, 30), 0, 6, gtBoth, gdVertical, 0x000000, 0x0000FF);
    EXPECT_EQ(V.Pixel(0, 0), 0xFF0000u);
    EXPECT_NE(V.Pixel(0, 5), 0x000000u);
    EXPECT_EQ(V.Pixel(0, 6), 0x000000u);
    EXPECT_EQ(V.Pixel(0, 23), 0x000000u);
    EXPECT_EQ(V.Pixel(0, 29), 0xD40000u);
    // The margin leaves the ends; no gradient width gives a plain line.
    TSurface M(20, 1);
    // A margin of 2 on a line of 20 leaves pixels 2 to 17 painted.
    DrawGradientLine(M.Canvas(), TRect(0, 0, 20, 1), 2, 0, gtBoth, gdHorizontal, 0x000000, clNone);
    EXPECT_EQ(M.Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(M.Pixel(2, 0), 0x000000u);
    EXPECT_EQ(M.Pixel(17, 0), 0x000000u);
    EXPECT_EQ(M.Pixel(18, 0), 0xFFFFFFu);
}

TEST(StyMenuUtil, BackgroundPicturesArePlacedByPosition) {
    auto Picture = std::make_unique<TBitmap>(4, 3);
    Picture->Canvas()->Brush()->SetColor(0x0000FF);
    Picture->Canvas()->FillRect(TRect(0, 0, 4, 3));
    Picture->Canvas()->SetPixels(0, 2, 0);  // the bottom-left pixel: the transparent colour
    struct TCase {
        TBackgroundPosition Position;
        TPoint Corner;  // where the picture's top-left lands, relative to the margins' corner
    };
    // The margins 3 and 4 leave 20 by 16 of the 26 by 24 surface, and the offset (1, 2) is added
    // at every position. Right is 20 - 4 + 1 = 17, bottom 16 - 3 + 2 = 15, and the centre is 16
    // div 2 + 1 = 9 across and 13 div 2 + 2 = 8 down.
    const TCase Cases[] = {{bpTopLeft, {1, 2}},      {bpTopRight, {17, 2}},    {bpBottomLeft, {1, 15}},
                           {bpBottomRight, {17, 15}}, {bpTopCenter, {9, 2}},    {bpBottomCenter, {9, 15}},
                           {bpCenter, {9, 8}},        {bpXY, {1, 2}}};
    for (const TCase& C : Cases) {
        TBackground Background;
        // Picture stays owned by the test and outlives the background of each case.
        Background.Image()->SetBitmap(Picture.get());
        Background.SetPosition(C.Position);
        Background.SetOffsetX(1);
        Background.SetOffsetY(2);
        Background.SetMarginX(3);
        Background.SetMarginY(4);
        Background.SetColor(0x00FF00);
        TSurface S(26, 24);
        DrawMenuBackground(S.Canvas(), TRect(0, 0, 26, 24), &Background, true);
        const int X = 3 + C.Corner.X, Y = 4 + C.Corner.Y;
        EXPECT_EQ(S.Pixel(X, Y), 0xFF0000u) << C.Position;
        // The pixel left of the picture shows the background colour. Even for the leftmost corner
        // this is x = 3, the first column inside the margin.
        EXPECT_EQ(S.Pixel(X - 1, Y), 0x00FF00u) << C.Position;
        EXPECT_EQ(S.Pixel(0, 0), 0xFFFFFFu) << "margin";
    }
    // A tiled picture of no size draws nothing but the gradient.
    TBackground Empty;
    Empty.SetPosition(bpTiled);
    Empty.SetColor(0x00FF00);
    TSurface S(10, 10);
    DrawMenuBackground(S.Canvas(), TRect(0, 0, 10, 10), &Empty, true);
    EXPECT_EQ(S.Pixel(5, 5), 0x00FF00u);
}

TEST(StyMenuUtil, HelpersAndRotatedFonts) {
    // The odd space left over is rounded down: (10 - 3) div 2 = 3, so the rectangle sits half a
    // pixel above the true middle.
    EXPECT_EQ(CenterRect(TRect(0, 0, 10, 10), 4, 3), TRect(3, 3, 7, 6));
    EXPECT_EQ(BitmapRect(nullptr), TRect());
    EXPECT_EQ(MakeRGBA(1, 2, 3, 4), 0x04030201u);
    uint8_t R, G, B;
    ColorToRGBParts(0x336699, R, G, B);
    EXPECT_EQ(R, 0x99);
    EXPECT_EQ(G, 0x66);
    EXPECT_EQ(B, 0x33);
    TFont Font;
    Font.SetName("Tahoma");
    Font.SetStyle({fsBold});
    HFONT Rotated = CreateRotatedFont(&Font, 90);
    LOGFONT LF;
    // LF is uninitialised until GetObject fills it, so a failure must end the test before its
    // fields are read.
    ASSERT_NE(GetObject(Rotated, sizeof(LF), &LF), 0);
    // GDI counts escapement in tenths of a degree, so 90 degrees becomes 900.
    EXPECT_EQ(LF.lfEscapement, 900);
    EXPECT_EQ(LF.lfOrientation, 0);
    EXPECT_EQ(LF.lfWeight, 700);
    EXPECT_EQ(LF.lfHeight, Font.Height());
    EXPECT_STREQ(LF.lfFaceName, "Tahoma");
    // The caller owns the font handle that CreateRotatedFont returns and has to delete it.
    DeleteObject(Rotated);
}
