/*
 * Presents a tree of nodes through a Qt view and runs selection, expansion, editing, sorting, hit
 * testing and custom drawing on top of it. The nodes hold the state; the model turns them into Qt
 * indexes whose internal pointer is the node, and the delegate paints and edits single rows. User
 * actions arrive as view signals, are put to the Can... hooks, and are then stored in the nodes or
 * reverted in the view. Changes made by code travel the other way, with FChanging raised so that
 * the resulting signals are not taken for user actions. Many methods return early without a view
 * or inside an update bracket, so the node state stays the authority.
 */
#include "ui/ComCtrlsTreeView.h"

#include "platform/win/Gdi.h"
#include "ui/ComCtrlsDrawCanvas.h"
#include "ui/ComCtrlsTreeViewQt.h"
#include "ui/ComCtrlsViewPaint.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"
#include "rtl/SysUtils.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// ---- Model ----------------------------------------------------------------------------------

TTreeNode* TTreeViewModel::NodeOf(const QModelIndex& Index) const {
    // An invalid index stands for the hidden root, so top-level nodes are handled as ordinary
    // children of FRoot and callers need no special case.
    return Index.isValid() ? static_cast<TTreeNode*>(Index.internalPointer()) : FTree.FTreeNodes->FRoot;
}

// The inverse of NodeOf: null and the hidden root both give an invalid index. The row comes from
// FIndex, so siblings must be renumbered before an index is made for them.
QModelIndex TTreeViewModel::IndexOf(const TTreeNode* Node) const {
    if (!Node || Node == FTree.FTreeNodes->FRoot) return {};
    return createIndex(Node->FIndex, 0, const_cast<TTreeNode*>(Node));
}

QModelIndex TTreeViewModel::index(int Row, int Column, const QModelIndex& Parent) const {
    const TTreeNode* P = NodeOf(Parent);
    // The bounds check comes before the child lookup, because the vector access itself checks
    // nothing. A row equal to Count() is already out of range.
    if (Column != 0 || Row < 0 || Row >= P->Count()) return {};
    return createIndex(Row, 0, P->FChildren[static_cast<size_t>(Row)]);
}

QModelIndex TTreeViewModel::parent(const QModelIndex& Child) const {
    if (!Child.isValid()) return {};
    // For a top-level node FParent is the hidden root, which IndexOf turns into the invalid index
    // that Qt expects as the parent of top-level rows.
    return IndexOf(NodeOf(Child)->FParent);
}

int TTreeViewModel::rowCount(const QModelIndex& Parent) const {
    return Parent.column() > 0 ? 0 : NodeOf(Parent)->Count();
}

int TTreeViewModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TTreeViewModel::hasChildren(const QModelIndex& Parent) const {
    const TTreeNode* N = NodeOf(Parent);
    // A node may be flagged as having children while it holds none yet, which lets an expand
    // button appear before an OnExpanding handler adds them. The flag is ignored for an invalid
    // index, so an empty tree reports no children.
    return N->Count() > 0 || (Parent.isValid() && N->FHasChildren);
}

QVariant TTreeViewModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    TTreeNode* N = NodeOf(Index);
    switch (Role) {
    case Qt::DisplayRole:
        return StdCtrlsText::RowText(N->FText);
    case Qt::EditRole:
        return StdCtrlsText::ToQ(N->FText);
    case Qt::DecorationRole: {
        QImage Icon;
        if (FTree.FImages) {
            // The selected node uses its own image index. The hook has to run before the index
            // field is read below, since its handler may set that field during this very call.
            const bool Sel = FTree.FSelected == N;
            if (Sel)
                FTree.GetSelectedIndex(N);
            else
                FTree.GetImageIndex(N);
            Icon = ComCtrlsPaint::ItemIcon(FTree.FImages, Sel ? N->FSelectedIndex : N->FImageIndex,
                                           N->FOverlayIndex, N->FCut, false);
        }
        QImage State;
        if (FTree.FStateImages && N->FStateIndex >= 0)
            State = ComCtrlsPaint::ItemIcon(FTree.FStateImages, N->FStateIndex, -1, false, false);
        QImage Joined = ComCtrlsPaint::JoinStateIcon(State, Icon);
        // An empty variant, rather than a null image, tells the view that the row has no
        // decoration.
        if (Joined.isNull()) return {};
        return Joined;
    }
    case Qt::BackgroundRole:
        if (N->FDropTarget) return QBrush(ComCtrlsPaint::ToQColor(ColorToRGB(clHighlight)));
        return {};
    case Qt::ForegroundRole:
        if (N->FDropTarget) return QBrush(ComCtrlsPaint::ToQColor(ColorToRGB(clHighlightText)));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TTreeViewModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FTree.FReadOnly) F |= Qt::ItemIsEditable;
    if (FTree.FItemDrag) F |= Qt::ItemIsDragEnabled;
    return F;
}

