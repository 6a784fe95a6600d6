/*
 * Shows a list of items through a Qt item view and keeps the two in step. One model reads items
 * and columns live from the control, while the widget is built to suit the view style and can be
 * destroyed and rebuilt without losing data. Selection and focus are stored on the control's side:
 * changes from code are written to the view, and changes by the user come back through its
 * signals, with FSyncing stopping either from echoing. The delegate paints cells and, when custom
 * drawing is wanted, runs staged notifications that end in the control's events.
 */
#include "ui/ComCtrlsListView.h"

#include "rtl/SysUtils.h"
#include "ui/ComCtrlsDrawCanvas.h"
#include "ui/ComCtrlsListViewQt.h"
#include "ui/GraphicsCanvas.h"
#include "ui/ImgList.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ComCtrlsListViewImpl {

Qt::Alignment ToQtAlignment(TAlignment A) {
    switch (A) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Calls F with the view as its own class.
template <class F> void WithView(QAbstractItemView* V, F Fn) {
    // The view classes share these calls by name only, so Fn is compiled once for each. A null
    // view matches neither cast and Fn does not run, which is why callers preset their result.
    if (auto* R = dynamic_cast<TListViewReport*>(V))
        Fn(*R);
    else if (auto* I = dynamic_cast<TListViewIcons*>(V))
        Fn(*I);
}

} // namespace ComCtrlsListViewImpl

// ---- Model ----------------------------------------------------------------------------------

QModelIndex TListViewModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (Parent.isValid() || Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount()) return {};
    return createIndex(Row, Column);
}

QModelIndex TListViewModel::parent(const QModelIndex&) const {
    return {};
}

int TListViewModel::rowCount(const QModelIndex& Parent) const {
    // Held rows are left out, so the view cannot ask for a row before its insertion has been
    // announced.
    return Parent.isValid() ? 0 : FList.FListItems->Shown();
}

int TListViewModel::columnCount(const QModelIndex& Parent) const {
    if (Parent.isValid()) return 0;
    // A report without columns still has one model column, so captions stay visible. Code that
    // looks up a column object must therefore check the index against FListColumns first.
    return FList.FViewStyle == vsReport ? std::max(1, FList.FListColumns->Count()) : 1;
}

QVariant TListViewModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    const int Col = Index.column();
    switch (Role) {
    case Qt::DisplayRole:
        return StdCtrlsText::RowText(FList.GetItemText(FList.RowItem(Index.row()), Col));
    case Qt::EditRole:
        return StdCtrlsText::ToQ(FList.GetItemText(FList.RowItem(Index.row()), Col));
    case Qt::DecorationRole: {
        if (Col != 0) return {};
        TListItem* Item = FList.RowItem(Index.row());
        const uint8_t States = FList.StatesOf(Index.row());
        // Fetched before the overlay and state indexes are read, because it raises
        // OnGetImageIndex, whose handler may set fields of the item.
        const int Image = FList.GetItemImage(Item);
        const QImage Icon = ComCtrlsPaint::ItemIcon(
            FList.ItemImages(), Image, Item->FOverlayIndex, (States & (1u << isCut)) != 0,
            FList.FViewStyle == vsIcon && (States & (1u << isSelected)) != 0);
        QImage State;
        if (FList.FStateImages && Item->FStateIndex >= 0)
            State = ComCtrlsPaint::ItemIcon(FList.FStateImages, Item->FStateIndex, -1, false, false);
        QImage Joined = ComCtrlsPaint::JoinStateIcon(State, Icon);
        if (Joined.isNull()) return {};
        return Joined;
    }
    case Qt::CheckStateRole:
        if (Col != 0 || !FList.FCheckboxes) return {};
        return FList.RowItem(Index.row())->FChecked ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (FList.FViewStyle != vsReport || Col >= FList.FListColumns->Count()) return {};
        return QVariant::fromValue(
            ComCtrlsListViewImpl::ToQtAlignment(FList.FListColumns->Items(Col)->Alignment()));
    case Qt::BackgroundRole:
        // The column is not tested, so a drop target is highlighted across its whole row.
        if (FList.StatesOf(Index.row()) & (1u << isDropHilited))
            return QBrush(ComCtrlsPaint::ToQColor(ColorToRGB(clHighlight)));
        return {};
    case Qt::ForegroundRole:
        if (FList.StatesOf(Index.row()) & (1u << isDropHilited))
            return QBrush(ComCtrlsPaint::ToQColor(ColorToRGB(clHighlightText)));
        return {};
    default:
        return {};
    }
}

bool TListViewModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    // Only check marks are written through the model. Caption edits go from the delegate's
    // setModelData to the control's Edit, so that OnEdited can take part.
    if (Role != Qt::CheckStateRole || !Index.isValid()) return false;
    FList.RowItem(Index.row())->SetChecked(Value.toInt() == Qt::Checked);
    return true;
}

QVariant TListViewModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    // The section test also covers the single model column of a report that has no column objects.
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= FList.FListColumns->Count()) return {};
    const TListColumn* C = FList.FListColumns->Items(Section);
    if (Role == Qt::DisplayRole) return StdCtrlsText::ToQ(C->Caption());
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ComCtrlsListViewImpl::ToQtAlignment(C->Alignment()));
    return {};
}

Qt::ItemFlags TListViewModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags F = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (Index.column() == 0) {
        // Only the first column can be edited or checked, since only the caption has an editor and
        // only the item has a check mark.
        if (!FList.FReadOnly) F |= Qt::ItemIsEditable;
        if (FList.FCheckboxes) F |= Qt::ItemIsUserCheckable;
    }
    if (FList.ItemsDraggable()) F |= Qt::ItemIsDragEnabled;
    return F;
}

void TListViewModel::RowChanged(int Row) {
    if (Row >= rowCount()) return;  // held: the view has not got it yet
    // Covers the full row, as one item change may affect the caption, sub-items or colours of any
    // cell.
    emit dataChanged(index(Row, 0), index(Row, columnCount() - 1));
}

