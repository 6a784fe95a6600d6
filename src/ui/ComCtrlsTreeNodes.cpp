// TTreeNode and TTreeNodes: the node storage of the tree view. Structural changes go through
// TTreeNodes::Attach / Detach, which tell the view's model (or, inside an update bracket, let the
// model reset once at the end).
#include "ui/ComCtrlsTreeView.h"
#include "ui/ComCtrlsTreeViewQt.h"

#include "rtl/Exceptions.h"

#include <algorithm>

namespace ComCtrlsTreeNodesImpl {

// Counts the node itself too, so a leaf gives 1. Attach and Detach use it to keep FCount right
// when a whole branch comes or goes.
int SubtreeSize(const TTreeNode* Node) {
    int N = 1;
    for (int I = 0; I < Node->Count(); ++I)
        N += SubtreeSize(Node->Item(I));
    return N;
}

} // namespace ComCtrlsTreeNodesImpl

// ---- TTreeNode ------------------------------------------------------------------------------

TCustomTreeView* TTreeNode::TreeView() const {
    return FOwner->Owner();
}

// For changes that leave the node's place alone. Without a model there is nothing to tell, and the
// new value simply waits in the node.
void TTreeNode::Changed() {
    if (TTreeViewModel* M = TreeView()->FModel.get()) M->NodeChanged(this);
}

void TTreeNode::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    TCustomTreeView* T = TreeView();
    if (T->FSortType == stText || T->FSortType == stBoth) {
        // Keep a sorted tree sorted: move the node to its place among its siblings.
        TTreeNode* P = FParent;
        // The node leaves the list before its place is sought, because SortedPosition searches
        // siblings that must already be in order and the new text may break that. ChildrenGone is
        // not called in between, so a parent with this one child keeps its expanded state.
        FOwner->Detach(this);
        FOwner->Attach(this, P, FOwner->SortedPosition(P, this));
        // To the model the move is a removal and an insertion, and a Qt view forgets the expansion
        // and selection of removed rows; both are put back from the nodes' own state.
        T->SyncExpansion(this);
        T->ShowSelected();
    } else {
        Changed();
    }
}

void TTreeNode::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed();
}

void TTreeNode::SetSelectedIndex(int Value) {
    if (Value == FSelectedIndex) return;
    FSelectedIndex = Value;
    Changed();
}

void TTreeNode::SetOverlayIndex(int Value) {
    if (Value == FOverlayIndex) return;
    FOverlayIndex = Value;
    Changed();
}

void TTreeNode::SetStateIndex(int Value) {
    if (Value == FStateIndex) return;
    FStateIndex = Value;
    Changed();
}

void TTreeNode::SetCut(bool Value) {
    if (Value == FCut) return;
    FCut = Value;
    Changed();
}

void TTreeNode::SetDropTarget(bool Value) {
    if (Value == FDropTarget) return;
    FDropTarget = Value;
    Changed();
}

void TTreeNode::SetHasChildren(bool Value) {
    if (Value == FHasChildren) return;
    FHasChildren = Value;
    // Whether a node has children affects more than its own row's data, so the model gets a layout
    // change instead of NodeChanged.
    if (TTreeViewModel* M = TreeView()->FModel.get()) M->NodeLayoutChanged();
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
    TCustomTreeView* T = TreeView();
    // FHasChildren alone is enough, so a node can be expanded before its children exist. CanExpand
    // may refuse, which leaves the state untouched.
    if (!FExpanded && (FHasChildren || !FChildren.empty()) && T->CanExpand(this)) {
        // The flag is set before the view is synchronised and before T->Expand runs, so both find
        // the node already expanded.
        FExpanded = true;
        T->SyncExpansion(this);
        T->Expand(this);
    }
    // Goes on below even if this node was already expanded or was refused. The size is read again
    // on each pass, so children appended meanwhile are visited too.
    if (Recurse)
        for (size_t I = 0; I < FChildren.size(); ++I)
            FChildren[I]->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    TCustomTreeView* T = TreeView();
    if (FExpanded && T->CanCollapse(this)) {
        FExpanded = false;
        T->SyncExpansion(this);
        T->Collapse(this);
    }
    if (Recurse)
        for (TTreeNode* C : FChildren)
            C->Collapse(true);
}

// Tells whether the ancestors are all expanded; the node may still be scrolled outside the window.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* P = Parent(); P; P = P->Parent())
        if (!P->FExpanded) return false;
    return true;
}

