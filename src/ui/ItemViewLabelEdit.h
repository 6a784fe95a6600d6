// Label editing shared by the list and tree views: an edit can be opened on any item (not only
// the current one) and is ended, committed or cancelled, wherever it is open.
#pragma once

#include <QAbstractItemView>
#include <QPersistentModelIndex>

template <class TBase> class TLabelEditView : public TBase {
public:
    bool StartEdit(const QModelIndex& Index) {
        if (!Index.isValid()) return false;
        this->scrollTo(Index);
        this->edit(Index, QAbstractItemView::AllEditTriggers, nullptr);
        return Editing();
    }
    void FinishEdit(bool Cancel) {
        if (!Editing()) return;
        QWidget* Editor = this->indexWidget(FEditIndex);
        if (!Editor) return;
        if (!Cancel) this->commitData(Editor);
        this->closeEditor(Editor, QAbstractItemDelegate::NoHint);
    }
    bool Editing() const { return this->state() == QAbstractItemView::EditingState; }

protected:
    // Every edit passes here, started by code or by the user: remember where it is open.
    bool edit(const QModelIndex& Index, QAbstractItemView::EditTrigger Trigger, QEvent* Event) override {
        const bool Opened = TBase::edit(Index, Trigger, Event);
        if (Opened) FEditIndex = Index;
        return Opened;
    }

private:
    QPersistentModelIndex FEditIndex;
};
