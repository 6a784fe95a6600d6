/*
 * Writes format options and view settings, reads them back and checks that wrong sizes or modes
 * are refused; the settings persist between calls, so the PDF options are saved first and put back
 * afterwards.
 */
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFormatOptions.h"

#include <gtest/gtest.h>

TEST(PixFormatOptions, SwapInAndBackOut) {
    PDFOPTIONS Saved, Mine;
    ASSERT_EQ(Pix_GetPDFOptions(&Saved, sizeof(Saved)), PIX_SUCCESS);
    Mine.DisplayDepth = 8;
    Mine.UseLibFonts = 0;
    ASSERT_EQ(Pix_SetPDFOptions(&Mine), PIX_SUCCESS);
    PDFOPTIONS Now;
    ASSERT_EQ(Pix_GetPDFOptions(&Now, sizeof(Now)), PIX_SUCCESS);
    EXPECT_EQ(Now.DisplayDepth, 8);
    EXPECT_EQ(Now.UseLibFonts, 0);
    ASSERT_EQ(Pix_SetPDFOptions(&Saved), PIX_SUCCESS);
    // The size passed must suit the record, so 100 is refused where sizeof(Now) was accepted.
    EXPECT_EQ(Pix_GetPDFOptions(&Now, 100), PIX_ERROR_INV_PARAMETER);

    int32_t Mode = -1, W = 0, H = 0;
    ASSERT_EQ(Pix_2DGetViewMode(&Mode), PIX_SUCCESS);
    EXPECT_EQ(Pix_2DSetViewMode(4), PIX_ERROR_INV_PARAMETER);
    ASSERT_EQ(Pix_2DSetViewport(800, 600), PIX_SUCCESS);
    ASSERT_EQ(Pix_2DGetViewport(&W, &H), PIX_SUCCESS);
    EXPECT_EQ(W, 800);
    EXPECT_EQ(H, 600);
    ASSERT_EQ(Pix_2DSetViewport(640, 480), PIX_SUCCESS);

    JBIG2OPTIONS J;
    ASSERT_EQ(Pix_GetJBIG2Options(&J, 17), PIX_SUCCESS);
    // Shows that AdaptivePixel holds signed values.
    EXPECT_EQ(J.AdaptivePixel[1], -1);
    RTFOPTIONS R;
    ASSERT_EQ(Pix_GetRTFOptions(&R, 52), PIX_SUCCESS);
    EXPECT_DOUBLE_EQ(R.PageHeight, 11.69);
    J2KOPTIONS K;
    EXPECT_EQ(Pix_GetDefaultJ2KOptions(&K, 140), PIX_SUCCESS);
    EXPECT_EQ(Pix_SetJ2KOptions(&K), PIX_SUCCESS);
}
