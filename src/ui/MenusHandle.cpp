// Menus shown through menu handles: the handle of a menu's items, the owner's menu messages
// (measure, draw, command), a main menu's MDI window list and the popup menus' owner window.
#include "platform/win/GdiOwners.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/GraphicsCanvas.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

#include <algorithm>
#include <memory>

namespace MenusHandleImpl {

// A canvas on the DC of a menu message, in the menu font.
class TMenuCanvas {
public:
    // The DC is borrowed: WM_DRAWITEM passes the one in the message, WM_MEASUREITEM a temporary
    // memory DC. Without a Screen the canvas keeps its own default font.
    explicit TMenuCanvas(HDC DC) {
        FCanvas.SetHandle(DC);
        if (Screen) FCanvas.Font()->Assign(Screen->MenuFont());
    }
    // Takes the DC off the canvas before the canvas member is destroyed, because the DC belongs to
    // the caller.
    ~TMenuCanvas() { FCanvas.SetHandle(0); }
    TCanvas* operator->() { return &FCanvas; }
    TCanvas* Get() { return &FCanvas; }

private:
    TCanvas FCanvas;
};

// MFT_STRING is zero, so a plain item starts with no bits and the other flags are simply added. A
// line in an owner-drawn menu gets MFT_SEPARATOR and MFT_OWNERDRAW together, so the item is still
// asked to draw it.
UINT ItemType(const TMenuItem* Item, bool OwnerDraw) {
    UINT Type = Item->IsLine() ? MFT_SEPARATOR : MFT_STRING;
    if (OwnerDraw) Type |= MFT_OWNERDRAW;
    if (Item->RadioItem()) Type |= MFT_RADIOCHECK;
    if (Item->Break() == mbBreak) Type |= MFT_MENUBREAK;
    if (Item->Break() == mbBarBreak) Type |= MFT_MENUBARBREAK;
    return Type;
}

UINT ItemState(const TMenuItem* Item) {
    return (Item->Enabled() ? MFS_ENABLED : MFS_GRAYED) | (Item->Checked() ? MFS_CHECKED : 0) |
           (Item->Default() ? MFS_DEFAULT : 0);
}

// The current entry count is one past the last position, and the 1 makes InsertMenuItem read it as
// a position instead of a command, so the entry lands at the end.
void AppendEntry(HMENU Menu, const MENUITEMINFO& Info) {
    InsertMenuItem(Menu, static_cast<UINT>(GetMenuItemCount(Menu)), 1, Info);
}

// The window list's entries take commands from a range of their own.
constexpr UINT WindowEntryBase = 0xFFFF0000u;

}  // namespace MenusHandleImpl

using namespace MenusHandleImpl;

// Builds the handle on first use and again once it is stale. While a menu loop runs, the stale
// handle is kept and returned, since destroying it would pull the open menu from under the user;
// WM_EXITMENULOOP picks the change up afterwards.
HMENU TMenu::Handle() {
    if (FHandleStale && !IsMenuLoopActive()) DestroyHandle();
    if (!FHandle) {
        FHandle = IsPopup() ? CreatePopupMenu() : CreateMenu();
        FillHandle(FItems, FHandle);
    }
    return FHandle;
}

// Fills Menu depth first from the items below Parent. Invisible items are left out, so a position
// in the handle need not equal the item's index; messages are therefore matched by command or by
// submenu handle.
void TMenu::FillHandle(TMenuItem* Parent, HMENU Menu) {
    for (TMenuItem* Item : Parent->FItems) {
        if (!Item->Visible()) continue;
        MENUITEMINFO Info;
        Info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU;
        Info.fType = ItemType(Item, FOwnerDraw);
        Info.fState = ItemState(Item);
        Info.wID = Item->Command();
        Info.dwItemData = Item->Command();
        Info.dwTypeData = Item->HandleText();
        if (Item->Count() > 0) {
            // The handle is stored in the item as well, because ShowMenuHint finds the item of a
            // submenu by it.
            Item->FHandle = CreatePopupMenu();
            FillHandle(Item, Item->FHandle);
            // Extra entries follow the item's own children, so they stand at the end of the
            // submenu.
            AddExtraEntries(Item, Item->FHandle);
            Info.hSubMenu = Item->FHandle;
        }
        AppendEntry(Menu, Info);
    }
}

