/*
 * Delays an action until a chosen window has painted once. An application-wide event filter
 * watches for the paint, removes itself and posts itself a private event; handling that event runs
 * the action and disposes of the filter.
 */
#include "app/FirstPaint.h"

#include "rtl/ThreadCheck.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace FirstPaintImpl {

const QEvent::Type ActionEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

class TFirstPaintFilter final : public QObject {
public:
    // The application is the parent, so a filter whose paint never comes is freed with it.
    TFirstPaintFilter(std::function<bool(const QWidget*)> IsMainWindow, std::function<void()> Action,
                      Qt::EventPriority Priority)
        : QObject(QCoreApplication::instance()), FIsMainWindow(std::move(IsMainWindow)), FAction(std::move(Action)),
          FPriority(Priority) {}

    // Returns false in every case, so the watched events still reach their targets.
    bool eventFilter(QObject* Target, QEvent* Event) override {
        ThreadCheck::Received(Event);  // the application's filters see a worker's posted message first
        if (Event->type() != QEvent::Paint || !Target->isWidgetType()) return false;
        if (!FIsMainWindow(static_cast<QWidget*>(Target)->window())) return false;
        // The paint runs first; the action follows from the event loop.
        QCoreApplication::instance()->removeEventFilter(this);
        // Posted, not called: the action would otherwise run before the paint it waits for.
        QCoreApplication::postEvent(this, new QEvent(ActionEventType), FPriority);
        return false;
    }

    bool event(QEvent* Event) override {
        if (Event->type() != ActionEventType) return QObject::event(Event);
        // Deletion waits for the event loop, so the object outlives the call below.
        deleteLater();
        const std::function<void()> Action = std::move(FAction);
        Action();
        return true;
    }

private:
    std::function<bool(const QWidget*)> FIsMainWindow;
    std::function<void()> FAction;
    Qt::EventPriority FPriority;
};

}  // namespace FirstPaintImpl

void AfterFirstPaint(std::function<bool(const QWidget* Window)> IsMainWindow, std::function<void()> Action,
                     Qt::EventPriority Priority) {
    QCoreApplication::instance()->installEventFilter(
        new FirstPaintImpl::TFirstPaintFilter(std::move(IsMainWindow), std::move(Action), Priority));
}