void TListViewModel::Permute(const std::vector<int>& Old) {
    emit layoutAboutToBeChanged();
    // Old maps new row to old row, and the view's indexes need the inverse. With Old = {2, 0, 1},
    // NewRowOf becomes {1, 2, 0}, so an index on old row 2 moves to row 0.
    std::vector<int> NewRowOf(Old.size());
    for (size_t I = 0; I < Old.size(); ++I)
        NewRowOf[static_cast<size_t>(Old[I])] = static_cast<int>(I);
    // Collected after layoutAboutToBeChanged, because views and selection models may create
    // persistent indexes in answer to that signal, and those must be moved too.
    const QModelIndexList From = persistentIndexList();
    QModelIndexList To;
    To.reserve(From.size());
    for (const QModelIndex& I : From)
        To.append(createIndex(NewRowOf[static_cast<size_t>(I.row())], I.column()));
    changePersistentIndexList(From, To);
    emit layoutChanged();
}

// ---- Views, header and delegate -------------------------------------------------------------

TListViewReport::TListViewReport(TCustomListView& AList) : TListViewWidget<QTreeView>(AList) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Replaces the stock header so that owner-drawn sections can be painted by the control.
    setHeader(new TListViewHeader(AList));
}

void TListViewHeader::paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const {
    // Sections without the owner-draw flag, and the placeholder section of a report without
    // columns, keep Qt's painting. The count test must come first, as Items throws on a bad index.
    if (LogicalIndex >= FList.FListColumns->Count() ||
        !(FList.FListColumns->Items(LogicalIndex)->FExtraFormat & HDF_OWNERDRAW)) {
        QHeaderView::paintSection(Painter, Rect, LogicalIndex);
        return;
    }
    ComCtrlsPaint::TDrawSurface S(Rect);
    // QRect's right and bottom are inclusive while TRect's are exclusive, hence the + 1: a section
    // of width 80 at x 0 has right() 79 and becomes 0..80.
    FList.DrawHeaderItem(LogicalIndex, S.DC(),
                         TRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1});
    S.PaintOn(*Painter, Rect.topLeft());
}

bool TListViewDelegate::NotifyItems() const {
    bool Notify = false;
    ComCtrlsListViewImpl::WithView(FView, [&](auto& V) { Notify = V.NotifyItems(); });
    return Notify;
}

void TListViewDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const {
    // Without item notifications the stock painting is enough, and the surfaces and stages below
    // are skipped.
    if (!NotifyItems()) {
        QStyledItemDelegate::paint(Painter, Option, Index);
        return;
    }
    const int Row = Index.row();
    const int Col = Index.column();
    // Notifications use the control's coordinates while the painter works in the viewport's.
    // Offset converts from the second to the first.
    const QPoint Offset = ComCtrlsPaint::ViewportOffset(FView);
    TListItem* Item = FList.RowItem(Row);
    NMLVCUSTOMDRAW Info;
    Info.nmcd.hdr.hwndFrom = FList.HandleAllocated() ? FList.Handle() : 0;
    Info.nmcd.dwItemSpec = static_cast<DWORD_PTR>(Row);
    Info.nmcd.lItemlParam = reinterpret_cast<LPARAM>(Item->FData);
    // Both lambdas are shared by the item and sub-item stages: Notify asks the control, Default
    // draws this cell the stock way.
    auto Notify = [this](NMLVCUSTOMDRAW& I) { return FList.CustomDrawNotify(I); };
    auto Default = [&](const QStyleOptionViewItem& Opt, LRESULT) {
        QStyledItemDelegate::paint(Painter, Opt, Index);
    };
    const bool Report = FList.FViewStyle == vsReport;
    const int LastCol = FList.FModel->columnCount() - 1;
    // The item covers its whole row in the report view: its stages run with the first cell,
    // its sub-item stages with every cell, its post-paint with the last.
    QRect ItemArea = Option.rect;
    if (Report)
        ItemArea = FView->visualRect(Index.siblingAtColumn(0))
                       .united(FView->visualRect(Index.siblingAtColumn(LastCol)));
    if (Col == 0) {
        // FRow and FRowAnswer carry the answer given for the first cell over to the paint calls
        // for the row's other cells.
        FRow = Row;
        FRowAnswer = ComCtrlsPaint::PaintItemStages(
            *Painter, Option, ItemArea, Offset, Info, 0, Notify,
            [&](const QStyleOptionViewItem& Opt, LRESULT Answer) {
                // The item's default drawing is where the first cell's own sub-item stages belong,
                // so they run nested here when the item stage asked for them.
                if (Report && (Answer & CDRF_NOTIFYSUBITEMDRAW)) {
                    // Works on a copy, so the sub-item stages start from the item's values and
                    // leave Info itself unchanged.
                    NMLVCUSTOMDRAW Sub = Info;
                    Sub.iSubItem = 0;
                    ComCtrlsPaint::PaintItemStages(*Painter, Opt, Option.rect, Offset, Sub, CDDS_SUBITEM,
                                                   Notify, Default, true);
                } else {
                    Default(Opt, Answer);
                }
            },
            !Report || LastCol == 0);
        // Nothing below runs for the first cell. That is why the last argument above is true when
        // this cell is also the item's last one.
        return;
    }
    // A different FRow means the first cell of this row was not painted just before, so no answer
    // applies and the cell is drawn plainly. With CDRF_SKIPDEFAULT for this row, the cell is left
    // alone.
    if (FRow != Row || (FRowAnswer & CDRF_SKIPDEFAULT)) {
        if (FRow != Row) QStyledItemDelegate::paint(Painter, Option, Index);
    } else if (FRowAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        Info.iSubItem = Col;
        ComCtrlsPaint::PaintItemStages(*Painter, Option, Option.rect, Offset, Info, CDDS_SUBITEM, Notify,
                                       Default, true);
    } else {
        QStyledItemDelegate::paint(Painter, Option, Index);
    }
    // Post-paint waits for the last cell, so that what it draws lies over the finished row. It is
    // tested separately from the branches above, so it also follows a skipped default.
    if (Col == LastCol && FRow == Row && (FRowAnswer & CDRF_NOTIFYPOSTPAINT)) {
        // The surface is set up in control coordinates for the handler, and the result is put back
        // at the untranslated position for the painter.
        const QRect Client = ItemArea.translated(Offset);
        ComCtrlsPaint::TDrawSurface Post(Client);
        Info.iSubItem = 0;
        Info.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        Info.nmcd.hdc = Post.DC();
        Info.nmcd.rc = TRect{Client.left(), Client.top(), Client.right() + 1, Client.bottom() + 1};
        Info.nmcd.uItemState = ComCtrlsPaint::ItemState(Option);
        FList.CustomDrawNotify(Info);
        Post.PaintOn(*Painter, ItemArea.topLeft());
    }
}

