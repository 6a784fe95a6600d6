/*
 * Builds the window that joins video clips and runs the join from it. ListBox1 holds the working
 * data: the list buttons edit its paths, and Clips reads them out in order when a join starts.
 * OKBtn1Click checks the list, asks for a target and passes it to JoinClips, which hooks the
 * joiner's events before starting it. JoinComplete or JoinFailed then gives the controls back and
 * reports the result. Closing the window by whatever route passes through FormClose, which stops
 * the joiner.
 */
#include "app/AddVidClps.h"

#include "app/ColorScheme.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/ReplaceQuestion.h"
#include "buttons/KitSpeedButton.h"
#include "platform/media/ClipJoiner.h"
#include "platform/media/MediaTargetFormats.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsRange.h"
#include "ui/CommonDialogs.h"
#include "ui/GraphicsBitmap.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

TAddVidClps1* AddVidClps1 = nullptr;

namespace AddVidClpsImpl {

// The filters of the folder view, the last one all three kinds; the save dialog's filter.
const char* const ClipFilters[] = {"*.AVI", "*.MPG", "*.WMV", "*.AVI;*.MPG;*.WMV"};
// Pairs of label and mask, which the dialog counts from 1: 1 is AVI, 2 is MPG, 3 is WMV and 4 is
// all of them. WithVideoExtension relies on this order.
const char* const SaveFilter = "AVI File|*.AVI|MPG File|*.MPG|WMV File|*.WMV|Video Files|*.AVI;*.MPG;*.WMV";

// Ties a button's field to its name, hint and handler through member pointers, so that the
// constructor, ShowJoining and FormResize can loop over one table.
struct TListButton {
    TKitSpeedButton* TAddVidClps1::*Field;
    const char* Name;
    const char* Hint;
    void (TAddVidClps1::*Click)(TObject*);
};

// The rows run from top to bottom on the form. A new row also needs its field and handler in the
// class and a glyph file named after it.
const TListButton ListButtons[] = {
    {&TAddVidClps1::SSAddFileBtn, "SSAddFileBtn", "Add the Selected File to the List", &TAddVidClps1::SSAddFileBtnClick},
    {&TAddVidClps1::SSDelFileBtn, "SSDelFileBtn", "Remove the Selected Clip", &TAddVidClps1::SSDelFileBtnClick},
    {&TAddVidClps1::SSDelAllBtn, "SSDelAllBtn", "Remove All Clips", &TAddVidClps1::SSDelAllBtnClick},
    {&TAddVidClps1::SSUpBtn, "SSUpBtn", "Move the Selected Clip Up", &TAddVidClps1::SSUpBtnClick},
    {&TAddVidClps1::SSDownBtn, "SSDownBtn", "Move the Selected Clip Down", &TAddVidClps1::SSDownBtnClick},
};

// The space the clip list leaves on the panel for the folder view and its buttons.
constexpr int ListMargin = 250;

// The chosen name with the extension of the chosen filter when it has none we write.
std::string WithVideoExtension(const std::string& Name, int FilterIndex) {
    // A name with a known extension in any case is kept whole. An unknown extension is not
    // replaced: the new one goes after it.
    if (MediaTargetFormatOf(UpperCase(ExtractFileExt(Name)))) return Name;
    // Filters 1 to 3 become table indexes 0 to 2. Filter 4, all kinds, names no single format and
    // so falls back to index 0, like any other value.
    const int Kind = FilterIndex >= 1 && FilterIndex <= 3 ? FilterIndex - 1 : 0;
    return Name + MediaTargetFormats[Kind].Ext;
}

}  // namespace AddVidClpsImpl

