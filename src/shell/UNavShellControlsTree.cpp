/*
 * Shows the shell namespace below a base folder as a tree, reads deeper levels when they are
 * expanded, and keeps a linked list and combo on the selected folder. Fill and ExpandNode go
 * through AddChildItems to AddShellItem, which creates a node and registers its data in
 * FShellData; Delete frees it. A selection enters at Change and reaches the partners through
 * SynchroniseLinked, at once or after a timer, while a folder set from outside enters at
 * SelectPath. FBusy and FSyncNow steer that traffic. Change notices lead to RefreshItems, which
 * compares nodes with the disk instead of rebuilding the tree.
 */
#include "shell/UNavShellControlsTree.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/win/Messages.h"
#include "rtl/Clock.h"
#include "rtl/SysUtils.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTreeImages.h"
#include "shell/UNavShellMenus.h"
#include "ui/Form.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

namespace UNavShellControlsTreeImpl {
// The attributes a node asks of its item.
constexpr uint32_t NodeAttributeMask = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR |
                                       SFGAO_REMOVABLE | SFGAO_HIDDEN | SFGAO_SHARE | SFGAO_LINK | SFGAO_STREAM;

// Runs Fn when the scope ends, also when it ends by an exception.
template <class F>
class TFinally {
public:
    explicit TFinally(F Fn) : FFn(std::move(Fn)) {}
    ~TFinally() { FFn(); }
    // A copy would run Fn a second time when it went out of scope.
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FFn;
};
// Whether Node, below the base folder, shows a link or a file: shown, but never entered (a link
// may lead back up the tree, round and round).
bool IsNeverEntered(TTreeNode* Node, TNavShTreeData* Data) {
    TShItem Item;
    // The base folder has no parent node and is exempt, so a tree based on a link still shows its
    // contents.
    return Node->Parent() && ILDecodeItem(Data->RelativeIdList(), Item) &&
           (Item.Kind == TShItemKind::Link || Item.Kind == TShItemKind::File);
}
} // namespace UNavShellControlsTreeImpl

using UNavShellControlsTreeImpl::TFinally;

// Marks a stretch in which the tree changes its own nodes or selection. While FBusy is above zero,
// SelectPath returns at once, SetFolder refuses and Change merely records the folder. It is a
// counter because the scopes nest: Fill raises it to 1, ClearAllNodes to 2, and each takes back
// its own step.
class TNavCustomShellTree::TBusy {
public:
    explicit TBusy(TNavCustomShellTree& T) : FTree(T) { ++FTree.FBusy; }
    ~TBusy() { --FTree.FBusy; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TNavCustomShellTree& FTree;
};

// A press of the mouse in the view selects at once: the linked list follows without the pause
// that keyboard moves get. The view selects on the press; a press that selected nothing (on an
// expand button, on the selected node) leaves nothing behind for the next key.
class TNavCustomShellTree::TPressFilter : public QObject {
public:
    explicit TPressFilter(TNavCustomShellTree& T) : FTree(T) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::MouseButtonPress) FTree.FSyncNow = true;
        if (Event->type() == QEvent::MouseButtonRelease) FTree.FSyncNow = false;
        // The press is only observed here; the base answer of false lets the view go on to handle
        // it.
        return QObject::eventFilter(Watched, Event);
    }

private:
    TNavCustomShellTree& FTree;
};

// ---- construction ----

TNavCustomShellTree::TNavCustomShellTree(TComponent* AOwner) : TNavCustomTreeView(AOwner) {
    FSyncTimer = new TTimer(this);
    FSyncTimer->SetEnabled(false);
    FSyncTimer->OnTimer = [this](TObject*) { RunSyncJobs(GetTickCount64()); };
    FBaseFolder = std::make_unique<TNavShellLocator>();
    FBaseFolder->OnChange = [this](TObject* Sender) { BaseFolderChanged(Sender); };
    FFolder = std::make_unique<TNavShellLocator>();
    FFolder->OnChange = [this](TObject* Sender) { FolderChanged(Sender); };
    SetShowRoot(false);
    FImageList = new TNavSysImageList(this);
    SetImages(FImageList);
    FDropTarget = std::make_unique<TNavShellDropTarget>(*this);
    FPressFilter = std::make_unique<TPressFilter>(*this);
    SetItemDrag(FOptions.Contains(navstoOleDrag));
    NavUseFrameworkDialogs();
    // Registers a bare pointer to this tree, which the destructor has to take back.
    TNavDeviceChangeHandler::Instance()->Register(DeviceChangeProc, this);
}

TNavCustomShellTree::~TNavCustomShellTree() {
    // Comes first, so that no device message can start a refresh on a tree that is half torn down.
    TNavDeviceChangeHandler::Instance()->Unregister(DeviceChangeProc, this);
    FSyncTimer->SetEnabled(false);
    RemoveAllChangeHandlers();
    FChangeThread.reset();
    FWindowDestroying = true;
    // The nodes' shell data must go while this class still exists to free it; handlers are
    // not told about nodes that go with the tree.
    OnDeleteItem = nullptr;
    ClearAllNodes();
}

void TNavCustomShellTree::DeviceChangeProc(void* Control, TMessage& Message) {
    static_cast<TNavCustomShellTree*>(Control)->DeviceChange(static_cast<uint32_t>(Message.WParam));
}

TNavShTreeData* TNavCustomShellTree::GetShTreeData(TTreeNode* Node) const {
    if (!Node) return nullptr;
    // FShellData holds the data objects this class created. A node's pointer is cast only when it
    // is found there, so a node carrying something else, or nothing, yields null and callers need
    // just one test.
    return FShellData.count(Node->Data()) ? static_cast<TNavShTreeData*>(Node->Data()) : nullptr;
}

