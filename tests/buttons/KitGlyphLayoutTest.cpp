// The layout engine: placement of glyph and caption for every arrangement, alignment, offsets,
// arrows and measuring; the property objects' assignment and summaries.
#include "buttons/KitGlyphLayout.h"

#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A canvas to draw on and a 16x16 glyph, with the caption's measured size in a fixed font.
struct LayoutFixture : ::testing::Test {
    // Run's default target is this same 100x60, and the tests below write out the centring with
    // 100 and 60, so these sizes have to change together.
    TBitmap Surface{100, 60};
    TBitmap Glyph{16, 16};
    TKitButtonLayout Layout;
    // These depend on the font found at run time, so the expected positions are worked out from
    // them and not written as fixed numbers.
    int TW = 0, TH = 0;

    // The font is set before measuring because the tests later draw "Save" with the same canvas
    // font; a change of font after this point would leave TW and TH out of step with the drawn
    // text.
    void SetUp() override {
        Surface.Canvas()->Font()->SetName("DejaVu Sans Mono");
        Surface.Canvas()->Font()->SetSize(9);
        // The rectangle is both input and output: it goes in 100 wide and 0 high and comes back
        // with the size of the text.
        TRect R(0, 0, 100, 0);
        KitCalcTextRect("Save", nullptr, R, 0, 0, true, false, Surface.Canvas()->Font());
        TW = R.Width();
        TH = R.Height();
    }
    // Draws once with the fixture's current Layout and returns the placement. Layout keeps its
    // settings between calls in one test, so two runs differ just by what was set in between.
    // Target is taken by value because the draw call changes its rectangle, and the caller's own
    // copy is not touched.
    TKitLayoutResult Run(const std::string& Text, bool WithGlyph, uint32_t Options = KitLayEnabled,
                         TRect Target = TRect(0, 0, 100, 60)) {
        TKitLayoutResult Result;
        // Without a glyph the source rectangle is empty and its canvas null, both at once;
        // text-only cases depend on that pair.
        KitDrawGlyphAndText(Surface.Canvas(), Text, nullptr, Result, 0, Options, false, true, false, &Layout, clNone,
                            nullptr, WithGlyph ? TRect(0, 0, 16, 16) : TRect(), WithGlyph ? Glyph.Canvas() : nullptr,
                            Target);
        // Taken after the call, so this is the rectangle as the draw left it, not the one passed
        // in.
        LastRect = Target;
        return Result;
    }
    TRect LastRect;
};

// Empty text still gets the height of a line. Each measurement starts from its own 100x0 rectangle
// because the call overwrites the one it is given.
TEST_F(LayoutFixture, KitCalcTextRectOfEmptyTextIsASpacePlusTwo) {
    TRect Space(0, 0, 100, 0), Empty(0, 0, 100, 0);
    KitCalcTextRect(" ", nullptr, Space, 0, 0, true, false, Surface.Canvas()->Font());
    KitCalcTextRect("", nullptr, Empty, 0, 0, true, false, Surface.Canvas()->Font());
    EXPECT_EQ(Empty, Space);
    EXPECT_GT(Empty.Height(), 2);
    // A lone ampersand has no visible character to measure, so it has to give the same size as the
    // space.
    TRect Amp(0, 0, 100, 0);
    KitCalcTextRect("&", nullptr, Amp, 0, 0, true, false, Surface.Canvas()->Font());
    EXPECT_EQ(Amp, Space);
}

// Measuring leaves nothing behind for the next measurement: not an effect's character
// spacing, not a font (which may be freed as soon as it was measured with).
TEST_F(LayoutFixture, KitCalcTextRectIsNotSwayedByEarlierMeasurements) {
    // A fresh rectangle for each call keeps one result from becoming the input of the next, so
    // differences come from the font and the effect alone.
    auto Measure = [](TFont* Font, TKit3DCaption* Effect) {
        TRect R(0, 0, 100, 0);
        KitCalcTextRect("Save", Effect, R, 0, 0, true, false, Font);
        return R;
    };
    const TRect Plain = Measure(Surface.Canvas()->Font(), nullptr);
    TKit3DCaption Spaced;
    Spaced.SetTracing(5);
    // "Save" has four letters and each adds the tracing of 5, the last one too, so the text grows
    // by 20 pixels and not by 15.
    EXPECT_EQ(Measure(Surface.Canvas()->Font(), &Spaced).Width(), Plain.Width() + 4 * 5);
    EXPECT_EQ(Measure(Surface.Canvas()->Font(), nullptr), Plain);
    {
        // The block ends this font's life before the last measurement, so anything still selected
        // from it would show up there.
        TFont Large;
        Large.Assign(Surface.Canvas()->Font());
        Large.SetSize(20);
        EXPECT_GT(Measure(&Large, nullptr).Width(), Plain.Width());
    }
    EXPECT_EQ(Measure(Surface.Canvas()->Font(), nullptr), Plain);
}

