// The shell list: folder, filter, full fill, differential refresh and the item hooks.
#include "shell/UNavShellControlsList.h"

#include "platform/shellns/ShFileInfo.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavFillSorter.h"
#include "shell/UNavHourGlass.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellColumns.h"
#include "shell/UNavShellMenus.h"
#include "shell/UNavShellCombo.h"
#include "shell/UNavShellControlsTree.h"
#include "ui/MessageDialogs.h"
#include "ui/Timer.h"
#include "shell/UNavShellControlsTreeImages.h"
#include "shell/UNavShellUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace UNavShellControlsListImpl {
// Begins enumerating Folder and reads up to Most of its relative lists into Out, in
// enumeration order; Enum keeps what is left. Started is false when the enumeration could not
// be begun, and the result then why (S_OK without a folder); otherwise that of NavReadItems
// (S_OK when there was no enumerator).
HRESULT EnumerateFolder(IShellFolder* Folder, uint32_t Flags, std::vector<PItemIDList>& Out, bool& Started,
                        std::unique_ptr<IEnumIDList>& Enum, size_t Most = SIZE_MAX) {
    const HRESULT Begun = Folder ? Folder->EnumObjects(Flags, Enum) : S_OK;
    Started = Folder && SUCCEEDED(Begun);
    if (!Started) return Begun;
    // A successful start without an enumerator counts as an empty folder: Started stays true and
    // Out gains nothing, so a caller tells it from a folder that did not open by Started, not by
    // the result.
    if (!Enum) return S_OK;
    return NavReadItems(*Enum, Out, Most);
}

// Entries may be null: FillItems and RefreshItems empty a slot before they pass its list on, so
// what is freed here has no other owner.
void FreeLists(std::vector<PItemIDList>& Lists) {
    for (PItemIDList L : Lists) ILFree(L);
    Lists.clear();
}
} // namespace UNavShellControlsListImpl

TNavCustomShellList::TNavCustomShellList(TComponent* AOwner)
    : TNavCustomListView(AOwner), FFolder(std::make_unique<TNavShellLocator>()) {
    // A change the locator reports comes in here, which is why SetFolder does nothing but assign:
    // FolderChanged then moves the linked control and fills the list.
    FFolder->OnChange = [this](TObject*) { FolderChanged(); };
    FRefreshTimer = new TTimer(this);
    FRefreshTimer->SetEnabled(false);
    FRefreshTimer->OnTimer = [this](TObject*) { RefreshTimerTimer(); };
    SetSmallImages(new TNavSysImageList(this));
    SetLargeImages(new TNavSysImageList(this, 32));
    FDropTarget = std::make_unique<TNavShellDropTarget>(*this);
    SetItemDrag(HasOption(navsloOleDrag));
    SetAllocBy(256);
    NavUseFrameworkDialogs();
    TNavDeviceChangeHandler::Instance()->Register(DeviceChangeProc, this);
}

// The callbacks are cut first, so that neither a device change nor the locator can call into a
// list half taken down. The items are cleared here and not left to the base class, because in this
// body Delete is still this class's override, and that is what frees each item's TNavShListData.
TNavCustomShellList::~TNavCustomShellList() {
    TNavDeviceChangeHandler::Instance()->Unregister(DeviceChangeProc, this);
    FFolder->OnChange = nullptr;
    CancelRefresh();
    FChangeThread.reset();
    CancelSlices();
    Items()->Clear();
    ILFree(FFolderIdList);
}

void TNavCustomShellList::SetOptions(TNavShellListOptions Value) {
    const TNavShellListOptions Old = FOptions;
    FOptions = Value;
    SetItemDrag(HasOption(navsloOleDrag));
    // Without a window the options are only stored; CreateWnd reads them when it registers the
    // drop target and decides between the first fill and watching.
    if (!HandleAllocated()) return;
    FDropTarget->Register(Handle(), HasOption(navsloOleDrop));
    const TNavShellListOptions Refreshing =
        NavListOption(navsloHideFoldersWhenLinkedToTree) | NavListOption(navsloShowHidden);
    // The exclusive or leaves just the bits that differ, so setting the same options again neither
    // restarts the watching nor refreshes the list.
    if ((Old ^ Value) & NavListOption(navsloDynamicRefresh)) {
        if (HasOption(navsloDynamicRefresh))
            StartWatching();
        else if (FChangeThread)
            FChangeThread->RemoveAllChangeHandlers();
    }
    if ((Old ^ Value) & Refreshing) RefreshItems();
}