void TTreeViewModel::NodeChanged(TTreeNode* Node) {
    // Inside an update bracket single changes are not announced.
    if (FTree.FTreeNodes->Updating()) return;
    const QModelIndex I = IndexOf(Node);
    emit dataChanged(I, I);
}

void TTreeViewModel::NodeLayoutChanged() {
    if (FTree.FTreeNodes->Updating()) return;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

// Replaces the child order of one parent. Order must hold exactly the present children, since
// nodes are neither attached nor detached here. For children A, B, C reordered to C, A, B,
// Renumber gives A row 1, and a persistent index that pointed at A in row 0 is moved to row 1, so
// selection and expansion in the view follow the node and not the position.
void TTreeViewModel::Reorder(TTreeNode* Parent, std::vector<TTreeNode*> Order) {
    const bool Notify = !FTree.FTreeNodes->Updating();
    QList<QPersistentModelIndex> Parents;
    // The list stays empty for the top level, which Qt reads as a layout change that may touch the
    // whole model.
    if (Parent != FTree.FTreeNodes->FRoot) Parents.append(QPersistentModelIndex(IndexOf(Parent)));
    // Qt requires this signal before the data changes, so that views can save their state as
    // persistent indexes; layoutChanged closes the pair once those indexes are remapped.
    if (Notify) emit layoutAboutToBeChanged(Parents);
    Parent->FChildren = std::move(Order);
    Parent->Renumber(0);
    // The flat list is in display order, so any reordering makes it stale. This is done even when
    // no signals are sent.
    FTree.FTreeNodes->FFlatValid = false;
    if (!Notify) return;
    // Persistent indexes carry their node: each takes the node's new row.
    const QModelIndexList Old = persistentIndexList();
    QModelIndexList New;
    New.reserve(Old.size());
    for (const QModelIndex& I : Old) {
        auto* N = static_cast<TTreeNode*>(I.internalPointer());
        New.append(createIndex(N->FIndex, I.column(), N));
    }
    changePersistentIndexList(Old, New);
    emit layoutChanged(Parents);
}

// ---- Widget ---------------------------------------------------------------------------------

TTreeViewWidget::TTreeViewWidget(TCustomTreeView& ATree) : FTree(ATree) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TTreeViewWidget::paintEvent(QPaintEvent* Event) {
    // Qt's own painting is passed as the last callback, so that the custom-draw stages can be run
    // around it. The window handle is given as 0 while none is allocated.
    const LRESULT Answer = ComCtrlsPaint::PaintControlStages<NMTVCUSTOMDRAW>(
        viewport(), ComCtrlsPaint::ViewportOffset(this), FTree.HandleAllocated() ? FTree.Handle() : 0,
        [this](NMTVCUSTOMDRAW& Info) { return FTree.CustomDrawNotify(Info); },
        [&] { QTreeView::paintEvent(Event); });
    FNotifyItems = (Answer & CDRF_NOTIFYITEMDRAW) != 0;
}

// A double click with the left button, anywhere in the view, is the control's (after the view
// has expanded or collapsed the item), as a window's WM_LBUTTONDBLCLK is.
void TTreeViewWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    QTreeView::mouseDoubleClickEvent(Event);
    if (Event->button() == Qt::LeftButton) FTree.DblClick();
}