// ---- properties ----

void TNavCustomShellTree::SetBaseFolder(TNavShellLocator* Value) {
    if (!HasState(csLoading)) FBaseFolder->Assign(Value);
}

void TNavCustomShellTree::SetFolder(TNavShellLocator* Value) {
    // While the tree is loading or busy the new folder is refused, and the list is set back to the
    // tree's folder so that the two do not drift apart.
    if (HasState(csLoading) || FBusy > 0) {
        if (FShellList) FShellList->Folder()->Assign(FFolder.get());
        return;
    }
    FFolder->Assign(Value);
}

void TNavCustomShellTree::SetShellList(TNavCustomShellList* Value) {
    if (Value == FShellList) return;
    TNavCustomShellList* Old = FShellList;
    // Stored before the partners are called, because they read ShellList() back to see whether the
    // link is already made.
    FShellList = Value;
    if (Old) {
        RemoveFreeNotification(Old);
        if (Old->ShellTree() == this) Old->SetShellTree(nullptr);
    }
    if (Value) {
        FreeNotification(Value);
        if (Value->ShellTree() != this) Value->SetShellTree(this);
        // The tree leads: a newly linked list takes over the tree's folder, not the other way
        // round.
        Value->Folder()->Assign(FFolder.get());
    }
}

void TNavCustomShellTree::SetShellCombo(TNavCustomShellCombo* Value) {
    if (Value == FShellCombo) return;
    if (FShellCombo) RemoveFreeNotification(FShellCombo);
    FShellCombo = Value;
    if (Value) FreeNotification(Value);
}

void TNavCustomShellTree::SetOptions(TNavShellTreeOptions Value) {
    const TNavShellTreeOptions Old = FOptions;
    FOptions = Value;
    SetItemDrag(FOptions.Contains(navstoOleDrag));
    // Drop registration and watching need a window; CreateWnd sets them up from FOptions later.
    // Options that affect which items are listed take effect at the next fill or refresh, since
    // nothing is refilled here.
    if (!HandleAllocated()) return;
    FDropTarget->Register(Handle(), FOptions.Contains(navstoOleDrop));
    if (Old.Contains(navstoDynamicRefresh) != Value.Contains(navstoDynamicRefresh)) {
        if (Value.Contains(navstoDynamicRefresh))
            StartWatching();
        else
            RemoveAllChangeHandlers();
    }
}

void TNavCustomShellTree::Notification(TComponent* AComponent, TOperation Operation) {
    TNavCustomTreeView::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A partner that is being destroyed must be forgotten here, or the next synchronisation would
    // call into a dead object.
    if (AComponent == FShellList) FShellList = nullptr;
    if (AComponent == FShellCombo) FShellCombo = nullptr;
}

HWND TNavCustomShellTree::OwnerWindow() {
    if (FHover > 0) return 0;
    TCustomForm* Form = ::GetParentForm(this);
    return Form && Form->HandleAllocated() ? Form->Handle() : 0;
}

// ---- filling ----

uint32_t TNavCustomShellTree::EnumFlags() const {
    // Non-folders are always asked for: symbolic links to folders are among them (WantsItem).
    uint32_t Flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
    if (FOptions.Contains(navstoShowHidden)) Flags |= SHCONTF_INCLUDEHIDDEN;
    return Flags;
}

bool TNavCustomShellTree::WantsItem(IShellFolder* Folder, PCItemIDList ItemList) const {
    TShItem Item;
    // An item that cannot be decoded is kept, since there is no kind to judge it by.
    if (!ILDecodeItem(ItemList, Item)) return true;
    const bool Files = FOptions.Contains(navstoIncludeNonFolders);
    if (Item.Kind == TShItemKind::File) return Files;
    if (Item.Kind != TShItemKind::Link || Files) return true;
    std::error_code Error;
    // Without files in the tree, a link is wanted only if it leads to a folder. is_directory
    // follows the link, and a broken one gives false through Error instead of throwing.
    return std::filesystem::is_directory(std::filesystem::path(Folder->Path()) / Item.Name, Error);
}

bool TNavCustomShellTree::RefreshDeferred() {
    // During a drag, a menu or a label edit the nodes must stay as they are, since something is
    // still working on one of them. The wish is kept in FRefreshPending, and Edit redeems it when
    // the rename is done.
    if (!FDragOrMenu && !IsEditing()) return false;
    FRefreshPending = true;
    return true;
}

void TNavCustomShellTree::ClearAllNodes() {
    // Removing nodes can move the selection, and that must not reach the linked controls.
    TBusy Busy(*this);
    Items()->Clear();
    FLastInserted = nullptr;
}

void TNavCustomShellTree::Fill() {
    if (RefreshDeferred()) return;
    {
        TNavHourGlass Cursor;
        {
            TBusy Busy(*this);
            // Deselecting under FBusy calls for no synchronisation, and Change ignores a node
            // without data. FFolder therefore survives the clearing and can be selected again
            // below.
            SetSelected(nullptr);
            ClearAllNodes();
        }
        TShellFolderPtr Folder;
        NavOleCheck(NavBindToIdList(FBaseFolder->GetIdList(), Folder));
        AddChildItems(Folder.get(), nullptr);
        // This has to stand outside the busy scope above, because SelectPath does nothing while
        // FBusy is above zero.
        if (FFolder->GetIdList())
            SelectPath(FFolder->GetIdList());
        else if (TTreeNode* First = Items()->GetFirstNode())
            SetSelected(First);
        FlushPendingRefresh(false);
    }
    // Watching starts last, since the folders to watch are taken from the expanded nodes.
    if (FOptions.Contains(navstoDynamicRefresh) && HandleAllocated()) StartWatching();
}

