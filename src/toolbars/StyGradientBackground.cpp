/*
 * Holds the two colours, direction and step count of a gradient and reports changes through
 * OnChange. Each setter stores its value and calls the handler, if one is set, even when the value
 * is the same.
 */
#include "toolbars/StyGradientBackground.h"

using namespace StyToolBar;

TGradientBackground::TGradientBackground() {
    SetColor(clWhite);
    SetColorTo(clBtnFace);
    SetSteps(64);
    SetDirection(gdHorizontal);
}

void TGradientBackground::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TGradientBackground*>(Source);
    if (!S) return;
    // The fields are copied directly rather than through the setters, so OnChange does not fire.
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FDirection = S->FDirection;
    FSteps = S->FSteps;
}

void TGradientBackground::SetColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TGradientBackground::SetColorTo(TColor Value) {
    FColorTo = Value;
    Changed();
}

void TGradientBackground::SetDirection(TGradientDirection Value) {
    FDirection = Value;
    Changed();
}

void TGradientBackground::SetSteps(int32_t Value) {
    FSteps = Value;
    Changed();
}

void TGradientBackground::Changed() {
    if (OnChange) OnChange(this);
}
