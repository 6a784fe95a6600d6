// The Office styler's presets: a new styler's look, a few settings of every style, what a
// style leaves alone, and the glow colours glow buttons end with.
#include "toolbars/StyToolBarStylers.h"

#include "StylerTestSupport.h"
#include "platform/win/Messages.h"
#include "platform/win/Themes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace StyToolBar;

namespace {

// Settings that every style writes (or, with Keep, leaves as the blue look had them).
constexpr TColor Keep = 0x7EEEEEEE;

// One row of expected values for a style. Rows are filled by position and many neighbouring fields
// are plain colours, so a field inserted in the middle shifts the values after it, mostly without
// a compile error. Add the value to each row at the same place.
struct TPresetRow {
    TToolBarStyle Style;
    // The number AppliedStyle reports, which is not unique to a style: bsWindowsXP and bsOfficeXP
    // both report 6.
    uint8_t Applied;
    TColor Color, ColorTo, DockColor, ColorHot, BorderColor, BorderColorHot, RightHandleColor, RightHandleColorDown,
        FloatingBorderColor;
    // 1 for the three Office 2007 styles and 2 for the others.
    int32_t FloatingBorderWidth;
    TDragGripStyle Grip;
    bool Rounded;
    // Also gives the expected ShowToolBarBevel: 0 means hidden, another value means shown.
    uint8_t Bevel;
    // ButtonColorHot and ButtonBorderHot may hold Keep; the test compares the other colours as
    // they stand.
    TColor CaptionColor, CaptionTextColorHot, ButtonColorHot, ButtonBorderHot, GlowColorTo, GlowBorder, QatBorder;
};

// Colours are written as 0xBBGGRR: 0xFDEADA has red DA, green EA and blue FD, a light blue. The
// rows for bsWindowsXP and bsOfficeXP differ in the style alone. bsCustom has no row, because it
// writes no colours and has its own test.
const TPresetRow Rows[] = {
    {bsOffice2003Blue, 0, 0xFDEADA, 0xE4AE88, 0xF5BFA0, 0xFFF1E6, clNone, 0xE0C7AD, 0xF1A675, 0x087FE8, 0x913500, 2,
     dsDots, true, 0, clHighlight, clBlack, 0xCCF4FF, clNavy, 0xF6DDC9, 0xE0B99B, 0x913500},
    {bsOffice2003Silver, 1, 0xECE2E1, 0xB39698, 0xE6D8D8, 0xE6D8D8, clNone, 0xF7F3F3, 0xC8B2B3, 0x087FE8, 0x927476,
     2, dsDots, true, 0, clHighlight, clBlack, 0xCCF4FF, 0x6F4B4B, 0xE6D8D8, 0x927476, 0x927476},
    {bsOffice2003Olive, 2, 0xCFF0EA, 0x8CC0B1, 0xAADADA, 0xCFF0EA, clNone, 0x8CC0B1, 0x8CC2B0, 0x087FE8, 0x6B7760, 2,
     dsDots, true, 0, clHighlight, clBlack, 0xCCF4FF, 0x385D3F, 0xCFF0EA, 0x8CC0B1, 0x6B7760},
    {bsOffice2003Classic, 3, clWhite, 0xC9D1D5, 0xD2BDB6, 0xF5F9FA, clNone, 0xD8D5D4, clGray, 0xB59285, 0x828F92, 2,
     dsDots, true, 0, clGray, clWhite, 0xD2BDB6, clBlack, 0xC9D1D5, clBlack, 0x828F92},
    {bsOffice2007Luna, 4, 0xEDD8C7, 0xF6E9D9, 0xEDD8C7, 0xFFF1E6, 0xDFD2C5, 0xE0C7AD, 0xDFD2C5, 0x087FE8, 0xE3B28D, 1,
     dsNone, true, 0, 0xF2DAC2, 0xAA6A3E, Keep, Keep, 0xF6DDC9, 0xE0B99B, 0xB2A69F},
    {bsOffice2007Obsidian, 5, 0xC5BBB4, 0xECECE5, 0xCFC6C1, 0xF2F0EE, 0xB4B0AE, 0xB4B0AE, 0xCAC7C6, 0x087FE8,
     0xB4B0AE, 1, dsNone, true, 0, 0xB8B8B6, clWhite, Keep, Keep, 0xE4E2DB, 0xC0BCB2, 0xB2A69F},
    {bsWindowsXP, 6, clBtnFace, clBtnFace, clBtnFace, 0xEFD3C6, clNone, clHighlight, clBtnFace, 0xB59284, clHighlight,
     2, dsSingleLine, false, 2, clHighlight, clWhite, 0xEFD3C6, clNavy, 0xB9D8DC, 0xB9D8DC, clGray},
    {bsWhidbeyStyle, 7, 0xF5F9FA, 0xA8C0C0, 0xD7E5E5, 0xF5F9FA, clNone, 0xE0C7AD, 0xEBEEEF, 0xE8E6E1, 0x828F92, 2,
     dsDots, true, 0, 0x99A8AC, clWhite, 0xEED2C1, 0xC56A31, 0xDFEDF0, 0x99A8AC, 0x828F92},
    {bsOffice2007Silver, 9, 0xE7DCD5, 0xF4F4EE, 0xE5D7D7, 0xF4F0EE, 0x939291, 0x91908F, 0xC6B0B1, 0x087FE8, 0xC6B0B1,
     1, dsNone, true, 0, 0xEFE3DF, 0x595453, Keep, Keep, 0xF2F2F0, 0xCAC7C6, 0x939291},
    {bsOfficeXP, 6, clBtnFace, clBtnFace, clBtnFace, 0xEFD3C6, clNone, clHighlight, clBtnFace, 0xB59284, clHighlight,
     2, dsSingleLine, false, 2, clHighlight, clWhite, 0xEFD3C6, clNavy, 0xB9D8DC, 0xB9D8DC, clGray},
};

// Replaces the marker by the value a new styler starts with. Luna's ButtonColorHot holds Keep and
// so becomes 0xCCF4FF, while Classic's 0xD2BDB6 passes through unchanged.
TColor Kept(TColor Expected, TColor BlueValue) { return Expected == Keep ? BlueValue : Expected; }

}  // namespace

