/*
 * Copies one button appearance into another and supplies the caption font an appearance starts
 * with. Assign writes the fields directly, so no setter runs and nothing is reported, while
 * SetCaptionFont copies into the font the appearance already owns and then reports.
 */
#include "toolbars/StyToolBarButtonAppearance.h"

#include "styled/StyleIF.h"

// Runs from FCaptionFont's member initialiser, so the font exists before a constructor body can
// use it.
std::unique_ptr<TFont> TButtonAppearance::NewNamedFont() {
    auto Font = std::make_unique<TFont>();
    Font->SetName(SystemFontName());
    return Font;
}

void TButtonAppearance::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TButtonAppearance*>(Source);
    if (!S) return;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FColorHot = S->FColorHot;
    FColorHotTo = S->FColorHotTo;
    FColorDown = S->FColorDown;
    FColorDownTo = S->FColorDownTo;
    FColorChecked = S->FColorChecked;
    FColorCheckedTo = S->FColorCheckedTo;
    FCaptionTextColor = S->FCaptionTextColor;
    FCaptionTextColorHot = S->FCaptionTextColorHot;
    FCaptionTextColorDown = S->FCaptionTextColorDown;
    FCaptionTextColorChecked = S->FCaptionTextColorChecked;
    FGradientDirection = S->FGradientDirection;
    FBorderColor = S->FBorderColor;
    FBorderHotColor = S->FBorderHotColor;
    FBorderDownColor = S->FBorderDownColor;
    FBorderCheckedColor = S->FBorderCheckedColor;
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Changed();
}
