// The shell list in drag and drop: dragging the selected items out, and drops on its items
// and on its folder, carried out by the namespace's drop targets.
#include "shell/UNavShellControlsList.h"

#include "rtl/Clock.h"
#include "shell/UNavShellUtils.h"

// Acts as both drag source and drop target, with FDragging telling the two roles apart when the
// list's own items hover over it. OleDragEnter records the data and key state that the later calls
// depend on, and DropTargetAt then picks an item's or the folder's target for each point. That
// target decides the effect, and the highlight follows the result. OleDragLeave and OleDrop both
// end the hover by dropping the stored data and the highlight.
TDragData TNavCustomShellList::SelectionDragData() {
    return NavShellDragData(FShellFolder.get(), FFolderIdList, SelectedIdLists());
}

DWORD TNavCustomShellList::SelectionDropEffects() {
    const std::vector<PCItemIDList> Lists = SelectedIdLists();
    if (Lists.empty()) return DROPEFFECT_NONE;
    DWORD Effects = DROPEFFECT_NONE;
    // A failed query raises instead of returning, so a drag does not start with unknown effects.
    NavOleCheck(NavItemDropEffects(FShellFolder.get(), static_cast<int>(Lists.size()), Lists.data(), Effects));
    return Effects;
}

void TNavCustomShellList::BeginItemDrag(TMouseButton Button) {
    if (HasOption(navsloOleDrag))
        StartOleDrag(Button);
    else
        TCustomListView::BeginItemDrag(Button);
}

void TNavCustomShellList::StartOleDrag(TMouseButton Button) {
    (void)Button; // the platform's drag loop follows whichever button started it
    const DWORD Effects = SelectionDropEffects();
    if (Effects == DROPEFFECT_NONE) return;
    const TDragData Data = SelectionDragData();
    // The drop calls read this flag while DoDragDrop runs, so it has to be cleared on the
    // exception path too; left set, later drags from elsewhere would be treated as the list's own.
    FDragging = true;
    DWORD Effect = DROPEFFECT_NONE;
    int32_t Result = DRAGDROP_S_CANCEL;
    try {
        Result = DoDragDrop(this, Data, Effects, Effect);
    } catch (...) {
        FDragging = false;
        throw;
    }
    FDragging = false;
    // A cancelled drag refreshes only if a refill became pending. The flag is cleared first, so
    // that the request is served once.
    if (Result == DRAGDROP_S_DROP || FRefillPending) {
        FRefillPending = false;
        RefreshItems();
    }
}

void TNavCustomShellList::HighlightDropItem(TListItem* Item) {
    if (Item == FDropItem) return;
    if (FDropItem) FDropItem->SetDropTarget(false);
    FDropItem = Item;
    if (FDropItem) FDropItem->SetDropTarget(true);
}

std::unique_ptr<IDropTarget> TNavCustomShellList::DropTargetAt(TPoint Pt, DWORD KeyState, TListItem*& Item,
                                                               bool Dropping) {
    const TPoint Client = ScreenToClient(Pt);
    Item = GetItemAt(Client.X, Client.Y);
    if (TNavShListData* Data = NavShListDataOf(Item)) {
        // Without a target of its own the item is no drop folder; Item is then nulled so that
        // callers neither highlight it nor take the drop as going into it.
        if (auto Target = NavItemDropTarget(FShellFolder.get(), Data->RelativeIdList())) return Target;
        Item = nullptr; // a file: the drop goes to the folder
        return NavFolderDropTarget(FFolderIdList);
    }
    Item = nullptr;
    // The list's own items dropped on its empty space: only a right-button drag, as a copy.
    if (FDragging && !(KeyState & MK_RBUTTON) && !(Dropping && (FDragKeyState & MK_RBUTTON))) return nullptr;
    return NavFolderDropTarget(FFolderIdList);
}

HRESULT TNavCustomShellList::OleDragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) {
    FLastDragScroll = GetTickCount64();
    FDragOverData = Data;
    FDragKeyState = KeyState;
    TListItem* Item = nullptr;
    auto Target = DropTargetAt(Pt, KeyState, Item, false);
    HRESULT Hr = S_OK;
    if (Target) {
        // A null Item means the folder itself, where the list's own items already are, so a move
        // is ruled out: copy and move (3) becomes copy (1).
        if (FDragging && !Item) Effect &= ~DROPEFFECT_MOVE;
        Hr = NavAskDropTarget(*Target, Data, KeyState, Effect, false);
    } else {
        Effect = DROPEFFECT_NONE;
    }
    HighlightDropItem(Effect != DROPEFFECT_NONE ? Item : nullptr);
    return Hr;
}

HRESULT TNavCustomShellList::OleDragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) {
    HRESULT Hr = S_OK;
    TListItem* Item = nullptr;
    // Without a preceding OleDragEnter there is no data to offer, and the effect becomes none.
    auto Target = FDragOverData ? DropTargetAt(Pt, KeyState, Item, false) : nullptr;
    if (Target) {
        if (FDragging && !Item) Effect &= ~DROPEFFECT_MOVE;
        Hr = NavAskDropTarget(*Target, *FDragOverData, KeyState, Effect, true);
    } else {
        Effect = DROPEFFECT_NONE;
    }
    HighlightDropItem(Effect != DROPEFFECT_NONE ? Item : nullptr);
    NavDragAutoScroll(this, ScreenToClient(Pt), FLastDragScroll);
    return Hr;
}

HRESULT TNavCustomShellList::OleDragLeave() {
    FDragOverData.reset();
    HighlightDropItem(nullptr);
    return S_OK;
}

HRESULT TNavCustomShellList::OleDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) {
    // Puts back the button that started the drag: Ctrl (8) at the drop and a right button (2) at
    // entry give 10.
    const DWORD Keys = KeyState | (FDragKeyState & (MK_LBUTTON | MK_RBUTTON));
    TListItem* Item = nullptr;
    auto Target = DropTargetAt(Pt, Keys, Item, true);
    HRESULT Hr = S_OK;
    if (Target) {
        if (FDragging && !Item) Effect &= ~DROPEFFECT_MOVE;
        Hr = NavDropOn(*Target, Data, Keys, Effect);
    } else {
        Effect = DROPEFFECT_NONE;
    }
    // The highlight goes before RefreshItems, which may remove the item FDropItem points to.
    HighlightDropItem(nullptr);
    FDragOverData.reset();
    // The list shows what the drop did, also in a folder that is not watched.
    if (Target && !FDragging) RefreshItems();
    return Hr;
}