TEST(StyToolBarPresets, EachStyleWritesItsValues) {
    for (const TPresetRow& R : Rows) {
        SCOPED_TRACE(int(R.Style));
        // A new styler for each row: what a style does not write stays as the style before left
        // it, so a shared styler would make the results depend on the order of the rows.
        TStyToolBarOfficeStyler S(nullptr);
        // For the first row this call changes nothing, since a new styler already holds
        // bsOffice2003Blue. That row therefore checks the look set up by construction.
        S.SetStyle(R.Style);
        EXPECT_EQ(S.Style(), R.Style);
        EXPECT_EQ(S.AppliedStyle(), R.Applied);
        EXPECT_EQ(S.Color()->Color(), R.Color);
        EXPECT_EQ(S.Color()->ColorTo(), R.ColorTo);
        EXPECT_EQ(S.Color()->Direction(), gdVertical);
        // Obsidian does not write the band count, so its 64 is the value left from the blue look.
        EXPECT_EQ(S.Color()->Steps(), 64);
        EXPECT_EQ(S.DockColor()->Color(), R.DockColor);
        EXPECT_EQ(S.DockColor()->Direction(), gdHorizontal);
        EXPECT_EQ(S.DockColor()->Steps(), 128);
        EXPECT_EQ(S.ColorHot()->Color(), R.ColorHot);
        EXPECT_EQ(S.ColorHot()->Direction(), gdVertical);
        EXPECT_EQ(S.BorderColor(), R.BorderColor);
        EXPECT_EQ(S.BorderColorHot(), R.BorderColorHot);
        EXPECT_EQ(S.RightHandleColor(), R.RightHandleColor);
        // Silver and olive do not write this colour either; the 0x087FE8 in their rows is the blue
        // look's.
        EXPECT_EQ(S.RightHandleColorDown(), R.RightHandleColorDown);
        EXPECT_EQ(S.FloatingWindowBorderColor(), R.FloatingBorderColor);
        EXPECT_EQ(S.FloatingWindowBorderWidth(), R.FloatingBorderWidth);
        EXPECT_EQ(S.DragGripStyle(), R.Grip);
        EXPECT_EQ(S.RoundedToolBar(), R.Rounded);
        EXPECT_EQ(S.ToolBarBevel(), R.Bevel);
        EXPECT_EQ(S.ShowToolBarBevel(), R.Bevel != 0);
        EXPECT_EQ(S.CaptionAppearance()->CaptionColor(), R.CaptionColor);
        EXPECT_EQ(S.CaptionAppearance()->CaptionTextColorHot(), R.CaptionTextColorHot);
        EXPECT_EQ(S.ButtonAppearance()->ColorHot(), Kept(R.ButtonColorHot, 0xCCF4FF));
        EXPECT_EQ(S.ButtonAppearance()->BorderHotColor(), Kept(R.ButtonBorderHot, clNavy));
        EXPECT_EQ(S.GlowButtonAppearance()->ColorTo(), R.GlowColorTo);
        EXPECT_EQ(S.GlowButtonAppearance()->BorderColor(), R.GlowBorder);
        EXPECT_EQ(S.GlowButtonAppearance()->Gradient(), ggVertical);
        EXPECT_EQ(S.QATAppearance()->BorderColor(), R.QatBorder);
        // These three tab settings come out the same for each style in the table, so they are not
        // columns of it.
        EXPECT_EQ(S.TabAppearance()->TextColorDisabled(), clGray);
        EXPECT_EQ(S.TabAppearance()->ColorDisabledTo(), clSilver);
        EXPECT_EQ(S.TabAppearance()->BorderColor(), clNone);
        // Obsidian alone runs the tab background from top to bottom.
        EXPECT_EQ(S.TabAppearance()->BackGround()->Direction(),
                  R.Style == bsOffice2007Obsidian ? gdVertical : gdHorizontal);
    }
}