void TTreeViewWidget::contextMenuEvent(QContextMenuEvent* Event) {
    // A menu request from the keyboard has no click behind it, so RightClick is called for the
    // mouse alone, and before the context menu message is sent.
    const bool Mouse = Event->reason() == QContextMenuEvent::Mouse;
    if (Mouse) {
        // Event positions are relative to the viewport, while the control works in client
        // coordinates. With a viewport offset of (1, 1), a click at (10, 5) is reported as (11,
        // 6).
        const QPoint Client = Event->pos() + ComCtrlsPaint::ViewportOffset(this);
        FTree.RightClick({Client.x(), Client.y()});
    }
    ComCtrlsPaint::SendContextMenu(FTree, Mouse, Event->globalPos());
    Event->accept();
}

// The base method is not called, so Qt starts no drag of its own and the control's hook decides
// what happens.
void TTreeViewWidget::startDrag(Qt::DropActions) {
    FTree.BeginItemDrag(ComCtrlsPaint::DragButton());
}

// ---- Delegate -------------------------------------------------------------------------------

void TTreeViewDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
    // Without item notifications the row takes the plain Qt path and no custom-draw record is
    // built.
    if (!FView->NotifyItems()) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    TTreeNode* Node = FTree.FModel->NodeOf(Index);
    NMTVCUSTOMDRAW Info;
    Info.nmcd.hdr.hwndFrom = FTree.HandleAllocated() ? FTree.Handle() : 0;
    // The item handle is the node's address. CustomDrawNotify turns it back into the node, so the
    // record must not outlive the node.
    Info.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(Node->ItemId());
    Info.nmcd.lItemlParam = reinterpret_cast<LPARAM>(Node);
    Info.iLevel = Node->Level();
    ComCtrlsPaint::PaintItemStages(
        *Painter, Option, Option.rect, ComCtrlsPaint::ViewportOffset(FView), Info, 0,
        [this](NMTVCUSTOMDRAW& I) { return FTree.CustomDrawNotify(I); },
        [&](const QStyleOptionViewItem& Opt, LRESULT) { QStyledItemDelegate::paint(Painter, Opt, Index); },
        true);
}

QWidget* TTreeViewDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                         const QModelIndex& Index) const {
    TTreeNode* Node = FTree.FModel->NodeOf(Index);
    // The flag is cleared before CanEdit because an override may call SetEditorText there.
    // Clearing it later would lose that text, and not clearing it would let the text of an earlier
    // edit show up in this one.
    FTree.FHasEditorText = false;
    // Returning no editor makes the view drop the edit request.
    if (!FTree.CanEdit(Node)) return nullptr;
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
}

void TTreeViewDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line) {
        QStyledItemDelegate::setEditorData(Editor, Index);
        return;
    }
    const TTreeNode* Node = FTree.FModel->NodeOf(Index);
    // A text supplied during CanEdit wins over the node's own text. Only the editor's starting
    // content is affected; the node changes when the edit is committed.
    Line->setText(StdCtrlsText::ToQ(FTree.FHasEditorText ? FTree.FEditorText : Node->FText));
}

void TTreeViewDelegate::setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line) return;
    TTreeNode* Node = FTree.FModel->NodeOf(Index);
    // The text is a local copy because Edit passes it by reference to OnEdited, which may rewrite
    // it before the node takes it. The model's setData is bypassed.
    std::string S = StdCtrlsText::FromQ(Line->text());
    FTree.Edit(Node, S);
}

// ---- The control ----------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TQtControl(AOwner), FTreeNodes(std::make_unique<TTreeNodes>(this)),
      FModel(std::make_unique<TTreeViewModel>(*this)), FCanvas(std::make_unique<TCanvas>()) {
    FWidth = 121;
    FHeight = 97;
    FColor = clWindow;
    FParentColor = false;
}

TCustomTreeView::~TCustomTreeView() {
    // The order matters: the view goes first, as its indexes point into the nodes, then the nodes
    // are cleared. Setting the image lists to null at the end unregisters the change callbacks,
    // which capture this object and would otherwise be left in lists that live longer than the
    // tree.
    DestroyHandle();
    FTreeNodes->Clear();
    SetImages(nullptr);
    SetStateImages(nullptr);
}

