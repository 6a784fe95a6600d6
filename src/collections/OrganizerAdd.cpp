// Adding files to the organizer: to the current album or play list one by the add button or while
// browsing with auto-add on, and the whole folder; files dragged from the file list or a file
// manager go to the list they are dropped on. Every way in takes files by Add All's rule
// (AddAllRule.h).
#include "app/LumivexM.h"

#include "app/LumivexMParts.h"
#include "buttons/KitSpeedButton.h"
#include "collections/AddAllRule.h"
#include "collections/AutoAdd.h"
#include "collections/OrganizerFeature.h"
#include "collections/OrganizerFile.h"
#include "collections/OrganizerTree.h"
#include "collections/OutcomeLines.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellLocator.h"
#include "ui/Application.h"
#include "ui/ComCtrls.h"
#include "ui/DragDrop.h"
#include "ui/GraphicsBitmap.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrls.h"

#include <map>
#include <unordered_set>

using namespace OrganizerTree;

namespace {

enum class TAdded { Added, NoExtension, WrongKind, Refused, Listed, NotAFile, Unreadable };

// The paths of List's entries.
std::unordered_set<std::string> EntryPaths(TTreeNode* List) {
    std::unordered_set<std::string> Paths;
    for (TTreeNode* Entry = List->getFirstChild(); Entry; Entry = Entry->getNextSibling())
        Paths.insert(Rec(Entry)->ORPath);
    return Paths;
}

// Adds Path to List as its last entry, with the list's type; what happened. Add All's rule, with
// Listed the list's paths (which grow with each file added), leaves out a file listed already,
// what is not a file that can be read and a picture the engine cannot read.
TAdded AddEntry(TLumivex1& Form, TTreeNode* List, const std::string& Path, std::unordered_set<std::string>& Listed) {
    const std::string Ext = UpperCase(ExtractFileExt(Path));
    if (Trim(Ext).empty()) return TAdded::NoExtension;
    if (OrganizerFile::FieldRefused(Path)) return TAdded::Refused;
    Form.ClassifyFile(Ext);
    const TORRec& L = *Rec(List);
    if (L.ORType == "A" ? !Form.IsPicture : !Form.IsMedia) return TAdded::WrongKind;
    if (const TAddAllFile Rule = AddAllFile(Path, L.ORType == "A", Listed); Rule != TAddAllFile::Add)
        return Rule == TAddAllFile::Listed     ? TAdded::Listed
               : Rule == TAddAllFile::NotAFile ? TAdded::NotAFile
                                               : TAdded::Unreadable;
    Listed.insert(Path);
    const std::string Name = ExtractFileName(Path);
    auto Entry = std::make_unique<TORRec>(TORRec{Name, Path, Name + " Description Entry", L.ORType});
    AddRecord(List, std::move(Entry), Name + " - " + Path, List->ImageIndex(), 0);
    Form.OrganizerModified = true;
    return TAdded::Added;
}

// The reason of Add All's rule behind a file left out for Result (Listed, NotAFile or Unreadable).
TAddAllFile RuleOf(TAdded Result) {
    return Result == TAdded::Listed     ? TAddAllFile::Listed
           : Result == TAdded::NotAFile ? TAddAllFile::NotAFile
                                        : TAddAllFile::Unreadable;
}

void TellRefusal(TAdded Result, const std::string& Path) {
    if (Result == TAdded::WrongKind) Tell("Cannot Add Picture to a PlayList or Media File to a Photo Album.");
    if (Result == TAdded::Refused)
        Tell("This file cannot be kept in the organizer: its path holds \"|@|\" or a line break, or ends in \"|@\" - " + Path);
    if (Result == TAdded::Listed || Result == TAdded::NotAFile || Result == TAdded::Unreadable) {
        std::string Text;
        AddOutcomeSection(Text, AddAllLeftOutHeading(RuleOf(Result)), {Path});
        Tell(Text);
    }
}

// The current list with its newest entry selected, so that the panel shows that entry.
void ShowLastEntry(TOrganizerFeature& Organizer, TTreeNode* List) {
    TLumivex1& Form = Organizer.Form;
    if (!List->GetLastChild()) return;
    List->Expand(false);
    Form.TreeView2->SetSelected(List->GetLastChild());
    Organizer.TreeView2Click(Form.TreeView2);
}

}  // namespace

bool TOrganizerFeature::AddFiletoOrganizer(const std::string& Path) {
    TTreeNode* List = ListOf(Form.TreeView2->Selected());
    if (!List) return false;
    std::unordered_set<std::string> Listed = EntryPaths(List);
    const TAdded Result = AddEntry(Form, List, Path, Listed);
    TellRefusal(Result, Path);
    if (Result != TAdded::Added) return false;
    ShowLastEntry(*this, List);
    return true;
}

