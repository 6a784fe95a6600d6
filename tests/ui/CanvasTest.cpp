/*
 * Draws on small in-memory bitmaps and compares single pixels with what the drawing rules predict.
 * Surface makes a filled bitmap and Picture turns it into rows of text, so that an expected shape
 * can be read in the test itself. Tables of cases cover pen modes, copy modes and closed or curved
 * shapes, with a new bitmap for each case so that no result leaks into the next. The last test
 * draws through a device context over a QImage instead, which the canvas borrows and the test
 * deletes.
 */
#include "ui/Graphics.h"

#include "platform/win/Gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CanvasTest {

// A 32-bit bitmap of Width×Height filled with Fill.
std::unique_ptr<TBitmap> Surface(int32_t Width, int32_t Height, TColor Fill = clWhite) {
    // The brush keeps Fill after this, while the pen is untouched; tests that want another brush
    // set it themselves.
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(Width, Height);
    B->Canvas()->Brush()->SetColor(Fill);
    B->Canvas()->FillRect(Rect(0, 0, Width, Height));
    return B;
}

// The bitmap's pixels as rows of characters: '#' for Ink, '.' for anything else.
std::vector<std::string> Picture(TBitmap& B, TColor Ink) {
    // Row Y of the result is line Y of the bitmap, top first. The comparison is exact, so a pixel
    // blended even slightly away from Ink shows as a dot.
    std::vector<std::string> Rows;
    for (int32_t Y = 0; Y < B.Height(); ++Y) {
        std::string Row;
        for (int32_t X = 0; X < B.Width(); ++X)
            Row += B.Canvas()->Pixels(X, Y) == Ink ? '#' : '.';
        Rows.push_back(Row);
    }
    return Rows;
}

TEST(Canvas, RectanglesExcludeTheirRightAndBottomEdges) {
    auto B = Surface(5, 5);
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clRed);
    // Covers columns 1 and 2 and rows 1 to 3, leaving out column 3 and row 4.
    C->FillRect(Rect(1, 1, 3, 4));
    EXPECT_EQ(Picture(*B, clRed), (std::vector<std::string>{".....", ".##..", ".##..", ".##..", "....."}));

    B = Surface(5, 5);
    // Assigning B destroyed the old bitmap and its canvas with it, so C must be fetched again
    // before use.
    C = B->Canvas();
    C->Brush()->SetColor(clBlue);
    // The frame takes the brush's colour, not the pen's, and is one pixel wide.
    C->FrameRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(Picture(*B, clBlue), (std::vector<std::string>{"####.", "#..#.", "####.", ".....", "....."}));

    B = Surface(5, 5);
    C = B->Canvas();
    C->Pen()->SetColor(clBlack);
    C->Brush()->SetColor(clLime);
    // The outline comes from the pen and the inside from the brush; right and bottom of 4 put the
    // last outline pixels at 3.
    C->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(Picture(*B, clBlack), (std::vector<std::string>{"####.", "#..#.", "#..#.", "####.", "....."}));
    EXPECT_EQ(C->Pixels(1, 1), clLime);

    // A clear brush leaves the inside alone.
    B = Surface(5, 5);
    C = B->Canvas();
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(C->Pixels(1, 1), clWhite);
    EXPECT_EQ(C->Pixels(0, 0), clBlack);
}

TEST(Canvas, LinesSkipTheirEndPointAndMoveThePen) {
    auto B = Surface(6, 3);
    TCanvas* C = B->Canvas();
    C->MoveTo(1, 1);
    // Draws columns 1, 2 and 3; the pen ends on 4, which stays white.
    C->LineTo(4, 1);
    EXPECT_EQ(Picture(*B, clBlack), (std::vector<std::string>{"......", ".###..", "......"}));
    EXPECT_EQ(C->PenPos(), Point(4, 1));
    C->SetPenPos(Point(0, 0));
    EXPECT_EQ(C->PenPos(), Point(0, 0));
    // Starts at its own first point rather than at the pen's position.
    C->Polyline({Point(0, 2), Point(2, 2)});
    EXPECT_EQ(C->Pixels(0, 2), clBlack);
    EXPECT_EQ(C->Pixels(1, 2), clBlack);
    EXPECT_EQ(C->Pixels(2, 2), clWhite); // the last point is not drawn
    EXPECT_EQ(C->PenPos(), Point(0, 0)); // and the pen stays
}

