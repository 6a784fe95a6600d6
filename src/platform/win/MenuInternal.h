// The menu layer's own bookkeeping, shared by its source files. Not for use outside
// src/platform/win.
#pragma once

#include "platform/win/Menu.h"

#include <string>
#include <vector>

namespace MenuImpl {

struct TMenuEntry {
    UINT Type = MFT_STRING;
    UINT State = MFS_ENABLED;
    UINT Id = 0;
    HMENU SubMenu = 0;
    uintptr_t Data = 0;
    std::string Text;

    bool IsSeparator() const { return (Type & MFT_SEPARATOR) != 0; }
    bool IsEnabled() const { return (State & MFS_GRAYED) == 0; }
    bool Selectable() const { return !IsSeparator(); }
};

struct TMenuRecord {
    bool Popup = false;
    std::vector<TMenuEntry> Items;
    // While the menu is shown: the window that shows it and the items' rectangles in its client
    // coordinates.
    HWND Window = 0;
    std::vector<TRect> ItemRects;
};

TMenuRecord* FindMenu(HMENU Menu);

// The menu font (the non-client metrics' menu font) selected into a new memory DC, for measuring;
// and into DC for painting. SelectMenuFont returns the font to delete after use.
HDC CreateMenuMeasureDC();
void DeleteMenuMeasureDC(HDC DC);
HFONT SelectMenuFont(HDC DC);

// Measures the items of Menu (owner-drawn ones through WM_MEASUREITEM to Owner) and lays them
// out: a drop-down in columns inside its frame, a menu bar in rows of at most Width. Returns the
// size of the whole window; the item rectangles go to the menu's record.
TSize LayoutDropDown(HMENU Menu, HWND Owner);
TSize LayoutMenuBar(HMENU Menu, HWND Owner, int32_t Width);
// The width of a drop-down's frame on each side.
inline constexpr int32_t DropDownFrame = 3;

// Paints item Index of Menu into DC at its rectangle: owner-drawn items through WM_DRAWITEM to
// Owner, the others with the system's look.
void PaintMenuItem(HDC DC, HMENU Menu, int32_t Index, bool Selected, HWND Owner, bool TopLevel);
// Paints the whole drop-down or bar window of Menu (frame, background, column lines, items).
void PaintMenuWindow(HWND Wnd, HMENU Menu, int32_t Selected, HWND Owner, bool TopLevel);

// The menu loop's message filter hooks: runs them on Msg; true when one asked to skip it.
bool RunMessageFilterHooks(MSG& Msg);
// The get-message hooks: runs them on Msg (which they may change); whether any is installed.
void RunGetMessageHooks(MSG& Msg);
bool AnyGetMessageHook();

// The menu bar windows' side: the bar of a top-level window, the window a bar belongs to.
HMENU BarMenuOfWindow(HWND BarWindow);
HWND OwnerOfBarWindow(HWND BarWindow);

// The running loop's side: the selected item of Menu (-1 when it is not open), the end of the
// loop when its window loses the capture, and the loop of a menu bar: Index is the bar item to
// select first (-1: none); Open opens its drop-down, or chooses an item without one
// (SelectFirst: the drop-down's first item is selected).
int32_t TrackedSelection(HMENU Menu);
void MenuCaptureLost();
BOOL TrackBarItem(HWND BarWindow, int32_t Index, bool Open, bool SelectFirst);
// The messages every menu window handles alike (no background erasing; the loss of the capture
// ends the loop), then the default processing.
void MenuWindowDefault(HWND Wnd, TMessage& Message);

}  // namespace MenuImpl
