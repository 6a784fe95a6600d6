/*
 * Shows the shell's folders as an indented list: the desktop, its child folders, those of the
 * computer folder and the path down to the current folder. FFolder holds the current folder. A
 * choice, GoUpLevels or a selected tree node sets it, and its OnChange runs FolderChanged, which
 * hands the folder to the linked tree or list and builds the entries anew. Most entries get their
 * name and icon from PrepareItem when first drawn. FBusy stops changes made during this work from
 * starting another round.
 */
#include "shell/UNavShellCombo.h"

#include "platform/shellns/ShFileInfo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellControlsTreeImages.h"
#include "ui/Screen.h"

#include <algorithm>
#include <vector>

namespace UNavShellComboImpl {
constexpr uint32_t EntryAttributeMask = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER |
                                        SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN | SFGAO_SHARE | SFGAO_LINK;
// Leaves out SFGAO_FILESYSTEM, which serves the filter in AddFolderItems; entries of the path
// chain are added unfiltered.
constexpr uint32_t ChainAttributeMask = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN |
                                        SFGAO_SHARE | SFGAO_LINK;

// Attributes goes in as the bits asked for and comes back as the bits the item has. After a
// failure the result is 0: the entry gets no overlay, and in AddFolderItems it passes the filter
// only with navscoNonFilesystemAncestors.
uint32_t AttributesOf(IShellFolder* Folder, PCItemIDList Item, uint32_t Mask) {
    uint32_t Attributes = Mask;
    const PCItemIDList Lists[1] = {Item};
    if (FAILED(Folder->GetAttributesOf(1, Lists, Attributes))) Attributes = 0; // the entry stays
    return Attributes;
}
} // namespace UNavShellComboImpl

// ---- TNavShComboData ----

TNavShComboData::TNavShComboData(TShellFolderPtr ParentFolder, PCItemIDList ParentAbsoluteList,
                                 PCItemIDList RelativeList)
    : FParentFolder(std::move(ParentFolder)),
      FParentAbsolute(ILClone(ParentAbsoluteList)),
      FRelative(ILClone(RelativeList)),
      FAbsolute(ILCombine(ParentAbsoluteList, RelativeList)) {}

// The three lists are the entry's own copies, made in the constructor, so callers may free theirs
// right after creating the data.
TNavShComboData::~TNavShComboData() {
    ILFree(FParentAbsolute);
    ILFree(FRelative);
    ILFree(FAbsolute);
}

// ---- TNavCustomShellCombo ----

class TNavCustomShellCombo::TBusy {
public:
    // A counter rather than a flag, because scopes nest: FolderChanged holds one while FillItems
    // opens another. The destructor also lowers it when an exception leaves the scope.
    explicit TBusy(TNavCustomShellCombo& C) : FCombo(C) { ++FCombo.FBusy; }
    ~TBusy() { --FCombo.FBusy; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TNavCustomShellCombo& FCombo;
};

TNavCustomShellCombo::TNavCustomShellCombo(TComponent* AOwner) : TNavCustomImageCombo(AOwner) {
    FFolder = std::make_unique<TNavShellLocator>();
    FFolder->OnChange = [this](TObject*) { FolderChanged(); };
    FImageList = new TNavSysImageList(this);
    SetImages(FImageList);
}

TNavCustomShellCombo::~TNavCustomShellCombo() {
    // Entries carry shell data that only this class frees.
    ClearEntries();
    ILFree(FPathList);
}

TNavShComboData* TNavCustomShellCombo::ShComboData(int Index) const {
    // Callers pass ItemIndex() unchecked, so -1 for no selection gives nullptr here.
    if (Index < 0 || Index >= Items()->Count()) return nullptr;
    TNavImageComboItem* Item = ComboItems(Index);
    return Item ? dynamic_cast<TNavShComboData*>(Item->Data()) : nullptr;
}

void TNavCustomShellCombo::SetShellTree(TNavCustomShellTree* Value) {
    // Tree and list exclude each other: while a list is linked, a tree is ignored until the list
    // is set to nullptr. SetShellList keeps the same rule the other way round.
    if (Value && FShellList) return;
    if (Value == FShellTree) return;
    if (FShellTree) {
        RemoveFreeNotification(FShellTree);
        FShellTree->SetShellCombo(nullptr);
    }
    FShellTree = Value;
    if (Value) {
        FreeNotification(Value);
        Value->SetShellCombo(this);
    }
}

void TNavCustomShellCombo::SetShellList(TNavCustomShellList* Value) {
    if (Value && FShellTree) return;
    if (Value == FShellList) return;
    TNavCustomShellList* Old = FShellList;
    // The field changes before either side is told, so a call back into this method with the same
    // value ends at the equality test above. Checking ShellCombo() first avoids needless calls
    // between the two.
    FShellList = Value;
    if (Old) {
        RemoveFreeNotification(Old);
        if (Old->ShellCombo() == this) Old->SetShellCombo(nullptr);
    }
    if (Value) {
        FreeNotification(Value);
        if (Value->ShellCombo() != this) Value->SetShellCombo(this);
    }
}

void TNavCustomShellCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TNavCustomImageCombo::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FShellTree) FShellTree = nullptr;
    if (AComponent == FShellList) FShellList = nullptr;
}