void TNavCustomShellList::SetFolder(TNavShellLocator* Value) { FFolder->Assign(Value); }

void TNavCustomShellList::SetFileFilter(const std::string& Value) {
    if (Value == FFileFilter) {
        if (Value.empty()) FFilterPatterns.reset();
        return;
    }
    FFileFilter = Value;
    if (!FFilterPatterns) FFilterPatterns = std::make_unique<TStringList>();
    FFilterPatterns->Clear();
    // A value such as "*.txt; *.md" becomes the two patterns "*.txt" and "*.md", and a name needs
    // to match only one of them.
    for (const std::string& Pattern : SplitTrimmed(Value, ';')) FFilterPatterns->Add(Pattern);
    // While the first fill is still posted nothing is done here, as that fill will build its
    // filter from the new patterns. Without navsloAutoFill the new filter waits for the next fill
    // or refresh.
    if (!HasState(csLoading) && HasOption(navsloAutoFill) && !FFirstFillPosted) Fill();
}

uint32_t TNavCustomShellList::EnumFlags() const {
    return SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | (HasOption(navsloShowHidden) ? SHCONTF_INCLUDEHIDDEN : 0);
}

// Asking has a side effect: a true answer also records in FRefillPending that a refill was wanted
// while a label was edited or items were dragged. Fill and RefreshItems therefore ask only when
// they mean to run, and clear the flag once they go ahead.
bool TNavCustomShellList::Busy() {
    if (!IsEditing() && !FDragging) return false;
    FRefillPending = true;
    return true;
}

// ---- Filter ---------------------------------------------------------------------------------

void TNavCustomShellList::BuildFilterSet() {
    FreeFilterSet();
    const std::string Path = FFolder->GetPathName();
    // No set at all means that names are not filtered, and DoAddItem tests for that. It is so for
    // a folder without a path, for an empty filter and for the two patterns that let everything
    // through.
    if (Path.empty() || FFileFilter.empty() || FFileFilter == "*" || FFileFilter == "*.*" || !FFilterPatterns)
        return;
    FFilterSet = std::make_unique<std::unordered_set<std::string>>();
    // The names are matched inside the folder only: a pattern cannot reach another folder.
    // Sub-folders (not links to them) are told by the listing's entry type; only an entry of
    // unknown type is looked at, and one that vanished meanwhile is left out.
    DIR* Dir = opendir(Path.c_str());
    // The set already exists at this point, so a folder that cannot be opened leaves it empty, and
    // an empty set refuses every entry that is not a folder.
    if (!Dir) return;
    while (const dirent* Entry = readdir(Dir)) {
        const char* Name = Entry->d_name;
        // Only "." and ".." are skipped: ".a" fails the test at its second character and "..a" at
        // its third, so both go on to the patterns.
        if (Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0))) continue;
        if (Entry->d_type == DT_DIR) continue;
        if (Entry->d_type == DT_UNKNOWN) {
            struct stat St {};
            if (fstatat(dirfd(Dir), Name, &St, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(St.st_mode)) continue;
        }
        for (int I = 0; I < FFilterPatterns->Count(); ++I)
            if (MatchesMask(Name, (*FFilterPatterns)[I])) {
                FFilterSet->insert(Name);
                break;
            }
    }
    closedir(Dir);
}

// Needs FFilterSet to exist, which DoAddItem checks before it calls. Folders pass whatever their
// name, since BuildFilterSet leaves sub-folders out of the set.
bool TNavCustomShellList::FilterAccepts(const std::string& Name, uint32_t Attributes) {
    if (Attributes & SFGAO_FOLDER) return true;
    return FFilterSet->contains(Name);
}

void TNavCustomShellList::FreeFilterSet() { FFilterSet.reset(); }

bool TNavCustomShellList::DoAddItem(IShellFolder* Folder, PCItemIDList FolderIdList, PCItemIDList RelativeIdList,
                                    uint32_t Attributes) {
    bool Result = true;
    if (FFilterSet && !(Attributes & SFGAO_FOLDER)) {
        // The parsing name can be a whole path, while the set holds bare names from the directory
        // listing, so it is cut after the last slash: "/data/docs/a.txt" is looked up as "a.txt".
        std::string Name = NavGetDisplayName(Folder, RelativeIdList, dnkForParsing);
        const size_t Slash = Name.find_last_of('/');
        if (Slash != std::string::npos) Name.erase(0, Slash + 1);
        Result = FilterAccepts(Name, Attributes);
    }
    // The handler is asked only about entries that passed the filter, so it cannot bring back one
    // the filter refused.
    if (Result && OnAddItem) OnAddItem(this, Folder, FolderIdList, RelativeIdList, Attributes, Result);
    return Result;
}