TEST(Canvas, PenModesCombinePenAndDestination) {
    struct Case {
        TPenMode Mode;
        TColor Pen;
        TColor Dest;
        TColor Expected;
    };
    // Inversion stays within the 24 colour bits. pmMaskPenNot is pen AND NOT destination: 0x00FFFF
    // with 0x0000FF inverted to 0xFFFF00 leaves 0x00FF00. pmMergePenNot is pen OR NOT destination:
    // 0 with 0x00FF00 inverted gives 0xFF00FF.
    const Case Cases[] = {
        {pmCopy, 0x123456, 0xABCDEF, 0x123456},       {pmNot, 0x123456, 0x0F0F0F, 0xF0F0F0},
        {pmXor, 0x00FF0F, 0x0F0F0F, 0x0FF000},        {pmNotXor, 0x00FF0F, 0x0F0F0F, 0xF00FFF},
        {pmMerge, 0x00F00F, 0x0F0F00, 0x0FFF0F},      {pmMask, 0x00F0FF, 0x0F0F0F, 0x00000F},
        {pmNotCopy, 0x00FF00, 0x123456, 0xFF00FF},    {pmBlack, 0x123456, 0xFFFFFF, 0x000000},
        {pmWhite, 0x123456, 0x000000, 0xFFFFFF},      {pmNop, 0x123456, 0x654321, 0x654321},
        {pmMaskPenNot, 0x00FFFF, 0x0000FF, 0x00FF00}, {pmMergePenNot, 0x000000, 0x00FF00, 0xFF00FF},
    };
    for (const Case& T : Cases) {
        auto B = Surface(3, 1, T.Dest);
        TCanvas* C = B->Canvas();
        C->Pen()->SetColor(T.Pen);
        C->Pen()->SetMode(T.Mode);
        C->MoveTo(0, 0);
        // Draws pixels 0 and 1. Pixel 2 is the end point, so it must still hold the destination
        // colour in each mode.
        C->LineTo(2, 0);
        EXPECT_EQ(C->Pixels(1, 0), T.Expected) << "mode " << int(T.Mode);
        EXPECT_EQ(C->Pixels(2, 0), T.Dest) << "mode " << int(T.Mode);
    }
}

TEST(Canvas, XorDrawnTwiceRestoresTheImage) {
    auto B = Surface(8, 8, 0x3366CC);
    TCanvas* C = B->Canvas();
    // XOR with white inverts: 0x3366CC becomes 0xCC9933 after the first outline and 0x3366CC again
    // after the second. The clear brush below keeps the inside out of it.
    C->Pen()->SetMode(pmXor);
    C->Pen()->SetColor(clWhite);
    C->Brush()->SetStyle(bsClear);
    for (int I = 0; I < 2; ++I)
        C->Rectangle(1, 1, 7, 6);
    for (int32_t Y = 0; Y < 8; ++Y)
        for (int32_t X = 0; X < 8; ++X)
            EXPECT_EQ(C->Pixels(X, Y), 0x3366CC) << X << "," << Y;
}