QWidget* TCustomTreeView::MakeWidget() {
    auto* V = new TTreeViewWidget(*this);
    V->setItemDelegate(new TTreeViewDelegate(*this, V));
    // The model must be set before the selection signal is connected below, because setModel gives
    // the view a new selection model.
    V->setModel(FModel.get());
    // FView is assigned before the three calls at the end, each of which returns at once while it
    // is null. They bring a new view in line with options, expansion and selection that were set
    // before the window existed.
    FView = V;
    QObject* Ctx = SignalContext();
    QObject::connect(V, &QTreeView::expanded, Ctx,
                     [this](const QModelIndex& I) { ExpandedByView(FModel->NodeOf(I), true); });
    QObject::connect(V, &QTreeView::collapsed, Ctx,
                     [this](const QModelIndex& I) { ExpandedByView(FModel->NodeOf(I), false); });
    QObject::connect(V->selectionModel(), &QItemSelectionModel::currentChanged, Ctx,
                     [this](const QModelIndex& Current, const QModelIndex&) {
                         CurrentChangedByView(Current.isValid() ? FModel->NodeOf(Current) : nullptr);
                     });
    ApplyOptions();
    SyncExpansion(nullptr);
    ShowSelected();
    return V;
}

void TCustomTreeView::DestroyWnd() {
    // An open editor is finished while the view still exists. FView is then cleared before the
    // base class destroys the widget, so that methods called in the meantime act as if there were
    // no window.
    if (FView) FView->FinishEdit(true);
    FView = nullptr;
    TQtControl::DestroyWnd();
}

void TCustomTreeView::ApplyOptions() {
    if (!FView) return;
    // Top-level expand buttons need both options; either one being off removes the decoration of
    // the root level.
    FView->setRootIsDecorated(FShowRoot && FShowButtons);
    FView->setStyleSheet(FShowButtons ? QString() : QStringLiteral("QTreeView::branch { image: none; }"));
    FView->setIndentation(FIndent);
    FView->setDragEnabled(FItemDrag);
    FView->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    FView->setEditTriggers(FReadOnly
                               ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Hiding the selection means painting it in the normal background and text colours while the
    // view is inactive. The colours are read from the Active group, which is not modified here, so
    // turning the option off again brings the real highlight back.
    QPalette P = FView->palette();
    const QColor Base = P.color(QPalette::Active, QPalette::Base);
    const QColor Text = P.color(QPalette::Active, QPalette::Text);
    P.setColor(QPalette::Inactive, QPalette::Highlight,
               FHideSelection ? Base : P.color(QPalette::Active, QPalette::Highlight));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               FHideSelection ? Text : P.color(QPalette::Active, QPalette::HighlightedText));
    FView->setPalette(P);
    FView->viewport()->update();
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
    if (Value == FSelected) return;
    // The hook is asked while FSelected still holds the old node. Null is a valid Value and clears
    // the selection. After a refusal the view is written again from FSelected.
    if (!CanChange(Value)) {
        ShowSelected();
        return;
    }
    FSelected = Value;
    ShowSelected();
    Change(Value);
}

void TCustomTreeView::ShowSelected() {
    if (!FView || FTreeNodes->Updating()) return;
    // Writing the selection makes the view emit currentChanged, which leads back to
    // CurrentChangedByView. The raised counter makes that call return, so the hooks do not run a
    // second time. A counter rather than a flag lets such sections nest.
    ++FChanging;
    const QModelIndex I = FModel->IndexOf(FSelected);
    if (I.isValid()) {
        FView->selectionModel()->setCurrentIndex(I, QItemSelectionModel::ClearAndSelect);
    } else {
        FView->selectionModel()->clear();
    }
    --FChanging;
}

TTreeNode* TCustomTreeView::DropTarget() const {
    for (TTreeNode* N = FTreeNodes->GetFirstNode(); N; N = N->GetNext())
        if (N->FDropTarget) return N;
    return nullptr;
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
    // The old mark is removed before the new one is set. DropTarget finds the first marked node by
    // walking the whole tree, so with two marks at once it could return the wrong one.
    if (TTreeNode* Old = DropTarget(); Old && Old != Value) Old->SetDropTarget(false);
    if (Value) Value->SetDropTarget(true);
}

