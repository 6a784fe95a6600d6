// The bitmap drawing routines, checked by drawing into bitmaps and reading pixels.
#include "buttons/KitDraw.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"
#include "ui/GraphicsObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Draws small solid-coloured bitmaps onto each other and reads single pixels on both sides of an
// expected edge, so a result that is off by one pixel shows up. Filled makes both sources and
// destinations and sizes them through KitFillBitmap, so the drawing tests depend on that routine
// too. KitDrawBitmapEx also reports the covered rectangle, which is checked separately from the
// pixels. The colour tests at the end use no bitmaps; they check lists, blends and palettes
// directly.
std::unique_ptr<TBitmap> Filled(int W, int H, TColor Color) {
    auto Bitmap = std::make_unique<TBitmap>();
    KitFillBitmap(Bitmap.get(), {0, 0, W, H}, Color);
    return Bitmap;
}

TEST(KitDraw, FillBitmapTakesTheRectanglesSize) {
    auto Bitmap = Filled(5, 3, clRed);
    EXPECT_EQ(Bitmap->Width(), 5);
    EXPECT_EQ(Bitmap->Height(), 3);
    EXPECT_EQ(Bitmap->Canvas()->Pixels(4, 2), clRed);
    KitFillBitmap(Bitmap.get(), {0, 0, 0, 3}, clBlue);  // empty: unchanged
    EXPECT_EQ(Bitmap->Width(), 5);
}

TEST(KitDraw, TilingCoversWholeTilesPastTheRectangle) {
    auto Dest = Filled(60, 40, clWhite);
    auto Tile = Filled(16, 16, clRed);
    TRect Covered;
    KitDrawBitmapEx(Dest->Canvas(), {0, 0, 40, 20}, Tile->Canvas(), Covered, nullptr, 0, 0, kdoTile, {0, 0, 16, 16});
    // The reported rectangle is the first tile alone, not the 48 by 32 pixels painted.
    EXPECT_EQ(Covered, TRect(0, 0, 16, 16));
    // 3 columns by 2 rows: 48 by 32 pixels, cut only by the bitmap's own edges.
    EXPECT_EQ(Dest->Canvas()->Pixels(47, 31), clRed);
    // Pixel 48 is the first column past the third tile and row 32 the first past the second, so
    // both must still be white.
    EXPECT_EQ(Dest->Canvas()->Pixels(48, 31), clWhite);
    EXPECT_EQ(Dest->Canvas()->Pixels(47, 32), clWhite);
}

TEST(KitDraw, EmptySourceRectangleDrawsNothing) {
    auto Dest = Filled(20, 20, clWhite);
    auto Source = Filled(16, 16, clRed);
    for (uint32_t Options : {kdoTile, kdoStretch | kdoAspectHeight, kdoStretch | kdoAspectWidth,
                             kdoStretch | kdoAspectWidth | kdoAspectHeight, 0u}) {
        // A non-empty start value shows that the call itself resets the rectangle.
        TRect Covered{1, 1, 2, 2};
        // The source is 0 wide but 6 high, so working out a height from its proportions would
        // divide by zero.
        KitDrawBitmapEx(Dest->Canvas(), {0, 0, 20, 20}, Source->Canvas(), Covered, nullptr, 0, 0, Options, {4, 4, 4, 10});
        EXPECT_EQ(Covered, TRect()) << Options;
        EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clWhite) << Options;
    }
}

TEST(KitDraw, PlacementTable) {
    struct TCase {
        uint32_t Options;
        TRect Covered;
    };
    // The source is 10 by 5 and the destination 20 by 20 at (2, 2). Centring gives left 2 + 10 / 2
    // = 7 and top 2 + 15 / 2 = 9, with 7.5 truncated. kdoAspectHeight keeps the width and derives
    // the height, 20 * 5 / 10 = 10; kdoAspectWidth keeps the height and derives the width, 20 * 10
    // / 5 = 40, which runs past the destination. With both flags the picture is fitted inside, 20
    // by 10.
    const TCase Cases[] = {
        {0, {2, 2, 12, 7}},
        {kdoCenter, {7, 9, 17, 14}},
        {kdoStretch, {2, 2, 22, 22}},
        {kdoStretch | kdoAspectHeight, {2, 2, 22, 12}},
        {kdoStretch | kdoAspectWidth, {2, 2, 42, 22}},
        {kdoStretch | kdoAspectWidth | kdoAspectHeight, {2, 2, 22, 12}},
    };
    auto Source = Filled(10, 5, clRed);
    for (const auto& Case : Cases) {
        auto Dest = Filled(50, 30, clWhite);
        TRect Covered;
        KitDrawBitmapEx(Dest->Canvas(), {2, 2, 22, 22}, Source->Canvas(), Covered, nullptr, 0, 0, Case.Options,
                        {0, 0, 10, 5});
        EXPECT_EQ(Covered, Case.Covered) << Case.Options;
        // Right and Bottom are exclusive, so the last painted pixel is one less in each direction.
        EXPECT_EQ(Dest->Canvas()->Pixels(Case.Covered.Right - 1, Case.Covered.Bottom - 1), clRed) << Case.Options;
    }
}

