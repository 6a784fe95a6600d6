/*
 * Lets the user put together the list of quick-view folders, each entry joining a folder with a
 * file filter. FormShow copies the main window's list and filters into the dialog, the buttons
 * edit that copy, and OK writes it to the folder list file and then hands it back to the main
 * window. A folder can come from the shell tree or from the shell list; FocusSource remembers
 * which of the two was entered last, and the add button reads from that one. Closing without OK
 * leaves the main window's list untouched.
 */
#include "app/SetFolder.h"

#include "app/ColorScheme.h"
#include "app/FileKinds.h"
#include "app/Globals.h"
#include "app/LumivexM.h"
#include "app/LumivexMParts.h"
#include "app/QuickFolder.h"
#include "app/SettingsFiles.h"
#include "app/UserFolder.h"
#include "buttons/KitSpeedButton.h"
#include "rtl/FileUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"
#include "ui/MessageDialogs.h"
#include "ui/OcxGradient.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

TSetFolder1* SetFolder1 = nullptr;

namespace SetFolderImpl {

// The shell controls' column, and the list box beside it ending 8 pixels from the panel's edge.
constexpr int ShellWidth = 212;
constexpr int ListBoxLeft = 228;
// The left edge plus the right gap, taken off the panel's width: 620 - 236 gives 384, and 228 +
// 384 ends at 612, 8 short of the edge.
constexpr int ListBoxMargin = ListBoxLeft + 8;
constexpr int ButtonsTop = 330;

}  // namespace SetFolderImpl