// Where glyph and text go, relative to the content's top-left, for each arrangement.
struct TArrangeCase {
    // The arrangement names the side on which the text stands, seen from the glyph: with taLeft
    // the text comes first and the glyph follows.
    TKitTextArrange Arrange;
    // Receives the text size and the spacing and fills in the two positions and the content size.
    // Positions count from the content's top-left corner and leave out the extra pixel by which
    // the text is drawn further right and down.
    std::function<void(int TW, int TH, int S, TPoint& Text, TPoint& GlyphAt, TSize& Content)> Expect;
};

// Each case predicts the content size, centres it in the 100x60 target and adds the predicted
// offsets, then compares with what the draw reports. The text size goes in as measured, so the
// table holds for a text lower or higher than the glyph.
TEST_F(LayoutFixture, EveryArrangementPlacesGlyphAndTextAsTheTableSays) {
    // The 2 has to equal the layout's default spacing, since this test doesn't set one.
    const int S = 2, G = 16;
    const TArrangeCase Cases[] = {
        {taLeft, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // With text of 28x14 the content is 28 + 2 + 16 = 46 wide and 16 high, the text sits
             // at (0, 1) and the glyph at (30, 0).
             C = {W + S + G, std::max(H, G)}; T = {0, (C.cy - H) / 2}; Gl = {W + S, (C.cy - G) / 2}; }},
        {taLeftTop, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // Differs from taLeft just when the text is higher than 16: the glyph then stays at
             // the top instead of being centred.
             C = {W + S + G, std::max(H, G)}; T = {0, (C.cy - H) / 2}; Gl = {W + S, 0}; }},
        {taRight, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             C = {W + S + G, std::max(H, G)}; Gl = {0, (C.cy - G) / 2}; T = {G + S, (C.cy - H) / 2}; }},
        {taRightTop, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // The glyph starts at row 1 here, not at 0 as in taLeftTop, and the content height
             // does not count that row. With a text no higher than 16 the glyph ends one row below
             // the content.
             C = {W + S + G, std::max(H, G)}; Gl = {0, 1}; T = {G + S, (C.cy - H) / 2}; }},
        {taTop, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // With text of 28x14 the content is 28x32, the text sits at (0, 0) and the glyph at
             // ((28 - 16) / 2, 14 + 2) = (6, 16).
             C = {std::max(W, G), H + S + G}; T = {(C.cx - W) / 2, 0}; Gl = {(C.cx - G) / 2, H + S}; }},
        {taTopLeft, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // Same heights as taTop, but the glyph stands at the content's left edge instead of
             // its middle.
             C = {std::max(W, G), H + S + G}; T = {(C.cx - W) / 2, 0}; Gl = {0, H + S}; }},
        {taBottom, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             C = {std::max(W, G), H + S + G}; Gl = {(C.cx - G) / 2, 0}; T = {(C.cx - W) / 2, G + S}; }},
        {taBottomLeft, [&](int W, int H, int, TPoint& T, TPoint& Gl, TSize& C) {
             // The glyph moves to the left edge while the text stays centred; they part from
             // taBottom just when the text is wider than 16.
             C = {std::max(W, G), H + S + G}; Gl = {0, 0}; T = {(C.cx - W) / 2, G + S}; }},
    };
    for (const TArrangeCase& C : Cases) {
        Layout.SetAlignText2Glyph(C.Arrange);
        TPoint T, Gl;
        TSize Content;
        C.Expect(TW, TH, S, T, Gl, Content);
        // A content of 46x16 gives PX = 27 and PY = 22. The divisions drop the remainder, as the
        // expected positions must.
        const int PX = (100 - Content.cx) / 2, PY = (60 - Content.cy) / 2;
        const TKitLayoutResult R = Run("Save", true);
        EXPECT_EQ(R.GlyphRect, Bounds(PX + Gl.X, PY + Gl.Y, 16, 16)) << "arrangement " << int(C.Arrange);
        // The text is reported one pixel right and down of its place in the table, while the glyph
        // is not. For taLeft with PX = 27 the text starts at 28.
        EXPECT_EQ(R.TextRect, Bounds(PX + T.X + 1, PY + T.Y + 1, TW, TH)) << "arrangement " << int(C.Arrange);
    }
}

