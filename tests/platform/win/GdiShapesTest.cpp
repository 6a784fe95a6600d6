// Pixel fixtures for lines and shapes: GDI's end-point and edge rules, pens, brushes and the
// sixteen binary raster operations.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <vector>

namespace {

constexpr COLORREF ShapesGray = RGB(128, 128, 128);
// Picture turns pixels into text with this key. A blank is the gray that the surfaces start with,
// so it marks a pixel nothing was drawn on.
const std::map<COLORREF, char> ShapesKey{{GdiBlack, 'X'}, {GdiWhite, '.'}, {ShapesGray, ' '}, {GdiRed, 'r'}, {GdiBlue, 'b'}};

TEST(GdiShapes, RectangleOutlineExcludesRightAndBottom) {
    TGdiSurface S(8, 6, ShapesGray);
    ASSERT_TRUE(Rectangle(S.DC, 1, 1, 6, 5));
    // The box (1, 1, 6, 5) inks columns 1 to 5 and rows 1 to 4; column 6 and row 5 stay gray. The
    // stock pen is black and the stock brush white.
    EXPECT_EQ(S.Picture({0, 0, 8, 6}, ShapesKey),
              "        \n"
              " XXXXX  \n"
              " X...X  \n"
              " X...X  \n"
              " XXXXX  \n"
              "        \n");
}

TEST(GdiShapes, RectangleWithNullPenFillsOnePixelLess) {
    TGdiSurface S(8, 6, ShapesGray);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    Rectangle(S.DC, 1, 1, 6, 5);
    // The fill covers columns 1 to 4 and rows 1 to 3. The last column and row, where the outline
    // would have been, stay untouched.
    EXPECT_EQ(S.Picture({0, 0, 8, 6}, ShapesKey),
              "        \n"
              " ....   \n"
              " ....   \n"
              " ....   \n"
              "        \n"
              "        \n");
}

TEST(GdiShapes, WidePenStraddlesTheEdgeUnlessInsideFrame) {
    TGdiSurface S(12, 12, ShapesGray);
    {
        TSelected Pen(S.DC, CreatePen(PS_SOLID, 3, GdiBlack));
        // The outline runs along columns 2 and 8, the last one inside the box. Three pixels wide,
        // it covers 1 to 3 and 7 to 9, which is one pixel beyond the box on each side.
        Rectangle(S.DC, 2, 2, 9, 9);
    }
    EXPECT_EQ(S.At(1, 5), GdiBlack);
    EXPECT_EQ(S.At(3, 5), GdiBlack);
    EXPECT_EQ(S.At(4, 5), GdiWhite);
    EXPECT_EQ(S.At(9, 5), GdiBlack);
    EXPECT_EQ(S.At(10, 5), ShapesGray);
    EXPECT_EQ(S.At(0, 5), ShapesGray);

    TGdiSurface F(12, 12, ShapesGray);
    {
        TSelected Pen(F.DC, CreatePen(PS_INSIDEFRAME, 3, GdiBlack));
        // Here the pen is pushed inward and covers columns 2 to 4 and 6 to 8, so that only column
        // 5 is left for the brush.
        Rectangle(F.DC, 2, 2, 9, 9);
    }
    EXPECT_EQ(F.Ink(ShapesGray), TRect(2, 2, 9, 9));
    EXPECT_EQ(F.At(4, 5), GdiBlack);
    EXPECT_EQ(F.At(5, 5), GdiWhite);
}

TEST(GdiShapes, LinesSkipTheirEndPoint) {
    struct TCase {
        TPoint From, To;
        std::vector<TPoint> Drawn;
        // This is the same point as To in every case; it is named apart to show that the end stays
        // gray.
        TPoint NotDrawn;
    };
    const TCase Cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {5, 1}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}, {1, 1}},
        {{2, 0}, {2, 4}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, {2, 4}},
        {{3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}, {3, 1}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}, {4, 4}},
        {{2, 2}, {2, 2}, {}, {2, 2}},
    };
    for (const TCase& C : Cases) {
        TGdiSurface S(7, 6, ShapesGray);
        MoveToEx(S.DC, C.From.X, C.From.Y, nullptr);
        LineTo(S.DC, C.To.X, C.To.Y);
        for (TPoint P : C.Drawn) EXPECT_EQ(S.At(P.X, P.Y), GdiBlack) << P.X << "," << P.Y;
        EXPECT_EQ(S.At(C.NotDrawn.X, C.NotDrawn.Y), ShapesGray);
        // Counting every changed pixel catches strays that the list of expected points would miss.
        // For the line from (2, 2) to itself the count has to be 0.
        size_t Inked = 0;
        for (int Y = 0; Y < 6; ++Y)
            for (int X = 0; X < 7; ++X) Inked += S.At(X, Y) != ShapesGray;
        EXPECT_EQ(Inked, C.Drawn.size()) << C.From.X << "," << C.From.Y;
        TPoint Pos;
        GetCurrentPositionEx(S.DC, &Pos);
        // The current position moves to the end point although that pixel is not drawn, so a
        // following LineTo can start there without a gap.
        EXPECT_EQ(Pos, C.To);
    }
}

