/*
 * Checks colour-depth conversion and resizing of bitmaps against pictures whose pixels are known
 * or can be worked out. The expected values come from a hand-written 2 x 2 picture, the PixTest
 * helpers, or sums done here in plain arithmetic, and are compared with what the Pix_ calls leave
 * in the bitmap. Colours travel as 32-bit values with red in the low byte, so a channel is read by
 * shifting 0, 8 or 16 bits. Pix_SizeBitmap changes its bitmap in place, while Pix_ColorResBitmap
 * can fill a second one. A test that installs a status callback puts the previous one back before
 * it ends.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixResize.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

// Packs red into the low byte, green into the next and blue above them, so Rgb(0, 0, 255) is
// 0xFF0000. This is the layout PixTestPixel results are compared in.
uint32_t Rgb(uint8_t R, uint8_t G, uint8_t B) { return R | (G << 8) | (B << 16); }

// The caller owns the returned bitmap and must release it with Pix_FreeBitmap.
TBitmapHandleRecord FourColours() {
    // 2 x 2: red, green / blue, white.
    TBitmapHandleRecord B = PixTestBitmap(2, 2, 24);
    const uint32_t C[4] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255)};
    for (int I = 0; I < 4; ++I) {
        uint8_t* P = PixBitmapRow(B, I / 2) + (I % 2) * 3;
        P[0] = static_cast<uint8_t>(C[I] >> 16);
        P[1] = static_cast<uint8_t>(C[I] >> 8);
        P[2] = static_cast<uint8_t>(C[I]);
    }
    return B;
}

}  // namespace

TEST(PixColor, ConversionsKeepKnownPixels) {
    const struct {
        int32_t Bits;
        // Each palette case must be able to hold red, green, blue and white exactly. With an exact
        // match there is no error for dithering to spread, so the pixels should come through
        // unchanged whichever dithering is asked for.
        uint32_t Flags;
    } Cases[] = {{32, 0}, {24, 0}, {8, CRF_OPTIMIZEDPALETTE | CRF_FLOYDSTEINDITHERING}, {4, CRF_OPTIMIZEDPALETTE},
                 {4, CRF_FIXEDPALETTE | CRF_NODITHERING}, {8, CRF_FIXEDPALETTE | CRF_ORDEREDDITHERING}};
    for (const auto& C : Cases) {
        TBitmapHandleRecord Src = FourColours();
        TBitmapHandleRecord Dst;
        ASSERT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, C.Bits, C.Flags, nullptr, nullptr, 0, nullptr,
                                     nullptr), PIX_SUCCESS);
        EXPECT_EQ(Dst.BitsPerPixel, C.Bits);
        EXPECT_EQ(Dst.BytesPerLine, PixBytesPerLine(2, C.Bits));
        for (int32_t Y = 0; Y < 2; ++Y)
            for (int32_t X = 0; X < 2; ++X)
                EXPECT_EQ(PixTestPixel(Dst, X, Y), PixTestPixel(Src, X, Y)) << C.Bits << " bits";
        uint32_t Count = 0;
        ASSERT_EQ(Pix_GetBitmapColorCount(&Dst, &Count), PIX_SUCCESS);
        EXPECT_EQ(Count, 4u);
        Pix_FreeBitmap(&Src);
        Pix_FreeBitmap(&Dst);
    }
}

TEST(PixColor, ReducingColoursUsesAtMostThePalette) {
    // One source serves every depth and dithering method, so the conversions must leave it
    // untouched; each result goes to its own Dst.
    TBitmapHandleRecord Src = PixTestBitmap(64, 64, 24);
    for (int32_t Bits : {1, 4, 8}) {
        for (uint32_t Dither : {CRF_NODITHERING, CRF_ORDEREDDITHERING, CRF_FLOYDSTEINDITHERING}) {
            TBitmapHandleRecord Dst;
            ASSERT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, Bits, CRF_OPTIMIZEDPALETTE | Dither, nullptr,
                                         nullptr, 0, nullptr, nullptr), PIX_SUCCESS);
            uint32_t Count = 0;
            ASSERT_EQ(Pix_GetBitmapColorCount(&Dst, &Count), PIX_SUCCESS);
            // The limit is the palette size: 2, 16 or 256 colours. Together with the lower bound
            // of 2, a 1-bit result must use both its entries, and a conversion that flattens the
            // picture to one colour fails at any depth.
            EXPECT_LE(Count, 1u << Bits);
            EXPECT_GE(Count, 2u);
            Pix_FreeBitmap(&Dst);
        }
    }
    // 16 bits: 5 bits per channel.
    TBitmapHandleRecord D16;
    ASSERT_EQ(Pix_ColorResBitmap(&Src, &D16, PIX_BITMAP_RECORD_SIZE, 16, 0, nullptr, nullptr, 0, nullptr, nullptr), PIX_SUCCESS);
    uint32_t C = PixTestPixel(D16, 5, 7), E = PixTestColor(5, 7);
    // Five bits leave steps of about 8 between neighbouring levels; dropping the low three bits of
    // a channel loses at most 7. The channels are compared one at a time, because a difference of
    // the packed values would mix them.
    for (int Shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((C >> Shift) & 0xFF), static_cast<int>((E >> Shift) & 0xFF), 8);
    Pix_FreeBitmap(&D16);
    Pix_FreeBitmap(&Src);
}

TEST(PixColor, UserPaletteAndFixedPalettes) {
    TRGBQuad Pal[256];
    ASSERT_EQ(Pix_GetFixedPalette(Pal, 1), PIX_SUCCESS);
    EXPECT_EQ(Pal[1], (TRGBQuad{255, 255, 255, 0}));
    ASSERT_EQ(Pix_GetFixedPalette(Pal, 4), PIX_SUCCESS);
    EXPECT_EQ(Pal[12], (TRGBQuad{255, 0, 0, 0}));
    // A 24-bit picture has no palette, so asking for one must be refused with an error.
    EXPECT_EQ(Pix_GetFixedPalette(Pal, 24), PIX_ERROR_BITPERPIXEL);
    TBitmapHandleRecord Src = FourColours();
    TRGBQuad Two[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    TBitmapHandleRecord Dst;
    // The palette and its length, 2, are passed together. White is in it exactly. Blue has to
    // become black: its squared distance to black is 255 * 255 = 65025, to white twice that.
    ASSERT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, 1, CRF_USERPALETTE, Two, nullptr, 2, nullptr, nullptr),
              PIX_SUCCESS);
    EXPECT_EQ(PixTestPixel(Dst, 1, 1), Rgb(255, 255, 255));
    EXPECT_EQ(PixTestPixel(Dst, 0, 1), Rgb(0, 0, 0));
    Pix_FreeBitmap(&Src);
    Pix_FreeBitmap(&Dst);
}

namespace {
// Returning 0 stops the operation and 1 lets it go on, so the work is cut off at the first report
// of 50 percent or more.
int32_t AbortAtHalf(int32_t Percent, void*) { return Percent >= 50 ? 0 : 1; }
// User points to an int that is counted down on each call. Starting at 5, the first four calls
// return 1 and the fifth returns 0, so the conversion is stopped after it has begun handing over
// rows.
int32_t StopRows(const TBitmapHandleRecord*, uint8_t*, int32_t, void* User) {
    return --*static_cast<int*>(User) > 0 ? 1 : 0;
}
}  // namespace

TEST(PixColor, AbortLeavesTheSourceAndNoResult) {
    // Taken before any bitmap of this test exists, so the equal count at the end shows that
    // neither aborted call leaves a bitmap behind.
    const size_t Live = PixLiveBitmapCount();
    TBitmapHandleRecord Src = PixTestBitmap(16, 16, 24);
    TBitmapHandleRecord Dst;
    int Rows = 5;
    EXPECT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, 8, 0, nullptr, nullptr, 0, StopRows, &Rows),
              PIX_ERROR_USER_ABORT);
    // An aborted conversion leaves Dst without a bitmap, which is why it isn't freed below.
    EXPECT_FALSE(PixBitmapAllocated(Dst));
    STATUSCALLBACK Old = nullptr;
    void* OldData = nullptr;
    // The previous callback and its data are kept for the restore. Until then use EXPECT, not
    // ASSERT: a failed ASSERT returns from the test at once and would leave AbortAtHalf installed,
    // stopping later resizes on this thread.
    Pix_SetStatusCallBack(AbortAtHalf, nullptr, &Old, &OldData);
    EXPECT_EQ(Pix_SizeBitmap(&Src, 32, 32, SIZE_RESAMPLE), PIX_ERROR_USER_ABORT);
    Pix_SetStatusCallBack(Old, OldData, nullptr, nullptr);
    EXPECT_EQ(Src.Width, 16);
    EXPECT_EQ(PixTestPixel(Src, 3, 4), PixTestColor(3, 4));
    Pix_FreeBitmap(&Src);
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

// The callback a thread installs is its own: a resize on another thread at the same time neither
// calls it nor is stopped by it, and goes on while the installing thread's own resize stops.
TEST(PixColor, TheStatusCallbackIsTheInstallingThreadsOwn) {
    TBitmapHandleRecord Mine = PixTestBitmap(16, 16, 24), Theirs = PixTestBitmap(16, 16, 24);
    STATUSCALLBACK Old = nullptr;
    void* OldData = nullptr;
    Pix_SetStatusCallBack(AbortAtHalf, nullptr, &Old, &OldData);
    // Starts as a failure, so the check for success passes only if the other thread stored its
    // result.
    int32_t TheirResult = PIX_FAILURE;
    std::thread Other([&] { TheirResult = Pix_SizeBitmap(&Theirs, 32, 32, SIZE_RESAMPLE); });
    // The lambda writes TheirResult and Theirs by reference. Joining makes those writes visible
    // here and must come before either is read or goes out of scope.
    Other.join();
    EXPECT_EQ(Pix_SizeBitmap(&Mine, 32, 32, SIZE_RESAMPLE), PIX_ERROR_USER_ABORT);
    Pix_SetStatusCallBack(Old, OldData, nullptr, nullptr);
    EXPECT_EQ(TheirResult, PIX_SUCCESS);
    EXPECT_EQ(Theirs.Width, 32);
    EXPECT_EQ(Mine.Width, 16);
    Pix_FreeBitmap(&Mine);
    Pix_FreeBitmap(&Theirs);
}

namespace {

// The box-resampled colour of output pixel (X, Y) of a W x H resize of Src, worked out directly:
// every source pixel it covers, weighted by the part covered, in doubles.
uint32_t BoxReference(const TBitmapHandleRecord& Src, int32_t W, int32_t H, int32_t X, int32_t Y) {
    const double ScaleX = double(Src.Width) / W, ScaleY = double(Src.Height) / H;
    // The output pixel's footprint in source coordinates. Going from 300 to 97 columns the scale
    // is about 3.093, so output column 0 covers source columns 0 to 2 whole and about 0.093 of
    // column 3. When enlarging 300 to 600, column 1 covers 0.5 to 1.0, half of source column 0.
    const double X0 = X * ScaleX, X1 = (X + 1) * ScaleX, Y0 = Y * ScaleY, Y1 = (Y + 1) * ScaleY;
    double Sum[3] = {};
    // The upper bounds are capped at the picture's size because rounding in the scale can put the
    // far edge a hair past it, and ceil would then add a row or column that doesn't exist.
    for (int32_t J = int32_t(std::floor(Y0)); J < std::min<double>(std::ceil(Y1), Src.Height); ++J)
        for (int32_t I = int32_t(std::floor(X0)); I < std::min<double>(std::ceil(X1), Src.Width); ++I) {
            // Overlap width times overlap height, divided by the footprint's area, so the weights
            // of one output pixel add up to 1 and a flat area keeps its colour.
            const double Part = (std::min(X1, I + 1.0) - std::max(X0, double(I))) *
                                (std::min(Y1, J + 1.0) - std::max(Y0, double(J))) / (ScaleX * ScaleY);
            const uint32_t C = PixTestPixel(Src, I, J);
            for (int Ch = 0; Ch < 3; ++Ch) Sum[Ch] += Part * ((C >> (8 * Ch)) & 0xFF);
        }
    uint32_t Colour = 0;
    for (int Ch = 0; Ch < 3; ++Ch) Colour |= uint32_t(std::lround(Sum[Ch])) << (8 * Ch);
    return Colour;
}

}  // namespace

// Pictures tall enough to be resampled in several bands at once: every output row comes from its
// own source rows, at the band edges too.
TEST(PixResize, ResamplingMatchesTheCoveredSourcePixelsInEveryRow) {
    TBitmapHandleRecord Src = PixTestBitmap(300, 700, 24);
    // Covers an exact halving, uneven shrinking, doubling, and the two extremes where one side
    // collapses to a single pixel while the other keeps its size.
    const struct {
        int32_t W, H;
    } Sizes[] = {{150, 350}, {97, 233}, {600, 1400}, {300, 1}, {1, 700}};
    for (const auto& S : Sizes) {
        TBitmapHandleRecord B;
        // Resizing replaces the picture in B, so each size starts from a new copy and Src stays
        // whole as the reference.
        Pix_CopyBitmap(&B, &Src, PIX_BITMAP_RECORD_SIZE);
        ASSERT_EQ(Pix_SizeBitmap(&B, S.W, S.H, SIZE_RESAMPLE), PIX_SUCCESS);
        ASSERT_EQ(B.Width, S.W);
        ASSERT_EQ(B.Height, S.H);
        int Wrong = 0;
        for (int32_t Y = 0; Y < S.H; ++Y)
            for (int32_t X = 0; X < S.W; ++X) {
                const uint32_t Got = PixTestPixel(B, X, Y), Want = BoxReference(Src, S.W, S.H, X, Y);
                for (int Ch = 0; Ch < 3; ++Ch)
                    if (std::abs(int((Got >> (8 * Ch)) & 0xFF) - int((Want >> (8 * Ch)) & 0xFF)) > 1 && ++Wrong < 5)
                        ADD_FAILURE() << S.W << " x " << S.H << " at " << X << "," << Y << " channel " << Ch;
            }
        EXPECT_EQ(Wrong, 0) << S.W << " x " << S.H;
        Pix_FreeBitmap(&B);
    }
    Pix_FreeBitmap(&Src);
}

// Shrinking by powers of two: each output pixel is its block's mean, rounded half up, exactly
// (direct and palette pictures, the factors equal or not).
TEST(PixResize, ResamplingByPowersOfTwoGivesEachBlocksRoundedMean) {
    const struct {
        int32_t Bits, SrcW, SrcH, W, H;
    } Cases[] = {{24, 300, 700, 150, 350}, {24, 300, 700, 75, 175}, {24, 300, 700, 150, 700}, {8, 64, 64, 32, 16}};
    for (const auto& C : Cases) {
        TBitmapHandleRecord Src = PixTestBitmap(C.SrcW, C.SrcH, C.Bits);
        TBitmapHandleRecord B;
        Pix_CopyBitmap(&B, &Src, PIX_BITMAP_RECORD_SIZE);
        ASSERT_EQ(Pix_SizeBitmap(&B, C.W, C.H, SIZE_RESAMPLE), PIX_SUCCESS);
        ASSERT_EQ(B.Width, C.W);
        ASSERT_EQ(B.Height, C.H);
        // The sizes in Cases must divide evenly, or the blocks wouldn't tile the source. They give
        // factors of 2 x 2, 4 x 4, 2 x 1 and 2 x 4.
        const int32_t FX = C.SrcW / C.W, FY = C.SrcH / C.H;
        int Wrong = 0;
        for (int32_t Y = 0; Y < C.H; ++Y)
            for (int32_t X = 0; X < C.W; ++X) {
                uint32_t Sum[3] = {};
                for (int32_t J = 0; J < FY; ++J)
                    for (int32_t I = 0; I < FX; ++I) {
                        const uint32_t P = PixTestPixel(Src, X * FX + I, Y * FY + J);
                        for (int Ch = 0; Ch < 3; ++Ch) Sum[Ch] += (P >> (8 * Ch)) & 0xFF;
                    }
                uint32_t Want = 0;
                // Adding half the block's pixel count before the whole-number division rounds
                // halves up: a 2 x 2 block summing to 510 gives (510 + 2) / 4 = 128. Division
                // binds tighter than the shift, so the mean is complete before it moves to its
                // channel.
                for (int Ch = 0; Ch < 3; ++Ch) Want |= (Sum[Ch] + FX * FY / 2) / (FX * FY) << (8 * Ch);
                if (PixTestPixel(B, X, Y) != Want && ++Wrong < 5)
                    ADD_FAILURE() << C.W << " x " << C.H << " from " << C.Bits << " bits, at " << X << "," << Y;
            }
        EXPECT_EQ(Wrong, 0) << C.W << " x " << C.H;
        Pix_FreeBitmap(&B);
        Pix_FreeBitmap(&Src);
    }
}

TEST(PixResize, TheRegionIsScaledWithThePicture) {
    for (const uint32_t Flags : {SIZE_NORMAL, SIZE_RESAMPLE}) {
        TBitmapHandleRecord B = PixTestBitmap(40, 20, 24);
        const RGNXFORM Same;
        const TRect Ellipse(10, 5, 30, 15);
        ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &Same, &Ellipse, PIX_RGN_SET), PIX_SUCCESS);
        ASSERT_EQ(Pix_SizeBitmap(&B, 80, 40, Flags), PIX_SUCCESS);
        ASSERT_TRUE(Pix_BitmapHasRgn(&B));
        TRect Bounds;
        ASSERT_EQ(Pix_GetBitmapRgnBounds(&B, &Same, &Bounds), PIX_SUCCESS);
        // Both directions double, so the ellipse's box of 10, 5, 30, 15 becomes 20, 10, 60, 30.
        EXPECT_EQ(Bounds, TRect(20, 10, 60, 30));
        // The row comes before the column here. Row 20, column 40 is the scaled ellipse's centre.
        // Row 11, column 21 lies inside the bounding box but outside the curve, so a region scaled
        // as a mere rectangle would fail.
        EXPECT_TRUE(Pix_IsPtInBitmapRgn(&B, 20, 40));
        EXPECT_FALSE(Pix_IsPtInBitmapRgn(&B, 11, 21));
        Pix_FreeBitmap(&B);
    }
}

// The resizes of B build on one another, from 2 x 2 to 4 x 4, back to 2 x 2, then to 1 x 1, so the
// order of the steps matters.
TEST(PixResize, SizesWithKnownPixels) {
    TBitmapHandleRecord B = FourColours();
    // Nearest: each pixel becomes a 2 x 2 block.
    ASSERT_EQ(Pix_SizeBitmap(&B, 4, 4, SIZE_NORMAL), PIX_SUCCESS);
    EXPECT_EQ(PixTestPixel(B, 1, 1), Rgb(255, 0, 0));
    EXPECT_EQ(PixTestPixel(B, 2, 0), Rgb(0, 255, 0));
    EXPECT_EQ(PixTestPixel(B, 0, 3), Rgb(0, 0, 255));
    EXPECT_EQ(PixTestPixel(B, 3, 3), Rgb(255, 255, 255));
    // Resampling back down averages each block exactly.
    ASSERT_EQ(Pix_SizeBitmap(&B, 2, 2, SIZE_RESAMPLE), PIX_SUCCESS);
    EXPECT_EQ(PixTestPixel(B, 1, 0), Rgb(0, 255, 0));
    // One pixel: the average of all four.
    ASSERT_EQ(Pix_SizeBitmap(&B, 1, 1, SIZE_RESAMPLE), PIX_SUCCESS);
    // In each channel two of the four pixels hold 255 and two hold 0: 510 / 4 = 127.5, rounded up
    // to 128.
    EXPECT_EQ(PixTestPixel(B, 0, 0), Rgb(128, 128, 128));
    Pix_FreeBitmap(&B);

    TBitmapHandleRecord P = PixTestBitmap(8, 8, 8);
    ASSERT_EQ(Pix_SizeBitmap(&P, 4, 4, SIZE_NORMAL), PIX_SUCCESS);
    EXPECT_EQ(P.BitsPerPixel, 8);
    // Nearest scaling only repeats or drops pixels, so the palette still fits. Bicubic blends them
    // into colours the palette may lack, so the result becomes 24-bit.
    ASSERT_EQ(Pix_SizeBitmap(&P, 8, 8, SIZE_BICUBIC), PIX_SUCCESS);
    EXPECT_EQ(P.BitsPerPixel, 24);
    EXPECT_EQ(Pix_SizeBitmap(&P, 0, 8, SIZE_NORMAL), PIX_ERROR_INV_RANGE);
    Pix_FreeBitmap(&P);

    // A flat picture stays flat through bicubic scaling.
    TBitmapHandleRecord F = FourColours();
    // Reduces the four colours to one; the checks below rely on nearest scaling picking the top
    // left pixel, red.
    ASSERT_EQ(Pix_SizeBitmap(&F, 1, 1, SIZE_NORMAL), PIX_SUCCESS);
    ASSERT_EQ(Pix_SizeBitmap(&F, 5, 3, SIZE_BICUBIC), PIX_SUCCESS);
    for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 5; ++X) EXPECT_EQ(PixTestPixel(F, X, Y), Rgb(255, 0, 0));
    Pix_FreeBitmap(&F);
}

// Only the pixels inside the region count: the 2 x 2 picture's right column (green and white)
// holds two colours; without a region all four count.
TEST(PixColor, RegionColourCountCountsOnlyTheRegion) {
    TBitmapHandleRecord B = FourColours();
    uint32_t Count = 0;
    ASSERT_EQ(Pix_GetBitmapRgnColorCount(&B, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 4u);
    const RGNXFORM X;
    // Right and bottom are exclusive: column 1 only, rows 0 and 1.
    const TRect Right(1, 0, 2, 2);
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &Right, PIX_RGN_SET), PIX_SUCCESS);
    ASSERT_EQ(Pix_GetBitmapRgnColorCount(&B, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 2u);
    // The plain count takes in the whole picture even while a region is set.
    ASSERT_EQ(Pix_GetBitmapColorCount(&B, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 4u);
    // A change of colour resolution keeps the region, in place or into a new bitmap.
    TBitmapHandleRecord Reduced;
    ASSERT_EQ(Pix_ColorResBitmap(&B, &Reduced, PIX_BITMAP_RECORD_SIZE, 8, CRF_OPTIMIZEDPALETTE, nullptr, nullptr, 0,
                                 nullptr, nullptr), PIX_SUCCESS);
    // Source and destination are the same bitmap, which replaces B's pixels. Reduced has to be
    // made first, while B still holds the 24-bit picture.
    ASSERT_EQ(Pix_ColorResBitmap(&B, &B, PIX_BITMAP_RECORD_SIZE, 4, CRF_FIXEDPALETTE, nullptr, nullptr, 0, nullptr,
                                 nullptr), PIX_SUCCESS);
    for (const TBitmapHandleRecord* R : {&B, &Reduced}) {
        // Row first, then column: row 0, column 1 is in the right column, and row 0, column 0 is
        // outside it.
        EXPECT_TRUE(Pix_IsPtInBitmapRgn(R, 0, 1));
        EXPECT_FALSE(Pix_IsPtInBitmapRgn(R, 0, 0));
    }
    Pix_FreeBitmap(&Reduced);
    Pix_FreeBitmap(&B);
    EXPECT_EQ(Pix_GetBitmapRgnColorCount(nullptr, &Count), PIX_ERROR_INV_PARAMETER);
}
