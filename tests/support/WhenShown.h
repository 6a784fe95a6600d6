// Runs an action on a window of the program's own making as soon as it shows, from the event
// loop (for driving modal windows and progress windows in tests).
#pragma once

#include "rtl/ThreadCheck.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <functional>
#include <string>

class TWhenShown : public QObject {
public:
    TWhenShown(std::string Name, std::function<void(QWidget& Window)> Action)
        : FName(std::move(Name)), FAction(std::move(Action)) {
        qApp->installEventFilter(this);
    }
    ~TWhenShown() override { qApp->removeEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        ThreadCheck::Received(Event);  // the application's filters see a worker's posted message first
        auto* Window = qobject_cast<QWidget*>(Object);
        if (Event->type() == QEvent::Show && Window && Window->objectName().toStdString() == FName) {
            ++Shown;
            QMetaObject::invokeMethod(Window, [this, Window] { FAction(*Window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::string FName;
    std::function<void(QWidget& Window)> FAction;
};