// Drops the handle and the stale mark; the next call of Handle builds a new one. The mark is
// cleared even when there is no handle, as a fresh build reads the current items anyway.
void TMenu::DestroyHandle() {
    FHandleStale = false;
    if (!FHandle) return;
    // DestroyMenu also destroys the submenus attached to the handle, so the items' handles below
    // need clearing but no destroying of their own.
    DestroyMenu(FHandle);
    FHandle = 0;
    // Walks the tree with its own stack, starting at the root item, so that no item keeps the
    // handle of a destroyed submenu.
    std::vector<TMenuItem*> Pending{FItems};
    while (!Pending.empty()) {
        TMenuItem* Item = Pending.back();
        Pending.pop_back();
        Item->FHandle = 0;
        Pending.insert(Pending.end(), Item->FItems.begin(), Item->FItems.end());
    }
}

// Reads WM_MENUSELECT: the high word holds the flags, the low word a command or, with MF_POPUP,
// the position of a submenu in Menu. That position is first turned into the submenu's handle to
// find the item. Returns false for an entry that is not one of this menu's items and leaves the
// hint as it was.
bool TMenu::ShowMenuHint(const TMessage& Message) const {
    if (!Application) return false;
    const UINT Flags = HIWORD(Message.WParam);
    const auto Menu = static_cast<HMENU>(Message.LParam);
    // The menu closed: the hint goes with it.
    if (Flags == 0xFFFF && Menu == 0) {
        Application->SetHint("");
        return false;
    }
    const UINT Item = LOWORD(Message.WParam);
    TMenuItem* Selected = (Flags & MF_POPUP)
                              ? FindItem(static_cast<uint32_t>(GetSubMenu(Menu, static_cast<int32_t>(Item))), fkHandle)
                              : FindItem(Item, fkCommand);
    if (!Selected) return false;
    Application->SetHint(GetLongHint(Selected->Hint()));
    return true;
}

// Returns true when the message was for an item of this menu. TPopupList::WndProc relies on false
// to offer it to the next menu.
bool TMenu::DispatchMenuMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_COMMAND:
        if (TMenuItem* Item = FindItem(static_cast<uint32_t>(Message.WParam), fkCommand)) {
            Item->Click();
            return true;
        }
        return false;
    case WM_MEASUREITEM: {
        auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        TMenuItem* Item = Measure && Measure->CtlType == ODT_MENU ? FindItem(Measure->itemID, fkCommand) : nullptr;
        if (!Item) return false;
        // WM_MEASUREITEM brings no DC, so a memory DC serves for measuring text in the menu font.
        // The inner block ends the canvas while that DC still exists.
        const TMemoryDCOwner DC(CreateCompatibleDC(0));
        {
            TMenuCanvas Canvas(DC);
            int Width = static_cast<int>(Measure->itemWidth), Height = static_cast<int>(Measure->itemHeight);
            Item->MeasureItem(Canvas.Get(), Width, Height);
            // The message's fields are unsigned: a negative size from the item would turn into a
            // huge one, so it is cut to 0.
            Measure->itemWidth = static_cast<UINT>(std::max(Width, 0));
            Measure->itemHeight = static_cast<UINT>(std::max(Height, 0));
        }
        Message.Result = 1;
        return true;
    }
    case WM_DRAWITEM: {
        const auto* Draw = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
        TMenuItem* Item = Draw && Draw->CtlType == ODT_MENU ? FindItem(Draw->itemID, fkCommand) : nullptr;
        if (!Item) return false;
        TMenuCanvas Canvas(Draw->hDC);
        Item->AdvancedDrawItem(Canvas.Get(), Draw->rcItem, Draw->itemState, Item->IsTopLevel());
        Message.Result = 1;
        return true;
    }
    case WM_MENUSELECT:
        return ShowMenuHint(Message);
    case WM_EXITMENULOOP:
        // Changes made while the menu was open reach the handle now.
        if (FHandleStale) ItemChanged();
        // Not claimed, so that TPopupList::WndProc goes on and the other popup menus can renew
        // their stale handles too.
        return false;
    default:
        return false;
    }
}

