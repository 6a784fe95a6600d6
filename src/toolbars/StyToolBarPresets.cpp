// The Office styler's eleven looks: fixed values written into the styler and its appearance
// objects. Values go through the writers (so a different value is announced) except the glow
// colours, AppliedStyle, the button's hot and down borders and the tabs' hot borders, which
// have no writer.
#include "toolbars/StyToolBarStylers.h"

#include <optional>
#include <utility>

using namespace StyToolBar;

namespace {

// Mostly the two ends of a gradient, but the caption text pair holds the normal and the hot text
// colour. Hex values are in blue, green, red order: 0xFDEADA is blue FD, green EA, red DA, a light
// blue.
struct TColorPair {
    TColor Color, ColorTo;
};

// The four states are always written. A border left empty keeps whatever the styler had before:
// Office 2003 classic sets hot and down but not checked, and Windows XP sets none of the three.
struct TButtonPreset {
    TColorPair Normal, Hot, Down, Checked;
    std::optional<TColor> BorderHot, BorderDown, BorderChecked;
};

// One style's values; an empty optional is a setting the style leaves as it is.
struct TStylerPreset {
    // Matches the row's position in the table. It also selects the glow button's preset and is
    // what the styler records as applied, so Office XP, which shares a row, is recorded as 6. The
    // rows fill these fields by position, so a field added, removed or moved here has to be
    // changed in each row as well.
    uint8_t AppliedStyle;
    TColorPair Color;
    // 64 in the Office 2003, Windows XP and Whidbey rows; the Office 2007 rows leave the step
    // count alone.
    std::optional<int32_t> ColorSteps;
    TColorPair DockColor, ColorHot;
    // Given only by the three Office 2007 rows.
    std::optional<TColor> BorderColor;
    TColor BorderColorHot;
    TColorPair RightHandle, RightHandleHot;
    // Empty for Office 2003 silver and olive. Choosing silver straight after blue therefore keeps
    // blue's 0x087FE8 and 0x7CDAF7 for the pressed handle.
    std::optional<TColorPair> RightHandleDown;
    TColor FloatingBorderColor;
    int32_t FloatingBorderWidth;
    TDragGripStyle DragGripStyle;
    bool RoundedToolBar;
    uint8_t ToolBarBevel;
    bool ShowToolBarBevel;
    TColorPair Caption, CaptionHot, CaptionText;
    // Luna and Obsidian leave the caption border as it is; the other rows in use set it.
    std::optional<TColor> CaptionBorder;
    // Absent in the Office 2007 rows, so those styles leave the plain button's colours untouched
    // and differ only in the glow button's.
    std::optional<TButtonPreset> Button;
    // These three describe the glow button's normal state; its other states come from the glow
    // button's own preset.
    TColorPair Glow, GlowMirror;
    TColor GlowBorder;
    TColorPair Qat;
    TColor QatBorder;
};

constexpr TColor Hl = clHighlight;

// By style ordinal; Windows XP serves Office XP too, and custom has none.
const TStylerPreset Presets[] = {
    // Office 2003 blue
    {0, {0xFDEADA, 0xE4AE88}, 64, {0xF5BFA0, 0xFADAC4}, {0xFFF1E6, 0xFAEADE}, {}, 0xE0C7AD,
     {0xF1A675, 0x913500}, {0xD3F8FF, 0x76C1FF}, TColorPair{0x087FE8, 0x7CDAF7}, 0x913500, 2, dsDots, true, 0,
     false, {Hl, Hl}, {0xCCF4FF, 0x91D0FF}, {clWhite, clBlack}, Hl,
     TButtonPreset{{0xFDEADA, 0xE4AE88}, {0xCCF4FF, 0x91D0FF}, {0x4E91FE, 0x91D3FF}, {0x8CD5FF, 0x58AFFF}, clNavy,
                   clNavy, clNavy},
     {0xEEDBC8, 0xF6DDC9}, {0xEDD4C0, 0xF7E1D0}, 0xE0B99B, {0xFDEADA, 0xE4AE88}, 0x913500},
    // Office 2003 silver
    {1, {0xECE2E1, 0xB39698}, 64, {0xE6D8D8, 0xF7F3F3}, {0xE6D8D8, 0xE6D8D8}, {}, 0xF7F3F3,
     {0xC8B2B3, 0x927476}, {0xD3F8FF, 0x76C1FF}, {}, 0x927476, 2, dsDots, true, 0, false, {Hl, Hl},
     {0xCCF4FF, 0x91D0FF}, {clWhite, clBlack}, Hl,
     TButtonPreset{{0xECE2E1, 0xB39698}, {0xCCF4FF, 0x91D0FF}, {0x4E91FE, 0x91D3FF}, {0x8CD5FF, 0x58AFFF}, 0x6F4B4B,
                   0x6F4B4B, 0x6F4B4B},
     {0xEDD4C0, 0xE6D8D8}, {0xEDD4C0, 0xC8B2B3}, 0x927476, {0xECE2E1, 0xB39698}, 0x927476},
    // Office 2003 olive
    {2, {0xCFF0EA, 0x8CC0B1}, 64, {0xAADADA, 0xE4F1F2}, {0xCFF0EA, 0xCFF0EA}, {}, 0x8CC0B1,
     {0x8CC2B0, 0x6B7760}, {0xD3F8FF, 0x76C1FF}, {}, 0x6B7760, 2, dsDots, true, 0, false, {Hl, Hl},
     {0xCCF4FF, 0x91D0FF}, {clWhite, clBlack}, clWhite,
     TButtonPreset{{0xCFF0EA, 0x8CC0B1}, {0xCCF4FF, 0x91D0FF}, {0x4E91FE, 0x91D3FF}, {0x8CD5FF, 0x58AFFF}, 0x385D3F,
                   0x385D3F, 0x385D3F},
     {0xCFF0EA, 0xCFF0EA}, {0xCFF0EA, 0x8CC0B1}, 0x8CC0B1, {0xCFF0EA, 0x8CC0B1}, 0x6B7760},
    // Office 2003 classic
    {3, {clWhite, 0xC9D1D5}, 64, {0xD2BDB6, 0xD2BDB6}, {0xF5F9FA, 0xF5F9FA}, {}, 0xD8D5D4, {clGray, clGray},
     {0xD2BDB6, clNone}, TColorPair{0xB59285, clNone}, 0x828F92, 2, dsDots, true, 0, false, {clGray, clGray},
     {0xD2BDB6, 0xD2BDB6}, {clWhite, clWhite}, clBlack,
     TButtonPreset{{clBtnFace, clNone}, {0xD2BDB6, clNone}, {0xE2B598, clNone}, {0xD8D5D4, clNone}, clBlack, clBlack,
                   {}},
     {clWhite, 0xC9D1D5}, {clWhite, 0xC9D1D5}, clBlack, {clWhite, 0xC9D1D5}, 0x828F92},
    // Office 2007 Luna
    {4, {0xEDD8C7, 0xF6E9D9}, {}, {0xEDD8C7, 0xFAF1E9}, {0xFFF1E6, 0xFAEADE}, 0xDFD2C5, 0xE0C7AD,
     {0xDFD2C5, 0xE0C7AD}, {0xD3F8FF, 0x76C1FF}, TColorPair{0x087FE8, 0x7CDAF7}, 0xE3B28D, 1, dsNone, true, 0,
     false, {0xF2DAC2, 0xF0D9C1}, {0xFFE0C8, 0xFFEDD6}, {0xAA6A3E, 0xAA6A3E}, {}, {}, {0xEEDBC8, 0xF6DDC9},
     {0xEDD4C0, 0xF7E1D0}, 0xE0B99B, {0xF8EADC, 0xF8EADC}, 0xB2A69F},
    // Office 2007 Obsidian
    {5, {0xC5BBB4, 0xECECE5}, {}, {0xCFC6C1, 0xC5BBB4}, {0xF2F0EE, 0xF8F8F6}, 0xB4B0AE, 0xB4B0AE,
     {0xCAC7C6, 0xB4B0AE}, {0xD3F8FF, 0x76C1FF}, TColorPair{0x087FE8, 0x7CDAF7}, 0xB4B0AE, 1, dsNone, true, 0,
     false, {0xB8B8B6, 0xA0A09E}, {0xAAAAA9, 0x6E6E6D}, {clWhite, clWhite}, {}, {}, {0xDFDED6, 0xE4E2DB},
     {0xD7D5CE, 0xE7E5E0}, 0xC0BCB2, {0xC5BBB4, 0xECECE5}, 0xB2A69F},
    // Windows XP
    {6, {clBtnFace, clBtnFace}, 64, {clBtnFace, clBtnFace}, {0xEFD3C6, 0xEFD3C6}, {}, Hl, {clBtnFace, clNone},
     {0xEFD3C6, clNone}, TColorPair{0xB59284, clNone}, Hl, 2, dsSingleLine, false, 2, true, {Hl, Hl}, {Hl, Hl},
     {clWhite, clWhite}, Hl,
     TButtonPreset{{clBtnFace, clBtnFace}, {0xEFD3C6, clNone}, {0xB59284, clNone}, {clBtnFace, clNone}, {}, {}, {}},
     {clWhite, 0xB9D8DC}, {0xB9D8DC, 0xB9D8DC}, 0xB9D8DC, {clBtnFace, clBtnFace}, clGray},
    // Whidbey
    {7, {0xF5F9FA, 0xA8C0C0}, 64, {0xD7E5E5, 0xE7F2F3}, {0xF5F9FA, 0xF5F9FA}, {}, 0xE0C7AD,
     {0xEBEEEF, 0x7E9898}, {0xEED2C1, clNone}, TColorPair{0xE8E6E1, clNone}, 0x828F92, 2, dsDots, true, 0, false,
     {0x99A8AC, 0x99A8AC}, {0xADC4C4, 0xADC4C4}, {clWhite, clWhite}, 0x828F92,
     TButtonPreset{{clBtnFace, clNone}, {0xEED2C1, clNone}, {0xE2B598, clNone}, {clBtnFace, clNone}, 0xC56A31,
                   0x6F4B4B, {}},
     {clWhite, 0xDFEDF0}, {0xDFEDF0, 0xDFEDF0}, 0x99A8AC, {0xF5F9FA, 0xA8C0C0}, 0x828F92},
    // Custom: never used
    {},
    // Office 2007 silver
    {9, {0xE7DCD5, 0xF4F4EE}, {}, {0xE5D7D7, 0xF7F3F3}, {0xF4F0EE, 0xF9F9F7}, 0x939291, 0x91908F,
     {0xC6B0B1, 0x947779}, {0xD3F8FF, 0x76C1FF}, TColorPair{0x087FE8, 0x7CDAF7}, 0xC6B0B1, 1, dsNone, true, 0,
     false, {0xEFE3DF, 0xD1C7C3}, {0xEEE2DE, 0xC7B9B3}, {0x595453, 0x595453}, 0xC6B0B1, {}, {0xF3F3F1, 0xF2F2F0},
     {0xF8F7F6, 0xEEEAE7}, 0xCAC7C6, {0xE7DCD5, 0xF4F4EE}, 0x939291},
};

// The hot, down and checked colours Office 2007 Luna and silver give compact glow buttons.
struct TCompactPreset {
    TColorPair Hot, MirrorHot;
    TColor BorderHot;
    // One pressed look for two states: ApplyCompact writes it to down and checked alike.
    TColorPair Down, MirrorDown;
    TColor BorderDown;
};
constexpr TCompactPreset LunaCompact{
    {0xF7F7EF, 0xF7E7D6}, {0xF7EAC3, 0xF7E7D6}, 0xE7D6B5, {0xDEC6AD, 0xCEAD8C}, {0xFFD6B5, 0xC69473}, 0xB7A38E};
constexpr TCompactPreset SilverCompact{
    {0xF7F4F2, 0xEBE9E2}, {0xEBEBEA, 0xEBE9E2}, 0xC1B8A0, {0xCCC3BF, 0xD6D6D4}, {0xDEE4E4, 0xD6D6D4}, 0x8A8A8A};

// Writes the two halves of a glow button face, each a vertical gradient. The border is not part of
// it, so each caller sets that separately.
void SetBody(TGlowColorSet& S, TColorPair Upper, TColorPair Mirror) {
    S.Color = Upper.Color;
    S.ColorTo = Upper.ColorTo;
    S.ColorMirror = Mirror.Color;
    S.ColorMirrorTo = Mirror.ColorTo;
    S.Gradient = S.GradientMirror = ggVertical;
}

// Leaves the normal state alone, so the compact button keeps there what it was just assigned from
// the full-size one.
void ApplyCompact(TGlowButtonAppearance* A, const TCompactPreset& P) {
    SetBody(A->Set(gvHot), P.Hot, P.MirrorHot);
    A->Set(gvHot).BorderColor = P.BorderHot;
    for (TGlowVisualState State : {gvDown, gvChecked}) {
        SetBody(A->Set(State), P.Down, P.MirrorDown);
        A->Set(State).BorderColor = P.BorderDown;
    }
}

void ApplyGradient(TGradientBackground* G, TColorPair Colors, TGradientDirection Direction,
                   std::optional<int32_t> Steps) {
    G->SetColor(Colors.Color);
    G->SetColorTo(Colors.ColorTo);
    G->SetDirection(Direction);
    // An empty step count keeps the current one. That is how the Office 2007 toolbar gradients and
    // the hot gradient of each style are written.
    if (Steps) G->SetSteps(*Steps);
}

void ApplyButton(TButtonAppearance* B, const TButtonPreset& P) {
    B->SetColor(P.Normal.Color);
    B->SetColorTo(P.Normal.ColorTo);
    B->SetColorHot(P.Hot.Color);
    B->SetColorHotTo(P.Hot.ColorTo);
    B->SetColorDown(P.Down.Color);
    B->SetColorDownTo(P.Down.ColorTo);
    B->SetColorChecked(P.Checked.Color);
    B->SetColorCheckedTo(P.Checked.ColorTo);
    // Testing each border matters: dereferencing an empty optional is undefined, and the styles
    // that leave one out mean the present border to stay.
    if (P.BorderHot) B->SetBorderHotColor(*P.BorderHot);
    if (P.BorderDown) B->SetBorderDownColor(*P.BorderDown);
    if (P.BorderChecked) B->SetBorderCheckedColor(*P.BorderChecked);
}

// Text.Color is the normal text and Text.ColorTo the hot one. The caption's border is not written
// here, because not each style has one; ApplyPreset does that for the toolbar's caption.
void ApplyCaption(TCaptionAppearance* C, TColorPair Colors, TColorPair Hot, TColorPair Text) {
    C->SetCaptionColor(Colors.Color);
    C->SetCaptionColorTo(Colors.ColorTo);
    C->SetCaptionColorHot(Hot.Color);
    C->SetCaptionColorHotTo(Hot.ColorTo);
    C->SetCaptionTextColor(Text.Color);
    C->SetCaptionTextColorHot(Text.ColorTo);
}

// The hot colours of a tab: the upper half and mirror start in Hot.Color, the mirror end in
// Hot.ColorTo.
void ApplyTabHot(TCustomTabAppearance* T, TColorPair Hot) {
    // For Office 2003 blue the first three become 0xCCF4FF and only the last 0x91D0FF, so the
    // upper half is one flat colour and the lower half carries the whole change.
    T->SetColorHot(Hot.Color);
    T->SetColorHotTo(Hot.Color);
    T->SetColorMirrorHot(Hot.Color);
    T->SetColorMirrorHotTo(Hot.ColorTo);
    T->SetGradient(ggVertical);
    T->SetGradientMirror(ggVertical);
}

// The tab, page, group, pager-caption and quick-access settings, which no control of the
// toolbars paints with. Every style writes the Office 2003 blue structure: the colours that
// follow the style (toolbar gradient, dock end colour, caption hot colours) are the style's
// own, the neutral ones are shared.
void ApplyPages(TCustomStyToolBarStyler& S, const TStylerPreset& P) {
    // The group's two halves mirror each other: the style's colour runs to the shared 0xF1DECC in
    // the middle and back. For blue that is 0xFDEADA, 0xF1DECC, 0xFDEADA.
    TGroupAppearance* G = S.GroupAppearance();
    G->SetTextColor(clBlack);
    G->SetColor(P.Color.Color);
    G->SetColorTo(0xF1DECC);
    G->SetColorMirror(0xF1DECC);
    G->SetColorMirrorTo(P.Color.Color);
    G->SetGradient(ggVertical);
    G->SetGradientMirror(ggVertical);
    G->SetBorderColor(0xC2C2C2);

    TCustomTabAppearance* GT = G->TabAppearance();
    ApplyTabHot(GT, P.CaptionHot);
    // The lower half starts with the colour the upper one ends in, so the selected tab shows one
    // unbroken run from 0x9EDFFB through 0xBAE8FC to 0xD4F1FD.
    GT->SetColorSelected(0x9EDFFB);
    GT->SetColorSelectedTo(0xBAE8FC);
    GT->SetColorMirrorSelected(0xBAE8FC);
    GT->SetColorMirrorSelectedTo(0xD4F1FD);
    GT->SetTextColorSelected(clBlack);
    GT->SetBorderColorSelected(0xA0BFCC);
    GT->SetBorderColorSelectedHot(0xA0BFCC);
    GT->SetBorderColorHot(clHighlight);
    GT->SetBorderColor(clHighlight);
    GT->SetTextColor(clBlack);
    GT->SetTextColorHot(clBlack);

    // Only the upper half changes colour; the lower one is flat 0xF9F9F9.
    TVistaBackground* GP = G->PageAppearance();
    GP->SetColor(0xD6F2FE);
    GP->SetColorTo(0xF9F9F9);
    GP->SetBorderColor(0xC2C2C2);
    GP->SetColorMirror(0xF9F9F9);
    GP->SetColorMirrorTo(0xF9F9F9);
    GP->SetGradient(ggVertical);
    GP->SetGradientMirror(ggVertical);

    TToolBarAppearance* GB = G->ToolBarAppearance();
    // Color() and ColorHot() return gradient objects that are written in place, while the two
    // borders are plain settings of the appearance itself.
    GB->Color()->SetColor(0xECF8FD);
    GB->Color()->SetColorTo(0xF9F9F9);
    GB->SetBorderColor(0xCCD1D3);
    GB->ColorHot()->SetColor(0xEEF4F5);
    GB->ColorHot()->SetColorTo(0xFDFBFA);
    GB->SetBorderColorHot(0xC7C7C7);

    // Fixed values, not the style's caption colours, so group captions look the same in each
    // style. They equal the caption pairs of the Luna row, but with black text.
    ApplyCaption(G->CaptionAppearance(), {0xF2DAC2, 0xF0D9C1}, {0xFFE0C8, 0xFFEDD6}, {clBlack, clBlack});

    TTabAppearance* T = S.TabAppearance();
    // The strip behind the tabs starts in the toolbar gradient's end colour and finishes in the
    // dock's: 0xE4AE88 to 0xFADAC4 for blue.
    T->BackGround()->SetColor(P.Color.ColorTo);
    T->BackGround()->SetColorTo(P.DockColor.ColorTo);
    T->SetBorderColor(clNone);
    T->SetBorderColorDisabled(clNone);
    T->SetBorderColorHot(clHighlight);
    T->SetBorderColorSelected(0xE3B28D);
    T->SetBorderColorSelectedHot(0x60CCF9);
    T->SetTextColor(clBlack);
    T->SetTextColorHot(clBlack);
    T->SetTextColorSelected(clBlack);
    T->SetTextColorDisabled(clGray);
    T->SetColorSelected(0xFEF6F0);
    T->SetColorSelectedTo(0xFAF1E9);
    T->SetColorMirrorSelected(0xFAF1E9);
    T->SetColorMirrorSelectedTo(0xF6EAE0);
    // Both halves of a disabled tab run from white to silver, so unlike the selected tab it jumps
    // back to white in the middle.
    T->SetColorDisabled(clWhite);
    T->SetColorDisabledTo(clSilver);
    T->SetColorMirrorDisabled(clWhite);
    T->SetColorMirrorDisabledTo(clSilver);
    // This sets the general pair of gradient directions as well as the hot colours; the disabled,
    // hot and selected states have directions of their own, which follow.
    ApplyTabHot(T, P.CaptionHot);
    T->SetGradientDisabled(ggVertical);
    T->SetGradientHot(ggVertical);
    T->SetGradientMirrorDisabled(ggVertical);
    T->SetGradientMirrorHot(ggVertical);
    T->SetGradientMirrorSelected(ggVertical);
    T->SetGradientSelected(ggVertical);
    if (P.AppliedStyle == bsOffice2007Obsidian) T->BackGround()->SetDirection(gdVertical);

    TVistaBackground* Page = S.PageAppearance();
    Page->SetBorderColor(0xE3B28D);
    // The upper half goes from the toolbar's start colour to the dock's end colour, and the lower
    // half stays in the latter.
    Page->SetColor(P.Color.Color);
    Page->SetColorTo(P.DockColor.ColorTo);
    Page->SetColorMirror(P.DockColor.ColorTo);
    Page->SetColorMirrorTo(P.DockColor.ColorTo);
    Page->SetGradient(ggVertical);
    Page->SetGradientMirror(ggVertical);

    TVistaTextBackground* Pager = S.PagerCaption();
    // All four stops get the same colour, so the pager caption is a flat band in the toolbar
    // gradient's end colour and its gradient directions have no visible effect.
    Pager->SetColor(P.Color.ColorTo);
    Pager->SetColorTo(P.Color.ColorTo);
    Pager->SetColorMirror(P.Color.ColorTo);
    Pager->SetColorMirrorTo(P.Color.ColorTo);
    Pager->SetBorderColor(0xF0CAAE);
    Pager->SetGradient(ggVertical);
    Pager->SetGradientMirror(ggVertical);

    TQATAppearance* Q = S.QATAppearance();
    Q->SetColor(P.Qat.Color);
    Q->SetColorTo(P.Qat.ColorTo);
    Q->SetBorderColor(P.QatBorder);
    // The full-size form uses one colour for both ends and the border, so its frame merges with
    // the face; the normal form has a gradient and border of its own from the row.
    Q->SetFullSizeColor(P.Color.ColorTo);
    Q->SetFullSizeColorTo(P.Color.ColorTo);
    Q->SetFullSizeBorderColor(P.Color.ColorTo);
}

}  // namespace

