/*
 * Checks how stored pixels map to what the viewer sees in the eight view perspectives, and how
 * regions follow that mapping. Expected is an independent table of the mapping, against which
 * points and rectangles are tested in both directions. The later tests use real pixels: one
 * changes the perspective while the shown picture must stay, the other sets a region in view
 * coordinates and asks for its points in stored ones.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixView.h"

#include <gtest/gtest.h>

namespace {

// Where stored pixel (X, Y) of a W x H bitmap appears in the view, by perspective.
TPoint Expected(int32_t P, int32_t W, int32_t H, int32_t X, int32_t Y) {
    // Perspectives 1 to 4 only mirror, while 5 to 8 also swap the axes. In a 5 x 3 bitmap with
    // perspective 6, stored (1, 2) appears at (3 - 1 - 2, 1) = (0, 1).
    switch (P) {
        case 1: return {X, Y};
        case 2: return {W - 1 - X, Y};
        case 3: return {W - 1 - X, H - 1 - Y};
        case 4: return {X, H - 1 - Y};
        case 5: return {Y, X};
        case 6: return {H - 1 - Y, X};
        case 7: return {H - 1 - Y, W - 1 - X};
        default: return {Y, W - 1 - X};
    }
}

}  // namespace

TEST(PixView, PointMappingInEveryPerspective) {
    for (int32_t P = 1; P <= 8; ++P) {
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 5, 3, 24), PIX_SUCCESS);
        B.ViewPerspective = P;
        EXPECT_EQ(PixBitmapViewWidth(B), P >= 5 ? 3 : 5);
        EXPECT_EQ(PixBitmapViewHeight(B), P >= 5 ? 5 : 3);
        for (int32_t Y = 0; Y < 3; ++Y)
            for (int32_t X = 0; X < 5; ++X) {
                TPoint V = Expected(P, 5, 3, X, Y);
                // The calls map the point in place, so the same pair goes to the view and back and
                // must end where it began.
                int32_t MX = X, MY = Y;
                ASSERT_EQ(Pix_PointFromBitmap(&B, TOP_LEFT, &MX, &MY), PIX_SUCCESS);
                EXPECT_EQ(TPoint(MX, MY), V) << "perspective " << P;
                ASSERT_EQ(Pix_PointToBitmap(&B, TOP_LEFT, &MX, &MY), PIX_SUCCESS);
                EXPECT_EQ(TPoint(MX, MY), TPoint(X, Y)) << "perspective " << P;
            }
    }
}

TEST(PixView, RectMappingInEveryPerspective) {
    for (int32_t P = 1; P <= 8; ++P) {
        TBitmapHandleRecord B;
        ASSERT_EQ(Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, 10, 6, 8), PIX_SUCCESS);
        B.ViewPerspective = P;
        // Stored rectangle columns 1..3, rows 2..4.
        TRect R(1, 2, 4, 5);
        ASSERT_EQ(Pix_RectFromBitmap(&B, TOP_LEFT, &R), PIX_SUCCESS);
        // The right and bottom edges are exclusive, so the last pixel inside is (3, 4). A mirror
        // can swap which corner is leftmost or topmost, hence min and max, then + 1. Perspective 2
        // sends the corners to (8, 2) and (6, 4), giving (6, 2, 9, 5).
        TPoint A = Expected(P, 10, 6, 1, 2), C = Expected(P, 10, 6, 3, 4);
        EXPECT_EQ(R, TRect(std::min(A.X, C.X), std::min(A.Y, C.Y), std::max(A.X, C.X) + 1, std::max(A.Y, C.Y) + 1))
            << "perspective " << P;
        ASSERT_EQ(Pix_RectToBitmap(&B, TOP_LEFT, &R), PIX_SUCCESS);
        EXPECT_EQ(R, TRect(1, 2, 4, 5)) << "perspective " << P;
    }
}

TEST(PixView, ChangingThePerspectiveKeepsThePicture) {
    for (int32_t Bits : {1, 4, 8, 24}) {
        TBitmapHandleRecord B = PixTestBitmap(7, 4, Bits);
        // Each change starts from the result of the one before, so the order covers going from
        // upright to sideways, back, and from one sideways layout to another (5 to 7).
        for (int32_t P : {6, 3, 8, 2, 5, 7, 4, 1}) {
            TBitmapHandleRecord Before;
            // A full copy is needed, because keeping the view under a new perspective means
            // storing the pixels differently in B.
            ASSERT_EQ(Pix_CopyBitmap(&Before, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
            ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
            EXPECT_EQ(B.ViewPerspective, P);
            ASSERT_EQ(PixBitmapViewWidth(B), 7);
            for (int32_t Y = 0; Y < 4; ++Y)
                for (int32_t X = 0; X < 7; ++X)
                    EXPECT_EQ(PixTestViewPixel(B, X, Y), PixTestViewPixel(Before, X, Y)) << Bits << " bits, perspective " << P;
            Pix_FreeBitmap(&Before);
        }
        Pix_FreeBitmap(&B);
    }
}

TEST(PixRegion, RectRegionBoundsAndMembership) {
    TBitmapHandleRecord B = PixTestBitmap(10, 8, 24);
    B.ViewPerspective = RIGHT_TOP;  // view is 8 wide, 10 high
    RGNXFORM X;
    X.uViewPerspective = TOP_LEFT;
    EXPECT_FALSE(Pix_BitmapHasRgn(&B));
    TRect R(1, 2, 4, 7);
    // The rectangle is given in view coordinates and the bounds come back in the same ones, so
    // they must match exactly.
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_TRUE(Pix_BitmapHasRgn(&B));
    TRect Bounds;
    ASSERT_EQ(Pix_GetBitmapRgnBounds(&B, &X, &Bounds), PIX_SUCCESS);
    EXPECT_EQ(Bounds, R);
    int32_t PX = 2, PY = 3;
    // Membership is asked in stored coordinates, row first, so the view point is mapped before the
    // call. Columns 1 to 3 are inside; 5 is not.
    ASSERT_EQ(Pix_PointToBitmap(&B, TOP_LEFT, &PX, &PY), PIX_SUCCESS);
    EXPECT_TRUE(Pix_IsPtInBitmapRgn(&B, PY, PX));
    PX = 5, PY = 3;
    ASSERT_EQ(Pix_PointToBitmap(&B, TOP_LEFT, &PX, &PY), PIX_SUCCESS);
    EXPECT_FALSE(Pix_IsPtInBitmapRgn(&B, PY, PX));
    TBitmapHandleRecord Copy;
    ASSERT_EQ(Pix_CopyBitmap(&Copy, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_TRUE(Pix_BitmapHasRgn(&Copy));
    // The copy must own its region, or freeing B's below would take it from the copy as well.
    EXPECT_NE(Copy.Region, B.Region);
    ASSERT_EQ(Pix_FreeBitmapRgn(&B), PIX_SUCCESS);
    EXPECT_FALSE(Pix_BitmapHasRgn(&B));
    EXPECT_TRUE(Pix_BitmapHasRgn(&Copy));
    Pix_FreeBitmap(&B);
    Pix_FreeBitmap(&Copy);
}
