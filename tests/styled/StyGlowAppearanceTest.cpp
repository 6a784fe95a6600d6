// The glow button's appearance: defaults, presets and assignment. Expected colours are written
// as red, green, blue so that a swapped channel order shows.
#include "styled/StyGlowAppearance.h"

#include "platform/gdiplus/GdipColors.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

using GdipColors::RGBToColor;

namespace {

// The tables below fill this struct by position, so the field order matters: four body colours,
// the border, then the two gradients. Colours are plain red-green-blue numbers and are converted
// in ExpectSet.
struct TExpectedSet {
    TGlowVisualState State;
    uint32_t Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
    TGDIPGradient Gradient, GradientMirror;
};

void ExpectSet(const TGlowButtonAppearance& A, const TExpectedSet& E) {
    // Adds the state to each failure message in this scope, since one helper serves every state
    // and its line number alone would not tell them apart.
    SCOPED_TRACE(testing::Message() << "state " << int(E.State));
    const TGlowColorSet& S = A.Set(E.State);
    EXPECT_EQ(S.Color, RGBToColor(E.Color));
    EXPECT_EQ(S.ColorTo, RGBToColor(E.ColorTo));
    EXPECT_EQ(S.ColorMirror, RGBToColor(E.ColorMirror));
    EXPECT_EQ(S.ColorMirrorTo, RGBToColor(E.ColorMirrorTo));
    EXPECT_EQ(S.BorderColor, RGBToColor(E.Border));
    EXPECT_EQ(S.Gradient, E.Gradient);
    EXPECT_EQ(S.GradientMirror, E.GradientMirror);
}

}  // namespace

TEST(StyGlowAppearance, Defaults) {
    const TGlowButtonAppearance A;
    // In the checked state the two gradients differ, radial and vertical. It is the one row that
    // would reveal Gradient and GradientMirror being swapped.
    const TExpectedSet Expected[] = {
        {gvNormal, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, ggVertical, ggVertical},
        {gvHot, 0xE1F0F5, 0xB2D2F9, 0xADC8F5, 0xF4F8FF, 0x0000FF, ggRadial, ggRadial},
        {gvDown, 0xCAD8F5, 0xA0BDF9, 0x9CB4F5, 0xDCDFFF, 0x000080, ggRadial, ggRadial},
        {gvChecked, 0xCAD8F5, 0xA0BDF9, 0x9CB4F5, 0xDCDFFF, 0x0000FF, ggRadial, ggVertical},
        {gvDisabled, 0xF2F2F2, 0xF2F2F2, 0xB6B6B6, 0xF2F2F2, 0x808080, ggRadial, ggRadial},
    };
    for (const TExpectedSet& E : Expected) ExpectSet(A, E);
    EXPECT_TRUE(A.SystemFont());
    // The named properties read the same sets.
    EXPECT_EQ(A.ColorMirrorHotTo(), RGBToColor(0xF4F8FF));
    EXPECT_EQ(A.BorderColorDown(), RGBToColor(0x000080));
    EXPECT_EQ(A.GradientMirrorChecked(), ggVertical);
}