QWidget* TListViewDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                         const QModelIndex& Index) const {
    if (Index.column() != 0) return nullptr;
    // Cleared before CanEdit raises OnEditing, so a text left from an earlier edit is not reused
    // and one set during the event reaches setEditorData.
    FList.FHasEditorText = false;
    // Returning no editor is how a refusal by FReadOnly or the OnEditing handler stops the edit.
    if (!FList.CanEdit(FList.RowItem(Index.row()))) return nullptr;
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
}

void TListViewDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line) return;
    // A text given for this edit takes precedence over the item's caption.
    Line->setText(StdCtrlsText::ToQ(FList.FHasEditorText ? FList.FEditorText
                                                         : FList.GetItemText(FList.RowItem(Index.row()), 0)));
}

void TListViewDelegate::setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const {
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (!Line) return;
    std::string S = StdCtrlsText::FromQ(Line->text());
    // The model is bypassed on purpose here: its setData takes only check states, while Edit
    // raises OnEdited and then stores the caption.
    FList.Edit(FList.RowItem(Index.row()), S);
}

// ---- The control ----------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner)
    : TQtControl(AOwner), FListItems(std::make_unique<TListItems>(this)),
      FListColumns(std::make_unique<TListColumns>(this)), FModel(std::make_unique<TListViewModel>(*this)),
      FCanvas(std::make_unique<TCanvas>()) {
    FWidth = 250;
    FHeight = 150;
    FColor = clWindow;
    FParentColor = false;
}

TCustomListView::~TCustomListView() {
    // The order matters. The view goes first so it cannot read items being freed, then the items
    // while their hooks can still run, and last the image lists, whose change callbacks capture
    // this.
    DestroyHandle();
    FListItems->Clear();
    SetImageList(FLargeImages, nullptr);
    SetImageList(FSmallImages, nullptr);
    SetImageList(FStateImages, nullptr);
}

QWidget* TCustomListView::MakeWidget() {
    QAbstractItemView* V;
    if (FViewStyle == vsReport) {
        V = new TListViewReport(*this);
    } else {
        // The icon, small icon and list styles share one widget class and differ only in mode and
        // flow. The list style fills columns from top to bottom, the others rows from left to
        // right.
        auto* L = new TListViewIcons(*this);
        L->setUniformItemSizes(true);
        L->setResizeMode(QListView::Adjust);
        L->setWrapping(true);
        L->setViewMode(FViewStyle == vsIcon ? QListView::IconMode : QListView::ListMode);
        L->setFlow(FViewStyle == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        L->setMovement(QListView::Static);
        V = L;
    }
    V->setItemDelegate(new TListViewDelegate(*this, V));
    V->setModel(FModel.get());
    // Set before the calls at the end of this method, since each of them does nothing while FView
    // is null.
    FView = V;
    QObject* Ctx = SignalContext();
    // Connected after setModel, because that call gives the view a new selection model and a
    // connection to the earlier one would be lost.
    QObject::connect(V->selectionModel(), &QItemSelectionModel::selectionChanged, Ctx,
                     [this](const QItemSelection& Selected, const QItemSelection& Deselected) {
                         // Deselected rows are reported first, so when the selection moves from
                         // row 2 to row 5, handlers see row 2 leave before row 5 arrives. A row
                         // named by more than one range is reported once, as the stored bit
                         // already matches the second time.
                         for (const QItemSelectionRange& R : Deselected)
                             for (int Row = R.top(); Row <= R.bottom(); ++Row)
                                 StateChangedByView(Row, isSelected, false);
                         for (const QItemSelectionRange& R : Selected)
                             for (int Row = R.top(); Row <= R.bottom(); ++Row)
                                 StateChangedByView(Row, isSelected, true);
                     });
    QObject::connect(V->selectionModel(), &QItemSelectionModel::currentRowChanged, Ctx,
                     [this](const QModelIndex& Current, const QModelIndex& Previous) {
                         // The row losing focus is cleared before the new one is set, which keeps
                         // the focused bit on one row at a time.
                         if (Previous.isValid()) StateChangedByView(Previous.row(), isFocused, false);
                         if (Current.isValid()) StateChangedByView(Current.row(), isFocused, true);
                     });
    if (auto* R = dynamic_cast<TListViewReport*>(V)) {
        QHeaderView* H = R->header();
        QObject::connect(H, &QHeaderView::sectionClicked, Ctx, [this](int Section) {
            if (FColumnClick && Section < FListColumns->Count()) ColClick(FListColumns->Items(Section));
        });
        // A width dragged by the user is stored directly in the field. SetWidth would report a
        // column change and lead to a model reset during the drag. Resizes made by
        // SyncHeaderSections are skipped through FSyncing.
        QObject::connect(H, &QHeaderView::sectionResized, Ctx, [this](int Section, int, int NewSize) {
            if (!FSyncing && Section < FListColumns->Count()) FListColumns->Items(Section)->FWidth = NewSize;
        });
    }
    // The stored settings are pushed to the fresh widget here. The selection comes last, because
    // the model reset in ColumnsChanged clears what the view has.
    ApplyOptions();
    ColumnsChanged();
    ImagesChanged();
    ApplySelectionToView();
    return V;
}

void TCustomListView::DestroyWnd() {
    // Any edit is cancelled while FView is still set, as FinishEdit reaches the editor through it.
    // FView is cleared before the widget goes, so later calls find null rather than a dead
    // pointer.
    FinishEdit(true);
    FView = nullptr;
    TQtControl::DestroyWnd();
}

void TCustomListView::ApplyOptions() {
    // Without a widget the setters only store their values, and MakeWidget applies them later.
    if (!FView) return;
    FView->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    FView->setEditTriggers(FReadOnly
                               ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    FView->setMouseTracking(FHotTrack);
    if (auto* F = qobject_cast<QFrame*>(FView))
        F->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    if (auto* R = dynamic_cast<TListViewReport*>(FView)) {
        // Showing or hiding the header lays the view out again, and a style sheet restyles it: each
        // only when it changes, as the options are applied once per option set.
        if (R->isHeaderHidden() == FShowColumnHeaders) R->setHeaderHidden(!FShowColumnHeaders);
        R->header()->setSectionsClickable(FColumnClick);
        R->setSelectionBehavior(FRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        const QString Sheet = FGridLines ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); "
                                                          "border-bottom: 1px solid palette(mid); }")
                                         : QString();
        if (R->styleSheet() != Sheet) R->setStyleSheet(Sheet);
    }
    QPalette P = FView->palette();
    // Selected items in the program's highlight colours, as a drop target is shown: the style's
    // own pale blue leaves white captions hard to read.
    const QColor Highlight = ComCtrlsPaint::ToQColor(ColorToRGB(clHighlight));
    const QColor HighlightText = ComCtrlsPaint::ToQColor(ColorToRGB(clHighlightText));
    P.setColor(QPalette::Active, QPalette::Highlight, Highlight);
    P.setColor(QPalette::Active, QPalette::HighlightedText, HighlightText);
    // With FHideSelection the inactive highlight equals the normal background and text colours, so
    // selected rows look unselected there while staying selected.
    P.setColor(QPalette::Inactive, QPalette::Highlight, FHideSelection ? P.color(QPalette::Active, QPalette::Base) : Highlight);
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               FHideSelection ? P.color(QPalette::Active, QPalette::Text) : HighlightText);
    FView->setPalette(P);
    FView->viewport()->update();
}

