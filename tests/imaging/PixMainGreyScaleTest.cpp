#include "ImagingTestSupport.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixErrors.h"

#include <gtest/gtest.h>

// Grey scale is ColorRes to 8 bits with a grey ramp as the user palette: each pixel takes its
// luma with the BT.601 weights, any of the 256 levels.
TEST(PixMainGreyScale, AGreyRampUserPaletteGivesEveryPixelItsLuma) {
    // 0x00BBGGRR and the grey level each becomes.
    const uint32_t Colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF,
                               0x010101, 0x000000, 0x808080, 0x0A1420};
    const uint32_t Levels[] = {76, 150, 29, 255, 1, 0, 128, 22};
    TBitmapHandleRecord B = TestPage(8, 1);
    for (int32_t X = 0; X < 8; ++X) {
        uint8_t* P = PixBitmapRow(B, 0) + X * 3;
        P[0] = uint8_t(Colors[X] >> 16); // blue
        P[1] = uint8_t(Colors[X] >> 8);
        P[2] = uint8_t(Colors[X]);
    }
    TPixImage I(nullptr);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    for (int32_t Level = 0; Level < 256; ++Level)
        I.SetUserPalette(Level, TColor(Level * 0x010101));
    ASSERT_EQ(I.ColorRes(8, CRF_USERPALETTE, 0, 256), PIX_SUCCESS);
    ASSERT_EQ(I.Bitmap()->BitsPerPixel, 8);
    for (int32_t X = 0; X < 8; ++X)
        EXPECT_EQ(PixelOf(*I.Bitmap(), X, 0), Levels[X] * 0x010101) << X;
}