TEST(Canvas, CopyRectUsesCopyMode) {
    struct Case {
        TCopyMode Mode;
        TColor Src;
        TColor Dest;
        TColor Expected;
    };
    // cmSrcAnd keeps the common bits, 0x00F0FF and 0x0F0F0F giving 0x00000F; cmDstInvert ignores
    // the source and turns 0x0F0F0F into 0xF0F0F0.
    const Case Cases[] = {
        {cmSrcCopy, 0x123456, 0xFFFFFF, 0x123456},   {cmNotSrcCopy, 0x0F0F0F, 0, 0xF0F0F0},
        {cmSrcInvert, 0x00FF0F, 0x0F0F0F, 0x0FF000}, {cmSrcAnd, 0x00F0FF, 0x0F0F0F, 0x00000F},
        {cmSrcPaint, 0x00F00F, 0x0F0F00, 0x0FFF0F},  {cmDstInvert, 0x000000, 0x0F0F0F, 0xF0F0F0},
        {cmBlackness, 0xFFFFFF, 0xFFFFFF, 0x000000}, {cmWhiteness, 0, 0, 0xFFFFFF},
    };
    for (const Case& T : Cases) {
        auto Src = Surface(2, 2, T.Src);
        auto Dest = Surface(3, 3, T.Dest);
        // The mode is read from the canvas copied to, not from the source's.
        Dest->Canvas()->SetCopyMode(T.Mode);
        Dest->Canvas()->CopyRect(Rect(1, 1, 3, 3), Src->Canvas(), Rect(0, 0, 2, 2));
        EXPECT_EQ(Dest->Canvas()->Pixels(1, 1), T.Expected) << std::hex << T.Mode;
        EXPECT_EQ(Dest->Canvas()->Pixels(2, 2), T.Expected) << std::hex << T.Mode;
        // Pixel (0, 0) lies outside the target rectangle, so not even cmBlackness or cmWhiteness
        // may touch it.
        EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), T.Dest) << std::hex << T.Mode;
    }
}

TEST(Canvas, DrawAndStretchDrawPlaceTheBitmap) {
    auto Small = Surface(2, 2, clRed);
    // Small is now red and blue above lime and red, so a flipped or shifted copy would show.
    Small->Canvas()->SetPixels(1, 0, clBlue);
    Small->Canvas()->SetPixels(0, 1, clLime);
    auto B = Surface(6, 6);
    // Each source pixel becomes a 2 by 2 block: blue at (1, 0) fills columns 4 and 5 of rows 2 and
    // 3.
    B->Canvas()->StretchDraw(Rect(2, 2, 6, 6), Small.get());
    EXPECT_EQ(Picture(*B, clBlue),
              (std::vector<std::string>{"......", "......", "....##", "....##", "......", "......"}));
    EXPECT_EQ(Picture(*B, clLime),
              (std::vector<std::string>{"......", "......", "......", "......", "..##..", "..##.."}));
    EXPECT_EQ(B->Canvas()->Pixels(2, 2), clRed);
    EXPECT_EQ(B->Canvas()->Pixels(1, 1), clWhite);

    auto D = Surface(4, 4);
    // Source pixel (X, Y) lands on (1 + X, 2 + Y), so blue goes to (2, 2) and lime to (1, 3).
    D->Canvas()->Draw(1, 2, Small.get());
    EXPECT_EQ(D->Canvas()->Pixels(1, 2), clRed);
    EXPECT_EQ(D->Canvas()->Pixels(2, 2), clBlue);
    EXPECT_EQ(D->Canvas()->Pixels(1, 3), clLime);
    EXPECT_EQ(D->Canvas()->Pixels(0, 2), clWhite);

    // Transparent: the bottom-left colour (lime) leaves the destination showing.
    Small->SetTransparent(true);
    EXPECT_EQ(Small->TransparentColor(), clLime);
    auto T = Surface(2, 2, clYellow);
    T->Canvas()->Draw(0, 0, Small.get());
    EXPECT_EQ(T->Canvas()->Pixels(0, 1), clYellow);
    EXPECT_EQ(T->Canvas()->Pixels(0, 0), clRed);
    // Naming a colour switches the mode to fixed: red is now left out, and lime, transparent a
    // moment ago, is drawn.
    Small->SetTransparentColor(clRed);
    EXPECT_EQ(Small->TransparentMode(), tmFixed);
    T = Surface(2, 2, clYellow);
    T->Canvas()->Draw(0, 0, Small.get());
    EXPECT_EQ(T->Canvas()->Pixels(0, 0), clYellow);
    EXPECT_EQ(T->Canvas()->Pixels(0, 1), clLime);
}