void TNavCustomShellTree::AddChildItems(IShellFolder* Folder, TTreeNode* Node) {
    DoFillStart();
    // Pairs the fill events on every way out, including the early returns and the exceptions
    // raised below.
    TFinally Complete([this] { DoFillComplete(); });
    TItemIdListPtr Absolute;
    bool Root = false;
    if (Node) {
        TNavShTreeData* Data = GetShTreeData(Node);
        if (!Data) return;
        Absolute.reset(ILClone(Data->AbsoluteIdList()));
    } else {
        // Without a node the base folder itself is being filled, so its root node is made first.
        // Its data has no parent and holds the absolute list.
        Root = true;
        Absolute.reset(ILClone(FBaseFolder->GetIdList()));
        Node = Items()->AddChild(nullptr, NavGetInFolderName(Absolute.get()));
        Node->SetImageIndex(NavGetIconIndex(Absolute.get(), SHGFI_SMALLICON));
        Node->SetSelectedIndex(NavGetIconIndex(Absolute.get(), SHGFI_SMALLICON | SHGFI_OPENICON));
        FImageList->Sync();
        auto* Data = new TNavShTreeData();
        Data->Initialise(nullptr, Absolute.get());
        FShellData.insert(Data);
        Node->SetData(Data);
        DoInsertItem(Node);
    }
    std::unique_ptr<IEnumIDList> Enum;
    if (FAILED(Folder->EnumObjects(EnumFlags(), Enum)) || !Enum) return; // keeps its expand button
    HRESULT Hr;
    for (;;) {
        PItemIDList Item = nullptr;
        Hr = Enum->Next(Item);
        if (Hr != S_OK || !Item) break;
        // The item is freed at the end of each turn, so whatever is called with it must copy what
        // it wants to keep.
        TItemIdListPtr Own(Item);
        if (WantsItem(Folder, Item)) AddListedItem(Folder, Absolute.get(), Item, Node);
    }
    // The expand button was a guess from the attributes; a folder that turned out to have nothing
    // to show loses it.
    if (Node->Count() == 0) Node->SetHasChildren(false);
    // Items listed before the failure stay in the tree. E_FAIL is let pass without a message,
    // other failures are raised.
    if (FAILED(Hr) && Hr != E_FAIL) NavRaiseSystemError(Hr);
    SortChildren(Node);
    // Only the base folder opens by itself; deeper levels wait for the user or for SelectPath.
    if (Root) Node->Expand(false);
}

void TNavCustomShellTree::AddListedItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, PCItemIDList ItemList,
                                        TTreeNode* ParentNode) {
    const HRESULT Hr = AddShellItem(Folder, ParentAbsoluteList, ItemList, ParentNode);
    // An item can vanish between being listed and being asked for its attributes. That is no
    // error: it just gets no node, while other failures are raised.
    if (Hr != HResultFromErrno(ENOENT)) NavOleCheck(Hr);
}

HRESULT TNavCustomShellTree::AddShellItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, PCItemIDList ItemList,
                                          TTreeNode* ParentNode) {
    if (!ItemList) return S_OK;
    // The mask goes in as the question and comes back as the answer, holding the attributes the
    // item has.
    uint32_t Attributes = UNavShellControlsTreeImpl::NodeAttributeMask;
    const PCItemIDList Lists[1] = {ItemList};
    const HRESULT Hr = Folder->GetAttributesOf(1, Lists, Attributes);
    if (FAILED(Hr)) return Hr;
    const bool Candidate = FOptions.Contains(navstoVirtualFolders) ||
                           (Attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)) != 0;
    // A refusal also returns S_OK, so the result alone does not tell whether a node was made.
    // Callers that need to know clear FLastInserted first and look at it afterwards.
    if (!Candidate || !DoAddItem(Folder, ParentAbsoluteList, Attributes, ItemList)) return S_OK;
    TTreeNode* Node = Items()->AddChild(ParentNode, NavGetDisplayName(Folder, ItemList, dnkInFolder));
    const bool HasSub = (Attributes & SFGAO_HASSUBFOLDER) != 0;
    const bool IsFolder = (Attributes & SFGAO_FOLDER) != 0;
    // A folder without subfolders has SFGAO_FOLDER but not SFGAO_HASSUBFOLDER. It gets an expand
    // button when files are shown, as it may hold some, and none when only folders are.
    Node->SetHasChildren(FOptions.Contains(navstoIncludeNonFolders) ? (HasSub || IsFolder) : (HasSub && IsFolder));
    // There is one overlay per node, so an item that is both shared and a link shows the shared
    // one.
    if (Attributes & SFGAO_SHARE)
        Node->SetOverlayIndex(0);
    else if (Attributes & SFGAO_LINK)
        Node->SetOverlayIndex(1);
    if (Attributes & SFGAO_HIDDEN) Node->SetCut(true);
    auto* Data = new TNavShTreeData();
    Data->Initialise(GetShTreeData(ParentNode), ItemList);
    // Must precede DoInsertItem: its handler may ask for the node's data, and GetShTreeData finds
    // only what is registered.
    FShellData.insert(Data);
    Node->SetData(Data);
    DoInsertItem(Node);
    return S_OK;
}

bool TNavCustomShellTree::DoAddItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, uint32_t Attributes,
                                    PCItemIDList ItemList) {
    bool Allow = true;
    if (OnAddItem) OnAddItem(this, Folder, ParentAbsoluteList, ItemList, Attributes, Allow);
    return Allow;
}

void TNavCustomShellTree::DoInsertItem(TTreeNode* Node) {
    FLastInserted = Node;
    if (OnInsertItem) OnInsertItem(this, Node);
}

void TNavCustomShellTree::DoFillStart() {
    if (OnFillStart) OnFillStart(this);
}