TEST(StyToolBarPresets, ANewStylerHasTheBlueLookWithTheWindowsXPCheckedBorder) {
    // No style is set here, so what follows comes from construction alone.
    TStyToolBarOfficeStyler S(nullptr);
    EXPECT_EQ(S.Style(), bsOffice2003Blue);
    EXPECT_EQ(S.AppliedStyle(), 0);
    // Applying the blue style later does not bring this black back, because that style leaves the
    // checked border alone. A new styler and one returned to blue can therefore differ here.
    EXPECT_EQ(S.GlowButtonAppearance()->BorderColorChecked(), clBlack);
    EXPECT_EQ(S.GlowButtonAppearance()->ColorHot(), 0xEBFDFF);
    EXPECT_EQ(S.GlowButtonAppearance()->BorderColorDown(), 0x45667B);
    EXPECT_EQ(S.GlowButtonAppearance()->ColorMirrorCheckedTo(), 0x56B4FE);
    EXPECT_EQ(S.ButtonAppearance()->ColorChecked(), 0x8CD5FF);
    EXPECT_EQ(S.ButtonAppearance()->BorderCheckedColor(), clNavy);
    EXPECT_EQ(S.ButtonAppearance()->CaptionTextColorDown(), clBlack);
    EXPECT_EQ(S.CaptionAppearance()->CaptionColorHotTo(), 0x91D0FF);
    EXPECT_EQ(S.CaptionAppearance()->CaptionBorderColor(), clHighlight);
    EXPECT_EQ(S.RightHandleColorDownTo(), 0x7CDAF7);
    // The settings no control paints with, as the blue look lists them.
    EXPECT_EQ(S.TabAppearance()->BackGround()->Color(), 0xE4AE88);
    EXPECT_EQ(S.TabAppearance()->BackGround()->ColorTo(), 0xFADAC4);
    EXPECT_EQ(S.TabAppearance()->ColorMirrorHotTo(), 0x91D0FF);
    EXPECT_EQ(S.TabAppearance()->BorderColorHot(), clHighlight);
    EXPECT_EQ(S.GroupAppearance()->Color(), 0xFDEADA);
    EXPECT_EQ(S.GroupAppearance()->TabAppearance()->ColorHotTo(), 0xCCF4FF);
    EXPECT_EQ(S.GroupAppearance()->ToolBarAppearance()->Color()->Color(), 0xECF8FD);
    EXPECT_EQ(S.GroupAppearance()->CaptionAppearance()->CaptionColorHot(), 0xFFE0C8);
    EXPECT_EQ(S.PageAppearance()->Color(), 0xFDEADA);
    EXPECT_EQ(S.PageAppearance()->ColorMirrorTo(), 0xFADAC4);
    EXPECT_EQ(S.PagerCaption()->ColorMirror(), 0xE4AE88);
    EXPECT_EQ(S.PagerCaption()->BorderColor(), 0xF0CAAE);
    EXPECT_EQ(S.QATAppearance()->FullSizeBorderColor(), 0xE4AE88);
    // The compact glow appearance is a copy.
    EXPECT_EQ(S.CompactGlowButtonAppearance()->Set(gvHot), S.GlowButtonAppearance()->Set(gvHot));
    // Two of the states are compared as whole colour sets, so a difference in any colour of those
    // sets fails.
    EXPECT_EQ(S.CompactGlowButtonAppearance()->Set(gvNormal), S.GlowButtonAppearance()->Set(gvNormal));
}

