// The tree view base: custom drawing through TNavTvCustomDraw and node context menus opened by
// right click, the Apps key or Shift+F10.
#include "shell/UNavTreeList.h"

#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "ui/Menus.h"

#include <memory>

namespace UNavTreeListTreeImpl {
// Apps without shift state, or F10 with exactly Shift: the keyboard's context-menu keys.
bool IsContextMenuKey(WORD Key, TShiftState Shift) {
    return (Key == VK_APPS && Shift.Empty()) || (Key == VK_F10 && Shift == TShiftState{ssShift});
}
} // namespace UNavTreeListTreeImpl

TNavCustomTreeView::TNavCustomTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}

TNavCustomTreeView::~TNavCustomTreeView() = default;

TNavCustomDraw* TNavCustomTreeView::CreateCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result) {
    auto* D = new TNavTvCustomDraw(Info, Font(), Result);
    // Makes UpdateResult ask for item notifications at the pre-paint stage; without them a node
    // handler would not be called.
    D->SetNotifyItemDraw(true);
    return D;
}

LRESULT TNavCustomTreeView::CustomDrawNotify(NMTVCUSTOMDRAW& Info) {
    // Assigned framework events take over the whole notification, and the handlers of this class
    // are then not called from here.
    if (CustomDrawEventsAssigned()) return TCustomTreeView::CustomDrawNotify(Info);
    LRESULT Result = CDRF_DODEFAULT;
    FCustomDraw.reset();
    FCustomDraw.reset(HandleCustomDraw(&Info, &Result));
    return Result;
}

TNavCustomDraw* TNavCustomTreeView::HandleCustomDraw(NMTVCUSTOMDRAW* Info, LRESULT* Result) {
    const DWORD Stage = Info->nmcd.dwDrawStage;
    std::unique_ptr<TNavCustomDraw> D;
    TTreeNode* Node = nullptr;
    auto Prepare = [&] {
        // One object serves both events, so what OnCustomDrawNodeEx changed is still there when
        // OnCustomDrawNode runs.
        if (D) return;
        D.reset(CreateCustomDraw(Info, Result));
        // For a tree, dwItemSpec is the item handle, not an index. Node stays null in the stages
        // that concern the whole control.
        if (Stage & CDDS_ITEM) Node = Items()->GetNode(reinterpret_cast<HTREEITEM>(Info->nmcd.dwItemSpec));
    };
    if (OnCustomDrawNodeEx) {
        Prepare();
        OnCustomDrawNodeEx(this, D.get(), Node);
    }
    if (OnCustomDrawNode && (Stage & CDDS_ITEM) && (Stage & CDDS_PREPAINT)) {
        Prepare();
        OnCustomDrawNode(this, D.get(), Node);
    }
    if (D) D->UpdateResult();
    // Added after UpdateResult, which may reset the result. Unlike the list, the tree asks for
    // item notifications just when a handler is assigned, which spares the extra messages
    // otherwise.
    if ((Stage & CDDS_PREPAINT) && (OnCustomDrawNode || OnCustomDrawNodeEx)) *Result |= CDRF_NOTIFYITEMDRAW;
    return D.release();
}

void TNavCustomTreeView::PopupAt(TPopupMenu* Menu, TPoint ClientPoint) {
    // Records the tree as the menu's source, so the menu's handlers can tell which control opened
    // it.
    Menu->SetPopupComponent(this);
    const TPoint P = ClientToScreen(ClientPoint);
    Menu->Popup(P.X, P.Y);
}

void TNavCustomTreeView::RightClick(TPoint ClientPos) {
    // The event gets the node under the pointer, which need not be the selected one. A click
    // beside the nodes raises no event and leaves the button release to the base class.
    if (TTreeNode* Node = GetNodeAt(ClientPos.X, ClientPos.Y)) {
        TPopupMenu* Menu = PopupMenu();
        TPoint P = ClientPos;
        DoNodeContextMenu(Node, P, Menu);
        if (Menu) PopupAt(Menu, P);
        // Set even when the handler cleared Menu, so the button release or the WM_CONTEXTMENU that
        // follows does not open the tree's own menu after all.
        FMenuShown = true;
    }
    TCustomTreeView::RightClick(ClientPos);
}

void TNavCustomTreeView::DoNodeContextMenu(TTreeNode* Node, TPoint& Point, TPopupMenu*& Menu) {
    if (OnNodeContextMenu) OnNodeContextMenu(this, Node, Point, Menu);
}

void TNavCustomTreeView::ShowNodeContextMenu(TTreeNode* Node, TPoint Point) {
    TPopupMenu* Menu = PopupMenu();
    DoNodeContextMenu(Node, Point, Menu);
    // Point and Menu are local copies, so a handler's changes last for this popup and leave the
    // PopupMenu property alone. The flag is raised when the handler chose another menu or none.
    if (Menu != PopupMenu()) FMenuShown = true;
    if (Menu) PopupAt(Menu, Point);
}

void TNavCustomTreeView::DoKeyboardContextMenu() {
    if (TTreeNode* Node = Selected()) {
        const TRect R = Node->DisplayRect(true);
        // Opens at the centre of the node's text: a rectangle from 10, 20 to 50, 36 gives the
        // point 30, 28.
        ShowNodeContextMenu(Node, TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    } else if (TPopupMenu* Menu = PopupMenu()) {
        PopupAt(Menu, TPoint(0, 0));
    }
}

void TNavCustomTreeView::KeyDown(WORD& Key, TShiftState Shift) {
    if (UNavTreeListTreeImpl::IsContextMenuKey(Key, Shift)) {
        // Marks the key as used, so the base call below sees 0.
        Key = 0;
        DoKeyboardContextMenu();
    }
    TCustomTreeView::KeyDown(Key, Shift);
}

void TNavCustomTreeView::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_RBUTTONUP:
        if (FMenuShown && PopupMenu()) {
            TPopupMenu* Menu = PopupMenu();
            const bool Auto = Menu->AutoPopup();
            // The base class would open the menu on button release. Turning AutoPopup off for that
            // one call prevents it, and the saved value returns also after an exception.
            Menu->SetAutoPopup(false);
            try {
                TCustomTreeView::WndProc(Message);
            } catch (...) {
                Menu->SetAutoPopup(Auto);
                throw;
            }
            Menu->SetAutoPopup(Auto);
            FMenuShown = false;
            return;
        }
        break;
    case WM_CONTEXTMENU: {
        // The request that follows a right click stands for its button release here: the click
        // already answered it.
        Message.Result = 1;
        if (FMenuShown) {
            if (PopupMenu()) FMenuShown = false;
            return;
        }
        if (Selected()) return;
        // The macros keep the sign, which matters on a monitor left of or above the primary one,
        // where screen coordinates are negative.
        const TPoint Pos{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        // Here no node is selected, so the keyboard branch opens the plain menu at 0, 0, and the
        // mouse branch passes a null node to the event.
        if (Pos.X == -1 && Pos.Y == -1)
            DoKeyboardContextMenu();
        else
            ShowNodeContextMenu(nullptr, ScreenToClient(Pos));
        return;
    }
    default: break;
    }
    TCustomTreeView::WndProc(Message);
}
