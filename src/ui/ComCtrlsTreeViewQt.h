// The Qt side of the tree view: the model over the nodes, the QTreeView that shows them (with
// the control-level custom-draw stages around its painting) and the delegate that runs the
// item stages and label editing.
#pragma once

#include "ui/ComCtrlsTreeView.h"
#include "ui/ItemViewLabelEdit.h"

#include <QAbstractItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

class TTreeViewModel : public QAbstractItemModel {
public:
    explicit TTreeViewModel(TCustomTreeView& ATree) : FTree(ATree) {}
    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

    TTreeNode* NodeOf(const QModelIndex& Index) const;
    // The model index of a node (invalid for the hidden root or null).
    QModelIndex IndexOf(const TTreeNode* Node) const;
    void NodeChanged(TTreeNode* Node);
    void NodeLayoutChanged();
    // Reorders a parent's children to Order (the same nodes), keeping the view's state.
    void Reorder(TTreeNode* Parent, std::vector<TTreeNode*> Order);

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;

private:
    TCustomTreeView& FTree;
};

class TTreeViewWidget : public TLabelEditView<QTreeView> {
public:
    explicit TTreeViewWidget(TCustomTreeView& ATree);
    // Set by the control pre-paint answer: whether items get their own notifications.
    bool NotifyItems() const { return FNotifyItems; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void startDrag(Qt::DropActions) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    TCustomTreeView& FTree;
    bool FNotifyItems = false;
};

class TTreeViewDelegate : public QStyledItemDelegate {
public:
    TTreeViewDelegate(TCustomTreeView& ATree, TTreeViewWidget* AView)
        : QStyledItemDelegate(AView), FTree(ATree), FView(AView) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

private:
    TCustomTreeView& FTree;
    TTreeViewWidget* FView;
};