bool TNavCustomShellList::AcceptItem(IShellFolder* Folder, PCItemIDList FolderIdList, PCItemIDList RelativeIdList,
                                     uint32_t& Attributes) {
    // Attributes goes in as the mask of what is asked and comes out as what the entry has. If the
    // call fails it becomes 0: the entry then counts as no folder, meets the name filter, and is
    // visible only with navsloNonFilesystemAncestors.
    Attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_REMOVABLE | SFGAO_GHOSTED |
                 SFGAO_SHARE | SFGAO_LINK;
    if (FAILED(Folder->GetAttributesOf(1, &RelativeIdList, Attributes))) Attributes = 0;
    bool Visible = HasOption(navsloNonFilesystemAncestors) || (Attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR));
    // With a linked tree, only folders of the file system are hidden; virtual folders stay in the
    // list.
    if (Visible && HideFoldersWhenLinkedToTree() && FShellTree && (Attributes & SFGAO_FOLDER) &&
        (Attributes & SFGAO_FILESYSTEM))
        Visible = false;
    return Visible && DoAddItem(Folder, FolderIdList, RelativeIdList, Attributes);
}

// ---- Filling --------------------------------------------------------------------------------

void TNavCustomShellList::Fill() {
    if (!HandleAllocated()) return;
    FFirstFillPosted = false;
    if (Busy()) return;
    FRefillPending = false;
    // The sorter and the slices of an earlier fill must go before the items are cleared, or their
    // remaining entries would be added to the new folder's list.
    CancelSlices();
    TNavHourGlass Cursor;
    ClearSelection();
    Items()->BeginUpdate();
    try {
        Items()->Clear();
        TShellFolderPtr Folder;
        // A folder that cannot be bound raises here, after the items were cleared, so the list is
        // left empty and still shows nothing of the former folder.
        NavOleCheck(NavBindToIdList(FFolder->GetIdList(), Folder));
        BuildFilterSet();
        FillItems(Folder, FFolder->GetIdList());
        // A fill in slices keeps the filter until its last slice.
        if (!FillPending()) FreeFilterSet();
    } catch (...) {
        FreeFilterSet();
        Items()->EndUpdate();
        throw;
    }
    Items()->EndUpdate();
    // A fill in slices has no items yet: its order comes from the sorter, and AddSlice focuses the
    // first item once there is one.
    if (!FillPending()) {
        Resort();
        if (Items()->Count() > 0) SetItemFocused(Items()->Item(0));
    }
    if (HasOption(navsloDynamicRefresh)) StartWatching();
}

// A large fill has two phases: first FSorter reads and sorts, then FSlices is added. FSlices keeps
// its full size while its entries are used up and is emptied only by EndSlices or CancelSlices, so
// this stays true until the last turn.
bool TNavCustomShellList::FillPending() const { return FSorter || !FSlices.empty(); }

void TNavCustomShellList::CancelSlices() {
    FSorter.reset();
    Items()->HoldAdditions(false);
    // Entries before FSliceNext already belong to items or were freed. With FSliceNext at 300 of
    // 1000, only 300 to 999 are freed; after an exception in AddSlice the entry at FSliceNext is
    // already null.
    for (size_t I = FSliceNext; I < FSlices.size(); ++I) ILFree(FSlices[I]);
    FSlices.clear();
    FSliceNext = 0;
}

void TNavCustomShellList::TellUnreadable() {
    // The message is taken out before the box is shown, so a second NAVWM_TELLUNREADABLE, even one
    // handled while the box is open, finds an empty path and says nothing.
    const auto [Path, Why] = std::exchange(FUnreadable, {});
    if (Path.empty()) return;
    const uint32_t Code = static_cast<uint32_t>(Why);
    // Results of the form 0x8007xxxx carry a system error code in their low 16 bits: 0x80070005
    // gives the words for error 5. Any other result, such as 0x80004005, gets the general words.
    const std::string Words = (Code & 0xFFFF0000u) == 0x80070000u ? SystemErrorWords(static_cast<int>(Code & 0xFFFF))
                                                                  : "it cannot be listed";
    MessageBox("The folder " + Path + " cannot be read: " + Words + ". Its files are not listed.", "",
               MB_OK | MB_ICONWARNING);
}

