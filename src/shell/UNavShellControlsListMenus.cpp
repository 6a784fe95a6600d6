// The shell list: the namespace's context menu, verbs, the key table and volume changes.
#include "shell/UNavShellControlsList.h"

#include "platform/win/Messages.h"
#include "shell/UNavChangeThread.h"
#include "shell/UNavShellKeys.h"
#include "shell/UNavShellMenus.h"
#include "ui/Menus.h"
#include "shell/UNavShellUtils.h"

// Turns menu choices, keys and volume events into namespace commands or into the list's own
// actions. SelectedIdLists supplies the items for InvokeVerb and ShowShellContextMenu, which build
// a fresh context menu for each request. Rename and Open are taken out of that menu and handled by
// the list itself. KeyDown maps shortcuts to the same verbs and refreshes after those that change
// the folder's contents.
std::vector<PCItemIDList> TNavCustomShellList::SelectedIdLists() {
    std::vector<PCItemIDList> Lists;
    for (TListItem* I = GetNextItem(nullptr, sdAll, {isSelected}); I; I = GetNextItem(I, sdAll, {isSelected}))
        if (auto* D = NavShListDataOf(I))
            Lists.push_back(D->RelativeIdList());
    return Lists;
}

HRESULT TNavCustomShellList::InvokeVerb(const std::string& Verb) {
    const std::vector<PCItemIDList> Lists = SelectedIdLists();
    if (Lists.empty()) return E_FAIL;
    TNavContextMenu Menu;
    const HRESULT Hr = NavBuildContextMenu(FShellFolder.get(), static_cast<int>(Lists.size()), Lists.data(), CMF_EXPLORE,
                                     Menu);
    return SUCCEEDED(Hr) ? NavInvokeVerb(Menu.Menu.get(), Verb) : Hr;
}

void TNavCustomShellList::PasteIntoFolder() {
    TShellFolderPtr Parent;
    PItemIDList ParentList = nullptr, Last = nullptr;
    // The folder is addressed as an item of its parent, so "paste" comes from the folder's own
    // menu and the selection plays no part.
    NavOleCheck(NavSplitIdList(FFolder->GetIdList(), Parent, ParentList, Last));
    // Both lists returned by the split are owned here and must outlive the menu call, since Item
    // points into Last.
    TItemIdListPtr OwnedParent(ParentList), OwnedLast(Last);
    PCItemIDList Item = Last;
    TNavContextMenu Menu;
    NavOleCheck(NavBuildContextMenu(Parent.get(), 1, &Item, CMF_EXPLORE, Menu));
    NavInvokeVerb(Menu.Menu.get(), "paste");
}

void TNavCustomShellList::DoItemContextMenu(TListItem* Item, TPoint& Point, TPopupMenu*& Menu) {
    TNavCustomListView::DoItemContextMenu(Item, Point, Menu);
    if (!HasOption(navsloContextMenus)) return;
    ShowShellContextMenu(Point);
    // Clearing Menu keeps the ordinary popup from following the namespace's menu.
    Menu = nullptr;
}

void TNavCustomShellList::ShowShellContextMenu(TPoint ClientPoint) {
    const std::vector<PCItemIDList> Lists = SelectedIdLists();
    if (Lists.empty()) return;
    uint32_t Flags = CMF_EXPLORE;
    TListItem* Focused = ItemFocused();
    auto* FocusedData = NavShListDataOf(Focused);
    // Rename is offered only if the focused item has a path and the list is editable, because the
    // command edits the caption in place.
    if (FocusedData && !FocusedData->GetPathName().empty() && !ReadOnly()) Flags |= CMF_CANRENAME;
    TNavContextMenu Menu;
    if (FAILED(NavBuildContextMenu(FShellFolder.get(), static_cast<int>(Lists.size()), Lists.data(), Flags, Menu)))
        return;
    const int Id = NavTrackPopupMenu(Menu, ClientToScreen(ClientPoint), [this](const std::string& Hint) {
        if (OnPopupHint) OnPopupHint(this, Hint);
    });
    if (Id == NavFirstCommandId + static_cast<int>(ShCmdRename)) {
        if (Focused) Focused->EditCaption();
    } else if (Id == NavFirstCommandId + static_cast<int>(ShCmdOpen)) {
        // Open is what a double click does: a folder is shown here, and the owner may open a file
        // itself before the desktop is asked.
        OpenSelection();
    } else if (Id >= NavFirstCommandId) {
        // Menu ids start at NavFirstCommandId while the menu's commands count from zero, so id
        // NavFirstCommandId + 5 invokes command 5. A smaller id, such as from a dismissed menu,
        // runs nothing.
        NavInvokeCommand(Menu.Menu.get(), static_cast<uint32_t>(Id - NavFirstCommandId));
    }
}

void TNavCustomShellList::KeyDown(WORD& Key, TShiftState Shift) {
    TNavCustomListView::KeyDown(Key, Shift);
    // A zero Key was already consumed by the inherited handler, and during a caption edit keys
    // such as Delete belong to the editor.
    if (Key == 0 || !HasOption(navsloDefaultKeyHandling) || IsEditing()) return;
    const uint16_t ShortCut = NavKeyShortCut(Key, Shift);
    const WORD Pressed = Key;
    // The key counts as handled unless the last branch restores it, so unmatched keys continue on
    // their way.
    Key = 0;
    if (NavKeyMatches(nkSelectAll, ShortCut)) {
        Items()->BeginUpdate();
        SelectAll();
        Items()->EndUpdate();
    } else if (NavKeyMatches(nkRefresh, ShortCut)) {
        Fill();
    } else if (NavKeyMatches(nkCopy, ShortCut)) {
        InvokeVerb("copy");
    } else if (NavKeyMatches(nkCut, ShortCut)) {
        InvokeVerb("cut");
    } else if (NavKeyMatches(nkPaste, ShortCut)) {
        PasteIntoFolder();
        RefreshItems();
    } else if (NavKeyMatches(nkRename, ShortCut)) {
        if (TListItem* Focused = ItemFocused()) Focused->EditCaption();
    } else if (NavKeyMatches(nkDelete, ShortCut) || NavKeyMatches(nkDelete, ShortCut & ~scShift)) {
        InvokeVerb("delete");
        RefreshItems();
    } else {
        Key = Pressed;
    }
}

void TNavCustomShellList::DeviceChangeProc(void* Control, TMessage& Message) {
    // The pointer arrives as void*, so it must have been passed as a TNavCustomShellList*; with
    // several base classes, a pointer to another base could have a different address.
    static_cast<TNavCustomShellList*>(Control)->DeviceChange(static_cast<uint32_t>(Message.WParam));
}

void TNavCustomShellList::DeviceChange(uint32_t Event) {
    if (Event != DBT_DEVICEARRIVAL && Event != DBT_DEVICEREMOVECOMPLETE) return;
    // The namespace reads the mount table afresh each time: only "Computer" needs refilling.
    if (NavGetSpecialFolderNumber(FFolder->GetIdList()) == CSIDL_DRIVES) Fill();
}
