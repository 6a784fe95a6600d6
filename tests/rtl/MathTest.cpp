/*
 * Pins down how the number helpers treat halves, signs, a zero divisor and overflow.
 */
#include "rtl/Math.h"

#include <gtest/gtest.h>

TEST(Math, RoundHalvesToEven) {
    const struct { double X; int64_t Expected; } Cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},
    };
    for (const auto& C : Cases) EXPECT_EQ(Round(C.X), C.Expected) << C.X;
}

// 3 * 5 / 2 is 7.5 and gives 8. The product may exceed 32 bits, as 2147483647 * 2 / 2 shows, but a
// result that does not fit, or a divisor of 0, gives -1.
TEST(Math, MulDivRoundsHalvesAwayFromZero) {
    const struct { int32_t N, Num, Den, Expected; } Cases[] = {
        {3, 5, 2, 8},   {-3, 5, 2, -8}, {3, -5, 2, -8}, {-3, -5, 2, 8}, {3, 5, -2, -8},
        {10, 1, 3, 3},  {2, 1, 3, 1},   {7, 3, 0, -1},  {0, 5, 2, 0},   {2147483647, 2, 2, 2147483647},
        {2147483647, 2, 1, -1},
    };
    for (const auto& C : Cases) EXPECT_EQ(MulDiv(C.N, C.Num, C.Den), C.Expected) << C.N << "*" << C.Num << "/" << C.Den;
}

// Both cut towards zero, so the fraction keeps the sign: -2.75 splits into -2 and -0.75.
TEST(Math, TruncAndFrac) {
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Min(3, 4), 3);
    EXPECT_EQ(Max(3.5, 2.0), 3.5);
}
