// The Qt side of the list view: the flat model over the items (or, in owner-data mode, over
// OnData), the report view (a QTreeView with a header) and the icon / list view (a QListView),
// the header with owner-drawn sections, and the delegate that runs the custom-draw item and
// sub-item stages and label editing.
#pragma once

#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsViewPaint.h"
#include "ui/ItemViewLabelEdit.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeView>

class TListViewModel : public QAbstractItemModel {
public:
    explicit TListViewModel(TCustomListView& AList) : FList(AList) {}
    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    void RowChanged(int Row);
    // Reorders the rows: Old[i] is the former row of the item now at row i.
    void Permute(const std::vector<int>& Old);

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;

private:
    TCustomListView& FList;
};

// Shared by both view classes: label editing, the control custom-draw stages and the
// right-click and context-menu requests.
template <class TBase> class TListViewWidget : public TLabelEditView<TBase> {
public:
    explicit TListViewWidget(TCustomListView& AList) : FList(AList) {
        this->setSelectionBehavior(QAbstractItemView::SelectRows);
        this->setContextMenuPolicy(Qt::DefaultContextMenu);
        this->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        this->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    bool NotifyItems() const { return FNotifyItems; }

protected:
    void paintEvent(QPaintEvent* Event) override {
        FList.FListItems->FTempIndex = -1; // owner data: ask again for what is shown now
        const LRESULT Answer = ComCtrlsPaint::PaintControlStages<NMLVCUSTOMDRAW>(
            this->viewport(), ComCtrlsPaint::ViewportOffset(this),
            FList.HandleAllocated() ? FList.Handle() : 0,
            [this](NMLVCUSTOMDRAW& Info) { return FList.CustomDrawNotify(Info); },
            [&] { TBase::paintEvent(Event); });
        FNotifyItems = (Answer & CDRF_NOTIFYITEMDRAW) != 0;
    }
    void startDrag(Qt::DropActions) override {
        FList.BeginItemDrag(ComCtrlsPaint::DragButton());
    }
    // While the control runs the framework's drag the mouse is the drag's: the view neither
    // selects nor scrolls.
    // A press may begin an item drag: the view learns whether the items can be dragged now,
    // as DragMode has no notice of its changes.
    void mousePressEvent(QMouseEvent* Event) override {
        if (ComCtrlsPaint::PassDragMouse(FList, this, *Event)) return;
        this->setDragEnabled(FList.ItemsDraggable());
        TBase::mousePressEvent(Event);
    }
    void mouseMoveEvent(QMouseEvent* Event) override {
        if (!ComCtrlsPaint::PassDragMouse(FList, this, *Event)) TBase::mouseMoveEvent(Event);
    }
    void mouseReleaseEvent(QMouseEvent* Event) override {
        if (!ComCtrlsPaint::PassDragMouse(FList, this, *Event)) TBase::mouseReleaseEvent(Event);
    }
    // A double click with the left button, anywhere in the view, is the control's, as a
    // window's WM_LBUTTONDBLCLK is.
    void mouseDoubleClickEvent(QMouseEvent* Event) override {
        TBase::mouseDoubleClickEvent(Event);
        if (Event->button() == Qt::LeftButton) FList.DblClick();
    }
    void contextMenuEvent(QContextMenuEvent* Event) override {
        const QPoint C = Event->pos() + ComCtrlsPaint::ViewportOffset(this);
        const QPoint G = Event->globalPos();
        FList.ContextMenuRequest(Event->reason() == QContextMenuEvent::Mouse, {C.x(), C.y()}, {G.x(), G.y()});
        Event->accept();
    }

private:
    TCustomListView& FList;
    bool FNotifyItems = false;
};

class TListViewReport : public TListViewWidget<QTreeView> {
public:
    explicit TListViewReport(TCustomListView& AList);
};

class TListViewIcons : public TListViewWidget<QListView> {
public:
    using TListViewWidget<QListView>::TListViewWidget;
};

class TListViewHeader : public QHeaderView {
public:
    explicit TListViewHeader(TCustomListView& AList) : QHeaderView(Qt::Horizontal), FList(AList) {}

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int LogicalIndex) const override;

private:
    TCustomListView& FList;
};

class TListViewDelegate : public QStyledItemDelegate {
public:
    TListViewDelegate(TCustomListView& AList, QAbstractItemView* AView)
        : QStyledItemDelegate(AView), FList(AList), FView(AView) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    bool NotifyItems() const;
    TCustomListView& FList;
    QAbstractItemView* FView;
    // The answer of the item pre-paint of the row being painted (report view: cells follow).
    mutable int FRow = -1;
    mutable LRESULT FRowAnswer = 0;
};
