// The track bar's option objects and colour presets.
#include "TrackBarTestSupport.h"

#include "StyledTestSupport.h"
#include "platform/gdiplus/GdipColors.h"

#include <gtest/gtest.h>

using namespace StyTrackBar;

// Styles 8 and 10 are absent from the table because they bring no colours of their own;
// CustomAndOfficeXPOnlyReset covers them.
TEST(StyTrackBarPresets, PresetsSetTheirColours) {
    struct TCase {
        TStylePreset Style;
        TColor ThumbColor, ThumbHot, ButtonColor, Slider;
    } Cases[] = {
        {0, 15653832, 13432063, 16706781, 12752500}, {1, 15586496, 13432063, 15586496, 9598070},
        {2, 13627626, 13432063, 13627626, 9224369},  {3, 16777215, 15465983, 16777215, 9598070},
        {4, 15653832, 15465983, 15653832, 12752500}, {5, 14671574, 15465983, 14671574, 12631218},
        {6, 16777215, 15717318, 16777215, 9598070},  {7, 16777215, 13432063, 16777215, 9598070},
        {9, 15987697, 15465983, 15987697, 13421257},
    };
    for (const TCase& C : Cases) {
        TTrackBarForm F;
        TTestTrackBar& B = *F.Bar;
        // The hot colour starts at a value that no row expects, so the check proves the preset
        // wrote it and did not merely leave a default in place.
        B.Thumb()->SetColorHot(1);
        B.ApplyStyle(C.Style);
        EXPECT_EQ(B.Thumb()->Color(), C.ThumbColor) << int(C.Style);
        EXPECT_EQ(B.Thumb()->ColorHot(), C.ThumbHot) << int(C.Style);
        EXPECT_EQ(B.Buttons()->Color(), C.ButtonColor) << int(C.Style);
        EXPECT_EQ(B.Slider()->BorderColor(), C.Slider) << int(C.Style);
        // The tick marks share the slider's border colour in each of these styles, so one table
        // column serves both checks.
        EXPECT_EQ(B.TickMark()->Color(), C.Slider) << int(C.Style);
        EXPECT_EQ(B.Thumb()->Gradient(), ggVertical);
        EXPECT_EQ(B.Thumb()->GradientMirror(), ggVertical);
    }
}

TEST(StyTrackBarPresets, ClassicBlackBorderAndXPHighlight) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.ApplyStyle(3);
    EXPECT_EQ(B.Thumb()->BorderColor(), 0);
    EXPECT_EQ(B.TickMark()->Color(), 9598070);
    // Style 6 goes on top of style 3 without a fresh bar, so a preset must also replace what an
    // earlier one set.
    B.ApplyStyle(6);
    // The value read back is the system colour constant itself and not a resolved RGB value.
    EXPECT_EQ(B.Thumb()->BorderColorHot(), clHighlight);
    EXPECT_EQ(B.Buttons()->BorderColorDown(), clHighlight);
}

TEST(StyTrackBarPresets, CustomAndOfficeXPOnlyReset) {
    for (TStylePreset Style : {TStylePreset(8), TStylePreset(10)}) {
        TTrackBarForm F;
        TTestTrackBar& B = *F.Bar;
        // The picture, shape, tick position and slider offset are all moved off their defaults, so
        // each check below can fail if the reset misses one.
        LoadBytes(*B.Thumb()->Picture(), TinyPicture("png", 12, 20, 0xFF0000, 0xFF0000));
        B.Thumb()->SetShape(tsRound);
        B.TickMark()->SetPosition(ComCtrls::tmBoth);
        B.Slider()->SetOffset(3);
        const TColor Before = B.Thumb()->Color();
        B.ApplyStyle(Style);
        EXPECT_TRUE(B.Thumb()->Picture()->Empty());
        EXPECT_EQ(B.Thumb()->Shape(), tsPointer);
        EXPECT_EQ(B.TickMark()->Position(), ComCtrls::tmBottomRight);
        EXPECT_EQ(B.Slider()->Offset(), 10);
        // The reset does not touch the thumb colour, and the slider border still has its default,
        // 12752500, which is 0x7496C2 read as RGB.
        EXPECT_EQ(B.Thumb()->Color(), Before);
        EXPECT_EQ(B.Slider()->BorderColor(), 12752500);
    }
}