void TNavCustomShellTree::DoFillComplete() {
    if (OnFillComplete) OnFillComplete(this);
}

void TNavCustomShellTree::SortChildren(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    IShellFolder* Folder = Data ? Data->OwnFolder() : nullptr;
    if (!Folder) return;
    Node->CustomSort(
        [this, Folder](TTreeNode* A, TTreeNode* B, intptr_t) {
            TNavShTreeData* DA = GetShTreeData(A);
            TNavShTreeData* DB = GetShTreeData(B);
            // Nodes without shell data, and pairs the folder fails to compare, count as equal, so
            // a failure does not stop the sort.
            if (!DA || !DB) return 0;
            const HRESULT Hr = Folder->CompareIDs(0, DA->RelativeIdList(), DB->RelativeIdList());
            return SUCCEEDED(Hr) ? ShortFromResult(Hr) : 0;
        },
        0, false);
}

TTreeNode* TNavCustomShellTree::FindChildNode(TTreeNode* Node, PCItemIDList ItemList) {
    TNavShTreeData* Data = GetShTreeData(Node);
    IShellFolder* Folder = Data ? Data->OwnFolder() : nullptr;
    if (!Folder) return nullptr;
    for (int I = 0; I < Node->Count(); ++I) {
        TTreeNode* Child = Node->Item(I);
        TNavShTreeData* D = GetShTreeData(Child);
        if (!D) continue;
        // The folder's own comparison decides, with 0 meaning the same item. The search goes child
        // by child and does not rely on their order; a failed comparison counts as no match.
        const HRESULT Hr = Folder->CompareIDs(0, D->RelativeIdList(), ItemList);
        if (SUCCEEDED(Hr) && ShortFromResult(Hr) == 0) return Child;
    }
    return nullptr;
}

// ---- expanding ----

bool TNavCustomShellTree::CanExpand(TTreeNode* Node) {
    // FLoading is up while the base class runs Loaded, and nodes are not to open themselves then.
    if (FLoading) return false;
    if (!TNavCustomTreeView::CanExpand(Node)) return false;
    // Collapsed folders are not watched, so children read earlier may be out of date and are
    // compared with the disk before they show. A node without children is simply read by
    // ExpandNode.
    if (Node->Count() > 0 && FWatchSet != INVALID_CHANGE_HANDLE) RefreshExpandingNode(Node);
    ExpandNode(Node);
    return true;
}

void TNavCustomShellTree::RefreshExpandingNode(TTreeNode* Node) {
    TNavHourGlass Cursor;
    TTreeNode* Remembered = Selected();
    const bool Inside = Remembered && Remembered->HasAsParent(Node);
    {
        TBusy Busy(*this);
        // With nothing selected, removing nodes cannot push the selection to a neighbour, which
        // Change would write to FFolder even while busy.
        if (Inside) SetSelected(nullptr);
        Items()->BeginUpdate();
        TFinally EndUpdate([this] { Items()->EndUpdate(); });
        RefreshNode(Node, Remembered);
    }
    if (Inside) {
        // The partners follow without a pause. Remembered may have become a parent by now, if
        // RefreshNode removed the node that was selected. The flag is lowered afterwards in case
        // the selection caused no Change.
        FSyncNow = true;
        SetSelected(Remembered);
        FSyncNow = false;
    }
}

void TNavCustomShellTree::Expand(TTreeNode* Node) {
    TNavCustomTreeView::Expand(Node);
    // The set of visible folders is known only after the base class has finished, hence the order.
    UpdateWatches();
}

void TNavCustomShellTree::Collapse(TTreeNode* Node) {
    TNavCustomTreeView::Collapse(Node);
    UpdateWatches();
}

void TNavCustomShellTree::ExpandNode(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    // Reads a level once: a node that has children, or has no expand button, is left alone.
    if (!Data || Node->Count() > 0 || !Node->HasChildren()) return;
    IShellFolder* Folder = Data->OwnFolder();
    if (!Folder) return;
    TNavHourGlass Cursor;
    AddChildItems(Folder, Node);
}

// ---- selecting ----

void TNavCustomShellTree::SelectPath(PCItemIDList AbsoluteList) {
    if (FBusy > 0) return;
    FSyncNow = true;
    // Callers pass FFolder's own list, and selecting a node on the way sets FFolder anew. The walk
    // works on a copy for that reason.
    TItemIdListPtr Target(ILClone(AbsoluteList));
    TNavIdListArray Items(Target.get());
    const int BaseCount = ILGetCount(FBaseFolder->GetIdList());
    const int TargetCount = Items.Count();
    TTreeNode* Root = this->Items()->GetFirstNode();
    TTreeNode* Reached = nullptr;
    this->Items()->BeginUpdate();
    {
        TFinally EndUpdate([this] { this->Items()->EndUpdate(); });
        if (!AbsoluteList || TargetCount == 0) {
            Reached = Root;
        } else if (Root && TargetCount <= BaseCount) {
            // A target at or above the base has no node of its own, so the root stands in for it.
            Root->Expand(false);
            Reached = Root;
        } else if (Root) {
            TTreeNode* Node = Root;
            Node->Expand(false);
            for (int I = BaseCount; I < TargetCount; ++I) {
                TItemIdListPtr Item(ILClone(Items.GetItem(I)));
                TTreeNode* Child = FindChildNode(Node, Item.get());
                // A folder the tree has not listed, such as a hidden one or one made since the
                // last fill, is added on the spot.
                if (!Child) {
                    TNavShTreeData* Data = GetShTreeData(Node);
                    IShellFolder* Folder = Data ? Data->OwnFolder() : nullptr;
                    FLastInserted = nullptr;
                    const HRESULT Hr =
                        Folder ? AddShellItem(Folder, Data->AbsoluteIdList(), Item.get(), Node) : E_FAIL;
                    // An item that was refused leaves no new node: stop as after a failure.
                    if (FAILED(Hr) || !FLastInserted || FLastInserted->Parent() != Node) {
                        // The walk ends at the deepest folder that was found, and that one gets
                        // selected.
                        QApplication::beep();
                        break;
                    }
                    Child = FLastInserted;
                }
                const bool Last = I == TargetCount - 1;
                // Folders on the way must be open to reach the next step. The last one stays
                // closed, unless the list hides folders and the tree is the place to see them.
                if (!Last || (FShellList && FShellList->HideFoldersWhenLinkedToTree())) Child->Expand(false);
                Node = Child;
            }
            Reached = Node;
        }
        if (Reached && Reached != Selected()) SetSelected(Reached);
    }
    // Lowered here as well as in Change, because a target that was already selected causes no
    // Change at all.
    FSyncNow = false;
    if (Reached) Reached->MakeVisible();
}

