// Area averaging of thumbnails: every pixel is the rounded mean of the source block it covers.
#include "platform/pix/PixBrowseImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace PixBrowseScaleTests {

namespace {

// Bytes from a fixed generator, or all 255 (the largest sums a block can have).
void Fill(TBitmapHandleRecord& B, bool Full, uint32_t Seed) {
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t I = 0; I < B.Width * 3; ++I) {
            Seed = Seed * 1664525u + 1013904223u;
            Row[I] = Full ? 255 : static_cast<uint8_t>(Seed >> 24);
        }
    }
}

int32_t First(int32_t I, int32_t Src, int32_t Dst) { return static_cast<int32_t>(int64_t(I) * Src / Dst); }
int32_t End(int32_t I, int32_t Src, int32_t Dst) { return std::max(First(I + 1, Src, Dst), First(I, Src, Dst) + 1); }

// The mean of output pixel (X, Y), channel C, summed and divided the plain way.
uint8_t Expected(const TBitmapHandleRecord& S, int32_t W, int32_t H, int32_t X, int32_t Y, int C) {
    uint64_t Sum = 0, N = 0;
    for (int32_t SY = First(Y, S.Height, H); SY < End(Y, S.Height, H); ++SY)
        for (int32_t SX = First(X, S.Width, W); SX < End(X, S.Width, W); ++SX, ++N)
            Sum += PixBitmapRow(S, SY)[SX * 3 + C];
    return static_cast<uint8_t>((Sum + N / 2) / N);
}

}  // namespace

TEST(PixBrowseScale, AreaAverageIsTheRoundedMeanOfEachBlock) {
    struct TCase {
        int32_t SrcW, SrcH, W, H;
        bool Full;
    };
    const TCase Cases[] = {
        {500, 375, 160, 120, false},  // a JPEG decoded at 1/8, blocks of 3 and 4 pixels
        {500, 375, 160, 120, true},
        {37, 23, 10, 7, false},       // uneven blocks
        {512, 512, 2, 2, true},       // blocks of 65 536 pixels: the largest that multiply
        {512, 512, 2, 2, false},
        {600, 600, 2, 2, true},       // blocks of 90 000 pixels divide
        {600, 600, 2, 2, false},
        {40, 30, 80, 60, false},      // enlarged: each pixel repeats one source pixel
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.SrcW << "x" << C.SrcH << " to " << C.W << "x" << C.H << (C.Full ? " full" : ""));
        TBitmapHandleRecord Source, Thumb;
        ASSERT_EQ(Pix_CreateBitmap(&Source, PIX_BITMAP_RECORD_SIZE, 1, C.SrcW, C.SrcH, 24, ORDER_BGR, nullptr, 0,
                                   nullptr, 0),
                  PIX_SUCCESS);
        Fill(Source, C.Full, static_cast<uint32_t>(C.SrcW * 7 + C.W));
        ASSERT_EQ(PixBrowseImpl::ScaleInto(Source, Thumb, C.W, C.H, true), PIX_SUCCESS);
        ASSERT_EQ(Thumb.Width, C.W);
        ASSERT_EQ(Thumb.Height, C.H);
        int Wrong = 0;
        for (int32_t Y = 0; Y < C.H; ++Y)
            for (int32_t X = 0; X < C.W; ++X)
                for (int Ch = 0; Ch < 3; ++Ch)
                    Wrong += PixBitmapRow(Thumb, Y)[X * 3 + Ch] != Expected(Source, C.W, C.H, X, Y, Ch);
        EXPECT_EQ(Wrong, 0);
        Pix_FreeBitmap(&Thumb);
        Pix_FreeBitmap(&Source);
    }
}

}  // namespace PixBrowseScaleTests
