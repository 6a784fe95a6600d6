// The styled menus' drawing engine: measures and paints every item of a styled menu from its
// current styler. A drop-down gets an icon bar down its left, a gradient or picture background,
// gradient selection boxes, optional notes lines under captions, an optional side bar with a
// turned caption and gradient separator lines; the menu bar a bar-wide gradient.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/ActnList.h"
#include "ui/StdCtrlsItems.h"

#include <string>

class TCanvas;
class TMenuItem;

namespace StyMenus {

// A drop-down item is this much wider than what it draws; the drop-down window's shape leaves
// that strip on the right out.
inline constexpr int HiddenStrip = 17;

// The Windows-key bit of a shortcut, besides the framework's Shift, Ctrl and Alt bits.
inline constexpr TShortCut scWin = 0x0200;

// Item kinds: a bar item stands in a main menu's bar; its depth is the number of its ancestors
// below the menu's root (bar items and a popup menu's top items have depth 0); an item is after
// a column break when it, or a visible item before it, starts a column.
bool IsBarItem(const TMenuItem* Item);
int ItemDepth(const TMenuItem* Item);
bool IsAfterBreak(const TMenuItem* Item);
TMenuItem* FirstVisibleItem(const TMenuItem* Parent);

// Whether the styler's side bar applies to the item.
bool SideBarShown(const TMenuItem* Item);

// The measure handler's body: Width and Height come in as the system proposes them.
void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height, bool SideBarShown);
// The draw handler's body. The area of the whole drop-down (its items' union in the canvas'
// window) is found from the open menu; DrawMenuItemIn takes it as MenuArea (the item's own
// rectangle when the menu is not shown).
void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, TRect ItemRect, bool SideBarShown, TOwnerDrawState State);
void DrawMenuItemIn(TMenuItem* Item, TCanvas* Canvas, TRect ItemRect, TRect MenuArea, bool SideBarShown,
                    TOwnerDrawState State);
// One caption, notes block or shortcut text; Format holds DrawText flags. A measuring call
// (DT_CALCRECT) sets Rect to the text's extent, except for a caption with notes. FontChosen: the
// canvas holds the text's font and colour already (a measuring call of the same text chose them).
void DrawMenuItemText(TMenuItem* Item, TCanvas* Canvas, const std::string& Text, UINT Format, TOwnerDrawState State,
                      TRect& Rect, bool FontChosen = false);
// "Ctrl+O", "Win+Ctrl+O" with the Windows-key bit; International: names from the keyboard layout
// in the order Alt, Ctrl, Shift, key, without the Windows key.
std::string MenuShortCutText(TShortCut ShortCut, bool International);

}  // namespace StyMenus
