// The slide show page's preview picture: loading it, giving the working effect settings their
// start values, and trying the effects on it as the show will paint them.
#include "app/LumivexM.h"

#include "buttons/KitSpeedButton.h"
#include "collections/SlideRunEffects.h"
#include "collections/SlideShowFeature.h"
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

void ConnectSlidePreview(TLumivex1& Form) {
    SlideShowOf(Form).ConnectSlidePreview();
}

// The handlers capture this, so the feature must live as long as the controls can still raise
// these events.
void TSlideShowFeature::ConnectSlidePreview() {
    Form.Image5->SetBorderStyle(bsSingle);
    Form.Image5->SetPaintSizeMode(smStretch);
    Form.Image5->OnDblClick = [this](TObject* Sender) { Image5DblClick(Sender); };
    Form.TreeView1->OnDblClick = [this](TObject* Sender) { TreeView1DblClick(Sender); };
    Form.SlidePaintBtn->SetHint("Set Up Paint Effect when loading Picture in Slide Show");
    Form.SlidePaintBtn->SetShowHint(true);
    Form.SlidePaintBtn->OnClick = [this](TObject* Sender) { SlidePaintBtnClick(Sender); };
    Form.SlideTranBtn->SetHint("Set Up Transition Effect when loading Picture in Slide Show");
    Form.SlideTranBtn->SetShowHint(true);
    Form.SlideTranBtn->OnClick = [this](TObject* Sender) { SlideTranBtnClick(Sender); };
    Form.SlideViewBtn->OnClick = [this](TObject* Sender) { SlideViewBtnClick(Sender); };
    Form.SlideVwOpenBtn->OnClick = [this](TObject* Sender) { SlideVwOpenBtnClick(Sender); };
    ConnectSlideFrame();
}

