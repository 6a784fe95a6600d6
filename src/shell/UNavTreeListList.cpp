// The list view base: custom drawing through TNavLvCustomDraw and item context menus opened by
// right click, the Apps key or Shift+F10.
#include "shell/UNavTreeList.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"

#include <memory>

namespace UNavTreeListListImpl {
bool IsListContextMenuKey(WORD Key, TShiftState Shift) {
    // Compares the whole shift state, so F10 with Ctrl and Shift together does not count.
    return (Key == VK_APPS && Shift.Empty()) || (Key == VK_F10 && Shift == TShiftState{ssShift});
}
TPoint IconCentre(TListItem* Item) {
    const TRect R = Item->DisplayRect(drIcon);
    return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}
} // namespace UNavTreeListListImpl

TNavCustomListView::TNavCustomListView(TComponent* AOwner)
    : TCustomListView(AOwner), FHeaderCanvas(std::make_unique<TCanvas>()) {}

TNavCustomListView::~TNavCustomListView() = default;

TNavCustomDraw* TNavCustomListView::CreateCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result) {
    return new TNavLvCustomDraw(Info, Font(), Result);
}

LRESULT TNavCustomListView::CustomDrawNotify(NMLVCUSTOMDRAW& Info) {
    // The framework's own custom-draw events take precedence: once one is assigned, the handlers
    // of this class are not reached from here.
    if (CustomDrawEventsAssigned()) return TCustomListView::CustomDrawNotify(Info);
    LRESULT Result = CDRF_DODEFAULT;
    FCustomDraw.reset();
    // HandleCustomDraw hands over ownership, and the object stays alive after the return because
    // the control may still draw with its font.
    FCustomDraw.reset(HandleCustomDraw(&Info, &Result));
    return Result;
}

TNavCustomDraw* TNavCustomListView::HandleCustomDraw(NMLVCUSTOMDRAW* Info, LRESULT* Result) {
    const DWORD Stage = Info->nmcd.dwDrawStage;
    std::unique_ptr<TNavCustomDraw> D;
    TListItem* Item = nullptr;
    // Builds the object on first use, so without handlers nothing is allocated. Both events share
    // one object, and the second handler sees the changes of the first.
    auto Prepare = [&] {
        if (D) return;
        D.reset(CreateCustomDraw(Info, Result));
        // For a list, dwItemSpec is the item index. Outside the item stages Item stays null.
        if (Stage & CDDS_ITEM) Item = Items()->Item(static_cast<int>(Info->nmcd.dwItemSpec));
    };
    if (OnCustomDrawListItemEx) {
        Prepare();
        OnCustomDrawListItemEx(this, D.get(), Item);
    }
    if (OnCustomDrawListItem && (Stage & CDDS_ITEM) && (Stage & CDDS_PREPAINT)) {
        Prepare();
        OnCustomDrawListItem(this, D.get(), Item);
    }
    if (D) D->UpdateResult();
    // Must follow UpdateResult, which starts the result afresh. It is added even without handlers,
    // so the list goes on receiving item notifications.
    if (Stage & CDDS_PREPAINT) *Result |= CDRF_NOTIFYITEMDRAW;
    return D.release();
}

// ---- Context menus --------------------------------------------------------------------------

TListItem* TNavCustomListView::FocusedItem() {
    return GetNextItem(nullptr, sdAll, {isFocused});
}

void TNavCustomListView::PlainPopup(TPoint Point) {
    TPopupMenu* Menu = PopupMenu();
    // Respects AutoPopup and raises no event, unlike ShowItemContextMenu.
    if (!Menu || !Menu->AutoPopup()) return;
    Menu->SetPopupComponent(this);
    const TPoint P = ClientToScreen(Point);
    Menu->Popup(P.X, P.Y);
}

void TNavCustomListView::RightClick(TPoint ClientPos) {
    // Tells ShowContextMenuAt that the click hit an item. It is cleared on both ways out, or a
    // later keyboard request would be taken for a click.
    FRightClickOnItem = GetItemAt(ClientPos.X, ClientPos.Y) != nullptr;
    try {
        ShowContextMenuAt(ClientPos);
    } catch (...) {
        FRightClickOnItem = false;
        throw;
    }
    FRightClickOnItem = false;
    TCustomListView::RightClick(ClientPos);
}

