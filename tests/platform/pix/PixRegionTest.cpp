/*
 * Sets, combines, moves, copies and draws bitmap regions, and checks them pixel by pixel in the
 * view. A region is given in caller coordinates through an RGNXFORM, which carries a perspective,
 * a scale and an offset, and is read back as bounds, as a GDI region or one point at a time. The
 * helpers ask about points and bounds as seen from the top left, so the same expected shape serves
 * for bitmaps stored in other perspectives. GDI regions made or handed out here belong to the
 * test, which deletes them.
 */
#include "PixTestSupport.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The default transform serves as the identity: seen from the top left, unscaled and without
// offset, so caller coordinates are view pixels.
RGNXFORM RgnTopLeft() { return RGNXFORM{}; }

// Whether top-left view pixel (X, Y) of B is in its region.
bool RgnInView(const TBitmapHandleRecord& B, int32_t X, int32_t Y) {
    // X and Y are the function's own copies and are overwritten with the stored column and row. A
    // point that cannot be mapped counts as outside.
    if (Pix_PointToBitmap(&B, TOP_LEFT, &X, &Y) != PIX_SUCCESS) return false;
    // The row comes first in this call, hence Y before X.
    return Pix_IsPtInBitmapRgn(&B, Y, X);
}

TRect RgnViewBounds(const TBitmapHandleRecord& B) {
    RGNXFORM X = RgnTopLeft();
    // Starts from a value that no test expects, so bounds that were never written cannot pass for
    // the empty rectangle.
    TRect R(-1, -1, -1, -1);
    EXPECT_EQ(Pix_GetBitmapRgnBounds(&B, &X, &R), PIX_SUCCESS);
    return R;
}

struct TRgnSurface {
    QImage Image;
    HDC DC;
    TRgnSurface(int W, int H) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(0x123456);
        DC = CreateImageDC(&Image, TPoint(0, 0));
    }
    ~TRgnSurface() { DeleteDC(DC); }
    QRgb At(int X, int Y) const { return Image.pixel(X, Y) & 0xFFFFFF; }
};

}  // namespace

// A rectangle, then an ellipse joined with each combine mode, in every view perspective: every
// pixel ends as the mode says of its place in the rectangle and in the ellipse.
TEST(PixRegion, RectangleThenEllipseInEveryCombineModeAndPerspective) {
    // The two shapes overlap only in part, so there are pixels in both, in one alone and in
    // neither, and the modes can be told apart.
    const TRect Rect(2, 1, 9, 6), Oval(5, 3, 14, 11);
    // GDI's own ellipse is the reference that the bitmap's region has to match pixel for pixel.
    HRGN Ellipse = CreateEllipticRgnIndirect(Oval);
    const struct {
        uint32_t Mode;
        // InRect stands for the region already there and InOval for the new shape.
        // PIX_RGN_ANDNOTBITMAP thus keeps the old region less the new shape, and PIX_RGN_ANDNOTRGN
        // the new shape less the old region.
        bool (*Expect)(bool InRect, bool InOval);
    } Cases[] = {
        {PIX_RGN_AND, [](bool R, bool E) { return R && E; }},
        {PIX_RGN_SET, [](bool, bool E) { return E; }},
        {PIX_RGN_ANDNOTBITMAP, [](bool R, bool E) { return R && !E; }},
        {PIX_RGN_ANDNOTRGN, [](bool R, bool E) { return !R && E; }},
        {PIX_RGN_OR, [](bool R, bool E) { return R || E; }},
        {PIX_RGN_XOR, [](bool R, bool E) { return R != E; }},
        {PIX_RGN_SETNOT, [](bool, bool E) { return !E; }},
    };
    for (int32_t P = 1; P <= 8; ++P)
        for (const auto& C : Cases) {
            TBitmapHandleRecord B = PixTestBitmap(16, 12, 24);
            ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
            RGNXFORM X = RgnTopLeft();
            // Each case starts from a new bitmap holding just the rectangle, so no mode sees what
            // another one left.
            ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &Rect, PIX_RGN_SET), PIX_SUCCESS);
            ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &X, &Oval, C.Mode), PIX_SUCCESS);
            for (int32_t Y = 0; Y < 12; ++Y)
                for (int32_t Xp = 0; Xp < 16; ++Xp)
                    ASSERT_EQ(RgnInView(B, Xp, Y), C.Expect(Rect.Contains(TPoint(Xp, Y)), PtInRegion(Ellipse, Xp, Y) != 0))
                        << "perspective " << P << " mode " << C.Mode << " at " << Xp << "," << Y;
            Pix_FreeBitmap(&B);
        }
    DeleteObject(Ellipse);
}

