#include "ImagingTestSupport.h"

#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "ui/Controls.h"

#include <gtest/gtest.h>

namespace {

// A page of W x H shown in the given view perspective, on a control on a form.
struct TRegionImage : TImageOnForm {
    explicit TRegionImage(int32_t Perspective = TOP_LEFT, int32_t W = 40, int32_t H = 30) : TImageOnForm(150, 150) {
        TBitmapHandleRecord B = TestPage(W, H, 0);
        Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, Perspective);
        Image->SetBitmap(&B);
        Pix_FreeBitmap(&B);
    }
    int32_t SetRect(const TRect& R, int32_t Combine = PIX_RGN_SET) {
        HRGN H = CreateRectRgnIndirect(R);
        const int32_t Code = Image->SetRgnHandle(H, 0, 0, Combine);
        DeleteObject(H);
        return Code;
    }
    TRect Bounds() const { return TRect(Image->RgnLeft(), Image->RgnTop(), Image->RgnLeft() + Image->RgnWidth(), Image->RgnTop() + Image->RgnHeight()); }
};

}  // namespace

// The shown region moves by exactly (DX, DY) in every view perspective; on a page kept with
// perspective 6 a move of 5 to the right is 5 stored rows up.
TEST(PixMainRegions, OffsetMovesTheShownRegionInEveryPerspective) {
    const TPoint Moves[] = {{5, 0}, {0, 3}, {-4, 2}};
    for (int32_t P = 1; P <= 8; ++P)
        for (TPoint M : Moves) {
            TRegionImage F(P);
            int Changes = 0;
            F.Image->OnRgnChange = [&](TObject*) { ++Changes; };
            ASSERT_EQ(F.SetRect(TRect(8, 6, 14, 10)), PIX_SUCCESS);
            ASSERT_EQ(F.Image->OffsetRgn(M.X, M.Y), PIX_SUCCESS);
            EXPECT_EQ(F.Bounds(), TRect(8 + M.X, 6 + M.Y, 14 + M.X, 10 + M.Y)) << "perspective " << P;
            EXPECT_TRUE(F.Image->IsPtInRgn(8 + M.X, 6 + M.Y)) << "perspective " << P;
            EXPECT_FALSE(F.Image->IsPtInRgn(7 + M.X, 6 + M.Y)) << "perspective " << P;
            EXPECT_EQ(Changes, 2);
        }
    TRegionImage F(RIGHT_TOP);
    ASSERT_EQ(F.SetRect(TRect(8, 6, 14, 10)), PIX_SUCCESS);
    RGNXFORM Stored;
    Stored.uViewPerspective = RIGHT_TOP;
    TRect Before, After;
    ASSERT_EQ(Pix_GetBitmapRgnBounds(F.Image->Bitmap(), &Stored, &Before), PIX_SUCCESS);
    ASSERT_EQ(F.Image->OffsetRgn(5, 0), PIX_SUCCESS);
    ASSERT_EQ(Pix_GetBitmapRgnBounds(F.Image->Bitmap(), &Stored, &After), PIX_SUCCESS);
    EXPECT_EQ(After.Top, Before.Top - 5);
    EXPECT_EQ(After.Left, Before.Left);
}

TEST(PixMainRegions, RegionsComeAndGoThroughHandles) {
    TRegionImage F(LEFT_BOTTOM);
    EXPECT_FALSE(F.Image->HasRgn());
    EXPECT_FALSE(F.Image->IsPtInRgn(10, 10));  // inside the page, but no region
    ASSERT_EQ(F.SetRect(TRect(2, 2, 10, 8)), PIX_SUCCESS);
    ASSERT_EQ(F.SetRect(TRect(6, 5, 20, 12), PIX_RGN_OR), PIX_SUCCESS);
    EXPECT_EQ(F.Bounds(), TRect(2, 2, 20, 12));
    HRGN H = F.Image->GetRgnHandle();
    ASSERT_NE(H, 0u);
    EXPECT_TRUE(PtInRegion(H, 3, 3));
    EXPECT_FALSE(PtInRegion(H, 15, 3));  // top-left bitmap coordinates whatever the perspective
    EXPECT_TRUE(PtInRegion(H, 15, 11));
    EXPECT_TRUE(F.Image->DeleteRgnHandle(H));
    // A region made empty is freed by the change.
    ASSERT_EQ(F.SetRect(TRect(0, 0, 40, 30), PIX_RGN_ANDNOTBITMAP), PIX_SUCCESS);
    EXPECT_FALSE(F.Image->HasRgn());
    ASSERT_EQ(F.SetRect(TRect(1, 1, 3, 3)), PIX_SUCCESS);
    ASSERT_EQ(F.Image->FreeRgn(), PIX_SUCCESS);
    EXPECT_FALSE(F.Image->HasRgn());
    EXPECT_EQ(F.Bounds(), TRect(1, 1, 3, 3));  // the cached bounds stay
}

TEST(PixMainRegions, WithoutAPictureTheRegionCallsSayImageNotAllocated) {
    TImageOnForm F;
    F.Image->SetEnableMethodErrors(false);
    HRGN H = CreateRectRgn(0, 0, 4, 4);
    EXPECT_THROW(F.Image->FreeRgn(), EPixImageError);
    EXPECT_THROW(F.Image->GetRgnHandle(), EPixImageError);
    EXPECT_THROW(F.Image->SetRgnHandle(H, 0, 0, 1), EPixImageError);
    EXPECT_EQ(F.Image->LastError(), PIX_ERROR_INV_BITMAP);
    EXPECT_FALSE(F.Image->HasRgn());
    EXPECT_FALSE(F.Image->IsPtInRgn(1, 1));
    DeleteObject(H);
}