void TNavCustomShellTree::Change(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    // FFolder keeps up with the selection even now, but the partners are not told. The extra busy
    // scope stops FolderChanged from selecting again when only FLoading is set.
    if (FBusy > 0 || FLoading) {
        if (Data) {
            TBusy Busy(*this);
            FFolder->SetIdList(Data->AbsoluteIdList());
        }
        return;
    }
    TNavCustomTreeView::Change(Node);
    if (!Data) return;
    // Mouse presses and moves made by code are passed on at once. Other moves wait, so that
    // running through the nodes with the arrow keys does not fill the list for each one. Without a
    // list there is nothing costly to put off.
    if (FSyncNow || !FShellList) {
        SynchroniseLinked(Node);
        FSyncNow = false;
    } else {
        StartSyncTimer(FListSync, NavTreeSyncDelay);
    }
}

void TNavCustomShellTree::SynchroniseLinked(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    if (!Data) return;
    FListSync.Clear(); // done now
    // Keeps the folder changes below from coming back through FolderChanged or SetFolder and
    // selecting again.
    TBusy Busy(*this);
    FFolder->SetIdList(Data->AbsoluteIdList());
    if (FShellList) FShellList->TakeTreeNodeFolder(Data->AbsoluteIdList());
    if (FShellCombo) FShellCombo->FollowTreeNode(Node);
}

void TNavCustomShellTree::StartSyncTimer(TNavDelayedJob& Job, uint32_t Delay, uint32_t MaxWait) {
    const uint64_t Now = GetTickCount64();
    Job.Ask(Now, Delay, MaxWait);
    // One timer serves both jobs, so it is set anew from the two of them whenever either is asked
    // for.
    NavArmTimer(*FSyncTimer, Now, {&FListSync, &FRefreshJob});
}

// Runs the jobs due by Until. The timer passes the present time; FlushPendingRefresh passes the
// largest value, which makes every pending job due.
void TNavCustomShellTree::RunSyncJobs(uint64_t Until) {
    FSyncTimer->SetEnabled(false);
    // The timer is set again for what is left, also when a job fails.
    TFinally Rearm([this] { NavArmTimer(*FSyncTimer, GetTickCount64(), {&FListSync, &FRefreshJob}); });
    if (FListSync.DueAt(Until)) {
        // Cleared before the work, so that a request made during it is not wiped out.
        FListSync.Clear();
        if (TTreeNode* Node = Selected(); GetShTreeData(Node)) {
            SynchroniseLinked(Node);
            FSyncNow = false;
        }
    }
    if (FRefreshJob.DueAt(Until)) {
        // As above: a notice arriving during the refresh asks for another one, which must survive.
        FRefreshJob.Clear();
        RefreshItems();
    }
}

void TNavCustomShellTree::FlushPendingRefresh(bool Propagate) {
    if (Propagate) {
        // Partners are flushed with false, or they would flush this tree again.
        if (FShellList) FShellList->FlushPendingRefresh(false);
        if (FShellCombo) FShellCombo->FlushPendingRefresh(false);
    }
    if (FListSync.Pending() || FRefreshJob.Pending()) RunSyncJobs(std::numeric_limits<uint64_t>::max());
}

void TNavCustomShellTree::FolderChanged(TObject*) {
    // An empty tree has nothing to select; the folder stays in FFolder and Fill goes to it later.
    if (Items()->Count() > 0) SelectPath(FFolder->GetIdList());
}

void TNavCustomShellTree::BaseFolderChanged(TObject*) {
    if (HasState(csLoading)) return;
    // The folder belonged to the previous base. Clearing it keeps Fill from searching for it below
    // the new one.
    FFolder->Clear();
    if (FOptions.Contains(navstoAutoFill)) {
        FSyncNow = true;
        Fill();
    }
}

void TNavCustomShellTree::GoUp(int Levels) {
    TTreeNode* Node = Selected();
    if (!Node || !Node->Parent()) return;
    // Stops at the root when there are fewer levels than asked for: from a node two levels down,
    // Levels of 5 climbs twice.
    for (int I = 0; I < Levels && Node->Parent(); ++I) Node = Node->Parent();
    FSyncNow = true;
    SetSelected(Node);
}

std::string TNavCustomShellTree::SelectedPath() {
    TNavShTreeData* Data = GetShTreeData(Selected());
    return Data ? Data->GetPathName() : std::string();
}

// ---- refreshing ----