TEST(GdiShapes, DrawingWhollyOutsideTheClipIsSkippedButStillSucceeds) {
    TGdiSurface S(8, 8, ShapesGray);
    const HRGN Clip = CreateRectRgn(0, 0, 4, 4);
    SelectClipRgn(S.DC, Clip);
    DeleteObject(Clip);
    // The deep copy keeps the pixels as they are now, whatever is drawn on the surface later.
    const QImage Before = S.Image.copy();
    MoveToEx(S.DC, 5, 5, nullptr);
    EXPECT_TRUE(LineTo(S.DC, 7, 5));
    EXPECT_EQ(S.Image, Before);
    // The position moved all the same: the next line starts there and shows inside the clip.
    EXPECT_TRUE(LineTo(S.DC, 7, 1));
    // This line runs from (7, 1) to (0, 1) and would set columns 7 down to 1. The clip keeps
    // columns 1 to 3, and column 0 is the end point that is left out.
    EXPECT_TRUE(LineTo(S.DC, 0, 1));
    EXPECT_EQ(S.Picture({0, 0, 8, 2}, ShapesKey), "        \n XXX    \n");
    bool Painted = false;
    // The clip is [0,4) x [0,4). Outside starts at 5 and misses it, while Inside starts at 3 and
    // shares the pixel (3, 3) with it.
    const QRectF Outside(5, 5, 2, 2), Inside(3, 3, 4, 4);
    // The rectangle tells PaintOnDC where the callback would draw. When that misses the clip, the
    // callback is not run and the call still reports success.
    EXPECT_TRUE(PaintOnDC(S.DC, [&](QPainter&) { Painted = true; }, &Outside));
    EXPECT_FALSE(Painted);
    EXPECT_TRUE(PaintOnDC(S.DC, [&](QPainter&) { Painted = true; }, &Inside));
    EXPECT_TRUE(Painted);
}

TEST(GdiShapes, PolylineDrawsInnerVerticesOnceAndSkipsTheLast) {
    TGdiSurface S(6, 6, ShapesGray);
    // R2_NOT ignores the pen colour and inverts what is there: 128 becomes 127.
    SetROP2(S.DC, R2_NOT);
    const TPoint P[] = {{0, 0}, {3, 0}, {3, 3}};
    // The corner (3, 0) is the end of the first segment and the start of the second. It is set
    // once, as a start, and the last vertex (3, 3) is not set at all.
    Polyline(S.DC, P, 3);
    // With R2_NOT a pixel drawn twice would be back to gray.
    EXPECT_EQ(S.Picture({0, 0, 5, 4}, {{ShapesGray, ' '}, {RGB(127, 127, 127), '#'}}),
              "#### \n"
              "   # \n"
              "   # \n"
              "     \n");
}