TEST(KitDraw, MaskedCopiesLeaveTheDestinationWhereTransparent) {
    auto Source = Filled(4, 4, clLime);
    Source->Canvas()->SetPixels(1, 1, clRed);  // the transparent colour
    // Through a mask made from the colour.
    auto Dest = Filled(4, 4, clBlue);
    TRect Covered;
    KitDrawBitmapEx(Dest->Canvas(), {0, 0, 4, 4}, Source->Canvas(), Covered, nullptr, 0, clRed, kdoMaskColor,
                    {0, 0, 4, 4});
    EXPECT_EQ(Dest->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Dest->Canvas()->Pixels(0, 0), clLime);
    // Through a given mask and image.
    TBitmap Mask, Image;
    // A transparent pixel becomes white in the mask and black in the image. With that pair, ANDing
    // the mask and then ORing the image leaves the destination pixel as it was.
    KitMakeMask(Source.get(), &Mask, clRed, &Image);
    EXPECT_EQ(Image.Canvas()->Pixels(1, 1), clBlack);
    EXPECT_EQ(Mask.Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(Mask.Canvas()->Pixels(0, 0), clBlack);
    auto Second = Filled(4, 4, clBlue);
    KitDrawBitmapEx(Second->Canvas(), {0, 0, 4, 4}, Image.Canvas(), Covered, &Mask, 0, 0, kdoMask, {0, 0, 4, 4});
    EXPECT_EQ(Second->Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(Second->Canvas()->Pixels(3, 3), clLime);
}

TEST(KitDraw, ClipStepCutsTheDrawing) {
    auto Dest = Filled(20, 20, clWhite);
    auto Source = Filled(16, 16, clRed);
    KitDrawBitmap(Dest->Canvas(), {0, 0, 8, 8}, Source.get(), 0, 0, kdoClip);
    EXPECT_EQ(Dest->Canvas()->Pixels(7, 7), clRed);
    EXPECT_EQ(Dest->Canvas()->Pixels(8, 8), clWhite);
    auto Moved = Filled(20, 20, clWhite);
    // The step packs x in the low 16 bits and y in the high 16: 2 across and 3 down. The 8 by 8
    // clip moves to (2, 3)-(10, 11), so (9, 10) is its last pixel and (10, 11) lies just outside.
    KitDrawBitmap(Moved->Canvas(), {0, 0, 8, 8}, Source.get(), 0, 2 | 3 << 16, kdoClip);
    EXPECT_EQ(Moved->Canvas()->Pixels(1, 1), clWhite);
    EXPECT_EQ(Moved->Canvas()->Pixels(9, 10), clRed);
    EXPECT_EQ(Moved->Canvas()->Pixels(10, 11), clWhite);
}

TEST(KitColors, GradientAndBlend) {
    // The list starts with an entry to show that the call replaces the contents instead of
    // appending.
    std::vector<TColor> List{clRed};
    KitGradientColors(clBlack, clWhite, 3, true, &List);
    EXPECT_EQ(List, (std::vector<TColor>{0, 0x808080, 0xFFFFFF}));  // 127.5 goes to 128
    // With false the same count gives two more entries, 5 instead of 3; a count of 1 gives a
    // single entry either way.
    KitGradientColors(clBlack, clWhite, 3, false, &List);
    EXPECT_EQ(List.size(), 5u);
    KitGradientColors(clRed, clBlue, 1, true, &List);
    EXPECT_EQ(List, (std::vector<TColor>{clRed}));
    KitGradientColors(clRed, clBlue, 1, false, &List);
    EXPECT_EQ(List.size(), 1u);
    KitGradientColors(clRed, clBlue, 0, true, &List);
    EXPECT_EQ(List.size(), 1u);
    KitGradientColors(clRed, clBlue, 3, true, nullptr);

    EXPECT_EQ(KitBlendColor(0x000000, 0x0A0A0A, 1, 3), 0x030303);  // 3.33 truncated
    // The result is truncated, not the step: 10 - 3.33 = 6.67 becomes 6, whereas subtracting a
    // truncated step of 3 would give 7.
    EXPECT_EQ(KitBlendColor(0x0A0A0A, 0x000000, 1, 3), 0x060606);  // 6.67 truncated

    EXPECT_EQ(KitCreateGradientPalette(nullptr), 0u);
    const std::vector<TColor> Empty;
    EXPECT_EQ(KitCreateGradientPalette(&Empty), 0u);
    // List still holds the single red left by the calls with a count of 1, hence the red first
    // entry below.
    HPALETTE Palette = KitCreateGradientPalette(&List);
    ASSERT_NE(Palette, 0u);
    PALETTEENTRY Entry;
    EXPECT_EQ(GetPaletteEntries(Palette, 0, 1, &Entry), 1u);
    EXPECT_EQ(Entry.peRed, 255);
    EXPECT_EQ(Entry.peFlags, 4);
    DeleteObject(Palette);
}

} // namespace
