// TNavCustomShellTree / TNavShellTree: the folder hierarchy of the shell namespace below a
// base folder (the desktop by default). Nodes are filled on their first expansion, kept in the
// namespace's order (folders without regard to case), refreshed differentially after changes
// on disk and after volumes arrive or go, and renamed in place. The tree drives a linked shell
// list (at once after a click, 500 ms after the last keyboard move) and a linked path combo.
//
// Every node that stands for a shell item carries a TNavShTreeData in its Data; nodes without
// it are left alone by every shell operation. A symbolic link to a folder is shown as a link
// (overlay 1) and is never expanded, so a link to a parent folder cannot lead the tree into a
// loop.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavDelayedJob.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellDragDrop.h"
#include "shell/UNavShellLocator.h"
#include "shell/UNavShellUtils.h"
#include "shell/UNavTreeList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

class TNavCustomShellCombo;
class TNavSysImageList;
class TTimer;

enum TNavShellTreeOption : uint8_t {
    navstoAutoFill = 0,
    navstoVirtualFolders = 1,
    navstoDesignInteractive = 2,
    navstoDefaultKeyHandling = 3,
    navstoContextMenus = 4,
    navstoDynamicRefresh = 5,
    navstoIncludeNonFolders = 6,
    navstoOleDrag = 7,
    navstoOleDrop = 8,
    navstoShowHidden = 9
};

// A set of TNavShellTreeOption (bit n = option n).
class TNavShellTreeOptions {
public:
    constexpr TNavShellTreeOptions() = default;
    constexpr explicit TNavShellTreeOptions(uint16_t Bits) : FBits(Bits) {}
    constexpr bool Contains(TNavShellTreeOption O) const { return (FBits & (1u << O)) != 0; }
    constexpr TNavShellTreeOptions& Include(TNavShellTreeOption O) {
        FBits = static_cast<uint16_t>(FBits | (1u << O));
        return *this;
    }
    constexpr TNavShellTreeOptions& Exclude(TNavShellTreeOption O) {
        FBits = static_cast<uint16_t>(FBits & ~(1u << O));
        return *this;
    }
    constexpr uint16_t Bits() const { return FBits; }
    constexpr bool operator==(const TNavShellTreeOptions&) const = default;

private:
    uint16_t FBits = 0;
};
// AutoFill, VirtualFolders, DefaultKeyHandling, ContextMenus, DynamicRefresh, OleDrag,
// OleDrop, ShowHidden.
inline constexpr TNavShellTreeOptions NavDefaultShellTreeOptions{0x03BB};

using TNavShTreeInsertItemEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TNavShTreeDeleteItemEvent = std::function<void(TObject* Sender, TTreeNode* Node, TNavShTreeData* Data)>;
using TNavShTvCustomDrawEvent =
    std::function<void(TObject* Sender, TNavCustomDraw* CustomDraw, TTreeNode* Node, TNavShTreeData* Data)>;

class TNavCustomShellTree : public TNavCustomTreeView, public INavOleDropOwner {
public:
    explicit TNavCustomShellTree(TComponent* AOwner);
    ~TNavCustomShellTree() override;
    const char* ClassName() const override { return "TNavCustomShellTree"; }
    void Dispatch(TMessage& Message) override;

    // The root of the tree (an empty locator: the desktop). Setting it (not while loading)
    // copies the value; the change clears Folder and fills the tree again (navstoAutoFill).
    TNavShellLocator* BaseFolder() const { return FBaseFolder.get(); }
    void SetBaseFolder(TNavShellLocator* Value);
    // The folder of the selected node; changing it selects the matching node.
    TNavShellLocator* Folder() const { return FFolder.get(); }
    // Points the tree at Value; while loading or busy only hands the tree's own Folder to the
    // linked list.
    void SetFolder(TNavShellLocator* Value);

    TNavCustomShellList* ShellList() const { return FShellList; }
    void SetShellList(TNavCustomShellList* Value);
    TNavCustomShellCombo* ShellCombo() const { return FShellCombo; }
    // Used by the combo when it links itself.
    void SetShellCombo(TNavCustomShellCombo* Value);
    TNavShellTreeOptions Options() const { return FOptions; }
    void SetOptions(TNavShellTreeOptions Value);

