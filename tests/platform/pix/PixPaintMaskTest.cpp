/*
 * Paints small generated pages through masks, shrinks a tall one, draws into a page through a DC,
 * and checks the ids of memory blocks. The paint tests fill an image with a known colour, paint
 * through a DC made on it, and read the image back, so an untouched pixel still shows the fill.
 * Expected colours come from the page helpers, with red in the low byte, and must be turned round
 * before they are compared with Qt pixels.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixGlobalMemory.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixPixDC.h"
#include "platform/pix/PixRegion.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The DC draws into Image through a pointer, so it is deleted in the destructor body, before the
// members are destroyed.
struct TMaskSurface {
    QImage Image{8, 8, QImage::Format_RGB32};
    HDC DC;
    TMaskSurface() {
        Image.fill(0x123456);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    ~TMaskSurface() { DeleteDC(DC); }
    QRgb At(int X, int Y) const { return Image.pixel(X, Y) & 0xFFFFFF; }
};

// Swaps the red and blue bytes: pure red is 0x0000FF as a COLORREF and becomes 0xFF0000 as a QRgb.
QRgb ToQrgb(uint32_t C) { return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF); }

}  // namespace

TEST(PixPaintMask, TransparentColourAndRegionLeaveTheSurface) {
    TBitmapHandleRecord B = PixTestBitmap(4, 4, 24);
    // The key is taken from the page itself, so view pixel (1, 1) is sure to match it and must be
    // left out.
    const uint32_t Key = PixTestViewPixel(B, 1, 1);
    {
        TMaskSurface S;
        const TRect Dst(0, 0, 4, 4);
        ASSERT_EQ(Pix_PaintTransparentDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, Key, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(S.At(1, 1), 0x123456u);
        EXPECT_EQ(S.At(0, 0), ToQrgb(PixTestViewPixel(B, 0, 0)));
    }
    {
        TMaskSurface S;
        const TRect Dst(0, 0, 4, 4);
        // Without a region nothing is painted; with one, only its pixels.
        ASSERT_EQ(Pix_PaintRgnDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(S.At(0, 0), 0x123456u);
        RGNXFORM X;
        // Right and bottom are exclusive: columns 2..3 and rows 0..1, so (3, 1) is the last pixel
        // inside.
        const TRect R(2, 0, 4, 2);
        ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, PIX_RGN_SET), PIX_SUCCESS);
        ASSERT_EQ(Pix_PaintRgnDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(S.At(3, 1), ToQrgb(PixTestViewPixel(B, 3, 1)));
        EXPECT_EQ(S.At(1, 1), 0x123456u);
        EXPECT_EQ(S.At(3, 3), 0x123456u);
    }
    Pix_FreeBitmap(&B);
}

TEST(PixPaintMask, TallBoxesAreAveragedExactly) {
    // 600 rows into one device pixel: the column sums need more than 16 bits.
    TBitmapHandleRecord B = PixTestBitmap(4, 600, 24);
    QImage Image(2, 2, QImage::Format_RGB32);
    Image.fill(0);
    const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
    const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
    const TRect Dst(0, 0, 1, 1);
    ASSERT_EQ(Pix_PaintDC(DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
    Pix_SetDisplayMode(~0u, Old);
    DeleteDC(DC);
    uint64_t Sum[3] = {0, 0, 0};
    for (int Y = 0; Y < 600; ++Y)
        for (int X = 0; X < 4; ++X)
            for (int C = 0; C < 3; ++C) Sum[C] += (PixTestColor(X, Y) >> (8 * C)) & 0xFF;
    // 4 x 600 pixels make 2400 samples a channel; adding half of that first rounds to the nearest
    // value.
    const QRgb Expected = qRgb(static_cast<int>((Sum[0] + 1200) / 2400), static_cast<int>((Sum[1] + 1200) / 2400),
                               static_cast<int>((Sum[2] + 1200) / 2400));
    EXPECT_EQ(Image.pixel(0, 0) & 0xFFFFFF, Expected & 0xFFFFFF);
    Pix_FreeBitmap(&B);
}

TEST(PixPixDC, DrawingGoesIntoThePage) {
    for (int32_t P : {TOP_LEFT, RIGHT_TOP}) {
        TBitmapHandleRecord B = PixTestBitmap(6, 4, 24);
        B.ViewPerspective = P;
        const uint32_t Neighbour = PixTestViewPixel(B, 1, 0);
        const HDC DC = Pix_CreatePixDC(&B);
        ASSERT_NE(DC, 0u);
        EXPECT_EQ(GetPixel(DC, 0, 0), PixTestViewPixel(B, 0, 0));
        const HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(DC, TRect(0, 0, 1, 1), Red);
        DeleteObject(Red);
        // The page is read only after this call, so the drawing has to be in it by then.
        ASSERT_EQ(Pix_DeletePixDC(DC), PIX_SUCCESS);
        EXPECT_EQ(PixTestViewPixel(B, 0, 0), RGB(255, 0, 0)) << P;
        EXPECT_EQ(PixTestViewPixel(B, 1, 0), Neighbour) << P;
        // A deleted DC is no longer known, so a second delete is refused.
        EXPECT_EQ(Pix_DeletePixDC(DC), PIX_ERROR_INV_PARAMETER);
        Pix_FreeBitmap(&B);
    }
    TBitmapHandleRecord Empty;
    EXPECT_EQ(Pix_CreatePixDC(&Empty), 0u);
}

TEST(PixGlobalMemory, BlocksAreNamedByIdsOfThisProcess) {
    const uint32_t Block = Pix_GlobalAlloc(24);
    ASSERT_NE(Block, 0u);
    EXPECT_EQ(Pix_GlobalSize(Block), 24u);
    uint8_t* P = Pix_GlobalLock(Block);
    ASSERT_NE(P, nullptr);
    // Byte 23 is the last of the 24, and a new block has to read as zero there.
    EXPECT_EQ(P[23], 0);
    EXPECT_TRUE(Pix_GlobalUnlock(Block));
    EXPECT_EQ(Pix_GlobalLock(Block + 1000), nullptr);
    EXPECT_EQ(Pix_GlobalAlloc(0), 0u);
    EXPECT_TRUE(Pix_GlobalFree(Block));
    EXPECT_FALSE(Pix_GlobalFree(Block));
    EXPECT_EQ(Pix_GlobalLock(Block), nullptr);
}
