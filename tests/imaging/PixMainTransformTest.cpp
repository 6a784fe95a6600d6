/*
 * Checks the control's picture transforms by reading pixels, sizes and view perspective back from
 * its bitmap. Pages come from TestPage, and TestColor(page, x, y) tells which source pixel ended
 * up where, so one pixel is enough to prove a direction. The cases also pin the error side: what a
 * control without a picture reports, and a refusal that raises even with method errors off. Angles
 * for Rotate and Shear are in hundredths of a degree, while FastRotate takes whole degrees.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixProcess.h"
#include "platform/pix/PixRegion.h"

#include <gtest/gtest.h>


namespace {

void ShowTransformPage(TPixImage& I, int32_t Width, int32_t Height) {
    TBitmapHandleRecord B = TestPage(Width, Height);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    // The tests read the picture after this release, so the control must hold its own copy.
    Pix_FreeBitmap(&B);
}

}  // namespace

TEST(PixMainTransform, WithoutAPictureEachTransformReportsMinusTwo) {
    const TImageCommand Commands[] = {
        {"Reverse", [](TPixImage& I) { return I.Reverse(); }},
        {"Flip", [](TPixImage& I) { return I.Flip(); }},
        {"Shear", [](TPixImage& I) { return I.Shear(1000, true, 0); }},
        {"Rotate", [](TPixImage& I) { return I.Rotate(9000, ROTATE_RESIZE, 0); }},
        {"FastRotate", [](TPixImage& I) { return I.FastRotate(90); }},
    };
    for (const auto& C : Commands) ExpectNoPictureReported(C);
}

TEST(PixMainTransform, TransformsChangeThePage) {
    // The steps build on each other. Reverse brings column 5 to column 0, then Flip brings row 3
    // to row 0, so the corner shows source pixel (5, 3).
    TPixImage I(nullptr);
    ShowTransformPage(I, 6, 4);
    ASSERT_EQ(I.Reverse(), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 1), TestColor(0, 5, 1));
    ASSERT_EQ(I.Flip(), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 0), TestColor(0, 5, 3));
    ASSERT_EQ(I.Rotate(9000, ROTATE_RESIZE, 0), PIX_SUCCESS);
    EXPECT_EQ(I.BitmapWidth(), 4);
    EXPECT_EQ(I.BitmapHeight(), 6);
    ASSERT_EQ(I.FastRotate(90), PIX_SUCCESS);
    // FastRotate only changes how the page is viewed: BitmapWidth answers 6 while the stored
    // bitmap stays 4 wide and 6 high. Shear works on the stored rows, hence 4 + 5 below, one extra
    // column for each row after the first.
    EXPECT_EQ(I.Bitmap()->ViewPerspective, RIGHT_TOP);
    EXPECT_EQ(I.BitmapWidth(), 6);
    ASSERT_EQ(I.Shear(4500, true, clWhite), PIX_SUCCESS);
    EXPECT_EQ(I.Bitmap()->Width, 4 + 5);
    EXPECT_FALSE(I.Processing());
}

// Shear fills the corners it opens with FillColor, but with black while the page has a region.
TEST(PixMainTransform, ShearFillsWithTheColourUnlessThePageHasARegion) {
    const struct {
        bool Region;
        TColor Fill;
        uint32_t Corner;
    } Cases[] = {{false, clWhite, 0xFFFFFF}, {false, 0x0000FF, 0x0000FF}, {true, clWhite, 0}, {true, 0x0000FF, 0}};
    for (const auto& C : Cases) {
        TPixImage I(nullptr);
        ShowTransformPage(I, 6, 4);
        if (C.Region) {
            const TRect R(1, 1, 3, 3);
            const RGNXFORM Same;
            ASSERT_EQ(Pix_SetBitmapRgnRect(I.Bitmap(), &Same, &R, PIX_RGN_SET), PIX_SUCCESS);
        }
        ASSERT_EQ(I.Shear(4500, true, C.Fill), PIX_SUCCESS);
        // The page is 6 wide and 4 high, so 45 degrees adds 3 columns: 6 + 3 = 9.
        ASSERT_EQ(I.Bitmap()->Width, 4 + 5);
        // At 45 degrees each row starts one pixel further right: the opened corner is left of it.
        EXPECT_EQ(PixelOf(*I.Bitmap(), 0, 1), C.Corner) << C.Region << " " << C.Fill;
        EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), TestColor(0, 0, 1)) << C.Region << " " << C.Fill;
    }
}

TEST(PixMainTransform, FastRotateRefusesADragFloaterRegionEvenWithoutMethodErrors) {
    TPixImage I(nullptr);
    ShowTransformPage(I, 6, 4);
    // With method errors off a failure would normally just be returned. This refusal must raise
    // all the same, still set LastError, and leave the view as it was.
    I.SetEnableMethodErrors(false);
    I.SetEnableFloater(true);
    const TRect R(1, 1, 3, 3);
    const RGNXFORM Same;
    ASSERT_EQ(Pix_SetBitmapRgnRect(I.Bitmap(), &Same, &R, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_THROW(I.FastRotate(90), EPixImageError);
    EXPECT_EQ(I.LastError(), PIX_ERROR_FEATURE_NOT_SUPPORTED);
    EXPECT_EQ(I.Bitmap()->ViewPerspective, TOP_LEFT);
}
