/*
 * Checks the coordinate and geometry helpers of TPixImage against hand-computed values. Client
 * positions are mapped back to stored pixels under eight view perspectives, with the engine's own
 * Pix_PointToBitmap as the reference. The second test covers bounds checks on the polygon buffer,
 * clipped rectangle copies and the mapping of options and key states to flag bits.
 */
#include "ImagingTestSupport.h"

#include "platform/pix/PixView.h"

#include <gtest/gtest.h>

TEST(PixMainCoords, ClientToBitmapInEveryViewPerspective) {
    // A 6 x 4 page shown at 200 % with a frame of 3: client (FW + 2 vx, FW + 2 vy) shows view pixel (vx, vy).
    for (int32_t P = 1; P <= 8; ++P) {
        TPixImage I(nullptr);
        TBitmapHandleRecord B = TestPage(6, 4, 0);
        B.ViewPerspective = P;
        ASSERT_EQ(I.SetBitmap(&B), PIX_SUCCESS);
        Pix_FreeBitmap(&B);
        I.SetFrameThickness(3);
        I.SetPaintZoomFactor(200);
        // Rotated perspectives swap the sides: the 6 x 4 page is seen as 4 x 6, so the shown width
        // is 8 instead of 12.
        const int32_t VW = PixViewPerspectiveRotated(P) ? 4 : 6, VH = PixViewPerspectiveRotated(P) ? 6 : 4;
        ASSERT_EQ(I.Dst().Width, VW * 2) << P;
        for (int32_t VY = 0; VY < VH; ++VY)
            for (int32_t VX = 0; VX < VW; ++VX) {
                int32_t SX = VX, SY = VY;
                ASSERT_EQ(Pix_PointToBitmap(I.Bitmap(), TOP_LEFT, &SX, &SY), PIX_SUCCESS);
                // CX hits the second client pixel of the doubled column, CY the first of the
                // doubled row. For VX = 2, CX is 8, and (8 - 3) / 2 rounds down to 2 again.
                const int32_t CX = 3 + 2 * VX + 1, CY = 3 + 2 * VY;
                EXPECT_EQ(I.ClientToBitmapX(CX, CY), SX) << P << ": " << VX << "," << VY;
                EXPECT_EQ(I.ClientToBitmapY(CX, CY), SY) << P << ": " << VX << "," << VY;
            }
        // The stored corner pixel under the view's top-left corner, by perspective.
        const TPoint Corner[] = {{0, 0}, {5, 0}, {5, 3}, {0, 3}, {0, 0}, {0, 3}, {5, 3}, {5, 0}};
        EXPECT_EQ(I.ClientToBitmapX(3, 3), Corner[P - 1].X) << P;
        EXPECT_EQ(I.ClientToBitmapY(3, 3), Corner[P - 1].Y) << P;
    }
    TPixImage Empty(nullptr);
    EXPECT_EQ(Empty.ClientToBitmapX(10, 10), 0);
    EXPECT_EQ(Empty.ClientToBitmapY(10, 10), 0);
}

TEST(PixMainCoords, PolygonBufferAndRectCopies) {
    TPixImage I(nullptr);
    I.SetName("Image1");
    EXPECT_THROW(I.SetPolygonPoint(0, TPoint(1, 1)), ERangeError);
    I.PolygonSize(3);
    I.SetPolygonPoint(2, TPoint(7, 8));
    EXPECT_EQ(I.PolygonPoints()[2], TPoint(7, 8));
    try {
        I.SetPolygonPoint(3, TPoint(0, 0));
        FAIL() << "no exception";
    } catch (const ERangeError& E) {
        EXPECT_EQ(E.Message(), "Image1 \nPolygonPoint[]: Index out of range.");
    }
    // A range error is thrown without being recorded as the control's last error.
    EXPECT_EQ(I.LastError(), 0);
    EXPECT_THROW(I.SetPolygonPoint(-1, TPoint(0, 0)), ERangeError);

    TBitmapHandleRecord Source = TestPage(60, 20, 0), Dest;
    int32_t L = -10, T = 2, W = 50, H = 30;
    // L, T, W and H are updated in place. Columns -10 to 39 are cut to 0 to 39, leaving W = 40;
    // rows 2 to 31 end at the page's row 19, leaving H = 18. Dest pixel (39, 17) is therefore
    // source pixel (39, 19).
    ASSERT_EQ(I.CopyBitmapRectClipped(&Dest, &Source, L, T, W, H), PIX_SUCCESS);
    EXPECT_EQ(L, 0);
    EXPECT_EQ(W, 40);
    EXPECT_EQ(H, 18);
    EXPECT_EQ(Dest.Width, 40);
    EXPECT_EQ(PixelOf(Dest, 0, 0), TestColor(0, 0, 2));
    EXPECT_EQ(PixelOf(Dest, 39, 17), TestColor(0, 39, 19));
    Pix_FreeBitmap(&Dest);
    Pix_FreeBitmap(&Source);

    EXPECT_EQ(TPixImage::PaintFlags(ppFixed, pdOrdered, psResample, btsFavorBlack), 1u + 64 + 0x80 + 0x200);
    EXPECT_EQ(TPixImage::PaintFlags(ppFixedNetscape, pdDiffusion, psBicubic, btsScaleToGray), 16u + 0x180 + 0x400);
    // When both bits are set, 0x10 wins over 0x2.
    EXPECT_EQ(TPixImage::KeyStateButton(0x10 | 0x2), 2);
    EXPECT_EQ(TPixImage::KeyStateButton(0x2), 1);
    EXPECT_EQ(TPixImage::KeyStateShift(0x1 | 0x4), 1 | 8 | 2);
    EXPECT_EQ(TPixImage::KeyStateShift(0x2), 12);
}
