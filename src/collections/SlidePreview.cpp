// The slide show page's preview picture: loading it, giving the working effect settings their
// start values, and trying the effects on it as the show will paint them.
#include "app/LumivexM.h"

#include "buttons/KitSpeedButton.h"
#include "collections/SlideRunEffects.h"
#include "collections/SlideShowState.h"
#include "imaging/PixErr.h"
#include "imaging/PixMain.h"
#include "ui/Application.h"
#include "ui/ComCtrlsTreeView.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <algorithm>
#include <exception>

void TLumivex1::ConnectSlidePreview() {
    Image5->SetBorderStyle(bsSingle);
    Image5->SetPaintSizeMode(smStretch);
    Image5->OnDblClick = [this](TObject* Sender) { Image5DblClick(Sender); };
    TreeView1->OnDblClick = [this](TObject* Sender) { TreeView1DblClick(Sender); };
    SlidePaintBtn->SetHint("Set Up Paint Effect when loading Picture in Slide Show");
    SlidePaintBtn->SetShowHint(true);
    SlidePaintBtn->OnClick = [this](TObject* Sender) { SlidePaintBtnClick(Sender); };
    SlideTranBtn->SetHint("Set Up Transaction Effect when loading Picture in Slide Show");
    SlideTranBtn->SetShowHint(true);
    SlideTranBtn->OnClick = [this](TObject* Sender) { SlideTranBtnClick(Sender); };
    SlideViewBtn->OnClick = [this](TObject* Sender) { SlideViewBtnClick(Sender); };
    SlideVwOpenBtn->OnClick = [this](TObject* Sender) { SlideVwOpenBtnClick(Sender); };
    ConnectSlideFrame();
}

bool TLumivex1::OpenImage5(const std::string& Path) {
    try {
        Image5->SetEnableMethodErrors(true);
        if (Image5->Load(Path, 0, 1, -1) != 1) throw EPixImageError(Image5->ErrorText());
        SlidePreviewFile = Path;
        SSInitImage();
        return true;
    } catch (const std::exception&) {
        Application->MessageBox("Could not Open the Picture File", Application->Title(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
}

void TLumivex1::SSInitImage() {
    Image5->SetPaintSizeMode(smStretch);
    // The working settings, which opening a show sets from its file and the choosers change, give
    // values never chosen a start; a transition value never set takes the paint effect's.
    ::SlideShowSettings& Work = SlideShow->Settings;
    if (Work.PaintEffect == 0) Work.PaintEffect = 13001;
    if (Work.TransitionEffect == 0) Work.TransitionEffect = 4000;
    if (Work.TransitionStyle == 0) Work.TransitionStyle = 1;
    if (Work.PaintGrain == 0) Work.PaintGrain = 5;
    if (Work.PaintWandSize == 0) Work.PaintWandSize = 5;
    if (Work.PaintWandColor == 0) Work.PaintWandColor = 255;
    if (PaintDelay == 0) PaintDelay = 10;
    if (Work.PaintPasses < 0) Work.PaintPasses = 0;
    if (Work.TransitionDelay == 0) Work.TransitionDelay = PaintDelay;
    if (Work.TransitionGrain == 0) Work.TransitionGrain = Work.PaintGrain;
    if (Work.TransitionWandSize == 0) Work.TransitionWandSize = Work.PaintWandSize;
    if (Work.TransitionWandColor == 0) Work.TransitionWandColor = Work.PaintWandColor;
    if (TransitionTransparentColor == 0) TransitionTransparentColor = Work.PaintTransparentColor;
    SetPassList(Work.PaintPasses);
    MultiEffects.fill(Work.PaintEffect);
    Busy = true;
    RDEFFECT1->SetChecked(!Work.MultipleEffects);
    RDEFFECT2->SetChecked(Work.MultipleEffects);
    Busy = false;
    Image5->SetAutoRepaint(false);
    Image5->SetEffectDelay(0);
    Image5->SetTransitionEffect(1000);
    Image5->SetPaintEffect(1000);
    Image5->SetPaintMaxPasses(1);
    Image5->SetPaintPass(1);
    Image5->SetAutoRepaint(true);
    if (Work.SecondsPerPicture >= 1 && Work.SecondsPerPicture <= CMBSSTIME->Items()->Count())
        CMBSSTIME->SetItemIndex(Work.SecondsPerPicture - 1);
}

void TLumivex1::ChkImage5() {
    if (Image5->ImageAllocated()) return;
    TTreeNode* Pictures = TreeView1->Items()->GetFirstNode();
    TTreeNode* First = Pictures ? Pictures->getFirstChild() : nullptr;
    if (!First) return;
    First->SetSelected(true);
    OpenImage5(First->Text());
}

void TLumivex1::TreeView1DblClick(TObject*) {
    TTreeNode* Node = TreeView1->Selected();
    if (Node && Node->Parent() && Node->Parent() == TreeView1->Items()->GetFirstNode()) OpenImage5(Node->Text());
}

void TLumivex1::SlideViewBtnClick(TObject*) { SSViewBtn_Click(); }

void TLumivex1::SSViewBtn_Click() {
    if (StartingUp) return;
    ChkImage5();
    if (!Image5->ImageAllocated()) {
        Application->MessageBox("The effects are tried on a picture: add one to the Slide Show, or load one with the "
                                "button below this one.",
                                Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    try {
        Image5->SetEnableProgressEvent(false);
        Image5->SetEnableProgressEvent(true);
        const ::SlideShowSettings& S = SlideShow->Settings;
        ApplySlideEffects(*Image5, S, S.MultipleEffects ? static_cast<uint32_t>(std::max(S.PaintPasses, 1)) : 1u);
    } catch (const std::exception&) {
        // An effect the control refuses leaves the preview as it was.
    }
}

void TLumivex1::SlideVwOpenBtnClick(TObject*) {
    std::string Path;
    OpenPictDialog(Path);
    if (!Path.empty()) OpenImage5(Path);
}

void TLumivex1::Image5DblClick(TObject*) {
    Image5->SetPaintSizeMode(Image5->PaintSizeMode() == smNormal ? smStretch : smNormal);
}