TEST_F(LayoutFixture, DefaultPairIsCentredWithTheTextOnePixelFurther) {
    // The odd height of 25 brings the rounding of the vertical centring into play: a content 16
    // high starts at (25 - 16) / 2 = 4.
    TKitLayoutResult R = Run("Save", true, KitLayEnabled, TRect(0, 0, 60, 25));
    const int CW = 16 + 2 + TW, CH = std::max(16, TH);
    const int PX = (60 - CW) / 2, PY = (25 - CH) / 2;
    EXPECT_EQ(R.GlyphRect.Left, PX);
    // 18 is the glyph's 16 plus the default spacing of 2. With TW = 28 the content is 46 wide, the
    // glyph starts at 7 and the text at 7 + 18 + 1 = 26.
    EXPECT_EQ(R.TextRect.Left, PX + 18 + 1);
    EXPECT_EQ(R.TextRect.Top, PY + (CH - TH) / 2 + 1);
    EXPECT_EQ(LastRect, TRect(1, 1, 59, 24));  // no result option: the target shrunk by 1
}

TEST_F(LayoutFixture, SpacingCountsOnlyWhenBothOrNeitherExist) {
    Layout.SetSpacing(0);
    TKitLayoutResult R = Run("", true);
    // The glyph alone is centred: (100 - 16) / 2 = 42 and (60 - 16) / 2 = 22.
    EXPECT_EQ(R.GlyphRect, Bounds(42, 22, 16, 16));
    // If the spacing counted without a caption, the content would be 26 wide and the glyph would
    // move to 37.
    Layout.SetSpacing(10);
    R = Run("", true);
    EXPECT_EQ(R.GlyphRect, Bounds(42, 22, 16, 16));
    // The spacing of 10 is still set, so this covers the other half: text without a glyph is
    // centred on its own width.
    R = Run("Save", false);
    EXPECT_EQ(R.TextRect.Left, (100 - TW) / 2 + 1);
    EXPECT_TRUE(R.GlyphRect.IsEmpty());
}

TEST_F(LayoutFixture, OffsetsShiftGlyphAndTextTogether) {
    // Has to run before the offsets are set, because Layout keeps them for later runs.
    const TKitLayoutResult Plain = Run("Save", true);
    Layout.SetOffsetX(1);
    Layout.SetOffsetY(-1);
    const TKitLayoutResult Shifted = Run("Save", true);
    // Checking all four edges shows that the glyph is moved and keeps its size.
    EXPECT_EQ(Shifted.GlyphRect, TRect(Plain.GlyphRect.Left + 1, Plain.GlyphRect.Top - 1, Plain.GlyphRect.Right + 1,
                                       Plain.GlyphRect.Bottom - 1));
    EXPECT_EQ(Shifted.TextRect.Left, Plain.TextRect.Left + 1);
}

TEST_F(LayoutFixture, MeasuringAnswersTheUnionGrownByTwo) {
    // The options replace KitLayEnabled here. In this mode the target comes back as an answer: a
    // union of (27, 22, 74, 38) gives (25, 20, 76, 40).
    const TKitLayoutResult R = Run("Save", true, KitLayMeasure);
    EXPECT_EQ(LastRect, TRect(R.Union.Left - 2, R.Union.Top - 2, R.Union.Right + 2, R.Union.Bottom + 2));
    Run("Save", true, KitLayResultGlyph);
    // With this option the target comes back with the glyph's own width of 16, without the margin
    // of 2.
    EXPECT_EQ(LastRect.Width(), 16);
}

TEST_F(LayoutFixture, AtOriginPlacesTheContentAtZero) {
    // The options are bits and can be joined. Without KitLayAtOrigin the pair would be centred and
    // the glyph would start at (100 - content width) / 2.
    const TKitLayoutResult R = Run("Save", true, KitLayEnabled | KitLayAtOrigin);
    EXPECT_EQ(R.GlyphRect.Left, 0);
}

TEST_F(LayoutFixture, ArrowRightOfTextWidensTheTextAndDrawsAtItsEnd) {
    Layout.SetArrow(true);
    const TKitLayoutResult R = Run("Save", false);
    // An arrow 3 rows high has a top row of 2 * 3 - 1 = 5 pixels, and 3 more separate it from the
    // text, so the rectangle grows by 8.
    EXPECT_EQ(R.TextRect.Width(), TW + 2 * 3 - 1 + 3);
    // The arrow's top row: 5 pixels ending one pixel before the text's right edge.
    const int X = R.TextRect.Right - 5 - 1;
    // The arrow's 3 rows are centred on the text: half the text height down, then 3 / 2 = 1 row
    // up.
    const int Y = R.TextRect.Top + R.TextRect.Height() / 2 - 3 / 2;
    EXPECT_EQ(ColorToRGB(Surface.Canvas()->Pixels(X, Y)), 0u);
    EXPECT_EQ(ColorToRGB(Surface.Canvas()->Pixels(X + 4, Y)), 0u);
}