// The frame's timer, driven by hand: one timer however often a frame type is set, one march
// phase per tick wrapping from 7 to 0, the fill type losing its timer at the first tick.
TEST(PixMainRegions, FrameTimerLifecycle) {
    TRegionImage F;
    ASSERT_EQ(F.SetRect(TRect(4, 4, 20, 16)), PIX_SUCCESS);
    F.Image->SetRgnFrameType(0);
    EXPECT_EQ(F.Image->RgnTimer(), 0u);
    F.Image->SetRgnFrameType(2);
    const uintptr_t Timer = F.Image->RgnTimer();
    EXPECT_NE(Timer, 0u);
    F.Image->SetRgnFrameType(2);
    EXPECT_EQ(F.Image->RgnTimer(), Timer);
    for (uint32_t Tick = 1; Tick <= 9; ++Tick) {
        std::vector<QRgb> Before;
        for (int32_t X = 4; X < 20; ++X) Before.push_back(F.Pixel(X, 4));
        F.Image->Perform(WM_TIMER, 100, 0);
        EXPECT_EQ(F.Image->MarchPhase(), Tick % 8);
        // Each tick draws the outline on the window one step further along.
        for (int32_t X = 5; X < 20; ++X) EXPECT_EQ(F.Pixel(X, 4), Before[size_t(X - 5)]) << "tick " << Tick << " x " << X;
    }
    F.Image->SetRgnFrameType(1);
    F.Image->Perform(WM_TIMER, 100, 0);
    EXPECT_EQ(F.Image->MarchPhase(), 1u);  // the plain frame does not march
    F.Image->SetRgnFrameType(3);
    F.Image->Perform(WM_TIMER, 100, 0);
    EXPECT_EQ(F.Image->RgnTimer(), Timer);  // killed, but the identifier stays
    // Marching again needs a paint to start the timer; ending the frame then clears it.
    F.Image->SetRgnFrameType(2);
    F.PaintNow();
    F.Image->Perform(WM_TIMER, 100, 0);
    EXPECT_EQ(F.Image->MarchPhase(), 2u);
    F.Image->SetRgnFrameType(0);
    EXPECT_EQ(F.Image->RgnTimer(), 0u);
}

// Painting shows the region: a colour fill over its pixels, or the outline in black and white.
TEST(PixMainRegions, PaintingShowsTheFillOrTheOutline) {
    TRegionImage F;
    ASSERT_EQ(F.SetRect(TRect(4, 4, 20, 16)), PIX_SUCCESS);
    F.Image->SetRgnFrameColor(clRed);
    F.Image->SetRgnFrameType(3);
    F.PaintNow();
    EXPECT_EQ(F.Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(F.Pixel(4, 4), 0xFF0000u);
    EXPECT_NE(F.Pixel(3, 3), 0xFF0000u);
    F.Image->SetRgnFrameType(0);
    F.PaintNow();
    const QRgb Picture = F.Pixel(10, 10);
    F.Image->SetRgnFrameType(1);
    F.PaintNow();
    const QRgb Corner = F.Pixel(4, 4);
    EXPECT_TRUE(Corner == 0 || Corner == 0xFFFFFF);
    EXPECT_EQ(F.Pixel(10, 10), Picture);
    F.Image->SetRgnFrameType(0);
}

// Zoomed and inside a frame band, the fill covers exactly the client pixels that show the region.
TEST(PixMainRegions, FillFollowsZoomAndFrame) {
    TRegionImage F;
    F.Image->SetFrameThickness(3);
    F.Image->SetPaintZoomFactor(200);
    ASSERT_EQ(F.SetRect(TRect(4, 4, 20, 16)), PIX_SUCCESS);
    F.Image->SetRgnFrameColor(clRed);
    F.Image->SetRgnFrameType(3);
    F.PaintNow();
    const int32_t Left = F.Image->Dst().Left + 3 + 8, Top = F.Image->Dst().Top + 3 + 8;
    EXPECT_EQ(F.Pixel(Left, Top), 0xFF0000u);
    EXPECT_NE(F.Pixel(Left - 1, Top), 0xFF0000u);
    EXPECT_NE(F.Pixel(Left, Top - 1), 0xFF0000u);
    EXPECT_EQ(F.Pixel(Left + 31, Top + 23), 0xFF0000u);
    EXPECT_NE(F.Pixel(Left + 32, Top + 23), 0xFF0000u);
    EXPECT_NE(F.Pixel(Left + 31, Top + 24), 0xFF0000u);
    F.Image->SetRgnFrameType(0);
}

// The offsets of SetRgnHandle move the region: (-L, -T) puts the corner (L, T) at (0, 0).
TEST(PixMainRegions, SetRgnHandleOffsetsMoveTheRegion) {
    TRegionImage F;
    HRGN H = CreateRectRgn(6, 4, 10, 9);
    ASSERT_EQ(F.Image->SetRgnHandle(H, 3, 2, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(F.Bounds(), TRect(9, 6, 13, 11));
    ASSERT_EQ(F.Image->SetRgnHandle(H, -6, -4, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(F.Bounds(), TRect(0, 0, 4, 5));
    DeleteObject(H);
}
