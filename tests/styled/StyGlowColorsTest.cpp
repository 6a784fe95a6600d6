// Which colour set a glow button paints with, by state, style, hover, press, fade and
// ShowDisabled.
#include "styled/StyGlowColors.h"

#include "platform/gdiplus/GdipColors.h"

#include <gtest/gtest.h>

using namespace StyGlowButton;
using GdipColors::MixColors;

namespace {

// Every state gets a distinct plain colour so that the chosen set can be read off Color.
struct TDistinctAppearance : TGlowButtonAppearance {
    // Colors is indexed by the state's own value, so the five states must number 0 to 4. Giving
    // two states the same colour would make the tables below unable to tell which set was picked.
    TDistinctAppearance() {
        const TColor Colors[] = {0x000010, 0x000020, 0x000030, 0x000040, 0x000050};
        for (TGlowVisualState S : {gvNormal, gvHot, gvDown, gvChecked, gvDisabled}) {
            TGlowColorSet& C = Set(S);
            C.Color = C.ColorTo = C.ColorMirror = C.ColorMirrorTo = Colors[S];
            // The shift moves the body value up one byte, so a body of 0x000020 goes with a border
            // of 0x002000. No border equals any body, and a test that reads the wrong member
            // fails.
            C.BorderColor = Colors[S] << 8;
        }
    }
};

}  // namespace

// Runs one table through SelectGlowColors and checks both the chosen body colour and the
// Highlighted flag. The two are independent: a check button held down is drawn checked and not
// highlighted, while a plain button held down is both gvDown and highlighted.
TEST(StyGlowColors, SelectionTable) {
    const TDistinctAppearance A;
    const auto Body = [&](TGlowVisualState S) { return A.Set(S).Color; };
    // The order of the arguments matters. The look being faded in or out comes first, the look
    // beneath it second, and P is the same percentage that the row puts in HotPercentage or
    // DownPercentage.
    const auto Mix = [&](TGlowVisualState X, TGlowVisualState Y, int P) { return MixColors(Body(X), Body(Y), P); };
    struct TCase {
        const char* Name;
        TGlowColorInputs In;
        TColor Color;
        bool Highlighted;
    };
    // Each row names only the inputs it changes and the rest keep the defaults of
    // TGlowColorInputs. The rows "disabled with ShowDisabled" and "focused with ftBorder" lean on
    // those defaults, so changing one there changes what these rows test. Designated members must
    // also stay in declaration order to compile.
    const TCase Cases[] = {
        {"normal", {}, Body(gvNormal), false},
        {"hot", {.Hot = true}, Body(gvHot), true},
        {"down button", {.State = stDown}, Body(gvDown), true},
        {"down check button looks checked", {.State = stDown, .Style = bsCheck}, Body(gvChecked), false},
        {"grouped checked", {.State = stChecked, .Grouped = true}, Body(gvChecked), false},
        {"disabled with ShowDisabled", {.State = stDisabled, .Enabled = false}, Body(gvDisabled), false},
        {"disabled without ShowDisabled keeps normal",
         {.State = stDisabled, .Enabled = false, .ShowDisabled = false},
         Body(gvNormal), false},
        {"disabled hot without ShowDisabled",
         {.State = stDisabled, .Enabled = false, .ShowDisabled = false, .Hot = true},
         Body(gvHot), true},
        {"hover fade at 40%", {.Hot = true, .Fading = true, .HotPercentage = 40}, Mix(gvHot, gvNormal, 40), true},
        {"fade-out after leaving", {.Fading = true, .HotPercentage = 60}, Mix(gvHot, gvNormal, 60), false},
        {"press fade of a button",
         {.State = stDown, .Hot = true, .Pressed = true, .Fading = true, .DownPercentage = 60},
         Mix(gvDown, gvHot, 60), true},
        {"press fade of a check button",
         {.State = stDown, .Style = bsCheck, .Pressed = true, .Fading = true, .DownPercentage = 20},
         Mix(gvDown, gvChecked, 20), false},
        {"checked fade while hot look",
         {.State = stChecked, .Grouped = true, .HotLook = true, .Fading = true, .DownPercentage = 80},
         Mix(gvChecked, gvDown, 80), false},
        {"grouped checked without hot look does not fade",
         {.State = stChecked, .Grouped = true, .Fading = true, .DownPercentage = 80},
         Body(gvChecked), false},
        {"transparent keeps its set while fading",
         {.Hot = true, .Transparent = true, .Fading = true, .HotPercentage = 40},
         Body(gvHot), true},
        {"focused with ftHot", {.Focused = true, .FocusType = ftHot}, Body(gvHot), true},
        {"focused with ftBorder", {.Focused = true}, Body(gvNormal), false},
        {"focused with ftHotBorder but pressed",
         {.State = stDown, .Pressed = true, .Focused = true, .FocusType = ftHotBorder},
         Body(gvDown), true},
    };
    for (const TCase& C : Cases) {
        const TGlowColors R = SelectGlowColors(A, C.In);
        // Comparing Color alone is enough to identify an unmixed set, because TDistinctAppearance
        // gives each state its own value.
        EXPECT_EQ(R.Set.Color, C.Color) << C.Name;
        EXPECT_EQ(R.Highlighted, C.Highlighted) << C.Name;
    }
}

TEST(StyGlowColors, FadesBlendTheBorderOnlyForHoverAndButtonPress) {
    const TDistinctAppearance A;
    const TGlowColors Hover = SelectGlowColors(A, {.Hot = true, .Fading = true, .HotPercentage = 40});
    EXPECT_EQ(Hover.Set.BorderColor, MixColors(A.BorderColorHot(), A.BorderColor(), 40));
    // Here the body would be a mix of gvDown and gvChecked, as in the table above, but the border
    // must be the plain checked one. Only the border is compared, which is what separates this
    // case from the hover fade.
    const TGlowColors Check =
        SelectGlowColors(A, {.State = stDown, .Style = bsCheck, .Pressed = true, .Fading = true, .DownPercentage = 40});
    EXPECT_EQ(Check.Set.BorderColor, A.BorderColorChecked());
}
