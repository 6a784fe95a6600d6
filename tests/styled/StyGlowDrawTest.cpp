// The glow button painter: border shapes, the split drop-down part, caption line breaks and the
// auto-size arithmetic.
#include "GlowButtonTestSupport.h"
#include "StyledTestSupport.h"

#include "platform/gdiplus/GdipColors.h"
#include "ui/ImgList.h"

#include <gtest/gtest.h>

using namespace StyGlowButton;
using GdipColors::RGBToColor;

namespace {

// The sample points in the tests are picked for this size: W / 2 is column 50 on the top edge, W -
// 3 is column 97 inside the drop-down strip, and row 20 is the middle row.
constexpr int W = 100, H = 41;

// One plain colour everywhere, so that gradients do not matter.
TGlowColors Plain(TColor Body, TColor Border, bool Highlighted = false) {
    // The four body colours are equal, so every body pixel has one exact value whichever gradient
    // direction is used, and tests can compare with EXPECT_EQ.
    TGlowColors C;
    C.Set = {Body, Body, Body, Body, Border, ggVertical, ggVertical};
    C.Highlighted = Highlighted;
    return C;
}

// Bundles a surface with a ready set of paint inputs that each test then adjusts. P.Font points at
// the object's own Font, so a TPainted has to be used in place: a copy would still point at the
// first object's font.
struct TPainted {
    TWhiteBitmap Surface{W, H};
    TFont Font;
    TGlowPaint P;
    TPainted() {
        P.Client = TRect(0, 0, W, H);
        P.Font = &Font;
        P.Colors = Plain(RGBToColor(0xC0C0C0), RGBToColor(0xFF0000));
    }
    // Paints again on each call without clearing the surface, then reads one pixel. Passing false
    // paints; the tests pass true when they want the returned size.
    TColor Paint(int X, int Y) {
        DrawGlowButton(Surface.Canvas(), P, false);
        return Surface.At(X, Y);
    }
};

// TColor keeps red in the lowest byte, then green, then blue.
int Red(TColor C) { return C & 0xFF; }
int Green(TColor C) { return (C >> 8) & 0xFF; }

}  // namespace

TEST(StyGlowDraw, BorderShapes) {
    TPainted Rounded, Square, None;
    Square.P.Rounded = false;
    None.P.HasBorder = false;
    // The rounded frame cuts across the corner; the square one leaves the body inside it.
    EXPECT_EQ(Square.Paint(1, 1), RGBToColor(0xC0C0C0));
    // The body is grey, with red equal to green, so any surplus of red comes from the red frame. A
    // margin of 40 is used instead of an exact colour because a smoothed frame line mixes with
    // what lies under it.
    EXPECT_GT(Red(Rounded.Paint(1, 1)), Green(Rounded.Paint(1, 1)) + 40);
    EXPECT_GT(Red(Rounded.Paint(W / 2, 0)), Green(Rounded.Paint(W / 2, 0)) + 40);
    // No frame: the top edge is the body.
    EXPECT_EQ(None.Paint(W / 2, 0), RGBToColor(0xC0C0C0));
}

TEST(StyGlowDraw, SplitDropDownDarkensThePartNotUnderTheMouse) {
    // 0xAD is 173, about nine tenths of 0xC0, which is 192.
    const TColor State = RGBToColor(0xC0C0C0), Dark = RGBToColor(0xADADAD);
    struct TCase {
        int DropDownState;
        TColor Main, Strip;
    };
    // With state 2 the main part keeps the state colour and the strip is darkened; with state 1 it
    // is the other way round.
    const TCase Cases[] = {{2, State, Dark}, {1, Dark, State}};
    for (const TCase& C : Cases) {
        TPainted T;
        T.P.Colors = Plain(State, RGBToColor(0x808080), true);
        T.P.DropDownButton = true;
        T.P.DropDownState = C.DropDownState;
        EXPECT_EQ(T.Paint(20, 32), C.Main) << C.DropDownState;
        // Reads the surface that the Paint call one line up has just filled, so the order of these
        // two checks matters.
        EXPECT_EQ(T.Surface.At(W - 3, 32), C.Strip) << C.DropDownState;
    }
}

TEST(StyGlowDraw, BackslashNBreaksTheCaptionOnlyInTheLargePresentation) {
    TPainted T;
    T.P.Caption = "One";
    const TSize One = DrawGlowButton(T.Surface.Canvas(), T.P, true);
    // The doubled backslash puts two characters, a backslash and an n, into the caption, and not a
    // line feed.
    T.P.Caption = "One\\nTwo";
    const TSize Large = DrawGlowButton(T.Surface.Canvas(), T.P, true);
    // A forced glyph size switches the painter away from the large presentation, so the same
    // caption stays on one line. That is why Small comes out wider than Large.
    T.P.ForcedGlyph = {16, 16};
    const TSize Small = DrawGlowButton(T.Surface.Canvas(), T.P, true);
    EXPECT_GT(Large.cy, One.cy + 5);
    // The height is the larger of the glyph plus 2, which is 18, and one line of text.
    EXPECT_EQ(Small.cy, std::max(16 + 2, One.cy));
    EXPECT_GT(Small.cx, Large.cx);
}

TEST(StyGlowDraw, AutoSizeWidthIsTextWidthPlus32ForASmallImage) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetCaption("Send");
    const TSize TextOnly = B.GetSizeForState(bsLarge);
    TCustomImageList Images(16, 16);
    TBitmap Glyph;
    Glyph.SetSize(16, 16);
    Images.Add(&Glyph, nullptr);
    B.SetImages(&Images);
    B.SetImageIndex(0);
    // The fixed parts add up to 2 + 6 + 4 + 2 = 14, so this recovers the bare text width. With the
    // image the total is text plus 32, which is 18 more: 16 for the image and 2 for the gap.
    const int32_t TextWidth = TextOnly.cx - (2 + 3 * 2 + 2 * 2 + 2);
    EXPECT_EQ(B.GetSizeForState(bsLarge).cx, TextWidth + 32);
}

TEST(StyGlowDraw, NotesJoinTheCaptionsBlockAndMoveTheGlyphToTheLeftEdge) {
    TPainted T;
    TCustomImageList Images(16, 16);
    TBitmap Glyph;
    Glyph.SetSize(16, 16);
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    Images.Add(&Glyph, nullptr);
    T.P.Images = &Images;
    T.P.ImageIndex = 0;
    T.P.Caption = "Send";
    T.P.Layout = blGlyphTop;
    const TSize Plain = DrawGlowButton(T.Surface.Canvas(), T.P, true);
    // Row 20 near the left edge must still show the body, which gives the later check at the same
    // pixel its meaning.
    EXPECT_EQ(T.Paint(3, 20), RGBToColor(0xC0C0C0)) << "the glyph sits above the caption";
    TFont NotesFont;
    NotesFont.SetSize(8);
    T.P.NotesFont = &NotesFont;
    T.P.Notes = "to every address in the list";
    const TSize Noted = DrawGlowButton(T.Surface.Canvas(), T.P, true);
    EXPECT_GT(Noted.cx, Plain.cx) << "the wider notes widen the block";
    // Glyph left of the block now: the width adds up across.
    EXPECT_LT(Noted.cy, Plain.cy + 16);
    // The 16-pixel glyph starts at column 2, so column 3 is red while column 1, checked next, is
    // still body.
    EXPECT_EQ(T.Paint(3, 20), clRed) << "the glyph at the left edge, 2 px in";
    EXPECT_EQ(T.Paint(1, 20), RGBToColor(0xC0C0C0));
}
