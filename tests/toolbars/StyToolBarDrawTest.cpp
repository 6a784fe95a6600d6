// The drawing helpers, pinned by pixels on tiny bitmaps (GDI rules: no anti-aliasing, the end
// point of a line and the right and bottom edges of a rectangle are left out).
#include "toolbars/StyToolBarDraw.h"

#include "../styled/StyledTestSupport.h"
#include "platform/win/Gdi.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the toolbar drawing helpers by painting on small bitmaps and comparing the pixels with
// results worked out by hand. Several tests walk a table of cases and give each case a fresh
// bitmap, so nothing painted by one case reaches the next. Picture turns a bitmap into rows of
// text, which keeps a shape readable both in the expected value and in a failure message. Marker
// is the fill under the painting: a pixel that still holds it was not touched.
constexpr TColor Marker = 0x00FF00;

// The bitmap as rows of characters, one per pixel, through Legend; other colours give '?'.
std::vector<std::string> Picture(TWhiteBitmap& B, int W, int H, const std::map<TColor, char>& Legend) {
    std::vector<std::string> Rows;
    for (int Y = 0; Y < H; ++Y) {
        std::string Row;
        for (int X = 0; X < W; ++X) {
            // The match is exact, so a colour off by one in a single channel shows as '?' and
            // fails the comparison.
            const auto It = Legend.find(B.At(X, Y));
            Row += It == Legend.end() ? '?' : It->second;
        }
        Rows.push_back(Row);
    }
    return Rows;
}

}  // namespace