// Fonts come first, so even the custom style, which takes no colours, has its system fonts
// renamed. The rest comes from one row of the table and overwrites the user's own changes to those
// settings; what the row leaves empty survives.
void TStyToolBarOfficeStyler::ApplyPreset(TToolBarStyle Value) {
    // Pairs each font with the flag that says it follows the system font. The styler's Font and
    // CaptionFont share one flag. Only the name is replaced; size and style stay.
    const std::pair<TFont*, bool> Fonts[] = {
        {TabAppearance()->Font(), TabAppearance()->SystemFont()},
        {PagerCaption()->Font(), PagerCaption()->SystemFont()},
        {GroupAppearance()->Font(), GroupAppearance()->SystemFont()},
        {ButtonAppearance()->CaptionFont(), ButtonAppearance()->SystemFont()},
        {Font(), SystemFont()},
        {CaptionFont(), SystemFont()},
    };
    for (const auto& [Font, SystemFontSet] : Fonts)
        if (SystemFontSet) Font->SetName(SystemFontName());
    // Has to return before the lookup: the custom row is an empty placeholder, and its zeros would
    // otherwise be written as colours.
    if (Value == bsCustom) return;
    // The table has ten rows, all taken by other styles, so Office XP must be mapped to Windows XP
    // before indexing. A style added to the enum needs a row at its ordinal or a mapping like this
    // one.
    const TStylerPreset& P = Presets[Value == bsOfficeXP ? bsWindowsXP : Value];

    // The glow button's own preset of the ordinal gives the hot, down and checked colours.
    TGlowButtonAppearance* Glow = GlowButtonAppearance();
    // The order matters here. The glow preset runs first so that the row's normal colours stand
    // over it, the compact appearance then copies the finished result, and only after that do Luna
    // and silver replace its hot, down and checked colours. Copying later would wipe those out.
    Glow->ApplyPreset(P.AppliedStyle);
    SetBody(Glow->Set(gvNormal), P.Glow, P.GlowMirror);
    Glow->Set(gvNormal).BorderColor = P.GlowBorder;
    CompactGlowButtonAppearance()->Assign(Glow);
    if (Value == bsOffice2007Luna) ApplyCompact(CompactGlowButtonAppearance(), LunaCompact);
    if (Value == bsOffice2007Silver) ApplyCompact(CompactGlowButtonAppearance(), SilverCompact);

    FAppliedStyle = P.AppliedStyle;
    SetRightHandleColor(P.RightHandle.Color);
    SetRightHandleColorTo(P.RightHandle.ColorTo);
    SetRightHandleColorHot(P.RightHandleHot.Color);
    SetRightHandleColorHotTo(P.RightHandleHot.ColorTo);
    if (P.RightHandleDown) {
        SetRightHandleColorDown(P.RightHandleDown->Color);
        SetRightHandleColorDownTo(P.RightHandleDown->ColorTo);
    }
    SetFloatingWindowBorderColor(P.FloatingBorderColor);
    SetFloatingWindowBorderWidth(P.FloatingBorderWidth);
    SetRoundedToolBar(P.RoundedToolBar);
    SetDragGripStyle(P.DragGripStyle);
    SetToolBarBevel(P.ToolBarBevel);
    SetShowToolBarBevel(P.ShowToolBarBevel);
    SetBorderColorHot(P.BorderColorHot);
    if (P.BorderColor) SetBorderColor(*P.BorderColor);

    ApplyGradient(Color(), P.Color, gdVertical, P.ColorSteps);
    // The dock's step count is 128 in each style, so the rows have no field for it.
    ApplyGradient(DockColor(), P.DockColor, gdHorizontal, 128);
    ApplyCaption(CaptionAppearance(), P.Caption, P.CaptionHot, P.CaptionText);
    if (P.CaptionBorder) CaptionAppearance()->SetCaptionBorderColor(*P.CaptionBorder);
    if (P.Button) ApplyButton(ButtonAppearance(), *P.Button);
    // The button presets hold no caption text colours; this style alone sets them, and the others
    // leave them as they are.
    if (Value == bsOffice2003Blue) {
        TButtonAppearance* B = ButtonAppearance();
        B->SetCaptionTextColor(clBlack);
        B->SetCaptionTextColorChecked(clBlack);
        B->SetCaptionTextColorDown(clBlack);
        B->SetCaptionTextColorHot(clBlack);
    }
    // Takes its colours from the row and not from the styler's current settings, so it does not
    // depend on the writers above having run.
    ApplyPages(*this, P);
    ApplyGradient(ColorHot(), P.ColorHot, gdVertical, {});
}
