// Browsing in the left pane: the filter combo and buttons, the quick folder list, the visited
// folder lists, the up-folder and view-style buttons and the shell list's selection.
#include "app/LumivexM.h"

#include "app/Globals.h"
#include "app/QuickFolder.h"
#include "buttons/KitSpeedButton.h"
#include "imaging/PixImgList.h"
#include "platform/win/Input.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "styled/StyMenus.h"
#include "styled/StyPageControl.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/MessageDialogs.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

// Appends Path to List and makes it the selected item.
void AppendSelected(TListBox* List, const std::string& Path) {
    List->Items()->Add(Path);
    // The count is read after the Add, so the mark lands on the new item: index 0 in a list that
    // was empty.
    List->SetItemIndex(List->Count() - 1);
}
}  // namespace

// Runs once from the constructor, after the left pane and the pages are built, because each line
// below uses a control that must already exist.
void TLumivex1::ConnectBrowsing() {
    CMBFILTER->SetMaxLength(30);
    CMBFILTER->OnSelect = [this](TObject* Sender) { CMBFILTERClick(Sender); };
    CMBFILTER->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { CMBFILTERKeyDown(Sender, Key, Shift); };
    // Each number is handed to ButtonFilterClick, which uses it both to look up the pattern in
    // TFileKinds and as the item to select in CMBFILTER. The combo's order and that table must
    // therefore stay in step with these numbers.
    const std::pair<TKitSpeedButton*, int32_t> Filters[] = {{FPictBtn, 31}, {FVideoBtn, 28}, {FMusicBtn, 29},
                                                            {FSoundBtn, 26}, {FTextBtn, 34}, {FZipBtn, 36},
                                                            {FAllBtn, 37}};
    // N is copied into the handler: the table it comes from is a local that is gone long before a
    // button is clicked.
    for (const auto& [Button, N] : Filters) Button->OnClick = [this, N = N](TObject*) { ButtonFilterClick(N); };
    FldrBtn->OnClick = [this](TObject* Sender) { FldrBtnClick(Sender); };
    ScrollBtn->OnClick = [this](TObject* Sender) { ScrollBtnClick(Sender); };
    TUpFolderBtn->OnClick = [this](TObject* Sender) { TUpFolderBtn2Click(Sender); };
    const std::pair<TStyToolBarButton*, TViewStyle> Styles[] = {
        {TLargeIconBtn, vsIcon}, {TSmallIconBtn, vsSmallIcon}, {TListIconBtn, vsList}, {TDetaiIIconBtn, vsReport}};
    for (const auto& [Button, Style] : Styles)
        Button->OnClick = [this, Style = Style](TObject*) { NavShList1->SetViewStyle(Style); };
    ThumbBtn->OnClick = [this](TObject* Sender) { ThumbBtn2Click(Sender); };
    TabSheet2->OnShow = [this](TObject* Sender) { TabSheet2Show(Sender); };
    ImagList1->OnItemSelected = [this](TObject* Sender, int32_t Index) { ImagList1ItemSelected(Sender, Index); };
    ImagList1->OnClick = [this](TObject* Sender) { ImagList1Click(Sender); };
    ImagList1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { ImagList1KeyDown(Sender, Key, Shift); };
    NavShList1->OnSelectItem = [this](TObject* Sender, TListItem* Item, bool Selected) {
        NavShList1SelectItem(Sender, Item, Selected);
    };
    NavShList1->OnChange = [this](TObject* Sender, TListItem* Item, TItemChange Change) {
        NavShList1Change(Sender, Item, Change);
    };
    NavShList1->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { NavShList1KeyDown(Sender, Key, Shift); };
    NavShList1->OnFolderChanged = [this](TObject* Sender) { NavShList1FolderChanged(Sender); };
    Back1->OnClick = [this](TObject* Sender) { Back1Click(Sender); };
    Forward1->OnClick = [this](TObject* Sender) { Forward1Click(Sender); };
}

// ---- Filters ----

void TLumivex1::CMBFILTERClick(TObject*) {
    // The combo's item index is also the key of the pattern, so a caller such as FldrBtnClick
    // selects the item first and then calls this handler.
    const int32_t I = CMBFILTER->ItemIndex();
    NavShList1->SetFileFilter(TFileKinds::FilterPattern(I));
    ThumbsStale = true;
    ::FilterPattern = TFileKinds::FilterPattern(I);
    ::FilterIndex = I;
}

// Applies a pattern typed into the combo once Enter is pressed. Typed text has no item of its own,
// so the shared index becomes -1 and the text itself is kept as the pattern.
void TLumivex1::CMBFILTERKeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key != VK_RETURN) return;
    const std::string Text = CMBFILTER->Text();
    if (Text.find_first_not_of(" \t") != std::string::npos) NavShList1->SetFileFilter(Text);
    ThumbsStale = true;
    ::FilterPattern = Text;
    ::FilterIndex = -1;
}

void TLumivex1::ButtonFilterClick(int32_t N) {
    // The refreshed list must not feed the slide show.
    const bool WasAdding = AutoAddToSlideShow;
    // Refreshing the list can raise selection events, and NavShList1SelectItem adds the file of
    // such an event to the slide show while this flag is on.
    AutoAddToSlideShow = false;
    ::FilterIndex = N;
    ::FilterPattern = TFileKinds::FilterPattern(N);
    CMBFILTER->SetItemIndex(N);
    NavShList1->SetFileFilter(::FilterPattern);
    // Turned on again only if it was on before, so a filter click never starts automatic adding by
    // itself.
    if (WasAdding) AutoAddToSlideShow = true;
}

// ---- Folders ----

void TLumivex1::ShowShellFolder(const std::string& Path) { NavShList1->Folder()->SetPathName(Path); }

