/*
 * Creates the appearance groups' fonts and copies settings between groups. An Assign copies when
 * the cast accepts its source; null or an unrelated type goes to the base class. Fields assigned
 * directly change silently, while writers report differing values through OnChange, so one copy
 * may report several times or not at all.
 */
#include "toolbars/StyToolBarAppearance.h"

#include "styled/StyleIF.h"

std::unique_ptr<TFont> NewSystemFont() {
    auto Font = std::make_unique<TFont>();
    Font->SetName(SystemFontName());
    Font->SetSize(8);
    Font->SetStyle(TFontStyles());
    return Font;
}

void WriteSystemFont(bool& Flag, bool Value, std::initializer_list<TFont*> Fonts) {
    // An unchanged flag leaves the fonts alone: if Flag is already true, writing true again does
    // not restore a face renamed since; that takes false, then true.
    if (Flag == Value) return;
    Flag = Value;
    if (!Value) return;
    for (TFont* Font : Fonts) Font->SetName(SystemFontName());
}

void TCaptionAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCaptionAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    FCaptionColor = S->FCaptionColor;
    FCaptionColorTo = S->FCaptionColorTo;
    FCaptionTextColor = S->FCaptionTextColor;
    FCaptionBorderColor = S->FCaptionBorderColor;
    FCaptionBorderColorHot = S->FCaptionBorderColorHot;
    FCaptionColorHot = S->FCaptionColorHot;
    // The writers come last, so a handler finds the six silent colours already copied. If only
    // those six differ, nothing is reported.
    SetCaptionColorHotTo(S->FCaptionColorHotTo);
    SetCaptionTextColorHot(S->FCaptionTextColorHot);
}

TToolBarAppearance::TToolBarAppearance() {
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
}

void TToolBarAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TToolBarAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    FColorHot->Assign(S->FColorHot.get());
    FColor->Assign(S->FColor.get());
    // The border colours bypass their writers, so even differing values raise no OnChange here.
    FBorderColor = S->FBorderColor;
    FBorderColorHot = S->FBorderColorHot;
}

void TVistaBackground::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TVistaBackground*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    FSteps = S->FSteps;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FColorMirror = S->FColorMirror;
    FColorMirrorTo = S->FColorMirrorTo;
    FBorderColor = S->FBorderColor;
    SetGradient(S->FGradient);
    SetGradientMirror(S->FGradientMirror);
}

void TVistaTextBackground::Assign(TPersistent* Source) {
    TVistaBackground::Assign(Source);
    auto* S = dynamic_cast<TVistaTextBackground*>(Source);
    if (!S) return;
    SetTextColor(S->FTextColor);
    FFont->Assign(S->FFont.get());
}

TCustomTabAppearance::TCustomTabAppearance() {
    FBackGround->OnChange = [this](TObject*) { Changed(); };
}

void TCustomTabAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCustomTabAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    // Every value is copied without a report but the text colours, whose writers report a change.
    TTabValues Values = S->FValues;
    // Keep the old text colours for now, or the writers below would find nothing to change and
    // stay silent. With clBlue here and clWhite in S, clBlue survives the bulk copy and
    // SetTextColor then reports once.
    Values.TextColor = FValues.TextColor;
    Values.TextColorHot = FValues.TextColorHot;
    FValues = Values;
    FFont->Assign(S->FFont.get());
    SetTextColor(S->FValues.TextColor);
    SetTextColorHot(S->FValues.TextColorHot);
    FBackGround->Assign(S->FBackGround.get());
}

TGroupAppearance::TGroupAppearance() {
    // The group passes itself as sender, so its handler cannot tell which sub-object changed.
    // Giving a sub-object another OnChange cuts it off from the group.
    const TNotifyEvent Report = [this](TObject*) { Changed(); };
    FCaptionAppearance->OnChange = Report;
    FPageAppearance->OnChange = Report;
    FToolBarAppearance->OnChange = Report;
    FTabAppearance->OnChange = Report;
}

void TGroupAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TGroupAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    // Reports from these sub-objects reach the group's handler while the group's own colours are
    // still the old ones. Caption, page, tab and the group's gradients can report twice each, up
    // to eight in all.
    FCaptionAppearance->Assign(S->FCaptionAppearance.get());
    FPageAppearance->Assign(S->FPageAppearance.get());
    FTabAppearance->Assign(S->FTabAppearance.get());
    FSteps = S->FSteps;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FColorMirror = S->FColorMirror;
    FColorMirrorTo = S->FColorMirrorTo;
    FBorderColor = S->FBorderColor;
    FTextColor = S->FTextColor;
    FFont->Assign(S->FFont.get());
    SetGradient(S->FGradient);
    SetGradientMirror(S->FGradientMirror);
}

void TQATAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TQATAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    FBorderColor = S->FBorderColor;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FFullSizeBorderColor = S->FFullSizeBorderColor;
    FFullSizeColor = S->FFullSizeColor;
    // The only possible report, sent once the other copied colours are in place.
    SetFullSizeColorTo(S->FFullSizeColorTo);
}

void TContainerAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TContainerAppearance*>(Source);
    if (!S) return TAppearanceGroup::Assign(Source);
    // If both values differ, the first report still shows the old Line3D.
    SetLineColor(S->FLineColor);
    SetLine3D(S->FLine3D);
}
