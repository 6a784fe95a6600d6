// Menus: menu handles with their items, drop-down windows that the owner window measures and
// paints item by item (WM_MEASUREITEM / WM_DRAWITEM), a menu bar window at the top of a window,
// and the menu loop that runs while a menu is open: mouse and keyboard navigation, mnemonics,
// WM_INITMENUPOPUP / WM_MENUSELECT to the owner, and a message filter hook that sees every message
// of the loop. A menu closes on a click outside it and on Escape and gives the mouse capture back.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// Item types (MENUITEMINFO::fType).
inline constexpr UINT MFT_STRING = 0x0000;
inline constexpr UINT MFT_MENUBARBREAK = 0x0020;  // starts a new column, with a line before it
inline constexpr UINT MFT_MENUBREAK = 0x0040;     // starts a new column (a new row in a menu bar)
inline constexpr UINT MFT_OWNERDRAW = 0x0100;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFT_SEPARATOR = 0x0800;
inline constexpr UINT MFT_RIGHTORDER = 0x2000;
// Item states (MENUITEMINFO::fState).
inline constexpr UINT MFS_ENABLED = 0x0000;
inline constexpr UINT MFS_GRAYED = 0x0003;
inline constexpr UINT MFS_DISABLED = MFS_GRAYED;
inline constexpr UINT MFS_CHECKED = 0x0008;
inline constexpr UINT MFS_HILITE = 0x0080;
inline constexpr UINT MFS_DEFAULT = 0x1000;
// MENUITEMINFO::fMask.
inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_FTYPE = 0x0100;
// Flags of WM_MENUSELECT (high word of wParam) and of the item functions.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
// WM_MENUCHAR answers (high word of the result; the low word is the item's position).
inline constexpr LRESULT MNC_IGNORE = 0;
inline constexpr LRESULT MNC_CLOSE = 1;
inline constexpr LRESULT MNC_EXECUTE = 2;
inline constexpr LRESULT MNC_SELECT = 3;

struct MENUITEMINFO {
    UINT fMask = 0;
    UINT fType = MFT_STRING;
    UINT fState = MFS_ENABLED;
    UINT wID = 0;
    HMENU hSubMenu = 0;
    uintptr_t dwItemData = 0;
    // The caption: "&" marks the mnemonic, a tab separates the shortcut text. Owner-drawn items
    // keep it too, for mnemonics.
    std::string dwTypeData;
};

// Menu handles. DestroyMenu frees the submenus too.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU Menu);
BOOL IsMenu(HMENU Menu);
// Item is a position (ByPosition) or a command; inserting at a position past the end appends.
BOOL InsertMenuItem(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFO& Info);
BOOL GetMenuItemInfo(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFO& Info);
// Removes the item (MF_BYPOSITION or MF_BYCOMMAND); DeleteMenu destroys its submenu, RemoveMenu
// keeps it.
BOOL DeleteMenu(HMENU Menu, UINT Item, UINT Flags);
BOOL RemoveMenu(HMENU Menu, UINT Item, UINT Flags);
int32_t GetMenuItemCount(HMENU Menu);  // -1 for a handle that is not a menu
UINT GetMenuItemID(HMENU Menu, int32_t Position);  // 0xFFFFFFFF for a submenu or no item
HMENU GetSubMenu(HMENU Menu, int32_t Position);
// The item's rectangle in screen coordinates while it is shown (in an open drop-down or in the
// menu bar of Wnd); FALSE otherwise. Wnd may be 0 for a drop-down.
BOOL GetMenuItemRect(HWND Wnd, HMENU Menu, UINT Position, TRect& Rect);

// The menu bar of a top-level window: a child window across the top of Wnd's client area that
// shows Menu's items (0 removes it). The caller keeps its controls below GetMenuBarHeight and
// places the bar with MoveWindow on GetMenuBarWindow when the window's width changes.
BOOL SetMenu(HWND Wnd, HMENU Menu);
HMENU GetMenu(HWND Wnd);
HWND GetMenuBarWindow(HWND Wnd);
// Measures the bar's items again (for its width) and repaints it.
BOOL DrawMenuBar(HWND Wnd);
int32_t GetMenuBarHeight(HWND Wnd);

// Shows Menu as a drop-down at the screen point and runs the menu loop until it closes. The
// owner receives WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MEASUREITEM and WM_DRAWITEM for
// owner-drawn items, WM_MENUSELECT, WM_MENUCHAR and WM_EXITMENULOOP. With TPM_RETURNCMD the chosen
// command is returned (0 when none); otherwise WM_COMMAND is posted to the owner and the result
// tells whether the menu was shown.
BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int32_t X, int32_t Y, HWND Owner);
// Closes the open menu, if any.
BOOL EndMenu();
// Whether a menu loop is running.
bool IsMenuLoopActive();
// Whether the running menu loop shows a drop-down. A menu bar's loop may run with only an item of
// the bar lit: after Escape closed its drop-down, or in the keyboard mode Alt or F10 start.
bool IsMenuDropped();
// Starts the keyboard mode of Wnd's menu bar: Key 0 highlights the first item; a mnemonic
// letter opens that item's drop-down. The loop ends with Escape, Alt or F10, a choice or a
// click elsewhere. (The default processing of WM_SYSCOMMAND SC_KEYMENU calls this.)
BOOL TrackMenuBar(HWND Wnd, UINT Key);

// The message filter hook (WH_MSGFILTER): called with MSGF_MENU for every message of the menu
// loop (input and the WM_MENUSELECT notices) before the loop acts on it; the hook may change the
// message. A result other than 0 tells the loop to skip it. Call the next hook with
// CallNextHookEx.
struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    TPoint pt;
};
// The get-message hook (WH_GETMESSAGE): called with HC_ACTION and PM_REMOVE for every message
// taken from the queue (see MessageQueueHook) before anything else sees it; the hook may change
// the message, also the window it goes to.
using HHOOK = HANDLE;
using HOOKPROC = std::function<LRESULT(int32_t Code, WPARAM WParam, LPARAM LParam)>;
inline constexpr int32_t WH_MSGFILTER = -1;
inline constexpr int32_t WH_GETMESSAGE = 3;
inline constexpr int32_t MSGF_MENU = 2;
inline constexpr int32_t HC_ACTION = 0;
inline constexpr WPARAM PM_REMOVE = 1;
HHOOK SetWindowsHookEx(int32_t IdHook, HOOKPROC Proc);
BOOL UnhookWindowsHookEx(HHOOK Hook);
LRESULT CallNextHookEx(HHOOK Hook, int32_t Code, WPARAM WParam, LPARAM LParam);

// The upper-case mnemonic of an item's text ("&File" gives 'F'; "&&" is a plain "&"; the
// shortcut part after a tab does not count), or 0.
char MenuMnemonic(const std::string& Text);

// The system's look of a plain item, also the default of owner-drawn ones: measures Text (caption
// and shortcut after a tab) in the DC's font, and draws it with its check mark, submenu arrow or
// separator line in the state (ODS_ bits). TopLevel: a menu bar item. DrawCheck off leaves the
// check mark's place to the caller (who draws a picture there).
TSize MeasureMenuItemText(HDC DC, const std::string& Text, UINT Type, bool TopLevel);
void DrawMenuItemText(HDC DC, const TRect& Rect, const std::string& Text, UINT Type, UINT State, bool TopLevel,
                      bool HasSubMenu, bool DrawCheck);