// A copy takes the region along; changing or freeing either leaves the other's as it was.
TEST(PixRegion, CopiesKeepTheirRegionsApart) {
    TBitmapHandleRecord B = PixTestBitmap(16, 12, 24);
    RGNXFORM X = RgnTopLeft();
    const TRect Oval(2, 1, 13, 10), Rect(5, 4, 7, 6);
    ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &X, &Oval, PIX_RGN_SET), PIX_SUCCESS);
    TBitmapHandleRecord C;
    ASSERT_EQ(Pix_CopyBitmap(&C, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    EXPECT_NE(C.Region, B.Region);
    EXPECT_EQ(RgnViewBounds(C), Oval);
    ASSERT_EQ(Pix_SetBitmapRgnRect(&C, &X, &Rect, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(RgnViewBounds(B), Oval);
    EXPECT_EQ(RgnViewBounds(C), Rect);
    TBitmapHandleRecord D;
    ASSERT_EQ(Pix_CopyBitmap(&D, &B, PIX_BITMAP_RECORD_SIZE), PIX_SUCCESS);
    // D was copied from B before this, so it has to keep its region after B and B's region are
    // gone.
    Pix_FreeBitmap(&B);
    EXPECT_EQ(RgnViewBounds(D), Oval);
    // Takes the ellipse's bounding box away from the ellipse, which leaves nothing; the bounds
    // call still succeeds and gives an empty rectangle.
    ASSERT_EQ(Pix_SetBitmapRgnRect(&D, &X, &Oval, PIX_RGN_ANDNOTBITMAP), PIX_SUCCESS);
    EXPECT_EQ(RgnViewBounds(D), TRect());
    EXPECT_EQ(RgnViewBounds(C), Rect);
    Pix_FreeBitmap(&C);
    Pix_FreeBitmap(&D);
}

// Handles and bounds in caller coordinates moved by offsets (parts beyond the bitmap included)
// hold exactly the region's pixels, in every view perspective, and a handle set back with the
// same offsets gives the same region.
TEST(PixRegion, OffsetHandlesHoldTheRegionsPixels) {
    const TRect Oval(1, 2, 14, 11);
    // Some offsets push part of the region to negative coordinates, and (20, 30) moves all of it
    // past the 16 x 12 bitmap. The handle must not be cut at the bitmap's edges in either case.
    const TPoint Offsets[] = {{0, 0}, {-3, 5}, {4, -2}, {-15, 0}, {20, 30}};
    for (int32_t P = 1; P <= 8; ++P)
        for (const TPoint& O : Offsets) {
            SCOPED_TRACE("perspective " + std::to_string(P) + " offset " + std::to_string(O.X) + "," + std::to_string(O.Y));
            TBitmapHandleRecord B = PixTestBitmap(16, 12, 24);
            ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
            RGNXFORM X = RgnTopLeft();
            ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &X, &Oval, PIX_RGN_SET), PIX_SUCCESS);
            // The region was set without an offset; from here on X shifts only what is read out,
            // not the region itself.
            X.nXOffset = O.X;
            X.nYOffset = O.Y;
            HRGN H = 0;
            ASSERT_EQ(Pix_GetBitmapRgnHandle(&B, &X, &H), PIX_SUCCESS);
            const int32_t VW = PixBitmapViewWidth(B), VH = PixBitmapViewHeight(B);
            // Two pixels beyond each side are tested too, where the handle must hold nothing. With
            // offset (-3, 5), view pixel (5, 5) is looked up at (2, 10).
            for (int32_t Y = -2; Y < VH + 2; ++Y)
                for (int32_t Xp = -2; Xp < VW + 2; ++Xp)
                    ASSERT_EQ(PtInRegion(H, Xp + O.X, Y + O.Y) != 0, RgnInView(B, Xp, Y)) << Xp << "," << Y;
            TRect Bounds, Box;
            ASSERT_EQ(Pix_GetBitmapRgnBounds(&B, &X, &Bounds), PIX_SUCCESS);
            GetRgnBox(H, &Box);
            EXPECT_EQ(Bounds, Box);
            TBitmapHandleRecord Again = PixTestBitmap(16, 12, 24);
            ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &Again, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
            // The same offsets are taken off again on the way in. H is only read and stays with
            // the test, which deletes it below.
            ASSERT_EQ(Pix_SetBitmapRgnHandle(&Again, &X, H, PIX_RGN_SET), PIX_SUCCESS);
            for (int32_t Y = 0; Y < VH; ++Y)
                for (int32_t Xp = 0; Xp < VW; ++Xp) ASSERT_EQ(RgnInView(Again, Xp, Y), RgnInView(B, Xp, Y)) << Xp << "," << Y;
            DeleteObject(H);
            Pix_FreeBitmap(&Again);
            Pix_FreeBitmap(&B);
        }
}

// The stored offsets that move the view by (DX, DY) are what the view mapping makes of the
// step; with them the region's view bounds move by exactly (DX, DY) in every perspective.
TEST(PixRegion, OffsetsMoveTheViewBoundsInEveryPerspective) {
    // Placed so that none of the moves reaches an edge of the 20 x 14 view; otherwise the region
    // would be cut and its bounds would shrink.
    const TRect Start(3, 2, 7, 5);
    const TPoint Moves[] = {{5, 0}, {0, 4}, {-2, 3}, {4, -1}};
    for (int32_t P = 1; P <= 8; ++P)
        for (TPoint M : Moves) {
            TBitmapHandleRecord B = PixTestBitmap(20, 14, 8);
            ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, P), PIX_SUCCESS);
            RGNXFORM X = RgnTopLeft();
            ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &Start, PIX_RGN_SET), PIX_SUCCESS);
            // Maps the view's origin and the point M to stored positions; their difference is the
            // step in stored rows and columns. In a view turned upside down, a move of (0, 4)
            // becomes a row step of -4.
            int32_t X0 = 0, Y0 = 0, X1 = M.X, Y1 = M.Y;
            Pix_PointToBitmap(&B, TOP_LEFT, &X0, &Y0);
            Pix_PointToBitmap(&B, TOP_LEFT, &X1, &Y1);
            // The row step is passed before the column step.
            ASSERT_EQ(Pix_OffsetBitmapRgn(&B, Y1 - Y0, X1 - X0), PIX_SUCCESS);
            EXPECT_EQ(RgnViewBounds(B), TRect(Start.Left + M.X, Start.Top + M.Y, Start.Right + M.X, Start.Bottom + M.Y))
                << "perspective " << P << " move " << M.X << "," << M.Y;
            Pix_FreeBitmap(&B);
        }
}