// Lets every folder through; AddFolderItems asks it after its own file-system test.
bool TNavCustomShellCombo::AcceptItem(IShellFolder*, PCItemIDList, int, uint32_t, PCItemIDList) { return true; }

void TNavCustomShellCombo::FlushPendingRefresh(bool Propagate) {
    // The linked control is called with false, so a request is passed on one step and does not
    // travel back and forth.
    if (!Propagate) return;
    if (FShellTree) FShellTree->FlushPendingRefresh(false);
    if (FShellList) FShellList->FlushPendingRefresh(false);
}

// ---- building the list ----

void TNavCustomShellCombo::FillItems() {
    if (!HandleAllocated()) return;
    // Held for the whole fill, so a folder change it sets off does not start a second fill from
    // FolderChanged.
    TBusy Busy(*this);
    ClearEntries();
    ILFree(FPathList);
    FPathList = ILClone(FFolder->GetIdList());
    FPath = std::make_unique<TNavIdListArray>(FPathList);
    // True until the current folder's entry is in the list. It stops AddFolderItems from comparing
    // further children once the path is placed.
    FPathPending = true;
    Items()->BeginUpdate();
    try {
        AddFolderItems(NavDesktopFolder(), nullptr, -1);
    } catch (...) {
        Items()->EndUpdate();
        // The split path serves just this one fill, so it is dropped on failure as well as on
        // success.
        FPath.reset();
        throw;
    }
    Items()->EndUpdate();
    FPath.reset();
    // When no entry matched the current folder, the desktop entry at the top is selected.
    if (ItemIndex() < 0 && Items()->Count() > 0) SetItemIndex(0);
}

void TNavCustomShellCombo::AddEntry(TNavImageComboItem* Item, const TShellFolderPtr& Folder, PCItemIDList ParentList,
                                    PCItemIDList ItemList, uint32_t Attributes) {
    // The entry owns this data through a plain pointer; DoDeleteItem deletes it.
    Item->SetData(new TNavShComboData(Folder, ParentList, ItemList));
    // An entry has room for one overlay, so a shared link shows the share mark.
    if (Attributes & SFGAO_SHARE)
        Item->SetOverlayIndex(0);
    else if (Attributes & SFGAO_LINK)
        Item->SetOverlayIndex(1);
}