void TNavCustomShellTree::RefreshItems() {
    if (RefreshDeferred()) return;
    if (Items()->Count() == 0) {
        Fill();
        return;
    }
    TNavHourGlass Cursor;
    DoFillStart();
    TTreeNode* Remembered = Selected();
    {
        TBusy Busy(*this);
        // As in RefreshExpandingNode, the selection is taken off first so that deleted nodes
        // cannot move it.
        SetSelected(nullptr);
        Items()->BeginUpdate();
        TFinally EndUpdate([this] { Items()->EndUpdate(); });
        RefreshNode(Items()->GetFirstNode(), Remembered);
    }
    if (Remembered) {
        FSyncNow = true;
        SetSelected(Remembered);
        FSyncNow = false;
    }
    UpdateWatches(); // folders that went away are no longer watched
    DoFillComplete();
}

// Brings the children of Node in line with the disk and keeps nodes that are still valid, along
// with their expanded state. Remembered is an in-out value: it moves up when its node goes away.
// Without Deep the work ends after this one level.
void TNavCustomShellTree::RefreshNode(TTreeNode* Node, TTreeNode*& Remembered, bool Deep) {
    // A node with an expand button but no children was never read and will be when it is expanded.
    // One without a button goes on, as something may have appeared in it.
    if (!Node || (Node->HasChildren() && Node->Count() == 0)) return;
    TNavShTreeData* Data = GetShTreeData(Node);
    if (!Data || UNavShellControlsTreeImpl::IsNeverEntered(Node, Data)) return;
    IShellFolder* Folder = Data->OwnFolder();
    if (!Folder) return;
    TNavPidlList Shown;
    Shown.SetCompareFolder(Folder);
    Shown.SetDuplicates(TNavPidlList::dupAccept);
    Shown.SetSorted(true);
    for (int I = 0; I < Node->Count(); ++I)
        if (TNavShTreeData* D = GetShTreeData(Node->Item(I)))
            Shown.AddObject(const_cast<PItemIDList>(D->RelativeIdList()), Node->Item(I));
    TNavPidlList Found;
    Found.SetCompareFolder(Folder);
    Found.SetDuplicates(TNavPidlList::dupAccept);
    Found.SetSorted(true);
    // Found holds lists from the enumeration and gets the allocator they came from. Shown gets
    // none, because its lists still belong to the nodes' data.
    Found.SetItemAllocator(SHGetMalloc());
    std::unique_ptr<IEnumIDList> Enum;
    if (FAILED(Folder->EnumObjects(EnumFlags(), Enum)) || !Enum) return;
    for (;;) {
        PItemIDList Item = nullptr;
        if (Enum->Next(Item) != S_OK || !Item) break;
        if (WantsItem(Folder, Item))
            Found.Add(Item);
        else
            ILFree(Item);
    }
    // Strikes out what both sides have. Shown A, B, C against found B, C, D leaves A, which is
    // deleted, and D, which is added. Counting down keeps the remaining indexes valid after a
    // Delete, and striking one entry per match pairs duplicates one to one.
    for (int I = Shown.Count() - 1; I >= 0; --I) {
        int J = 0;
        if (Found.Find(Shown.IdList(I), J)) {
            Found.Delete(J);
            Shown.Delete(I);
        }
    }
    for (int I = 0; I < Shown.Count(); ++I) {
        auto* Gone = static_cast<TTreeNode*>(Shown.Data(I));
        // Must happen before the node is deleted, or Remembered would point at a freed node. The
        // nearest surviving folder takes its place.
        if (Remembered && (Remembered == Gone || Remembered->HasAsParent(Gone))) Remembered = Gone->Parent();
        Gone->Delete();
    }
    bool Added = false;
    for (int I = 0; I < Found.Count(); ++I) {
        // Cleared for each item, since a refused or vanished one leaves no node and must not
        // trigger the sort.
        FLastInserted = nullptr;
        AddListedItem(Folder, Data->AbsoluteIdList(), Found.IdList(I), Node);
        Added = Added || FLastInserted;
    }
    if (Added) SortChildren(Node);
    if (!Deep) return;
    const bool Watching = FWatchSet != INVALID_CHANGE_HANDLE;
    for (int I = 0; I < Node->Count(); ++I) {
        TTreeNode* Child = Node->Item(I);
        const bool HoldsSelection = Remembered && (Remembered == Child || Remembered->HasAsParent(Child));
        // While folders are watched, a collapsed child without the selection gets just its own
        // level compared, because CanExpand refreshes it when it is opened. Without watching
        // nothing would do that later, so the whole loaded tree is walked.
        RefreshNode(Child, Remembered, !Watching || Child->Expanded() || HoldsSelection);
    }
}

// ---- watching ----

void TNavCustomShellTree::StartWatching() {
    if (!HandleAllocated()) return;
    TChangeHandlerThread& Thread = NavChangeThread(FChangeThread, Handle());
    // Drops the previous set first, so calling this again replaces the watches instead of doubling
    // them.
    RemoveAllChangeHandlers();
    uint32_t Filter = FILE_NOTIFY_CHANGE_DIR_NAME;
    // File names matter only when files have nodes.
    if (FOptions.Contains(navstoIncludeNonFolders)) Filter |= FILE_NOTIFY_CHANGE_FILE_NAME;
    // One watch set holds every folder: a subtree watch of whole volumes would walk every
    // folder of the disk.
    const TChangeHandle Set = FindFirstChangeNotificationSet(Filter);
    int Slot = -1;
    if (Set == INVALID_CHANGE_HANDLE || !Thread.AddChangeHandle(Set, Slot)) return;
    // Stored only once the thread has taken the set; until then UpdateWatches does nothing.
    FWatchSet = Set;
    UpdateWatches();
}

void TNavCustomShellTree::CollectShownFolders(TTreeNode* Node, std::set<std::string>& Folders) {
    // A collapsed node ends the walk, so expanded nodes hidden inside it are not watched either.
    // The set merges folders that appear under several nodes.
    if (!Node->Expanded() || Node->Count() == 0) return;
    if (TNavShTreeData* Data = GetShTreeData(Node)) {
        const std::string Path = Data->GetPathName();
        if (!Path.empty()) Folders.insert(Path);
    }
    for (int I = 0; I < Node->Count(); ++I) CollectShownFolders(Node->Item(I), Folders);
}