// A click on an item opens the item menu at the click point. Otherwise the focused item is used if
// it is selected, then the first selected item, each at its icon's centre. With neither, the plain
// menu opens at Point.
void TNavCustomListView::ShowContextMenuAt(TPoint Point) {
    using UNavTreeListListImpl::IconCentre;
    TListItem* Focused = FocusedItem();
    if (!Focused || FRightClickOnItem) {
        if (FRightClickOnItem) {
            ShowItemContextMenu(Point);
        } else {
            PlainPopup(Point);
            FMenuShown = true;
        }
        return;
    }
    if (Focused->Selected()) {
        ShowItemContextMenu(IconCentre(Focused));
        return;
    }
    TListItem* First = SelCount() < 1 ? nullptr : Selected();
    if (!First)
        PlainPopup(Point);
    else
        ShowItemContextMenu(IconCentre(First));
}

void TNavCustomListView::ShowItemContextMenu(TPoint Point) {
    TPopupMenu* Menu = PopupMenu();
    DoItemContextMenu(FocusedItem(), Point, Menu);
    // Set before the null test, so a handler that clears Menu to suppress the popup still counts
    // as having answered the click.
    FMenuShown = true;
    if (!Menu) return;
    Menu->SetPopupComponent(this);
    const TPoint P = ClientToScreen(Point);
    Menu->Popup(P.X, P.Y);
}

void TNavCustomListView::DoItemContextMenu(TListItem* Item, TPoint& Point, TPopupMenu*& Menu) {
    if (OnItemContextMenu) OnItemContextMenu(this, Item, Point, Menu);
}

void TNavCustomListView::KeyDown(WORD& Key, TShiftState Shift) {
    if (UNavTreeListListImpl::IsListContextMenuKey(Key, Shift)) {
        // Cleared before the menu opens, so the base class does not act on the key as well.
        Key = 0;
        ShowContextMenuAt(TPoint(0, 0));
    }
    TCustomListView::KeyDown(Key, Shift);
}

// ---- Messages -------------------------------------------------------------------------------

void TNavCustomListView::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_RBUTTONUP:
        if (FMenuShown && PopupMenu()) {
            TPopupMenu* Menu = PopupMenu();
            // Detaches the menu while the base class handles the button release, so it finds none
            // to open a second time. Both ways out attach it again.
            SetPopupMenu(nullptr);
            try {
                TCustomListView::WndProc(Message);
            } catch (...) {
                SetPopupMenu(Menu);
                FMenuShown = false;
                throw;
            }
            SetPopupMenu(Menu);
            FMenuShown = false;
            return;
        }
        FMenuShown = false;
        break;
    case WM_CONTEXTMENU: {
        // The request that follows a right click stands for its button release here: the click
        // already answered it.
        Message.Result = 1;
        if (FMenuShown) {
            FMenuShown = false;
            return;
        }
        // Without a selection and a focused item the request ends here, already marked as handled.
        if (SelCount() < 1 || !FocusedItem()) return;
        const TPoint Pos{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        // Windows sends -1, -1 when the request came from the keyboard; other positions are screen
        // coordinates.
        if (Pos.X == -1 && Pos.Y == -1)
            ShowContextMenuAt(TPoint(0, 0));
        else
            ShowItemContextMenu(ScreenToClient(Pos));
        return;
    }
    case WM_PARENTNOTIFY:
        TCustomListView::WndProc(Message);
        // Windows sends this message when a child window such as the header is created, and a new
        // header carries no marks yet.
        UpdateSortMarks();
        return;
    case NAVWM_UPDATESORTMARKS:
        UpdateSortMarks();
        return;
    default: break;
    }
    TCustomListView::WndProc(Message);
}

void TNavCustomListView::CreateWnd() {
    TCustomListView::CreateWnd();
    UpdateSortMarks();
    // Posted rather than called, so the marks are written once more after the code that is
    // creating the window has finished.
    PostMessage(Handle(), NAVWM_UPDATESORTMARKS);
}