TEST(KitAlignRect, NineAlignments) {
    // The target is 40x20 and the content 10x4, so the centre lies at 10 + (40 - 10) / 2 = 25 and
    // 20 + (20 - 4) / 2 = 28. A content 60 wide starts at 10 + (40 - 60) / 2 = 0, left of the
    // target.
    const TRect Target(10, 20, 50, 40), Content(0, 0, 10, 4);
    EXPECT_EQ(KitAlignRect(agTopLeft, Content, Target), Bounds(10, 20, 10, 4));
    EXPECT_EQ(KitAlignRect(agCenter, Content, Target), Bounds(25, 28, 10, 4));
    EXPECT_EQ(KitAlignRect(agBottomRight, Content, Target), Bounds(40, 36, 10, 4));
    EXPECT_EQ(KitAlignRect(agTopCenter, Content, Target), Bounds(25, 20, 10, 4));
    EXPECT_EQ(KitAlignRect(agCenterLeft, Content, Target), Bounds(10, 28, 10, 4));
    // A content larger than the target gets negative offsets.
    EXPECT_EQ(KitAlignRect(agCenter, TRect(0, 0, 60, 4), Target), Bounds(0, 28, 60, 4));
}

TEST(KitCaptionObjects, AssignCopiesOrientationAndNotifiesOnce) {
    TKitFxCaption Source, Dest;
    Source.SetStyle(tdExtrude);
    Source.SetOrientation(toBottomRight);
    Source.SetAngle(45);
    int Changes = 0;
    // The handler counts from here on; Assign then changes style, orientation and angle but must
    // report them as one change.
    Dest.OnChange = [&](TObject*) { ++Changes; };
    Dest.Assign(&Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Dest.Orientation(), toBottomRight);
    EXPECT_EQ(Dest.Style(), tdExtrude);
    EXPECT_EQ(Dest.Angle(), 45);
    TKit3DCaption Plain;
    // The plain caption accepts the Fx caption as a source and takes over the settings it knows.
    Plain.Assign(&Source);
    EXPECT_EQ(Plain.Orientation(), toBottomRight);
}

TEST(KitCaptionObjects, ButtonLayoutAssignNotifiesOnce) {
    TKitButtonLayout Source, Dest;
    Source.SetSpacing(14);
    Source.SetOffsetX(-8);
    Source.SetArrow(true);
    // Three settings differ between source and target, so a notification from each setter would
    // count 3.
    int Changes = 0;
    Dest.OnChange = [&](TObject*) { ++Changes; };
    Dest.Assign(&Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Dest.Spacing(), 14);
    EXPECT_EQ(Dest.OffsetX(), -8);
    EXPECT_TRUE(Dest.Arrow());
}

TEST(KitCaptionObjects, AngleThreeSixtyIsZeroAndSummaries) {
    TKitFxCaption Fx;
    Fx.SetAngle(360);
    EXPECT_EQ(Fx.Angle(), 0);
    // Neither a style nor an angle is left, since 360 was stored as 0.
    EXPECT_EQ(Fx.DescriptionText(), "{Disabled}");
    Fx.SetAngle(90);
    // The angle part brings its own leading space, which stays when no style name and comma stand
    // before it.
    EXPECT_EQ(Fx.DescriptionText(), "{ rot: 90\u00B0}");
    Fx.SetStyle(tdSunkenShadow);
    EXPECT_EQ(Fx.DescriptionText(), "{sunken shadow, rot: 90\u00B0}");
    TKit3DCaption C;
    C.SetStyle(tdPColorRaised);
    // This style adds no name to the summary, so the braces stay empty; that differs from the
    // "{Disabled}" of a caption without style or angle.
    EXPECT_EQ(C.DescriptionText(), "{}");
    C.SetStyle(tdExtrudeEnh);
    EXPECT_EQ(C.DescriptionText(), "{extrude enh}");
    EXPECT_EQ(TKitButtonLayout().DescriptionText(), "");
}

TEST(KitDraw3DText, ShadowDrawsTheShadowColourDownRight) {
    TBitmap B(60, 30);
    // With a white ground, red can come just from the shadow and black from the text itself.
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect(0, 0, 60, 30));
    B.Canvas()->Font()->SetColor(clBlack);
    B.Canvas()->Font()->SetSize(14);
    TKit3DCaption Effect;
    Effect.SetStyle(tdShadow);
    Effect.SetShadowDepth(3);
    Effect.SetShadowColor(clRed);
    KitDraw3DText(B.Canvas(), "I", &Effect, TRect(), KitLayEnabled, 0, TRect(0, 0, 60, 30));
    int Red = 0, Black = 0;
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 60; ++X) {
            const COLORREF C = ColorToRGB(B.Canvas()->Pixels(X, Y));
            Red += C == ColorToRGB(clRed);
            // Exact matches alone are counted, so blended pixels at the edges of the letter fall
            // into neither sum.
            Black += C == 0;
        }
    EXPECT_GT(Red, 0);
    EXPECT_GT(Black, 0);
}

}  // namespace
