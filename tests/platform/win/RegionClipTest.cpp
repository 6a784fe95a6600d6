// Regions: combination kinds, queries, shapes matching the drawn shapes, region painting and
// the clip region of a DC.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <QRegion>

#include <functional>
#include <vector>

namespace {

// Deletes a region at the end of a scope.
struct TRegion {
    // Takes over the handle, so the caller must not delete it as well.
    explicit TRegion(HRGN AHandle) : Handle(AHandle) {}
    ~TRegion() { DeleteObject(Handle); }
    // Copying is barred because two holders would each delete the same handle.
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;
    // Lets the holder stand wherever a call takes an HRGN; ownership stays with the holder.
    operator HRGN() const { return Handle; }
    HRGN Handle;
};

TEST(RegionClip, CombineReturnsTheKindOfTheResult) {
    struct TCase {
        TRect A, B;
        int32_t Mode;
        int32_t Kind;
        TRect Box;
    };
    // The kind follows from the resulting shape, not from the mode. The squares overlapping in 5
    // to 10 give one rectangle for RGN_AND, but their union is stepped, so it is complex within
    // the box 0 to 15. Two rectangles that stack exactly, rows 0 to 9 and 5 to 14 over the same
    // columns, join into one and stay simple.
    const TCase Cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {0, 5, 10, 15}, RGN_OR, SIMPLEREGION, {0, 0, 10, 15}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND, NULLREGION, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, RGN_DIFF, NULLREGION, {0, 0, 0, 0}},
    };
    for (const TCase& C : Cases) {
        // CombineRgn writes into a region that must already exist, so D starts as an empty one.
        TRegion A(CreateRectRgnIndirect(C.A)), B(CreateRectRgnIndirect(C.B)), D(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(D, A, B, C.Mode), C.Kind) << "mode " << C.Mode;
        TRect Box;
        EXPECT_EQ(GetRgnBox(D, &Box), C.Kind);
        EXPECT_EQ(Box, C.Box) << "mode " << C.Mode;
    }
}