// True means the picture is loaded and the working settings have their start values. After a
// failed load SlidePreviewFile keeps its former path and SSInitImage is not run.
bool TSlideShowFeature::OpenImage5(const std::string& Path) {
    try {
        Form.Image5->SetEnableMethodErrors(true);
        // A result other than 1 is turned into an exception, so it ends in the same notice as an
        // error the control throws itself.
        if (Form.Image5->Load(Path, 0, 1, -1) != 1) throw EPixImageError(Form.Image5->ErrorText());
        SlidePreviewFile = Path;
        SSInitImage();
        return true;
    } catch (const std::exception&) {
        Application->MessageBox("Could not Open the Picture File", Application->Title(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
}

void TSlideShowFeature::SSInitImage() {
    Form.Image5->SetPaintSizeMode(smStretch);
    // The working settings, which opening a show sets from its file and the choosers change, give
    // values never chosen a start; a transition value never set takes the paint effect's.
    ::SlideShowSettings& Work = SlideShow->Settings;
    // Zero counts as never chosen from here on, so a setting stored as 0 is replaced too.
    // PaintPasses is the exception: 0 is kept and only a negative value is raised to it.
    if (Work.PaintEffect == 0) Work.PaintEffect = 13001;
    if (Work.TransitionEffect == 0) Work.TransitionEffect = 4000;
    if (Work.TransitionStyle == 0) Work.TransitionStyle = 1;
    if (Work.PaintGrain == 0) Work.PaintGrain = 5;
    if (Work.PaintWandSize == 0) Work.PaintWandSize = 5;
    if (Work.PaintWandColor == 0) Work.PaintWandColor = 255;
    if (PaintDelay == 0) PaintDelay = 10;
    if (Work.PaintPasses < 0) Work.PaintPasses = 0;
    // These lines must follow the paint defaults they copy. With both grains 0, PaintGrain becomes
    // 5 first and TransitionGrain then takes 5; with a PaintGrain of 8 it takes 8.
    if (Work.TransitionDelay == 0) Work.TransitionDelay = PaintDelay;
    if (Work.TransitionGrain == 0) Work.TransitionGrain = Work.PaintGrain;
    if (Work.TransitionWandSize == 0) Work.TransitionWandSize = Work.PaintWandSize;
    if (Work.TransitionWandColor == 0) Work.TransitionWandColor = Work.PaintWandColor;
    if (TransitionTransparentColor == 0) TransitionTransparentColor = Work.PaintTransparentColor;
    SetPassList(Work.PaintPasses);
    // Every slot gets the one paint effect, replacing what was there, so each loaded preview
    // picture starts the list anew. PaintEffect has its default by now and cannot be 0.
    MultiEffects.fill(Work.PaintEffect);
    Form.Busy = true;
    Form.RDEFFECT1->SetChecked(!Work.MultipleEffects);
    Form.RDEFFECT2->SetChecked(Work.MultipleEffects);
    Form.Busy = false;
    // Repainting is off while the effect properties change, so the control does not repaint
    // between them, and it comes back on after the last. Only the control is reset here: the
    // chosen effects stay in Work until SSViewBtn_Click applies them.
    Form.Image5->SetAutoRepaint(false);
    Form.Image5->SetEffectDelay(0);
    Form.Image5->SetTransitionEffect(1000);
    Form.Image5->SetPaintEffect(1000);
    Form.Image5->SetPaintMaxPasses(1);
    Form.Image5->SetPaintPass(1);
    Form.Image5->SetAutoRepaint(true);
    // The list's items stand for 1 second upwards, so 5 seconds selects index 4. A value of 0 or
    // beyond the last item leaves the selection alone.
    if (Work.SecondsPerPicture >= 1 && Work.SecondsPerPicture <= Form.CMBSSTIME->Items()->Count())
        Form.CMBSSTIME->SetItemIndex(Work.SecondsPerPicture - 1);
}

// Loads the first picture under the tree's first node, but only when the preview is empty. The
// tree may hold no picture and the load may fail, so the caller has to check ImageAllocated again.
void TSlideShowFeature::ChkImage5() {
    if (Form.Image5->ImageAllocated()) return;
    TTreeNode* Pictures = Form.TreeView1->Items()->GetFirstNode();
    TTreeNode* First = Pictures ? Pictures->getFirstChild() : nullptr;
    if (!First) return;
    First->SetSelected(true);
    OpenImage5(First->Text());
}

void TSlideShowFeature::TreeView1DblClick(TObject*) {
    TTreeNode* Node = Form.TreeView1->Selected();
    // Only direct children of the first top-level node are pictures. The parent is tested for null
    // first, since a top-level node has none and must not count as a match.
    if (Node && Node->Parent() && Node->Parent() == Form.TreeView1->Items()->GetFirstNode())
        OpenImage5(Node->Text());
}

void TSlideShowFeature::SlideViewBtnClick(TObject*) {
    SSViewBtn_Click();
}

// Tries the working settings on the preview, fetching a picture through ChkImage5 if there is
// none. It does nothing during start-up, so no notice comes up then.
void TSlideShowFeature::SSViewBtn_Click() {
    if (StartingUp) return;
    ChkImage5();
    if (!Form.Image5->ImageAllocated()) {
        Application->MessageBox("The effects are tried on a picture: add one to the Slide Show, or load one with the "
                                "button below this one.",
                                Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    try {
        Form.Image5->SetEnableProgressEvent(false);
        Form.Image5->SetEnableProgressEvent(true);
        const ::SlideShowSettings& S = SlideShow->Settings;
        // With multiple effects on, 3 passes give 3 and 0 gives 1; with them off it is 1 whatever
        // PaintPasses holds. The maximum is taken before the cast, so a negative count cannot turn
        // into a huge one.
        ApplySlideEffects(*Form.Image5, S,
                          S.MultipleEffects ? static_cast<uint32_t>(std::max(S.PaintPasses, 1)) : 1u);
    } catch (const std::exception&) {
        // An effect the control refuses leaves the preview as it was.
    }
}

void TSlideShowFeature::SlideVwOpenBtnClick(TObject*) {
    std::string Path;
    Form.OpenPictDialog(Path);
    // A path still empty after the dialog means there is nothing to load, and the preview keeps
    // its picture.
    if (!Path.empty()) OpenImage5(Path);
}

void TSlideShowFeature::Image5DblClick(TObject*) {
    // Any mode but smNormal switches to smNormal. The choice lasts until the next successful load,
    // when SSInitImage sets stretching again.
    Form.Image5->SetPaintSizeMode(Form.Image5->PaintSizeMode() == smNormal ? smStretch : smNormal);
}