// ---- TMainMenu ----

void TMainMenu::AddExtraEntries(TMenuItem* Item, HMENU Menu) {
    if (!FWindowMenu || Item != FWindowMenu) return;
    const std::vector<TWindowListEntry> List = MDIWindowList(Form());
    // Cleared before the test for an empty list, so that commands of an earlier build find no
    // form.
    FWindowEntries.clear();
    if (List.empty()) return;
    MENUITEMINFO Line;
    Line.fMask = MIIM_FTYPE;
    Line.fType = MFT_SEPARATOR;
    if (GetMenuItemCount(Menu) > 0) AppendEntry(Menu, Line);
    for (const TWindowListEntry& E : List) {
        MENUITEMINFO Info;
        Info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
        Info.fState = E.Active ? MFS_CHECKED : MFS_ENABLED;
        // The command is the base plus the entry's index, taken before the form is added: the
        // third window gets 0xFFFF0002, and DispatchMenuMessage subtracts the base to get 2 again.
        Info.wID = WindowEntryBase + static_cast<UINT>(FWindowEntries.size());
        Info.dwTypeData = E.Caption;
        AppendEntry(Menu, Info);
        FWindowEntries.push_back(E.Form);
    }
}

bool TMainMenu::DispatchMenuMessage(TMessage& Message) {
    if (Message.Msg != WM_COMMAND || Message.WParam < WindowEntryBase) return TMenu::DispatchMenuMessage(Message);
    const size_t Index = Message.WParam - WindowEntryBase;
    TCustomForm* F = Form();
    if (!F || Index >= FWindowEntries.size()) return false;
    // The child may have gone while the menu was open.
    TCustomForm* Child = FWindowEntries[Index];
    // The stored pointer is merely compared until the form is found among the present children;
    // only then is its handle read. A child that has gone leaves the command without effect,
    // though it still counts as handled.
    for (int I = 0; I < F->MDIChildCount(); ++I)
        if (F->MDIChildren(I) == Child) SendMessage(F->ClientHandle(), WM_MDIACTIVATE, Child->Handle(), 0);
    return true;
}

// ---- TPopupMenu ----

void TPopupMenu::Popup(int X, int Y) {
    // Runs before Handle is called, so that changes the handler makes to the items can still reach
    // the menu shown.
    if (OnPopup) OnPopup(this);
    const UINT Align = FAlignment == paRight ? TPM_RIGHTALIGN : FAlignment == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
    const UINT Button = FTrackButton == tbRightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON;
    // The menu's messages go to the shared window of the popup list, which finds the menu they
    // belong to.
    TrackPopupMenu(Handle(), Align | Button, X, Y, PopupList().Window());
}

// ---- TPopupList ----

void TPopupList::Add(TPopupMenu* Menu) {
    // The first popup menu brings the window into being. Its callbacks hold this list's address,
    // so the list must stay in place as long as the window does.
    if (!FWindow) {
        TCreateWindowParams Params;
        Params.ClassName = "TPUtilWindow";
        Params.WndProc = [this](TMessage& Message) { WndProc(Message); };
        Params.HandleCreated = [this](HWND Wnd) { FWindow = Wnd; };
        CreateWindowEx(Params);
    }
    FMenus.push_back(Menu);
}

void TPopupList::Remove(TPopupMenu* Menu) {
    std::erase(FMenus, Menu);
    // The window lives while there are popup menus.
    if (FMenus.empty() && FWindow) {
        DestroyWindow(FWindow);
        FWindow = 0;
    }
}

void TPopupList::WndProc(TMessage& Message) {
    // Goes through a copy, because a clicked item may add or remove popup menus. Looking each one
    // up in the live list first skips a menu that was removed meanwhile. The first menu to take
    // the message ends the search.
    for (TPopupMenu* Menu : std::vector<TPopupMenu*>(FMenus))
        if (std::find(FMenus.begin(), FMenus.end(), Menu) != FMenus.end() && Menu->DispatchMenuMessage(Message)) return;
    DefWindowProc(FWindow, Message);
}

TPopupList& PopupList() {
    static TPopupList Instance;
    return Instance;
}
