#include "PixTestSupport.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixResize.h"
#include "platform/pix/PixStatus.h"

#include <gtest/gtest.h>

namespace {

uint32_t Rgb(uint8_t R, uint8_t G, uint8_t B) { return R | (G << 8) | (B << 16); }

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
    TBitmapHandleRecord Src = PixTestBitmap(64, 64, 24);
    for (int32_t Bits : {1, 4, 8}) {
        for (uint32_t Dither : {CRF_NODITHERING, CRF_ORDEREDDITHERING, CRF_FLOYDSTEINDITHERING}) {
            TBitmapHandleRecord Dst;
            ASSERT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, Bits, CRF_OPTIMIZEDPALETTE | Dither, nullptr,
                                         nullptr, 0, nullptr, nullptr), PIX_SUCCESS);
            uint32_t Count = 0;
            ASSERT_EQ(Pix_GetBitmapColorCount(&Dst, &Count), PIX_SUCCESS);
            EXPECT_LE(Count, 1u << Bits);
            EXPECT_GE(Count, 2u);
            Pix_FreeBitmap(&Dst);
        }
    }
    // 16 bits: 5 bits per channel.
    TBitmapHandleRecord D16;
    ASSERT_EQ(Pix_ColorResBitmap(&Src, &D16, PIX_BITMAP_RECORD_SIZE, 16, 0, nullptr, nullptr, 0, nullptr, nullptr), PIX_SUCCESS);
    uint32_t C = PixTestPixel(D16, 5, 7), E = PixTestColor(5, 7);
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
    EXPECT_EQ(Pix_GetFixedPalette(Pal, 24), PIX_ERROR_BITPERPIXEL);
    TBitmapHandleRecord Src = FourColours();
    TRGBQuad Two[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    TBitmapHandleRecord Dst;
    ASSERT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, 1, CRF_USERPALETTE, Two, nullptr, 2, nullptr, nullptr),
              PIX_SUCCESS);
    EXPECT_EQ(PixTestPixel(Dst, 1, 1), Rgb(255, 255, 255));
    EXPECT_EQ(PixTestPixel(Dst, 0, 1), Rgb(0, 0, 0));
    Pix_FreeBitmap(&Src);
    Pix_FreeBitmap(&Dst);
}

namespace {
int32_t AbortAtHalf(int32_t Percent, void*) { return Percent >= 50 ? 0 : 1; }
int32_t StopRows(const TBitmapHandleRecord*, uint8_t*, int32_t, void* User) {
    return --*static_cast<int*>(User) > 0 ? 1 : 0;
}
}  // namespace

TEST(PixColor, AbortLeavesTheSourceAndNoResult) {
    const size_t Live = PixLiveBitmapCount();
    TBitmapHandleRecord Src = PixTestBitmap(16, 16, 24);
    TBitmapHandleRecord Dst;
    int Rows = 5;
    EXPECT_EQ(Pix_ColorResBitmap(&Src, &Dst, PIX_BITMAP_RECORD_SIZE, 8, 0, nullptr, nullptr, 0, StopRows, &Rows),
              PIX_ERROR_USER_ABORT);
    EXPECT_FALSE(PixBitmapAllocated(Dst));
    STATUSCALLBACK Old = nullptr;
    void* OldData = nullptr;
    Pix_SetStatusCallBack(AbortAtHalf, nullptr, &Old, &OldData);
    EXPECT_EQ(Pix_SizeBitmap(&Src, 32, 32, SIZE_RESAMPLE), PIX_ERROR_USER_ABORT);
    Pix_SetStatusCallBack(Old, OldData, nullptr, nullptr);
    EXPECT_EQ(Src.Width, 16);
    EXPECT_EQ(PixTestPixel(Src, 3, 4), PixTestColor(3, 4));
    Pix_FreeBitmap(&Src);
    EXPECT_EQ(PixLiveBitmapCount(), Live);
}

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
    EXPECT_EQ(PixTestPixel(B, 0, 0), Rgb(128, 128, 128));
    Pix_FreeBitmap(&B);

    TBitmapHandleRecord P = PixTestBitmap(8, 8, 8);
    ASSERT_EQ(Pix_SizeBitmap(&P, 4, 4, SIZE_NORMAL), PIX_SUCCESS);
    EXPECT_EQ(P.BitsPerPixel, 8);
    ASSERT_EQ(Pix_SizeBitmap(&P, 8, 8, SIZE_BICUBIC), PIX_SUCCESS);
    EXPECT_EQ(P.BitsPerPixel, 24);
    EXPECT_EQ(Pix_SizeBitmap(&P, 0, 8, SIZE_NORMAL), PIX_ERROR_INV_RANGE);
    Pix_FreeBitmap(&P);

    // A flat picture stays flat through bicubic scaling.
    TBitmapHandleRecord F = FourColours();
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
    const TRect Right(1, 0, 2, 2);
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &Right, PIX_RGN_SET), PIX_SUCCESS);
    ASSERT_EQ(Pix_GetBitmapRgnColorCount(&B, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 2u);
    ASSERT_EQ(Pix_GetBitmapColorCount(&B, &Count), PIX_SUCCESS);
    EXPECT_EQ(Count, 4u);
    // A change of colour resolution keeps the region, in place or into a new bitmap.
    TBitmapHandleRecord Reduced;
    ASSERT_EQ(Pix_ColorResBitmap(&B, &Reduced, PIX_BITMAP_RECORD_SIZE, 8, CRF_OPTIMIZEDPALETTE, nullptr, nullptr, 0,
                                 nullptr, nullptr), PIX_SUCCESS);
    ASSERT_EQ(Pix_ColorResBitmap(&B, &B, PIX_BITMAP_RECORD_SIZE, 4, CRF_FIXEDPALETTE, nullptr, nullptr, 0, nullptr,
                                 nullptr), PIX_SUCCESS);
    for (const TBitmapHandleRecord* R : {&B, &Reduced}) {
        EXPECT_TRUE(Pix_IsPtInBitmapRgn(R, 0, 1));
        EXPECT_FALSE(Pix_IsPtInBitmapRgn(R, 0, 0));
    }
    Pix_FreeBitmap(&Reduced);
    Pix_FreeBitmap(&B);
    EXPECT_EQ(Pix_GetBitmapRgnColorCount(nullptr, &Count), PIX_ERROR_INV_PARAMETER);
}