// The joiner is made before the body runs, because the body already hooks its progress event.
TAddVidClps1::TAddVidClps1(TComponent* AOwner) : TForm(AOwner), FJoiner(std::make_unique<TClipJoiner>()) {
    using namespace AddVidClpsImpl;
    SetName("AddVidClps1");
    SetCaption("Concatenate Video Clips");
    SetFormStyle(fsStayOnTop);
    SetClientWidth(394);
    SetClientHeight(348);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 394, 348);
    Frame1->SetAlign(alClient);
    NavShTree1 = NewControl<TNavShellTree>(this, "NavShTree1", Frame1, 6, 6, 180, 150);
    NavShList1 = NewControl<TNavShellList>(this, "NavShList1", Frame1, 6, 160, 180, 150,
                                           [](TNavShellList* List) { List->SetViewStyle(vsReport); });
    NavShTree1->SetShellList(NavShList1);
    CMBFILTER = NewControl<TComboBox>(this, "CMBFILTER", Frame1, 6, 316, 180, 22,
                                      [](TComboBox* C) { C->SetStyle(csDropDownList); });
    CMBFILTER->SetHint("Select Filter for Selected Folder");
    CMBFILTER->SetShowHint(true);
    Label1 = NewControl<TLabel>(this, "Label1", Frame1, 194, 6, 144, 16);
    Label1->SetCaption("Merge into Video");
    // The width is 394 - 250 = 144, so the list ends at 338 and its buttons start 6 further on, at
    // 344. FormResize repeats this sum and must stay in step with it.
    ListBox1 = NewControl<TListBox>(this, "ListBox1", Frame1, 194, 24, 394 - ListMargin, 210);
    int Top = 24;
    for (const TListButton& Row : ListButtons) {
        auto* Button = NewControl<TKitSpeedButton>(this, Row.Name, Frame1, 194 + 394 - ListMargin + 6, Top, 25, 25);
        Button->SetHint(Row.Hint);
        Button->SetShowHint(true);
        // The glyph file takes the button's name, so SSUpBtn loads SSUpBtn.bmp.
        Button->SetGlyph(LoadBmpsFile(std::string(Row.Name) + ".bmp").get());
        // The member pointer is captured by value, so each button keeps the handler of its own
        // row.
        Button->OnClick = [this, Click = Row.Click](TObject* Sender) { (this->*Click)(Sender); };
        // Fills the form's field, such as SSUpBtn. ShowJoining and FormResize go through these
        // fields without a null check.
        this->*Row.Field = Button;
        Top += 28;
    }
    ProgressBar1 = NewControl<TProgressBar>(this, "ProgressBar1", Frame1, 194, 244, 194, 16);
    ProgressBar1->SetVisible(false);
    OKBtn1 = NewControl<TButton>(this, "OKBtn1", Frame1, 194, 280, 60, 25);
    OKBtn1->SetCaption("OK");
    OKBtn1->SetHint("Join the Clips into one Video");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", Frame1, 260, 280, 60, 25);
    CancelBtn->SetCaption("Cancel");
    // Escape now presses this button, and so also stops a join and closes the window.
    CancelBtn->SetCancel(true);
    CancelBtn->SetHint("Stop Joining and Close");
    HelpBtn = NewControl<TButton>(this, "HelpBtn", Frame1, 326, 280, 60, 25);
    HelpBtn->SetCaption("Help");
    for (TControl* Control : std::initializer_list<TControl*>{OKBtn1, CancelBtn, HelpBtn}) Control->SetShowHint(true);
    SaveDialog1 = NewComponent<TSaveDialog>(this, "SaveDialog1");

    FJoiner->OnProgress = [this](int32_t Percent) { ProgressBar1->SetPosition(Percent); };

    // The form's events are hooked last, since FormResize uses the frame, the list and its
    // buttons, which are null until made above.
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    CMBFILTER->OnClick = [this](TObject* Sender) { CMBFILTERClick(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
}

// The destructor is defined here because the header only declares TClipJoiner, and unique_ptr
// needs the complete type to delete it.
TAddVidClps1::~TAddVidClps1() {
    // The worker stops before the controls its events reach go.
    FJoiner->Stop();
}

void TAddVidClps1::FormShow(TObject*) {
    using namespace AddVidClpsImpl;
    InitColors();
    if (Lumivex1) {
        const std::string Folder = Lumivex1->NavShList1->Folder()->GetPathName();
        // Opens on the folder the main window is showing; with no path there, the view keeps its
        // own folder.
        if (!Folder.empty()) NavShList1->Folder()->SetPathName(Folder);
    }
    // The form is shown again after closing, so without this each showing would add the four
    // filters once more.
    CMBFILTER->Items()->Clear();
    for (const char* Filter : ClipFilters) CMBFILTER->Items()->Add(Filter);
    // The list of a join under way stays as it is joined.
    if (!Joining()) ListBox1->Clear();
    NavShList1->SetFileFilter(ClipFilters[3]);
}

// The names must match those given in the constructor, as the controls are looked up by name and
// an unknown one is skipped silently. NavShList1 stands in two roles: Lists colours it, ShellLists
// sets its grid lines.
void TAddVidClps1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Frame1", "Label1"};
    Roles.Lists = {"NavShTree1", "NavShList1", "ListBox1", "CMBFILTER"};
    Roles.ShellLists = {"NavShList1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
}

void TAddVidClps1::CMBFILTERClick(TObject*) {
    // The entry's text is itself the mask, so it is passed on unchanged. An index of -1 means
    // nothing is picked.
    if (CMBFILTER->ItemIndex() >= 0) NavShList1->SetFileFilter(CMBFILTER->Items()->Strings(CMBFILTER->ItemIndex()));
}

// Adds only a selected item that is not a folder and has an extension, of whatever kind.
// Duplicates are not refused, so a clip can be listed, and joined, twice.
void TAddVidClps1::SSAddFileBtnClick(TObject*) {
    TListItem* Item = NavShList1->Selected();
    if (!Item) return;
    TNavShListData* Data = NavShList1->GetItemShData(Item->Index());
    if (!Data || Data->IsFolder()) return;
    const std::string Path = Data->GetPathName();
    if (!ExtractFileExt(Path).empty()) ListBox1->Items()->Add(Path);
}

void TAddVidClps1::SSDelFileBtnClick(TObject*) {
    const int Index = ListBox1->ItemIndex();
    if (Index < 0) return;
    ListBox1->Items()->Delete(Index);
    // The selection stays at the same place, so repeated clicks remove clip after clip. Removing
    // the last of three gives min(2, 1) = 1; removing the only one gives min(0, -1) = -1, no
    // selection.
    ListBox1->SetItemIndex(std::min(Index, ListBox1->Count() - 1));
}

void TAddVidClps1::SSDelAllBtnClick(TObject*) {
    ListBox1->Clear();
}

void TAddVidClps1::MoveSelected(int Step) {
    const int Index = ListBox1->ItemIndex();
    // With three clips and the last selected, Step 1 gives 2 + 1 = 3, which is not below the
    // count, so nothing moves.
    if (Index < 0 || Index + Step < 0 || Index + Step >= ListBox1->Count()) return;
    ListBox1->Items()->Exchange(Index, Index + Step);
    // The selection follows the clip, so further clicks carry the same one along.
    ListBox1->SetItemIndex(Index + Step);
}

void TAddVidClps1::SSUpBtnClick(TObject*) {
    MoveSelected(-1);
}

void TAddVidClps1::SSDownBtnClick(TObject*) {
    MoveSelected(1);
}

std::vector<std::string> TAddVidClps1::Clips() const {
    std::vector<std::string> List;
    for (int I = 0; I < ListBox1->Count(); ++I) List.push_back(ListBox1->Items()->Strings(I));
    return List;
}

bool TAddVidClps1::Joining() const {
    return FJoiner->Running();
}

void TAddVidClps1::OKBtn1Click(TObject*) {
    if (ListBox1->Count() < 2) {
        Application->MessageBox("List at least two video clips to join.", Caption(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveDialog1->SetFilter(AddVidClpsImpl::SaveFilter);
    if (!SaveDialog1->Execute()) return;
    // The extension is settled first, so that the clip check and the replace question both see the
    // name that will really be written.
    const std::string Target = AddVidClpsImpl::WithVideoExtension(SaveDialog1->FileName(), SaveDialog1->FilterIndex());
    // A target that is also a source would be overwritten by its own join.
    for (const std::string& Clip : Clips())
        if (SameFile(Clip, Target)) {
            Application->MessageBox(Target + " is one of the clips; choose another name for the new video.",
                                    Caption(), MB_OK | MB_ICONWARNING);
            return;
        }
    // No value means the target must not be written. Otherwise the identity goes along to the
    // joiner, tying the consent to what was there when the user was asked.
    const std::optional<TWriteIdentity> Asked = MayReplace(Target);
    if (!Asked) return;
    JoinClips(Target, *Asked);
}

// Repeats the checks of OKBtn1Click because it is public and can be called without it. True means
// only that the join was started; its outcome comes through the two handlers.
bool TAddVidClps1::JoinClips(const std::string& Target, const TWriteIdentity& Asked) {
    const std::vector<std::string> List = Clips();
    if (List.size() < 2) return false;
    for (const std::string& Clip : List)
        if (SameFile(Clip, Target)) return false;
    // Target is captured by value, since the handlers run after this call's reference may be gone.
    FJoiner->OnComplete = [this, Target] { JoinComplete(Target); };
    FJoiner->OnFailed = [this, Target](const std::string& Reason) { JoinFailed(Target, Reason); };
    ProgressBar1->SetPosition(0);
    // Comes before Start, so that a join that ends at once cannot have its ShowJoining(false)
    // undone by this call.
    ShowJoining(true);
    FJoiner->Start(List, Target, Asked);
    return true;
}

// Cancel is left enabled, as it is the way to stop a join.
void TAddVidClps1::ShowJoining(bool On) {
    ProgressBar1->SetVisible(On);
    OKBtn1->SetEnabled(!On);
    for (const auto& Row : AddVidClpsImpl::ListButtons) (this->*Row.Field)->SetEnabled(!On);
}

void TAddVidClps1::JoinComplete(const std::string& Target) {
    // The controls are given back before the message box, which holds this function until it is
    // answered.
    ShowJoining(false);
    Application->MessageBox("The clips are joined into " + Target + ".", Caption(), MB_OK | MB_ICONINFORMATION);
}

void TAddVidClps1::JoinFailed(const std::string& Target, const std::string& Reason) {
    ShowJoining(false);
    Application->MessageBox("The clips could not be joined into " + Target + ":\n" + Reason, Caption(),
                            MB_OK | MB_ICONERROR);
}

void TAddVidClps1::CancelBtnClick(TObject*) {
    // Close leads to FormClose, where the join is stopped, so there is nothing to stop here.
    Close();
}

void TAddVidClps1::HelpBtnClick(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic("saving multimedia files.htm");
}

void TAddVidClps1::FormResize(TObject*) {
    // Frame1 fills the form, so its width follows the window: 500 gives a list of 250, and
    // anything under 250 gives 0 instead of a negative width.
    ListBox1->SetWidth(std::max(0, Frame1->Width() - AddVidClpsImpl::ListMargin));
    // The list's buttons stay beside it.
    for (const auto& Row : AddVidClpsImpl::ListButtons)
        (this->*Row.Field)->SetLeft(ListBox1->Left() + ListBox1->Width() + 6);
}

void TAddVidClps1::FormClose(TObject*, TCloseAction&) {
    // A join stopped here leaves neither its video nor a temporary file.
    FJoiner->Stop();
    // Needed here because FormShow does not reset these controls; the next showing must find the
    // buttons enabled and the bar hidden.
    ShowJoining(false);
}