TEST(Canvas, BrushCopyReplacesTheColourWithTheBrush) {
    auto Src = Surface(2, 1, clRed);
    Src->Canvas()->SetPixels(1, 0, clBlue);
    auto B = Surface(3, 1);
    B->Canvas()->Brush()->SetColor(clYellow);
    // Source pixels equal to the last argument come out in the brush's colour: blue turns yellow,
    // red is copied as it is, and column 2 is outside the target.
    B->Canvas()->BrushCopy(Rect(0, 0, 2, 1), Src.get(), Rect(0, 0, 2, 1), clBlue);
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(B->Canvas()->Pixels(1, 0), clYellow);
    EXPECT_EQ(B->Canvas()->Pixels(2, 0), clWhite);
}

TEST(Canvas, FloodFillSurfaceAndBorder) {
    auto B = Surface(6, 5);
    TCanvas* C = B->Canvas();
    // Without this the rectangle would be filled by the brush; the clear style leaves the white
    // that the first fill has to find.
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(0, 0, 5, 5); // black frame, white inside
    // Setting a colour must also end the clear style set above, as nothing else makes the brush
    // solid before the fill.
    C->Brush()->SetColor(clRed);
    // Spreads over connected white pixels and stops at the black frame.
    C->FloodFill(2, 2, clWhite, fsSurface);
    EXPECT_EQ(Picture(*B, clRed),
              (std::vector<std::string>{"......", ".###..", ".###..", ".###..", "......"}));
    EXPECT_EQ(C->Pixels(5, 2), clWhite); // outside the frame

    C->Brush()->SetColor(clBlue);
    // The inside is red by now. A border fill ignores the colours it covers and stops at black, so
    // it paints the same area again.
    C->FloodFill(2, 2, clBlack, fsBorder);
    EXPECT_EQ(Picture(*B, clBlue),
              (std::vector<std::string>{"......", ".###..", ".###..", ".###..", "......"}));
}

TEST(Canvas, TextOutMovesThePenByTheTextWidthAndDrawsInsideItsExtent) {
    auto B = Surface(120, 40);
    TCanvas* C = B->Canvas();
    C->Font()->SetColor(clBlack);
    C->Brush()->SetColor(clYellow);
    const TSize Extent = C->TextExtent("Hello");
    // Fonts differ between machines, so just lower bounds are given and the rest is compared with
    // the measured extent.
    EXPECT_GT(Extent.cx, 10);
    EXPECT_GT(Extent.cy, 8);
    EXPECT_EQ(C->TextWidth("Hello"), Extent.cx);
    EXPECT_EQ(C->TextHeight("Hello"), Extent.cy);
    EXPECT_GT(C->TextWidth("Hello Hello"), Extent.cx);
    C->TextOut(5, 6, "Hello");
    // The pen moves right by the text's width and keeps its Y.
    EXPECT_EQ(C->PenPos(), Point(5 + Extent.cx, 6));
    int Ink = 0;
    for (int32_t Y = 0; Y < 40; ++Y)
        for (int32_t X = 0; X < 120; ++X) {
            const TColor P = C->Pixels(X, Y);
            const bool Inside = X >= 5 && X < 5 + Extent.cx && Y >= 6 && Y < 6 + Extent.cy;
            if (!Inside) {
                // An assertion ends the test at the first stray pixel instead of reporting up to
                // thousands of them.
                ASSERT_EQ(P, clWhite) << X << "," << Y;
            } else if (P != clYellow) {
                // Anything but the background counts, so blended edges of the glyphs are ink too.
                ++Ink;
            }
        }
    EXPECT_GT(Ink, 10); // glyphs were drawn over the opaque yellow background

    // A clear brush draws no background; TextRect clips to its rectangle.
    B = Surface(120, 40);
    C = B->Canvas();
    C->Brush()->SetStyle(bsClear);
    // Six wide letters starting at column 2 run well past column 8, so clipping is what keeps the
    // columns from 8 on white.
    C->TextRect(Rect(0, 0, 8, 40), 2, 2, "WWWWWW");
    for (int32_t Y = 0; Y < 40; ++Y)
        for (int32_t X = 8; X < 120; ++X) {
            ASSERT_EQ(C->Pixels(X, Y), clWhite) << X << "," << Y;
        }
}

