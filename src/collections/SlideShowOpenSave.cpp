// Saving and opening the builder's show as a *.Sls file, and running a show from the page and
// the Slide Show menu.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/ReplaceQuestion.h"
#include "app/UserStore.h"
#include "collections/SLSRun.h"
#include "collections/SlideShowFeature.h"
#include "collections/SlideShowState.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

namespace {

// Both dialogs start in the user's SlideShow folder and show the show files in any case of
// their extension.
void PrepareShowDialog(TOpenDialog* Dialog, const std::string& Title, const std::string& UserFolder,
                       TOpenOptions Options) {
    Dialog->SetTitle(Title);
    Dialog->SetFilter(SlideShowFileFilter);
    Dialog->SetFilterIndex(1);
    Dialog->SetDefaultExt("Sls");
    Dialog->SetInitialDir(JoinPath(UserFolder, "SlideShow"));
    Dialog->SetFileName("");
    Dialog->SetOptions(ofHideReadOnly | ofEnableSizing | Options);
}

// Runs the runner modally with its mode flags set, clearing them afterwards on every way out.
void RunShow(bool SavedShow) {
    if (!SLSRun1) return;
    TGlobals& G = Globals();
    struct TModeFlags {
        TGlobals& G;
        ~TModeFlags() { G.RunSavedShow = G.RunOnFolder = false; }
    } Flags{G};
    G.RunSavedShow = SavedShow;
    G.RunOnFolder = !SavedShow;
    SLSRun1->ShowModal();
}

}  // namespace

void TSlideShowFeature::WriteSlideShow() {
    PrepareShowDialog(Form.SaveDialog1, "Save Current Slide Show", Form.UserFolder, ofPathMustExist);
    if (!Form.SaveDialog1->Execute()) return;
    const std::string FileName = Form.SaveDialog1->FileName();
    // A show that was not read whole asks its own question, which keeps the old file.
    std::optional<TAskedTarget> Agreed;
    if (SlideShowStore.Unsettled(FileName)) {
        if (!SlideShowStore.MayWrite(FileName)) return;
    } else if (const std::optional<TWriteIdentity> Asked = MayReplace(FileName)) {
        Agreed.emplace(FileName, *Asked);
    } else {
        return;
    }
    MoveSlideShowWork();
    CheckMediaIndex();
    try {
        WriteSlideShowFile(FileName, ListedSlideShow());
    } catch (const std::exception& E) {
        Application->MessageBox("The slide show could not be saved:\n" + ExceptionText(E), "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    SlideShowFileName = FileName;
    SlideShowToRun = FileName;
}

void TSlideShowFeature::SlideOpenBtnClick(TObject*) {
    PrepareShowDialog(Form.OpenDialog1, "Open Current Slide Show", Form.UserFolder, ofFileMustExist);
    if (!Form.OpenDialog1->Execute()) return;
    const std::string FileName = Form.OpenDialog1->FileName();
    SlideShowFile Show{SlideShow->Saved, {}, {}};
    size_t NoPath = 0;
    try {
        NoPath = ReadSlideShowForBuilder(FileName, Show);
    } catch (const std::exception& E) {
        Application->MessageBox("The slide show could not be opened:\n" + ExceptionText(E), "",
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    SlideShowStore.Read(FileName, NoPath == 0 ? std::string()
                                              : IntToStr(static_cast<int64_t>(NoPath)) +
                                                    (NoPath == 1 ? " line is no path and is" : " lines are no path and are") +
                                                    " not shown.");
    SlideShowFileName = FileName;
    SlideShowToRun = FileName;
    FillSlideShowList(Show);
    // The working copy too: the effect settings read stay what the next save writes, also when
    // no preview picture takes them over.
    SlideShow->Saved = Show.Settings;
    SlideShow->Settings = SlideShow->Saved;
    ShowSlideShowSettings();
    Form.TreeView1->SetSelected(Form.TreeView1->Items()->Item(1));
    // The selected entry, when it is a picture, becomes the preview picture.
    TreeView1DblClick(Form.TreeView1);
}

void TSlideShowFeature::SlideRunBtnClick(TObject*) {
    RunShow(true);
}

void TSlideShowFeature::RunSlideShowonCurrentFolder1Click(TObject*) {
    RunShow(false);
}

void TSlideShowFeature::CreateSlideShow1Click(TObject*) {
    Form.PageControl1->SetActivePage(Form.TabSheet4);
}
