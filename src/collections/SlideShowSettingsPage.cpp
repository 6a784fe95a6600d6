// The slide show settings the Slide Show page edits itself (seconds, passes, single or multiple
// effects, omit frame) and the page's showing of the saved settings. These settings have one
// value, so they go into both the working and the saved copy.
#include "app/LumivexM.h"

#include "app/Globals.h"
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

void TLumivex1::InitSSVariables() {
    SlideShowSaved = ::SlideShowSettings::NewShow();
    SlideShowSettings = SlideShowSaved;
    Globals().RunSavedShow = false;
    ShowSlideShowSettings();
    SetMultiEffectsArr(SlideShowSettings.TransitionEffect);
}

void TLumivex1::MoveSlideShowWork() { SlideShowSaved = SlideShowSettings; }

void TLumivex1::ShowSlideShowSettings() {
    const ::SlideShowSettings& S = SlideShowSaved;
    CMBSSTIME->SetItemIndex(ListIndexOf(CMBSSTIME, S.SecondsPerPicture, 1));
    CMBSSPASS->SetItemIndex(ListIndexOf(CMBSSPASS, S.PaintPasses, 2));
    CHKOMIT->SetChecked(S.OmitFrame);
    Busy = true;
    (S.MultipleEffects ? RDEFFECT2 : RDEFFECT1)->SetChecked(true);
    Busy = false;
    const std::pair<TEdit*, uint32_t> Swatches[] = {
        {SSText0, S.FrameColor},
        {SSText1, S.FrameInnerHiliteColor},
        {SSText2, S.FrameOuterHiliteColor},
        {SSText3, S.FrameInnerShadowColor},
        {SSText4, S.FrameOuterShadowColor},
    };
    for (auto [Swatch, Color] : Swatches) Swatch->SetColor(static_cast<TColor>(Color));
    SSFrameScroll->SetPosition(S.FrameThickness);
    SSInnerScroll->SetPosition(S.FrameInnerThickness);
    SSOuterScroll->SetPosition(S.FrameOuterThickness);
}

void TLumivex1::CMBSSTIMEChange(TObject*) {
    if (CMBSSTIME->ItemIndex() < 0) return;
    SlideShowSettings.SecondsPerPicture = SlideShowSaved.SecondsPerPicture = CMBSSTIME->ItemIndex() + 1;
}

void TLumivex1::CMBSSPASSChange(TObject*) {
    if (CMBSSPASS->ItemIndex() < 0) return;
    SlideShowSettings.PaintPasses = SlideShowSaved.PaintPasses = CMBSSPASS->ItemIndex() + 2;
}

void TLumivex1::RDEFFECT1Click(TObject*) {
    if (Busy) return;
    Busy = true;
    RDEFFECT2->SetChecked(!RDEFFECT1->Checked());
    Busy = false;
    SlideShowSettings.MultipleEffects = SlideShowSaved.MultipleEffects = false;
}

void TLumivex1::RDEFFECT2Click(TObject*) {
    if (Busy) return;
    Busy = true;
    RDEFFECT1->SetChecked(!RDEFFECT2->Checked());
    Busy = false;
    SlideShowSettings.MultipleEffects = SlideShowSaved.MultipleEffects = true;
}

void TLumivex1::CHKOMITClick(TObject*) {
    SlideShowSettings.OmitFrame = SlideShowSaved.OmitFrame = CHKOMIT->Checked();
}