TEST(PixRegion, OffsetBeyondTheBitmapLosesWhatLeavesIt) {
    TBitmapHandleRecord B = PixTestBitmap(10, 10, 24);
    RGNXFORM X = RgnTopLeft();
    const TRect R(6, 6, 10, 10);
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, PIX_RGN_SET), PIX_SUCCESS);
    // Pixels 6..9 move to 8..11, and 10 and 11 lie outside the bitmap, which leaves 8..9.
    ASSERT_EQ(Pix_OffsetBitmapRgn(&B, 2, 2), PIX_SUCCESS);
    EXPECT_EQ(RgnViewBounds(B), TRect(8, 8, 10, 10));
    ASSERT_EQ(Pix_OffsetBitmapRgn(&B, -100, 0), PIX_SUCCESS);
    // The bitmap still has a region, though an empty one, which is not the same as having none.
    EXPECT_TRUE(Pix_BitmapHasRgn(&B));
    EXPECT_EQ(RgnViewBounds(B), TRect());
    Pix_FreeBitmap(&B);
}

// A five-pointed star drawn in one stroke: the centre is outside with ALTERNATE, inside with WINDING.
TEST(PixRegion, PolygonFillModes) {
    const TPoint Star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    TBitmapHandleRecord B = PixTestBitmap(21, 21, 24);
    RGNXFORM X = RgnTopLeft();
    ASSERT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, Star, 5, ALTERNATE, PIX_RGN_SET), PIX_SUCCESS);
    // The outline winds twice round the centre: an even count is outside for ALTERNATE, a count
    // other than zero is inside for WINDING. The tip at (10, 3) is wound once and is inside either
    // way.
    EXPECT_FALSE(RgnInView(B, 10, 10));
    EXPECT_TRUE(RgnInView(B, 10, 3));
    ASSERT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, Star, 5, WINDING, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_TRUE(RgnInView(B, 10, 10));
    EXPECT_TRUE(RgnInView(B, 10, 3));
    EXPECT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, Star, 5, 3, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, nullptr, 5, ALTERNATE, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    ASSERT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, Star, 2, ALTERNATE, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(RgnViewBounds(B), TRect());  // a line encloses nothing
    // The points are 4000000000 apart, more than a signed 32-bit width can hold, so the call has
    // to refuse them.
    const TPoint Huge[] = {{-2000000000, 0}, {2000000000, 0}, {0, 2000000000}};
    EXPECT_EQ(Pix_SetBitmapRgnPolygon(&B, &X, Huge, 3, ALTERNATE, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    Pix_FreeBitmap(&B);
}

TEST(PixRegion, RoundRectangleCutsItsCorners) {
    TBitmapHandleRecord B = PixTestBitmap(30, 20, 24);
    RGNXFORM X = RgnTopLeft();
    const TRect R(0, 0, 30, 20);
    ASSERT_EQ(Pix_SetBitmapRgnRoundRect(&B, &X, &R, 12, 12, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_FALSE(RgnInView(B, 0, 0));
    EXPECT_FALSE(RgnInView(B, 29, 19));
    EXPECT_TRUE(RgnInView(B, 15, 0));
    EXPECT_TRUE(RgnInView(B, 0, 10));
    // Only the corners are cut; each side still touches the edge along its middle, so the bounds
    // remain the full rectangle.
    EXPECT_EQ(RgnViewBounds(B), R);
    Pix_FreeBitmap(&B);
}

// A transform scaling by 3/2 with an offset: shapes come in and go out in caller coordinates,
// and a handle taken out and put back gives the same region.
TEST(PixRegion, ScaledTransformAndHandlesRoundTrip) {
    TBitmapHandleRecord B = PixTestBitmap(12, 10, 24);
    ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, LEFT_BOTTOM), PIX_SUCCESS);
    // Caller x is view x * 3 / 2 + 10, and caller y is view y * 3 / 2 + 20.
    RGNXFORM X{TOP_LEFT, 3, 2, 3, 2, 10, 20};
    // Caller 13..22 covers view pixels whose centres map inside: 2..7 (centre 2.5 -> 13.75).
    const TRect R(13, 23, 22, 35);
    // Rows work the same way: the centre of row 2 maps to 23.75 and that of row 9 to 34.25, both
    // inside 23..35, which gives view rows 2..9.
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(RgnViewBounds(B), TRect(2, 2, 8, 10));
    TRect Caller;
    ASSERT_EQ(Pix_GetBitmapRgnBounds(&B, &X, &Caller), PIX_SUCCESS);
    // On the way out the edges are mapped, not the centres: 2 and 8 give 13 and 22 across, 2 and
    // 10 give 23 and 35 down.
    EXPECT_EQ(Caller, TRect(13, 23, 22, 35));
    HRGN H = 0;
    ASSERT_EQ(Pix_GetBitmapRgnHandle(&B, &X, &H), PIX_SUCCESS);
    TRect Box;
    GetRgnBox(H, &Box);
    EXPECT_EQ(Box, Caller);
    const uint32_t Before = B.Region;
    // H has to stay usable after the bitmap's own region is freed, since it is set back next.
    ASSERT_EQ(Pix_FreeBitmapRgn(&B), PIX_SUCCESS);
    ASSERT_EQ(Pix_SetBitmapRgnHandle(&B, &X, H, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_NE(B.Region, Before);
    EXPECT_EQ(RgnViewBounds(B), TRect(2, 2, 8, 10));
    DeleteObject(H);
    Pix_FreeBitmap(&B);
}

TEST(PixRegion, BadArgumentsAreRefused) {
    TBitmapHandleRecord B = PixTestBitmap(8, 8, 24);
    RGNXFORM X = RgnTopLeft();
    const TRect R(0, 0, 4, 4);
    // Each bad transform is a copy of the good one with a single field changed, so only that field
    // can cause the refusal.
    RGNXFORM ZeroScale = X;
    ZeroScale.nXScalarDen = 0;
    RGNXFORM BadView = X;
    BadView.uViewPerspective = 9;
    EXPECT_EQ(Pix_SetBitmapRgnRect(&B, &ZeroScale, &R, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_SetBitmapRgnRect(&B, &BadView, &R, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, 7), PIX_ERROR_INV_PARAMETER);
    EXPECT_EQ(Pix_SetBitmapRgnHandle(&B, &X, 0, PIX_RGN_SET), PIX_ERROR_INV_PARAMETER);
    // This also shows that the refused calls above left no region behind.
    EXPECT_EQ(Pix_OffsetBitmapRgn(&B, 1, 1), PIX_ERROR_INV_PARAMETER);  // no region yet
    HRGN H = 0;
    EXPECT_EQ(Pix_GetBitmapRgnHandle(&B, &X, &H), PIX_ERROR_INV_PARAMETER);
    TBitmapHandleRecord Empty;
    EXPECT_EQ(Pix_SetBitmapRgnRect(&Empty, &X, &R, PIX_RGN_SET), PIX_ERROR_INV_BITMAP);
    TRgnSurface S(8, 8);
    // Phase 0 is valid, so the missing region is what gets refused; once a region is set, phase 8
    // fails because phases run from 0 to 7.
    EXPECT_EQ(Pix_FrameBitmapRgn(S.DC, &B, &X, 0), PIX_ERROR_INV_PARAMETER);
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &X, &R, PIX_RGN_SET), PIX_SUCCESS);
    EXPECT_EQ(Pix_FrameBitmapRgn(S.DC, &B, &X, 8), PIX_ERROR_INV_PARAMETER);
    Pix_FreeBitmap(&B);
}

// The outline only: black and white stripes that move one pixel along an edge per phase; the
// inside and the outside keep what the device showed, and the DC's clip holds.
TEST(PixRegion, FrameMarchesAlongTheOutline) {
    TBitmapHandleRecord B = PixTestBitmap(20, 20, 24);
    // View column 2 starts at 2 * 2 + 3 = 7, and the exclusive right edge 10 falls at 23.
    RGNXFORM X{TOP_LEFT, 2, 1, 2, 1, 3, 3};  // shown at 200 %, 3 pixels in
    const TRect R(2, 2, 10, 8);                // view pixels 2..9 x 2..7 ...
    RGNXFORM View = RgnTopLeft();
    // Set through the plain view transform, so the scaled one matters only for drawing the frame.
    ASSERT_EQ(Pix_SetBitmapRgnRect(&B, &View, &R, PIX_RGN_SET), PIX_SUCCESS);
    const TRect Shown(7, 7, 23, 19);           // ... are client pixels 7..22 x 7..18
    std::vector<QRgb> Top[8];
    for (uint32_t Phase = 0; Phase < 8; ++Phase) {
        TRgnSurface S(40, 30);
        ASSERT_EQ(Pix_FrameBitmapRgn(S.DC, &B, &X, Phase), PIX_SUCCESS);
        for (int Y = 0; Y < 30; ++Y)
            for (int Xp = 0; Xp < 40; ++Xp) {
                // The outline is one device pixel wide, even though a view pixel is two wide here.
                const bool Edge = Shown.Contains(TPoint(Xp, Y)) &&
                                  (Xp == Shown.Left || Xp == Shown.Right - 1 || Y == Shown.Top || Y == Shown.Bottom - 1);
                if (Edge)
                    ASSERT_TRUE(S.At(Xp, Y) == 0 || S.At(Xp, Y) == 0xFFFFFF) << Xp << "," << Y;
                else
                    ASSERT_EQ(S.At(Xp, Y), 0x123456u) << Xp << "," << Y;
            }
        for (int Xp = Shown.Left; Xp < Shown.Right; ++Xp) Top[Phase].push_back(S.At(Xp, Shown.Top));
        EXPECT_NE(std::count(Top[Phase].begin(), Top[Phase].end(), 0u), 0);
        EXPECT_NE(std::count(Top[Phase].begin(), Top[Phase].end(), 0xFFFFFFu), 0);
    }
    for (uint32_t Phase = 0; Phase < 8; ++Phase) {
        const auto& Now = Top[Phase];
        const auto& Next = Top[(Phase + 1) % 8];
        // The next phase shows the same stripes one pixel further right. The wrap from phase 7 to
        // 0 is checked as well, so the pattern has to repeat after eight steps.
        for (size_t I = 0; I + 1 < Now.size(); ++I) EXPECT_EQ(Next[I + 1], Now[I]) << "phase " << Phase;
    }
    TRgnSurface Clipped(40, 30);
    // Leaves columns 0..14 open, which cuts the shown region 7..22 between its left and right
    // edges.
    IntersectClipRect(Clipped.DC, 0, 0, 15, 30);
    ASSERT_EQ(Pix_FrameBitmapRgn(Clipped.DC, &B, &X, 0), PIX_SUCCESS);
    EXPECT_NE(Clipped.At(7, 10), 0x123456u);
    // Where the clip cuts the region, no edge is drawn: column 14 shows only the top and bottom.
    for (int Y = 0; Y < 30; ++Y) EXPECT_EQ(Clipped.At(14, Y) == 0x123456u, Y != 7 && Y != 18) << Y;
    // Column 22 is the region's right edge, but it lies outside the clip and must stay untouched.
    for (int Y = 0; Y < 30; ++Y) EXPECT_EQ(Clipped.At(22, Y), 0x123456u) << Y;
    Pix_FreeBitmap(&B);
}

TEST(PixRegion, ColourFillsTheRegionOnly) {
    TBitmapHandleRecord B = PixTestBitmap(10, 10, 24);
    // The bitmap is stored in another perspective while the shape and the transform stay top left,
    // so the fill has to turn the region into the view before drawing.
    ASSERT_EQ(Pix_ChangeBitmapViewPerspective(nullptr, &B, PIX_BITMAP_RECORD_SIZE, BOTTOM_RIGHT), PIX_SUCCESS);
    RGNXFORM X = RgnTopLeft();
    const TRect Oval(1, 1, 9, 9);
    ASSERT_EQ(Pix_SetBitmapRgnEllipse(&B, &X, &Oval, PIX_RGN_SET), PIX_SUCCESS);
    TRgnSurface S(10, 10);
    ASSERT_EQ(Pix_ColorBitmapRgn(S.DC, &B, &X, RGB(255, 0, 0)), PIX_SUCCESS);
    for (int Y = 0; Y < 10; ++Y)
        for (int Xp = 0; Xp < 10; ++Xp) EXPECT_EQ(S.At(Xp, Y), RgnInView(B, Xp, Y) ? 0xFF0000u : 0x123456u) << Xp << "," << Y;
    Pix_FreeBitmap(&B);
}