void TNavCustomShellList::SortedItemsArrived() {
    if (!FSorter || !FSorter->Done()) return; // a message of a sort that was stopped
    if (const HRESULT Read = FSorter->ReadResult(); !NavEnumerationEnded(Read)) {
        // The folder could not be read to its end: it stays empty, as when a fill reads it at once.
        CancelSlices();
        FreeFilterSet();
        DoFillComplete();
        // Raised last, when the slices and the filter are gone and the end of the fill has been
        // told. E_FAIL stays silent, as it does in FillItems.
        if (Read != E_FAIL) NavRaiseSystemError(Read);
        return;
    }
    FSlices = FSorter->Take();
    FSorter.reset();
    FSliceNext = 0;
    AddSlice();
}

void TNavCustomShellList::AddSlice() {
    // A slice message posted before CancelSlices can still arrive. With nothing left to add, or
    // with a new sort running, it does nothing.
    if (FSorter || FSlices.empty()) return;
    TListItems* List = Items();
    const bool First = FSliceNext == 0;
    const bool AllIn = FSliceNext >= FSlices.size();
    // The slices after the first are held out of the view, which lays out every row each time
    // items come in: they are shown once they are as many as those shown, and at the end, in
    // a turn of their own.
    const int Held = List->Count() - List->Shown();
    // With 1000 rows shown, the held ones appear when they too are 1000, then at 2000 more, then
    // at 4000. The view thus lays out its rows a number of times that grows with the logarithm of
    // the folder's size, not with the number of slices.
    if (Held > 0 && (AllIn || Held >= List->Shown())) {
        List->ShowHeld();
        if (!AllIn) {
            PostMessage(Handle(), NAVWM_FILLSLICE);
            return;
        }
    }
    if (AllIn) {
        EndSlices();
        return;
    }
    // The first slice brings the first screen; a later one goes on while it has time (the
    // clock read every 64 items).
    const auto Start = std::chrono::steady_clock::now();
    const size_t Least = FSliceNext + NavFillSliceSize;
    // The first slice stops at Least exactly. A later one passes Least without looking at the
    // clock, then can stop only where FSliceNext is a multiple of 64 and the time is used up.
    // Refused entries count too, so a slice may add fewer rows than it handles.
    const auto More = [&] {
        if (FSliceNext >= FSlices.size()) return false;
        if (FSliceNext < Least) return true;
        return !First && (FSliceNext % 64 != 0 || std::chrono::steady_clock::now() - Start < NavFillSliceTime);
    };
    if (First) List->BeginUpdate();
    try {
        for (; More(); ++FSliceNext) {
            PItemIDList L = std::exchange(FSlices[FSliceNext], nullptr);
            uint32_t Attributes = 0;
            if (AcceptItem(FShellFolder.get(), FFolderIdList, L, Attributes))
                AddShellItem(L, Attributes);
            else
                ILFree(L);
        }
    } catch (...) {
        CancelSlices();
        FreeFilterSet();
        if (First) List->EndUpdate();
        DoFillComplete();
        throw;
    }
    if (First) {
        List->EndUpdate();
        if (List->Count() > 0) SetItemFocused(List->Item(0));
        List->HoldAdditions(true);  // until EndSlices or CancelSlices
    }
    // Posted even when the last entry has just been added: the next turn finds AllIn, shows what
    // is still held and calls EndSlices. Between two turns the window can handle its other
    // messages.
    PostMessage(Handle(), NAVWM_FILLSLICE);
}

void TNavCustomShellList::EndSlices() {
    Items()->HoldAdditions(false);
    FSlices.clear();
    FSliceNext = 0;
    FreeFilterSet();
    DoFillComplete();
    // RefreshItems only sets FRefillPending while a fill is pending, so the refresh is made up for
    // here. It must follow the clearing of FSlices, or it would be put off once more.
    if (FRefillPending) RefreshItems();
}