void TCustomListView::ColumnsChanged() {
    // While the items are updating, the model is inside a reset: the header learns the new
    // columns when the reset ends, and syncs then.
    if (FListItems->Updating()) return;
    // A reset is needed only in the report view, as the other styles keep one model column however
    // many column objects exist.
    if (FViewStyle == vsReport) {
        FModel->beginResetModel();
        FModel->endResetModel();
    }
    // The header is synchronised after the reset, when its section count matches the model again.
    // The selection follows because the reset dropped it.
    SyncHeaderSections();
    ApplySelectionToView();
}

void TCustomListView::SyncHeaderSections() {
    auto* R = dynamic_cast<TListViewReport*>(FView);
    if (!R) return;
    // Resizing a section emits sectionResized, and the raised count keeps that handler from
    // writing the size back into the columns.
    ++FSyncing;
    QHeaderView* H = R->header();
    H->setStretchLastSection(false);
    // Only sections the header has: its count follows the model, never the column list directly.
    const int Sections = std::min(FListColumns->Count(), H->count());
    for (int I = 0; I < Sections; ++I) {
        const TListColumn* C = FListColumns->Items(I);
        // Auto-sized columns share the remaining space, so their stored width is not applied. The
        // others keep their width and can be dragged.
        H->setSectionResizeMode(I, C->AutoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!C->AutoSize()) H->resizeSection(I, C->Width());
    }
    int SortCol = -1;
    bool Up = false;
    for (int I = 0; I < Sections; ++I) {
        // The header shows one sort arrow. If several columns carry a sort flag, the last one
        // wins, and the up flag wins over the down flag in the same column.
        const int F = FListColumns->Items(I)->FExtraFormat;
        if (F & (HDF_SORTUP | HDF_SORTDOWN)) {
            SortCol = I;
            Up = (F & HDF_SORTUP) != 0;
        }
    }
    H->setSortIndicatorShown(SortCol >= 0);
    if (SortCol >= 0) H->setSortIndicator(SortCol, Up ? Qt::AscendingOrder : Qt::DescendingOrder);
    --FSyncing;
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
    if (Value == FViewStyle) return;
    FViewStyle = Value;
    // The model's column count depends on the style. A list with three columns goes from 3 to 1 on
    // leaving the report view, so whatever is attached must read it afresh.
    FModel->beginResetModel();
    FModel->endResetModel();
    // The widget class and its mode are chosen in MakeWidget, so an existing widget has to be
    // rebuilt.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::SetOwnerData(bool Value) {
    if (Value == FOwnerData) return;
    // Must run before FOwnerData changes: Clear and Count follow that flag, and once it is set the
    // stored items could no longer be reached for deletion.
    FListItems->Clear();
    FModel->beginResetModel();
    FOwnerData = Value;
    FListItems->FVirtualCount = 0;
    FListItems->FVirtualStates.clear();
    FListItems->FTempIndex = -1;
    FModel->endResetModel();
}

void TCustomListView::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    ApplyOptions();
}
void TCustomListView::SetReadOnly(bool Value) {
    FReadOnly = Value;
    ApplyOptions();
}
void TCustomListView::SetItemDrag(bool Value) {
    FItemDrag = Value;
    ApplyOptions();
}
void TCustomListView::BeginItemDrag(TMouseButton Button) {
    if (DragMode() == dmAutomatic && Button == mbLeft) BeginDrag(true);
}
void TCustomListView::SetRowSelect(bool Value) {
    FRowSelect = Value;
    ApplyOptions();
}
void TCustomListView::SetGridLines(bool Value) {
    FGridLines = Value;
    ApplyOptions();
}
void TCustomListView::SetHotTrack(bool Value) {
    FHotTrack = Value;
    ApplyOptions();
}
void TCustomListView::SetCheckboxes(bool Value) {
    FCheckboxes = Value;
    // The model reads FCheckboxes each time it is asked, so a repaint is enough and no options
    // need applying.
    if (FView) FView->viewport()->update();
}
void TCustomListView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    ApplyOptions();
}
void TCustomListView::SetColumnClick(bool Value) {
    FColumnClick = Value;
    ApplyOptions();
}
void TCustomListView::SetShowColumnHeaders(bool Value) {
    FShowColumnHeaders = Value;
    ApplyOptions();
}
void TCustomListView::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    ApplyOptions();
}

void TCustomListView::SetAllocBy(int Value) {
    FAllocBy = std::max(0, Value);
    // Reserves capacity only; the number of items does not change. A virtual list stores no items
    // and needs none.
    if (!FOwnerData) FListItems->FItems.reserve(static_cast<size_t>(FAllocBy));
}