// Frame1 comes first as the parent of the other controls, and the event handlers come last, when
// every control they use exists.
TSetFolder1::TSetFolder1(TComponent* AOwner) : TForm(AOwner) {
    using namespace SetFolderImpl;
    SetName("SetFolder1");
    SetCaption("Select List of Folders for Quick Viewing");
    SetClientWidth(620);
    SetClientHeight(400);
    Frame1 = NewControl<TGradientPanel>(this, "Frame1", this, 0, 0, 620, 400);
    Frame1->SetAlign(alClient);
    Label1 = NewControl<TGradientLabel>(this, "Label1", Frame1, 8, 6, 604, 22);
    Label1->SetCaption("Select Folders and Filter Settings for Folder List");
    NavShTree1 = NewControl<TNavShellTree>(this, "NavShTree1", Frame1, 8, 34, ShellWidth, 170);
    NavShList1 = NewControl<TNavShellList>(this, "NavShList1", Frame1, 8, 208, ShellWidth, 150,
                                           [](TNavShellList* List) { List->SetViewStyle(vsReport); });
    NavShList1->SetOptions(NavListOption(navsloAutoFill) | NavListOption(navsloNonFilesystemAncestors) |
                           NavListOption(navsloDefaultKeyHandling) | NavListOption(navsloShowHidden));
    // Joins the two shell controls, so both must have been made by now.
    NavShTree1->SetShellList(NavShList1);
    CMBFILTER = NewControl<TComboBox>(this, "CMBFILTER", Frame1, 8, 364, ShellWidth, 22);
    CMBFILTER->SetHint("Select Filter for Selected Folder");
    ListBox1 = NewControl<TListBox>(this, "ListBox1", Frame1, ListBoxLeft, 34, 620 - ListBoxMargin, 288);
    ListBox1->SetHint("List of Folders and File Filters for Folder");

    // The buttons are 25 wide and set 28 apart, leaving 3 pixels between them.
    SSAddFileBtn = AddSpeedButton("SSAddFileBtn", "Select Folder with Filter Settings below for Folder List", ListBoxLeft);
    SSDelFileBtn = AddSpeedButton("SSDelFileBtn", "Delete Selected Folder From Folder List", ListBoxLeft + 28);
    SSDelAllBtn = AddSpeedButton("SSDelAllBtn", "Clear all Folders in List", ListBoxLeft + 56);
    SSUpBtn = AddSpeedButton("SSUpBtn", "Move Selected or Highlighted Folder Up one Position", ListBoxLeft + 84);
    SSDownBtn = AddSpeedButton("SSDownBtn", "Move Selected or Highlighted Folder Down one Position", ListBoxLeft + 112);

    OKBtn1 = NewControl<TButton>(this, "OKBtn1", Frame1, 372, 364, 75, 25);
    OKBtn1->SetCaption("OK");
    OKBtn1->SetHint("Create List of Folders and Filter Settings");
    CancelBtn = NewControl<TButton>(this, "CancelBtn", Frame1, 454, 364, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetHint("Close List of Folders and Filter Settings Window");
    CancelBtn->SetCancel(true);
    HelpBtn = NewControl<TButton>(this, "HelpBtn", Frame1, 536, 364, 75, 25);
    HelpBtn->SetCaption("Help");
    HelpBtn->SetHint("Help with List of Folders and Filter Settings Window");
    // The list type is spelled out because the pointers are of different classes, from which the
    // compiler could not deduce a common element type.
    for (TControl* Control : std::initializer_list<TControl*>{CMBFILTER, ListBox1, OKBtn1, CancelBtn, HelpBtn})
        Control->SetShowHint(true);

    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnResize = [this](TObject* Sender) { FormResize(Sender); };
    OKBtn1->OnClick = [this](TObject* Sender) { OKBtn1Click(Sender); };
    CancelBtn->OnClick = [this](TObject* Sender) { CancelBtnClick(Sender); };
    HelpBtn->OnClick = [this](TObject* Sender) { HelpBtnClick(Sender); };
    CMBFILTER->OnSelect = [this](TObject* Sender) { CMBFILTERClick(Sender); };
    SSAddFileBtn->OnClick = [this](TObject* Sender) { SSAddFileBtnClick(Sender); };
    SSDelFileBtn->OnClick = [this](TObject* Sender) { SSDelFileBtnClick(Sender); };
    SSDelAllBtn->OnClick = [this](TObject* Sender) { SSDelAllBtnClick(Sender); };
    SSUpBtn->OnClick = [this](TObject* Sender) { SSUpBtnClick(Sender); };
    SSDownBtn->OnClick = [this](TObject* Sender) { SSDownBtnClick(Sender); };
    NavShTree1->OnEnter = [this](TObject* Sender) { NavShTree1Enter(Sender); };
    NavShList1->OnEnter = [this](TObject* Sender) { NavShList1Enter(Sender); };
}

// Name serves twice, as component name and as the bitmap's file name: "SSUpBtn" loads SSUpBtn.bmp.
// Renaming a button therefore means renaming its bitmap.
TKitSpeedButton* TSetFolder1::AddSpeedButton(const char* Name, const char* Hint, int Left) {
    auto* Button = NewControl<TKitSpeedButton>(this, Name, Frame1, Left, SetFolderImpl::ButtonsTop, 25, 25);
    Button->SetHint(Hint);
    Button->SetShowHint(true);
    Button->SetGlyph(LoadBmpsFile(std::string(Name) + ".bmp").get());
    return Button;
}

// Controls are given by component name, so these strings must match the names set in the
// constructor. Running at each showing, it picks up colours changed since the last one.
void TSetFolder1::InitColors() {
    TColorRoles Roles;
    Roles.Washes = {"Frame1", "Label1"};
    Roles.Lists = {"NavShList1", "NavShTree1", "ListBox1", "CMBFILTER"};
    Roles.ShellLists = {"NavShList1"};
    Roles.Buttons = {"OKBtn1", "CancelBtn", "HelpBtn"};
    Roles.Bold = {"Label1", "NavShList1", "NavShTree1", "ListBox1", "CMBFILTER", "OKBtn1", "CancelBtn", "HelpBtn"};
    ApplyDialogColors(this, Globals(), Roles);
}

// Clears both lists before looking for the main window, so without one the dialog opens empty and
// not with entries from an earlier use.
void TSetFolder1::FormShow(TObject*) {
    FocusSource = "T";
    InitColors();
    CMBFILTER->Clear();
    ListBox1->Clear();
    if (!Lumivex1) return;
    // The items go in before the index is set below, as the index refers to them.
    CMBFILTER->Items()->Assign(*Lumivex1->CMBFILTER->Items());
    ListBox1->Items()->Assign(*Lumivex1->ListBox2->Items());
    CMBFILTER->SetItemIndex(Lumivex1->CMBFILTER->ItemIndex());
    NavShList1->SetFileFilter(Lumivex1->NavShList1->FileFilter());
}

void TSetFolder1::FormResize(TObject*) {
    // Frame1 fills the form, so its width follows the resize; only the list box's width is
    // adjusted here.
    ListBox1->SetWidth(Frame1->Width() - SetFolderImpl::ListBoxMargin);
}

void TSetFolder1::CMBFILTERClick(TObject*) {
    // -1 means nothing is selected, and the upper bound keeps the index within the main window's
    // filter patterns. In either case the shell list keeps its present filter.
    const int Index = CMBFILTER->ItemIndex();
    if (Lumivex1 && Index >= 0 && Index < FilterCount) NavShList1->SetFileFilter(Lumivex1->FilterPattern(Index));
}

// Only entering a shell control changes FocusSource, so the user can pick a folder, go on to
// CMBFILTER for its filter, and still have the add button take the folder meant.
void TSetFolder1::NavShTree1Enter(TObject*) { FocusSource = "T"; }

void TSetFolder1::NavShList1Enter(TObject*) { FocusSource = "L"; }

// The line break check is made on the finished entry, so it covers the folder and the filter text
// at once. Nothing checks whether the entry is already listed.
void TSetFolder1::AddFolder(const std::string& Folder) {
    const std::string Entry = QuickFolderText(Folder, CMBFILTER->Text(), CMBFILTER->ItemIndex());
    if (HasLineBreak(Entry)) {
        Application->MessageBox("A folder or filter whose name holds a line break cannot go on the Folder List.",
                                Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    ListBox1->Items()->Add(Entry);
}

void TSetFolder1::SSAddFileBtnClick(TObject*) {
    if (FocusSource == "T") {
        // An empty path means the tree has no folder to give, and nothing is added.
        if (const std::string Folder = NavShTree1->SelectedPath(); !Folder.empty()) AddFolder(Folder);
        return;
    }
    // Only a sub-folder of the list is added; a file (or nothing selected) adds nothing.
    TNavShListData* Data = NavShList1->GetSelectedShData();
    if (!Data || !Data->IsFolder()) return;
    const std::string Folder = Data->GetPathName();
    // Turns away a shell folder that has no directory on disk behind it, or whose directory has
    // gone since it was listed.
    if (DirectoryExists(Folder)) AddFolder(Folder);
}

void TSetFolder1::SSDelFileBtnClick(TObject*) {
    if (ListBox1->ItemIndex() >= 0) ListBox1->Items()->Delete(ListBox1->ItemIndex());
}

void TSetFolder1::SSDelAllBtnClick(TObject*) { ListBox1->Clear(); }

// Step is -1 for up and 1 for down. With three entries, moving index 2 down gives 3, which is not
// below the count, so nothing happens; the same goes for index 0 moved up and for no selection.
void TSetFolder1::MoveSelected(int Step) {
    const int Index = ListBox1->ItemIndex();
    const int Target = Index + Step;
    if (Index < 0 || Target < 0 || Target >= ListBox1->Count()) return;
    ListBox1->Items()->Move(Index, Target);
    // Keeps the moved entry selected, so repeated clicks carry the same one along.
    ListBox1->SetItemIndex(Target);
}

void TSetFolder1::SSUpBtnClick(TObject*) { MoveSelected(-1); }

void TSetFolder1::SSDownBtnClick(TObject*) { MoveSelected(1); }

// Writes the file first and updates the main window only once that has worked, so after a failure
// the window still shows its former list. False tells OKBtn1Click to keep the dialog open.
bool TSetFolder1::SaveFolderList() {
    if (!Lumivex1) return false;
    const std::string FileName = UserPaths(Lumivex1->UserFolder).FolderListFile;
    const std::string Failure = Lumivex1->SettingsStore.MayWrite(FileName) ? WriteFolderList(FileName, *ListBox1->Items())
                                                                         : "The file was left as it is.";
    if (!Failure.empty()) {
        Application->MessageBox("The Folder List could not be saved.\n" + Failure, Application->Title(),
                                MB_OK | MB_ICONERROR);
        return false;
    }
    Lumivex1->ListBox2->Items()->Assign(*ListBox1->Items());
    return true;
}

void TSetFolder1::OKBtn1Click(TObject*) {
    // After a failed save the dialog stays with its entries, so the user can try again or cancel.
    if (SaveFolderList()) SetModalResult(mrOk);
}

// The edited copy is simply dropped; the next FormShow fills the lists from the main window again.
void TSetFolder1::CancelBtnClick(TObject*) { Close(); }

void TSetFolder1::HelpBtnClick(TObject*) {
    if (Lumivex1) Lumivex1->ShowHelpTopic("selecting folders fo a quick list.htm");
}
