// Gradient ramps and palettes, fill objects, and the alpha and effect objects whose settings
// stay off.
#include "buttons/KitEffects.h"

#include "platform/win/Gdi.h"
#include "ui/ClassRegistry.h"
#include "ui/GraphicsObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the settings objects by their derived results (ramp, palette, description text) and by
// how often OnChange fires. A counter is attached after the setup calls, or reset after them, so
// that it counts only the calls under test. The gradient is tested alone first, then as part of a
// fill object, whose own OnChange must also report changes made inside its gradient and brush. The
// effect objects come last; there, several setters are expected to leave the value unchanged.
TEST(KitGradient, NewGradientRampAndPalette) {
    TKitGradient Gradient;
    const auto& Ramp = Gradient.RampColors();
    ASSERT_EQ(Ramp.size(), 16u);
    EXPECT_EQ(Ramp.front(), 0xFF0000);
    EXPECT_EQ(Ramp.back(), 0);
    EXPECT_EQ(Gradient.Palette(), 0u);
    Gradient.SetPaletteRealize(true);
    ASSERT_NE(Gradient.Palette(), 0u);
    PALETTEENTRY Entries[17];
    // Asking for 17 entries and getting 16 shows that the palette holds no more than the ramp.
    EXPECT_EQ(GetPaletteEntries(Gradient.Palette(), 0, 17, Entries), 16u);
    EXPECT_EQ(Gradient.DescriptionText(), "vertical, Col: 16, 2 col mode");
}

TEST(KitGradient, MultiColourSegments) {
    TKitGradient Gradient;
    Gradient.SetColorList({clRed, clLime, clBlue});
    Gradient.SetTwoColors(false);
    const auto& Ramp = Gradient.RampColors();
    // Neighbouring segments share their common colour: 5 + 5 - 1 = 9, which puts lime at index 4
    // and blue at index 8.
    ASSERT_EQ(Ramp.size(), 9u);  // 5 from red to green, 4 more to blue
    EXPECT_EQ(Ramp[0], clRed);
    EXPECT_EQ(Ramp[4], clLime);
    EXPECT_EQ(Ramp[8], clBlue);
    EXPECT_EQ(Gradient.DescriptionText(), "vertical, Col: 16, mult. col mode");
    // A single colour forms no segment, so in this mode the ramp is empty.
    Gradient.SetColorList({clRed});
    EXPECT_TRUE(Gradient.RampColors().empty());
}

TEST(KitGradient, AssignNotifiesOnce) {
    TKitGradient Source, Dest;
    Source.SetColor(clRed);
    Source.SetStyle(gstElliptic);
    int Fired = 0;
    Dest.OnChange = [&](TObject*) { ++Fired; };
    // Colour and style both differ from the defaults, yet the owner must hear of the copy as one
    // change, not one per property.
    Dest.Assign(&Source);
    EXPECT_EQ(Fired, 1);
    EXPECT_EQ(Dest.RampColors().front(), clRed);
    EXPECT_EQ(Dest.DescriptionText(), "elliptic, Col: 16, 2 col mode");
}

TEST(KitFill, PlacementNotifiesOnlyWhereItShows) {
    TKitFillObject Fill;
    EXPECT_EQ(Fill.Style(), sfNone);
    EXPECT_EQ(Fill.Options(), foFillInner | foGrUseBitmap);
    int Fired = 0;
    Fill.OnChange = [&](TObject*) { ++Fired; };
    Fill.SetOffsetX(5);  // tiled: stored without notice
    EXPECT_EQ(Fill.OffsetX(), 5);
    EXPECT_EQ(Fired, 0);
    Fill.SetStyle(sfBitmap);
    Fill.SetTileMode(tmNone);
    // The two setters above may have notified, so counting starts again here.
    Fired = 0;
    Fill.SetOffsetY(3);
    Fill.SetAlignment(agCenter);
    EXPECT_EQ(Fired, 2);
    Fill.Gradient()->SetColor(clRed);  // a change inside reaches the owner
    EXPECT_EQ(Fired, 3);
    Fill.Brush()->SetColor(clRed);
    EXPECT_EQ(Fired, 4);
    EXPECT_EQ(Fill.DescriptionText(), "{Bitmap}");
}

TEST(KitFill, AssignLeavesPlacementBehind) {
    TKitFillObject Source, Dest;
    Source.SetStyle(sfGradient);
    Source.SetTileMode(tmStretch);
    Source.SetOptions(foQuickDraw);
    Source.SetAlignment(agBottomRight);
    Dest.Assign(&Source);
    EXPECT_EQ(Dest.Style(), sfGradient);
    EXPECT_EQ(Dest.TileMode(), tmStretch);
    EXPECT_EQ(Dest.Options(), foQuickDraw);
    // Style, tile mode and options were copied, but the alignment keeps its default although the
    // source had agBottomRight.
    EXPECT_EQ(Dest.Alignment(), agTopLeft);
}

TEST(KitEffects, SettingsStayOff) {
    TKitBitmapEffectObject Effects;
    int Fired = 0;
    Effects.OnChange = [&](TObject*) { ++Fired; };
    Effects.SetFlipVertical(true);
    Effects.SetGrayScale(true);
    Effects.SetBrightness(40);
    Effects.SetBuffered(true);
    EXPECT_FALSE(Effects.FlipVertical());
    EXPECT_EQ(Effects.Brightness(), 0);
    EXPECT_EQ(Fired, 0);
    EXPECT_EQ(Effects.DescriptionText(), "{Disabled}");

    TKitAlphaObject Alpha;
    EXPECT_FLOAT_EQ(Alpha.Strength(), 0.6f);
    EXPECT_EQ(Alpha.DescriptionText(), "{Disabled}");
    Alpha.SetImageIndex(3);
    EXPECT_EQ(Alpha.ImageIndex(), 0);
    int AlphaFired = 0;
    Alpha.OnChange = [&](TObject*) { ++AlphaFired; };
    // Whatever strength is passed, the value read back here is 0, not 0.9 and not the initial 0.6;
    // even so, the change is notified once.
    Alpha.SetStrength(0.9f);
    EXPECT_EQ(Alpha.Strength(), 0.0f);
    EXPECT_EQ(AlphaFired, 1);
    // Choosing a fill style is what turns the description from disabled to enabled; the strength
    // in it is the 0 left by the call above.
    Alpha.FillObject()->SetStyle(sfGradient);
    EXPECT_EQ(Alpha.DescriptionText(), "{Enabled (grad), strength: 0.000}");
    Effects.AlphaBlend()->Assign(&Alpha);
    EXPECT_EQ(Effects.DescriptionText(), "{alpha}");
    EXPECT_FALSE(Effects.BufferValid());
}

TEST(KitEffects, FillAndEffectObjectsAreKnownToComponentStreams) {
    for (const char* Name : {"TKitFillObject", "TKitBitmapEffectObject"}) {
        // A component stream finds classes by name, so an unregistered class would fail here
        // before anything is created.
        TPersistentClass Class = GetClass(Name);
        ASSERT_TRUE(Class) << Name;
        std::unique_ptr<TPersistent> Made(Class.Create(nullptr));
        EXPECT_STREQ(Made->ClassName(), Name);
    }
}

} // namespace