void TLumivex1::FldrBtnClick(TObject*) {
    if (ListBox2->Count() == 0) {
        Application->MessageBox("Folder List Empty - Use Set Folder List on the Utilities Menu.", Application->Title(),
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    // With no entry marked the index is -1, and the walk starts at the first entry.
    if (ListBox2->ItemIndex() < 0) ListBox2->SetItemIndex(0);
    const auto Entry = ParseQuickFolder(ListBox2->Items()->Strings(ListBox2->ItemIndex()));
    if (!Entry) return;
    // An entry whose index lies outside the combo's items changes no filter; only its folder is
    // opened. The filter goes first, so that the folder is listed under it.
    if (Entry->FilterIndex >= 0 && Entry->FilterIndex < CMBFILTER->Items()->Count()) {
        CMBFILTER->SetItemIndex(Entry->FilterIndex);
        CMBFILTERClick(CMBFILTER);
    }
    ShowShellFolder(Entry->Folder);
    // Moves the mark on for the next click and wraps at the end: with three entries it goes 0, 1,
    // 2 and back to 0.
    ListBox2->SetItemIndex((ListBox2->ItemIndex() + 1) % ListBox2->Count());
}

// Compares whole strings exactly, so two spellings of one folder that differ in letter case count
// as two.
bool TLumivex1::ChkFldrPath(const std::string& Path) {
    for (int I = 0; I < ListBox3->Count(); ++I)
        if (ListBox3->Items()->Strings(I) == Path) return true;
    return false;
}

void TLumivex1::NavShList1FolderChanged(TObject*) {
    ThumbsStale = true;
    const std::string Path = NavShList1->Folder()->GetPathName();
    // ListBox3 holds each path once, in the order first visited. Returning to a listed folder
    // leaves its mark alone, which ScrollBtnClick relies on as it steps back.
    if (!ChkFldrPath(Path)) AppendSelected(ListBox3, Path);
    // ListBox4 is the history and may repeat a path. Back1Click and Forward1Click set Busy while
    // they open one of its folders; without that test the folder would be appended and the mark
    // would jump to the end.
    if (!Busy) AppendSelected(ListBox4, Path);
}

void TLumivex1::ScrollBtnClick(TObject*) {
    // The folder now open is itself in the list, so going back needs at least two.
    if (ListBox3->Count() < 2) {
        Application->MessageBox("No Earlier Folder - the folders you open are listed here to go back to.",
                                Application->Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Back from the folder marked; from the first the list starts again at its last.
    const int Back = (ListBox3->ItemIndex() > 0 ? ListBox3->ItemIndex() : ListBox3->Count()) - 1;
    ListBox3->SetItemIndex(Back);
    ShowShellFolder(ListBox3->Items()->Strings(Back));
    // With four folders and the mark on 3, three clicks open 2, 1 and 0. The mark then returns to
    // 3, so the fourth click opens 2.
    if (Back == 0) ListBox3->SetItemIndex(ListBox3->Count() - 1);
}

void TLumivex1::Back1Click(TObject*) {
    // Nothing lies before the first item, and an index of -1 means that none is marked.
    if (ListBox4->Count() == 0 || ListBox4->ItemIndex() <= 0) return;
    Busy = true;
    ListBox4->SetItemIndex(ListBox4->ItemIndex() - 1);
    ShowShellFolder(ListBox4->Items()->Strings(ListBox4->ItemIndex()));
    Busy = false;
}

void TLumivex1::Forward1Click(TObject*) {
    // An empty list stops here too: its index of -1 equals the count less one.
    if (ListBox4->ItemIndex() >= ListBox4->Count() - 1) return;
    Busy = true;
    ListBox4->SetItemIndex(ListBox4->ItemIndex() + 1);
    ShowShellFolder(ListBox4->Items()->Strings(ListBox4->ItemIndex()));
    Busy = false;
}

void TLumivex1::TUpFolderBtn2Click(TObject*) { NavShCombo1->GoUpLevels(1); }

// ---- Shell list selection ----

void TLumivex1::NavShList1SelectItem(TObject*, TListItem* Item, bool) {
    if (!Item) return;
    try {
        const std::string Path = NavShList1->GetItemPathName(Item->Index());
        if (Path.empty()) return;
        const bool Adding = AutoAddToOrganizer || AutoAddToDistribution || AutoAddToSlideShow;
        // Several events in a row for the same file add it once. Choosing another file in between
        // lets the first be added again.
        if (Adding && Path != AutoAddLastPath) {
            AutoAddLastPath = Path;
            if (AutoAddToOrganizer) Features.AddToOrganizer(Path);
            if (AutoAddToDistribution) Features.AddToDistribution(Path);
            if (AutoAddToSlideShow) Features.AddToSlideShow(Path);
        }
        if (!Adding) {
            CurrentFile = Path;
            ShellItemIndex = Item->Index();
        }
    } catch (const std::exception&) {
    }
}

void TLumivex1::NavShList1Change(TObject*, TListItem* Item, TItemChange) {
    // Changes reported while the program starts must not replace the current file.
    if (StartingUp || !Item) return;
    try {
        const std::string Path = NavShList1->GetItemPathName(Item->Index());
        if (!Path.empty()) CurrentFile = Path;
        ThumbsStale = true;
        ShellItemIndex = Item->Index();
    } catch (const std::exception&) {
    }
}

void TLumivex1::NavShList1KeyDown(TObject*, WORD& Key, TShiftState) {
    TGlobals& G = Globals();
    // This only asks for the stop; the running search has to look at the flag itself.
    if (Key == VK_ESCAPE && G.SearchRunning) G.CancelRequest = true;
}
