// The slide show settings the Slide Show page edits itself (seconds, passes, single or multiple
// effects, omit frame) and the page's showing of the saved settings. These settings have one
// value, so they go into both the working and the saved copy.
#include "app/LumivexM.h"

#include "app/Globals.h"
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

void TLumivex1::InitSSVariables() {
    SlideShow->Saved = ::SlideShowSettings::NewShow();
    SlideShow->Settings = SlideShow->Saved;
    Globals().RunSavedShow = false;
    ShowSlideShowSettings();
    SetMultiEffectsArr(SlideShow->Settings.TransitionEffect);
}

void TLumivex1::MoveSlideShowWork() { SlideShow->Saved = SlideShow->Settings; }

void TLumivex1::ShowSlideShowSettings() {
    const ::SlideShowSettings& S = SlideShow->Saved;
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
    SlideShow->Settings.SecondsPerPicture = SlideShow->Saved.SecondsPerPicture = CMBSSTIME->ItemIndex() + 1;
}

void TLumivex1::CMBSSPASSChange(TObject*) {
    if (CMBSSPASS->ItemIndex() < 0) return;
    SlideShow->Settings.PaintPasses = SlideShow->Saved.PaintPasses = CMBSSPASS->ItemIndex() + 2;
}

void TLumivex1::RDEFFECT1Click(TObject*) {
    if (Busy) return;
    Busy = true;
    RDEFFECT2->SetChecked(!RDEFFECT1->Checked());
    Busy = false;
    SlideShow->Settings.MultipleEffects = SlideShow->Saved.MultipleEffects = false;
}

void TLumivex1::RDEFFECT2Click(TObject*) {
    if (Busy) return;
    Busy = true;
    RDEFFECT1->SetChecked(!RDEFFECT2->Checked());
    Busy = false;
    SlideShow->Settings.MultipleEffects = SlideShow->Saved.MultipleEffects = true;
}

void TLumivex1::CHKOMITClick(TObject*) {
    SlideShow->Settings.OmitFrame = SlideShow->Saved.OmitFrame = CHKOMIT->Checked();
}
