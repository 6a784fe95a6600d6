// Grey and embossed glyph images on tiny fixtures.
#include "buttons/KitGlyphImages.h"

#include "ui/GraphicsBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TBitmap> GlyphFixture(int W, int H, TColor Color) {
    auto B = std::make_unique<TBitmap>(W, H);
    B->Canvas()->Brush()->SetColor(Color);
    B->Canvas()->FillRect(Rect(0, 0, W, H));
    return B;
}

COLORREF GlyphPixel(TBitmap* B, int X, int Y) { return ColorToRGB(B->Canvas()->Pixels(X, Y)); }

TEST(KitGreyGlyph, FourLevelsAroundTheMeanBrightness) {
    // Background white; mean brightness of red (255), black (0) and light grey (600) is 285,
    // so the levels split at 635, 335 and 135.
    auto Source = GlyphFixture(3, 2, clWhite);
    Source->Canvas()->SetPixels(0, 1, RGB(255, 0, 0));
    Source->Canvas()->SetPixels(1, 1, clBlack);
    Source->Canvas()->SetPixels(2, 1, RGB(200, 200, 200));
    TBitmap Grey;
    KitGreyGlyph(&Grey, Source.get());
    ASSERT_EQ(Grey.Width(), 3);
    EXPECT_EQ(GlyphPixel(&Grey, 0, 0), clWhite);               // background kept
    EXPECT_EQ(GlyphPixel(&Grey, 0, 1), 0x808080u);             // button shadow
    EXPECT_EQ(GlyphPixel(&Grey, 1, 1), 0u);                    // black
    EXPECT_EQ(GlyphPixel(&Grey, 2, 1), clWhite);               // button highlight
    EXPECT_EQ(GlyphPixel(Source.get(), 0, 1), RGB(255, 0, 0));  // the source stays
}

TEST(KitGreyGlyph, AllBackgroundStaysAsItIs) {
    auto Source = GlyphFixture(2, 2, clFuchsia);
    TBitmap Grey;
    KitGreyGlyph(&Grey, Source.get());
    EXPECT_EQ(GlyphPixel(&Grey, 1, 1), ColorToRGB(clFuchsia));
}

TEST(KitDisabledGlyph, HighlightOneRightAndDownShadowOnTop) {
    // A black 2x2 square on a fuchsia background (the transparent colour).
    auto Source = GlyphFixture(5, 5, clFuchsia);
    Source->Canvas()->Brush()->SetColor(clBlack);
    Source->Canvas()->FillRect(Rect(1, 1, 3, 3));
    auto Dest = std::make_unique<TBitmap>(5, 5);
    KitDisabledGlyph(Dest.get(), Source.get(), 0, 0);
    EXPECT_EQ(GlyphPixel(Dest.get(), 0, 0), ColorToRGB(clFuchsia));
    EXPECT_EQ(GlyphPixel(Dest.get(), 1, 1), 0x808080u);
    EXPECT_EQ(GlyphPixel(Dest.get(), 2, 2), 0x808080u);
    EXPECT_EQ(GlyphPixel(Dest.get(), 3, 3), clWhite);
    EXPECT_EQ(GlyphPixel(Dest.get(), 3, 1), ColorToRGB(clFuchsia));
    EXPECT_EQ(GlyphPixel(Dest.get(), 4, 4), ColorToRGB(clFuchsia));
}

}  // namespace
