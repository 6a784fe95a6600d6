#include "PixTestSupport.h"

#include "platform/pix/PixEffect.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb EffectBackground = 0x123456;
constexpr int EffectOffset = 4;  // the picture's 16 x 16 area starts at (4, 4) of a 24 x 24 surface

struct TEffectSurface {
    QImage Image{24, 24, QImage::Format_RGB32};
    HDC DC;
    TEffectSurface() {
        Image.fill(EffectBackground);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    ~TEffectSurface() { DeleteDC(DC); }
    // The colour of area pixel (X, Y).
    QRgb At(int X, int Y) const { return Image.pixel(X + EffectOffset, Y + EffectOffset) & 0xFFFFFF; }
};

// Picture pixel (X, Y) as the surface shows it.
QRgb PicturePixel(int X, int Y) {
    const uint32_t C = PixTestColor(X, Y);
    return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

struct TPictureEffect : ::testing::Test {
    TBitmapHandleRecord Bitmap = PixTestBitmap(16, 16, 24);
    const TRect Dst{EffectOffset, EffectOffset, EffectOffset + 16, EffectOffset + 16};
    ~TPictureEffect() override { Pix_FreeBitmap(&Bitmap); }

    // Draws Step of the pass; Grain 4 gives 4 steps over the 16 pixels.
    void Draw(TEffectSurface& S, int32_t Effect, uint32_t Step, uint32_t Pass = 1, uint32_t Passes = 1,
              uint32_t WandSize = 0) {
        TPixEffectPainter P;
        ASSERT_EQ(P.StartBitmap(S.DC, &Bitmap, nullptr, nullptr, Dst, Dst, false, 0), PIX_SUCCESS);
        TEffectSettings E;
        E.Effect = Effect;
        E.Grain = 4;
        E.WandSize = WandSize;
        E.WandColor = 0x0000FF;
        P.SetEffect(E);
        ASSERT_EQ(P.StepCount(), 4u);
        ASSERT_EQ(P.Draw(S.DC, Pass, Passes, Step), PIX_SUCCESS);
    }
};

TEST(PixEffectTable, RangesAndLookup) {
    const struct { int32_t Effect; bool Valid; TEffectFamily Family; int32_t Variant; } Cases[] = {
        {999, false, {}, 0},
        {1000, true, TEffectFamily::None, 0},
        {1001, true, TEffectFamily::None, 1},
        {1002, false, {}, 0},
        {2000, true, TEffectFamily::Wipe, 0},
        {2554, true, TEffectFamily::Wipe, 554},
        {2555, false, {}, 0},
        {3005, true, TEffectFamily::Push, 5},
        {4029, true, TEffectFamily::Blinds, 29},
        {5263, true, TEffectFamily::Checkerboard, 263},
        {6525, true, TEffectFamily::Dissolve, 525},
        {7263, true, TEffectFamily::Circle, 263},
        {8259, true, TEffectFamily::Rectangle, 259},
        {8260, false, {}, 0},
        {9001, true, TEffectFamily::Spiral, 1},
        {10003, true, TEffectFamily::Roll, 3},
        {11006, true, TEffectFamily::Fan, 6},
        {12009, true, TEffectFamily::Diamond, 9},
        {13007, true, TEffectFamily::Split, 7},
        {14007, true, TEffectFamily::Comb, 7},
        {15035, true, TEffectFamily::RandomBars, 35},
        {16000, true, TEffectFamily::BoxGrid, 0},
        {16036, false, {}, 0},
        {0, false, {}, 0},
    };
    for (const auto& C : Cases) {
        TEffectFamily F{};
        int32_t V = -1;
        ASSERT_EQ(Pix_EfxLookup(C.Effect, F, V), C.Valid) << C.Effect;
        if (!C.Valid) continue;
        EXPECT_EQ(F, C.Family) << C.Effect;
        EXPECT_EQ(V, C.Variant) << C.Effect;
    }
    EXPECT_TRUE(Pix_EfxIsNone(0));
    EXPECT_TRUE(Pix_EfxIsNone(1001));
    EXPECT_FALSE(Pix_EfxIsNone(2000));
}

TEST(PixEffectTable, StepCountFollowsGrainAndSpeed) {
    TEffectSettings E;
    E.Grain = 4;
    EXPECT_EQ(Pix_EfxStepCount(E, 16, 10), 4u);
    EXPECT_EQ(Pix_EfxStepCount(E, 17, 10), 5u);
    E.Speed = 2;
    EXPECT_EQ(Pix_EfxStepCount(E, 16, 10), 2u);
    E.Speed = 0;
    E.Grain = 1;
    EXPECT_EQ(Pix_EfxStepCount(E, 4000, 10), 256u);
    EXPECT_EQ(Pix_EfxStepCount(E, 0, 0), 1u);
}

// Start: nothing of the picture; end: exactly the plain paint; middle: the family's shape.
TEST_F(TPictureEffect, StartMiddleAndEndOfEachFamily) {
    TEffectSurface Plain;
    ASSERT_EQ(Pix_PaintDC(Plain.DC, &Bitmap, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    // Middle (step 2 of 4): pixels that show the picture (and which picture pixel) and pixels
    // that still show the background.
    struct TShown { int X, Y, PX, PY; };
    struct TKept { int X, Y; };
    const struct {
        int32_t Effect;
        std::vector<TShown> Shown;
        std::vector<TKept> Kept;
    } Cases[] = {
        {2000, {{3, 5, 3, 5}, {7, 0, 7, 0}}, {{8, 5}, {12, 5}}},                   // wipe from the left
        {2139, {{5, 3, 5, 3}}, {{5, 12}}},                                        // wipe from the top
        {2277, {{12, 5, 12, 5}}, {{3, 5}}},                                       // wipe from the right
        {3000, {{0, 2, 8, 2}, {7, 9, 15, 9}}, {{8, 2}, {12, 2}}},                 // push from the left
        {3001, {{15, 2, 7, 2}}, {{3, 2}}},                                        // push from the right
        {3003, {{2, 15, 2, 7}}, {{2, 3}}},                                        // push from the bottom
        {3002, {{2, 0, 2, 8}}, {{2, 10}}},                                        // push from the top
        {4000, {{5, 2, 5, 2}, {5, 9, 5, 9}}, {{5, 6}, {5, 14}}},                  // two horizontal blinds
        {4001, {{2, 5, 2, 5}}, {{6, 5}}},                                         // two vertical blinds
        {4002, {{5, 1, 5, 1}, {5, 6, 5, 6}}, {{5, 4}}},                           // three horizontal blinds
        {5000, {{2, 2, 2, 2}, {10, 10, 10, 10}}, {{10, 2}, {2, 10}}},             // checkerboard, 8-pixel cells
        {5004, {{2, 2, 2, 2}, {13, 13, 13, 13}}, {{13, 2}, {2, 13}}},             // checkerboard, 12-pixel cells
        {7000, {{8, 8, 8, 8}}, {{0, 0}, {15, 15}}},                               // circle opening
        {7001, {{0, 0, 0, 0}}, {{8, 8}}},                                         // circle closing
        {7002, {{1, 1, 1, 1}, {10, 0, 10, 0}}, {{15, 15}, {12, 0}}},              // circle from the top-left
        {8000, {{8, 8, 8, 8}}, {{1, 8}, {8, 14}}},                                // rectangle opening
        {8001, {{0, 0, 0, 0}}, {{8, 8}}},                                         // rectangle closing
        {9000, {{12, 4, 12, 4}}, {{3, 4}}},                                       // spiral clockwise, one ring
        {9001, {{3, 4, 3, 4}}, {{12, 4}}},                                        // spiral anticlockwise
        {10000, {{3, 1, 6, 1}, {7, 1, 14, 1}}, {{8, 1}, {14, 1}}},                // roll from the left
        {10001, {{15, 1, 15, 1}, {12, 1, 9, 1}}, {{3, 1}}},                       // roll from the right
        {11000, {{12, 4, 12, 4}}, {{3, 4}}},                                      // fan, one blade
        {11001, {{12, 4, 12, 4}, {3, 12, 3, 12}}, {{12, 12}}},                    // fan, two blades
        {12000, {{8, 8, 8, 8}}, {{0, 0}, {15, 15}}},                              // diamond opening
        {12001, {{0, 0, 0, 0}}, {{8, 8}}},                                        // diamond closing
        {13000, {{8, 0, 8, 0}}, {{1, 0}, {14, 9}}},                               // vertical split opening
        {13001, {{1, 0, 1, 0}}, {{8, 0}}},                                        // vertical split closing
        {13002, {{0, 8, 0, 8}}, {{0, 1}}},                                        // horizontal split opening
        {14000, {{3, 0, 3, 0}, {12, 2, 12, 2}}, {{12, 0}, {3, 2}}},               // comb of 2-pixel strips
        {14001, {{0, 3, 0, 3}, {2, 12, 2, 12}}, {{0, 12}, {2, 3}}},               // comb of vertical strips
        {16000, {{4, 4, 4, 4}, {12, 12, 12, 12}}, {{0, 0}, {8, 15}}},             // two by two boxes
        {16001, {{2, 2, 2, 2}}, {{0, 0}, {5, 5}}},                                // three by three boxes
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Effect);
        TEffectSurface Start, Middle, End;
        Draw(Start, C.Effect, 0);
        Draw(Middle, C.Effect, 2);
        Draw(End, C.Effect, 4);
        EXPECT_EQ(Start.Image, TEffectSurface().Image);
        EXPECT_EQ(End.Image, Plain.Image);
        for (const TShown& P : C.Shown) EXPECT_EQ(Middle.At(P.X, P.Y), PicturePixel(P.PX, P.PY)) << P.X << "," << P.Y;
        for (const TKept& K : C.Kept) EXPECT_EQ(Middle.At(K.X, K.Y), EffectBackground) << K.X << "," << K.Y;
    }
}

// Random orders: about half of the blocks or lines by the middle, and the same ones each time.
TEST_F(TPictureEffect, RandomFamiliesRevealAboutHalfByTheMiddleInAFixedOrder) {
    for (int32_t Effect : {6000, 6001, 15000, 15001}) {
        SCOPED_TRACE(Effect);
        TEffectSurface A, B;
        Draw(A, Effect, 2);
        Draw(B, Effect, 2);
        EXPECT_EQ(A.Image, B.Image);
        int Shown = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X) {
                const QRgb C = A.At(X, Y);
                if (C == PicturePixel(X, Y)) ++Shown;
                else EXPECT_EQ(C, EffectBackground);
            }
        EXPECT_GT(Shown, 256 / 5);
        EXPECT_LT(Shown, 256 * 4 / 5);
    }
}

// Pass 1 of 2 ends where one pass is half done; the last pass ends with the plain picture.
TEST_F(TPictureEffect, PassesShareTheEffect) {
    TEffectSurface Half, FirstOfTwo, Whole, Plain;
    Draw(Half, 2000, 2);
    Draw(FirstOfTwo, 2000, 4, 1, 2);
    EXPECT_EQ(FirstOfTwo.Image, Half.Image);
    Draw(Whole, 2000, 4, 2, 2);
    ASSERT_EQ(Pix_PaintDC(Plain.DC, &Bitmap, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    EXPECT_EQ(Whole.Image, Plain.Image);
}

TEST_F(TPictureEffect, WandRunsAtTheFront) {
    TEffectSurface S;
    Draw(S, 2000, 2, 1, 1, 2);
    EXPECT_EQ(S.At(7, 3), PicturePixel(7, 3));
    EXPECT_EQ(S.At(8, 3), 0xFF0000u);
    EXPECT_EQ(S.At(9, 3), 0xFF0000u);
    EXPECT_EQ(S.At(10, 3), EffectBackground);
    TEffectSurface End;
    Draw(End, 2000, 4, 1, 1, 2);
    EXPECT_EQ(End.At(15, 3), PicturePixel(15, 3));
}

TEST(PixTransitionFill, GradientsAndPatterns) {
    TTransitionFill G;
    G.Gradient = true;
    G.Style = 1000;
    G.Color1 = 0x000000;
    G.Color2 = 0xFFFFFF;
    G.GradientSteps = 2;
    const struct { uint32_t Style; uint32_t Steps; int X, Y; Pix_COLORREF Color; } Cases[] = {
        {1000, 2, 3, 9, 0x000000}, {1000, 2, 12, 9, 0xFFFFFF},  // left to right in two bands
        {1004, 2, 9, 3, 0x000000}, {1004, 2, 9, 12, 0xFFFFFF},  // top to bottom
        {1000, 3, 8, 0, 0x808080},                             // the middle one of three bands
        {2000, 2, 0, 0, 0x000000}, {2000, 2, 8, 0, 0xFFFFFF},   // cylinder: edges to the middle
        {3000, 2, 8, 8, 0x000000}, {3000, 2, 0, 0, 0xFFFFFF},   // circle from the centre
        {3001, 2, 8, 8, 0xFFFFFF},
        {5000, 2, 0, 0, 0x000000}, {5000, 2, 15, 15, 0xFFFFFF}, // from the top-left corner
    };
    for (const auto& C : Cases) {
        G.Style = C.Style;
        G.GradientSteps = C.Steps;
        Pix_COLORREF Color = 1;
        ASSERT_TRUE(Pix_EfxFillColor(G, C.X, C.Y, 16, 16, Color));
        EXPECT_EQ(Color, C.Color) << C.Style << " " << C.X << "," << C.Y;
    }
    EXPECT_TRUE(Pix_EfxIsValidGradientStyle(5007));
    EXPECT_FALSE(Pix_EfxIsValidGradientStyle(1016));
    EXPECT_FALSE(Pix_EfxIsValidGradientStyle(6000));

    TTransitionFill P;
    P.Color1 = 0x111111;
    P.Color2 = 0x222222;
    const struct { uint32_t Style; int X, Y; Pix_COLORREF Color; } Patterns[] = {
        {0, 0, 0, 0x111111}, {2, 3, 0, 0x222222}, {2, 3, 1, 0x111111}, {3, 8, 3, 0x222222},
        {6, 3, 8, 0x222222}, {6, 3, 3, 0x111111}, {7, 3, 3, 0x222222}, {7, 3, 4, 0x111111},
    };
    for (const auto& C : Patterns) {
        P.Style = C.Style;
        Pix_COLORREF Color = 1;
        ASSERT_TRUE(Pix_EfxFillColor(P, C.X, C.Y, 16, 16, Color));
        EXPECT_EQ(Color, C.Color) << C.Style << " " << C.X << "," << C.Y;
    }
    P.Style = 1;
    Pix_COLORREF Color;
    EXPECT_FALSE(Pix_EfxFillColor(P, 0, 0, 16, 16, Color));
}

TEST(PixTransitionFill, PainterDrawsTheFillStepByStep) {
    TTransitionFill Fill;
    Fill.Color1 = 0x0000FF;  // solid red
    TEffectSurface S;
    const TRect Rect(EffectOffset, EffectOffset, EffectOffset + 16, EffectOffset + 16);
    TPixEffectPainter P;
    ASSERT_EQ(P.StartFill(S.DC, Fill, Rect), PIX_SUCCESS);
    TEffectSettings E;
    E.Effect = 13000;
    E.Grain = 4;
    P.SetEffect(E);
    ASSERT_EQ(P.Draw(S.DC, 1, 1, 2), PIX_SUCCESS);
    EXPECT_EQ(S.At(8, 8), 0xFF0000u);
    EXPECT_EQ(S.At(0, 8), EffectBackground);
    ASSERT_EQ(P.Draw(S.DC, 1, 1, 4), PIX_SUCCESS);
    EXPECT_EQ(S.At(0, 8), 0xFF0000u);
    EXPECT_EQ(S.Image.pixel(2, 2) & 0xFFFFFF, EffectBackground);
}

// A transparent picture leaves the device's pixels where it has its transparent colour.
TEST_F(TPictureEffect, TransparentColourKeepsTheBackground) {
    TEffectSurface S;
    TPixEffectPainter P;
    ASSERT_EQ(P.StartBitmap(S.DC, &Bitmap, nullptr, nullptr, Dst, Dst, true, PixTestColor(0, 0)), PIX_SUCCESS);
    TEffectSettings E;
    E.Effect = 7000;
    E.Grain = 4;
    P.SetEffect(E);
    ASSERT_EQ(P.Draw(S.DC, 1, 1, P.StepCount()), PIX_SUCCESS);
    EXPECT_EQ(S.At(0, 0), EffectBackground);
    EXPECT_EQ(S.At(1, 0), PicturePixel(1, 0));
    EXPECT_EQ(S.At(15, 15), PicturePixel(15, 15));
}

} // namespace
