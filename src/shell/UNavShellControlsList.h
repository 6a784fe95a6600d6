// TNavCustomShellList / TNavShellList: the file list of the browsing window. It shows the
// contents of one namespace folder (Folder), optionally limited by ";"-separated wildcard
// patterns (FileFilter), with the folder's detail columns, sorted by any column in the
// namespace's own order. Texts and icons are produced only for the items the list shows. It
// can be driven by a linked shell tree or path combo, refreshes itself differentially (items
// that stay keep their list items, selection and texts), opens folders and files on double
// click or Enter, goes up on Backspace and renames items in place (never over an existing
// file). With navsloDynamicRefresh it watches its folder and refreshes itself a moment after
// the last change on disk.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavDelayedJob.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellDragDrop.h"
#include "shell/UNavShellLocator.h"
#include "shell/UNavTreeList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class TNavFillSorter;
class TNavCustomShellTree;
class TNavCustomShellCombo;
class TStringList;
class TTimer;

enum TNavShellListOption : uint8_t {
    navsloAutoFill,
    navsloNonFilesystemAncestors,
    navsloDesignInteractive,
    navsloDefaultKeyHandling,
    navsloContextMenus,
    navsloDontChangeFolder,
    navsloDontGoBelowBase,
    navsloDynamicRefresh,
    navsloHideFoldersWhenLinkedToTree,
    navsloOleDrag,
    navsloOleDrop,
    navsloFolderContextMenu,
    navsloShowHidden,
    navsloFilesCanBeFolders
};
// The option set: bit n is option n.
using TNavShellListOptions = uint16_t;
inline constexpr TNavShellListOptions NavShellListDefaultOptions = 0x3E9B;
constexpr TNavShellListOptions NavListOption(TNavShellListOption O) {
    return static_cast<TNavShellListOptions>(1u << O);
}

using TNavShAddItemEvent = std::function<void(TObject* Sender, IShellFolder* Folder, PCItemIDList FolderIdList,
                                              PCItemIDList RelativeIdList, uint32_t Attributes, bool& AllowAdd)>;
using TNavShListDeleteItemEvent = std::function<void(TObject* Sender, TListItem* Item, TNavShListData* Data)>;
using TNavShPopupHintEvent = std::function<void(TObject* Sender, const std::string& Text)>;
using TNavShDblClickOpenEvent = std::function<void(TObject* Sender, bool& Handled)>;
using TNavShLvCustomDrawEvent =
    std::function<void(TObject* Sender, TNavCustomDraw* CustomDraw, TListItem* Item, TNavShListData* Data)>;

class TNavCustomShellList : public TNavCustomListView, public INavShListDataOwner, public INavOleDropOwner {
public:
    explicit TNavCustomShellList(TComponent* AOwner);
    ~TNavCustomShellList() override;
    const char* ClassName() const override { return "TNavCustomShellList"; }

    TNavShellListOptions Options() const { return FOptions; }
    void SetOptions(TNavShellListOptions Value);
    bool HasOption(TNavShellListOption O) const { return (FOptions & NavListOption(O)) != 0; }
    // The folder shown; setting assigns into the list's own locator.
    TNavShellLocator* Folder() const { return FFolder.get(); }
    void SetFolder(TNavShellLocator* Value);
    const std::string& FileFilter() const { return FFileFilter; }
    void SetFileFilter(const std::string& Value);

    // Full refill from Folder (nothing without a window). A folder of more than
    // NavFillSliceSize items is read to its end and sorted on a worker thread, then added in
    // slices between which the window answers (the view gets them in a few batches, each at
    // least as large as what it shows); OnFillComplete tells when the last slice is in and shown.
    void Fill();
    // Whether a fill in slices is still going on (until its last items are shown).
    bool FillPending() const;
    // Differential refresh: removes the items that vanished and adds the new ones where the sort
    // order puts them. A list that shows another folder than Folder (or none) fills instead.
    void RefreshItems();

    // The shell data of the selected item, or null.
    TNavShListData* GetSelectedShData();
    // The shell data of item Index; raises EInvalidCast when the item carries none.
    TNavShListData* GetItemShData(int Index);
    // The full path of item Index, whatever its caption shows; raises as GetItemShData does.
    std::string GetItemPathName(int Index);

    // Runs a verb of the selected items' context menu ("open", "cut", "copy", "paste",
    // "delete", without regard to case); failures are shown, nothing is raised. E_FAIL when no
    // item with shell data is selected.
    HRESULT InvokeVerb(const std::string& Verb);
    // Pastes the clipboard's files into the folder shown; raises EOleSysError on failure.
    void PasteIntoFolder();
    // A volume arrived or went: a list showing "Computer" fills again.
    virtual void DeviceChange(uint32_t Event);