void TNavCustomShellCombo::AddFolderItems(const TShellFolderPtr& Folder, PCItemIDList ParentAbsoluteList, int Level) {
    using namespace UNavShellComboImpl;
    if (!Folder) NavRaiseSystemError(E_FAIL);
    PItemIDList ComputerRaw = nullptr;
    NavOleCheck(NavGetSpecialFolderLocation(CSIDL_DRIVES, ComputerRaw));
    const TItemIdListPtr Computer(ComputerRaw);
    TItemIdListPtr Parent;
    // Level -1 marks the outer call: it adds the desktop at indent 0 and goes on with its children
    // at level 1. Parent stays null there, and ILCombine then yields a copy of the child's list
    // alone.
    if (Level == -1) {
        const TItemIdListPtr Empty(ILClone(nullptr));
        TNavImageComboItem* Desktop =
            AddItem(NavGetDisplayName(Folder.get(), nullptr, dnkInFolder), NavGetIconIndex(Empty.get(), SHGFI_SMALLICON), 0);
        AddEntry(Desktop, Folder, Empty.get(), Empty.get(), 0);
        Level = 1;
    } else {
        Parent.reset(ILClone(ParentAbsoluteList));
    }
    std::unique_ptr<IEnumIDList> Enum;
    NavOleCheck(Folder->EnumObjects(SHCONTF_FOLDERS, Enum));
    std::vector<TItemIdListPtr> Children;
    // A folder may succeed without giving an enumerator, which means it has no children to list.
    if (Enum)
        for (;;) {
            PItemIDList Item = nullptr;
            const HRESULT Hr = Enum->Next(Item);
            if (Hr != S_OK || !Item) {
                // The normal end, S_FALSE, passes this check and leaves the loop; a failure code
                // is raised instead of being taken for the end.
                NavOleCheck(Hr);
                break;
            }
            Children.emplace_back(Item);
        }
    // CompareIDs returns its order as a signed 16-bit value in the low word of the result: 0xFFFF
    // reads as -1, so A comes first. A failed comparison counts as not less, and the stable sort
    // leaves equal items in the order they were enumerated.
    std::stable_sort(Children.begin(), Children.end(), [&](const TItemIdListPtr& A, const TItemIdListPtr& B) {
        const HRESULT Hr = Folder->CompareIDs(0, A.get(), B.get());
        return SUCCEEDED(Hr) && ShortFromResult(Hr) < 0;
    });
    for (const auto& Child : Children) {
        const uint32_t Attributes = AttributesOf(Folder.get(), Child.get(), EntryAttributeMask);
        const bool Candidate = FOptions.Contains(navscoNonFilesystemAncestors) ||
                               (Attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) != 0;
        if (!Candidate || !AcceptItem(Folder.get(), Parent.get(), Level, Attributes, Child.get())) continue;
        const TItemIdListPtr Absolute(ILCombine(Parent.get(), Child.get()));
        bool OnPath = false;
        // Element Level - 1 of the path is the one that belongs at this depth. For a path of
        // computer, drive and folder (Count 3), the computer matches element 0 at level 1 and the
        // drive element 1 at level 2; the folder is then left to InsertPathChain.
        if (FPathPending && FPath && FPath->Count() >= Level) {
            const HRESULT Hr = Folder->CompareIDs(0, FPath->GetItem(Level - 1), Child.get());
            OnPath = SUCCEEDED(Hr) && ShortFromResult(Hr) == 0;
        }
        const bool Current = OnPath && FPath->Count() == Level;
        // The current folder gets its open icon now, since PrepareItem would look up the normal
        // one. The others start with an empty caption and image -1, which PrepareItem fills in.
        TNavImageComboItem* Entry =
            Current ? AddItem(NavGetDisplayName(Folder.get(), Child.get(), dnkInFolder),
                              NavGetIconIndex(Absolute.get(), SHGFI_SMALLICON | SHGFI_OPENICON), Level)
                    : AddItem(std::string(), -1, Level);
        AddEntry(Entry, Folder, Parent.get(), Child.get(), Attributes);
        const bool IsComputer = Level == 1 && ILIsEqualBytes(Child.get(), Computer.get());
        if (OnPath) {
            if (Current) {
                // Entries are appended, so the one just added is the last.
                SetItemIndex(Items()->Count() - 1);
                FPathPending = false;
            } else if (!IsComputer) {
                // Runs before the next sibling is added, so plain appending puts the rest of the
                // path directly below its ancestor. For the computer this is skipped and
                // FPathPending stays true, because the recursion below finds the next path element
                // among its children.
                InsertPathChain(Entry, Level);
                FPathPending = false;
            }
        }
        if (IsComputer) {
            TShellFolderPtr ComputerFolder;
            NavOleCheck(Folder->BindToObject(Child.get(), ComputerFolder));
            // Recursing at once places these children directly below the computer entry. At level
            // 2 IsComputer is false, so the recursion goes no deeper.
            AddFolderItems(ComputerFolder, Absolute.get(), 2);
        }
    }
}

void TNavCustomShellCombo::InsertPathChain(TNavImageComboItem* Item, int Level) {
    using namespace UNavShellComboImpl;
    auto* Data = dynamic_cast<TNavShComboData*>(Item->Data());
    if (!Data) return;
    TShellFolderPtr Folder;
    NavOleCheck(Data->ParentFolder()->BindToObject(Data->RelativeIdList(), Folder));
    // Folder and Parent move down together: Folder is the bound folder whose absolute list is
    // Parent, and each path element is relative to both.
    TItemIdListPtr Parent(ILClone(Data->AbsoluteIdList()));
    const int Count = FPath->Count();
    for (int I = Level; I < Count; ++I) {
        const TItemIdListPtr ItemList(ILClone(FPath->GetItem(I)));
        const uint32_t Attributes = AttributesOf(Folder.get(), ItemList.get(), ChainAttributeMask);
        TItemIdListPtr Absolute(ILCombine(Parent.get(), ItemList.get()));
        const bool Last = I == Count - 1;
        TNavImageComboItem* Entry =
            Last ? AddItem(NavGetInFolderNameFlags(Folder.get(), ItemList.get(), SHGDN_INFOLDER | SHGDN_FORADDRESSBAR),
                           NavGetIconIndex(Absolute.get(), SHGFI_SMALLICON | SHGFI_OPENICON), I + 1)
                 : AddItem(std::string(), -1, I + 1);
        AddEntry(Entry, Folder, Parent.get(), ItemList.get(), Attributes);
        // The last element is the current folder; nothing below it is listed, so it need not be
        // bound.
        if (!Last) {
            TShellFolderPtr Next;
            NavOleCheck(Folder->BindToObject(ItemList.get(), Next));
            Folder = std::move(Next);
        }
        Parent = std::move(Absolute);
    }
    SetItemIndex(Items()->Count() - 1);
}

