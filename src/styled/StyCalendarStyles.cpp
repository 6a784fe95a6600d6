// The calendar's colour schemes and the presets of the component-style interface.
#include "styled/StyCalendar.h"
#include "styled/StyThemeScheme.h"


#include <string>

namespace {

// One colour scheme. The two-element arrays hold the start and end colour of a gradient.
struct TCalScheme {
    int Number;
    TColor Gradient[2];
    TColor MonthGradient[2];
    bool Vertical;  // both gradients run vertically
    TColor InActive, DateSelect, Hover, Down, SelectFont;
    bool Line3D;
};

// Looked up by Number, not by position, as the numbers have gaps. The literals are TColor values
// with blue in the high byte, so 0xFCE1CB is red CB, green E1, blue FC. A clNone in a gradient
// pair makes Paint leave that gradient out.
constexpr TCalScheme Schemes[] = {
    {0, {clWhite, clBtnFace}, {clNone, clNone}, false, clTeal, clHighlight, clInfoBk, clHighlight, clWhite, true},
    {1, {clBtnFace, clNone}, {clNone, clNone}, false, clTeal, clHighlight, clInfoBk, clHighlight, clBlack, true},
    {2, {0xFCE1CB, 0xE0A57D}, {0xFCE1CB, 0xE0A57D}, false, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {3, {0xCFF0EA, 0x8CC0B1}, {0xCFF0EA, 0x8CC0B1}, false, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {4, {0xECE2E1, 0xB39698}, {0xECE2E1, 0xB39698}, false, clWhite, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {5, {clWhite, 0xC9D1D5}, {clWhite, 0xC9D1D5}, false, clWhite, clGray, 0xD2BDB6, 0xB59285, clWhite, false},
    {8, {0xF5F9FA, 0xA8C0C0}, {0xF5F9FA, 0xA8C0C0}, false, clGray, 0x71BFFF, 0xC2EEFF, 0x087FE8, clWhite, false},
    {9, {0xFFF4E3, 0xEDD9C8}, {0xFFEFE3, 0xFFD2AF}, true, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x723708, false},
    {10, {0xF1F0E6, 0xC6BCB5}, {0xF2F1F0, 0xC9C2BD}, true, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x433C37, false},
    {12, {0xE7DCD5, 0xFBFAF0}, {0xF8F7F6, 0xE8E0DB}, true, clWhite, 0xBBEEFF, 0x78DAFF, 0x087FE8, 0x723708, false},
};

// The scheme of each preset, -1 for the presets that change nothing (8 custom, 10 Office XP).
constexpr int PresetScheme[] = {2, 4, 3, 5, 9, 10, 0, 8, -1, 12, -1};

}  // namespace

// Preset 4, for example, leads to scheme 9. The range check comes first, so an ordinal beyond the
// table is ignored just like a -1 entry.
void TStyCalendar::ApplyStyle(TStylePreset Style) {
    if (Style < std::size(PresetScheme) && PresetScheme[Style] >= 0) ApplyScheme(PresetScheme[Style]);
}

// Passes the scheme's colours through the property setters and records its number last. An unknown
// number changes nothing, and FColorScheme keeps its value.
void TStyCalendar::ApplyScheme(int Scheme) {
    for (const TCalScheme& S : Schemes) {
        if (S.Number != Scheme) continue;
        SetGradientStartColor(S.Gradient[0]);
        SetGradientEndColor(S.Gradient[1]);
        if (S.Vertical) SetGradientDirection(StyCal::gdVertical);
        SetMonthGradientStartColor(S.MonthGradient[0]);
        SetMonthGradientEndColor(S.MonthGradient[1]);
        if (S.Vertical) SetMonthGradientDirection(StyCal::gdVertical);
        SetInActiveColor(S.InActive);
        SetDateSelectColor(S.DateSelect);
        // The border takes the fill colour, so a selected day shows no separate edge.
        SetDateSelectBorderColor(S.DateSelect);
        SetDateHoverColor(S.Hover);
        SetDateDownColor(S.Down);
        SetSelectFontColor(S.SelectFont);
        SetLine3D(S.Line3D);
        FColorScheme = Scheme;
        return;
    }
}

int TStyCalendar::GetXPThemeScheme() { return XPThemeScheme(); }

void TStyCalendar::ThemeAdapt() {
    // Other, NormalColor, HomeStead, Metallic, none.
    constexpr int SchemeOf[] = {1, 2, 3, 4, 0};
    // The theme number is used directly as an index and must be 0..4; 2 (HomeStead) selects scheme
    // 3.
    ApplyScheme(SchemeOf[GetXPThemeScheme()]);
}

// Turning this on adapts the colours at once, except in the designer, where only the flag is
// stored. Turning it off keeps the current colours.
void TStyCalendar::SetAutoThemeAdapt(bool Value) {
    FAutoThemeAdapt = Value;
    if (Value && !HasState(csDesigning)) ThemeAdapt();
}
