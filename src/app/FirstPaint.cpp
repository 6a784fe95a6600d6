#include "app/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace FirstPaintImpl {

class TFirstPaintFilter final : public QObject {
public:
    TFirstPaintFilter(std::function<bool(const QWidget*)> IsMainWindow, std::function<void()> Quit)
        : QObject(QCoreApplication::instance()), FIsMainWindow(std::move(IsMainWindow)), FQuit(std::move(Quit)) {}

    bool eventFilter(QObject* Target, QEvent* Event) override {
        if (Event->type() != QEvent::Paint || !Target->isWidgetType()) return false;
        if (!FIsMainWindow(static_cast<QWidget*>(Target)->window())) return false;
        // The paint runs first; the quit follows from the event loop.
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [Quit = FQuit] { Quit(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<bool(const QWidget*)> FIsMainWindow;
    std::function<void()> FQuit;
};

}  // namespace FirstPaintImpl

void QuitAfterFirstPaint(std::function<bool(const QWidget* Window)> IsMainWindow, std::function<void()> Quit) {
    QCoreApplication::instance()->installEventFilter(
        new FirstPaintImpl::TFirstPaintFilter(std::move(IsMainWindow), std::move(Quit)));
}