    // Opens a folder: through the linked tree or combo when there is one, whose folder the list
    // then shows, whether or not that control called back.
    void NavigateTo(PCItemIDList AbsoluteList);
    void GoUp(int Levels);
    void OpenItem(TListItem* Item);
    void OpenSelection();
    // Runs a pending refresh now; with Propagate, the linked tree's and combo's first.
    void FlushPendingRefresh(bool Propagate);

    TNavCustomShellTree* ShellTree() const { return FShellTree; }
    void SetShellTree(TNavCustomShellTree* Value);
    TNavCustomShellCombo* ShellCombo() const { return FShellCombo; }
    void SetShellCombo(TNavCustomShellCombo* Value);
    // Called by the linked tree when its selected node changes.
    void TakeTreeNodeFolder(PCItemIDList AbsoluteList);
    bool HideFoldersWhenLinkedToTree() const { return HasOption(navsloHideFoldersWhenLinkedToTree); }

    // n > 0: ascending by column n (1-based); n < 0: descending by column -n; 0: the
    // framework's comparison.
    int SortKey() const { return FSortKey; }
    void SetSortKey(int Value);
    void Resort();
    // Writes the current column widths into the widths shared by all shell lists.
    void SaveColumnWidths();

    TNavShAddItemEvent OnAddItem;
    TNavShListDeleteItemEvent OnDeleteItem;
    // Asked before a file of the selection is opened (a double click, Enter, the menu's Open);
    // Handled keeps the list from handing it to the desktop.
    TNavShDblClickOpenEvent OnDblClickOpen;
    // The help text of the highlighted context-menu command ("" for none).
    TNavShPopupHintEvent OnPopupHint;
    TNavShLvCustomDrawEvent OnCustomDrawSh;
    TNavShLvCustomDrawEvent OnCustomDrawShEx;
    TNotifyEvent OnFillStart;
    TNotifyEvent OnFillComplete;
    TNotifyEvent OnFolderChanged;

    // INavShListDataOwner
    PCItemIDList ShFolderIdList() override { return FFolderIdList; }
    IShellFolder* ShFolder() override { return FShellFolder.get(); }
    TShellFolder2ToShellDetailsAdapter* ShDetailsProvider() override { return FDetails.get(); }
    bool ShFilesCanBeFolders() override { return HasOption(navsloFilesCanBeFolders); }

    TNavCustomDraw* HandleCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result) override;

    // Drops on the list (navsloOleDrop): on an item that is a folder, into it; elsewhere into
    // the folder shown. Points are on the screen.
    HRESULT OleDragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    HRESULT OleDragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    HRESULT OleDragLeave() override;
    HRESULT OleDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override;
    // The data a drag of the selected items carries, and the effects they allow (0 for none).
    TDragData SelectionDragData();
    DWORD SelectionDropEffects();

protected:
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void InsertItem(TListItem* Item) override;
    void Delete(TListItem* Item) override;
    bool CanEdit(TListItem* Item) override;
    void Edit(TListItem* Item, std::string& S) override;
    void ColClick(TListColumn* Column) override;
    std::string GetItemText(TListItem* Item, int SubItem) override;
    int GetItemImage(TListItem* Item) override;
    void KeyPress(char& Key) override;
    // The key table's commands (select all, refresh, copy, cut, paste, rename, delete).
    void KeyDown(WORD& Key, TShiftState Shift) override;
    // With navsloOleDrag: drags the selected items (StartOleDrag); otherwise the list view's drag.
    void BeginItemDrag(TMouseButton Button) override;
    void StartOleDrag(TMouseButton Button);
    // With navsloContextMenus the namespace's menu of the selected items replaces Menu.
    void DoItemContextMenu(TListItem* Item, TPoint& Point, TPopupMenu*& Menu) override;
    void DblClick() override;

    virtual bool DoAddItem(IShellFolder* Folder, PCItemIDList FolderIdList, PCItemIDList RelativeIdList,
                           uint32_t Attributes);
    virtual void FillItems(const TShellFolderPtr& Folder, PCItemIDList AbsoluteList);
    virtual void BuildFilterSet();
    virtual bool FilterAccepts(const std::string& Name, uint32_t Attributes);
    virtual void FreeFilterSet();
    virtual bool DoDblClickOpen();
    virtual void DoFillStart();
    virtual void DoFillComplete();
    virtual void DoFolderChanged();
    virtual void DoCustomDrawSh(TNavCustomDraw* CustomDraw, TListItem* Item);
    // Stops the refresh timer and watches the folder's file-system path (a folder without one
    // is not watched).
    virtual void StartWatching();

