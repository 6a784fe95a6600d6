// The key table of the shell list and tree: each command's key is a text, converted once into
// a shortcut value (low byte virtual key, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) and compared
// with each key press.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/Events.h"

#include <array>
#include <cstdint>
#include <string>

enum TNavShellKey : int { nkSelectAll = 0, nkDelete, nkCopy, nkCut, nkPaste, nkRefresh, nkRename };
inline constexpr int NavShellKeyCount = nkRename + 1;

struct TNavShellControlDefKeyRec {
    std::string KeyText;
    uint16_t ShortCut = 0;
};
using TNavShellKeyTable = std::array<TNavShellControlDefKeyRec, NavShellKeyCount>;

// The process-wide table, indexed by TNavShellKey; ShortCut is 0 until NavConvertKeyTable ran.
const TNavShellKeyTable& NavShellKeys();
// Converts every key text (through NavResString) into its shortcut; only the first call works.
void NavConvertKeyTable();

// "Ctrl+A", "Alt+Ctrl+Shift+F5", "Del"; a low byte without a name gives "#" and the decimal
// value of the whole shortcut ("#186"), without modifier prefixes.
std::string NavShortCutToText(uint16_t ShortCut);
// The inverse, without regard to case: leading "Shift+", "Ctrl+" (or "^") and "Alt+" in any
// order, then a key name or "#<number>"; 0 when no key follows or the name is unknown.
uint16_t NavTextToShortCut(const std::string& Text);

// The shortcut of a key press.
uint16_t NavKeyShortCut(WORD Key, TShiftState Shift);
// Whether the shortcut is the key of the command Index (converts the table when needed).
bool NavKeyMatches(int Index, uint16_t ShortCut);
