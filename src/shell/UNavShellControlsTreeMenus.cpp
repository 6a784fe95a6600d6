// The shell tree: the namespace's context menu, verbs, the key table and new folders.
#include "shell/UNavShellControlsTree.h"

#include "shell/UNavShellKeys.h"
#include "shell/UNavShellMenus.h"
#include "ui/Menus.h"

void TNavCustomShellTree::DoNodeContextMenu(TTreeNode* Node, TPoint& Point, TPopupMenu*& Menu) {
    TNavCustomTreeView::DoNodeContextMenu(Node, Point, Menu);
    if (!FOptions.Contains(navstoContextMenus) || !Node) return;
    // Cleared even if ShowShellContextMenu then shows nothing, as for a node without shell data.
    Menu = nullptr;
    ShowShellContextMenu(Node, Point);
}

void TNavCustomShellTree::ShowShellContextMenu(TTreeNode* Node, TPoint Point) {
    TNavShTreeData* Data = GetShTreeData(Node);
    // An empty absolute list is the desktop itself, which has no parent folder to supply a menu.
    if (!Data || ILIsEmpty(Data->AbsoluteIdList())) return;
    IShellFolder* Parent = Data->ParentFolder();
    if (!Parent) return;
    PCItemIDList Item = Data->RelativeIdList();
    TNavContextMenu Menu;
    if (FAILED(NavBuildContextMenu(Parent, 1, &Item, ReadOnly() ? CMF_EXPLORE : CMF_EXPLORE | CMF_CANRENAME, Menu)))
        return;
    FDragOrMenu = true;
    try {
        const int Id = NavTrackPopupMenu(Menu, ClientToScreen(Point), [this](const std::string& Hint) {
            if (OnPopupHint) OnPopupHint(this, Hint);
        });
        // Menu ids are command offsets raised by NavFirstCommandId, so it is subtracted again
        // before a command is invoked. Rename is handled here because it needs the tree's own
        // in-place editor.
        if (Id == NavFirstCommandId + static_cast<int>(ShCmdRename)) {
            Node->EditText();
        } else if (Id >= NavFirstCommandId) {
            NavInvokeCommand(Menu.Menu.get(), static_cast<uint32_t>(Id - NavFirstCommandId));
            RefreshItems();
        }
    } catch (...) {
        FDragOrMenu = false;
        throw;
    }
    FDragOrMenu = false;
    // A refresh asked for while the menu was up is made good now, after FDragOrMenu has been
    // lowered.
    if (FRefreshPending) {
        FRefreshPending = false;
        RefreshItems();
    }
}

HRESULT TNavCustomShellTree::InvokeNodeVerb(TTreeNode* Node, const std::string& Verb) {
    TNavShTreeData* Data = GetShTreeData(Node);
    if (!Data || !Node->Parent()) return S_FALSE;
    PCItemIDList Item = Data->RelativeIdList();
    TNavContextMenu Menu;
    // Unlike in ShowShellContextMenu, a menu that cannot be built raises here.
    NavOleCheck(NavBuildContextMenu(Data->ParentFolder(), 1, &Item, CMF_EXPLORE, Menu));
    const HRESULT Hr = NavInvokeVerb(Menu.Menu.get(), Verb);
    // Runs whatever the verb returned. It may delete Node, so callers should not use the node
    // afterwards.
    RefreshItems();
    return Hr;
}

bool TNavCustomShellTree::CreateNewFolder() {
    const std::string Path = SelectedPath();
    // Set before the folder is made, because its change notice can arrive at any time from then
    // on; the tree refreshes itself below.
    FIgnoreNotification = true;
    std::string Name;
    if (!NavCreateNewFolder(Path, Name)) {
        FIgnoreNotification = false; // nothing changed on disk: the next notice is someone else's
        return false;
    }
    // The folder exists once mkdir returned: the tree can show it at once.
    RefreshItems();
    // Asked for only after the refresh, which may have replaced or removed nodes.
    TTreeNode* Node = Selected();
    if (!Node) return true;
    // A folder that was empty until now may have no expand button, and needs one to be opened.
    Node->SetHasChildren(true);
    ExpandNode(Node);
    Node->Expand(false);
    for (int I = 0; I < Node->Count(); ++I)
        if (Node->Item(I)->Text() == Name) {
            // Found by its shown text. If no child matches, the folder still exists and the result
            // stays true, but no editing starts.
            Node->Item(I)->EditText();
            break;
        }
    return true;
}

void TNavCustomShellTree::KeyDown(WORD& Key, TShiftState Shift) {
    TNavCustomTreeView::KeyDown(Key, Shift);
    // A key of 0 was already used up by the base class, and during in-place editing the keys
    // belong to the editor.
    if (Key == 0 || !FOptions.Contains(navstoDefaultKeyHandling) || IsEditing()) return;
    const uint16_t ShortCut = NavKeyShortCut(Key, Shift);
    const WORD Pressed = Key;
    // Taken as handled before any command runs, so it stays consumed even if a verb raises; the
    // last branch gives it back when nothing matched.
    Key = 0;
    if (NavKeyMatches(nkRename, ShortCut)) {
        if (TTreeNode* Node = Selected()) Node->EditText();
    } else if (NavKeyMatches(nkRefresh, ShortCut)) {
        RefreshItems();
    } else if (NavKeyMatches(nkCut, ShortCut)) {
        InvokeNodeVerb(Selected(), "cut");
    } else if (NavKeyMatches(nkCopy, ShortCut)) {
        InvokeNodeVerb(Selected(), "copy");
    } else if (NavKeyMatches(nkPaste, ShortCut)) {
        InvokeNodeVerb(Selected(), "paste");
    } else if (NavKeyMatches(nkDelete, ShortCut) || NavKeyMatches(nkDelete, ShortCut & ~scShift)) {
        // Shift is removed for the second test, so the delete key with Shift held arrives here too
        // and runs the same verb. Cut is tested earlier, so a cut shortcut that contains Shift and
        // that key takes precedence.
        InvokeNodeVerb(Selected(), "delete");
    } else {
        Key = Pressed;
    }
}