void TNavCustomShellTree::UpdateWatches() {
    if (FWatchSet == INVALID_CHANGE_HANDLE) return;
    std::set<std::string> Shown;
    for (TTreeNode* Node = Items()->GetFirstNode(); Node; Node = Node->getNextSibling())
        CollectShownFolders(Node, Shown);
    // With A and B watched and B and C shown, this loop drops A and keeps B, and the one below
    // adds C. Erasing continues from the iterator that erase returns.
    for (auto It = FWatched.begin(); It != FWatched.end();)
        if (Shown.count(*It) == 0) {
            RemoveChangeNotificationFolder(FWatchSet, *It);
            It = FWatched.erase(It);
        } else {
            ++It;
        }
    for (const std::string& Path : Shown) WatchDrive(Path);
}

void TNavCustomShellTree::WatchDrive(const std::string& Path) {
    if (!HandleAllocated()) return;
    if (Path.empty()) {
        RemoveAllChangeHandlers();
        return;
    }
    // The second test keeps a folder from being added twice.
    if (FWatchSet == INVALID_CHANGE_HANDLE || FWatched.count(Path) != 0) return;
    const int Error = AddChangeNotificationFolder(FWatchSet, Path);
    if (Error == 0) {
        FWatched.insert(Path);
    } else if (Error == ENOSPC && !FWatchLimitReported) {
        // The user is told once per tree, not for each further folder. The folder is not put in
        // FWatched, so the next UpdateWatches tries it again.
        FWatchLimitReported = true;
        MessageBox(FormatStrPos(NavResString(SNavWatchLimitReached), {std::to_string(ChangeNotificationWatchLimit())}),
                   "", MB_OK | MB_ICONWARNING);
    }
}

void TNavCustomShellTree::RemoveAllChangeHandlers() {
    if (FChangeThread) FChangeThread->RemoveAllChangeHandlers();
    // The invalid handle also tells CanExpand and RefreshNode that nothing is being watched.
    FWatchSet = INVALID_CHANGE_HANDLE;
    FWatched.clear();
}

void TNavCustomShellTree::DeviceChange(uint32_t Event) {
    if (Event != DBT_DEVICEARRIVAL && Event != DBT_DEVICEREMOVECOMPLETE) return;
    // The namespace reads the mount table afresh on every enumeration.
    RefreshItems();
}

// ---- messages and window ----

void TNavCustomShellTree::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case NAVWM_CHANGENOTIFY:
        // The flag set by a rename swallows one notice and is lowered with it, so later changes
        // count again.
        if (FIgnoreNotification || FDragOrMenu) {
            FIgnoreNotification = false;
            return;
        }
        // Starts or renews a single job, so a burst of notices, as from unpacking an archive, is
        // gathered up instead of causing a refresh for each file.
        StartSyncTimer(FRefreshJob, NavRefreshDelay(Focused()), NavRefreshMaxWait);
        return;
    case NAVWM_FILLIFEMPTY:
        // Checked again because the tree may have been filled between the posting and the arrival
        // of the message.
        if (Items()->Count() == 0) Fill();
        return;
    case CM_WANTSPECIALKEY: // the label editor's Enter and Escape are not the form's
        Message.Result = IsEditing();
        return;
    default: TNavCustomTreeView::Dispatch(Message);
    }
}

QWidget* TNavCustomShellTree::MakeWidget() {
    QWidget* View = TNavCustomTreeView::MakeWidget();
    // A Qt scroll area receives its mouse events in the viewport, so a filter on the view itself
    // would miss the presses.
    if (auto* Area = qobject_cast<QAbstractScrollArea*>(View)) Area->viewport()->installEventFilter(FPressFilter.get());
    return View;
}

void TNavCustomShellTree::CreateWnd() {
    TNavCustomTreeView::CreateWnd();
    FWindowDestroying = false;
    FDropTarget->Register(Handle(), FOptions.Contains(navstoOleDrop));
    if (HasState(csLoading)) return;
    // The fill is posted, so it runs after the window has been set up. Fill starts the watching
    // itself, which is why that stands in the else branch.
    if (FOptions.Contains(navstoAutoFill) && Items()->Count() == 0) PostMessage(Handle(), NAVWM_FILLIFEMPTY, 0, 0);
    else if (FOptions.Contains(navstoDynamicRefresh)) StartWatching();
    if (FShellList) FShellList->Folder()->Assign(FFolder.get());
}

void TNavCustomShellTree::DestroyWnd() {
    // The change thread posts to this window: it goes with it and comes back with the next;
    // so does the drop target.
    RemoveAllChangeHandlers();
    FChangeThread.reset();
    FDropTarget->Revoke();
    TNavCustomTreeView::DestroyWnd();
}

void TNavCustomShellTree::Loaded() {
    if (FOptions.Contains(navstoAutoFill) && !FShellCombo) {
        if (Items()->Count() == 0) Fill();
        if (FShellList) FShellList->Folder()->Assign(FFolder.get());
    }
    // Raised only after the fill above, which has to expand the root. From here on the base class
    // can neither expand nodes nor send a selection to the partners.
    FLoading = true;
    TFinally Done([this] { FLoading = false; });
    TNavCustomTreeView::Loaded();
}

// ---- node data, images, drawing ----