void TOrganizerFeature::AddFilesToOrganizer(const std::vector<std::string>& Paths, TTreeNode* Target) {
    TTreeNode* List = ListOf(Target ? Target : Form.TreeView2->Selected());
    if (!List) {
        Tell("Please Select Photo Album or Play List, then Click Add to List button");
        return;
    }
    // Files of another kind are passed over, and Add All's rule leaves out what it does; the user
    // hears of them once.
    int Added = 0, Passed = 0;
    std::unordered_set<std::string> Listed = EntryPaths(List);
    std::map<TAddAllFile, std::vector<std::string>> Left;
    Form.TreeView2->Items()->BeginUpdate();
    for (const std::string& Path : Paths) {
        switch (const TAdded Result = AddEntry(Form, List, Path, Listed)) {
            case TAdded::Added: ++Added; break;
            case TAdded::NoExtension: break;
            case TAdded::Listed:
            case TAdded::NotAFile:
            case TAdded::Unreadable: Left[RuleOf(Result)].push_back(Path); break;
            case TAdded::WrongKind:
            case TAdded::Refused: ++Passed; break;
        }
    }
    Form.TreeView2->Items()->EndUpdate();
    if (Added > 0) ShowLastEntry(*this, List);
    std::string Text;
    if (Passed > 0)
        Text = std::to_string(Passed) + (Passed == 1 ? " file was" : " files were") + " not added to " +
               Rec(List)->ORName + ": a Photo Album takes pictures, a Play List video and music files.";
    for (const TAddAllFile Rule : {TAddAllFile::Listed, TAddAllFile::NotAFile, TAddAllFile::Unreadable})
        AddOutcomeSection(Text, AddAllLeftOutHeading(Rule), Left[Rule]);
    if (!Text.empty())
        Tell(Text);
    else if (Added == 0)
        Tell("Could not Add Files to Organizer");
}

void TOrganizerFeature::ORAddBtnClick(TObject*) {
    TListItem* Item = Form.NavShList1->Selected();
    if (!Item) {
        Tell("Please Select File to Add to Organizer");
        return;
    }
    if (!ListOf(Form.TreeView2->Selected())) {
        Tell("Please Select Photo Album or Play List, then Click Add to List button");
        return;
    }
    const std::string Path = Form.NavShList1->GetItemPathName(Item->Index());
    if (Path.empty() || Trim(ExtractFileExt(Path)).empty()) {
        Tell("Please Select File to Add to Organizer");
        return;
    }
    AddFiletoOrganizer(Path);
    // The next file of the list is highlighted for the next click.
    Form.Busy = true;
    try {
        Item->SetSelected(false);
        const int Next = Item->Index() + 1;
        if (Next < Form.NavShList1->Items()->Count()) {
            Form.ShellItemIndex = Next;
            Form.NavShList1->Items()->Item(Next)->SetSelected(true);
        }
    } catch (...) {
        Form.Busy = false;
        throw;
    }
    Form.Busy = false;
}

void TOrganizerFeature::ORAddAllBtnClick(TObject*) {
    if (Form.NavShList1->Folder()->GetPathName() != Form.NavShTree1->Folder()->GetPathName()) {
        Tell("Could not Add Files to Organizer: the file list does not show the folder chosen in the folder "
             "tree.");
        return;
    }
    std::vector<std::string> Paths;
    for (int I = 0; I < Form.NavShList1->Items()->Count(); ++I)
        Paths.push_back(Form.NavShList1->GetItemPathName(I));
    AddFilesToOrganizer(Paths);
}

void TOrganizerFeature::ORAutoBtnClick(TObject*) {
    if (!AutoAddToOrganizer && !ListOf(Form.TreeView2->Selected())) {
        Tell("Please Select Photo Album or Play List, then switch automatic Selection on");
        return;
    }
    SwitchAutoAdd(Form, AutoAddToOrganizer, Form.ORAutoBtn);
}

void TOrganizerFeature::ConnectOrganizerDrops() {
    // Dropped files go to the list under the pointer, whichever node is selected.
    const auto DropOn = [this](const std::vector<std::string>& Paths, int X, int Y) {
        TTreeNode* Node = Form.TreeView2->GetNodeAt(X, Y);
        if (!ListOf(Node)) {
            Tell("Drop the files on a Photo Album or Play List, or on one of its entries.");
            return;
        }
        AddFilesToOrganizer(Paths, Node);
    };
    // From the file list: its selected files, in list order.
    Form.TreeView2->OnDragOver = [this](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == Form.NavShList1;
    };
    Form.TreeView2->OnDragDrop = [this, DropOn](TObject*, TObject* Source, int X, int Y) {
        if (Source != Form.NavShList1) return;
        std::vector<std::string> Paths;
        for (int I = 0; I < Form.NavShList1->Items()->Count(); ++I)
            if (Form.NavShList1->Items()->Item(I)->Selected())
                Paths.push_back(Form.NavShList1->GetItemPathName(I));
        DropOn(Paths, X, Y);
    };
    // From a file manager: the dropped files, in their order.
    DragAcceptFiles(Form.TreeView2->Handle(), true);
    TWndProc Inherited = Form.TreeView2->WindowProc;
    Form.TreeView2->WindowProc = [Inherited, DropOn](TMessage& Message) {
        if (Message.Msg != WM_DROPFILES) {
            Inherited(Message);
            return;
        }
        const auto Drop = static_cast<HDROP>(Message.WParam);
        std::vector<std::string> Paths;
        const UINT Count = DragQueryFile(Drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT I = 0; I < Count; ++I) {
            std::string Path(DragQueryFile(Drop, I, nullptr, 0), '\0');
            DragQueryFile(Drop, I, Path.data(), static_cast<UINT>(Path.size() + 1));
            Paths.push_back(Path);
        }
        TPoint At;
        const bool Placed = DragQueryPoint(Drop, At);
        DragFinish(Drop);
        if (Placed) DropOn(Paths, At.X, At.Y);
    };
}