TEST(StyGlowAppearance, PresetsSetNormalAndWarmColours) {
    struct TCase {
        TStylePreset Style;
        uint32_t Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
        // Tells whether the preset writes the border of the checked state. Presets 0 and 4 have
        // the same normal colours and differ in this flag alone.
        bool CheckedBorder;
    };
    const TCase Cases[] = {
        {0, 0xC8DBEE, 0xC9DDF6, 0xC0D4ED, 0xD0E1F7, 0x9BB9E0, false},
        {1, 0xC0D4ED, 0xD8D8E6, 0xC0D4ED, 0xB3B2C8, 0x767492, false},
        {2, 0xEAF0CF, 0xEAF0CF, 0xEAF0CF, 0xB1C08C, 0xB1C08C, false},
        {3, 0xFFFFFF, 0xD5D1C9, 0xFFFFFF, 0xD5D1C9, 0x000000, false},
        {4, 0xC8DBEE, 0xC9DDF6, 0xC0D4ED, 0xD0E1F7, 0x9BB9E0, true},
        {5, 0xD6DEDF, 0xDBE2E4, 0xCED5D7, 0xE0E5E7, 0xB2BCC0, true},
        {7, 0xFFFFFF, 0xF0EDDF, 0xF0EDDF, 0xF0EDDF, 0xACA899, false},
        {9, 0xF1F3F3, 0xF3F5F5, 0xE7EAEE, 0xF6F7F8, 0xC9CACC, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "preset " << int(C.Style));
        TGlowButtonAppearance A;
        // A marker colour that no preset uses. If it is still there after ApplyPreset, the preset
        // left the checked border alone; presets 4, 5 and 9 replace it with 7B6645.
        A.SetBorderColorChecked(RGBToColor(0x123456));
        A.ApplyPreset(C.Style);
        ExpectSet(A, {gvNormal, C.Color, C.ColorTo, C.ColorMirror, C.ColorMirrorTo, C.Border, ggVertical, ggVertical});
        // The hot, down and checked body colours are the same for every preset in the table, so
        // they are written here once. The gradients of these states become vertical too, although
        // hot and down start out radial.
        ExpectSet(A, {gvHot, 0xFFFDEB, 0xFFECAC, 0xFFDA59, 0xFFE9A4, 0xDBCE99, ggVertical, ggVertical});
        ExpectSet(A, {gvDown, 0xF1AF76, 0xF39041, 0xF1720E, 0xFD9F4C, 0x7B6645, ggVertical, ggVertical});
        ExpectSet(A, {gvChecked, 0xFBDBB5, 0xFEC778, 0xFDEB9F, 0xFEB456, C.CheckedBorder ? 0x7B6645u : 0x123456u,
                      ggVertical, ggVertical});
        // Presets never touch the disabled colours.
        ExpectSet(A, {gvDisabled, 0xF2F2F2, 0xF2F2F2, 0xB6B6B6, 0xF2F2F2, 0x808080, ggRadial, ggRadial});
    }
}

TEST(StyGlowAppearance, WindowsXPPresetUsesTheHighlightColour) {
    TGlowButtonAppearance A;
    A.ApplyPreset(6);
    ExpectSet(A, {gvNormal, 0xFFFFFF, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, ggVertical, ggVertical});
    EXPECT_EQ(A.ColorHot(), RGBToColor(0xC6D3EF));
    EXPECT_EQ(A.ColorMirrorHotTo(), RGBToColor(0xC6D3EF));
    // clHighlight is a system colour constant, so it is compared as it stands and not passed
    // through RGBToColor.
    EXPECT_EQ(A.BorderColorHot(), clHighlight);
    EXPECT_EQ(A.ColorMirrorDown(), RGBToColor(0x8492B5));
    EXPECT_EQ(A.BorderColorDown(), clHighlight);
    ExpectSet(A, {gvChecked, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, 0x000000, ggVertical, ggVertical});
    EXPECT_EQ(A.GradientHot(), ggVertical);
}

TEST(StyGlowAppearance, PresetsWithoutColoursChangeNothing) {
    // Numbers that have no preset, up to 255, are accepted quietly: no exception, and the five
    // colour sets stay equal to those of a fresh object.
    for (TStylePreset Style : {8, 10, 11, 255}) {
        TGlowButtonAppearance A;
        const TGlowButtonAppearance Fresh;
        A.ApplyPreset(Style);
        for (TGlowVisualState S : {gvNormal, gvHot, gvDown, gvChecked, gvDisabled})
            EXPECT_EQ(A.Set(S), Fresh.Set(S)) << int(Style);
    }
}

TEST(StyGlowAppearance, AssignCopiesAllAndNotifiesOnlyForSystemFont) {
    TGlowButtonAppearance Source, Target;
    Source.ApplyPreset(5);
    // Presets leave the disabled state alone, so it is changed by hand. Otherwise source and
    // target would agree there by default, and a missing copy would go unnoticed.
    Source.SetColorDisabledTo(RGBToColor(0x010203));
    Source.SetGradientMirrorDisabled(ggDiagonalBackward);
    int Changes = 0;
    Target.OnChange = [&](TObject*) { ++Changes; };
    Target.Assign(&Source);
    for (TGlowVisualState S : {gvNormal, gvHot, gvDown, gvChecked, gvDisabled}) EXPECT_EQ(Target.Set(S), Source.Set(S));
    // Both objects still have SystemFont true, so copying the colours alone raises no
    // notification.
    EXPECT_EQ(Changes, 0);
    Source.SetSystemFont(false);
    // The colours already match from the first Assign, so SystemFont is the one difference left
    // and accounts for the single notification.
    Target.Assign(&Source);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Target.SystemFont());
    // Colour writers are stored values with no notification.
    Target.SetColorHot(clRed);
    EXPECT_EQ(Changes, 1);
    TPersistent Other;
    // A source of an unrelated class raises a conversion error and is not ignored.
    EXPECT_THROW(Target.Assign(&Other), EConvertError);
}
