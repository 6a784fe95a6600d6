#include "ImagingTestSupport.h"

#include "platform/pix/PixProcess.h"

#include <gtest/gtest.h>


namespace {

const TImageCommand Commands[] = {
    {"Oilify", [](TPixImage& I) { return I.Oilify(3); }},
    {"AddNoise", [](TPixImage& I) { return I.AddNoise(100, CHANNEL_MASTER); }},
    {"Average", [](TPixImage& I) { return I.Average(3); }},
    {"Contrast", [](TPixImage& I) { return I.Contrast(100); }},
    {"Emboss", [](TPixImage& I) { return I.Emboss(EMBOSS_N, 100); }},
    {"Fill", [](TPixImage& I) { return I.Fill(0x00FF00); }},
    {"GammaCorrect", [](TPixImage& I) { return I.GammaCorrect(150); }},
    {"Hue", [](TPixImage& I) { return I.Hue(90); }},
    {"Intensity", [](TPixImage& I) { return I.Intensity(100); }},
    {"Invert", [](TPixImage& I) { return I.Invert(); }},
    {"Median", [](TPixImage& I) { return I.Median(3); }},
    {"Mosaic", [](TPixImage& I) { return I.Mosaic(3); }},
    {"Posterize", [](TPixImage& I) { return I.Posterize(2); }},
    {"Saturation", [](TPixImage& I) { return I.Saturation(100); }},
    {"Sharpen", [](TPixImage& I) { return I.Sharpen(100); }},
    {"SpatialFilter", [](TPixImage& I) { return I.SpatialFilter(FLT_SOBEL_H); }},
    {"StretchIntensity", [](TPixImage& I) { return I.StretchIntensity(); }},
    {"Binary", [](TPixImage& I) { return I.IntensityDetect(128, 255, 0, 0xFFFFFF, CHANNEL_MASTER); }},
};

}  // namespace

TEST(PixMainFilters, WithoutAPictureEachCommandReportsMinusTwoUnderItsName) {
    for (const auto& C : Commands) ExpectNoPictureReported(C);
}

TEST(PixMainFilters, CommandsChangeThePageAndPassArgumentsUnchecked) {
    for (const auto& C : Commands) {
        TPixImage I(nullptr);
        TBitmapHandleRecord B = TestPage(6, 5);
        ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
        EXPECT_EQ(C.Run(I), PIX_SUCCESS) << C.Name;
        EXPECT_FALSE(I.Processing()) << C.Name;
    }
    TPixImage I(nullptr);
    TBitmapHandleRecord B = TestPage(6, 5);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    I.SetEnableMethodErrors(false);
    ASSERT_EQ(I.Invert(), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 3), ~TestColor(0, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(I.Median(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(I.Posterize(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(I.GammaCorrect(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 3), ~TestColor(0, 2, 3) & 0xFFFFFF);
    Pix_FreeBitmap(&B);
}

TEST(PixMainFilters, CombineCopiesOntoThePageAndWantsAPage) {
    TBitmapHandleRecord Source = TestPage(3, 2, 1);
    TPixImage I(nullptr);
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(I.Combine(0, 0, 3, 2, &Source, 0, 0, CB_OP_COPY), PIX_ERROR_INV_PARAMETER);
    TBitmapHandleRecord B = TestPage(6, 5);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    ASSERT_EQ(I.Combine(2, 1, 3, 2, &Source, 0, 0, CB_OP_COPY), PIX_SUCCESS);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 1), TestColor(1, 0, 0));
    EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), TestColor(0, 1, 1));
    Pix_FreeBitmap(&Source);
}