void TCustomListView::SetSortType(TListSortType Value) {
    if (Value == FSortType) return;
    FSortType = Value;
    // Switching to a sort type sorts at once, while switching to lstNone leaves the current order
    // as it is.
    if (FSortType != lstNone) AlphaSort();
}

void TCustomListView::SetImageList(TCustomImageList*& Field, TCustomImageList* Value) {
    if (Value == Field) return;
    // The same list may serve in several roles: keep the link while any role still uses it.
    TCustomImageList* Old = Field;
    // Field is one of the three members, so it is replaced before the test below. If one list
    // serves as large and small images and the small role is cleared, Old still equals
    // FLargeImages and its link stays.
    Field = Value;
    if (Old && Old != FLargeImages && Old != FSmallImages && Old != FStateImages) {
        Old->UnRegisterChanges(this);
        Old->RemoveFreeNotification(this);
    }
    if (Value) {
        Value->FreeNotification(this);
        Value->RegisterChanges(this, [this] { ImagesChanged(); });
    }
    ImagesChanged();
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) {
    SetImageList(FLargeImages, Value);
}
void TCustomListView::SetSmallImages(TCustomImageList* Value) {
    SetImageList(FSmallImages, Value);
}
void TCustomListView::SetStateImages(TCustomImageList* Value) {
    SetImageList(FStateImages, Value);
}

void TCustomListView::ImagesChanged() {
    if (!FView) return;
    QSize S(0, 0);
    // The icon size has to hold the state image beside the item image: 16x16 items with 13x13
    // states give 29x16, the widths added and the larger height taken.
    if (TCustomImageList* L = ItemImages()) S = QSize(L->Width(), L->Height());
    if (FStateImages)
        S = QSize(S.width() + FStateImages->Width(), std::max(S.height(), FStateImages->Height()));
    FView->setIconSize(S);
    FView->viewport()->update();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
    TQtControl::Notification(AComponent, Operation);
    // A component is going away. Each role that points to it is cleared, since one list may fill
    // several, and the view then gets one new icon size.
    if (Operation != opRemove) return;
    bool Changed = false;
    for (TCustomImageList** F : {&FLargeImages, &FSmallImages, &FStateImages})
        if (*F == AComponent) {
            *F = nullptr;
            Changed = true;
        }
    if (Changed) ImagesChanged();
}

// ---- States and selection -------------------------------------------------------------------

uint8_t& TCustomListView::StatesOf(int Row) {
    // Returns a reference into the storage, so callers can write through it. Row is not checked
    // and must be below Count(). Do not keep the reference across events, as a handler may change
    // the list; fetch it again instead.
    if (FOwnerData) return FListItems->FVirtualStates[static_cast<size_t>(Row)];
    return FListItems->FItems[static_cast<size_t>(Row)]->FStates;
}