TEST(Canvas, ToolsSelectAfresh_EventsAndLocks) {
    auto B = Surface(4, 4);
    TCanvas* C = B->Canvas();
    int Changing = 0;
    int Changed = 0;
    C->OnChanging = [&](TObject*) { ++Changing; };
    C->OnChange = [&](TObject*) { ++Changed; };
    C->Brush()->SetColor(clRed);
    C->FillRect(Rect(0, 0, 1, 1));
    C->Brush()->SetColor(clBlue); // a new brush is selected for the next call
    C->FillRect(Rect(1, 0, 2, 1));
    C->SetPixels(3, 3, clLime);
    // Two FillRect calls and one SetPixels make three; changing the brush between them fires
    // neither event.
    EXPECT_EQ(Changing, 3);
    EXPECT_EQ(Changed, 3);
    EXPECT_EQ(C->Pixels(0, 0), clRed);
    EXPECT_EQ(C->Pixels(1, 0), clBlue);
    EXPECT_EQ(C->Pixels(3, 3), clLime);
    EXPECT_EQ(C->ClipRect(), Rect(0, 0, 4, 4));
    EXPECT_NE(C->Handle(), 0u);

    C->Lock();
    // Locks nest: each call adds one and needs its own Unlock.
    C->Lock();
    EXPECT_EQ(C->LockCount(), 2);
    C->Unlock();
    C->Unlock();
    EXPECT_EQ(C->LockCount(), 0);

    // System colours resolve when drawing.
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, 4, 4));
    // The pixel reads back as the real colour, not as the clBtnFace constant that was set.
    EXPECT_EQ(static_cast<COLORREF>(C->Pixels(2, 2)), GetSysColor(COLOR_BTNFACE));
}

TEST(Canvas, ShapesStayInsideTheirBoundingBox) {
    struct Case {
        const char* Name;
        std::function<void(TCanvas*)> Draw;
    };
    // The box from (2, 2) to (9, 8) allows columns 2 to 8 and rows 2 to 7. For pie, chord and arc
    // the last two points, (9, 5) and (2, 5), choose where the curve starts and ends.
    const Case Cases[] = {
        {"ellipse", [](TCanvas* C) { C->Ellipse(2, 2, 9, 8); }},
        {"round rect", [](TCanvas* C) { C->RoundRect(2, 2, 9, 8, 3, 3); }},
        {"pie", [](TCanvas* C) { C->Pie(2, 2, 9, 8, 9, 5, 2, 5); }},
        {"chord", [](TCanvas* C) { C->Chord(2, 2, 9, 8, 9, 5, 2, 5); }},
        {"arc", [](TCanvas* C) { C->Arc(2, 2, 9, 8, 9, 5, 2, 5); }},
        {"polygon",
         [](TCanvas* C) {
             // Polygon points are pixels themselves, not an excluded edge, so they go no further
             // than 8 and 7.
             C->Polygon({Point(2, 2), Point(8, 2), Point(5, 7)});
         }},
        {"bezier",
         [](TCanvas* C) {
             // A Bezier curve stays within the hull of its four points, which all lie in the box.
             C->PolyBezier({Point(2, 7), Point(3, 2), Point(7, 2), Point(8, 7)});
         }},
    };
    for (const Case& T : Cases) {
        auto B = Surface(11, 10);
        B->Canvas()->Brush()->SetColor(clRed);
        T.Draw(B->Canvas());
        int Drawn = 0;
        for (int32_t Y = 0; Y < 10; ++Y)
            for (int32_t X = 0; X < 11; ++X) {
                // Pen and brush colours both count as drawn, as neither is white.
                const bool Changed = B->Canvas()->Pixels(X, Y) != clWhite;
                Drawn += Changed;
                if (X < 2 || Y < 2 || X >= 9 || Y >= 8) {
                    EXPECT_FALSE(Changed) << T.Name << " " << X << "," << Y;
                }
            }
        // A shape that drew nothing would pass the box check, so some pixels are demanded.
        EXPECT_GT(Drawn, 4) << T.Name;
    }
}