void TNavCustomShellList::FillItems(const TShellFolderPtr& Folder, PCItemIDList AbsoluteList) {
    using namespace UNavShellControlsListImpl;
    Items()->BeginUpdate();
    DoFillStart();
    // The former list is kept until the fill has succeeded: an exception puts it back into
    // FFolderIdList, and only the normal end frees it.
    PItemIDList OldList = FFolderIdList;
    FFolderIdList = AbsoluteList ? ILClone(AbsoluteList) : nullptr;
    FShellFolder = Folder;
    FDetails = NavGetDetailsProvider(Folder);
    std::vector<PItemIDList> Lists;
    try {
        RebuildColumns();
        bool Started = false;
        // Slices need a sort key, because the worker sorts by it and the framework's own order
        // needs the items. One entry more than a slice is read, so that a size above
        // NavFillSliceSize tells a large folder from one that just fits.
        std::unique_ptr<IEnumIDList> Enum;
        // A folder of more items than one slice is read on to its end by the worker that sorts it.
        const bool InSlices = FSortKey != 0 && HandleAllocated();
        const HRESULT Last =
            EnumerateFolder(Folder.get(), EnumFlags(), Lists, Started, Enum, InSlices ? NavFillSliceSize + 1 : SIZE_MAX);
        // A folder that cannot be read (or ends in E_FAIL, as a drive without medium) stays
        // empty; one that cannot be opened at all (a folder locked to the user) is told by name,
        // other failures are errors.
        if (!Started && FAILED(Last) && Last != E_FAIL) {
            FUnreadable = {FFolder->GetPathName(), Last};
            // Posted, so that the message box opens after this fill has ended and not in the
            // middle of the update.
            if (HandleAllocated()) PostMessage(Handle(), NAVWM_TELLUNREADABLE);
            else TellUnreadable();
        }
        if (Started && !NavEnumerationEnded(Last) && Last != E_FAIL) NavRaiseSystemError(Last);
        // The entries read so far and the open enumerator both move to the sorter, which leaves
        // Lists empty for FreeLists below. The sorter's NAVWM_FILLSORTED message then leads to
        // SortedItemsArrived.
        if (Started && NavEnumerationEnded(Last) && InSlices && Lists.size() > NavFillSliceSize) {
            // Too many to add at once: read and sorted on a worker, added in slices (AddSlice).
            FSorter = std::make_unique<TNavFillSorter>(Handle(), NAVWM_FILLSORTED, Folder, FSortKey,
                                                       std::exchange(Lists, {}), std::move(Enum));
        } else if (Started && NavEnumerationEnded(Last)) {
            for (size_t I = 0; I < Lists.size(); ++I) {
                uint32_t Attributes = 0;
                PItemIDList L = Lists[I];
                // The slot is emptied before the item's data takes the list, so that FreeLists in
                // the handler below cannot free it a second time.
                Lists[I] = nullptr;
                if (AcceptItem(Folder.get(), FFolderIdList, L, Attributes))
                    AddShellItem(L, Attributes);
                else
                    ILFree(L);
            }
        }
        FreeLists(Lists);
    } catch (...) {
        FreeLists(Lists);
        ILFree(FFolderIdList);
        FFolderIdList = OldList;
        Items()->EndUpdate();
        DoFillComplete();
        throw;
    }
    ILFree(OldList);
    Items()->EndUpdate();
    // For a fill in slices the end is told later, by EndSlices or by the error paths of
    // SortedItemsArrived and AddSlice.
    if (!FillPending()) DoFillComplete();
}

// Takes ownership of RelativeList. Insert creates the item itself, so the data and attributes wait
// in FPendingData and FPendingAttributes until the InsertItem hook picks them up during the call.
void TNavCustomShellList::AddShellItem(PItemIDList RelativeList, uint32_t Attributes, int Index) {
    auto* Data = new TNavShListData(this);
    Data->SetRelativeIdList(RelativeList);
    FPendingData = Data;
    FPendingAttributes = Attributes;
    try {
        Items()->Insert(Index);
    } catch (...) {
        // Still set means that InsertItem never took the data, so it is freed here; once taken, it
        // belongs to the item and Delete frees it.
        if (FPendingData) delete FPendingData;
        FPendingData = nullptr;
        throw;
    }
}

void TNavCustomShellList::AddNewShellItem(PItemIDList RelativeList) {
    uint32_t Attributes = 0;
    try {
        if (AcceptItem(FShellFolder.get(), FFolderIdList, RelativeList, Attributes))
            AddShellItem(RelativeList, Attributes, SortedIndex(RelativeList));
        else
            ILFree(RelativeList);
    } catch (...) {
        ShowMessage(SNavExceptionInAddNewShellItem);
        throw;
    }
}

