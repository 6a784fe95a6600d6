// TPixDlgEffect: the paint effect and transition choosers. Each shows the engine's real effect
// in its preview (a picture revealed step by step, after the transition's gradient or pattern
// for the transition chooser) and keeps the chosen values after OK; neither changes a page.
// ExtraValue and ExtraColor are storage for the caller; no dialog reads or writes them.
#pragma once

#include "imaging/PixDlgBase.h"
#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

class TPixDlgEffect : public TPixDlgBase {
public:
    using TPixDlgBase::TPixDlgBase;
    const char* ClassName() const override { return "TPixDlgEffect"; }

    int32_t ShowGetEffectDlg(HWND Owner);
    int32_t ShowGetTransitionDlg(HWND Owner);

    int32_t EffectNumber = 2000, EffectGrain = 10, EffectDelay = 20, EffectMaxPasses = 1;
    bool EffectOption = true;
    TColor EffectColor = 0xFFFF;
    int32_t EffectValue1 = 0, EffectValue2 = 255;
    int32_t TransitionStyle = 0;  // 0 none, 1 gradient, 2 pattern
    int32_t GradientNumber = 1000, PatternNumber = 0;
    TColor TransitionColor1 = clWhite, TransitionColor2 = 0x808080;
    int32_t TransitionSteps = 256;
    int32_t ExtraValue = 255;
    TColor ExtraColor = 0xFF0000;

protected:
    [[noreturn]] void ThrowError(const std::string& Message) const override;

private:
    int32_t RunEffectDialog(const std::string& Operation, uint32_t DialogID, const std::string& Caption,
                            bool Transition);
};

// The number a transition dialog is given for a fill style (0 none, 1 gradient, 2 pattern): 0,
// the gradient's number, or the pattern's (a pattern outside 1 … 7 is sent as 0).
int32_t PixTransitionNumber(int32_t Style, int32_t Gradient, int32_t Pattern);
// What a returned transition number sets: 0 … 7 a pattern, any other number a gradient.
void PixTransitionFromNumber(int32_t Number, int32_t& Style, int32_t& Gradient, int32_t& Pattern);
