// Paths: figures and text recorded instead of drawn, then filled, stroked or made a region.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GdiPaths, FiguresAreRecordedThenFilledOrStroked) {
    TGdiSurface S(40, 40);
    TSelected Brush(S.DC, CreateSolidBrush(GdiRed));
    TSelected Pen(S.DC, CreatePen(PS_SOLID, 1, GdiBlue));
    ASSERT_TRUE(BeginPath(S.DC));
    Rectangle(S.DC, 5, 5, 15, 15);
    EXPECT_TRUE(EndPath(S.DC));
    EXPECT_EQ(S.Ink(GdiWhite), TRect());  // nothing drawn while recording
    EXPECT_TRUE(FillPath(S.DC));
    EXPECT_EQ(S.At(10, 10), GdiRed);
    EXPECT_EQ(S.Ink(GdiWhite), TRect(5, 5, 15, 15));
    EXPECT_FALSE(FillPath(S.DC));  // the path is used up

    // Lines continue one figure; stroking draws its outline with the pen and fills nothing.
    S.Fill(GdiWhite);
    BeginPath(S.DC);
    MoveToEx(S.DC, 20, 5, nullptr);
    LineTo(S.DC, 30, 5);
    LineTo(S.DC, 30, 15);
    EndPath(S.DC);
    EXPECT_TRUE(StrokePath(S.DC));
    EXPECT_EQ(S.At(25, 5), GdiBlue);
    EXPECT_EQ(S.At(30, 10), GdiBlue);
    EXPECT_EQ(S.At(25, 10), GdiWhite);

    // Without an ended path nothing happens; AbortPath drops a recording.
    EXPECT_FALSE(EndPath(S.DC));
    BeginPath(S.DC);
    Rectangle(S.DC, 0, 0, 10, 10);
    EXPECT_TRUE(AbortPath(S.DC));
    EXPECT_FALSE(StrokePath(S.DC));
    EXPECT_EQ(PathToRegion(S.DC), 0u);
    Rectangle(S.DC, 0, 0, 3, 3);  // drawing again
    EXPECT_EQ(S.At(1, 1), GdiRed);
}

TEST(GdiPaths, RegionsFollowTheFillMode) {
    TGdiSurface S(40, 40);
    auto Rings = [&S] {
        BeginPath(S.DC);
        Ellipse(S.DC, 0, 0, 30, 30);
        Ellipse(S.DC, 10, 10, 20, 20);
        EndPath(S.DC);
        return PathToRegion(S.DC);
    };
    const HRGN Alternate = Rings();
    ASSERT_NE(Alternate, 0u);
    EXPECT_TRUE(PtInRegion(Alternate, 5, 15));
    EXPECT_FALSE(PtInRegion(Alternate, 15, 15));
    SetPolyFillMode(S.DC, WINDING);
    const HRGN Winding = Rings();
    EXPECT_TRUE(PtInRegion(Winding, 15, 15));
    DeleteObject(Alternate);
    DeleteObject(Winding);
}

TEST(GdiPaths, TextBecomesOutlines) {
    TGdiSurface S(120, 50);
    LOGFONT LF;
    LF.lfHeight = -30;
    LF.lfWeight = FW_BOLD;
    std::strncpy(LF.lfFaceName, "Arial", LF_FACESIZE - 1);
    TSelected Font(S.DC, CreateFontIndirect(LF));
    TSelected Pen(S.DC, CreatePen(PS_SOLID, 1, GdiBlack));
    BeginPath(S.DC);
    TextOut(S.DC, 10, 5, "H");
    EndPath(S.DC);
    EXPECT_EQ(S.Ink(GdiWhite), TRect());
    StrokePath(S.DC);
    const TRect Outline = S.Ink(GdiWhite);
    EXPECT_GE(Outline.Left, 10);
    EXPECT_GT(Outline.Width(), 10);
    EXPECT_GT(Outline.Height(), 15);
    // The inside of a bold stem stays empty: only the outline is drawn.
    int Black = 0;
    for (int32_t X = Outline.Left; X < Outline.Right; ++X) Black += S.At(X, Outline.Top + Outline.Height() / 4) == GdiBlack;
    EXPECT_GE(Black, 4);
    EXPECT_LT(Black, Outline.Width() / 2);

    // DrawText records too; the region covers the letter.
    BeginPath(S.DC);
    TRect Box(60, 5, 110, 45);
    DrawText(S.DC, "H", &Box, DT_SINGLELINE | DT_LEFT | DT_TOP);
    EndPath(S.DC);
    const HRGN Letter = PathToRegion(S.DC);
    TRect Bounds;
    ASSERT_NE(GetRgnBox(Letter, &Bounds), 0);
    EXPECT_GE(Bounds.Left, 60);
    EXPECT_GT(Bounds.Height(), 15);
    DeleteObject(Letter);
}