TEST(StyToolBarPresets, TheSameStyleDoesNothing) {
    TStyToolBarOfficeStyler S(nullptr);
    TRecordingReceiver R;
    S.AddControl(&R);
    // Red stands in for a user's own change. Running the blue preset again would put 0xE0C7AD
    // back, so red surviving proves that nothing was written.
    S.SetBorderColorHot(clRed);
    // The change above announced itself; dropping that code leaves the list to SetStyle alone.
    R.Kinds.clear();
    S.SetStyle(bsOffice2003Blue);
    EXPECT_EQ(S.BorderColorHot(), clRed);
    EXPECT_TRUE(R.Kinds.empty());
}

TEST(StyToolBarPresets, CustomOnlyResetsFontNamesAndAnnounces) {
    TStyToolBarOfficeStyler S(nullptr);
    TRecordingReceiver R;
    S.AddControl(&R);
    S.Font()->SetName("Courier");
    S.TabAppearance()->Font()->SetName("Courier");
    // With its system font switched off, the pager caption keeps the name given to it. The other
    // two fonts are set back to the system font's name.
    S.PagerCaption()->SetSystemFont(false);
    S.PagerCaption()->Font()->SetName("Courier");
    S.SetBorderColorHot(clRed);
    R.Kinds.clear();
    S.SetStyle(bsCustom);
    EXPECT_EQ(S.AppliedStyle(), AppliedStyleNone);
    // Neither the changed colour nor the blue look's toolbar colour is touched by bsCustom; it
    // keeps whatever the styler holds.
    EXPECT_EQ(S.BorderColorHot(), clRed);
    EXPECT_EQ(S.Color()->Color(), 0xFDEADA);
    EXPECT_EQ(S.Font()->Name(), SystemFontName());
    EXPECT_EQ(S.TabAppearance()->Font()->Name(), SystemFontName());
    EXPECT_EQ(S.PagerCaption()->Font()->Name(), "Courier");
    // Exactly one code is expected, unlike a preset run, where the individual writes announce
    // themselves too.
    EXPECT_EQ(R.Kinds, (std::vector<TStylerChangeKind>{sckColors}));
}

TEST(StyToolBarPresets, APresetRunEndsWithAColoursBroadcast) {
    TStyToolBarOfficeStyler S(nullptr);
    TRecordingReceiver R;
    S.AddControl(&R);
    S.SetStyle(bsOffice2007Luna);
    // Must stop the test when it fails, because calling back() on an empty list is undefined.
    ASSERT_FALSE(R.Kinds.empty());
    EXPECT_EQ(R.Kinds.back(), sckColors);
    EXPECT_GT(R.Kinds.size(), 1u);  // not batched: the writers announce as they go
}

