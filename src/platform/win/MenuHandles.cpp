// Menu handles and their items, and the message filter hooks of the menu loop.
#include "platform/win/MenuInternal.h"

#include "platform/win/Window.h"

#include <algorithm>
#include <map>
#include <memory>

namespace MenuImpl {

// A std::map keeps its elements in place, so a record pointer from FindMenu stays valid while
// other menus are created or destroyed, until its own menu is erased.
std::map<HMENU, TMenuRecord>& Menus() {
    static std::map<HMENU, TMenuRecord> Instance;
    return Instance;
}

HMENU NewMenu(bool Popup) {
    // Menu handles live in a range of their own, clear of window and GDI handles.
    static HMENU Last = 0x40000000u;
    // Indexing with a new handle creates the record. The first handle given out is 0x40000001.
    Menus()[++Last].Popup = Popup;
    return Last;
}

TMenuRecord* FindMenu(HMENU Menu) {
    auto It = Menus().find(Menu);
    return It == Menus().end() ? nullptr : &It->second;
}

// The position of Item (a position or a command) in Menu, or -1.
int32_t PositionOf(const TMenuRecord& Rec, UINT Item, bool ByPosition) {
    if (ByPosition) return Item < Rec.Items.size() ? static_cast<int32_t>(Item) : -1;
    // Looks only at this menu's own items, not into submenus; if several share a command, the
    // first one is found.
    for (size_t I = 0; I < Rec.Items.size(); ++I)
        if (Rec.Items[I].Id == Item) return static_cast<int32_t>(I);
    return -1;
}

// Copies just the fields that fMask names. With MIIM_ID | MIIM_STRING, for instance, a new entry
// keeps its default type, state, submenu and data.
void ApplyInfo(TMenuEntry& Entry, const MENUITEMINFO& Info) {
    if (Info.fMask & MIIM_FTYPE) Entry.Type = Info.fType;
    if (Info.fMask & MIIM_STATE) Entry.State = Info.fState;
    if (Info.fMask & MIIM_ID) Entry.Id = Info.wID;
    if (Info.fMask & MIIM_SUBMENU) Entry.SubMenu = Info.hSubMenu;
    if (Info.fMask & MIIM_DATA) Entry.Data = Info.dwItemData;
    if (Info.fMask & MIIM_STRING) Entry.Text = Info.dwTypeData;
}

BOOL RemoveItem(HMENU Menu, UINT Item, UINT Flags, bool DestroySubMenu) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec) return 0;
    const int32_t Pos = PositionOf(*Rec, Item, (Flags & MF_BYPOSITION) != 0);
    if (Pos < 0) return 0;
    // Read before the erase, which destroys the entry holding it.
    const HMENU Sub = Rec->Items[static_cast<size_t>(Pos)].SubMenu;
    Rec->Items.erase(Rec->Items.begin() + Pos);
    // ItemRects runs parallel to Items but may be empty when no layout has been made since the
    // last insertion, hence the bounds check.
    if (Pos < static_cast<int32_t>(Rec->ItemRects.size())) Rec->ItemRects.erase(Rec->ItemRects.begin() + Pos);
    if (DestroySubMenu && Sub) DestroyMenu(Sub);
    return 1;
}

struct THookEntry {
    HHOOK Handle;
    int32_t IdHook;
    std::shared_ptr<HOOKPROC> Proc;
};

// Installed hooks, the most recent first.
std::vector<THookEntry>& Hooks() {
    static std::vector<THookEntry> Instance;
    return Instance;
}

// Calls the first hook of kind IdHook from Index on.
LRESULT CallHookFrom(size_t Index, int32_t IdHook, int32_t Code, WPARAM WParam, LPARAM LParam) {
    for (; Index < Hooks().size(); ++Index) {
        if (Hooks()[Index].IdHook != IdHook) continue;
        // The copy keeps the function alive while it runs, even if the hook removes itself or
        // installs another and the vector shifts its entries.
        const std::shared_ptr<HOOKPROC> Proc = Hooks()[Index].Proc;
        return (*Proc)(Code, WParam, LParam);
    }
    return 0;
}

// The hook gets the address of Msg in lParam, so its changes reach the caller directly. True means
// the loop should skip the message.
bool RunMessageFilterHooks(MSG& Msg) {
    return CallHookFrom(0, WH_MSGFILTER, MSGF_MENU, 0, reinterpret_cast<LPARAM>(&Msg)) != 0;
}

void RunGetMessageHooks(MSG& Msg) {
    CallHookFrom(0, WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&Msg));
}

bool AnyGetMessageHook() {
    return std::any_of(Hooks().begin(), Hooks().end(), [](const THookEntry& E) { return E.IdHook == WH_GETMESSAGE; });
}

}  // namespace MenuImpl