TEST(StyTrackBarPresets, PresetOverridesAStylerAssign) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    TTrackBarThumb Styler;
    Styler.SetColor(0x123456);
    Styler.SetShowAtMinMax(false);
    // Assign copies the colour but leaves ShowAtMinMax alone, so the bar keeps its own true. A
    // preset applied afterwards replaces the copied colour: the last write wins.
    B.Thumb()->Assign(&Styler);
    EXPECT_EQ(B.Thumb()->Color(), 0x123456);
    EXPECT_TRUE(B.Thumb()->ShowAtMinMax());  // not copied
    B.ApplyStyle(1);
    EXPECT_EQ(B.Thumb()->Color(), 15586496);
}

TEST(StyTrackBarOptions, DefaultsReadAsRGBMatchTheForms) {
    // The forms write these as decimal colour numbers; as RGB the thumb is a light blue.
    TTrackBarThumb Thumb;
    // A TColor has its bytes the other way round: the decimal 15653832 is 0xEEDBC8, which read as
    // RGB is 0xC8DBEE.
    EXPECT_EQ(Thumb.Color(), GdipColors::RGBToColor(0xC8DBEE));
    TTrackBarSlider Slider;
    EXPECT_EQ(Slider.BorderColor(), GdipColors::RGBToColor(0x7496C2));
    TTrackBarButtons Buttons;
    EXPECT_EQ(Buttons.BorderColor(), GdipColors::RGBToColor(0x2F578D));
}

TEST(StyTrackBarOptions, PicturesDictateSizes) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    LoadBytes(*B.Thumb()->Picture(), TinyPicture("png", 12, 20, 0xFF0000, 0xFF0000));
    EXPECT_EQ(B.Thumb()->Width(), 12);
    EXPECT_EQ(B.Thumb()->Size(), 20);
    // While a picture is loaded its measurements win, so this write does not change what Width
    // returns.
    B.Thumb()->SetWidth(30);
    EXPECT_EQ(B.Thumb()->Width(), 12);
    // For the slider the picture's height, 6, becomes the size, and the border colour reads as
    // clNone as long as the picture is there.
    LoadBytes(*B.Slider()->Picture(), TinyPicture("png", 40, 6, 0xFF0000, 0xFF0000));
    EXPECT_EQ(B.Slider()->Size(), 6);
    EXPECT_EQ(B.Slider()->BorderColor(), clNone);
    // The buttons take 16 from the 16 by 9 picture, and the later SetSize(30) has no visible
    // effect either.
    LoadBytes(*B.Buttons()->MaxPicture(), TinyPicture("png", 16, 9, 0xFF0000, 0xFF0000));
    EXPECT_EQ(B.Buttons()->Size(), 16);
    B.Buttons()->SetSize(30);
    EXPECT_EQ(B.Buttons()->Size(), 16);
}

TEST(StyTrackBarOptions, MirrorHotIsStoredWithoutRepaint) {
    TTrackBarThumb Thumb;
    int Reports = 0;
    Thumb.OnChange = [&](TObject*) { ++Reports; };
    // This setter stores the value without raising OnChange, unlike SetColorHot below, which
    // reports a new value once and stays silent when the same value is written again.
    Thumb.SetColorMirrorHot(1);
    EXPECT_EQ(Reports, 0);
    Thumb.SetColorHot(1);
    EXPECT_EQ(Reports, 1);
    Thumb.SetColorHot(1);
    EXPECT_EQ(Reports, 1);
}