// Here the view has already moved when the hook is asked, so a refusal has to push the old
// selection back. On success nothing is written to the view, which already shows the node.
void TCustomTreeView::CurrentChangedByView(TTreeNode* Node) {
    if (FChanging || Node == FSelected) return;
    if (!CanChange(Node)) {
        ShowSelected();
        return;
    }
    FSelected = Node;
    Change(Node);
}

// The view has already opened or closed the branch. A refusal leaves FExpanded alone and restores
// the view from it; otherwise FExpanded is updated first, so that OnExpanded and OnCollapsed
// handlers see the new state.
void TCustomTreeView::ExpandedByView(TTreeNode* Node, bool Expanded) {
    if (FChanging || Node->FExpanded == Expanded) return;
    if (Expanded ? !CanExpand(Node) : !CanCollapse(Node)) {
        SyncExpansion(Node);
        return;
    }
    Node->FExpanded = Expanded;
    if (Expanded)
        Expand(Node);
    else
        Collapse(Node);
}

// Copies FExpanded into the view, for the whole tree when From is null. From itself is written in
// both directions, but below it only expanded nodes are visited, so to close a branch in the view
// that node must be passed as From. Parents are applied before their children, and FChanging keeps
// the view's signals from reaching the hooks.
void TCustomTreeView::SyncExpansion(TTreeNode* From) {
    if (!FView || FTreeNodes->Updating()) return;
    ++FChanging;
    TTreeNode* Root = From ? From : FTreeNodes->FRoot;
    auto Apply = [this](TTreeNode* N) {
        const QModelIndex I = FModel->IndexOf(N);
        if (N->FExpanded != FView->isExpanded(I)) FView->setExpanded(I, N->FExpanded);
    };
    if (From) Apply(From);
    // Only expanded nodes can have expanded descendants that the view must know of.
    std::vector<TTreeNode*> Stack;
    if (Root->FExpanded) Stack.push_back(Root);
    while (!Stack.empty()) {
        TTreeNode* N = Stack.back();
        Stack.pop_back();
        for (TTreeNode* C : N->FChildren) {
            if (!C->FExpanded) continue;
            Apply(C);
            Stack.push_back(C);
        }
    }
    --FChanging;
}

void TCustomTreeView::NodeRemoving(TTreeNode* Node) {
    // The selection is also dropped when an ancestor of the selected node goes, as it would
    // otherwise point to a node being removed. OnChange is not fired for this.
    if (FSelected && (FSelected == Node || FSelected->HasAsParent(Node))) FSelected = nullptr;
}

void TCustomTreeView::NodeFreed(TTreeNode* Node) {
    Delete(Node);
}

// Works out where the text lies from the widths that precede it. For a row starting at 40, images
// and state images 16 wide and a text of 50 pixels, the left edge moves to 60 and then 76, and the
// width becomes 58, so the last label pixel is 133. The state image counts only for a node that
// has one.
QRect TCustomTreeView::LabelRect(const TTreeNode* Node, const QRect& Row) const {
    QRect R = Row;
    if (FImages) R.setLeft(R.left() + FImages->Width() + 4);
    if (FStateImages && Node->FStateIndex >= 0) R.setLeft(R.left() + FStateImages->Width());
    R.setWidth(FView->fontMetrics().horizontalAdvance(StdCtrlsText::ToQ(Node->FText)) + 8);
    return R;
}