TEST(GdiShapes, EllipseStaysInsideItsBoxAndIsSymmetric) {
    TGdiSurface S(12, 12, ShapesGray);
    Ellipse(S.DC, 0, 0, 10, 10);
    EXPECT_EQ(S.Ink(ShapesGray), TRect(0, 0, 10, 10));
    EXPECT_EQ(S.At(5, 5), GdiWhite);
    EXPECT_EQ(S.At(0, 5), GdiBlack);
    EXPECT_EQ(S.At(1, 5), GdiWhite);
    EXPECT_EQ(S.At(0, 0), ShapesGray);
    const std::string Pic = S.Picture({0, 0, 10, 10}, ShapesKey);
    // Mirrored on both axes the picture is turned by 180 degrees, so a figure that sits a pixel
    // off centre in its box would not match itself.
    QImage Mirrored = S.Image.copy(0, 0, 10, 10).mirrored(true, true);
    EXPECT_EQ(Mirrored, S.Image.copy(0, 0, 10, 10)) << Pic;

    TGdiSurface N(12, 12, ShapesGray);
    SelectObject(N.DC, GetStockObject(NULL_PEN));
    Ellipse(N.DC, 0, 0, 10, 10);
    // As with Rectangle, dropping the pen costs one pixel at the right and at the bottom: 9
    // instead of 10.
    EXPECT_EQ(N.Ink(ShapesGray), TRect(0, 0, 9, 9));
}

TEST(GdiShapes, PolygonFillsPixelCentresAndTheOutlineIncludesEveryVertex) {
    const TPoint Square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    TGdiSurface S(7, 7, ShapesGray);
    SelectObject(S.DC, GetStockObject(NULL_PEN));
    Polygon(S.DC, Square, 4);
    // A pixel is filled when its centre lies inside the shape. Between the edges at 1 and 5 those
    // are the centres 1.5 to 4.5, hence pixels 1 to 4.
    EXPECT_EQ(S.Ink(ShapesGray), TRect(1, 1, 5, 5));

    TGdiSurface P(7, 7, ShapesGray);
    Polygon(P.DC, Square, 4);
    // The outline passes through the vertices themselves, so column 5 and row 5 are inked as well
    // and the bounds grow to 6.
    EXPECT_EQ(P.Ink(ShapesGray), TRect(1, 1, 6, 6));
    EXPECT_EQ(P.At(5, 5), GdiBlack);
    EXPECT_EQ(P.At(3, 3), GdiWhite);
}