    // Deletes every node and builds the tree again from BaseFolder.
    void Fill();
    // Brings every filled node up to date with the namespace, keeping unchanged nodes, their
    // expansion and their data.
    void RefreshItems();
    // Selects the node of an absolute list, filling and adding nodes on the way.
    void SelectPath(PCItemIDList AbsoluteList);
    // Selects the Levels-th ancestor of the selected node (not past the root).
    void GoUp(int Levels);
    // The file-system path of the selected node; "" without one.
    std::string SelectedPath();
    TNavShTreeData* GetShTreeData(TTreeNode* Node) const;
    // Runs at once a pending list synchronisation or refresh; with Propagate the linked list's
    // and combo's first.
    void FlushPendingRefresh(bool Propagate);
    // The window the namespace's user interface would be owned by (0 while hovering a drag).
    HWND OwnerWindow();
    // Above 0 while the tree updates its linked controls or itself.
    int BusyCount() const { return FBusy; }

    // Runs a verb of the node's context menu; S_FALSE for no node or a node without shell data
    // or parent. Raises EOleSysError when the node has no menu; the verb's failures are shown.
    HRESULT InvokeNodeVerb(TTreeNode* Node, const std::string& Verb);
    // Makes a new folder in the selected folder (see NavCreateNewFolder), shows it and starts
    // editing its name.
    bool CreateNewFolder();

    // A volume arrived (DBT_DEVICEARRIVAL) or went (DBT_DEVICEREMOVECOMPLETE): RefreshItems.
    virtual void DeviceChange(uint32_t Event);

    TNavShAddItemEvent OnAddItem;
    TNavShTreeDeleteItemEvent OnDeleteItem;
    TNavShTreeInsertItemEvent OnInsertItem;
    TNavShPopupHintEvent OnPopupHint;
    TNavShTvCustomDrawEvent OnCustomDrawSh;
    TNavShTvCustomDrawEvent OnCustomDrawShEx;
    TNotifyEvent OnFillComplete;
    TNotifyEvent OnFillStart;

    TNavCustomDraw* HandleCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result) override;

    // Drops on the tree (navstoOleDrop) go into the folder of the node under the point; resting
    // on a node that was never opened opens it. Points are on the screen.
    HRESULT OleDragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    HRESULT OleDragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    HRESULT OleDragLeave() override;
    HRESULT OleDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    // The effects a drag of the node allows (all three for a node without shell data).
    DWORD GetDragEffects(TTreeNode* Node);
    // The data a drag of the node carries.
    TDragData NodeDragData(TTreeNode* Node);