TRect TCustomTreeView::NodeRect(const TTreeNode* Node, bool TextOnly) const {
    if (!FView || !Node->IsVisible()) return {};
    QRect R = FView->visualRect(FModel->IndexOf(Node));
    // A row scrolled out of the viewport gives an empty rectangle; a partly visible one is
    // returned in full, without clipping.
    if (!R.isValid() || !FView->viewport()->rect().intersects(R)) return {};
    if (TextOnly) {
        R = LabelRect(Node, R);
    } else {
        R.setLeft(0);
        R.setRight(FView->viewport()->width() - 1);
    }
    R.translate(ComCtrlsPaint::ViewportOffset(FView));
    // QRect includes its right and bottom edge, while TRect excludes them, hence the 1 added to
    // both. A row 18 high from y 20 has the QRect bottom 37 and the TRect bottom 38.
    return TRect{R.left(), R.top(), R.right() + 1, R.bottom() + 1};
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
    if (!FView) return nullptr;
    const QPoint P = QPoint(X, Y) - ComCtrlsPaint::ViewportOffset(FView);
    if (!FView->viewport()->rect().contains(P)) return nullptr;
    const QModelIndex I = FView->indexAt(P);
    return I.isValid() ? FModel->NodeOf(I) : nullptr;
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) const {
    THitTests H;
    if (!FView) return H.Include(htNowhere);
    const QPoint P = QPoint(X, Y) - ComCtrlsPaint::ViewportOffset(FView);
    const QRect VP = FView->viewport()->rect();
    // Outside the viewport two flags can be set together: a point beyond the top left corner is
    // both htAbove and htToLeft. The row tests below run only for points inside.
    if (P.y() < VP.top()) H.Include(htAbove);
    if (P.y() > VP.bottom()) H.Include(htBelow);
    if (P.x() < VP.left()) H.Include(htToLeft);
    if (P.x() > VP.right()) H.Include(htToRight);
    if (!H.Empty()) return H;
    const QModelIndex I = FView->indexAt(P);
    if (!I.isValid()) return H.Include(htNowhere);
    const TTreeNode* N = FModel->NodeOf(I);
    const QRect R = FView->visualRect(I);
    // Left of the cell lies the indentation. With a cell starting at 57 and an indentation of 19,
    // x from 38 to 56 hits the button of a node with children, and anything further left is plain
    // indent.
    if (P.x() < R.left()) {
        // The last indentation step holds the expand button of a node with children.
        if ((N->FHasChildren || N->Count() > 0) && P.x() >= R.left() - FView->indentation())
            return H.Include(htOnButton);
        return H.Include(htOnIndent);
    }
    // Tested before the icons, so that what remains is divided from left to right: state image,
    // image, label. X0 moves past the state image only if the node has one.
    if (P.x() > LabelRect(N, R).right()) return H.Include(htOnRight);
    int X0 = R.left();
    if (FStateImages && N->FStateIndex >= 0) {
        if (P.x() < X0 + FStateImages->Width()) return H.Include(htOnStateIcon);
        X0 += FStateImages->Width();
    }
    if (FImages && P.x() < X0 + FImages->Width()) return H.Include(htOnItem).Include(htOnIcon);
    return H.Include(htOnItem).Include(htOnLabel);
}

TTreeNode* TCustomTreeView::TopItem() const {
    if (!FView) return FTreeNodes->GetFirstNode();
    // A point just inside the corner stands for the first visible row; null means that no row lies
    // there.
    const QModelIndex I = FView->indexAt(QPoint(1, 1));
    return I.isValid() ? FModel->NodeOf(I) : nullptr;
}

bool TCustomTreeView::IsEditing() const {
    return FView && FView->Editing();
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
    // Returning for the same list avoids registering twice. For a new one, the old list must drop
    // both its registrations before the pointer is overwritten, since they are found through that
    // pointer.
    if (Value == FImages) return;
    if (FImages) {
        FImages->UnRegisterChanges(this);
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->FreeNotification(this);
        FImages->RegisterChanges(this, [this] { ImagesChanged(); });
    }
    ImagesChanged();
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
    if (Value == FStateImages) return;
    if (FStateImages) {
        FStateImages->UnRegisterChanges(this);
        FStateImages->RemoveFreeNotification(this);
    }
    FStateImages = Value;
    if (FStateImages) {
        FStateImages->FreeNotification(this);
        FStateImages->RegisterChanges(this, [this] { ImagesChanged(); });
    }
    ImagesChanged();
}

void TCustomTreeView::ImagesChanged() {
    if (!FView) return;
    QSize S(0, 0);
    if (FImages) S = QSize(FImages->Width(), FImages->Height());
    // Both images are joined side by side into one decoration, so widths add up and the greater
    // height counts: 16x16 with a 13x20 state image gives 29x20.
    if (FStateImages)
        S = QSize(S.width() + FStateImages->Width(), std::max(S.height(), FStateImages->Height()));
    FView->setIconSize(S);
    FView->viewport()->update();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TQtControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The pointer is cleared before ImagesChanged, which would otherwise read sizes from a list
    // that is going away. The two tests are independent because one list may serve both roles.
    if (AComponent == FImages) {
        FImages = nullptr;
        ImagesChanged();
    }
    if (AComponent == FStateImages) {
        FStateImages = nullptr;
        ImagesChanged();
    }
}