using namespace MenuImpl;

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU Menu) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec) return 0;
    // A menu still attached to a live window ends the menu loop before its record goes away.
    if (Rec->Window && IsWindow(Rec->Window)) EndMenu();
    std::vector<HMENU> Subs;
    for (const TMenuEntry& E : Rec->Items)
        if (E.SubMenu) Subs.push_back(E.SubMenu);
    // Erasing invalidates Rec, so the submenu handles were collected first. Erasing before the
    // recursion also lets it end if a submenu refers back to this menu: the second call finds no
    // record and returns 0.
    Menus().erase(Menu);
    for (HMENU Sub : Subs) DestroyMenu(Sub);
    return 1;
}

BOOL IsMenu(HMENU Menu) { return FindMenu(Menu) != nullptr; }

BOOL InsertMenuItem(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFO& Info) {
    TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec) return 0;
    int32_t Pos = PositionOf(*Rec, Item, ByPosition != 0);
    // Covers both a position past the end and a command that is not found: with three items,
    // position 7 gives -1 and then 3, which appends.
    if (Pos < 0) Pos = static_cast<int32_t>(Rec->Items.size());
    TMenuEntry Entry;
    ApplyInfo(Entry, Info);
    Rec->Items.insert(Rec->Items.begin() + Pos, Entry);
    // The old rectangles no longer match the positions. Until the next layout GetMenuItemRect
    // returns 0 for this menu.
    Rec->ItemRects.clear();
    return 1;
}

// Fills in every field except fMask, whatever fMask asks for. Info is left untouched when the item
// is not found.
BOOL GetMenuItemInfo(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFO& Info) {
    TMenuRecord* Rec = FindMenu(Menu);
    const int32_t Pos = Rec ? PositionOf(*Rec, Item, ByPosition != 0) : -1;
    if (Pos < 0) return 0;
    const TMenuEntry& E = Rec->Items[static_cast<size_t>(Pos)];
    Info.fType = E.Type;
    Info.fState = E.State;
    Info.wID = E.Id;
    Info.hSubMenu = E.SubMenu;
    Info.dwItemData = E.Data;
    Info.dwTypeData = E.Text;
    return 1;
}

BOOL DeleteMenu(HMENU Menu, UINT Item, UINT Flags) { return RemoveItem(Menu, Item, Flags, true); }

BOOL RemoveMenu(HMENU Menu, UINT Item, UINT Flags) { return RemoveItem(Menu, Item, Flags, false); }

int32_t GetMenuItemCount(HMENU Menu) {
    const TMenuRecord* Rec = FindMenu(Menu);
    return Rec ? static_cast<int32_t>(Rec->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU Menu, int32_t Position) {
    const TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec || Position < 0 || Position >= static_cast<int32_t>(Rec->Items.size())) return 0xFFFFFFFFu;
    const TMenuEntry& E = Rec->Items[static_cast<size_t>(Position)];
    return E.SubMenu ? 0xFFFFFFFFu : E.Id;
}

HMENU GetSubMenu(HMENU Menu, int32_t Position) {
    const TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec || Position < 0 || Position >= static_cast<int32_t>(Rec->Items.size())) return 0;
    return Rec->Items[static_cast<size_t>(Position)].SubMenu;
}

BOOL GetMenuItemRect(HWND Wnd, HMENU Menu, UINT Position, TRect& Rect) {
    const TMenuRecord* Rec = FindMenu(Menu);
    if (!Rec || !IsWindow(Rec->Window) || Position >= Rec->ItemRects.size()) return 0;
    // Wnd may be the window showing the menu or the top-level window that owns the bar; 0 skips
    // the check.
    if (Wnd && Rec->Window != Wnd && GetMenuBarWindow(Wnd) != Rec->Window) return 0;
    Rect = Rec->ItemRects[Position];
    // The stored rectangles are relative to the menu's window; mapping both corners to window 0
    // makes them screen coordinates.
    TPoint Corners[2] = {Rect.TopLeft(), Rect.BottomRight()};
    MapWindowPoints(Rec->Window, 0, Corners, 2);
    Rect = TRect(Corners[0], Corners[1]);
    return 1;
}

HHOOK SetWindowsHookEx(int32_t IdHook, HOOKPROC Proc) {
    if ((IdHook != WH_MSGFILTER && IdHook != WH_GETMESSAGE) || !Proc) return 0;
    static HHOOK Last = 0;
    // Inserting at the front makes the newest hook run first. Older ones of the same kind run only
    // if it passes the call on through CallNextHookEx.
    Hooks().insert(Hooks().begin(), THookEntry{++Last, IdHook, std::make_shared<HOOKPROC>(std::move(Proc))});
    return Last;
}

BOOL UnhookWindowsHookEx(HHOOK Hook) {
    return std::erase_if(Hooks(), [Hook](const THookEntry& E) { return E.Handle == Hook; }) > 0;
}

LRESULT CallNextHookEx(HHOOK Hook, int32_t Code, WPARAM WParam, LPARAM LParam) {
    // Continues behind the calling hook with the next one of its kind. A hook that has already
    // removed itself is not found, so the chain ends there with 0.
    for (size_t I = 0; I < Hooks().size(); ++I)
        if (Hooks()[I].Handle == Hook) return CallHookFrom(I + 1, Hooks()[I].IdHook, Code, WParam, LParam);
    return 0;
}