// A binary search that relies on the items being in the order of FSortKey. An entry equal to
// others goes after them: for c among a, c, e, Mid 1 is equal and moves Low to 2, then e at 2 is
// greater and moves High to 2, so c goes in at 2. An item without shell data counts as equal.
int TNavCustomShellList::SortedIndex(PCItemIDList RelativeList) {
    if (FSortKey == 0) return -1; // the framework's order needs the item: RefreshItems sorts
    int Low = 0, High = Items()->Count();
    while (Low < High) {
        const int Mid = Low + (High - Low) / 2;
        auto* D = NavShListDataOf(Items()->Item(Mid));
        const int Code = D ? NavCompareBySortKey(FShellFolder.get(), FSortKey, RelativeList, D->RelativeIdList()) : 0;
        if (Code < 0)
            High = Mid;
        else
            Low = Mid + 1;
    }
    return Low;
}

bool TNavCustomShellList::ShowsFolder() const {
    if (!FShellFolder) return false;
    const PCItemIDList Wanted = FFolder->GetIdList();
    // If either list is empty the two match only when both are, so NavCompareIdLists is called
    // just with two lists that hold something.
    if (ILIsEmpty(FFolderIdList) || ILIsEmpty(Wanted)) return ILIsEmpty(FFolderIdList) == ILIsEmpty(Wanted);
    return NavCompareIdLists(FFolderIdList, Wanted) == 0;
}

// Changes only what differs, so the items that stay are not created anew. An empty list, or one
// that still shows another folder, has nothing worth keeping and is filled from the start.
void TNavCustomShellList::RefreshItems() {
    using namespace UNavShellControlsListImpl;
    if (Busy()) return;
    if (FillPending()) {
        FRefillPending = true;
        return;
    }
    if (Items()->Count() == 0 || !ShowsFolder()) {
        Fill();
        return;
    }
    FRefillPending = false;
    TNavHourGlass Cursor;
    DoFillStart();
    BuildFilterSet();
    TNavPidlList Old;
    Old.SetCapacity(Items()->Count());
    for (int I = 0; I < Items()->Count(); ++I) {
        TListItem* Item = Items()->Item(I);
        if (auto* D = NavShListDataOf(Item))
            Old.AddObject(const_cast<PItemIDList>(D->RelativeIdList()), Item);
    }
    // Lists of a virtual folder are compared by the folder; file-system items by their bytes.
    if (FShellFolder && FShellFolder->Path().empty()) Old.SetCompareFolder(FShellFolder.get());
    Old.SetSorted(true);
    std::vector<PItemIDList> New;
    bool Started = false;
    std::unique_ptr<IEnumIDList> Enum;
    EnumerateFolder(FShellFolder.get(), EnumFlags(), New, Started, Enum);
    // Entries found on both sides are struck from both. With a, b, c shown and b, c, d in the
    // folder, Old is left with a, to be deleted, and New with d, to be added. The loop runs
    // backwards so that erasing an entry does not shift those still to be visited.
    for (size_t I = New.size(); I-- > 0;) {
        int Index = 0;
        if (Old.Find(New[I], Index)) {
            ILFree(New[I]);
            New.erase(New.begin() + static_cast<std::ptrdiff_t>(I));
            Old.Delete(Index);
        }
    }
    Items()->BeginUpdate();
    try {
        for (int I = 0; I < Old.Count(); ++I) static_cast<TListItem*>(Old.Data(I))->Delete();
        // The items that Old points to no longer exist, so its entries must not be used after the
        // loop above.
        Old.Clear();
        // The items that stay show their files as they are now.
        for (int I = 0; I < Items()->Count(); ++I)
            if (auto* D = NavShListDataOf(Items()->Item(I))) D->ForgetTexts();
        for (size_t I = 0; I < New.size(); ++I) {
            PItemIDList L = New[I];
            New[I] = nullptr;
            AddNewShellItem(L);
        }
        // Without a sort key SortedIndex gives no place, so the new items are put in order by one
        // sort after they are all in.
        if (!New.empty() && FSortKey == 0) Resort();
    } catch (...) {
        FreeLists(New);
        FreeFilterSet();
        Items()->EndUpdate();
        DoFillComplete();
        throw;
    }
    FreeFilterSet();
    Items()->EndUpdate();
    DoFillComplete();
}

// ---- Item hooks -----------------------------------------------------------------------------

void TNavCustomShellList::InsertItem(TListItem* Item) {
    // Data is pending only inside AddShellItem; an item inserted in another way goes on without
    // shell data. An entry that is both shared and a link gets the overlay for shared, as that is
    // tested first.
    if (FPendingData) {
        Item->SetData(FPendingData);
        if (FPendingAttributes & SFGAO_SHARE)
            Item->SetOverlayIndex(0);
        else if (FPendingAttributes & SFGAO_LINK)
            Item->SetOverlayIndex(1);
        if (FPendingAttributes & SFGAO_GHOSTED) Item->SetCut(true);
        // Tells AddShellItem that the item owns the data now, should the rest of the insertion
        // fail.
        FPendingData = nullptr;
    }
    TNavCustomListView::InsertItem(Item);
}