void TCustomTreeView::SetShowRoot(bool Value) {
    FShowRoot = Value;
    ApplyOptions();
}

void TCustomTreeView::SetShowButtons(bool Value) {
    FShowButtons = Value;
    ApplyOptions();
}

void TCustomTreeView::SetShowLines(bool Value) {
    FShowLines = Value;
}

void TCustomTreeView::SetIndent(int Value) {
    FIndent = std::max(0, Value);
    ApplyOptions();
}

void TCustomTreeView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    ApplyOptions();
}

void TCustomTreeView::SetReadOnly(bool Value) {
    FReadOnly = Value;
    ApplyOptions();
}

void TCustomTreeView::SetItemDrag(bool Value) {
    FItemDrag = Value;
    ApplyOptions();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    ApplyOptions();
}

void TCustomTreeView::SetSortType(TSortType Value) {
    if (Value == FSortType) return;
    FSortType = Value;
    // Only stText and stBoth sort here; stNone and stData leave the nodes in their present order.
    if (FSortType == stText || FSortType == stBoth) AlphaSort(true);
}

bool TCustomTreeView::AlphaSort(bool Recurse) {
    SortChildren(
        FTreeNodes->FRoot, [this](TTreeNode* A, TTreeNode* B) { return CompareNodes(A, B, 0); }, Recurse);
    return true;
}

bool TCustomTreeView::CustomSort(const TTVCompare& Compare, intptr_t Data, bool Recurse) {
    if (!Compare) return AlphaSort(Recurse);
    SortChildren(
        FTreeNodes->FRoot, [&](TTreeNode* A, TTreeNode* B) { return Compare(A, B, Data); }, Recurse);
    return true;
}

// Sorts a copy, so that comparison handlers see the old order until Reorder installs the new one.
// The stable sort keeps equal nodes in their former order, and an unchanged result sends no
// signals. The recursion walks FChildren directly, so a comparison must not add or delete nodes.
void TCustomTreeView::SortChildren(TTreeNode* Parent,
                                   const std::function<int(TTreeNode*, TTreeNode*)>& Compare, bool Recurse) {
    if (Parent->Count() > 1) {
        std::vector<TTreeNode*> Order = Parent->FChildren;
        std::stable_sort(Order.begin(), Order.end(),
                         [&](TTreeNode* A, TTreeNode* B) { return Compare(A, B) < 0; });
        if (Order != Parent->FChildren) FModel->Reorder(Parent, std::move(Order));
    }
    if (Recurse)
        for (TTreeNode* C : Parent->FChildren)
            SortChildren(C, Compare, true);
}

void TCustomTreeView::FullExpand() {
    for (TTreeNode* N = FTreeNodes->GetFirstNode(); N; N = N->getNextSibling())
        N->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* N = FTreeNodes->GetFirstNode(); N; N = N->getNextSibling())
        N->Collapse(true);
}