TEST(StyToolBarPresets, StylesLeaveWhatTheyDoNotWrite) {
    // One styler goes through all the steps on purpose: each check looks for a value that an
    // earlier style, or the test itself, left behind. Moving a step changes what the later ones
    // expect.
    TStyToolBarOfficeStyler S(nullptr);
    S.SetStyle(bsOffice2007Luna);
    // Luna writes no button colours and no band count.
    EXPECT_EQ(S.ButtonAppearance()->ColorDown(), 0x4E91FE);
    EXPECT_EQ(S.ButtonAppearance()->ColorCheckedTo(), 0x58AFFF);
    // Luna does write the checked glow border, which was black on the new styler.
    EXPECT_EQ(S.GlowButtonAppearance()->BorderColorChecked(), 0x45667B);
    // A count that differs from the usual 64, so a style that wrote the count would show.
    S.Color()->SetSteps(10);
    S.SetStyle(bsOffice2007Obsidian);
    EXPECT_EQ(S.Color()->Steps(), 10);
    // Blue writes neither BorderColor nor the checked glow border.
    S.SetStyle(bsOffice2003Blue);
    // This is Obsidian's border colour. A new styler with the blue look has clNone here instead.
    EXPECT_EQ(S.BorderColor(), 0xB4B0AE);
    EXPECT_EQ(S.GlowButtonAppearance()->BorderColorChecked(), 0x45667B);
    // Silver and olive keep the pressed handle colours.
    S.SetRightHandleColorDown(clRed);
    S.SetRightHandleColorDownTo(clBlue);
    S.SetStyle(bsOffice2003Silver);
    S.SetStyle(bsOffice2003Olive);
    // Red has survived two changes of style.
    EXPECT_EQ(S.RightHandleColorDown(), clRed);
    EXPECT_EQ(S.RightHandleColorDownTo(), clBlue);
}

TEST(StyToolBarPresets, CompactGlowColoursOfTheOffice2007Styles) {
    // ColorDown serves twice: the checked state is expected to have the same first colour as the
    // pressed one.
    struct TCase {
        TToolBarStyle Style;
        TColor ColorHot, BorderColorHot, ColorDown, ColorMirrorChecked, BorderColorChecked;
    };
    const TCase Cases[] = {
        {bsOffice2007Luna, 0xF7F7EF, 0xE7D6B5, 0xDEC6AD, 0xFFD6B5, 0xB7A38E},
        {bsOffice2007Silver, 0xF7F4F2, 0xC1B8A0, 0xCCC3BF, 0xDEE4E4, 0x8A8A8A},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(int(C.Style));
        TStyToolBarOfficeStyler S(nullptr);
        S.SetStyle(C.Style);
        const TGlowButtonAppearance* A = S.CompactGlowButtonAppearance();
        EXPECT_EQ(A->ColorHot(), C.ColorHot);
        EXPECT_EQ(A->BorderColorHot(), C.BorderColorHot);
        EXPECT_EQ(A->ColorDown(), C.ColorDown);
        EXPECT_EQ(A->ColorChecked(), C.ColorDown);
        EXPECT_EQ(A->ColorMirrorChecked(), C.ColorMirrorChecked);
        EXPECT_EQ(A->BorderColorChecked(), C.BorderColorChecked);
        // The compact appearance shares the normal look with the full one and goes its own way
        // from the hot state on.
        EXPECT_EQ(A->Set(gvNormal), S.GlowButtonAppearance()->Set(gvNormal));
        EXPECT_NE(A->ColorHot(), S.GlowButtonAppearance()->ColorHot());
    }
}

