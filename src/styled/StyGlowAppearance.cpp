/*
 * Keeps the colours of a glow button for its normal, hot, down, checked and disabled states. The
 * constructor writes the normal and hot sets from literals and derives the other three by
 * darkening those. ApplyPreset later replaces the normal set from a table and the hot, down and
 * checked sets from one of two shared groups; the disabled set stays as it was. Assign copies all
 * sets at once and passes the font flag through its setter, which reports a change.
 */
#include "styled/StyGlowAppearance.h"

#include "platform/gdiplus/GdipColors.h"

using GdipColors::DarkenColor;
using GdipColors::DarkenColorRGB;
using GdipColors::RGBToColor;

namespace {

// The four body colours of a set from 0xRRGGBB literals.
void SetBody(TGlowColorSet& S, uint32_t C, uint32_t CTo, uint32_t M, uint32_t MTo) {
    S.Color = RGBToColor(C);
    S.ColorTo = RGBToColor(CTo);
    S.ColorMirror = RGBToColor(M);
    S.ColorMirrorTo = RGBToColor(MTo);
}

void SetKinds(TGlowColorSet& S, TGDIPGradient Kind) { S.Gradient = S.GradientMirror = Kind; }

struct TNormalPreset {
    uint32_t Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
    bool CheckedBorder;  // the preset also sets BorderColorChecked of the warm set
};

// By ordinal, written as red, green, blue; 6 (Windows XP) has its own hot, down and checked
// colours, 8 and 10 have none.
constexpr TNormalPreset NormalPresets[10] = {
    {0xC8DBEE, 0xC9DDF6, 0xC0D4ED, 0xD0E1F7, 0x9BB9E0, false},
    {0xC0D4ED, 0xD8D8E6, 0xC0D4ED, 0xB3B2C8, 0x767492, false},
    {0xEAF0CF, 0xEAF0CF, 0xEAF0CF, 0xB1C08C, 0xB1C08C, false},
    {0xFFFFFF, 0xD5D1C9, 0xFFFFFF, 0xD5D1C9, 0x000000, false},
    {0xC8DBEE, 0xC9DDF6, 0xC0D4ED, 0xD0E1F7, 0x9BB9E0, true},
    {0xD6DEDF, 0xDBE2E4, 0xCED5D7, 0xE0E5E7, 0xB2BCC0, true},
    {0xFFFFFF, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, false},
    {0xFFFFFF, 0xF0EDDF, 0xF0EDDF, 0xF0EDDF, 0xACA899, false},
    {},
    {0xF1F3F3, 0xF3F5F5, 0xE7EAEE, 0xF6F7F8, 0xC9CACC, true},
};

// Sets no border for the checked state; ApplyPreset adds one for presets with CheckedBorder.
void ApplyWarmSet(std::array<TGlowColorSet, 5>& Sets) {
    SetBody(Sets[gvHot], 0xFFFDEB, 0xFFECAC, 0xFFDA59, 0xFFE9A4);
    Sets[gvHot].BorderColor = RGBToColor(0xDBCE99);
    SetBody(Sets[gvDown], 0xF1AF76, 0xF39041, 0xF1720E, 0xFD9F4C);
    Sets[gvDown].BorderColor = RGBToColor(0x7B6645);
    SetBody(Sets[gvChecked], 0xFBDBB5, 0xFEC778, 0xFDEB9F, 0xFEB456);
}

// The four body colours of each state are equal, so the gradients come out as flat fills.
void ApplyWindowsXPSet(std::array<TGlowColorSet, 5>& Sets) {
    SetBody(Sets[gvHot], 0xC6D3EF, 0xC6D3EF, 0xC6D3EF, 0xC6D3EF);
    Sets[gvHot].BorderColor = clHighlight;
    SetBody(Sets[gvDown], 0x8492B5, 0x8492B5, 0x8492B5, 0x8492B5);
    Sets[gvDown].BorderColor = clHighlight;
    SetBody(Sets[gvChecked], 0xDCD8B9, 0xDCD8B9, 0xDCD8B9, 0xDCD8B9);
    Sets[gvChecked].BorderColor = RGBToColor(0x000000);
}

}  // namespace

TGlowButtonAppearance::TGlowButtonAppearance() {
    TGlowColorSet& N = FSets[gvNormal];
    SetBody(N, 0xFFFFFF, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF);
    N.BorderColor = RGBToColor(0xC0C0C0);
    SetKinds(N, ggVertical);
    TGlowColorSet& H = FSets[gvHot];
    SetBody(H, 0xE1F0F5, 0xB2D2F9, 0xADC8F5, 0xF4F8FF);
    H.BorderColor = RGBToColor(0x0000FF);
    // Down and checked: the hot colours with red and green 10 % darker; disabled: the normal
    // colours 5 % darker.
    const auto Darken = [](const TGlowColorSet& From, TGlowColorSet& To, auto Rule) {
        // Only the body colours are derived; borders are set separately below.
        To.Color = Rule(From.Color);
        To.ColorTo = Rule(From.ColorTo);
        To.ColorMirror = Rule(From.ColorMirror);
        To.ColorMirrorTo = Rule(From.ColorMirrorTo);
    };
    const auto RedGreen = [](TColor C) { return DarkenColorRGB(C, -10, -10, 0); };
    // Reads the hot set, which must therefore be filled before this point.
    Darken(H, FSets[gvDown], RedGreen);
    Darken(H, FSets[gvChecked], RedGreen);
    Darken(N, FSets[gvDisabled], [](TColor C) { return DarkenColor(C, -5); });
    FSets[gvDown].BorderColor = RGBToColor(0x000080);
    FSets[gvChecked].BorderColor = RGBToColor(0x0000FF);
    FSets[gvDisabled].BorderColor = RGBToColor(0x808080);
    FSets[gvChecked].GradientMirror = ggVertical;
}

void TGlowButtonAppearance::Assign(TPersistent* Source) {
    if (auto* A = dynamic_cast<TGlowButtonAppearance*>(Source)) {
        // The sets go first, so a handler called by SetSystemFont already finds the new colours.
        // That call happens only when the font flag differs.
        FSets = A->FSets;
        SetSystemFont(A->FSystemFont);
        return;
    }
    TPersistent::Assign(Source);
}

void TGlowButtonAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (OnChange) OnChange(this);
}

void TGlowButtonAppearance::ApplyPreset(TStylePreset Style) {
    // The table ends at ordinal 9, and its row for the custom preset is empty; without this test
    // that row would turn the normal colours black.
    if (Style >= 10 || Style == StylePresetCustom) return;
    const TNormalPreset& P = NormalPresets[Style];
    TGlowColorSet& N = FSets[gvNormal];
    SetBody(N, P.Color, P.ColorTo, P.ColorMirror, P.ColorMirrorTo);
    N.BorderColor = RGBToColor(P.Border);
    SetKinds(N, ggVertical);
    if (Style == 6) ApplyWindowsXPSet(FSets);
    else ApplyWarmSet(FSets);
    // Must follow the shared sets, since the Windows XP one writes this border too. Presets 4, 5
    // and 9 carry the flag; 6 doesn't, so its black border stays.
    if (P.CheckedBorder) FSets[gvChecked].BorderColor = RGBToColor(0x7B6645);
    for (TGlowVisualState S : {gvHot, gvDown, gvChecked}) SetKinds(FSets[S], ggVertical);
}