void TTreeNode::MakeVisible() {
    // An ancestor that CanExpand refuses stays closed, so the node may remain hidden after this
    // call.
    for (TTreeNode* P = Parent(); P; P = P->Parent())
        P->Expand(false);
    // FModel is used unchecked, so it has to exist whenever FView does; EditText relies on the
    // same.
    if (TTreeViewWidget* V = TreeView()->FView) V->scrollTo(TreeView()->FModel->IndexOf(this));
}

// Top-level nodes hang below the hidden FRoot, and this keeps it from callers: they get null
// there, which ends the upward walks in this file. Code that changes the structure uses FParent
// instead.
TTreeNode* TTreeNode::Parent() const {
    return FParent == FOwner->FRoot ? nullptr : FParent;
}

int TTreeNode::Level() const {
    int L = 0;
    for (TTreeNode* P = Parent(); P; P = P->Parent())
        ++L;
    return L;
}

int TTreeNode::AbsoluteIndex() const {
    // Rebuilds the list if the structure has changed, then searches it from the start, so the cost
    // grows with the tree.
    FOwner->IndexNeeded();
    const auto& F = FOwner->FFlat;
    // The flat list is in display order; the node's place is found from its own position.
    auto It = std::find(F.begin(), F.end(), this);
    return It == F.end() ? -1 : static_cast<int>(It - F.begin());
}

TTreeNode* TTreeNode::Item(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
    return FChildren[static_cast<size_t>(Index)];
}

TTreeNode* TTreeNode::getNextSibling() const {
    // Relies on FIndex matching the place in the parent's list, which Renumber maintains, and on
    // FParent being set; it must not be called on FRoot.
    return static_cast<size_t>(FIndex + 1) < FParent->FChildren.size()
               ? FParent->FChildren[static_cast<size_t>(FIndex + 1)]
               : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    return FIndex > 0 ? FParent->FChildren[static_cast<size_t>(FIndex - 1)] : nullptr;
}

// Display order: first child, else next sibling, else the next sibling of the nearest ancestor
// that has one. With A holding a1 and a2, followed by B, the walk is A, a1, a2, B. Collapsed
// branches are walked too. The climb stops at FRoot, which has no siblings.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front();
    for (const TTreeNode* N = this; N && N != FOwner->FRoot; N = N->FParent)
        if (TTreeNode* S = N->getNextSibling()) return S;
    return nullptr;
}

// The reverse of GetNext: from B it goes to the sibling A and down through last children to a2;
// from a1, which has no previous sibling, to its parent A.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* N = getPrevSibling();
    if (!N) return Parent();
    while (!N->FChildren.empty())
        N = N->FChildren.back();
    return N;
}

int TTreeNode::IndexOf(const TTreeNode* Child) const {
    return Child && Child->FParent == this ? Child->FIndex : -1;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
    if (!Value) return false;
    for (TTreeNode* P = Parent(); P; P = P->Parent())
        if (P == Value) return true;
    return false;
}

// Restores FIndex from From onwards after an insertion or removal; the children before it have not
// moved.
void TTreeNode::Renumber(int From) {
    for (size_t I = static_cast<size_t>(std::max(0, From)); I < FChildren.size(); ++I)
        FChildren[I]->FIndex = static_cast<int>(I);
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
    // Moving a branch into itself would cut it off from the root in a closed loop. Checked before
    // anything changes, so a refused move leaves the tree as it was.
    if (Destination == this || (Destination && Destination->HasAsParent(this)))
        throw EInvalidOperation("Cannot move a tree node below itself");
    TTreeNode* NewParent;
    int Position;
    switch (Mode) {
    case naAddChild:
    case naAddChildFirst:
        NewParent = Destination ? Destination : FOwner->FRoot;
        Position = Mode == naAddChild ? NewParent->Count() : 0;
        break;
    case naInsert:
        // Takes the place of Destination, which moves down by one; without a Destination the node
        // goes to the end of the top level.
        NewParent = Destination ? Destination->FParent : FOwner->FRoot;
        Position = Destination ? Destination->FIndex : NewParent->Count();
        break;
    case naAddFirst:
        NewParent = FOwner->SiblingParent(Destination);
        Position = 0;
        break;
    default:
        NewParent = FOwner->SiblingParent(Destination);
        Position = NewParent->Count();
        break;
    }
    // Removing the node first shifts the later siblings of the same parent by one.
    if (NewParent == FParent && Position > FIndex) --Position;
    TTreeNode* OldParent = FParent;
    FOwner->Detach(this);
    FOwner->Attach(this, NewParent, Position);
    // Comes after Attach, so that a move within the same parent does not find it empty and
    // collapse it.
    FOwner->ChildrenGone(OldParent);
    TCustomTreeView* T = TreeView();
    T->SyncExpansion(this);
    T->ShowSelected();
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
    // Taken from the end, so no remaining sibling has to be renumbered.
    while (!FChildren.empty())
        FOwner->Delete(FChildren.back());
}