TEST(RegionClip, Queries) {
    // Right and bottom are exclusive: the region holds columns 2 to 5 and rows 2 to 4, which makes
    // (5, 4) its last point.
    TRegion R(CreateRectRgn(2, 2, 6, 5));
    EXPECT_TRUE(PtInRegion(R, 2, 2));
    EXPECT_TRUE(PtInRegion(R, 5, 4));
    EXPECT_FALSE(PtInRegion(R, 6, 4));
    EXPECT_FALSE(PtInRegion(R, 5, 5));
    // This rectangle shares just the pixel (5, 4) with the region, which is enough; the next one
    // starts at column 6 and merely touches the edge.
    EXPECT_TRUE(RectInRegion(R, {5, 4, 9, 9}));
    EXPECT_FALSE(RectInRegion(R, {6, 0, 9, 9}));
    // The region moves in place to (12, 3, 16, 6), the rectangle Same is built from below.
    EXPECT_EQ(OffsetRgn(R, 10, 1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(R, 12, 3));
    TRegion Same(CreateRectRgn(12, 3, 16, 6));
    EXPECT_TRUE(EqualRgn(R, Same));
    // The region behind the handle is rewritten, so Same still has one handle to delete.
    SetRectRgn(Same, 0, 0, 1, 1);
    EXPECT_FALSE(EqualRgn(R, Same));
}

// S receives the drawn shape and R the filled region of the same coordinates. Comparing whole
// images catches a pixel too many as well as one too few.
TEST(RegionClip, ShapeRegionsCoverWhatTheShapesDraw) {
    TGdiSurface S(24, 20);
    SelectObject(S.DC, GetStockObject(BLACK_BRUSH));
    Ellipse(S.DC, 1, 2, 21, 17);
    TRegion E(CreateEllipticRgn(1, 2, 21, 17));
    TGdiSurface R(24, 20);
    HBRUSH Black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRgn(R.DC, E, Black);
    EXPECT_EQ(R.Image, S.Image);

    // Both surfaces are wiped, or the ellipse would hide differences in the next shape.
    S.Fill(GdiWhite);
    R.Fill(GdiWhite);
    // The polygon is drawn without an outline because its region covers the inside alone; a pen
    // would add edge pixels that the region lacks.
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    const TPoint Triangle[] = {{2, 1}, {20, 6}, {6, 18}};
    Polygon(S.DC, Triangle, 3);
    TRegion P(CreatePolygonRgn(Triangle, 3, ALTERNATE));
    FillRgn(R.DC, P, Black);
    EXPECT_EQ(R.Image, S.Image);

    S.Fill(GdiWhite);
    R.Fill(GdiWhite);
    // The rounded rectangle is compared with its outline, so the pen has to come back after the
    // polygon.
    SelectObject(S.DC, GetStockObject(BLACK_PEN));
    RoundRect(S.DC, 1, 1, 20, 15, 8, 6);
    TRegion RR(CreateRoundRectRgn(1, 1, 20, 15, 8, 6));
    FillRgn(R.DC, RR, Black);
    EXPECT_EQ(R.Image, S.Image);
}

// The extents of 2000000000 still fit a signed 32-bit number, so overflow is not what rules them
// out. Ellipse and polygon give a null handle, while a plain rectangle of that size works.
TEST(RegionClip, OversizedShapeRegionsAreRefused) {
    EXPECT_EQ(CreateEllipticRgn(-1000000000, 0, 1000000000, 10), 0u);
    const TPoint Tall[] = {{0, -1000000000}, {5, 1000000000}, {0, 1000000000}};
    EXPECT_EQ(CreatePolygonRgn(Tall, 3, WINDING), 0u);
    TRegion Big(CreateRectRgn(-1000000000, -1000000000, 1000000000, 1000000000));
    EXPECT_TRUE(PtInRegion(Big, 0, 0));
}

TEST(RegionClip, FrameInvertAndPaintRegion) {
    TGdiSurface S(6, 5);
    TRegion R(CreateRectRgn(0, 0, 5, 4));
    // The frame runs inside the region's edge: for a region 5 wide and 4 high, column 5 and row 4
    // stay white.
    FrameRgn(S.DC, R, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(S.Picture({0, 0, 6, 5}, {{GdiBlack, 'X'}, {GdiWhite, '.'}}),
              "XXXXX.\n"
              "X...X.\n"
              "X...X.\n"
              "XXXXX.\n"
              "......\n");
    const QImage Before = S.Image.copy();
    InvertRgn(S.DC, R);
    EXPECT_EQ(S.At(1, 1), GdiBlack);
    InvertRgn(S.DC, R);
    EXPECT_EQ(S.Image, Before);
    TSelected Brush(S.DC, CreateSolidBrush(GdiRed));
    // This mode ORs the brush colour into what is there. Red over the white inside stays white,
    // and red over the black frame gives red, so the two pixels below tell the mode from a plain
    // fill.
    SetROP2(S.DC, R2_MERGEPEN);
    PaintRgn(S.DC, R);
    EXPECT_EQ(S.At(1, 1), GdiWhite);
    EXPECT_EQ(S.At(0, 0), GdiRed);
}

TEST(RegionClip, ClipRegionsLimitDrawing) {
    TGdiSurface S(10, 10);
    HBRUSH Black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    TRect Box;
    EXPECT_EQ(GetClipBox(S.DC, &Box), SIMPLEREGION);
    EXPECT_EQ(Box, TRect(0, 0, 10, 10));
    TRegion Probe(CreateRectRgn(0, 0, 0, 0));
    // A result of 0 means that no clip is selected, although the clip box above still reports the
    // whole surface.
    EXPECT_EQ(GetClipRgn(S.DC, Probe), 0);

    TRegion Clip(CreateRectRgn(2, 2, 8, 8));
    EXPECT_EQ(SelectClipRgn(S.DC, Clip), SIMPLEREGION);
    OffsetRgn(Clip, 50, 50);  // the DC keeps its own copy
    EXPECT_EQ(ExcludeClipRect(S.DC, 4, 4, 6, 6), COMPLEXREGION);
    FillRect(S.DC, {0, 0, 10, 10}, Black);
    // The ink's bounding box cannot show a hole, so a pixel within the excluded square is checked
    // separately.
    EXPECT_EQ(S.Ink(GdiWhite), TRect(2, 2, 8, 8));
    EXPECT_EQ(S.At(4, 4), GdiWhite);
    EXPECT_EQ(S.At(3, 4), GdiBlack);
    EXPECT_EQ(GetClipRgn(S.DC, Probe), 1);
    EXPECT_FALSE(PtInRegion(Probe, 4, 4));
    EXPECT_TRUE(PtInRegion(Probe, 2, 2));

    const int32_t Saved = SaveDC(S.DC);
    // The hole begins at column and row 4, so the cut down to 3 leaves the single pixel (2, 2) and
    // the complex clip turns simple.
    EXPECT_EQ(IntersectClipRect(S.DC, 0, 0, 3, 3), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(S.DC, &Box), SIMPLEREGION);
    EXPECT_EQ(Box, TRect(2, 2, 3, 3));
    EXPECT_TRUE(PtVisible(S.DC, 2, 2));
    EXPECT_FALSE(PtVisible(S.DC, 3, 3));
    RestoreDC(S.DC, Saved);
    EXPECT_TRUE(PtVisible(S.DC, 7, 7));

    // This pixel lies apart from the restored clip, so adding it shows that a clip can grow as
    // well as shrink.
    TRegion Extra(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(ExtSelectClipRgn(S.DC, Extra, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(S.DC, 0, 0));
    EXPECT_EQ(SelectClipRgn(S.DC, 0), SIMPLEREGION);
    // One visible pixel is enough: the rectangle reaches past the surface and meets it in (9, 9)
    // alone.
    EXPECT_TRUE(RectVisible(S.DC, {9, 9, 12, 12}));
    EXPECT_EQ(GetClipRgn(S.DC, Probe), 0);
}

// A clip of many bands, as a form's erase sees it with its child windows cut out: a fill and a
// frame touch exactly the clip's pixels, row by row.
TEST(RegionClip, ManyBandedClipLimitsFillsExactly) {
    TGdiSurface S(40, 30);
    HBRUSH Black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    TRegion Clip(CreateRectRgn(1, 1, 39, 29));
    SelectClipRgn(S.DC, Clip);
    // Holes 4 wide and 3 high leave gaps of 3 columns and 2 rows. The first hole starts at column
    // 4, 3, 2, 4 and 3 in turn, so neighbouring bands are cut at different places.
    for (int32_t Y = 2; Y < 27; Y += 5)
        for (int32_t X = 2 + Y % 3; X < 36; X += 7) ExcludeClipRect(S.DC, X, Y, X + 4, Y + 3);
    TRegion Visible(CreateRectRgn(0, 0, 0, 0));
    // The copied clip is the yardstick for each pixel below, so the test stops if there is none.
    ASSERT_EQ(GetClipRgn(S.DC, Visible), 1);
    for (const bool Frame : {false, true}) {
        SCOPED_TRACE(Frame ? "FrameRect" : "FillRect");
        S.Fill(GdiWhite);
        // The fill reaches beyond the clip on all sides. The frame lies within its outer bounds,
        // where its top row 3 crosses the holes of rows 2 to 4.
        const TRect Area = Frame ? TRect{2, 3, 38, 27} : TRect{0, 0, 40, 30};
        if (Frame) FrameRect(S.DC, Area, Black);
        else FillRect(S.DC, Area, Black);
        for (int32_t Y = 0; Y < 30; ++Y)
            for (int32_t X = 0; X < 40; ++X) {
                const bool InArea = X >= Area.Left && X < Area.Right && Y >= Area.Top && Y < Area.Bottom;
                const bool OnEdge = X == Area.Left || Y == Area.Top || X == Area.Right - 1 || Y == Area.Bottom - 1;
                const bool InShape = InArea && (!Frame || OnEdge);
                const bool Painted = InShape && PtInRegion(Visible, X, Y);
                // Stops at the first wrong pixel instead of reporting up to 1200 of them.
                ASSERT_EQ(S.At(X, Y), Painted ? GdiBlack : GdiWhite) << X << "," << Y;
            }
    }
}

// Each change of a DC's clip between two drawings applies to the second one: the clip a
// drawing worked with is reused only while nothing it came from has changed.
TEST(RegionClip, EveryClipChangeReachesTheNextDrawing) {
    TGdiSurface S(10, 10);
    HBRUSH Black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    TRegion Left(CreateRectRgn(0, 0, 5, 10));
    TRegion Top(CreateRectRgn(0, 0, 10, 3));
    int32_t Saved = 0;
    // QRect takes a width and a height, so this covers rows 6 to 9.
    const QRegion SysBottom(QRect(0, 6, 10, 4));
    struct TStep {
        const char* Name;
        std::function<void()> Change;
        TRect Ink;
    };
    // The steps build on each other and their order matters: each Ink is what all changes so far
    // leave. Excluding rows 5 to 9 from the left half leaves 5 by 5 pixels. The system clip's rows
    // 6 to 9 and Top's rows 0 to 2 have nothing in common, so nothing is drawn until the system
    // clip is taken away.
    const std::vector<TStep> Steps{
        {"none", [] {}, TRect(0, 0, 10, 10)},
        {"select", [&] { SelectClipRgn(S.DC, Left); }, TRect(0, 0, 5, 10)},
        {"region edited after selecting", [&] { OffsetRgn(Left, 2, 0); }, TRect(0, 0, 5, 10)},
        {"save and intersect", [&] { Saved = SaveDC(S.DC); IntersectClipRect(S.DC, 0, 0, 10, 4); }, TRect(0, 0, 5, 4)},
        {"restore", [&] { RestoreDC(S.DC, Saved); }, TRect(0, 0, 5, 10)},
        {"exclude", [&] { ExcludeClipRect(S.DC, 0, 5, 10, 10); }, TRect(0, 0, 5, 5)},
        {"select another of the same size", [&] { SelectClipRgn(S.DC, Top); }, TRect(0, 0, 10, 3)},
        {"no clip", [&] { SelectClipRgn(S.DC, 0); }, TRect(0, 0, 10, 10)},
        {"system clip", [&] { SetImageDCClip(S.DC, &SysBottom); }, TRect(0, 6, 10, 10)},
        {"system clip with the DC's clip", [&] { SelectClipRgn(S.DC, Top); }, TRect()},
        {"no system clip", [&] { SetImageDCClip(S.DC, nullptr); }, TRect(0, 0, 10, 3)},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(Step.Name);
        Step.Change();
        // Wiping first makes the ink that of this step's drawing alone.
        S.Fill(GdiWhite);
        FillRect(S.DC, {0, 0, 10, 10}, Black);
        EXPECT_EQ(S.Ink(GdiWhite), Step.Ink);
    }
}

}  // namespace
