// The Copy, Cut and Paste pop-up menu of a dialog's entry fields.
#pragma once

#include <vector>

class TComponent;
class TCustomEdit;
class TPopupMenu;

// Makes the menu ("PopupMenu1" with "Copy1", "Cut1", "Paste1", owned by Owner) and hands it to
// each of Edits; an entry acts on whichever of them has the focus. With ShortCuts the entries
// show Ctrl+C, Ctrl+X and Ctrl+V.
TPopupMenu* AddEditPopupMenu(TComponent* Owner, const std::vector<TCustomEdit*>& Edits, bool ShortCuts);
