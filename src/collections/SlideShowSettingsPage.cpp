// The slide show settings the Slide Show page edits itself (seconds, passes, single or multiple
// effects, omit frame) and the page's showing of the saved settings. These settings have one
// value, so they go into both the working and the saved copy.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "ui/StdCtrls.h"

namespace {

// The list's index for Value when Value - Offset is one of its items; else the first item when
// Value is below them, no item when above.
int ListIndexOf(const TComboBox* List, int32_t Value, int32_t Offset) {
    const int64_t Index = int64_t{Value} - Offset;
    if (Index < 0) return 0;
    return Index < List->Items()->Count() ? static_cast<int>(Index) : -1;
}

}  // namespace

void TSlideShowFeature::InitSSVariables() {
    SlideShow->Saved = ::SlideShowSettings::NewShow();
    SlideShow->Settings = SlideShow->Saved;
    Globals().RunSavedShow = false;
    ShowSlideShowSettings();
    SetMultiEffectsArr(SlideShow->Settings.TransitionEffect);
}

void TSlideShowFeature::MoveSlideShowWork() {
    SlideShow->Saved = SlideShow->Settings;
}

void TSlideShowFeature::ShowSlideShowSettings() {
    const ::SlideShowSettings& S = SlideShow->Saved;
    Form.CMBSSTIME->SetItemIndex(ListIndexOf(Form.CMBSSTIME, S.SecondsPerPicture, 1));
    Form.CMBSSPASS->SetItemIndex(ListIndexOf(Form.CMBSSPASS, S.PaintPasses, 2));
    Form.CHKOMIT->SetChecked(S.OmitFrame);
    Form.Busy = true;
    (S.MultipleEffects ? Form.RDEFFECT2 : Form.RDEFFECT1)->SetChecked(true);
    Form.Busy = false;
    const std::pair<TEdit*, uint32_t> Swatches[] = {
        {Form.SSText0, S.FrameColor},
        {Form.SSText1, S.FrameInnerHiliteColor},
        {Form.SSText2, S.FrameOuterHiliteColor},
        {Form.SSText3, S.FrameInnerShadowColor},
        {Form.SSText4, S.FrameOuterShadowColor},
    };
    for (auto [Swatch, Color] : Swatches) Swatch->SetColor(static_cast<TColor>(Color));
    Form.SSFrameScroll->SetPosition(S.FrameThickness);
    Form.SSInnerScroll->SetPosition(S.FrameInnerThickness);
    Form.SSOuterScroll->SetPosition(S.FrameOuterThickness);
}

void TSlideShowFeature::CMBSSTIMEChange(TObject*) {
    if (Form.CMBSSTIME->ItemIndex() < 0) return;
    SlideShow->Settings.SecondsPerPicture = SlideShow->Saved.SecondsPerPicture =
        Form.CMBSSTIME->ItemIndex() + 1;
}

void TSlideShowFeature::CMBSSPASSChange(TObject*) {
    if (Form.CMBSSPASS->ItemIndex() < 0) return;
    SlideShow->Settings.PaintPasses = SlideShow->Saved.PaintPasses = Form.CMBSSPASS->ItemIndex() + 2;
}

void TSlideShowFeature::RDEFFECT1Click(TObject*) {
    if (Form.Busy) return;
    Form.Busy = true;
    Form.RDEFFECT2->SetChecked(!Form.RDEFFECT1->Checked());
    Form.Busy = false;
    SlideShow->Settings.MultipleEffects = SlideShow->Saved.MultipleEffects = false;
}

void TSlideShowFeature::RDEFFECT2Click(TObject*) {
    if (Form.Busy) return;
    Form.Busy = true;
    Form.RDEFFECT1->SetChecked(!Form.RDEFFECT2->Checked());
    Form.Busy = false;
    SlideShow->Settings.MultipleEffects = SlideShow->Saved.MultipleEffects = true;
}

void TSlideShowFeature::CHKOMITClick(TObject*) {
    SlideShow->Settings.OmitFrame = SlideShow->Saved.OmitFrame = Form.CHKOMIT->Checked();
}
