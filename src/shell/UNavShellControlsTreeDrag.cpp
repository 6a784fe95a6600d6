// The shell tree in drag and drop: dragging a folder out, drops into the folder of the node
// under the cursor (carried out by the namespace's drop targets), scrolling at the edges and
// opening a node the cursor rests on.
#include "shell/UNavShellControlsTree.h"

#include "platform/win/Input.h"
#include "rtl/Clock.h"
#include "shell/UNavShConsts.h"
#include "shell/UNavShellUtils.h"

DWORD TNavCustomShellTree::GetDragEffects(TTreeNode* Node) {
    DWORD Effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    if (TNavShTreeData* Data = GetShTreeData(Node)) {
        PCItemIDList Item = Data->RelativeIdList();
        NavItemDropEffects(Data->ParentFolder(), 1, &Item, Effects); // a failure keeps all three
    }
    return Effects;
}

TDragData TNavCustomShellTree::NodeDragData(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    // The root has no parent to be dragged out of, so it yields empty data, as does a node without
    // shell data.
    if (!Data || !Node->Parent()) return {};
    TNavShTreeData* Parent = GetShTreeData(Node->Parent());
    return NavShellDragData(Data->ParentFolder(), Parent ? Parent->AbsoluteIdList() : nullptr,
                            {Data->RelativeIdList()});
}

void TNavCustomShellTree::BeginItemDrag(TMouseButton Button) {
    (void)Button; // the platform's drag loop follows whichever button started it
    if (!FOptions.Contains(navstoOleDrag)) return;
    TTreeNode* Node = Selected();
    if (GetShTreeData(Node) && Node->Parent()) StartOleDrag(Node);
}

void TNavCustomShellTree::StartOleDrag(TTreeNode* Node) {
    // OleDragOver, OleDragLeave and OleDrop hand the highlight back to this node whenever the
    // cursor is on no shell node.
    FDragNode = Node;
    SetDropTarget(Node);
    FDragOrMenu = true;
    DWORD Effect = DROPEFFECT_NONE;
    int32_t Result = DRAGDROP_S_CANCEL;
    try {
        Result = DoDragDrop(this, NodeDragData(Node), GetDragEffects(Node), Effect);
    } catch (...) {
        // The drag state is taken down before the exception travels on; otherwise the tree would
        // go on behaving as if a drag were running.
        FDragOrMenu = FRefreshPending = false;
        FDragNode = nullptr;
        SetDropTarget(nullptr);
        throw;
    }
    // Read before the next line clears the flag. A completed drop refreshes even without a pending
    // request, since a move may have taken the folder away. RefreshItems comes last, when
    // FDragNode no longer points at a node that the refresh could delete.
    const bool Refresh = Result == DRAGDROP_S_DROP || FRefreshPending;
    FDragOrMenu = FRefreshPending = false;
    FDragNode = nullptr;
    SetDropTarget(nullptr);
    if (Refresh) RefreshItems();
}

TTreeNode* TNavCustomShellTree::NodeAtScreen(TPoint Pt) const {
    const TPoint Client = ScreenToClient(Pt);
    return GetNodeAt(Client.X, Client.Y);
}

std::unique_ptr<IDropTarget> TNavCustomShellTree::NodeDropTarget(TTreeNode* Node) {
    TNavShTreeData* Data = GetShTreeData(Node);
    return Data ? NavItemDropTarget(Data->ParentFolder(), Data->RelativeIdList()) : nullptr;
}