void TNavCustomShellCombo::PrepareItem(TNavImageComboItem* Item) {
    auto* Data = dynamic_cast<TNavShComboData*>(Item->Data());
    if (!Data) return;
    // Only values still unset are looked up, and they stay in the entry, so later paints skip the
    // shell calls. The current folder keeps the open icon it was given.
    if (Item->Caption().empty())
        Item->SetCaption(NavGetDisplayName(Data->ParentFolder(), Data->RelativeIdList(), dnkInFolder));
    if (Item->ImageIndex() == -1) Item->SetImageIndex(NavGetIconIndex(Data->AbsoluteIdList(), SHGFI_SMALLICON));
    // Comes after the icon lookup and before DrawItem uses the index.
    FImageList->Sync();
}

void TNavCustomShellCombo::DoDeleteItem(void* ItemData) {
    auto* Item = static_cast<TNavImageComboItem*>(static_cast<TObject*>(ItemData));
    // The handler runs first, while the entry and its data still exist; the data goes before the
    // entry that points to it.
    DeleteItemObject(Item);
    delete Item->Data();
    delete Item;
}

// ---- moving ----

void TNavCustomShellCombo::GoUpLevels(int Levels) {
    int K = ItemIndex();
    if (K < 0) return;
    const int Selected = K;
    // Walks up the rows until the indent has dropped by Levels, passing siblings on the way. From
    // indent 3, one level stops at the first row above with indent 2 or less, two levels at indent
    // 1 or less; the top row ends the walk in any case.
    const int Indent = ComboItems(K)->Indent();
    while (K > 0 && ComboItems(K)->Indent() >= Indent - Levels + 1) --K;
    if (K == Selected) return;
    if (TNavShComboData* Data = ShComboData(K)) FFolder->SetIdList(Data->AbsoluteIdList());
}

void TNavCustomShellCombo::DoSelEndOk() {
    TNavCustomImageCombo::DoSelEndOk();
    // The selected index is read after OnSelEndOk has fired, so a selection changed by the handler
    // is the one that counts.
    if (TNavShComboData* Data = ShComboData(ItemIndex())) FFolder->SetIdList(Data->AbsoluteIdList());
}

void TNavCustomShellCombo::FolderChanged() {
    // Changes that come back from the linked tree or list while this method works end here.
    if (FBusy > 0) return;
    TBusy Busy(*this);
    if (FShellTree)
        FShellTree->SetFolder(FFolder.get());
    else if (FShellList)
        FShellList->Folder()->SetIdList(FFolder->GetIdList());
    FillItems();
}

void TNavCustomShellCombo::FollowTreeNode(TTreeNode* Node) {
    // Nodes that are not selected are ignored, so the combo follows the tree's selection alone.
    if (!Node || !FShellTree || !Node->Selected()) return;
    if (TNavShTreeData* Data = FShellTree->GetShTreeData(Node)) FFolder->SetIdList(Data->AbsoluteIdList());
}

void TNavCustomShellCombo::DropDown() {
    if (FAutoDropDownCount && ItemHeight() > 0 && Screen) {
        const int Bottom = ClientToScreen(TPoint{0, Height()}).Y;
        // Lets the list reach down to the screen's bottom edge: height 1080, combo bottom at 300
        // and rows of 18 give 779 / 18 = 43 rows. The minimum of 1 covers a combo at or below that
        // edge. It is set before the base call opens the list.
        SetDropDownCount(std::max(1, (Screen->Height() - Bottom - 1) / ItemHeight()));
    }
    TNavCustomImageCombo::DropDown();
}

// ---- start ----

void TNavCustomShellCombo::CreateWnd() {
    TNavCustomImageCombo::CreateWnd();
    // DestroyWnd cleared the entries, so a window created anew needs this fill. During loading it
    // is left to Loaded, when the properties are complete.
    if (!HasState(csLoading) && FOptions.Contains(navscoAutofill)) FillItems();
}

void TNavCustomShellCombo::Loaded() {
    TNavCustomImageCombo::Loaded();
    if (FOptions.Contains(navscoAutofill)) FillItems();
    // Starts after the fill, which holds its own guard, and keeps the start folder given to the
    // tree or list from coming back as a change.
    TBusy Busy(*this);
    if (FShellTree) {
        FShellTree->SetFolder(FFolder.get());
        FShellTree->RefreshItems();
    } else if (FShellList) {
        FShellList->Folder()->Assign(FFolder.get());
    }
}
