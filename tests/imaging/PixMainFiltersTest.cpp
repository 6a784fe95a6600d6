/*
 * Runs the filter commands of TPixImage through GoogleTest, first with no picture loaded and then
 * on a small page of known pixels. For the second part a table pairs a command with a predicate on
 * the result, and the loop feeds both from a fresh copy of the same fixture. A predicate states a
 * tendency or relation rather than a full expected image, so it tolerates rounding in the engine.
 * Two further tests cover refused arguments and combining a second bitmap onto the page.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixProcess.h"

#include <gtest/gtest.h>

#include <functional>


namespace {

// Apart from Hue, which gets 90 here and 120 there, these are the same calls that PixelCases
// expects to succeed on a loaded page. A failure in this table therefore comes from the missing
// picture and not from the arguments.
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

namespace {

// The fixture of the pixel table: a 9 x 9 field of one colour with a white pixel in its middle.
constexpr int32_t SpotSide = 9, SpotMid = 4;
// The three channels differ, and none is 0 or 255, so a filter can push each one up or down and
// can widen the red to blue distance of 120.
constexpr uint32_t SpotField = 0x003C5AB4;  // red 180, green 90, blue 60
constexpr uint32_t SpotWhite = 0x00FFFFFF;

// The caller owns the returned bitmap and must release it with Pix_FreeBitmap. TestPage supplies
// the storage; its own pattern is overwritten completely.
TBitmapHandleRecord SpotPage() {
    TBitmapHandleRecord B = TestPage(SpotSide, SpotSide);
    for (int32_t Y = 0; Y < SpotSide; ++Y)
        for (int32_t X = 0; X < SpotSide; ++X) {
            const uint32_t C = X == SpotMid && Y == SpotMid ? SpotWhite : SpotField;
            // Three bytes per pixel, blue first: a field pixel is stored as 60, 90, 180. Going
            // through PixBitmapRow for each row avoids assuming that rows follow each other
            // without padding.
            uint8_t* P = PixBitmapRow(B, Y) + X * 3;
            P[0] = static_cast<uint8_t>(C >> 16);
            P[1] = static_cast<uint8_t>(C >> 8);
            P[2] = static_cast<uint8_t>(C);
        }
    return B;
}

// The channel helpers return int so that differences such as red minus blue stay signed instead of
// wrapping round.
int RedOf(uint32_t C) { return static_cast<int>(C & 0xFF); }
int GreenOf(uint32_t C) { return static_cast<int>((C >> 8) & 0xFF); }
int BlueOf(uint32_t C) { return static_cast<int>((C >> 16) & 0xFF); }

// The processed page as the property reads it: the pixel in the field's corner, the spot, and
// the spot's left neighbour.
struct TFiltered {
    // Only a reference, so the bitmap must outlive this view; the test builds it as a temporary
    // inside one expression.
    const TBitmapHandleRecord& B;
    uint32_t At(int32_t X, int32_t Y) const { return PixelOf(B, X, Y); }
    // One pixel in from the edge: a 3 x 3 window here covers 0 to 2 in both directions, which
    // stays on the page and does not reach the spot at 4.
    uint32_t Corner() const { return At(1, 1); }
    uint32_t Spot() const { return At(SpotMid, SpotMid); }
    uint32_t Next() const { return At(SpotMid - 1, SpotMid); }
    // Counts pixels that differ from the fixture, so an untouched SpotPage gives 0.
    int Changed() const {
        int N = 0;
        for (int32_t Y = 0; Y < SpotSide; ++Y)
            for (int32_t X = 0; X < SpotSide; ++X)
                N += At(X, Y) != (X == SpotMid && Y == SpotMid ? SpotWhite : SpotField);
        return N;
    }
};

// Holds must be false for the untouched fixture, which the test checks before it calls Run.
// Property is only the wording for a failure message.
struct TPixelCase {
    const char* Name;
    std::function<int32_t(TPixImage&)> Run;
    const char* Property;
    std::function<bool(const TFiltered&)> Holds;
};

// Some rows depend on the fixture's numbers. Invert masks the complement because ~ also sets the
// top byte: 0x3C5AB4 becomes 0xC3A54B. SpatialFilter looks at the pixel above the spot, since at
// the spot itself the rows above and below are equal and a Sobel difference cancels out. Binary
// relies on the field's channel mean, 110, lying below 128 while white is 255.
const TPixelCase PixelCases[] = {
    {"Oilify", [](TPixImage& I) { return I.Oilify(3); }, "the lone spot takes the field's colour",
     [](const TFiltered& R) { return R.Spot() == SpotField; }},
    {"Median", [](TPixImage& I) { return I.Median(3); }, "the lone spot takes the field's colour",
     [](const TFiltered& R) { return R.Spot() == SpotField; }},
    {"Average", [](TPixImage& I) { return I.Average(3); }, "the spot spreads into its neighbour and fades",
     [](const TFiltered& R) {
         // In a plain 3 x 3 mean, one white pixel among nine lifts red to about 188, green to 108
         // and blue to 82.
         return RedOf(R.Next()) > 180 && GreenOf(R.Next()) > 90 && BlueOf(R.Next()) > 60 && R.Spot() != SpotWhite;
     }},
    {"Mosaic", [](TPixImage& I) { return I.Mosaic(3); }, "the spot's 3 x 3 tile is one blend of spot and field",
     [](const TFiltered& R) {
         // Tiles of three counted from 0 put the spot in the tile from 3 to 5, so (3,3) and (5,5)
         // are its opposite corners and (2,2) already belongs to the next tile.
         return R.At(3, 3) == R.Spot() && R.At(5, 5) == R.Spot() && R.Spot() != SpotWhite && R.Spot() != SpotField &&
                R.At(2, 2) == SpotField;
     }},
    {"AddNoise", [](TPixImage& I) { return I.AddNoise(100, CHANNEL_MASTER); }, "pixels of the field change",
     [](const TFiltered& R) { return R.Changed() > 0; }},
    {"Contrast", [](TPixImage& I) { return I.Contrast(100); }, "the field's channels move apart",
     [](const TFiltered& R) { return RedOf(R.Corner()) - BlueOf(R.Corner()) > 180 - 60; }},
    {"Emboss", [](TPixImage& I) { return I.Emboss(EMBOSS_N, 100); }, "the flat field becomes the relief's grey",
     [](const TFiltered& R) {
         return RedOf(R.Corner()) == GreenOf(R.Corner()) && GreenOf(R.Corner()) == BlueOf(R.Corner());
     }},
    {"Fill", [](TPixImage& I) { return I.Fill(0x00FF00); }, "every pixel is the fill colour",
     [](const TFiltered& R) { return R.Corner() == 0x00FF00 && R.Spot() == 0x00FF00; }},
    {"GammaCorrect", [](TPixImage& I) { return I.GammaCorrect(150); }, "the field brightens, white stays",
     [](const TFiltered& R) {
         // White staying white is true before the command too; the brighter field is what makes
         // this property fail on the fixture.
         return RedOf(R.Corner()) > 180 && GreenOf(R.Corner()) > 90 && BlueOf(R.Corner()) > 60 && R.Spot() == SpotWhite;
     }},
    {"Hue", [](TPixImage& I) { return I.Hue(120); }, "the red field turns green",
     [](const TFiltered& R) {
         // The field's hue is 15 degrees; a third of a turn brings it to 135, well inside the
         // sector from 60 to 180 where green leads.
         return GreenOf(R.Corner()) > RedOf(R.Corner()) && GreenOf(R.Corner()) > BlueOf(R.Corner());
     }},
    {"Intensity", [](TPixImage& I) { return I.Intensity(100); }, "every channel of the field brightens",
     [](const TFiltered& R) { return RedOf(R.Corner()) > 180 && GreenOf(R.Corner()) > 90 && BlueOf(R.Corner()) > 60; }},
    {"Invert", [](TPixImage& I) { return I.Invert(); }, "each channel becomes 255 less itself",
     [](const TFiltered& R) { return R.Corner() == (~SpotField & 0xFFFFFF) && R.Spot() == 0; }},
    {"Posterize", [](TPixImage& I) { return I.Posterize(2); }, "every channel is 0 or 255",
     [](const TFiltered& R) {
         for (int C : {RedOf(R.Corner()), GreenOf(R.Corner()), BlueOf(R.Corner())})
             if (C != 0 && C != 255) return false;
         return R.Corner() != SpotField;
     }},
    {"Saturation", [](TPixImage& I) { return I.Saturation(100); }, "the field's channels spread",
     [](const TFiltered& R) { return RedOf(R.Corner()) - BlueOf(R.Corner()) > 180 - 60; }},
    {"Sharpen", [](TPixImage& I) { return I.Sharpen(100); }, "the spot's neighbour darkens against it",
     [](const TFiltered& R) { return RedOf(R.Next()) < 180 && R.Corner() == SpotField; }},
    {"SpatialFilter", [](TPixImage& I) { return I.SpatialFilter(FLT_SOBEL_H); },
     "the flat field has no edge, the spot has",
     [](const TFiltered& R) { return R.Corner() == 0 && R.At(SpotMid, SpotMid - 1) != 0; }},
    {"StretchIntensity", [](TPixImage& I) { return I.StretchIntensity(); }, "the field's range widens",
     [](const TFiltered& R) { return RedOf(R.Corner()) - BlueOf(R.Corner()) > 180 - 60; }},
    {"Binary", [](TPixImage& I) { return I.IntensityDetect(128, 255, 0, 0xFFFFFF, CHANNEL_MASTER); },
     "the bright spot is inside the range, the darker field outside",
     [](const TFiltered& R) { return R.Spot() == 0 && R.Corner() == 0xFFFFFF; }},
};

}  // namespace

// Each command changes the page's pixels as its filter does: a property of the result that the
// fixture itself lacks.
TEST(PixMainFilters, EachCommandChangesThePixelsAsItsFilterDoes) {
    for (const auto& C : PixelCases) {
        TPixImage I(nullptr);
        TBitmapHandleRecord B = SpotPage();
        // Guards the table itself: a property that already holds would let a command that does
        // nothing pass.
        EXPECT_FALSE(C.Holds(TFiltered{B})) << C.Name << " holds before the command: " << C.Property;
        ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
        // Released before the command runs, so everything below relies on the image holding its
        // own pixels.
        Pix_FreeBitmap(&B);
        EXPECT_EQ(C.Run(I), PIX_SUCCESS) << C.Name;
        EXPECT_FALSE(I.Processing()) << C.Name;
        EXPECT_TRUE(C.Holds(TFiltered{*I.Bitmap()})) << C.Name << ": " << C.Property;
    }
}

// Arguments go to the engine unchecked: what it refuses comes back and leaves the page alone.
TEST(PixMainFilters, RefusedArgumentsLeaveThePage) {
    TPixImage I(nullptr);
    TBitmapHandleRecord B = TestPage(6, 5);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    // Turned off ahead of the calls meant to fail, because the test reads the error from their
    // return values.
    I.SetEnableMethodErrors(false);
    EXPECT_EQ(I.Median(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(I.Posterize(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(I.GammaCorrect(0), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 3), TestColor(0, 2, 3));
    Pix_FreeBitmap(&B);
}

TEST(PixMainFilters, CombineCopiesOntoThePageAndWantsAPage) {
    TBitmapHandleRecord Source = TestPage(3, 2, 1);
    TPixImage I(nullptr);
    I.SetEnableMethodErrors(false);
    // Has to come before SetBitmap, as it checks the refusal while there is no page.
    EXPECT_EQ(I.Combine(0, 0, 3, 2, &Source, 0, 0, CB_OP_COPY), PIX_ERROR_INV_PARAMETER);
    TBitmapHandleRecord B = TestPage(6, 5);
    ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
    Pix_FreeBitmap(&B);
    // The target covers columns 2 to 4 and rows 1 to 2, which fits inside the 6 x 5 page.
    ASSERT_EQ(I.Combine(2, 1, 3, 2, &Source, 0, 0, CB_OP_COPY), PIX_SUCCESS);
    // Source and page use different test patterns, 1 and 0, so the colour tells which bitmap a
    // pixel came from. Source (0,0) lands on (2,1), and (1,1), just left of the target, keeps the
    // page's colour.
    EXPECT_EQ(PixelOf(*I.Bitmap(), 2, 1), TestColor(1, 0, 0));
    EXPECT_EQ(PixelOf(*I.Bitmap(), 1, 1), TestColor(0, 1, 1));
    Pix_FreeBitmap(&Source);
}
