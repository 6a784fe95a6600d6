#include "platform/win/GdiGradient.h"

#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

struct TWashCase {
    int Style;
    // Expected colours at the first and last column (horizontal) or row (vertical), and in the
    // middle along the same axis.
    COLORREF First, Last, Middle;
    bool Horizontal;
};

TEST(GdiGradient, WashEndsForEveryStyle) {
    const TWashCase Cases[] = {
        {gwSolid, Red, Red, Red, true},
        {gwSolid, Red, Red, Red, false},
        {gwHorizontal, Red, Blue, RGB(128, 0, 128), true},
        {gwHorizontalCylinder, Red, Red, Blue, true},
        {gwVertical, Red, Blue, RGB(128, 0, 128), false},
        {gwVerticalCylinder, Red, Red, Blue, false},
        {99, Red, Red, Red, true},
    };
    for (const TWashCase& C : Cases) {
        SCOPED_TRACE(C.Style);
        TGdiSurface S(41, 41);
        FillGradientWash(S.DC, TRect(0, 0, 41, 41), Red, Blue, C.Style);
        auto At = [&](int I) { return C.Horizontal ? S.At(I, 20) : S.At(20, I); };
        EXPECT_EQ(At(0), C.First);
        EXPECT_EQ(At(40), C.Last);
        const COLORREF M = At(20);
        EXPECT_NEAR(GetRValue(M), GetRValue(C.Middle), 8);
        EXPECT_NEAR(GetBValue(M), GetBValue(C.Middle), 8);
        // Across the gradient the colour does not change.
        EXPECT_EQ(C.Horizontal ? S.At(7, 0) : S.At(0, 7), C.Horizontal ? S.At(7, 40) : S.At(40, 7));
    }
}

TEST(GdiGradient, WashStaysInsideItsRectangle) {
    TGdiSurface S(20, 20, RGB(0, 255, 0));
    FillGradientWash(S.DC, TRect(5, 5, 15, 15), Red, Blue, gwVertical);
    EXPECT_EQ(S.At(4, 10), RGB(0, 255, 0));
    EXPECT_EQ(S.At(15, 10), RGB(0, 255, 0));
    EXPECT_EQ(S.At(10, 5), Red);
    EXPECT_EQ(S.At(10, 14), Blue);
    EXPECT_EQ(S.At(10, 15), RGB(0, 255, 0));
}

TEST(GdiGradient, GradientFillRectangles) {
    TGdiSurface S(10, 4);
    TRIVERTEX V[2];
    V[0].x = 10; V[0].y = 0; V[0].Red = 0xFF00;   // given right to left: red stays at the right
    V[1].x = 0; V[1].y = 4; V[1].Blue = 0xFF00;
    const GRADIENT_RECT M{0, 1};
    EXPECT_EQ(GradientFill(S.DC, V, 2, &M, 1, GRADIENT_FILL_RECT_H), 1);
    EXPECT_EQ(S.At(9, 2), Red);
    EXPECT_EQ(S.At(0, 2), Blue);
    // Bad vertex index and bad mode are refused.
    const GRADIENT_RECT Bad{0, 2};
    EXPECT_EQ(GradientFill(S.DC, V, 2, &Bad, 1, GRADIENT_FILL_RECT_H), 0);
    EXPECT_EQ(GradientFill(S.DC, V, 2, &M, 1, 7), 0);
}

}  // namespace