TEST(GdiShapes, FillModesDecideOverlaps) {
    // Two squares of the same orientation overlapping in [3,5)×[3,5).
    const TPoint Points[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    // The counts split the flat list of eight points into two closed figures of four.
    const int32_t Counts[] = {4, 4};
    for (int32_t Mode : {ALTERNATE, WINDING}) {
        TGdiSurface S(9, 9, ShapesGray);
        SelectObject(S.DC, GetStockObject(NULL_PEN));
        SelectObject(S.DC, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(S.DC, Mode);
        PolyPolygon(S.DC, Points, Counts, 2);
        EXPECT_EQ(S.At(2, 2), GdiBlack);
        EXPECT_EQ(S.At(6, 6), GdiBlack);
        // The pixel (4, 4) lies in both squares. ALTERNATE sees an even number of crossings and
        // leaves it out; WINDING sees a winding number of two, which is not zero, and fills it.
        EXPECT_EQ(S.At(4, 4), Mode == WINDING ? GdiBlack : ShapesGray);
    }
}

TEST(GdiShapes, PieChordAndArcCoverTheirQuadrant) {
    // From the radial at 0° (right) counter-clockwise to 90° (up): the top-right quarter.
    TGdiSurface P(22, 22, ShapesGray);
    // The box is 20 x 20 with its centre at (10, 10). The last four numbers are points that fix
    // the two radials: (20, 10) to the right and (10, 0) straight up.
    Pie(P.DC, 0, 0, 20, 20, 20, 10, 10, 0);
    EXPECT_EQ(P.At(14, 5), GdiWhite);
    EXPECT_EQ(P.At(5, 14), ShapesGray);
    EXPECT_EQ(P.At(5, 5), ShapesGray);
    EXPECT_EQ(P.At(10, 2), GdiBlack);  // the vertical radius
    TRect Ink = P.Ink(ShapesGray);
    // The limits of 9 and 12 leave a little room around the centre lines at 10, so the test holds
    // the quarter in place without fixing each outline pixel.
    EXPECT_GE(Ink.Left, 9);
    EXPECT_LE(Ink.Bottom, 12);

    TGdiSurface C(22, 22, ShapesGray);
    Chord(C.DC, 0, 0, 20, 20, 20, 10, 10, 0);
    // The chord joins (20, 10) and (10, 0), the line X - Y = 10. At (16, 4) the difference is 12,
    // on the arc's side, so it is filled; at (12, 8) it is 4, on the centre's side.
    EXPECT_EQ(C.At(16, 4), GdiWhite);
    EXPECT_EQ(C.At(12, 8), ShapesGray);  // between the chord and the centre

    TGdiSurface A(22, 22, ShapesGray);
    Arc(A.DC, 0, 0, 20, 20, 20, 10, 10, 0);
    // An arc has no interior: this point is white in the pie above and must stay gray here.
    EXPECT_EQ(A.At(14, 5), ShapesGray);
    Ink = A.Ink(ShapesGray);
    EXPECT_GE(Ink.Left, 9);
    EXPECT_LE(Ink.Bottom, 12);
    EXPECT_EQ(Ink.Right, 20);
    EXPECT_EQ(Ink.Top, 0);
}

TEST(GdiShapes, RoundRectKeepsItsCornersAndEdges) {
    TGdiSurface S(14, 14, ShapesGray);
    RoundRect(S.DC, 1, 1, 13, 13, 6, 6);
    EXPECT_EQ(S.Ink(ShapesGray), TRect(1, 1, 13, 13));
    // The 6 x 6 corner ellipse cuts off the corner pixels, while the middles of the sides still
    // lie on the box.
    EXPECT_EQ(S.At(1, 1), ShapesGray);
    EXPECT_EQ(S.At(12, 12), ShapesGray);
    EXPECT_EQ(S.At(7, 1), GdiBlack);
    EXPECT_EQ(S.At(1, 7), GdiBlack);
    EXPECT_EQ(S.At(7, 7), GdiWhite);
}

TEST(GdiShapes, EveryBinaryRasterOperation) {
    // The top bytes 11110000 and 00111100 already pair pen and destination bits in all four ways
    // (1 and 0, 1 and 1, 0 and 1, 0 and 0), so no two of the sixteen operations can give the same
    // result.
    const uint32_t P = 0xF0CC0A, D = 0x3CAA55;
    // The table is indexed by the raster operation itself. These start at 1, so slot 0 is never
    // called. A is the pen and B the destination.
    const std::function<uint32_t(uint32_t, uint32_t)> Expect[17] = {
        nullptr,
        [](uint32_t, uint32_t) { return 0u; },
        [](uint32_t A, uint32_t B) { return ~(A | B); },
        [](uint32_t A, uint32_t B) { return ~A & B; },
        [](uint32_t A, uint32_t) { return ~A; },
        [](uint32_t A, uint32_t B) { return A & ~B; },
        [](uint32_t, uint32_t B) { return ~B; },
        [](uint32_t A, uint32_t B) { return A ^ B; },
        [](uint32_t A, uint32_t B) { return ~(A & B); },
        [](uint32_t A, uint32_t B) { return A & B; },
        [](uint32_t A, uint32_t B) { return ~(A ^ B); },
        [](uint32_t, uint32_t B) { return B; },
        [](uint32_t A, uint32_t B) { return ~A | B; },
        [](uint32_t A, uint32_t) { return A; },
        [](uint32_t A, uint32_t B) { return A | ~B; },
        [](uint32_t A, uint32_t B) { return A | B; },
        [](uint32_t, uint32_t) { return 0xFFFFFFu; },
    };
    for (int32_t Rop = R2_BLACK; Rop <= R2_WHITE; ++Rop) {
        TGdiSurface S(3, 1, D);
        TSelected Pen(S.DC, CreatePen(PS_SOLID, 1, P));
        // SetROP2 returns the mode it replaces, and a new DC starts with R2_COPYPEN.
        EXPECT_EQ(SetROP2(S.DC, Rop), R2_COPYPEN);
        MoveToEx(S.DC, 0, 0, nullptr);
        LineTo(S.DC, 2, 0);
        // The operators with ~ also set the top eight bits, which are not part of an RGB colour
        // and have to be masked off.
        EXPECT_EQ(S.At(0, 0), Expect[Rop](P, D) & 0xFFFFFF) << "ROP2 " << Rop;
        EXPECT_EQ(S.At(2, 0), D);
    }
}

TEST(GdiShapes, XorDrawingTwiceRestoresTheImage) {
    // Each of these three undoes itself: P ^ D, ~D and ~(P ^ D) give D back when applied twice
    // with the same pen.
    for (int32_t Rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        TGdiSurface S(40, 40);
        // The gradient gives neighbouring pixels different colours, so a pixel that is not
        // restored, or is restored from the wrong place, shows up.
        for (int32_t Y = 0; Y < 40; ++Y)
            for (int32_t X = 0; X < 40; ++X) S.Image.setPixel(X, Y, qRgb(X * 6, Y * 6, (X * Y) & 0xFF));
        const QImage Before = S.Image.copy();
        TSelected Pen(S.DC, CreatePen(PS_SOLID, 1, RGB(200, 30, 90)));
        TSelected Brush(S.DC, CreateHatchBrush(HS_DIAGCROSS, RGB(10, 220, 40)));
        SetROP2(S.DC, Rop);
        const TPoint Star[] = {{20, 2}, {30, 36}, {3, 14}, {37, 14}, {10, 36}};
        // The figures overlap within a pass, but inversions can be applied in any order. It is
        // enough that each figure touches the same pixels, equally often, in both passes.
        for (int32_t Pass = 0; Pass < 2; ++Pass) {
            Rectangle(S.DC, 2, 2, 30, 20);
            Ellipse(S.DC, 5, 5, 35, 33);
            RoundRect(S.DC, 1, 10, 39, 39, 9, 7);
            Pie(S.DC, 0, 0, 40, 40, 40, 0, 0, 40);
            Polygon(S.DC, Star, 5);
            Polyline(S.DC, Star, 5);
            // The position has to be set in each pass, because LineTo leaves it at (39, 0) and the
            // second line would have no length.
            MoveToEx(S.DC, 0, 39, nullptr);
            LineTo(S.DC, 39, 0);
            {
                TSelected Wide(S.DC, CreatePen(PS_SOLID, 4, RGB(1, 2, 3)));
                Ellipse(S.DC, 8, 8, 30, 26);
                Polyline(S.DC, Star, 5);
            }
            DrawFocusRect(S.DC, {3, 3, 33, 27});
        }
        EXPECT_EQ(S.Image, Before) << "ROP2 " << Rop;
    }
}

TEST(GdiShapes, FillFrameAndInvertRect) {
    TGdiSurface S(6, 5, ShapesGray);
    HBRUSH Red = CreateSolidBrush(GdiRed);
    FillRect(S.DC, {1, 1, 4, 3}, Red);
    EXPECT_EQ(S.Picture({0, 0, 6, 5}, ShapesKey),
              "      \n"
              " rrr  \n"
              " rrr  \n"
              "      \n"
              "      \n");
    S.Fill(ShapesGray);
    // FrameRect draws a one-pixel border with the brush, not with the pen, and leaves the inside
    // alone.
    FrameRect(S.DC, {0, 0, 5, 4}, Red);
    EXPECT_EQ(S.Picture({0, 0, 6, 5}, ShapesKey),
              "rrrrr \n"
              "r   r \n"
              "r   r \n"
              "rrrrr \n"
              "      \n");
    DeleteObject(Red);
    const QImage Before = S.Image.copy();
    InvertRect(S.DC, {1, 0, 4, 5});
    // This pixel is part of the red frame, so inverting (255, 0, 0) gives (0, 255, 255).
    EXPECT_EQ(S.At(1, 0), RGB(0, 255, 255));
    InvertRect(S.DC, {1, 0, 4, 5});
    EXPECT_EQ(S.Image, Before);
    // A system colour index plus one may stand in for a brush handle; the added one keeps index 0
    // apart from a null handle.
    FillRect(S.DC, {0, 0, 1, 1}, static_cast<HBRUSH>(COLOR_BTNSHADOW + 1));
    EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
}

TEST(GdiShapes, HatchAndPatternBrushesFollowTheBrushOrigin) {
    TGdiSurface S(16, 2, ShapesGray);
    HBRUSH Hatch = CreateHatchBrush(HS_VERTICAL, GdiBlue);
    // In transparent mode the gaps between hatch lines keep the gray. An opaque one would fill
    // them with the background colour.
    SetBkMode(S.DC, TRANSPARENT);
    FillRect(S.DC, {0, 0, 16, 1}, Hatch);
    // The hatch repeats every 8 pixels from the brush origin, so the lines move from columns 0 and
    // 8 to 3 and 11.
    SetBrushOrgEx(S.DC, 3, 0, nullptr);
    FillRect(S.DC, {0, 1, 16, 2}, Hatch);
    DeleteObject(Hatch);
    EXPECT_EQ(S.Picture({0, 0, 16, 2}, ShapesKey),
              "b       b       \n"
              "   b       b    \n");

    // A monochrome pattern: 0 bits take the text colour, 1 bits the background colour.
    const uint8_t Bits[] = {0x40, 0x00};  // one row: pixel 0 is 0, pixel 1 is 1
    // The second byte only pads the row to 16 bits, as CreateBitmap expects.
    HBITMAP Mono = CreateBitmap(2, 1, 1, 1, Bits);
    HBRUSH Pattern = CreatePatternBrush(Mono);
    // The brush keeps its own copy of the pattern, so the bitmap can go before the brush is used.
    DeleteObject(Mono);
    TGdiSurface P(5, 1, ShapesGray);
    SetTextColor(P.DC, GdiRed);
    SetBkColor(P.DC, GdiBlue);
    FillRect(P.DC, {0, 0, 5, 1}, Pattern);
    DeleteObject(Pattern);
    EXPECT_EQ(P.Picture({0, 0, 5, 1}, ShapesKey), "rbrbr\n");
}

TEST(GdiShapes, DashedPenLeavesGapsInTheBackgroundColourWhenOpaque) {
    TGdiSurface S(30, 1, ShapesGray);
    TSelected Pen(S.DC, CreatePen(PS_DOT, 1, GdiBlack));
    SetBkColor(S.DC, GdiRed);
    MoveToEx(S.DC, 0, 0, nullptr);
    LineTo(S.DC, 12, 0);
    // The dots are three pixels on and three off. Opaque mode paints the gaps in the background
    // colour, and the end point at 12 stays gray.
    EXPECT_EQ(S.Picture({0, 0, 13, 1}, ShapesKey), "XXXrrrXXXrrr \n");
    SetBkMode(S.DC, TRANSPARENT);
    S.Fill(ShapesGray);
    // Filling the surface does not move the position, so this line runs back from 12. The pattern
    // starts anew there: 12 to 10 are drawn, 9 to 7 are a gap, 6 to 4 are drawn and 3 to 1 are a
    // gap.
    LineTo(S.DC, 0, 0);
    EXPECT_EQ(S.Picture({0, 0, 13, 1}, ShapesKey), "    XXX   XXX\n");
}

TEST(GdiShapes, HugeCoordinatesCostOnlyTheVisiblePart) {
    TGdiSurface S(8, 8, ShapesGray);
    // The line is 4,000,000,000 pixels long, more than int32_t can hold, and only eight of them
    // are visible.
    MoveToEx(S.DC, -2000000000, 3, nullptr);
    LineTo(S.DC, 2000000000, 3);
    EXPECT_EQ(S.Ink(ShapesGray), TRect(0, 3, 8, 4));
    Ellipse(S.DC, -1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(S.At(0, 0), GdiWhite);
    const TPoint Big[] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
    // The ellipse has left the surface white, so a black brush shows that the polygon was filled.
    SelectObject(S.DC, GetStockObject(BLACK_BRUSH));
    Polygon(S.DC, Big, 3);
    EXPECT_EQ(S.At(4, 4), GdiBlack);
    Rectangle(S.DC, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(S.At(7, 7), GdiBlack);
    TSelected Wide(S.DC, CreatePen(PS_SOLID, 1000000, GdiRed));
    Ellipse(S.DC, 0, 0, 8, 8);
    // The pen is far wider than the surface, so the outline of this small ellipse covers its
    // inside as well.
    EXPECT_EQ(S.At(4, 4), GdiRed);
    MoveToEx(S.DC, 0, 0, nullptr);
    LineTo(S.DC, 5, 5);
    EXPECT_EQ(S.At(7, 0), GdiRed);
}

TEST(GdiShapes, SetAndGetPixel) {
    TGdiSurface S(3, 3, ShapesGray);
    EXPECT_EQ(SetPixel(S.DC, 1, 2, GdiRed), GdiRed);
    EXPECT_EQ(GetPixel(S.DC, 1, 2), GdiRed);
    EXPECT_EQ(S.At(1, 2), GdiRed);
    // Column 3 is just outside the 3 x 3 bitmap. Reading or writing there is reported through the
    // return value.
    EXPECT_EQ(GetPixel(S.DC, 3, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(S.DC, -1, 0, GdiRed), CLR_INVALID);
}

// Solid boxes in order (a later one covers an earlier one), right and bottom edges left out,
// moved by the window origin and kept to the clip, whatever the pen, brush and raster operation.
TEST(GdiShapes, FillSolidRectsInOrderWithinTheClip) {
    TGdiSurface S(8, 4, ShapesGray);
    const HRGN Clip = CreateRectRgn(0, 0, 6, 4);
    SelectClipRgn(S.DC, Clip);
    DeleteObject(Clip);
    // A window origin of 1 moves drawing one pixel to the left. The clip is in device coordinates
    // and stays where it is.
    SetWindowOrgEx(S.DC, 1, 0, nullptr);
    SetROP2(S.DC, R2_XORPEN);
    // On the surface the first box covers columns 0 to 2 and the second 2 to 3, hiding the red at
    // (2, 1). The third starts at column 5 and is cut at 6 by the clip. The last has no width and
    // draws nothing.
    const TRect Rects[] = {{1, 0, 4, 2}, {3, 1, 5, 3}, {6, 0, 9, 4}, {2, 3, 2, 4}};
    const COLORREF Colors[] = {GdiRed, GdiBlue, GdiBlack, GdiBlack};
    EXPECT_TRUE(FillSolidRects(S.DC, Rects, Colors, 4));
    EXPECT_EQ(S.Picture({0, 0, 8, 4}, ShapesKey),
              "rrr  X  \n"
              "rrbb X  \n"
              "  bb X  \n"
              "     X  \n");
    EXPECT_FALSE(FillSolidRects(S.DC, Rects, Colors, 0));
}

// Lookups remember recent objects: many brushes (more than there are places to remember them)
// each keep their own colour, and a brush deleted right after use is gone.
TEST(GdiShapes, EveryBrushHandleFindsItsOwnObjectUntilDeleted) {
    TGdiSurface S(1, 1);
    std::vector<HBRUSH> Brushes;
    // Red counts from 0 to 255 and green takes the carry, so all 600 colours differ: number 599 is
    // (87, 2, 7).
    for (int32_t I = 0; I < 600; ++I) Brushes.push_back(CreateSolidBrush(RGB(I % 256, I / 256, 7)));
    // The second pass comes back to the early brushes after hundreds of others have been used,
    // when they have to be looked up afresh.
    for (int32_t Pass = 0; Pass < 2; ++Pass)
        for (int32_t I = 0; I < 600; ++I) {
            ASSERT_TRUE(FillRect(S.DC, {0, 0, 1, 1}, Brushes[I]));
            ASSERT_EQ(S.At(0, 0), RGB(I % 256, I / 256, 7)) << I;
        }
    for (HBRUSH B : Brushes) {
        FillRect(S.DC, {0, 0, 1, 1}, B);
        EXPECT_TRUE(DeleteObject(B));
        EXPECT_EQ(GetObjectType(B), 0u);
        // The pixel still has the brush's colour from the fill before. Without this reset, a
        // deleted brush that still painted would go unnoticed.
        S.Fill(GdiWhite);
        FillRect(S.DC, {0, 0, 1, 1}, B);
        EXPECT_EQ(S.At(0, 0), GdiWhite);
    }
}

// The same for DCs: each of many memory DCs draws on its own bitmap, and a deleted DC is gone.
TEST(GdiShapes, EveryDCHandleFindsItsOwnDCUntilDeleted) {
    std::vector<HDC> DCs;
    std::vector<HBITMAP> Bitmaps;
    for (int32_t I = 0; I < 150; ++I) {
        DCs.push_back(CreateCompatibleDC(0));
        Bitmaps.push_back(CreateBitmap(1, 1, 1, 32, nullptr));
        SelectObject(DCs.back(), Bitmaps.back());
    }
    // All DCs are written before the first is read back, so two handles that led to the same DC
    // would show the later colour.
    for (int32_t I = 0; I < 150; ++I) SetPixel(DCs[I], 0, 0, RGB(I, 1, 2));
    for (int32_t I = 0; I < 150; ++I) EXPECT_EQ(GetPixel(DCs[I], 0, 0), RGB(I, 1, 2)) << I;
    for (int32_t I = 0; I < 150; ++I) {
        EXPECT_TRUE(DeleteDC(DCs[I]));
        EXPECT_EQ(GetPixel(DCs[I], 0, 0), CLR_INVALID);
        EXPECT_FALSE(DeleteDC(DCs[I]));
        // The bitmap stays selected for as long as its DC lives, so the DC is deleted first.
        DeleteObject(Bitmaps[I]);
    }
}

TEST(GdiShapes, SaveAndRestoreKeepObjectsAlive) {
    TGdiSurface S(4, 1, ShapesGray);
    const int32_t Level = SaveDC(S.DC);
    HPEN Red = CreatePen(PS_SOLID, 1, GdiRed);
    SelectObject(S.DC, Red);
    SetROP2(S.DC, R2_NOT);
    // Deleting a selected pen is deferred until it is deselected.
    EXPECT_TRUE(DeleteObject(Red));
    // Drawing after the delete shows that the pen is still usable while it is selected. Copy mode
    // is needed, since R2_NOT would not show the pen's colour.
    SetROP2(S.DC, R2_COPYPEN);
    MoveToEx(S.DC, 0, 0, nullptr);
    LineTo(S.DC, 1, 0);
    EXPECT_EQ(S.At(0, 0), GdiRed);
    // Restoring brings back the pen that was selected before SaveDC. That deselects the red one
    // and completes its deletion, so its handle has no type any more.
    EXPECT_TRUE(RestoreDC(S.DC, Level));
    EXPECT_EQ(GetObjectType(Red), 0u);
    MoveToEx(S.DC, 2, 0, nullptr);
    LineTo(S.DC, 3, 0);
    EXPECT_EQ(S.At(2, 0), GdiBlack);
    // The only saved state has been used up, so there is no previous one for -1 to name.
    EXPECT_FALSE(RestoreDC(S.DC, -1));
}

}  // namespace

TEST(GdiShapes, CosmeticAlternatePenSetsEveryOtherPixel) {
    TGdiSurface S(20, 5);
    LOGBRUSH Brush;
    Brush.lbColor = GdiBlack;
    const HPEN Pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, Brush, 0, nullptr);
    ASSERT_NE(Pen, 0u);
    {
        TSelected Selected(S.DC, Pen);
        SetBkMode(S.DC, TRANSPARENT);
        MoveToEx(S.DC, 0, 2, nullptr);
        LineTo(S.DC, 10, 2);
        MoveToEx(S.DC, 15, 0, nullptr);
        LineTo(S.DC, 15, 5);
    }
    const std::map<COLORREF, char> Key{{GdiBlack, '#'}, {GdiWhite, '.'}};
    // Pixels 0, 2, 4, 6 and 8 are set. Pixel 10 would be next, but it is the end point and is left
    // out; the vertical line alternates in the same way from its own start.
    EXPECT_EQ(S.Picture(TRect(0, 2, 11, 3), Key), "#.#.#.#.#..\n");
    EXPECT_EQ(S.Picture(TRect(15, 0, 16, 5), Key), "#\n.\n#\n.\n#\n");
    // Only cosmetic pens alternate, and they are one pixel wide.
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_ALTERNATE, 1, Brush, 0, nullptr), 0u);
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, Brush, 0, nullptr), 0u);
}