protected:
    // Adds one item of Folder below ParentNode (the root when ParentNode is null and the list
    // is the base's); S_OK also when the item is skipped.
    virtual HRESULT AddShellItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, PCItemIDList ItemList,
                                 TTreeNode* ParentNode);
    // OnAddItem's answer (true when unset).
    virtual bool DoAddItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, uint32_t Attributes,
                           PCItemIDList ItemList);
    // Fills Node (null: builds the root) with the items of Folder.
    virtual void AddChildItems(IShellFolder* Folder, TTreeNode* Node);
    virtual void DoCustomDrawSh(TNavCustomDraw* CustomDraw, TTreeNode* Node, TNavShTreeData* Data);
    virtual void DoInsertItem(TTreeNode* Node);
    virtual void ExpandNode(TTreeNode* Node);
    virtual void DoFillComplete();
    virtual void DoFillStart();
    // Watches the folder Path (not below it) for changes; an empty Path removes every watch.
    // When the system's limit of watches is reached, says so once; the folders left unwatched
    // are brought up to date when they are expanded.
    virtual void WatchDrive(const std::string& Path);
    // The namespace's menu of a node (not the desktop root) at a client point.
    virtual void ShowShellContextMenu(TTreeNode* Node, TPoint Point);
    // With navstoContextMenus the namespace's menu replaces Menu.
    void DoNodeContextMenu(TTreeNode* Node, TPoint& Point, TPopupMenu*& Menu) override;
    // With navstoOleDrag: drags the selected node (not the root).
    void BeginItemDrag(TMouseButton Button) override;
    void StartOleDrag(TTreeNode* Node);
    // During a drag, at the client point: scrolls at the edges; a node the cursor rests on
    // for the hover time opens.
    virtual void DragHover(TPoint Client);
    // The key table's commands (rename, refresh, cut, copy, paste, delete).
    void KeyDown(WORD& Key, TShiftState Shift) override;

    // With navstoDynamicRefresh, a node filled before is refreshed as it expands: its folder
    // was not watched while it was collapsed.
    bool CanExpand(TTreeNode* Node) override;
    void Expand(TTreeNode* Node) override;
    void Collapse(TTreeNode* Node) override;
    void Change(TTreeNode* Node) override;
    void GetImageIndex(TTreeNode* Node) override;
    void GetSelectedIndex(TTreeNode* Node) override;
    void Delete(TTreeNode* Node) override;
    bool CanEdit(TTreeNode* Node) override;
    void Edit(TTreeNode* Node, std::string& S) override;
    // The view, with the press filter on its viewport.
    QWidget* MakeWidget() override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class TBusy;
    class TPressFilter;
    void FolderChanged(TObject* Sender);
    void BaseFolderChanged(TObject* Sender);
    // The sync timer serves two jobs, each with its own due time: the list following the
    // selection and the refresh after change notices. Asking for one never delays the other.
    void StartSyncTimer(TNavDelayedJob& Job, uint32_t Delay, uint32_t MaxWait = TNavDelayedJob::NoMaxWait);
    // Runs the jobs due at tick Until (the list first), then sets the timer for the others.
    void RunSyncJobs(uint64_t Until);
    void SynchroniseLinked(TTreeNode* Node);
    // Watches the folders of every expanded node that is shown, each by itself (see WatchDrive).
    void StartWatching();
    // Watches the folders shown now and drops the watches of the others (collapsed or gone).
    void UpdateWatches();
    void CollectShownFolders(TTreeNode* Node, std::set<std::string>& Folders);
    void RemoveAllChangeHandlers();
    void RefreshExpandingNode(TTreeNode* Node);
    // AddShellItem for an item the enumeration listed: one that was removed from the disk
    // before its attributes were read is left out (the change notice refreshes the folder);
    // any other failure raises.
    void AddListedItem(IShellFolder* Folder, PCItemIDList ParentAbsoluteList, PCItemIDList ItemList,
                       TTreeNode* ParentNode);
    uint32_t EnumFlags() const;
    // Folders always; a symbolic link when it points to a folder (shown, never entered);
    // anything else with navstoIncludeNonFolders.
    bool WantsItem(IShellFolder* Folder, PCItemIDList ItemList) const;
    void SortChildren(TTreeNode* Node);
    TTreeNode* FindChildNode(TTreeNode* Node, PCItemIDList ItemList);
    // Brings Node's children in line with its folder; with Deep, also their subtrees. While the
    // shown folders are watched, the subtree of a collapsed child is left alone (only the child's
    // own children are checked, for its expand button), unless it holds the selection:
    // expanding it refreshes it then.
    void RefreshNode(TTreeNode* Node, TTreeNode*& Remembered, bool Deep = true);
    void ClearAllNodes();
    bool RefreshDeferred();
    static void DeviceChangeProc(void* Control, TMessage& Message);
    // The namespace's drop target of a node's folder (null for none).
    std::unique_ptr<IDropTarget> NodeDropTarget(TTreeNode* Node);
    TTreeNode* NodeAtScreen(TPoint Pt) const;

    std::unique_ptr<TNavShellLocator> FBaseFolder;
    std::unique_ptr<TNavShellLocator> FFolder;
    TTimer* FSyncTimer = nullptr; // owned as a component
    TNavDelayedJob FListSync;      // the linked list follows the selected node
    TNavDelayedJob FRefreshJob;    // RefreshItems after change notices
    // Tells the tree of mouse presses in its view, which never reach its window procedure.
    std::unique_ptr<TPressFilter> FPressFilter;
    TNavCustomShellList* FShellList = nullptr;
    TNavShellTreeOptions FOptions = NavDefaultShellTreeOptions;
    TNavCustomShellCombo* FShellCombo = nullptr;
    bool FSyncNow = false;
    int FBusy = 0;
    int FHover = 0;
    bool FLoading = false;
    bool FIgnoreNotification = false;
    TChangeHandlerThreadPtr FChangeThread;
    TChangeHandle FWatchSet = INVALID_CHANGE_HANDLE; // owned by the change thread
    std::set<std::string> FWatched;                  // folders of FWatchSet
    bool FWatchLimitReported = false;
    bool FDragOrMenu = false;
    bool FRefreshPending = false;
    TTreeNode* FLastInserted = nullptr;
    bool FWindowDestroying = false;
    TNavSysImageList* FImageList = nullptr; // owned as a component
    std::unique_ptr<TNavShellDropTarget> FDropTarget;
    TTreeNode* FDragNode = nullptr;          // the node a drag of the tree carries
    std::optional<TDragData> FDragOverData; // what is dragged over the tree
    DWORD FDragKeyState = 0;
    uint64_t FLastDragScroll = 0;
    uint64_t FLastHoverActivity = 0;
    TPoint FHoverPoint;
    // The shell data objects this tree made: only node data found here is shell data.
    std::unordered_set<const void*> FShellData;
};

class TNavShellTree : public TNavCustomShellTree {
public:
    using TNavCustomShellTree::TNavCustomShellTree;
    const char* ClassName() const override { return "TNavShellTree"; }
};
