// Where the styled menus reach beyond owner drawing: the drawing handlers on the items, the
// refresh after a change of look, the drop-down windows' border, shape and position, the MDI
// window list of a styled main menu, and menu animation (off while styled menus exist).
#pragma once

#include "platform/win/Messages.h"

class TCanvas;
class TMenu;
class TMenuItem;
class TObject;

namespace StyMenus {

class TStyMainMenu;

// Rebuild: the menu's handle is made again, so its items are measured again. A main menu then
// takes over its form's MDI client (once), to list the MDI children in owner-drawn items.
void RefreshMenu(TMenu* Menu, bool Rebuild);

// Gives Item (null: every item of Menu at every depth) the engine's measure handler unless it
// has one of its own, and the engine's draw handler unless it draws itself (OnAdvancedDrawItem
// or OnDrawItem). Nothing while the menu is being loaded.
void AttachMenuHandlers(TMenu* Menu, TMenuItem* Item);
// Whether the item carries the engine's draw handler.
bool HasEngineDrawHandler(const TMenuItem* Item);

// Called after each drop-down item is drawn: the first time a drop-down window is seen, its
// shape loses the hidden strip on the right and it moves to meet its bar item or parent item;
// every time, it is framed in the styler's MenuBorderColor. Nothing for bar items.
void HookMenuWindow(TMenuItem* Item, TCanvas* Canvas);
// Whether the drop-down window carries the hook (while it is shown).
bool IsMenuWindowHooked(HWND Wnd);

// The MDI client whose window list Menu keeps (0 when none).
HWND MDIClientOf(TStyMainMenu* Menu);
// Gives a subclassed MDI client its window procedure back.
void ReleaseMDIClient(TStyMainMenu* Menu);
// The OnClick of every window-list item: activates the MDI child whose handle is the item's Tag.
void WindowListClick(TObject* Sender);
// The separator in front of the window-list items carries this shortcut.
inline constexpr uint16_t WindowListMark = 0xABCD;
inline constexpr uint8_t WindowListGroup = 205;

// The menu animation setting is switched off the first time a styled menu is made and set back
// at exit. It is the program's own setting: the desktop's is never touched.
void SwitchMenuAnimationOff();

}  // namespace StyMenus
