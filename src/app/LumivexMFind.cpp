// Finding files by type or pattern: the Find button opens the find dialog and starts a search
// on a worker thread; Find Next searches the same pattern again from where the last search
// stopped. A press while a search runs asks it to stop; the search counts as running until its
// end notice arrives, so no second search ever starts beside it.
#include "app/LumivexM.h"

#include "app/FindFile.h"
#include "app/FindThrd.h"
#include "app/Globals.h"
#include "app/LumivexMParts.h"
#include "rtl/SysUtils.h"
#include "shell/DcFileFinder.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Menus.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/StdCtrls.h"

namespace LumivexMFindImpl {

// The filter that shows whatever a typed pattern finds.
constexpr int32_t TypedFilterIndex = FilterCount - 1;

void SetFindGlyph(TLumivex1& Form, const char* File) { Form.TFindBtn->SetGlyph(LoadBmpsFile(File).get()); }

// The file list shows Folder with the filter of FilterIndex (a typed pattern shows itself).
void ShowFoundFolder(TLumivex1& Form, const std::string& Pattern, int32_t FilterIndex, const std::string& Folder) {
    const std::string Filter = FilterIndex == TypedFilterIndex ? Pattern : Form.FilterPattern(FilterIndex);
    Form.CMBFILTER->SetItemIndex(FilterIndex);
    Form.NavShList1->SetFileFilter(Filter);
    ::FilterPattern = Filter;
    Form.ThumbsStale = true;
    Form.NavShList1->Folder()->SetPathName(Folder);
}

// The end notice of a search: the search buttons as they were (first, so that a folder that
// cannot be shown leaves no search marked running), then the hit's folder shown.
void FindFileEnd(TLumivex1& Form, const std::string& Pattern, int32_t FilterIndex, const TFindResult& Result) {
    Screen->SetCursor(crDefault);
    Globals().SearchRunning = false;
    SetFindGlyph(Form, "search16_h.bmp");
    Form.TFindNextBtn->SetEnabled(true);
    if (Result.End == TFindEnd::Found) ShowFoundFolder(Form, Pattern, FilterIndex, Result.Folder);
    ::FilterIndex = Form.CMBFILTER->ItemIndex();
    Form.SetCaption(Form.MessageCaption + "  -  " + Form.NavShList1->Folder()->GetPathName());
    if (Result.End == TFindEnd::Found) Form.ThumbsFollowListFolder();
    if (Result.End == TFindEnd::NotFound)
        Application->MessageBox("No more files matching " + Pattern +
                                    " were found. The next search starts again from the beginning.",
                                Application->Title(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace LumivexMFindImpl

void TLumivex1::ConnectFind() {
    TFindBtn->OnClick = [this](TObject* Sender) { TFindBtn2Click(Sender); };
    MenuItem(this, "Find1")->OnClick = [this](TObject* Sender) { TFindBtn2Click(Sender); };
    TFindNextBtn->OnClick = [this](TObject* Sender) { TFindNextBtn2Click(Sender); };
    MenuItem(this, "FindNext1")->OnClick = [this](TObject* Sender) { TFindNextBtn2Click(Sender); };
}

void TLumivex1::TFindBtn2Click(TObject*) {
    // While a search runs the button shows Stop: a press stops it, with no dialog first.
    if (Globals().SearchRunning) return FindFile(SearchText);
    if (FindFile1->ShowModal() != mrOk) return;
    SearchText = Trim(FindPattern);
    if (!SearchText.empty()) FindFile(SearchText);
}

void TLumivex1::TFindNextBtn2Click(TObject*) { FindFile(SearchText); }

void TLumivex1::FindFile(const std::string& Pattern) {
    using namespace LumivexMFindImpl;
    TGlobals& G = Globals();
    if (G.SearchRunning) {
        // The running search sees the request before its next step; its end notice restores
        // the buttons.
        G.CancelRequest = true;
        return;
    }
    const TFindRule Rule = TFindRule::FromPattern(Pattern);
    if (Rule.Names.empty()) return;
    if (!FileSearch) FileSearch = std::make_shared<TFileSearch>(*DcWildFileFinder1);
    if (FindFromBeginning) FileSearch->Restart(FindRootFolder);
    FindFromBeginning = false;
    G.CancelRequest = false;
    G.FindPattern = Pattern;
    G.SearchRunning = true;
    SetFindGlyph(*this, "Stop.bmp");
    TFindNextBtn->SetEnabled(false);
    Screen->SetCursor(crAppStart);
    SetCaption(MessageCaption + "         - Searching - ");
    const int32_t Index = FindFilterIndex;
    try {
        FileSearch->Start(Rule, G.CancelRequest, [this, Pattern, Index](const TFindResult& Result) {
            FindFileEnd(*this, Pattern, Index, Result);
        });
    } catch (...) {
        FindFileEnd(*this, Pattern, Index, {TFindEnd::Cancelled, {}});
        throw;
    }
}
