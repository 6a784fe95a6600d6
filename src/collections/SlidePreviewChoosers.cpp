// The slide show page's Paint and Transition buttons: the imaging choosers, preset from the
// working settings and showing the preview picture, whose confirmed choice becomes the working
// settings. With "Select Multiple Effects" one chooser after another gives the passes their
// effects.
#include "app/LumivexM.h"

#include "collections/SlideRunEffects.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "imaging/PixDlgEffect.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixEffectShape.h"
#include "ui/Application.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"

#include <algorithm>
#include <exception>

namespace {

// The chooser's answer when the user confirms.
const int32_t ChooserOk = 100;
// The library's dialog option bits for each chooser.
const uint32_t SingleEffectFlags = 33554138;
const uint32_t MultipleEffectsFlags = 33553962;
const uint32_t TransitionFlags = 3834;
// The passes the pass list offers.
const int32_t FewestPasses = 2;
const int32_t MostPasses = 25;

void TellChooserFailed() {
    Application->MessageBox("Could not Initialize the Paint Dialog - Please Open another Picture File  ",
                            Application->Title(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void TSlideShowFeature::SetMultiEffectsArr(int32_t Value) {
    std::fill(MultiEffects.begin() + 1, MultiEffects.end(), Value);
}

int32_t TSlideShowFeature::PassListPasses() const {
    return std::max(Form.CMBSSPASS->ItemIndex(), 0) + FewestPasses;
}

void TSlideShowFeature::SetPassList(int32_t Passes) {
    const int32_t Index = std::clamp(Passes, FewestPasses, MostPasses) - FewestPasses;
    if (Index < Form.CMBSSPASS->Items()->Count()) Form.CMBSSPASS->SetItemIndex(Index);
}

void TSlideShowFeature::PresetPaintChooser() {
    TPixDlgEffect& D = *Form.PixDlgEffect1;
    const ::SlideShowSettings& S = SlideShow->Settings;
    D.EffectNumber = S.PaintEffect;
    D.EffectGrain = S.PaintGrain;
    D.EffectDelay = PaintDelay;
    D.EffectOption = S.PaintTransparency;
    D.EffectValue1 = S.PaintWandSize;
    D.EffectColor = static_cast<TColor>(S.PaintTransparentColor);
    D.EffectValue2 = static_cast<int32_t>(S.PaintWandColor);
}

void TSlideShowFeature::TakePaintChooser() {
    const TPixDlgEffect& D = *Form.PixDlgEffect1;
    ::SlideShowSettings& S = SlideShow->Settings;
    S.PaintEffect = D.EffectNumber;
    S.PaintGrain = D.EffectGrain;
    PaintDelay = D.EffectDelay;
    S.PaintTransparency = D.EffectOption;
    S.PaintWandSize = D.EffectValue1;
    S.PaintTransparentColor = static_cast<uint32_t>(D.EffectColor);
    S.PaintWandColor = static_cast<uint32_t>(D.EffectValue2);
}

void TSlideShowFeature::SlidePaintBtnClick(TObject*) {
    try {
        ChkImage5();
        PresetPaintChooser();
        Form.PixDlgEffect1->SetEnableMethodErrors(false);
        Form.PixDlgEffect1->SetPixImage(Form.Image5);
        if (Form.RDEFFECT2->Checked()) {
            ChooseEffectsPerPass();
            return;
        }
        Form.PixDlgEffect1->SetDialogFlags(SingleEffectFlags);
        if (Form.PixDlgEffect1->ShowGetEffectDlg(Form.Handle()) != ChooserOk) return;
        TakePaintChooser();
        SlideShow->Settings.MultipleEffects = false;
    } catch (const std::exception&) {
        TellChooserFailed();
    }
}

void TSlideShowFeature::ChooseEffectsPerPass() {
    const TSlideRepaintOff Repaint(*Form.Image5);
    // Passes holds the passes the table fills (the pass list's, or more when a chooser asked for
    // more than were left, at most 25); Remaining those still without an effect of this round;
    // Next the first of them.
    const int32_t Total = PassListPasses();
    int32_t Passes = Total, Remaining = Total, Next = 1;
    bool Chosen = false;
    Form.Image5->SetPaintMaxPasses(static_cast<uint32_t>(Total));
    Form.PixDlgEffect1->SetDialogFlags(MultipleEffectsFlags);
    while (Remaining > 0) {
        Form.PixDlgEffect1->EffectNumber = MultiEffects[static_cast<size_t>(Next)];
        Form.PixDlgEffect1->EffectMaxPasses = Remaining;
        if (Form.PixDlgEffect1->ShowGetEffectDlg(Form.Handle()) != ChooserOk) break;
        const int32_t Count = std::max(Form.PixDlgEffect1->EffectMaxPasses, 1);
        const int32_t Last = Next + Count - 1;
        if (Last > MostPasses) {
            Passes = MostPasses;
            Remaining = 0;
        } else if (Last > Total) {
            Passes = Last;
            Remaining = 0;
        } else {
            Remaining -= Count;
        }
        const int32_t Filled = Passes - Remaining;
        std::fill(MultiEffects.begin() + Next, MultiEffects.begin() + Filled + 1,
                  Form.PixDlgEffect1->EffectNumber);
        Next = Filled + 1;
        TakePaintChooser();
        SlideShow->Settings.MultipleEffects = true;
        Chosen = true;
    }
    if (!Chosen) return;
    // The pass list and the show's pass count follow the passes the table fills.
    SlideShow->Settings.PaintPasses = Passes;
    SetPassList(Passes);
    Form.Image5->SetPaintMaxPasses(static_cast<uint32_t>(Passes));
}

void TSlideShowFeature::SlideTranBtnClick(TObject*) {
    ::SlideShowSettings& S = SlideShow->Settings;
    try {
        ChkImage5();
        TPixDlgEffect& D = *Form.PixDlgEffect1;
        D.SetEnableMethodErrors(false);
        D.SetDialogFlags(TransitionFlags);
        D.SetPixImage(Form.Image5);
        D.EffectNumber = S.TransitionEffect;
        D.EffectGrain = S.TransitionGrain;
        D.EffectDelay = S.TransitionDelay;
        D.EffectOption = TransitionTransparency;
        D.EffectColor = static_cast<TColor>(TransitionTransparentColor);
        D.EffectValue1 = S.TransitionWandSize;
        D.EffectValue2 = static_cast<int32_t>(S.TransitionWandColor);
        D.TransitionStyle = S.TransitionStyle;
        D.GradientNumber = S.GradientStyle;
        D.PatternNumber = S.PatternStyle;
        // The chooser's first colour is the foreground (a pattern's lines, a gradient's start),
        // its second the background (as the show paints them, SlideRunEffects.h).
        D.TransitionColor1 = static_cast<TColor>(S.PatternForeColor);
        D.TransitionColor2 = static_cast<TColor>(S.PatternBackColor);
        D.TransitionSteps = S.GradientSteps;
        D.ExtraValue = static_cast<int32_t>(S.GradientStartColor);
        D.ExtraColor = static_cast<TColor>(S.GradientEndColor);
        if (D.ShowGetTransitionDlg(Form.Handle()) == ChooserOk) {
            S.TransitionEffect = D.EffectNumber;
            S.TransitionGrain = D.EffectGrain;
            S.TransitionDelay = D.EffectDelay;
            TransitionTransparency = D.EffectOption;
            TransitionTransparentColor = static_cast<uint32_t>(D.EffectColor);
            S.TransitionWandSize = D.EffectValue1;
            S.TransitionWandColor = static_cast<uint32_t>(D.EffectValue2);
            // The style kind, the pattern and the gradient are kept as chosen.
            S.TransitionStyle = static_cast<uint8_t>(std::clamp(D.TransitionStyle, 0, 2));
            S.PatternStyle = static_cast<uint8_t>(std::clamp(D.PatternNumber, 0, 7));
            S.GradientStyle = D.GradientNumber;
            S.PatternForeColor = static_cast<uint32_t>(D.TransitionColor1);
            S.PatternBackColor = static_cast<uint32_t>(D.TransitionColor2);
            S.GradientSteps = D.TransitionSteps;
        }
    } catch (const std::exception&) {
        TellChooserFailed();
    }
    if (Pix_EfxIsNone(S.TransitionEffect)) S.TransitionStyle = 0;
}