bool TTreeNode::EditText() {
    TCustomTreeView* T = TreeView();
    if (!T->FView) return false;
    return T->FView->StartEdit(T->FModel->IndexOf(this));
}

void TTreeNode::EndEdit(bool Cancel) {
    if (TTreeViewWidget* V = TreeView()->FView) V->FinishEdit(Cancel);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
    return TreeView()->NodeRect(this, TextOnly);
}

bool TTreeNode::Selected() const {
    return TreeView()->FSelected == this;
}

void TTreeNode::SetSelected(bool Value) {
    TCustomTreeView* T = TreeView();
    if (Value)
        T->SetSelected(this);
    else if (T->FSelected == this)
        T->SetSelected(nullptr);
}

void TTreeNode::AlphaSort(bool Recurse) {
    TCustomTreeView* T = TreeView();
    T->SortChildren(
        this, [T](TTreeNode* A, TTreeNode* B) { return T->CompareNodes(A, B, 0); }, Recurse);
}

void TTreeNode::CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse) {
    TCustomTreeView* T = TreeView();
    // An empty Compare falls back to the tree's own comparison, and Data is then unused.
    if (!Compare) {
        AlphaSort(Recurse);
        return;
    }
    T->SortChildren(
        this, [&](TTreeNode* A, TTreeNode* B) { return Compare(A, B, Data); }, Recurse);
}

// ---- TTreeNodes -----------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner), FRoot(new TTreeNode(this)) {
    // Since FRoot is the parent of the top level, those nodes are stored and numbered like any
    // others. ChildrenGone skips it, so it stays expanded even when the tree is empty.
    FRoot->FExpanded = true;
}

TTreeNodes::~TTreeNodes() {
    // Clear calls back into FOwner for the nodes it deletes, so the tree view must still be usable
    // here. FRoot is deleted directly, without those calls.
    Clear();
    delete FRoot;
}

// The first call after a structural change rebuilds the flat list; alternating changes with calls
// by index repeats that work each time.
TTreeNode* TTreeNodes::Item(int Index) {
    IndexNeeded();
    if (Index < 0 || Index >= static_cast<int>(FFlat.size()))
        throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
    return FFlat[static_cast<size_t>(Index)];
}

TTreeNode* TTreeNodes::GetFirstNode() const {
    return FRoot->getFirstChild();
}

// Attach and Detach merely mark the list stale, so a run of changes costs one rebuild at the next
// use. FRoot is left out, and index 0 is the first top-level node.
void TTreeNodes::IndexNeeded() {
    if (FFlatValid) return;
    FFlat.clear();
    FFlat.reserve(static_cast<size_t>(FCount));
    for (TTreeNode* N = FRoot->getFirstChild(); N; N = N->GetNext())
        FFlat.push_back(N);
    FFlatValid = true;
}

TTreeNode* TTreeNodes::SiblingParent(TTreeNode* Sibling) const {
    return Sibling ? Sibling->FParent : FRoot;
}

// Finds the place after equal siblings, so these keep the order in which they were added: a new b
// among a, b, c gets 2. The children must already be sorted by CompareNodes, and Node must not be
// among them.
int TTreeNodes::SortedPosition(TTreeNode* Parent, TTreeNode* Node) const {
    const auto& C = Parent->FChildren;
    auto It = std::upper_bound(C.begin(), C.end(), Node, [this](TTreeNode* A, TTreeNode* B) {
        return FOwner->CompareNodes(A, B, 0) < 0;
    });
    return static_cast<int>(It - C.begin());
}

TTreeNode* TTreeNodes::AttachNew(TTreeNode* Parent, int Position, const std::string& S, void* Ptr) {
    auto* Node = new TTreeNode(this);
    // Text and data go in before the comparison and before Attach, which may make the view ask for
    // them.
    Node->FText = S;
    Node->FData = Ptr;
    // In a tree sorted by text the requested place is ignored, for the First and Insert variants
    // as well.
    if (FOwner->FSortType == stText || FOwner->FSortType == stBoth) Position = SortedPosition(Parent, Node);
    Attach(Node, Parent, Position);
    return Node;
}