HRESULT TNavCustomShellTree::OleDragEnter(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) {
    // Both clocks start at entry, so time left over from an earlier drag cannot set off a scroll
    // or open a node at once.
    FLastDragScroll = FLastHoverActivity = GetTickCount64();
    // OleDragOver is not given the data again, so it asks the drop targets with this copy.
    FDragOverData = Data;
    // Kept for OleDrop: by then the button that carried the drag may be up and missing from the
    // key state.
    FDragKeyState = KeyState;
    FHoverPoint = ScreenToClient(Pt);
    TTreeNode* Node = NodeAtScreen(Pt);
    if (!GetShTreeData(Node) || !Node->Parent()) {
        SetDropTarget(FDragNode);
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    SetDropTarget(Node);
    auto Target = NodeDropTarget(Node);
    if (!Target) {
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    return NavAskDropTarget(*Target, Data, KeyState, Effect, false);
}

HRESULT TNavCustomShellTree::OleDragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) {
    HRESULT Hr = S_OK;
    TTreeNode* Node = NodeAtScreen(Pt);
    // Without data from OleDragEnter, or after OleDragLeave has cleared it, the drop is refused.
    if (GetShTreeData(Node) && FDragOverData) {
        SetDropTarget(Node);
        if (auto Target = NodeDropTarget(Node))
            Hr = NavAskDropTarget(*Target, *FDragOverData, KeyState, Effect, true);
        else
            Effect = DROPEFFECT_NONE;
    } else {
        Effect = DROPEFFECT_NONE;
        SetDropTarget(FDragNode);
    }
    // Runs for refused positions too, so the tree still scrolls and opens nodes where nothing can
    // be dropped.
    DragHover(ScreenToClient(Pt));
    return Hr;
}

HRESULT TNavCustomShellTree::OleDragLeave() {
    FDragOverData.reset();
    SetDropTarget(FDragNode);
    return S_OK;
}

HRESULT TNavCustomShellTree::OleDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) {
    HRESULT Hr = S_OK;
    TTreeNode* Node = NodeAtScreen(Pt);
    auto Target = GetShTreeData(Node) ? NodeDropTarget(Node) : nullptr;
    if (Target) {
        // Puts back the mouse button held at entry, so the target can tell a left drag from a
        // right one. Ctrl alone at the drop (8) after entering with the left button (1) gives 9.
        Hr = NavDropOn(*Target, Data, KeyState | (FDragKeyState & (MK_LBUTTON | MK_RBUTTON)), Effect);
        RefreshItems();
    } else {
        Effect = DROPEFFECT_NONE;
    }
    SetDropTarget(FDragNode);
    FDragOverData.reset();
    return Hr;
}

void TNavCustomShellTree::DragHover(TPoint Client) {
    // Scrolling moves other nodes under a still cursor, so the resting time starts again.
    if (NavDragAutoScroll(this, Client, FLastDragScroll)) FLastHoverActivity = GetTickCount64();
    // Moves inside this rectangle count as resting, because FHoverPoint stays put. A size of 4 and
    // a resting point at X = 100 give 98 to 104.
    const TRect Zone(FHoverPoint.X - NavDragHoverSize / 2, FHoverPoint.Y - NavDragHoverSize / 2,
                     FHoverPoint.X + NavDragHoverSize, FHoverPoint.Y + NavDragHoverSize);
    if (Zone.Contains(Client)) {
        // Returning without touching the time lets the rest add up over successive calls.
        if (GetTickCount64() - FLastHoverActivity <= GetMouseHoverTime()) return;
        // The cursor rested on the node: open it, showing no user interface meanwhile.
        ++FHover;
        TTreeNode* Node = GetNodeAt(FHoverPoint.X, FHoverPoint.Y);
        try {
            // Only a node that shows an expand button but holds no children yet is opened; one
            // that was filled and collapsed stays closed.
            if (Node && Node->HasChildren() && Node->Count() == 0) Node->Expand(false);
        } catch (...) {
            // A folder that cannot be opened loses its expand button, which also keeps the next
            // rest from trying it again. Node is not null here, as only its own calls can throw.
            Node->SetHasChildren(false);
        }
        --FHover;
    }
    // Reached when the cursor left the rectangle or after an attempt to open: a new rest begins at
    // the present point.
    FHoverPoint = Client;
    FLastHoverActivity = GetTickCount64();
}
