/*
 * Checks flips, rotations, shears and view turns by comparing each result with a copy of the
 * picture taken before, or with the place where a pixel must land. The copy comes first because
 * the transforms change the bitmap in place. Angles are in hundredths of a degree for rotating and
 * shearing, and in whole degrees for the view perspective. The last test sends a region through
 * the same calls and lets the pixels tell where it should be.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixProcess.h"
#include "platform/pix/PixRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The sizes are asserted first so the loops never read outside B. A fatal failure leaves only this
// helper, and the calling test goes on.
void ExpectSamePixels(const TBitmapHandleRecord& A, const TBitmapHandleRecord& B) {
    ASSERT_EQ(A.Width, B.Width);
    ASSERT_EQ(A.Height, B.Height);
    for (int32_t Y = 0; Y < A.Height; ++Y)
        for (int32_t X = 0; X < A.Width; ++X) ASSERT_EQ(PixTestPixel(A, X, Y), PixTestPixel(B, X, Y)) << X << "," << Y;
}

}  // namespace

TEST(PixTransform, FlipAndReverseMirrorEveryDepth) {
    // A width of 13 leaves spare bits in the last byte of a row at 1 and 4 bits, so a reversal
    // that merely swapped whole bytes would misplace pixels.
    for (int32_t Bits : {1, 4, 8, 24, 32}) {
        TBitmapHandleRecord B = PixTestBitmap(13, 150, Bits), Original;
        ASSERT_EQ(Pix_CopyBitmap(&Original, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
        ASSERT_EQ(Pix_FlipBitmap(&B), PIX_SUCCESS);
        EXPECT_EQ(PixTestPixel(B, 3, 0), PixTestPixel(Original, 3, 149)) << Bits;
        ASSERT_EQ(Pix_ReverseBitmap(&B), PIX_SUCCESS);
        // Both mirrors apply by now: column 0 comes from 13 - 1 - 0 = 12 and row 1 from 150 - 1 -
        // 1 = 148.
        EXPECT_EQ(PixTestPixel(B, 0, 1), PixTestPixel(Original, 12, 148)) << Bits;
        ASSERT_EQ(Pix_ReverseBitmap(&B), PIX_SUCCESS);
        ASSERT_EQ(Pix_FlipBitmap(&B), PIX_SUCCESS);
        ExpectSamePixels(B, Original);
        Pix_FreeBitmap(&B);
        Pix_FreeBitmap(&Original);
    }
}

TEST(PixTransform, RotateQuarterTurnsAreExact) {
    TBitmapHandleRecord B = PixTestBitmap(7, 4, 24), Original;
    ASSERT_EQ(Pix_CopyBitmap(&Original, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Pix_RotateBitmap(&B, 9000, ROTATE_RESIZE, 0), PIX_SUCCESS);
    ASSERT_EQ(B.Width, 4);
    ASSERT_EQ(B.Height, 7);
    // Clockwise: the left column becomes the top row.
    for (int32_t Y = 0; Y < 4; ++Y)
        for (int32_t X = 0; X < 7; ++X) EXPECT_EQ(PixTestPixel(B, 3 - Y, X), PixTestPixel(Original, X, Y));
    // Three more quarter turns complete the circle. ROTATE_RESAMPLE must not blend anything at
    // right angles, or the exact comparison fails.
    for (int32_t Turn = 0; Turn < 3; ++Turn) ASSERT_EQ(Pix_RotateBitmap(&B, 9000, ROTATE_RESIZE | ROTATE_RESAMPLE, 0), PIX_SUCCESS);
    ExpectSamePixels(B, Original);
    Pix_FreeBitmap(&B);
    Pix_FreeBitmap(&Original);
}

TEST(PixTransform, RotateAnyAngleGrowsAndFills) {
    // At 33 degrees the box around 100 x 50 is 100 cos + 50 sin = 111.1 wide and 100 sin + 50 cos
    // = 96.4 high, rounded up to 112 x 97. Without ROTATE_RESIZE the size stays as it was.
    const struct {
        uint32_t Flags;
        int32_t Width, Height;
    } Cases[] = {{0, 100, 50}, {ROTATE_RESIZE, 112, 97}, {ROTATE_RESIZE | ROTATE_RESAMPLE, 112, 97}};
    for (const auto& C : Cases) {
        TBitmapHandleRecord B = PixTestBitmap(100, 50, 24);
        ASSERT_EQ(Pix_RotateBitmap(&B, 3300, C.Flags, 0x0000FF), PIX_SUCCESS);
        EXPECT_EQ(B.Width, C.Width);
        EXPECT_EQ(B.Height, C.Height);
        EXPECT_EQ(PixTestPixel(B, 0, 0), 0x0000FFu) << "corners are uncovered";
        EXPECT_EQ(PixTestPixel(B, B.Width - 1, B.Height - 1), 0x0000FFu);
        Pix_FreeBitmap(&B);
    }
}

TEST(PixTransform, ShearSlantsRowsOrColumns) {
    TBitmapHandleRecord B = PixTestBitmap(10, 5, 24), Original;
    ASSERT_EQ(Pix_CopyBitmap(&Original, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Pix_ShearBitmap(&B, 4500, -1, 0xFFFFFF), PIX_SUCCESS);
    // At 45 degrees each row moves one pixel further than the row above, so five rows need 10 + 4
    // columns. Row Y starts at column Y, and what lies left of it is fill.
    ASSERT_EQ(B.Width, 14);
    ASSERT_EQ(B.Height, 5);
    for (int32_t Y = 0; Y < 5; ++Y) {
        EXPECT_EQ(PixTestPixel(B, Y, Y), PixTestPixel(Original, 0, Y)) << Y;
        if (Y > 0) {
            EXPECT_EQ(PixTestPixel(B, Y - 1, Y), 0xFFFFFFu) << Y;
        }
    }
    Pix_FreeBitmap(&B);
    B = TBitmapHandleRecord{};
    ASSERT_EQ(Pix_CopyBitmap(&B, &Original, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    ASSERT_EQ(Pix_ShearBitmap(&B, -4500, 0, 0), PIX_SUCCESS);
    // With a zero third argument the columns move instead: ten of them need 5 + 9 rows, and the
    // negative angle puts column 0 lowest, nine rows down.
    ASSERT_EQ(B.Width, 10);
    ASSERT_EQ(B.Height, 14);
    EXPECT_EQ(PixTestPixel(B, 9, 0), PixTestPixel(Original, 9, 0)) << "the last column stays";
    EXPECT_EQ(PixTestPixel(B, 0, 9), PixTestPixel(Original, 0, 0));
    Pix_FreeBitmap(&B);
    Pix_FreeBitmap(&Original);
}

TEST(PixTransform, ViewPerspectiveTurnsTheShownPicture) {
    for (int32_t View = TOP_LEFT; View <= LEFT_BOTTOM; ++View) {
        TBitmapHandleRecord B = PixTestBitmap(5, 3, 24);
        B.ViewPerspective = View;
        const int32_t VW = PixBitmapViewWidth(B), VH = PixBitmapViewHeight(B);
        ASSERT_EQ(Pix_RotateBitmapViewPerspective(&B, 90), PIX_SUCCESS);
        ASSERT_EQ(PixBitmapViewWidth(B), VH);
        // A plain copy of the record with the old perspective put back, to read the same picture
        // as it was shown before; only B is freed. In a 5 x 3 view, shown pixel (0, 0) must move
        // to (2, 0), the top right.
        TBitmapHandleRecord Before = B;
        Before.ViewPerspective = View;
        for (int32_t Y = 0; Y < VH; ++Y)
            for (int32_t X = 0; X < VW; ++X)
                ASSERT_EQ(PixTestViewPixel(B, VH - 1 - Y, X), PixTestViewPixel(Before, X, Y)) << View;
        ASSERT_EQ(Pix_RotateBitmapViewPerspective(&B, -90), PIX_SUCCESS);
        EXPECT_EQ(B.ViewPerspective, View) << "a quarter turn back";
        Pix_FreeBitmap(&B);
    }
}

// The region turns and slants with the pixels: on a picture white inside its region and black
// outside, with black fill, every pixel is inside the transformed region exactly when it is white.
TEST(PixTransform, RotateAndShearCarryTheRegion) {
    const struct {
        const char* Name;
        std::function<int32_t(TBitmapHandleRecord*)> Transform;
    } Cases[] = {
        {"rotate 45 resized", [](TBitmapHandleRecord* B) { return Pix_RotateBitmap(B, 4500, ROTATE_RESIZE, 0); }},
        {"rotate 30", [](TBitmapHandleRecord* B) { return Pix_RotateBitmap(B, 3000, 0, 0); }},
        {"shear horizontal", [](TBitmapHandleRecord* B) { return Pix_ShearBitmap(B, 2000, 1, 0); }},
        {"shear vertical", [](TBitmapHandleRecord* B) { return Pix_ShearBitmap(B, -3000, 0, 0); }},
    };
    for (const auto& C : Cases) {
        TBitmapHandleRecord B = PixTestBitmap(40, 30, 24);
        const RGNXFORM X;
        const TRect Oval(6, 5, 30, 26);
        ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &X, &Oval, PIX_RGN_SET), PIX_SUCCESS);
        for (int32_t Y = 0; Y < B.Height; ++Y) {
            // White and black are the only colours drawn, so a pixel blended at the region's edge
            // would fail the exact match with white below.
            uint8_t* Row = PixBitmapRow(B, Y);
            for (int32_t Px = 0; Px < B.Width; ++Px)
                std::memset(Row + Px * 3, Pix_IsPtInBitmapRgn(&B, Y, Px) ? 255 : 0, 3);
        }
        ASSERT_EQ(C.Transform(&B), PIX_SUCCESS) << C.Name;
        ASSERT_TRUE(Pix_BitmapHasRgn(&B)) << C.Name;
        int Inside = 0;
        for (int32_t Y = 0; Y < B.Height; ++Y)
            for (int32_t Px = 0; Px < B.Width; ++Px) {
                const bool In = Pix_IsPtInBitmapRgn(&B, Y, Px);
                Inside += In;
                ASSERT_EQ(In, PixTestPixel(B, Px, Y) == 0xFFFFFF) << C.Name << " at " << Px << "," << Y;
            }
        // Guards against a region that came out empty over an all-black picture, which would pass
        // the loop above. The ellipse is 24 x 21, about 396 pixels, so 300 leaves room for losses
        // at the edges.
        EXPECT_GT(Inside, 300) << C.Name;
        Pix_FreeBitmap(&B);
    }
}
