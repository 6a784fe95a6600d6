/*
 * Paints generated pages onto Qt images through Pix_PaintDC and compares the result pixel by
 * pixel. The cases cover plain and enlarged painting, clips, stored byte orders, view perspective,
 * intensity, and shrinking with averaging. Expected values are either worked out here from the
 * page's colours or taken from a second paint by another route that must give the same picture.
 * The display mode outlives a single paint call, so tests that turn resampling on keep the old
 * mode and put it back.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// 2 x 2: red, green / blue, white.
TBitmapHandleRecord TwoByTwo() {
    // The caller owns the returned bitmap and frees it with Pix_FreeBitmap.
    TBitmapHandleRecord B = PixTestBitmap(2, 2, 24);
    const uint8_t C[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    for (int I = 0; I < 4; ++I) std::copy(C[I], C[I] + 3, PixBitmapRow(B, I / 2) + (I % 2) * 3);
    return B;
}

// An RGB32 image reports an opaque alpha byte, which is masked off so that colours compare as
// 0xRRGGBB.
QRgb At(const QImage& I, int X, int Y) { return I.pixel(X, Y) & 0xFFFFFF; }

// The fill colour marks pixels that no paint has touched. The DC points at Image and is deleted
// before Image is destroyed.
struct TSurface {
    QImage Image{8, 8, QImage::Format_RGB32};
    HDC DC;
    TSurface() {
        Image.fill(0x123456);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    ~TSurface() { DeleteDC(DC); }
};

}  // namespace

TEST(PixPaint, TwoByTwoAtOneAndTwoHundredPercent) {
    TBitmapHandleRecord B = TwoByTwo();
    {
        TSurface S;
        // As large as the page, one pixel in from the corner, so (0, 0) and (3, 3) show whether
        // the paint spills over.
        TRect Dst(1, 1, 3, 3);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(At(S.Image, 1, 1), 0xFF0000u);
        EXPECT_EQ(At(S.Image, 2, 1), 0x00FF00u);
        EXPECT_EQ(At(S.Image, 1, 2), 0x0000FFu);
        EXPECT_EQ(At(S.Image, 2, 2), 0xFFFFFFu);
        EXPECT_EQ(At(S.Image, 0, 0), 0x123456u);
        EXPECT_EQ(At(S.Image, 3, 3), 0x123456u);
    }
    {
        TSurface S;
        TRect Dst(2, 2, 6, 6);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        // Each source pixel becomes a 2 x 2 block: green, at source (1, 0), covers device columns
        // 4..5 and rows 2..3. Two opposite corners of each block are checked, then a pixel just
        // outside the destination at either end.
        const struct { int X, Y; QRgb C; } Cases[] = {{2, 2, 0xFF0000}, {3, 3, 0xFF0000}, {4, 2, 0x00FF00}, {5, 3, 0x00FF00},
                                                     {2, 4, 0x0000FF}, {3, 5, 0x0000FF}, {4, 4, 0xFFFFFF}, {5, 5, 0xFFFFFF},
                                                     {1, 1, 0x123456}, {6, 6, 0x123456}};
        for (const auto& C : Cases) EXPECT_EQ(At(S.Image, C.X, C.Y), C.C) << C.X << "," << C.Y;
    }
    {
        // Only the clip is painted.
        TSurface S;
        // The clip does not change the scale. The page still spreads over 4 x 4, and the clip lets
        // through its top right quarter, which is green.
        TRect Dst(0, 0, 4, 4), Clip(2, 0, 4, 2);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, &Clip, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(At(S.Image, 3, 1), 0x00FF00u);
        EXPECT_EQ(At(S.Image, 1, 1), 0x123456u);
        EXPECT_EQ(At(S.Image, 3, 3), 0x123456u);
    }
    Pix_FreeBitmap(&B);
}

TEST(PixPaint, OneToOneShowsEveryStoredLayoutInsideTheClip) {
    for (const int32_t Bits : {24, 32})
        for (const int32_t Order : {ORDER_BGR, ORDER_RGB}) {
            SCOPED_TRACE(testing::Message() << Bits << " bits, order " << Order);
            TBitmapHandleRecord B = PixTestBitmap(5, 4, Bits);
            // Only the field in the record changes, not the stored bytes, so the same bytes stand
            // for other colours in the other order.
            B.Order = Order;
            TSurface S;
            // Source and destination are both 4 x 3, so nothing is scaled, while the clip cuts off
            // device column 2. Device pixel (3, 3) shows source pixel (1 + 3 - 2, 1 + 3 - 3),
            // which is (2, 1).
            const TRect Src(1, 1, 5, 4), Dst(2, 3, 6, 6), Clip(3, 3, 6, 6);
            ASSERT_EQ(Pix_PaintDC(S.DC, &B, &Src, nullptr, &Dst, &Clip, PIX_SRCCOPY), PIX_SUCCESS);
            // The whole surface is walked, not just the clip, so paint outside it is found as
            // well.
            for (int Y = 0; Y < 8; ++Y)
                for (int X = 0; X < 8; ++X) {
                    QRgb Want = 0x123456;
                    if (Clip.Contains(TPoint(X, Y))) {
                        const uint32_t C = PixTestViewPixel(B, Src.Left + X - Dst.Left, Src.Top + Y - Dst.Top);
                        Want = ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
                    }
                    ASSERT_EQ(At(S.Image, X, Y), Want) << X << "," << Y;
                }
            Pix_FreeBitmap(&B);
        }
}

TEST(PixPaint, ViewPerspectiveResamplingAndAdjustments) {
    TBitmapHandleRecord B = TwoByTwo();
    B.ViewPerspective = RIGHT_TOP;  // turned 90 degrees clockwise: blue, red / white, green
    {
        TSurface S;
        TRect Dst(0, 0, 2, 2);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        EXPECT_EQ(At(S.Image, 0, 0), 0x0000FFu);
        EXPECT_EQ(At(S.Image, 1, 0), 0xFF0000u);
        EXPECT_EQ(At(S.Image, 0, 1), 0xFFFFFFu);
        EXPECT_EQ(At(S.Image, 1, 1), 0x00FF00u);
    }
    B.ViewPerspective = TOP_LEFT;
    {
        TSurface S;
        // The first argument picks the mode bits to change and the second gives their new values,
        // so bicubic is switched off here. The call returns the former mode, which is put back
        // below with a mask of all bits.
        const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
        TRect Dst(0, 0, 1, 1);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        // Each channel is 255 in two of the four pixels: 510 / 4 is 127.5, which rounds up to 128,
        // or 0x80.
        EXPECT_EQ(At(S.Image, 0, 0), 0x808080u);  // the average of the four
        Pix_SetDisplayMode(~0u, Old);
    }
    {
        TSurface S;
        ASSERT_EQ(Pix_SetPaintIntensity(&B, 1000), PIX_SUCCESS);
        // A gamma of 0 is refused, and the intensity set just before must still hold for the paint
        // below.
        EXPECT_EQ(Pix_SetPaintGamma(&B, 0), PIX_ERROR_INV_PARAMETER);
        TRect Dst(0, 0, 2, 2);
        ASSERT_EQ(Pix_PaintDC(S.DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        // The source pixel is pure red, so white means that the intensity also lifts channels that
        // were 0.
        EXPECT_EQ(At(S.Image, 0, 0), 0xFFFFFFu);
    }
    Pix_FreeBitmap(&B);
}

TEST(PixPaint, ShrinkingAveragesTheCoveredPixels) {
    // 24 bits, top-left, shrunk 3 x 2 times: each device pixel is the mean of a 3 x 2 block.
    for (int32_t Bits : {24, 32}) {
        TBitmapHandleRecord B = PixTestBitmap(30, 20, Bits);
        QImage Image(10, 10, QImage::Format_RGB32);
        Image.fill(0);
        const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
        const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
        TRect Dst(0, 0, 10, 10);
        ASSERT_EQ(Pix_PaintDC(DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY), PIX_SUCCESS);
        Pix_SetDisplayMode(~0u, Old);
        DeleteDC(DC);
        for (int Y = 0; Y < 10; ++Y)
            for (int X = 0; X < 10; ++X) {
                uint32_t Sum[3] = {0, 0, 0};
                // Device pixel (2, 1) covers source columns 6..8 and rows 2..3.
                for (int YY = Y * 2; YY < Y * 2 + 2; ++YY)
                    for (int XX = X * 3; XX < X * 3 + 3; ++XX)
                        for (int C = 0; C < 3; ++C) Sum[C] += (PixTestColor(XX, YY) >> (8 * C)) & 0xFF;
                // Adding 3, half of the six samples, rounds to nearest: a sum of 633 is 105.5 on
                // average and gives 106.
                const QRgb Expected = qRgb(static_cast<int>((Sum[0] + 3) / 6), static_cast<int>((Sum[1] + 3) / 6),
                                           static_cast<int>((Sum[2] + 3) / 6));
                ASSERT_EQ(Image.pixel(X, Y) & 0xFFFFFF, Expected & 0xFFFFFF) << Bits << ": " << X << "," << Y;
            }
        Pix_FreeBitmap(&B);
    }
}

TEST(PixPaint, ShrinkingInSeveralBandsMatchesOneBand) {
    // 160 device rows make several bands, one per thread; painted again in strips of 8 rows,
    // each strip is one band on the painting thread. Every pixel must agree.
    for (int32_t Bits : {24, 32}) {
        SCOPED_TRACE(Bits);
        // 611 / 200 and 397 / 160 are not whole numbers, so the edges of the averaged boxes fall
        // inside source pixels, where a band that starts at the wrong place would show.
        TBitmapHandleRecord B = PixTestBitmap(611, 397, Bits);
        const TRect Dst(0, 0, 200, 160);
        const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
        // Dst stays the same for each strip and only the clip moves, so a device pixel covers the
        // same source box however the paint is cut up.
        auto Paint = [&](int32_t StripRows) {
            QImage Image(Dst.Width(), Dst.Height(), QImage::Format_RGB32);
            Image.fill(0);
            const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
            for (int32_t Top = 0; Top < Dst.Height(); Top += StripRows) {
                const TRect Strip(0, Top, Dst.Width(), std::min(Top + StripRows, Dst.Height()));
                EXPECT_EQ(Pix_PaintDC(DC, &B, nullptr, nullptr, &Dst, &Strip, PIX_SRCCOPY), PIX_SUCCESS);
            }
            DeleteDC(DC);
            return Image;
        };
        // With a strip as high as the destination the loop runs once, in a single paint call.
        const QImage Bands = Paint(Dst.Height());
        const QImage Strips = Paint(8);
        Pix_SetDisplayMode(~0u, Old);
        Pix_FreeBitmap(&B);
        int Differing = 0;
        for (int Y = 0; Y < Dst.Height(); ++Y)
            for (int X = 0; X < Dst.Width(); ++X) Differing += Bands.pixel(X, Y) != Strips.pixel(X, Y);
        EXPECT_EQ(Differing, 0);
        // Not a blank paint: the corners show the picture's own colours.
        EXPECT_NE(Bands.pixel(0, 0) & 0xFFFFFF, 0u);
        EXPECT_NE(Bands.pixel(199, 159), Bands.pixel(0, 0));
    }
}

TEST(PixPaint, ScaledWithoutResamplingShowsTheSamePixelsAtEveryDepth) {
    // A 24- or 32-bit page seen from the top left takes each device pixel's nearest source pixel
    // by rows and columns; the same page in 8 bits goes pixel by pixel. Both must agree, enlarged,
    // shrunk, mirrored, and where a source clip leaves device pixels unpainted.
    TBitmapHandleRecord Palette = PixTestBitmap(7, 5, 8);
    // The 7 x 5 page is enlarged, shrunk to 4 x 3, mirrored by a left edge greater than the right,
    // and enlarged with a source clip.
    const struct {
        TRect Dst;
        bool Clipped;
    } Cases[] = {{TRect(0, 0, 17, 11), false}, {TRect(1, 2, 5, 5), false}, {TRect(16, 0, 0, 12), false},
                 {TRect(0, 0, 19, 13), true}};
    for (int32_t Bits : {24, 32}) {
        TBitmapHandleRecord Deep;
        // Deep is made from Palette, so both hold the same colours and differ only in how they are
        // stored.
        ASSERT_EQ(Pix_ColorResBitmap(&Palette, &Deep, PIX_BITMAP_RECORD_SIZE, Bits, 0, nullptr, nullptr, 0, nullptr,
                                     nullptr),
                  PIX_SUCCESS);
        for (const auto& C : Cases) {
            SCOPED_TRACE(testing::Message() << Bits << " bits to " << C.Dst.Left << "," << C.Dst.Top << " - "
                                            << C.Dst.Right << "," << C.Dst.Bottom);
            // In source pixels, columns 2..5 and rows 1..3; device pixels that show other source
            // pixels must keep the fill.
            const TRect SrcClip(2, 1, 6, 4);
            auto Paint = [&](const TBitmapHandleRecord& B) {
                QImage Image(20, 14, QImage::Format_RGB32);
                Image.fill(0x123456);
                const HDC DC = CreateImageDC(&Image, TPoint(0, 0));
                EXPECT_EQ(Pix_PaintDC(DC, &B, nullptr, C.Clipped ? &SrcClip : nullptr, &C.Dst, nullptr, PIX_SRCCOPY),
                          PIX_SUCCESS);
                DeleteDC(DC);
                return Image;
            };
            const QImage Want = Paint(Palette), Got = Paint(Deep);
            EXPECT_EQ(Got, Want);
            // Two blank images would be equal too, so the middle must be painted. In the clipped
            // case it is device (9, 6), which shows source (3, 2), inside the clip.
            EXPECT_NE(Want.pixel((C.Dst.Left + C.Dst.Right) / 2, (C.Dst.Top + C.Dst.Bottom) / 2) & 0xFFFFFF, 0x123456u);
        }
        Pix_FreeBitmap(&Deep);
    }
    Pix_FreeBitmap(&Palette);
}