void TNavCustomShellList::Delete(TListItem* Item) {
    auto* Data = NavShListDataOf(Item);
    if (!Data) {
        TNavCustomListView::Delete(Item);
        return;
    }
    if (Item == FDropItem) FDropItem = nullptr;
    if (OnDeleteItem) OnDeleteItem(this, Item, Data);
    // The handler above still sees the item with its data. After that the item lets go of it
    // before the base class runs, so nothing called from there can reach data about to be freed,
    // and both ways out free it once.
    Item->SetData(nullptr);
    try {
        TNavCustomListView::Delete(Item);
    } catch (...) {
        delete Data;
        throw;
    }
    delete Data;
}

std::string TNavCustomShellList::GetItemText(TListItem* Item, int SubItem) {
    auto* Data = NavShListDataOf(Item);
    if (SubItem > 0) {
        // SubItem 0 is the caption, so column n is kept at index n - 1. A text stored in the item
        // wins; an empty or absent one, such as column 2 of an item with one sub-item, is asked of
        // the shell data.
        if (SubItem <= Item->SubItems()->Count() && !(*Item->SubItems())[SubItem - 1].empty())
            return (*Item->SubItems())[SubItem - 1];
        return Data ? Data->ColumnText(SubItem) : std::string();
    }
    if (Item->Caption().empty() && Data) return Data->DisplayName();
    return Item->Caption();
}

int TNavCustomShellList::GetItemImage(TListItem* Item) {
    if (OnGetImageIndex) OnGetImageIndex(this, Item);
    // An index of 1 or more, set by the handler or earlier, is used as it is; 0 and below count as
    // not set and give way to the icon of the shell data.
    if (Item->ImageIndex() >= 1) return Item->ImageIndex();
    auto* Data = NavShListDataOf(Item);
    if (!Data) return Item->ImageIndex();
    const int Index = Data->IconIndex();
    for (TCustomImageList* List : {SmallImages(), LargeImages()})
        if (auto* Images = dynamic_cast<TNavSysImageList*>(List)) Images->Sync();
    return Index;
}

TNavShListData* TNavCustomShellList::GetSelectedShData() {
    TListItem* Item = Selected();
    return NavShListDataOf(Item);
}

TNavShListData* TNavCustomShellList::GetItemShData(int Index) {
    auto* Data = NavShListDataOf(Items()->Item(Index));
    // Unlike GetSelectedShData this never returns nullptr, and GetItemPathName relies on that.
    if (!Data) throw EInvalidCast("Invalid class typecast");
    return Data;
}

std::string TNavCustomShellList::GetItemPathName(int Index) { return GetItemShData(Index)->GetPathName(); }

// ---- Folder ---------------------------------------------------------------------------------

void TNavCustomShellList::FolderChanged() {
    // Moving the linked tree or combo can set this list's folder again. The nested call finds the
    // guard raised and only reports the change, so the list is filled once and the controls do not
    // drive each other in circles.
    if (FFolderChangeGuard == 0) {
        ++FFolderChangeGuard;
        try {
            if (FShellTree)
                FShellTree->SelectPath(FFolder->GetIdList());
            else if (FShellCombo)
                FShellCombo->Folder()->SetIdList(FFolder->GetIdList());
            Fill();
        } catch (...) {
            --FFolderChangeGuard;
            throw;
        }
        --FFolderChangeGuard;
    }
    DoFolderChanged();
}

void TNavCustomShellList::CreateWnd() {
    TNavCustomListView::CreateWnd();
    FDropTarget->Register(Handle(), HasOption(navsloOleDrop));
    if (HasOption(navsloAutoFill) && Items()->Count() == 0) {
        // Posted, so that the fill runs after the window's creation is finished. That fill starts
        // the watching itself, which is why only the other branch does so here.
        PostMessage(Handle(), NAVWM_FILLIFEMPTY);
        FFirstFillPosted = true;
    } else if (HasOption(navsloDynamicRefresh)) {
        StartWatching();
    }
}