private:
    bool AcceptItem(IShellFolder* Folder, PCItemIDList FolderIdList, PCItemIDList RelativeIdList,
                    uint32_t& Attributes);
    // Adds an item at Index (-1: at the end).
    void AddShellItem(PItemIDList RelativeList, uint32_t Attributes, int Index = -1);
    // Adds an item that appeared in the folder where the sort order puts it.
    void AddNewShellItem(PItemIDList RelativeList);
    // Where the sort order puts an item of RelativeList (after its equals).
    int SortedIndex(PCItemIDList RelativeList);
    // Whether the items shown are Folder's (a list whose fill was held back, or that lost its
    // linked control's call, shows another folder or none).
    bool ShowsFolder() const;
    void FolderChanged();
    void RebuildColumns();
    void BuildFileSystemColumns();
    void BuildDetailsColumns();
    int ShellCompare(TListItem* Item1, TListItem* Item2);
    uint32_t EnumFlags() const;
    bool Busy();
    void RefreshTimerTimer();
    // Drops a refresh the change notices asked for.
    void CancelRefresh();
    // Fills in slices: the sorted items arrived / add the next slice or show those held / the
    // last slice is in / stop a fill in slices.
    void SortedItemsArrived();
    // Tells the user of FUnreadable, once the fill that met it has ended.
    void TellUnreadable();
    void AddSlice();
    void EndSlices();
    void CancelSlices();
    void ShowShellContextMenu(TPoint ClientPoint);
    // The relative lists of the selected items that carry shell data.
    std::vector<PCItemIDList> SelectedIdLists();
    static void DeviceChangeProc(void* Control, TMessage& Message);
    // The namespace's drop target for a screen point and the item to highlight (null: none, or
    // the folder); Refused: nothing may be dropped there.
    std::unique_ptr<IDropTarget> DropTargetAt(TPoint Pt, DWORD KeyState, TListItem*& Item, bool Dropping);
    void HighlightDropItem(TListItem* Item);

    std::unique_ptr<TNavShellLocator> FFolder;
    TShellFolderPtr FShellFolder;
    PItemIDList FFolderIdList = nullptr;
    TNavDetailsProviderPtr FDetails;
    TNavShellListOptions FOptions = NavShellListDefaultOptions;
    std::string FFileFilter;
    std::unique_ptr<TStringList> FFilterPatterns;
    // The names of the folder's files the filter lets through, made before each enumeration;
    // none when every file shows.
    std::unique_ptr<std::unordered_set<std::string>> FFilterSet;
    TNavCustomShellTree* FShellTree = nullptr;
    TNavCustomShellCombo* FShellCombo = nullptr;
    int FSortKey = 1;
    bool FSortSet = false;
    int FFolderChangeGuard = 0;
    bool FRefillPending = false;
    // The folder the last fill could not open and why (its path empty when there is none to tell).
    std::pair<std::string, HRESULT> FUnreadable;
    // Between the window's first fill being posted and any fill: a new filter waits for that fill
    // instead of filling a folder about to be replaced.
    bool FFirstFillPosted = false;
    // Handed from the enumeration to InsertItem.
    TNavShListData* FPendingData = nullptr;
    uint32_t FPendingAttributes = 0;
    uint8_t FColumnMode = 0;
    bool FSaveWidths = false;
    TTimer* FRefreshTimer = nullptr; // owned as a component
    TNavDelayedJob FRefreshJob;      // the refresh the change notices ask for
    TChangeHandlerThreadPtr FChangeThread;
    std::unique_ptr<TNavFillSorter> FSorter;
    std::vector<PItemIDList> FSlices; // sorted items still to add (owned)
    size_t FSliceNext = 0;
    std::unique_ptr<TNavShellDropTarget> FDropTarget;
    bool FDragging = false;      // a drag started by the list runs
    std::optional<TDragData> FDragOverData; // what is dragged over the list
    DWORD FDragKeyState = 0;     // its key state at OleDragEnter
    TListItem* FDropItem = nullptr;
    uint64_t FLastDragScroll = 0;
    // Set while renaming: the next change notification is the list's own.
    bool FIgnoreNotification = false;
};

class TNavShellList : public TNavCustomShellList {
public:
    using TNavCustomShellList::TNavCustomShellList;
    const char* ClassName() const override { return "TNavShellList"; }
};