// Sibling merely names the level: the node goes to the end of that level, not next to Sibling.
// Null means the top level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    TTreeNode* P = SiblingParent(Sibling);
    return AttachNew(P, P->Count(), S, Ptr);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    return AttachNew(SiblingParent(Sibling), 0, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
    TTreeNode* P = Parent ? Parent : FRoot;
    return AttachNew(P, P->Count(), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr) {
    return AttachNew(Parent ? Parent : FRoot, 0, S, Ptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    if (!Sibling) return AddObject(nullptr, S, Ptr);
    return AttachNew(Sibling->FParent, Sibling->FIndex, S, Ptr);
}

void TTreeNodes::Attach(TTreeNode* Node, TTreeNode* Parent, int Position) {
    Position = std::clamp(Position, 0, Parent->Count());
    TTreeViewModel* M = FOwner->FModel.get();
    const bool Notify = M && FUpdateCount == 0;
    // Qt wants the begin call before the rows change and the end call after. Inside an update
    // bracket both are left out, since the reset at its end covers the change.
    if (Notify) M->beginInsertRows(M->IndexOf(Parent), Position, Position);
    Parent->FChildren.insert(Parent->FChildren.begin() + Position, Node);
    Node->FParent = Parent;
    Parent->Renumber(Position);
    Parent->FHasChildren = true;
    FCount += ComCtrlsTreeNodesImpl::SubtreeSize(Node);
    // Marked stale before endInsertRows, because the view may query the nodes from within that
    // call.
    FFlatValid = false;
    if (Notify) M->endInsertRows();
}

// Takes the node with its whole branch out of the tree without freeing anything. Its FParent and
// FIndex keep their old values until Attach sets new ones or FreeNode deletes it.
void TTreeNodes::Detach(TTreeNode* Node) {
    TTreeNode* Parent = Node->FParent;
    const int Position = Node->FIndex;
    TTreeViewModel* M = FOwner->FModel.get();
    const bool Notify = M && FUpdateCount == 0;
    if (Notify) M->beginRemoveRows(M->IndexOf(Parent), Position, Position);
    Parent->FChildren.erase(Parent->FChildren.begin() + Position);
    Parent->Renumber(Position);
    FCount -= ComCtrlsTreeNodesImpl::SubtreeSize(Node);
    FFlatValid = false;
    if (Notify) M->endRemoveRows();
}

// Expects a branch already taken out by Detach: the count has been lowered and the model told, so
// here the nodes are just reported to the tree view and deleted.
void TTreeNodes::FreeNode(TTreeNode* Node) {
    // Children first, last to first, so each goes while its parent still stands.
    while (!Node->FChildren.empty()) {
        TTreeNode* C = Node->FChildren.back();
        Node->FChildren.pop_back();
        FreeNode(C);
    }
    FOwner->NodeFreed(Node);
    delete Node;
}

// Closes a parent that has lost its last child; otherwise it would still offer to expand, and
// would count as expanded when children were added again.
void TTreeNodes::ChildrenGone(TTreeNode* Parent) {
    if (!Parent->FChildren.empty() || Parent == FRoot) return;
    Parent->FHasChildren = false;
    Parent->FExpanded = false;
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node || Node->FDeleting) return;
    // Stops a second Delete of the same node from within NodeRemoving, which runs while the node
    // is still in its place.
    Node->FDeleting = true;
    FOwner->NodeRemoving(Node);
    // Kept aside, because Node no longer exists when ChildrenGone needs its parent.
    TTreeNode* Parent = Node->FParent;
    Detach(Node);
    FreeNode(Node);
    ChildrenGone(Parent);
}

void TTreeNodes::Clear() {
    if (FRoot->FChildren.empty()) return;
    // One model reset replaces a removal message for each top-level node. An empty tree has
    // returned above and causes no reset.
    BeginUpdate();
    while (!FRoot->FChildren.empty())
        Delete(FRoot->FChildren.back());
    EndUpdate();
}

// Brackets may be nested: the outermost one alone starts the reset, and the matching EndUpdate
// finishes it.
void TTreeNodes::BeginUpdate() {
    if (FUpdateCount++ == 0)
        if (TTreeViewModel* M = FOwner->FModel.get()) M->beginResetModel();
}

void TTreeNodes::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, so the count cannot become negative.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    if (TTreeViewModel* M = FOwner->FModel.get()) {
        M->endResetModel();
        // A reset makes a Qt view drop expansion and selection, so both are restored from the
        // nodes afterwards.
        FOwner->SyncExpansion(nullptr);
        FOwner->ShowSelected();
    }
}