bool TCustomTreeView::CanChange(TTreeNode* Node) {
    // The answer starts as yes, so a missing handler, or one that leaves the parameter alone,
    // permits the change. The expand and collapse hooks work the same way.
    bool Allow = true;
    if (OnChanging) OnChanging(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
    bool Allow = true;
    if (OnExpanding) OnExpanding(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
    if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
    bool Allow = true;
    if (OnCollapsing) OnCollapsing(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
    if (OnCollapsed) OnCollapsed(this, Node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* Node) {
    if (OnGetImageIndex) OnGetImageIndex(this, Node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* Node) {
    if (OnGetSelectedIndex) OnGetSelectedIndex(this, Node);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
    if (OnDeletion) OnDeletion(this, Node);
}

bool TCustomTreeView::CanEdit(TTreeNode* Node) {
    // A read-only tree refuses without asking OnEditing, so a handler cannot override that
    // setting.
    bool Allow = !FReadOnly;
    if (Allow && OnEditing) OnEditing(this, Node, Allow);
    return Allow;
}

void TCustomTreeView::Edit(TTreeNode* Node, std::string& S) {
    if (OnEdited) OnEdited(this, Node, S);
    // The node is set after the event, so it receives whatever text the handler left in S.
    Node->SetText(S);
}

int TCustomTreeView::CompareNodes(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data) {
    if (OnCompare) {
        // A handler that leaves Result alone declares the nodes equal, and SortChildren then keeps
        // their order.
        int Result = 0;
        OnCompare(this, Node1, Node2, Data, Result);
        return Result;
    }
    return AnsiCompareText(Node1->FText, Node2->FText);
}

bool TCustomTreeView::CustomDrawEventsAssigned() const {
    return OnCustomDraw || OnCustomDrawItem || OnAdvancedCustomDraw || OnAdvancedCustomDrawItem;
}

void TCustomTreeView::RightClick(TPoint) {}

LRESULT TCustomTreeView::CustomDrawNotify(NMTVCUSTOMDRAW& Info) {
    // With no event assigned the answer is the default before the canvas is touched.
    if (!CustomDrawEventsAssigned()) return CDRF_DODEFAULT;
    // The item stages carry the CDDS_ITEM bit. They take the background colour from the record,
    // while the control-wide stages start from the control's own colour.
    const bool ItemStage = (Info.nmcd.dwDrawStage & CDDS_ITEM) != 0;
    TCustomDrawCanvas Bound(FCanvas.get(), Info.nmcd.hdc, Font(), static_cast<TColor>(Info.clrText),
                            ItemStage ? static_cast<TColor>(Info.clrTextBk) : FColor);
    const TRect& R = Info.nmcd.rc;
    bool DefaultDraw = true;
    LRESULT Result = CDRF_DODEFAULT;
    switch (Info.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        if (OnCustomDraw) OnCustomDraw(this, R, DefaultDraw);
        // The advanced event runs only if the simple one still wants default drawing. A handler
        // that clears DefaultDraw ends the stage with CDRF_SKIPDEFAULT, so neither item nor
        // post-paint notifications are requested.
        if (DefaultDraw && OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, R, cdPrePaint, DefaultDraw);
        if (!DefaultDraw) return CDRF_SKIPDEFAULT;
        // The answer asks just for the stages that have a listener. With OnCustomDrawItem and
        // OnAdvancedCustomDraw assigned it is 0x20 | 0x10 = 0x30, that is, item notifications and
        // a post-paint call.
        if (OnCustomDrawItem || OnAdvancedCustomDrawItem) Result |= CDRF_NOTIFYITEMDRAW;
        if (OnAdvancedCustomDraw) Result |= CDRF_NOTIFYPOSTPAINT;
        return Result;
    case CDDS_POSTPAINT:
        if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, R, cdPostPaint, DefaultDraw);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
    case CDDS_ITEMPOSTPAINT: {
        TTreeNode* Node = FTreeNodes->GetNode(reinterpret_cast<HTREEITEM>(Info.nmcd.dwItemSpec));
        const TCustomDrawState State = TCustomDrawState::FromItemState(Info.nmcd.uItemState);
        bool PaintImages = true;
        if (Info.nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
            if (OnAdvancedCustomDrawItem)
                OnAdvancedCustomDrawItem(this, Node, State, cdPostPaint, PaintImages, DefaultDraw);
            // After the item is painted there is nothing left to suppress, so DefaultDraw as left
            // by the handler is ignored.
            return CDRF_DODEFAULT;
        }
        if (OnCustomDrawItem) OnCustomDrawItem(this, Node, State, DefaultDraw);
        if (DefaultDraw && OnAdvancedCustomDrawItem)
            OnAdvancedCustomDrawItem(this, Node, State, cdPrePaint, PaintImages, DefaultDraw);
        if (!DefaultDraw) return CDRF_SKIPDEFAULT;
        // Called after both handlers, because they may have changed the canvas, and its result is
        // merged into the flags returned for this item.
        Result |= Bound.Apply(Info.clrText, Info.clrTextBk);
        if (OnAdvancedCustomDrawItem) Result |= CDRF_NOTIFYPOSTPAINT;
        return Result;
    }
    default:
        return CDRF_DODEFAULT;
    }
}