void TNavCustomShellTree::Delete(TTreeNode* Node) {
    if (TNavShTreeData* Data = GetShTreeData(Node)) {
        // The handler runs while the data is still whole. Afterwards the registration goes before
        // the object does, so GetShTreeData cannot return a freed pointer.
        if (OnDeleteItem) OnDeleteItem(this, Node, Data);
        FShellData.erase(Data);
        Node->SetData(nullptr);
        delete Data;
    }
    if (Node == FLastInserted) FLastInserted = nullptr;
    TNavCustomTreeView::Delete(Node);
}

void TNavCustomShellTree::GetImageIndex(TTreeNode* Node) {
    // Index 0 is treated as not looked up yet. AddShellItem sets no icons, so the lookup is made
    // just for nodes whose image is asked for.
    if (TNavShTreeData* Data = GetShTreeData(Node); Data && Node->ImageIndex() == 0) {
        Node->SetImageIndex(NavGetIconIndex(Data->AbsoluteIdList(), SHGFI_SMALLICON));
        FImageList->Sync();
    }
    TNavCustomTreeView::GetImageIndex(Node);
}

void TNavCustomShellTree::GetSelectedIndex(TTreeNode* Node) {
    if (TNavShTreeData* Data = GetShTreeData(Node); Data && Node->SelectedIndex() == 0) {
        Node->SetSelectedIndex(NavGetIconIndex(Data->AbsoluteIdList(), SHGFI_SMALLICON | SHGFI_OPENICON));
        FImageList->Sync();
    }
    TNavCustomTreeView::GetSelectedIndex(Node);
}

TNavCustomDraw* TNavCustomShellTree::HandleCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result) {
    TNavCustomDraw* Draw = CreateCustomDraw(Info, Result);
    // Holds the object while the handlers run, so an exception frees it; release hands it to the
    // caller at the end.
    std::unique_ptr<TNavCustomDraw> Own(Draw);
    const DWORD Stage = Info->nmcd.dwDrawStage;
    TTreeNode* Node =
        (Stage & CDDS_ITEM) ? Items()->GetNode(reinterpret_cast<HTREEITEM>(Info->nmcd.dwItemSpec)) : nullptr;
    DoCustomDrawSh(Draw, Node, GetShTreeData(Node));
    Draw->UpdateResult();
    // Added after UpdateResult and or'ed in, so its answer stays and calls per node are requested
    // as well.
    if (Stage & CDDS_PREPAINT) *Result |= CDRF_NOTIFYITEMDRAW;
    return Own.release();
}

void TNavCustomShellTree::DoCustomDrawSh(TNavCustomDraw* CustomDraw, TTreeNode* Node, TNavShTreeData* Data) {
    if (OnCustomDrawShEx) OnCustomDrawShEx(this, CustomDraw, Node, Data);
    // The plain event is limited to the moment before a node is painted; the Ex event gets every
    // stage, with a null node outside item stages.
    if (OnCustomDrawSh && CustomDraw->DrawStage() == cdsItemPrePaint) OnCustomDrawSh(this, CustomDraw, Node, Data);
}

// ---- renaming ----

bool TNavCustomShellTree::CanEdit(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    if (!Data) return TNavCustomTreeView::CanEdit(Node);
    if (!Data->CanRename() || !TNavCustomTreeView::CanEdit(Node)) return false;
    // Set only once both checks have passed. The name for editing can differ from the one
    // displayed.
    SetEditorText(NavGetDisplayName(Data->ParentFolder(), Data->RelativeIdList(), dnkInFolderForEditing));
    return true;
}

void TNavCustomShellTree::Edit(TTreeNode* Node, std::string& S) {
    TNavShTreeData* Data = GetShTreeData(Node);
    if (!Data) {
        TNavCustomTreeView::Edit(Node, S);
        return;
    }
    S = Trim(S);
    if (OnEdited) OnEdited(this, Node, S);
    {
        TNavHourGlass Cursor;
        FIgnoreNotification = true;
        TBusy Busy(*this);
        IShellFolder* Parent = Data->ParentFolder();
        PItemIDList NewList = nullptr;
        const HRESULT Hr = Parent ? Parent->SetNameOf(Data->RelativeIdList(), S, SHGDN_INFOLDER, &NewList) : E_FAIL;
        TItemIdListPtr OwnNew(NewList);
        if (FAILED(Hr)) {
            // Gives the caller the previous caption back, so the node does not show a name the
            // item never got.
            S = Node->Text();
        } else {
            if (NewList) {
                Data->SetRelativeIdList(NewList);
                // The nodes below hold paths that ran through the old name, so their cached data
                // is reset. GetNext walks depth first, and the first node outside the renamed one
                // ends the loop.
                for (TTreeNode* D = Node->GetNext(); D && D->HasAsParent(Node); D = D->GetNext())
                    if (TNavShTreeData* DD = GetShTreeData(D)) DD->Reset();
                // The folder shown moves with the node when it is the one selected.
                if (Node == Selected() || (Selected() && Selected()->HasAsParent(Node))) {
                    // FBusy stops FolderChanged from selecting again, so the list and the combo
                    // are told directly.
                    FFolder->SetIdList(GetShTreeData(Selected())->AbsoluteIdList());
                    if (FShellList) FShellList->Folder()->SetIdList(FFolder->GetIdList());
                    if (FShellCombo) FShellCombo->Folder()->SetIdList(FFolder->GetIdList());
                }
            }
            S = NavGetDisplayName(Parent, Data->RelativeIdList(), dnkInFolder);
            // The new name may belong elsewhere in the order. The root has no parent, and
            // SortChildren returns on null.
            SortChildren(Node->Parent());
        }
    }
    // Runs after the busy scope has closed, so that reselecting the node reaches the partners
    // again.
    if (FRefreshPending) {
        // Lowered first, because RefreshItems may have to defer once more and raises the flag
        // again in that case.
        FRefreshPending = false;
        RefreshItems();
    }
}