TEST(StyToolBarDraw, BarGradientBands) {
    // From 255 to 0 in two steps is -127.5 a band; the half rounds to -128, which leaves 127 =
    // 0x7F. The end colour itself is not painted, so the legend has no entry for black.
    const TColor Grey = 0x7F7F7F;  // 255 + round(-127.5)
    const std::map<TColor, char> Legend{{Marker, '.'}, {clWhite, 'W'}, {Grey, 'g'}, {0x123456, 'a'}};
    struct TCase {
        const char* Name;
        TColor From, To;
        int Steps;
        bool Horizontal;
        std::vector<std::string> Expected;
    };
    // The rectangle is (1, 1, 9, 4) on a 11 x 6 bitmap.
    const TCase Cases[] = {
        {"one step: only the start colour", 0x123456, clWhite, 1, true,
         {"...........", ".aaaaaaaa..", ".aaaaaaaa..", ".aaaaaaaa..", "...........", "..........."}},
        {"zero steps count as one", 0x123456, clWhite, 0, false,
         {"...........", ".aaaaaaaa..", ".aaaaaaaa..", ".aaaaaaaa..", "...........", "..........."}},
        {"two bands, pitch 3.5: the second ends a pixel past the edge", clWhite, 0, 2, true,
         {"...........", ".WWWWggggg.", ".WWWWggggg.", ".WWWWggggg.", "...........", "..........."}},
        {"vertical, pitch 1: bands of two rows overlap", clWhite, 0, 2, false,
         {"...........", ".WWWWWWWW..", ".gggggggg..", ".gggggggg..", "...........", "..........."}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TWhiteBitmap B(11, 6, Marker);
        // The pitch is (extent - 1) / steps: 8 columns in two steps give 3.5, so the second band
        // starts at 1 + 3.5, rounded to column 5, and runs through column 9, which the rectangle
        // excludes. The spare columns of the bitmap make that overrun visible.
        DrawBarGradient(B.Canvas(), C.From, C.To, C.Steps, TRect(1, 1, 9, 4), C.Horizontal);
        EXPECT_EQ(Picture(B, 11, 6, Legend), C.Expected);
    }
}

TEST(StyToolBarDraw, BarGradientResolvesSystemColoursAndLeavesTheLastBandColour) {
    TWhiteBitmap B(4, 4, Marker);
    DrawBarGradient(B.Canvas(), clBtnFace, clBtnFace, 3, TRect(0, 0, 4, 4), true);
    EXPECT_EQ(B.At(0, 0), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(B.At(3, 3), TColor(ColorToRGB(clBtnFace)));
    // The helper does not put the pen and brush colours back, so code that draws on the same
    // canvas afterwards must set its own.
    EXPECT_EQ(B.Canvas()->Pen()->Color(), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(B.Canvas()->Brush()->Color(), TColor(ColorToRGB(clBtnFace)));
}

TEST(StyToolBarDraw, BarGradientStepsTowardTheEndColour) {
    // Four steps from black to 0x000080 (red 128): 0, 32, 64, 96; pitch 1.75, bands three pixels
    // wide at 0, 2, 4 and 5, each painting over the one before.
    TWhiteBitmap B(8, 1, Marker);
    DrawBarGradient(B.Canvas(), 0, 0x000080, 4, TRect(0, 0, 8, 1), true);
    // Red is the low byte of a TColor, so 32 here is red 32. Pixel 2 belongs to the first band (0
    // to 2) and the second (2 to 4) and keeps the later colour; pixels 5 and 6 go from 64 to 96
    // the same way.
    const TColor Expected[] = {0, 0, 32, 32, 64, 96, 96, 96};
    for (int X = 0; X < 8; ++X) EXPECT_EQ(B.At(X, 0), Expected[X]) << X;
}

// Bands stay inside the canvas's clip, and a window origin moves them with the canvas.
TEST(StyToolBarDraw, BarGradientKeepsToTheClipAndTheOrigin) {
    TWhiteBitmap B(8, 3, Marker);
    const HRGN Clip = CreateRectRgn(2, 0, 5, 2);
    // A clip region is in device units, so the origin set below does not shift it. The canvas
    // keeps a copy, which is why the handle can be deleted at once.
    SelectClipRgn(B.Canvas()->Handle(), Clip);
    DeleteObject(Clip);
    SetWindowOrgEx(B.Canvas()->Handle(), 1, 0, nullptr);
    // With the origin at 1, logical columns 1 to 8 fall on device columns 0 to 7; the clip then
    // leaves columns 2 to 4 of rows 0 and 1.
    DrawBarGradient(B.Canvas(), 0x123456, 0x123456, 2, TRect(1, 0, 9, 3), true);
    SetWindowOrgEx(B.Canvas()->Handle(), 0, 0, nullptr);
    SelectClipRgn(B.Canvas()->Handle(), 0);
    const std::map<TColor, char> Legend{{Marker, '.'}, {0x123456, 'a'}};
    EXPECT_EQ(Picture(B, 8, 3, Legend), (std::vector<std::string>{"..aaa...", "..aaa...", "........"}));
}

TEST(StyToolBarDraw, BlendColor) {
    // The last argument is the percentage of the first colour: half of 0x80 is 0x40 in each
    // channel.
    EXPECT_EQ(BlendColor(0, 0x808080, 50), 0x404040);
    // Half of 255 is 127.5, which rounds up to 0x80.
    EXPECT_EQ(BlendColor(clWhite, 0, 50), 0x808080);
    // At 100 or more the first colour comes back as passed, a system colour still unresolved; at 0
    // or less the same holds for the second.
    EXPECT_EQ(BlendColor(clBtnFace, clRed, 100), clBtnFace);
    EXPECT_EQ(BlendColor(clBtnFace, clRed, 150), clBtnFace);
    EXPECT_EQ(BlendColor(clRed, clBtnShadow, 0), clBtnShadow);
    EXPECT_EQ(BlendColor(clRed, clBtnShadow, -5), clBtnShadow);
    // System colour constants have the top bit set and count as negative, so a result of 0 or more
    // shows that both were resolved before mixing.
    EXPECT_GE(BlendColor(clBtnFace, clBtnShadow, 50), 0);
}

TEST(StyToolBarDraw, GripLines) {
    const TColor Shadow = ColorToRGB(clBtnShadow);
    const std::map<TColor, char> Legend{{Marker, '.'}, {clWhite, 'W'}, {Shadow, 's'}};
    struct TCase {
        const char* Name;
        TPoint P1, P2;
        bool Raised, Vertical;
        std::vector<std::string> Expected;
    };
    // The grip is a three-pixel-wide outline around the line from P1 to P2, with its middle left
    // unpainted. For x = 4 the light side is column 3 and the shadow column 5; sunken swaps the
    // two colours. One corner pixel stays open: (3, 7) in the vertical cases, (2, 5) in the
    // horizontal one.
    const TCase Cases[] = {
        {"vertical raised", {4, 7}, {4, 2}, true, true,
         {"........", "........", "...WWs..", "...W.s..", "...W.s..", "...W.s..", "...W.s..", "....ss..",
          "........"}},
        {"vertical sunken", {4, 7}, {4, 2}, false, true,
         {"........", "........", "...ssW..", "...s.W..", "...s.W..", "...s.W..", "...s.W..", "....WW..",
          "........"}},
        {"horizontal raised", {2, 4}, {5, 4}, true, false,
         {"........", "........", "........", ".WWWWWs.", ".W....s.", ".W.ssss.", "........", "........",
          "........"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TWhiteBitmap B(8, 9, Marker);
        DrawGripLine(B.Canvas(), C.P1, C.P2, C.Raised, C.Vertical);
        EXPECT_EQ(Picture(B, 8, 9, Legend), C.Expected);
    }
}

TEST(StyToolBarDraw, VerticalTextUnderlinesTheHotKey) {
    struct TCase {
        const char* Text;
        const char* Before;  // shown text before the hot key; nullptr: no underline
        const char* Key;
    };
    // With several single ampersands the last one marks the hot key. A doubled ampersand is a
    // literal one, and a trailing one marks nothing.
    const TCase Cases[] = {
        {"&File", "", "F"},
        {"A&B&D", "AB", "D"},
        {"Save &&Exit", nullptr, nullptr},
        {"Tail&", nullptr, nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        TWhiteBitmap B(120, 120);
        TCanvas* Canvas = B.Canvas();
        Canvas->Font()->SetColor(clRed);
        Canvas->Brush()->SetStyle(bsClear);
        const TPoint P(60, 4);
        DrawVerticalText(Canvas, C.Text, P);
        const std::string Shown = StripHotkey(C.Text);
        // The text runs downwards from P with its underside to the left, so the underline is a
        // pixel column near the left edge of the text. A text height of 13 would put it at 60 - 13
        // + 1 = 48.
        const int X = P.X - Canvas->TextHeight(Shown) + 1;
        std::vector<int> Underlined;
        for (int Y = 0; Y < 120; ++Y)
            if (B.At(X, Y) == clRed) Underlined.push_back(Y);
        if (!C.Before) {
            EXPECT_TRUE(Underlined.empty());
            continue;
        }
        const int Y1 = P.Y + Canvas->TextWidth(C.Before);
        const int Y2 = Y1 + Canvas->TextWidth(C.Key);
        ASSERT_FALSE(Underlined.empty());
        EXPECT_EQ(Underlined.front(), Y1);
        EXPECT_EQ(Underlined.back(), Y2 - 1);
        // Together with the first and last row, the count proves that the line has no gaps.
        EXPECT_EQ(int(Underlined.size()), Y2 - Y1);
    }
}

TEST(StyToolBarDraw, CenterRect) {
    struct TCase {
        TRect In;
        int W, H;
        TRect Out;
    };
    // Odd leftovers round down: (9 - 4) / 2 gives 2. A size larger than the rectangle sticks out
    // evenly on both sides: height 8 in 20 to 24 gives 18 to 26.
    const TCase Cases[] = {
        {{0, 0, 10, 10}, 4, 4, {3, 3, 7, 7}},
        {{0, 0, 9, 9}, 4, 4, {2, 2, 6, 6}},
        {{10, 20, 30, 24}, 6, 8, {17, 18, 23, 26}},
    };
    for (const TCase& C : Cases) {
        TRect R = C.In;
        CenterRect(R, C.W, C.H);
        EXPECT_EQ(R, C.Out);
    }
}
