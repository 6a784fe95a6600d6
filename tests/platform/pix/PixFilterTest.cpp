/*
 * Runs the picture filters and colour changes on small pictures built in memory and compares whole
 * channels with fixed tables, with a slow sorting reference or with values that can be worked out
 * by hand. Grey values travel as rows of ints: they are written into a bitmap, a Pix_ call changes
 * that bitmap in place, and Channel reads one byte per pixel back. Because the calls work in
 * place, each table case gets a fresh bitmap. The test that makes a bitmap also frees it, after
 * its last read.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixProcess.h"
#include "platform/pix/PixStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using TGrey = std::vector<std::vector<int>>;

// A 24-bit picture whose three channels all hold the given grey values.
TBitmapHandleRecord GreyBitmap(const TGrey& Grey) {
    // Grey needs at least one row, and rows no shorter than the first: Grey[0] sets the width and
    // the copy loop indexes without checks.
    const int32_t H = static_cast<int32_t>(Grey.size()), W = static_cast<int32_t>(Grey[0].size());
    TBitmapHandleRecord B;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, W, H, 24, ORDER_BGR, nullptr, 0, nullptr, 0), PIX_SUCCESS);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) std::fill_n(PixBitmapRow(B, Y) + X * 3, 3, static_cast<uint8_t>(Grey[Y][X]));
    // The caller now owns the pixels and has to pass the record to Pix_FreeBitmap.
    return B;
}

// C is a byte offset within the pixel: under ORDER_BGR 0 is blue, 1 green, 2 red, and 3 the alpha
// of a 32-bit picture. B needs at least 8 bits per pixel, since below that BitsPerPixel / 8 is 0
// and every X would read the same byte.
TGrey Channel(const TBitmapHandleRecord& B, int32_t C) {
    TGrey G(static_cast<size_t>(B.Height), std::vector<int>(static_cast<size_t>(B.Width)));
    for (int32_t Y = 0; Y < B.Height; ++Y)
        for (int32_t X = 0; X < B.Width; ++X) G[Y][X] = PixBitmapRow(B, Y)[X * (B.BitsPerPixel / 8) + C];
    return G;
}

// The standard fixes the number sequence of mt19937, so a seed gives the same picture with every
// library. A uniform_int_distribution would not promise that, hence the plain remainder.
TGrey Random(int32_t W, int32_t H, uint32_t Seed) {
    std::mt19937 Gen(Seed);
    TGrey G(static_cast<size_t>(H), std::vector<int>(static_cast<size_t>(W)));
    for (auto& Row : G)
        for (auto& V : Row) V = static_cast<int>(Gen() % 256);
    return G;
}

// Median of the Dim x Dim neighbourhood, edges repeated, by sorting.
TGrey BruteMedian(const TGrey& G, int32_t Dim) {
    // Lo is the number of cells before the pixel. Dim 3 gives 1 and offsets -1 to 1; Dim 4 also
    // gives 1 but offsets -1 to 2, so an even window reaches one cell further right and down.
    const int32_t H = static_cast<int32_t>(G.size()), W = static_cast<int32_t>(G[0].size()), Lo = (Dim - 1) / 2;
    TGrey Out = G;
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            // Clamped coordinates count edge pixels more than once. At the top left of Five with
            // Dim 3 the window holds 12 four times, 11 and 200 twice each and 13 once, so the
            // median is 12.
            std::vector<int> V;
            for (int32_t J = 0; J < Dim; ++J)
                for (int32_t I = 0; I < Dim; ++I)
                    V.push_back(G[std::clamp(Y - Lo + J, 0, H - 1)][std::clamp(X - Lo + I, 0, W - 1)]);
            std::sort(V.begin(), V.end());
            // An even count takes the lower of the two middle values: Dim 2 sorts 4 values and
            // picks index 1, Dim 3 sorts 9 and picks index 4.
            Out[Y][X] = V[(V.size() - 1) / 2];
        }
    return Out;
}

// Lone outliers (200, 250 and 0) sit among values below 20, and the lower right rises to 120, so
// both medians and edge kernels have something to act on.
const TGrey Five = {{12, 200, 14, 15, 16}, {11, 13, 250, 17, 18}, {10, 0, 12, 19, 40}, {9, 11, 13, 60, 80},
                    {8, 10, 90, 100, 120}};

}  // namespace

TEST(PixFilter, GoldenFixtures) {
    const struct {
        const char* Name;
        std::function<int32_t(TBitmapHandleRecord*)> Run;
        // The Sobel rows follow from weights 1 2 1 on the row below minus the row above, edges
        // repeated and the result limited to 0 to 255. For the fourth pixel of the top row that is
        // (250 + 34 + 18) - (14 + 30 + 16) = 242; the first gives 46 - 236, which becomes 0.
        TGrey Expected;
    } Cases[] = {
        {"median 3", [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, 3); },
         {{12, 14, 15, 16, 16}, {11, 12, 15, 17, 18}, {10, 11, 13, 19, 40}, {9, 10, 13, 60, 80}, {9, 10, 60, 90, 100}}},
        {"median 5", [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, 5); },
         {{12, 13, 15, 16, 16}, {12, 12, 15, 16, 17}, {11, 12, 15, 18, 40}, {10, 11, 17, 40, 80}, {9, 10, 19, 80, 90}}},
        {"sobel", [](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, FLT_SOBEL_H); },
         {{0, 0, 255, 242, 8}, {0, 0, 0, 30, 76}, {0, 0, 0, 0, 229}, {4, 96, 247, 255, 255}, {0, 74, 193, 197, 160}}},
    };
    for (const auto& C : Cases) {
        TBitmapHandleRecord B = GreyBitmap(Five);
        ASSERT_EQ(C.Run(&B), PIX_SUCCESS) << C.Name;
        for (int32_t Ch = 0; Ch < 3; ++Ch) EXPECT_EQ(Channel(B, Ch), C.Expected) << C.Name << " channel " << Ch;
        Pix_FreeBitmap(&B);
    }
}

TEST(PixFilter, MedianMatchesSortingOnBandedPictures) {
    // Tall enough to run in several bands; 3 uses the exchange network, the others histograms.
    for (int32_t Dim : {2, 3, 4, 7}) {
        // Dim doubles as the seed, so each window size meets a different picture.
        const TGrey G = Random(37, 300, static_cast<uint32_t>(Dim));
        TBitmapHandleRecord B = GreyBitmap(G);
        ASSERT_EQ(Pix_MedianFilterBitmap(&B, Dim), PIX_SUCCESS);
        // One channel is enough here, as GreyBitmap writes the same value to all three.
        EXPECT_EQ(Channel(B, 1), BruteMedian(G, Dim)) << Dim;
        Pix_FreeBitmap(&B);
    }
}

// The 3 x 3 median, channel by channel, against sorting on noisy pictures with hard edges: sizes
// down to one pixel, odd widths, rows shorter and longer than the sixteen bytes taken at once,
// pictures tall enough for several bands; a 32-bit picture keeps its alpha.
TEST(PixFilter, Median3MatchesSortingOnEverySize) {
    const struct {
        int32_t W, H;
    } Sizes[] = {{1, 1}, {2, 2}, {3, 1}, {1, 5}, {5, 3}, {6, 2}, {7, 7}, {17, 9}, {33, 150}};
    for (int32_t Bits : {24, 32})
        for (const auto& Size : Sizes) {
            SCOPED_TRACE(std::to_string(Size.W) + " x " + std::to_string(Size.H) + ", " + std::to_string(Bits) + " bits");
            // Step is both the bytes per pixel and the number of planes, alpha included.
            const int32_t Step = Bits / 8;
            std::vector<TGrey> Planes;
            for (int32_t C = 0; C < Step; ++C) {
                // C is part of the seed, so the planes differ and a filter that mixed up channels
                // would fail.
                TGrey G = Random(Size.W, Size.H, static_cast<uint32_t>(Size.W * 131 + Size.H * 7 + C));
                // A hard edge down the middle and a bright bar across the picture.
                for (int32_t Y = 0; Y < Size.H; ++Y)
                    for (int32_t X = 0; X < Size.W; ++X) {
                        // The left half drops to 0 to 31. With a width of 1, Size.W / 2 is 0 and
                        // nothing is darkened.
                        if (X < Size.W / 2) G[Y][X] /= 8;
                        // This has to follow the division: the bar lies at 240 to 255 across both
                        // halves, while the other order would darken its left part again.
                        if (Y == Size.H / 2) G[Y][X] = 255 - G[Y][X] / 16;
                    }
                Planes.push_back(std::move(G));
            }
            TBitmapHandleRecord B;
            ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Size.W, Size.H, Bits, ORDER_BGR, nullptr, 0, nullptr, 0),
                      PIX_SUCCESS);
            for (int32_t Y = 0; Y < Size.H; ++Y)
                for (int32_t X = 0; X < Size.W; ++X)
                    for (int32_t C = 0; C < Step; ++C)
                        PixBitmapRow(B, Y)[X * Step + C] = static_cast<uint8_t>(Planes[C][Y][X]);
            ASSERT_EQ(Pix_MedianFilterBitmap(&B, 3), PIX_SUCCESS);
            for (int32_t C = 0; C < 3; ++C) EXPECT_EQ(Channel(B, C), BruteMedian(Planes[C], 3)) << "channel " << C;
            // Planes[3] exists only for 32 bits, so the check must stay inside this condition.
            if (Bits == 32) {
                EXPECT_EQ(Channel(B, 3), Planes[3]) << "alpha";
            }
            Pix_FreeBitmap(&B);
        }
}

TEST(PixFilter, KernelsOnFlatPicturesAndEmbossRelief) {
    // A flat picture: sharpen, average and smoothing keep it; edge kernels give 0; emboss mid grey.
    const TGrey Flat(6, std::vector<int>(7, 77));
    const struct {
        std::function<int32_t(TBitmapHandleRecord*)> Run;
        int Expected;
    } Cases[] = {
        {[](TBitmapHandleRecord* B) { return Pix_SharpenBitmap(B, 1000); }, 77},
        {[](TBitmapHandleRecord* B) { return Pix_SharpenBitmap(B, -1000); }, 77},
        {[](TBitmapHandleRecord* B) { return Pix_AverageFilterBitmap(B, 4); }, 77},
        {[](TBitmapHandleRecord* B) { return Pix_OilifyBitmap(B, 3); }, 77},
        {[](TBitmapHandleRecord* B) { return Pix_MosaicBitmap(B, 4); }, 77},
        {[](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, FLT_LAPLACE_2); }, 0},
        {[](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, FLT_GRADIENT_N + 3); }, 0},
        {[](TBitmapHandleRecord* B) { return Pix_EmbossBitmap(B, EMBOSS_E, 300); }, 128},
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        TBitmapHandleRecord B = GreyBitmap(Flat);
        ASSERT_EQ(Cases[I].Run(&B), PIX_SUCCESS) << I;
        // Flat is 6 rows of 7 pixels, and the expected picture repeats that shape because the
        // vectors compare by size as well as by value.
        EXPECT_EQ(Channel(B, 2), TGrey(6, std::vector<int>(7, Cases[I].Expected))) << I;
        Pix_FreeBitmap(&B);
    }
    // A vertical step lit from the east: the pixels either side of it rise by the step.
    TBitmapHandleRecord B = GreyBitmap({{0, 0, 100, 100}});
    // The expected values fit 128 plus the right neighbour minus the left one, edges repeated.
    // Pixel 1 gives 128 + (100 - 0) = 228, and pixel 3 gives 128 + (100 - 100) = 128.
    ASSERT_EQ(Pix_EmbossBitmap(&B, EMBOSS_E, 100), PIX_SUCCESS);
    EXPECT_EQ(Channel(B, 0), TGrey({{128, 228, 228, 128}}));
    Pix_FreeBitmap(&B);
}

TEST(PixFilter, ColourChanges) {
    const TGrey Ramp = {{0, 60, 128, 200, 255}};
    const struct {
        std::function<int32_t(TBitmapHandleRecord*)> Run;
        // Intensity 200 of 1000 adds 255 * 200 / 1000 = 51, so 60 becomes 111 and 255 stays at the
        // limit. Intensity detection includes both bounds, as 60 and 200 both turn to 255. Greys
        // have neither hue nor saturation, so those two changes must return the ramp.
        TGrey Expected;
    } Cases[] = {
        {[](TBitmapHandleRecord* B) { return Pix_InvertBitmap(B); }, {{255, 195, 127, 55, 0}}},
        {[](TBitmapHandleRecord* B) { return Pix_PosterizeBitmap(B, 2); }, {{0, 0, 255, 255, 255}}},
        {[](TBitmapHandleRecord* B) { return Pix_GammaCorrectBitmap(B, 100); }, Ramp},
        {[](TBitmapHandleRecord* B) { return Pix_ChangeBitmapIntensity(B, 200); }, {{51, 111, 179, 251, 255}}},
        {[](TBitmapHandleRecord* B) { return Pix_ChangeBitmapContrast(B, -1000); }, {{128, 128, 128, 128, 128}}},
        {[](TBitmapHandleRecord* B) { return Pix_ChangeBitmapContrast(B, 1000); }, {{0, 0, 255, 255, 255}}},
        {[](TBitmapHandleRecord* B) { return Pix_ChangeBitmapSaturation(B, -1000); }, Ramp},
        {[](TBitmapHandleRecord* B) { return Pix_ChangeBitmapHue(B, 120); }, Ramp},
        {[](TBitmapHandleRecord* B) { return Pix_IntensityDetectBitmap(B, 60, 200, 0xFFFFFF, 0, CHANNEL_MASTER); },
         {{0, 255, 255, 255, 0}}},
    };
    for (size_t I = 0; I < std::size(Cases); ++I) {
        TBitmapHandleRecord B = GreyBitmap(Ramp);
        ASSERT_EQ(Cases[I].Run(&B), PIX_SUCCESS) << I;
        EXPECT_EQ(Channel(B, 1), Cases[I].Expected) << I;
        Pix_FreeBitmap(&B);
    }
    // Stretch spreads the used range over 0 … 255.
    TBitmapHandleRecord B = GreyBitmap({{50, 100, 150}});
    // The range 50 to 150 maps 100 to 50 * 255 / 100 = 127.5, which is expected to round up to
    // 128.
    ASSERT_EQ(Pix_StretchBitmapIntensity(&B), PIX_SUCCESS);
    EXPECT_EQ(Channel(B, 0), TGrey({{0, 128, 255}}));
    Pix_FreeBitmap(&B);
}

// Stretch spreads the greys a picture shows over 0 … 255, whatever its depth: a palette picture by
// the entries its pixels use, not by every entry of its palette (a grey palette holds all greys).
TEST(PixFilter, StretchSpreadsTheGreysShownAtEveryDepth) {
    const struct {
        int32_t Bits;
        std::vector<int> Shown;  // the grey of each pixel: a palette index of a palette picture
        // For 80, 120 and 161 the middle value is 40 * 255 / 81 = 125.9, so 126. Indices 5, 7 and
        // 9 stand for greys 17 apart per step, giving 34 * 255 / 68 = 127.5 and so 128.
        std::vector<int> Expected;
    } Cases[] = {
        {24, {80, 120, 161}, {0, 126, 255}},
        {8, {80, 120, 161}, {0, 126, 255}},
        {4, {5, 7, 9}, {0, 128, 255}},  // greys 85, 119 and 153 of sixteen
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Bits);
        const int32_t W = static_cast<int32_t>(C.Shown.size());
        TBitmapHandleRecord B;
        if (C.Bits == 24) {
            B = GreyBitmap({C.Shown});
        } else {
            ASSERT_EQ(Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, W, 1, C.Bits, ORDER_BGR, nullptr, 0, nullptr, 0),
                      PIX_SUCCESS);
            TRGBQuad Grey[256];
            PixFillGrayPalette(Grey, 1 << C.Bits);
            // This palette already runs from 0 to 255, so a stretch that counted unused entries
            // would change nothing and the case would fail.
            ASSERT_EQ(Pix_PutBitmapColors(&B, 0, 1 << C.Bits, Grey), PIX_SUCCESS);
            for (int32_t X = 0; X < W; ++X) PixSetPixelIndex(PixBitmapRow(B, 0), C.Bits, X, static_cast<uint32_t>(C.Shown[X]));
        }
        ASSERT_EQ(Pix_StretchBitmapIntensity(&B), PIX_SUCCESS);
        EXPECT_EQ(B.BitsPerPixel, C.Bits);
        std::vector<int> Greys;
        // Reads the colour shown and not the stored index, so one expectation serves palette and
        // true-colour pictures; the low byte is enough for a grey.
        for (int32_t X = 0; X < W; ++X) Greys.push_back(static_cast<int>(PixTestPixel(B, X, 0) & 0xFF));
        EXPECT_EQ(Greys, C.Expected);
        Pix_FreeBitmap(&B);
    }
}

TEST(PixFilter, PalettePicturesChangeTheirPalette) {
    TBitmapHandleRecord B = PixTestBitmap(4, 3, 8);
    const uint32_t Before = PixTestPixel(B, 2, 1);
    ASSERT_EQ(Pix_InvertBitmap(&B), PIX_SUCCESS);
    EXPECT_EQ(B.BitsPerPixel, 8);
    // The complement also sets the top byte, which is no part of the colour, so it is masked off.
    EXPECT_EQ(PixTestPixel(B, 2, 1), ~Before & 0xFFFFFF);
    // A neighbourhood filter works on a true-colour copy.
    ASSERT_EQ(Pix_MedianFilterBitmap(&B, 3), PIX_SUCCESS);
    // The result arrives in the same record, so the single Pix_FreeBitmap below is for the 24-bit
    // picture.
    EXPECT_EQ(B.BitsPerPixel, 24);
    Pix_FreeBitmap(&B);
}

TEST(PixFilter, ArgumentsOutOfRangeAreRefused) {
    // Most entries lie just outside a limit, such as 1001 where 1000 is accepted, or 361 degrees.
    // Each breaks a rule about its arguments and not about the picture, so all share one error
    // code.
    const std::function<int32_t(TBitmapHandleRecord*)> Bad[] = {
        [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, 0); },
        [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, PIX_MAX_FILTER_DIM + 1); },
        [](TBitmapHandleRecord* B) { return Pix_AverageFilterBitmap(B, -3); },
        [](TBitmapHandleRecord* B) { return Pix_OilifyBitmap(B, 1 << 30); },
        [](TBitmapHandleRecord* B) { return Pix_MosaicBitmap(B, 0); },
        [](TBitmapHandleRecord* B) { return Pix_MosaicBitmap(B, PIX_MAX_MOSAIC_DIM + 1); },
        [](TBitmapHandleRecord* B) { return Pix_PosterizeBitmap(B, 0); },
        [](TBitmapHandleRecord* B) { return Pix_PosterizeBitmap(B, 1); },
        [](TBitmapHandleRecord* B) { return Pix_GammaCorrectBitmap(B, 0); },
        [](TBitmapHandleRecord* B) { return Pix_ChangeBitmapContrast(B, 1001); },
        [](TBitmapHandleRecord* B) { return Pix_ChangeBitmapIntensity(B, -1001); },
        [](TBitmapHandleRecord* B) { return Pix_ChangeBitmapSaturation(B, 5000); },
        [](TBitmapHandleRecord* B) { return Pix_ChangeBitmapHue(B, 361); },
        [](TBitmapHandleRecord* B) { return Pix_SharpenBitmap(B, 1001); },
        [](TBitmapHandleRecord* B) { return Pix_EmbossBitmap(B, 8, 100); },
        [](TBitmapHandleRecord* B) { return Pix_EmbossBitmap(B, 0, -1); },
        [](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, 0); },
        [](TBitmapHandleRecord* B) { return Pix_SpatialFilterBitmap(B, FLT_LINESEG_RTOL + 1); },
        [](TBitmapHandleRecord* B) { return Pix_AddBitmapNoise(B, 1001, 0); },
        [](TBitmapHandleRecord* B) { return Pix_AddBitmapNoise(B, 10, 4); },
        [](TBitmapHandleRecord* B) { return Pix_IntensityDetectBitmap(B, 200, 100, 0, 0, 0); },
        [](TBitmapHandleRecord* B) { return Pix_IntensityDetectBitmap(B, 0, 255, 0, 0, -1); },
        [](TBitmapHandleRecord* B) { return Pix_RotateBitmap(B, 100, 0x10, 0); },
        [](TBitmapHandleRecord* B) { return Pix_ShearBitmap(B, 4501, 1, 0); },
        [](TBitmapHandleRecord* B) { return Pix_RotateBitmapViewPerspective(B, 45); },
    };
    for (size_t I = 0; I < std::size(Bad); ++I) {
        TBitmapHandleRecord B = GreyBitmap(Five);
        EXPECT_EQ(Bad[I](&B), PIX_ERROR_INV_PARAMETER) << I;
        // A refusal must come before any pixel is written: the picture still equals its source.
        EXPECT_EQ(Channel(B, 0), Five) << I;
        Pix_FreeBitmap(&B);
        EXPECT_EQ(Bad[I](nullptr), PIX_ERROR_INV_PARAMETER) << I;
    }
    // A record without pixels, passed with otherwise valid arguments, so the error has to name the
    // bitmap and not a parameter.
    TBitmapHandleRecord Empty;
    EXPECT_EQ(Pix_MedianFilterBitmap(&Empty, 3), PIX_ERROR_INV_BITMAP);
    EXPECT_EQ(Pix_InvertBitmap(&Empty), PIX_ERROR_INV_BITMAP);
    EXPECT_EQ(Pix_FlipBitmap(&Empty), PIX_ERROR_INV_BITMAP);
}

TEST(PixFilter, NoiseStaysInRangeAndOnItsChannel) {
    TBitmapHandleRecord B = GreyBitmap(TGrey(200, std::vector<int>(20, 128)));
    ASSERT_EQ(Pix_AddBitmapNoise(&B, 100, CHANNEL_RED), PIX_SUCCESS);
    const TGrey Red = Channel(B, 2);
    EXPECT_EQ(Channel(B, 0), TGrey(200, std::vector<int>(20, 128)));
    // The limit alone would also hold if no noise were added, so at least one pixel has to differ.
    bool Changed = false;
    for (const auto& Row : Red)
        for (int V : Row) {
            // Noise 100 of 1000 allows 255 * 100 / 1000 = 25.5, so whole steps of at most 25. From
            // 128 that stays within 103 to 153, clear of the limits at 0 and 255.
            EXPECT_LE(std::abs(V - 128), 25);
            Changed |= V != 128;
        }
    EXPECT_TRUE(Changed);
    Pix_FreeBitmap(&B);
}