void TNavCustomShellList::DestroyWnd() {
    // The widths are saved first, while the window and its columns are still there; the base class
    // takes the window down last.
    if (FSaveWidths && Columns()->Count() > 0) SaveColumnWidths();
    // The sorter and the slices post to this window; the drop target goes with it.
    CancelSlices();
    FDropTarget->Revoke();
    FDropItem = nullptr;
    FreeFilterSet();
    ClearSelection();
    ++FFolderChangeGuard;
    Items()->BeginUpdate();
    Items()->Clear();
    Items()->EndUpdate();
    --FFolderChangeGuard;
    // The change thread posts to this window: it goes with it and comes back with the next.
    CancelRefresh();
    FChangeThread.reset();
    TNavCustomListView::DestroyWnd();
}

void TNavCustomShellList::WndProc(TMessage& Message) {
    if (Message.Msg == CM_WANTSPECIALKEY) {
        // The label editor's keys, and Enter that opens a folder, are not the form's.
        TNavShListData* Data = NavShListDataOf(Selected());
        Message.Result = IsEditing() || (Message.WParam == VK_RETURN && HasOption(navsloDefaultKeyHandling) &&
                                         Data && Data->IsFolder());
        return;
    }
    if (Message.Msg == NAVWM_FILLIFEMPTY) {
        FFirstFillPosted = false;
        // Something else may have filled the list, or begun to, between the posting and the
        // arrival of this message.
        if (Items()->Count() == 0 && !FillPending()) Fill();
        return;
    }
    if (Message.Msg == NAVWM_FILLSORTED) {
        SortedItemsArrived();
        return;
    }
    if (Message.Msg == NAVWM_FILLSLICE) {
        AddSlice();
        return;
    }
    if (Message.Msg == NAVWM_TELLUNREADABLE) {
        TellUnreadable();
        return;
    }
    if (Message.Msg == NAVWM_CHANGENOTIFY) {
        // Its own rename, or its own drag: the list refreshes when that ends.
        if (FIgnoreNotification || FDragging) {
            FIgnoreNotification = false;
            return;
        }
        // Every further change restarts the delay: a burst ends in one refresh, and steady
        // changes still bring one after the longest wait.
        const uint64_t Now = GetTickCount64();
        FRefreshJob.Ask(Now, NavRefreshDelay(Focused()), NavRefreshMaxWait);
        NavArmTimer(*FRefreshTimer, Now, {&FRefreshJob});
        return;
    }
    TNavCustomListView::WndProc(Message);
}

// ---- Watching -------------------------------------------------------------------------------

void TNavCustomShellList::StartWatching() {
    if (!HandleAllocated()) return;
    // A refresh still waiting was asked for by the watch that is now replaced. One folder is
    // watched at a time, so the old handlers go before the new one is added, and a folder without
    // a path is not watched.
    CancelRefresh();
    TChangeHandlerThread& Thread = NavChangeThread(FChangeThread, Handle());
    Thread.RemoveAllChangeHandlers();
    const std::string Path = FFolder->GetPathName();
    if (Path.empty()) return;
    int Slot = -1;
    // These flags report files and folders that are created, deleted or renamed, but not a mere
    // change of a file's contents.
    Thread.AddChangeHandler(Path, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME, Slot, false);
}

void TNavCustomShellList::CancelRefresh() {
    FRefreshJob.Clear();
    FRefreshTimer->SetEnabled(false);
}

void TNavCustomShellList::RefreshTimerTimer() {
    CancelRefresh();
    // The guard is up while the linked controls run their own waiting refreshes, so a folder
    // change they cause does not fill this list. RefreshItems then brings it up to date once,
    // after the guard is lowered.
    ++FFolderChangeGuard;
    try {
        FlushPendingRefresh(true);
    } catch (...) {
        --FFolderChangeGuard;
        throw;
    }
    --FFolderChangeGuard;
    RefreshItems();
}

void TNavCustomShellList::Notification(TComponent* AComponent, TOperation Operation) {
    TNavCustomListView::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A linked control that is being destroyed is forgotten here, so that FolderChanged does not
    // call into it afterwards.
    if (AComponent == FShellTree) FShellTree = nullptr;
    if (AComponent == FShellCombo) FShellCombo = nullptr;
}

void TNavCustomShellList::DoFillStart() {
    if (OnFillStart) OnFillStart(this);
}

void TNavCustomShellList::DoFillComplete() {
    if (OnFillComplete) OnFillComplete(this);
}

void TNavCustomShellList::DoFolderChanged() {
    if (OnFolderChanged) OnFolderChanged(this);
}
