// Label editing shared by the list and tree views: an edit can be opened on any item (not only
// the current one) and is ended, committed or cancelled, wherever it is open. A press of the
// mouse anywhere outside the editor ends the edit as leaving it does, also on a control that
// takes no keyboard (the picture, a panel): the editor never stays open over its row once the
// user has gone on elsewhere.
#pragma once

#include "rtl/ThreadCheck.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>

// Calls OnPress at a mouse press anywhere in the application outside Editor and outside popups
// (the editor's own menu), while it watches.
class TPressOutsideEditor : public QObject {
public:
    explicit TPressOutsideEditor(std::function<void()> OnPress) : FOnPress(std::move(OnPress)) {}
    void Watch(QWidget* Editor) {
        FEditor = Editor;
        qApp->installEventFilter(this);
    }
    void Stop() {
        qApp->removeEventFilter(this);
        FEditor = nullptr;
    }

protected:
    bool eventFilter(QObject* Target, QEvent* Event) override {
        ThreadCheck::Received(Event);  // the application's filters see a worker's posted message first
        if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick) return false;
        auto* Pressed = qobject_cast<QWidget*>(Target);
        if (!FEditor || !Pressed || Pressed == FEditor || FEditor->isAncestorOf(Pressed) ||
            Pressed->window()->windowType() == Qt::Popup)
            return false;
        FOnPress();
        return false;
    }

private:
    std::function<void()> FOnPress;
    QPointer<QWidget> FEditor;
};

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
        if (Opened) {
            FEditIndex = Index;
            if (QWidget* Editor = this->indexWidget(Index)) FPressOutside.Watch(Editor);
        }
        return Opened;
    }
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override {
        FPressOutside.Stop();
        TBase::closeEditor(Editor, Hint);
    }

private:
    QPersistentModelIndex FEditIndex;
    TPressOutsideEditor FPressOutside{[this] { FinishEdit(false); }};
};
