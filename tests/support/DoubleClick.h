// A double click as the window system delivers it to a widget: press, release, double click,
// release, at a point of the widget.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void DoubleClickAt(QWidget* Widget, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    const QPointF Local(At), Global(Widget->mapToGlobal(At));
    for (QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons Held =
            Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
        QMouseEvent Event(Type, Local, Global, Button, Held, Qt::NoModifier);
        QApplication::sendEvent(Widget, &Event);
    }
}
