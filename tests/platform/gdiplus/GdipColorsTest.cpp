// The colour helpers: ARGB conversion, mixing, darkening, the RGB literal order.
#include "platform/gdiplus/GdipColors.h"

#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

using namespace GdipColors;

// A colour holds red in its lowest byte, ARGB holds blue there, so the outer bytes swap and green
// stays: 0x123456 becomes 0x563412 under an alpha of 0xFF.
TEST(GdipColors, ColorToARGBMovesRedAndBlueAndIsOpaque) {
    EXPECT_EQ(ColorToARGB(255), 0xFFFF0000u);
    EXPECT_EQ(ColorToARGB(0xFF0000), 0xFF0000FFu);
    EXPECT_EQ(ColorToARGB(0x00FF00), 0xFF00FF00u);
    EXPECT_EQ(ColorToARGB(0x123456), 0xFF563412u);
    // A system colour gives its table value, opaque.
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    const uint32_t Expected = 0xFF000000u | ((Face & 0xFF) << 16) | (Face & 0xFF00) | ((Face >> 16) & 0xFF);
    // The high bit marks a system colour whose low part is the table index, so it has to be looked
    // up before the bytes are swapped.
    EXPECT_EQ(ColorToARGB(static_cast<int32_t>(0x80000000u | COLOR_BTNFACE)), Expected);
}

TEST(GdipColors, RGBLiteralBecomesBGROrder) {
    EXPECT_EQ(RGBToColor(0xFF0000), 0x0000FF);
    EXPECT_EQ(RGBToColor(0x0000FF), 0xFF0000);
    EXPECT_EQ(RGBToColor(0x123456), 0x563412);
}

TEST(GdipColors, MixAndBlendRoundHalvesToEven) {
    // Percent is the share of A: 10 percent black in white gives 255 * 0.9 = 229.5 for each
    // channel. Shares outside 0 to 100 count as the nearest limit, so 150 gives A and -5 gives B.
    struct TCase {
        int32_t A, B, Percent, Expected;
    } Cases[] = {
        {0x123456, 0xFFFFFF, 100, 0x123456},
        {0x123456, 0xFFFFFF, 0, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 50, 0x808080},      // 127.5 -> 128
        {0x000001, 0x000000, 50, 0x000000},      // 0.5 -> 0
        {0x000003, 0x000000, 50, 0x000002},      // 1.5 -> 2
        {0x000000, 0xFFFFFF, 10, 0xE6E6E6},      // 229.5 -> 230
        {0x0000FF, 0xFFFFFF, 150, 0x0000FF},
        {0x0000FF, 0xFFFFFF, -5, 0xFFFFFF},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(MixColors(C.A, C.B, C.Percent), C.Expected) << std::hex << C.A << " " << C.B << " " << C.Percent;
        EXPECT_EQ(BlendColor(C.A, C.B, C.Percent), C.Expected);
    }
}

TEST(GdipColors, DarkenLowersChannelsAndLiftsZeros) {
    // The amount is added to each channel: 0x64 is 100, and 100 - 10 = 90 is 0x5A.
    EXPECT_EQ(DarkenColor(0x646464, -10), 0x5A5A5A);
    EXPECT_EQ(DarkenColor(0x640064, 10), 0x640A64);  // only the zero channel moves
    EXPECT_EQ(DarkenColor(0x000000, -10), 0x000000);
    // The amounts come in the order red, green, blue, and red is the lowest byte: 100 - 50 = 0x32,
    // green stays 0x64, blue drops to 0.
    EXPECT_EQ(DarkenColorRGB(0x646464, -50, 0, -100), 0x006432);
}