// A toolbar gives its glow buttons the styler's glow appearance and then their own preset of
// AppliedStyle, so the glow button's preset decides where the two differ (Office 2007 silver).
TEST(StyToolBarPresets, GlowButtonsEndWithTheirOwnPresetOfTheAppliedStyle) {
    for (int Style = 0; Style <= bsOfficeXP; ++Style) {
        // bsCustom has no preset to compare with: it sets AppliedStyle to AppliedStyleNone.
        if (Style == bsCustom) continue;
        SCOPED_TRACE(Style);
        TStyToolBarOfficeStyler S(nullptr);
        S.ApplyStyle(static_cast<TStylePreset>(Style));
        // ApplyStyle takes another enumeration, so this also checks that both number the styles
        // alike.
        EXPECT_EQ(S.Style(), Style);
        TGlowButtonAppearance Button;
        // Assign comes first and ApplyPreset second, as on a toolbar. The other way round, the
        // styler's colours would win and the silver case below would fail.
        Button.Assign(S.GlowButtonAppearance());
        Button.ApplyPreset(S.AppliedStyle());
        TGlowButtonAppearance Own;
        Own.ApplyPreset(S.AppliedStyle());
        for (TGlowVisualState State : {gvNormal, gvHot, gvDown, gvChecked}) {
            SCOPED_TRACE(int(State));
            TGlowColorSet Expected = Own.Set(State);
            // The button's preset leaves the checked border alone, so the assigned button still
            // has the styler's while Own, which never received it, has its own default.
            if (State == gvChecked) Expected.BorderColor = S.GlowButtonAppearance()->BorderColorChecked();
            EXPECT_EQ(Button.Set(State), Expected);
            // The styler's own colours agree with the glow button's, but for Office 2007 silver's
            // normal look.
            if (Style == bsOffice2007Silver && State == gvNormal) {
                // Here the two sources really differ, 0xF2F2F0 against 0xF5F5F3, and the button
                // ends with the second. Making the two tables agree would break this check.
                EXPECT_NE(S.GlowButtonAppearance()->Set(State), Expected);
                EXPECT_EQ(S.GlowButtonAppearance()->ColorTo(), 0xF2F2F0);
                EXPECT_EQ(Button.ColorTo(), 0xF5F5F3);
            } else {
                EXPECT_EQ(S.GlowButtonAppearance()->Set(State), Expected);
            }
        }
    }
}

TEST(StyToolBarPresets, ThemeAdaptation) {
    struct TCase {
        bool AutoThemeAdapt, ThemeActive;
        TToolBarStyle Expected;
    };
    const TCase Cases[] = {
        {false, false, bsOffice2007Luna},
        {true, false, bsOffice2003Classic},
        {true, true, bsOffice2003Blue},
    };
    // The theme state outlives the styler and would leak into other tests, so it is read before
    // the loop and put back after it.
    const bool WasActive = IsThemeActive();
    for (const TCase& C : Cases) {
        SetThemeActive(C.ThemeActive);
        TStyToolBarOfficeStyler S(nullptr);
        // Luna is neither of the two styles the adaptation chooses, so an unchanged style can be
        // told from an adapted one.
        S.SetStyle(bsOffice2007Luna);
        S.SetAutoThemeAdapt(C.AutoThemeAdapt);
        S.BeginLoading();
        // The style is compared once loading has ended, when a styler that follows the theme has
        // settled on its style.
        S.EndLoading();
        EXPECT_EQ(S.Style(), C.Expected);
    }
    SetThemeActive(WasActive);
}

TEST(StyToolBarPresets, TheNotifierWindowPassesThemeChangesOn) {
    // Declared before the styler and so destroyed after it, since the notifier window has this
    // control as its parent.
    TCustomControl Form(nullptr);
    TStyToolBarOfficeStyler S(&Form);
    EXPECT_EQ(S.NotifierWindow()->Parent(), &Form);
    S.SetAutoThemeAdapt(true);
    S.SetStyle(bsOffice2007Luna);
    const bool WasActive = IsThemeActive();
    SetThemeActive(false);
    // The message carries no state, both parameters being 0, so the classic style can only come
    // from the theme state switched off just before.
    S.NotifierWindow()->Perform(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(S.Style(), bsOffice2003Classic);
    SetThemeActive(WasActive);
}

TEST(StyToolBarPresets, ThemeAdaptationToTheStyleHeldKeepsLoadedColours) {
    const bool WasActive = IsThemeActive();
    SetThemeActive(true);  // the blue colour scheme
    TStyToolBarOfficeStyler S(nullptr);
    // The active theme asks for the blue style, which this styler already holds. Setting the same
    // style does nothing, so the two colours written during loading are not replaced by the
    // preset's.
    S.SetAutoThemeAdapt(true);
    S.BeginLoading();
    S.SetBorderColorHot(clBackground);
    S.DockColor()->SetColor(clSkyBlue);
    S.EndLoading();
    EXPECT_EQ(S.Style(), bsOffice2003Blue);
    EXPECT_EQ(S.BorderColorHot(), clBackground);
    EXPECT_EQ(S.DockColor()->Color(), clSkyBlue);
    SetThemeActive(WasActive);
}