TEST(Canvas, HatchedBrushesLeaveTheGapsAndPatternBrushesTile) {
    auto B = Surface(8, 8, clYellow);
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clRed);
    C->Brush()->SetStyle(bsHorizontal);
    C->FillRect(Rect(0, 0, 8, 8));
    int RedRows = 0;
    int YellowRows = 0;
    for (int32_t Y = 0; Y < 8; ++Y) {
        int Red = 0;
        int Yellow = 0;
        for (int32_t X = 0; X < 8; ++X) {
            Red += C->Pixels(X, Y) == clRed;
            Yellow += C->Pixels(X, Y) == clYellow;
        }
        // A row counts if its 8 pixels have one colour. The expected 1 and 7 add up to all 8 rows,
        // so no row may be mixed.
        RedRows += Red == 8;
        YellowRows += Yellow == 8;
    }
    EXPECT_EQ(RedRows, 1);    // one line per 8×8 hatch cell
    EXPECT_EQ(YellowRows, 7); // the gaps keep the destination (transparent background)

    auto Pattern = Surface(2, 2, clRed);
    Pattern->Canvas()->SetPixels(1, 0, clBlue);
    Pattern->Canvas()->SetPixels(0, 1, clBlue);
    auto D = Surface(4, 4);
    D->Canvas()->Brush()->SetBitmap(Pattern.get());
    // The pattern repeats every 2 pixels from the corner, so a pixel is blue where X + Y is odd.
    D->Canvas()->FillRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(Picture(*D, clBlue), (std::vector<std::string>{".#.#", "#.#.", ".#.#", "#.#."}));
    EXPECT_EQ(D->Canvas()->Pixels(0, 0), clRed);
    // Takes the plain pointer back from the brush while Pattern still exists.
    D->Canvas()->Brush()->SetBitmap(nullptr);
}

TEST(Canvas, DrawsThroughADeviceContextItDoesNotOwn) {
    QImage Image(6, 4, QImage::Format_RGB32);
    Image.fill(Qt::white);
    HDC DC = CreateImageDC(&Image, Point(0, 0));
    ASSERT_NE(DC, 0u);
    {
        // The inner scope ends the canvas before DeleteDC, so it never holds a deleted context.
        TCanvas C;
        EXPECT_FALSE(C.HandleAllocated());
        // A canvas with no context has nowhere to draw and must throw rather than drop the call
        // silently.
        EXPECT_THROW(C.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
        C.SetHandle(DC);
        C.Brush()->SetColor(clRed);
        C.FillRect(Rect(0, 0, 2, 2));
        C.Brush()->SetColor(clBlue);
        // The white around the red square is one connected area, so the fill from (4, 3) reaches
        // both (5, 0) and (0, 3).
        C.FloodFill(4, 3, clWhite, fsSurface); // read pixel by pixel on a surface DC
        // Lets go of the context, which remains the test's to delete.
        C.SetHandle(0);
    }
    DeleteDC(DC);
    // Read from the image itself, which shows that the drawing arrived there and that red and blue
    // were not swapped.
    EXPECT_EQ(Image.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(Image.pixel(5, 0), qRgb(0, 0, 255));
    EXPECT_EQ(Image.pixel(0, 3), qRgb(0, 0, 255));
}

} // namespace CanvasTest