void TCustomListView::SetRowState(int Row, uint8_t Bit, bool Value) {
    const uint8_t Mask = static_cast<uint8_t>(1u << Bit);
    // An unchanged state ends here, so no events are raised. This also lets callers loop over all
    // rows cheaply.
    if (((StatesOf(Row) & Mask) != 0) == Value) return;
    TListItem* Item = RowItem(Row);
    // OnChanging is asked before anything is altered, so a refusal leaves both the stored bit and
    // the view untouched.
    if (!CanChange(Item, ctState)) return;
    // Setting such a state first clears it on other rows through this same method, so each of them
    // raises its own events. The nested calls pass false and therefore never enter this block
    // again.
    if (Value && ((Bit == isSelected && !FMultiSelect) || Bit == isFocused || Bit == isDropHilited)) {
        // These states belong to one item at a time.
        for (int R = 0; R < FListItems->Count(); ++R)
            if (R != Row && (StatesOf(R) & Mask)) SetRowState(R, Bit, false);
    }
    StatesOf(Row) = static_cast<uint8_t>(Value ? StatesOf(Row) | Mask : StatesOf(Row) & ~Mask);
    // A held item's states reach the view when it is shown.
    if (FView && !FListItems->Updating() && Row < FListItems->Shown()) {
        // The selection model emits its signals during these calls, and StateChangedByView ignores
        // them while the count is raised. Otherwise the change would be handled twice.
        ++FSyncing;
        const QModelIndex I = FModel->index(Row, 0);
        // Selecting covers the whole row, and moving the focus uses NoUpdate so the selection
        // stays as it is. Any other change, including removal of the focus, only repaints the row.
        if (Bit == isSelected)
            FView->selectionModel()->select(
                I, (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows);
        else if (Bit == isFocused && Value)
            FView->selectionModel()->setCurrentIndex(I, QItemSelectionModel::NoUpdate);
        else
            FModel->RowChanged(Row);
        --FSyncing;
    }
    // Fetched again because the shared item of a virtual list may have been refilled for another
    // row while other rows were cleared.
    Item = RowItem(Row);
    if (Bit == isSelected && OnSelectItem) OnSelectItem(this, Item, Value);
    Change(Item, ctState);
}

void TCustomListView::StateChangedByView(int Row, uint8_t Bit, bool Value) {
    // Skips echoes of changes the control itself is making, and rows that no longer exist in the
    // list.
    if (FSyncing || Row >= FListItems->Count()) return;
    const uint8_t Mask = static_cast<uint8_t>(1u << Bit);
    if (((StatesOf(Row) & Mask) != 0) == Value) return;
    TListItem* Item = RowItem(Row);
    // The view has already made the change when its signal arrives, so a refusal is carried out by
    // writing the stored states back over it.
    if (!CanChange(Item, ctState)) {
        ApplySelectionToView();
        return;
    }
    StatesOf(Row) = static_cast<uint8_t>(Value ? StatesOf(Row) | Mask : StatesOf(Row) & ~Mask);
    // Taken again for the events, since the OnChanging handler may have requested another virtual
    // row and so refilled the shared item.
    Item = RowItem(Row);
    if (Bit == isSelected && OnSelectItem) OnSelectItem(this, Item, Value);
    Change(Item, ctState);
}

void TCustomListView::ApplySelectionToView() {
    // Inside an update bracket the model is being reset and its indexes cannot be used. EndUpdate
    // calls this method once the reset is over.
    if (!FView || FListItems->Updating()) return;
    ++FSyncing;
    QItemSelection Sel;
    int Start = -1;
    int Focus = -1;
    const int N = FListItems->Shown();
    const int LastCol = FModel->columnCount() - 1;
    // Neighbouring selected rows are joined into ranges, and the extra pass at R == N closes a run
    // reaching the last row. With N = 5 and rows 1, 2 and 4 selected, the ranges are 1-2, closed
    // at R = 3, and 4-4, closed at R = 5.
    for (int R = 0; R <= N; ++R) {
        const bool On = R < N && (StatesOf(R) & (1u << isSelected));
        if (R < N && (StatesOf(R) & (1u << isFocused))) Focus = R;
        if (On && Start < 0) Start = R;
        if (!On && Start >= 0) {
            Sel.select(FModel->index(Start, 0), FModel->index(R - 1, LastCol));
            Start = -1;
        }
    }
    QItemSelectionModel* M = FView->selectionModel();
    // The focus is moved without touching the selection. The next call then replaces the view's
    // selection completely, so an empty Sel clears it.
    if (Focus >= 0) M->setCurrentIndex(FModel->index(Focus, 0), QItemSelectionModel::NoUpdate);
    M->select(Sel, QItemSelectionModel::ClearAndSelect);
    --FSyncing;
}

int TCustomListView::SelCount() const {
    int C = 0;
    // StatesOf returns a writable reference and so is not const. The cast is used for reading
    // only.
    auto* Self = const_cast<TCustomListView*>(this);
    for (int R = 0; R < FListItems->Count(); ++R)
        if (Self->StatesOf(R) & (1u << isSelected)) ++C;
    return C;
}

TListItem* TCustomListView::Selected() {
    return GetNextItem(nullptr, sdAll, {isSelected});
}

void TCustomListView::SetSelected(TListItem* Value) {
    // Other rows are deselected even with multiple selection on, so at most Value is left selected
    // unless a handler refuses a change.
    ClearSelection();
    if (Value) Value->SetSelected(true);
}

TListItem* TCustomListView::ItemFocused() {
    return GetNextItem(nullptr, sdAll, {isFocused});
}

void TCustomListView::SetItemFocused(TListItem* Value) {
    if (Value)
        Value->SetFocused(true);
    else if (TListItem* F = ItemFocused())
        F->SetFocused(false);
}

void TCustomListView::SelectAll() {
    // Does nothing with single selection. Otherwise each row goes through SetRowState and can be
    // refused by OnChanging.
    if (!FMultiSelect) return;
    for (int R = 0; R < FListItems->Count(); ++R)
        SetRowState(R, isSelected, true);
}

void TCustomListView::ClearSelection() {
    for (int R = 0; R < FListItems->Count(); ++R)
        SetRowState(R, isSelected, false);
}

TListItem* TCustomListView::GetNextItem(TListItem* StartItem, TSearchDirection Direction,
                                        TItemStates States) {
    const int N = FListItems->Count();
    // Bit 0 is dropped from the search. If nothing else is asked for, Want is 0 and the first row
    // visited matches.
    const uint8_t Want = static_cast<uint8_t>(States.Bits() & ~1u);
    const bool Back = Direction == sdAbove || Direction == sdLeft;
    // The start item itself is excluded: from row 4, sdAbove begins at 3 and sdBelow at 5. Without
    // a start item the search begins at the end it moves away from, and it does not wrap round.
    int R = StartItem ? StartItem->FIndex + (Back ? -1 : 1) : (Back ? N - 1 : 0);
    for (; R >= 0 && R < N; R += Back ? -1 : 1)
        if ((StatesOf(R) & Want) == Want) return RowItem(R);
    return nullptr;
}

bool TCustomListView::IsEditing() const {
    bool E = false;
    ComCtrlsListViewImpl::WithView(FView, [&](auto& V) { E = V.Editing(); });
    return E;
}

bool TCustomListView::StartEdit(int Row) {
    bool Started = false;
    // Without a view the lambda does not run and the answer stays false. The same holds for
    // IsEditing.
    ComCtrlsListViewImpl::WithView(FView, [&](auto& V) { Started = V.StartEdit(FModel->index(Row, 0)); });
    return Started;
}

void TCustomListView::FinishEdit(bool Cancel) {
    ComCtrlsListViewImpl::WithView(FView, [&](auto& V) { V.FinishEdit(Cancel); });
}

// ---- Geometry -------------------------------------------------------------------------------

TListItem* TCustomListView::GetItemAt(int X, int Y) {
    if (!FView) return nullptr;
    // X and Y count from the control's corner, while indexAt expects viewport coordinates, which
    // begin below a visible header.
    const QPoint P = QPoint(X, Y) - ComCtrlsPaint::ViewportOffset(FView);
    // Points on the header, frame or scroll bars are rejected here, so they cannot be taken for an
    // item.
    if (!FView->viewport()->rect().contains(P)) return nullptr;
    const QModelIndex I = FView->indexAt(P);
    return I.isValid() ? RowItem(I.row()) : nullptr;
}

TRect TCustomListView::ItemRect(int Row, TDisplayCode Code) const {
    if (!FView) return {};
    const QModelIndex I = FModel->index(Row, 0);
    QRect R = FView->visualRect(I);
    // A row the view does not have, such as a held one, gives an invalid rectangle and so an empty
    // result.
    if (!R.isValid()) return {};
    TCustomImageList* Images = ItemImages();
    const int IconW = Images ? Images->Width() : 0;
    const int IconH = Images ? Images->Height() : 0;
    // Codes other than those tested return the cell as Qt reports it. In the report view drBounds
    // is widened to the last column, since the first cell alone is not the whole row.
    if (FViewStyle == vsReport) {
        if (Code == drBounds)
            R = R.united(FView->visualRect(FModel->index(Row, FModel->columnCount() - 1)));
        else if (Code == drIcon)
            R.setWidth(IconW);
        else if (Code == drLabel)
            R.setLeft(R.left() + IconW);
    } else if (FViewStyle == vsIcon) {
        // The icon is centred at the top with the label below it. With the centre at x 50 and an
        // icon 32 wide, the left edge is 34.
        if (Code == drIcon)
            R = QRect(R.center().x() - IconW / 2, R.top(), IconW, IconH);
        else if (Code == drLabel)
            R.setTop(R.top() + IconH);
    } else {
        // The icon stands at the left, centred vertically, and the label takes the rest of the
        // cell.
        if (Code == drIcon)
            R = QRect(R.left(), R.center().y() - IconH / 2, IconW, IconH);
        else if (Code == drLabel)
            R.setLeft(R.left() + IconW);
    }
    R.translate(ComCtrlsPaint::ViewportOffset(FView));
    return TRect{R.left(), R.top(), R.right() + 1, R.bottom() + 1};
}

TListItem* TCustomListView::TopItem() {
    if (!FView) return FListItems->Count() > 0 ? RowItem(0) : nullptr;
    // Probes a point just inside the viewport's corner. An empty spot there gives null.
    const QModelIndex I = FView->indexAt(QPoint(1, 1));
    return I.isValid() ? RowItem(I.row()) : nullptr;
}

int TCustomListView::VisibleRowCount() const {
    if (!FView || FListItems->Count() == 0) return 0;
    const int H = FView->visualRect(FModel->index(0, 0)).height();
    // Counts whole rows using the height of row 0: a viewport 205 high with rows of 20 gives 10.
    // The height test avoids a division by zero before the view has a layout.
    return H > 0 ? FView->viewport()->height() / H : 0;
}

void TCustomListView::Scroll(int DX, int DY) {
    if (!FView) return;
    // DX and DY are in scroll bar units, and the bars limit the result to their own range.
    FView->horizontalScrollBar()->setValue(FView->horizontalScrollBar()->value() + DX);
    FView->verticalScrollBar()->setValue(FView->verticalScrollBar()->value() + DY);
}

// ---- Sorting --------------------------------------------------------------------------------

bool TCustomListView::AlphaSort() {
    return CustomSort([this](TListItem* A, TListItem* B, intptr_t D) { return CompareItems(A, B, D); }, 0);
}

bool TCustomListView::CustomSort(const TLVCompare& Compare, intptr_t Data) {
    // A virtual list has no stored items to reorder, so the caller has to sort its own data.
    if (FOwnerData) return false;
    if (!Compare) return AlphaSort();
    // Held rows are announced first, so that the view's rows and the permutation built below cover
    // the same items.
    FListItems->ShowHeld();
    auto& Items = FListItems->FItems;
    // Sorting works on a copy: the comparison may call handlers, which then still see the list in
    // its old order with correct indexes. The copy also allows the check for an unchanged order.
    std::vector<TListItem*> Order = Items;
    // Items that compare equal keep their relative order. Compare must be consistent, as
    // std::stable_sort requires a strict weak ordering.
    std::stable_sort(Order.begin(), Order.end(),
                     [&](TListItem* A, TListItem* B) { return Compare(A, B, Data) < 0; });
    if (Order == Items) return true;
    std::vector<int> Old(Order.size());
    // FIndex still holds the old row here, so this has to come before Renumber. The item states
    // move along with the items.
    for (size_t I = 0; I < Order.size(); ++I)
        Old[I] = Order[I]->FIndex;
    Items = std::move(Order);
    FListItems->Renumber(0);
    // Inside an update bracket the pending reset makes the view reread everything, so no
    // permutation is sent.
    if (!FListItems->Updating()) FModel->Permute(Old);
    return true;
}

int TCustomListView::CompareItems(TListItem* Item1, TListItem* Item2, intptr_t Data) {
    if (OnCompare) {
        int Result = 0;
        // The handler's Result stays 0, meaning equal, if it sets nothing. Without a handler,
        // captions are compared without regard to case.
        OnCompare(this, Item1, Item2, Data, Result);
        return Result;
    }
    return AnsiCompareText(Item1->FCaption, Item2->FCaption);
}

// ---- The header -----------------------------------------------------------------------------

bool TCustomListView::HeaderExists() const {
    const auto* R = dynamic_cast<const TListViewReport*>(FView);
    // False without a widget and in the styles other than the report, because the cast then gives
    // null.
    return R && !R->isHeaderHidden();
}

TRect TCustomListView::HeaderItemRect(int Index) const {
    const auto* R = dynamic_cast<const TListViewReport*>(FView);
    if (!R || Index < 0 || Index >= R->header()->count()) return {};
    const QHeaderView* H = R->header();
    // The position includes horizontal scrolling, so X can be negative for a section partly
    // scrolled out to the left.
    const int X = H->sectionViewportPosition(Index);
    return TRect{X, 0, X + H->sectionSize(Index), H->height()};
}

int TCustomListView::HeaderItemFormat(int Index) const {
    if (Index < 0 || Index >= FListColumns->Count()) return 0;
    const TListColumn* C = FListColumns->Items(Index);
    const int Justify = C->Alignment() == taRightJustify ? HDF_RIGHT
                        : C->Alignment() == taCenter     ? HDF_CENTER
                                                         : HDF_LEFT;
    // The alignment is kept in its own field and the remaining bits in FExtraFormat. They are
    // joined here and split again in SetHeaderItemFormat.
    return Justify | C->FExtraFormat;
}

void TCustomListView::SetHeaderItemFormat(int Index, int Format) {
    if (Index < 0 || Index >= FListColumns->Count()) return;
    TListColumn* C = FListColumns->Items(Index);
    // HDF_CENTER | HDF_SORTUP is stored as taCenter plus HDF_SORTUP. Keeping the justify bits out
    // of FExtraFormat prevents an old alignment from mixing with a later one.
    const int J = Format & HDF_JUSTIFYMASK;
    C->FAlignment = J == HDF_RIGHT ? taRightJustify : J == HDF_CENTER ? taCenter : taLeftJustify;
    C->FExtraFormat = Format & ~HDF_JUSTIFYMASK;
    // Both fields were written directly, so this single notice updates the alignment and the sort
    // arrow together.
    FListColumns->Changed();
}

void TCustomListView::InvalidateHeader() {
    if (auto* R = dynamic_cast<TListViewReport*>(FView)) R->header()->viewport()->update();
}

void TCustomListView::DrawHeaderItem(int Index, HDC DC, const TRect& Rect) {
    FCanvas->SetHandle(DC);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(clBtnFace);
    FCanvas->FillRect(Rect);
    const TListColumn* C = FListColumns->Items(Index);
    const std::string& Text = C->Caption();
    const int W = FCanvas->TextWidth(Text);
    // The text keeps 4 pixels from the edge. In a section from 0 to 100 with text 40 wide, X is 4
    // at the left, 56 at the right and 30 when centred.
    int X = Rect.Left + 4;
    if (C->Alignment() == taRightJustify)
        X = Rect.Right - 4 - W;
    else if (C->Alignment() == taCenter)
        X = (Rect.Left + Rect.Right - W) / 2;
    // A clear brush keeps the text from painting its own background over the face drawn above.
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->TextRect(Rect, X, (Rect.Top + Rect.Bottom - FCanvas->TextHeight(Text)) / 2, Text);
    // The canvas is detached because the DC belongs to a surface that paintSection destroys soon
    // after this call.
    FCanvas->SetHandle(0);
}

// ---- Hooks ----------------------------------------------------------------------------------

void TCustomListView::InsertItem(TListItem* Item) {
    if (OnInsert) OnInsert(this, Item);
}

void TCustomListView::Delete(TListItem* Item) {
    // Only raises the event. The removal and freeing are done by TListItems::Delete, which calls
    // this first.
    if (OnDeletion) OnDeletion(this, Item);
}

bool TCustomListView::CanChange(TListItem* Item, TItemChange Change) {
    // Changes are allowed unless a handler says otherwise, so a list without OnChanging accepts
    // them all.
    bool Allow = true;
    if (OnChanging) OnChanging(this, Item, Change, Allow);
    return Allow;
}

void TCustomListView::Change(TListItem* Item, TItemChange Change) {
    if (OnChange) OnChange(this, Item, Change);
}

void TCustomListView::ColClick(TListColumn* Column) {
    if (OnColumnClick) OnColumnClick(this, Column);
}

bool TCustomListView::CanEdit(TListItem* Item) {
    bool Allow = !FReadOnly;
    // A read-only list refuses without raising OnEditing, so a handler cannot override it.
    if (Allow && OnEditing) OnEditing(this, Item, Allow);
    return Allow;
}

void TCustomListView::Edit(TListItem* Item, std::string& S) {
    if (OnEdited) OnEdited(this, Item, S);
    // Stores S as it stands once OnEdited has returned. SetCaption ignores an unchanged text and
    // otherwise reports the change to the view and OnChange.
    Item->SetCaption(S);
}

std::string TCustomListView::GetItemText(TListItem* Item, int SubItem) {
    if (SubItem == 0) return Item->FCaption;
    // Column 1 is the string at position 0. Rows may have fewer strings than there are columns,
    // and the missing ones read as empty.
    return SubItem - 1 < Item->FSubItems->Count() ? Item->FSubItems->Get(SubItem - 1) : std::string();
}

int TCustomListView::GetItemImage(TListItem* Item) {
    // Raised on each request, before the index is read, so an image chosen by the handler is the
    // one returned.
    if (OnGetImageIndex) OnGetImageIndex(this, Item);
    return Item->FImageIndex;
}

bool TCustomListView::CustomDrawEventsAssigned() const {
    return OnCustomDraw || OnCustomDrawItem || OnCustomDrawSubItem;
}

void TCustomListView::RightClick(TPoint) {}

void TCustomListView::ContextMenuRequest(bool Mouse, TPoint Client, TPoint Screen) {
    // RightClick runs only for a mouse request and before the menu, while a request from the
    // keyboard goes straight to the menu.
    if (Mouse) RightClick(Client);
    ComCtrlsPaint::SendContextMenu(*this, Mouse, QPoint(Screen.X, Screen.Y));
}

LRESULT TCustomListView::CustomDrawNotify(NMLVCUSTOMDRAW& Info) {
    if (!CustomDrawEventsAssigned()) return CDRF_DODEFAULT;
    // Item and sub-item stages carry the CDDS_ITEM bit. Stages of the whole control have no item
    // background, so the canvas is given the control's own colour instead.
    const bool ItemStage = (Info.nmcd.dwDrawStage & CDDS_ITEM) != 0;
    TCustomDrawCanvas Bound(FCanvas.get(), Info.nmcd.hdc, Font(), static_cast<TColor>(Info.clrText),
                            ItemStage ? static_cast<TColor>(Info.clrTextBk) : FColor);
    bool DefaultDraw = true;
    switch (Info.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        if (OnCustomDraw) OnCustomDraw(this, Info.nmcd.rc, DefaultDraw);
        if (!DefaultDraw) return CDRF_SKIPDEFAULT;
        // Item notifications are requested only when a handler needs them. OnCustomDrawSubItem
        // alone is enough, because sub-item stages are reached through the item stage.
        return OnCustomDrawItem || OnCustomDrawSubItem ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        TListItem* Item = RowItem(static_cast<int>(Info.nmcd.dwItemSpec));
        const TCustomDrawState State = TCustomDrawState::FromItemState(Info.nmcd.uItemState);
        const bool Sub = (Info.nmcd.dwDrawStage & CDDS_SUBITEM) != 0;
        // OnCustomDrawItem is raised once for the item and OnCustomDrawSubItem for each cell, with
        // iSubItem 0 for the caption.
        if (Sub) {
            if (OnCustomDrawSubItem) OnCustomDrawSubItem(this, Item, Info.iSubItem, State, DefaultDraw);
        } else if (OnCustomDrawItem) {
            OnCustomDrawItem(this, Item, State, DefaultDraw);
        }
        // A handler that drew everything itself ends the stage here, before any canvas settings
        // are passed on for the default drawing.
        if (!DefaultDraw) return CDRF_SKIPDEFAULT;
        LRESULT Result = Bound.Apply(Info.clrText, Info.clrTextBk);
        // Asked for at the item stage only. The delegate tests this bit to decide whether cells
        // get stages of their own.
        if (!Sub && OnCustomDrawSubItem) Result |= CDRF_NOTIFYSUBITEMDRAW;
        return Result;
    }
    default:
        return CDRF_DODEFAULT;
    }
}
