// A left-button drag as the window system delivers it: the press goes to the widget under the
// first point of Path; every later point's move, and the release at the last one, go to the
// widget holding the mouse then (one that grabbed it, else the pressed one). Points are on the
// screen.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

inline void DragWithMouse(QWidget* Window, const std::vector<QPoint>& Path) {
    if (Path.empty()) return;
    QWidget* Pressed = Window->childAt(Window->mapFromGlobal(Path.front()));
    if (!Pressed) Pressed = Window;
    auto Send = [&](QWidget* To, QEvent::Type Type, QPoint Global, Qt::MouseButton Button, Qt::MouseButtons Held) {
        const QPointF G(Global);
        QMouseEvent Event(Type, To->mapFromGlobal(G), G, Button, Held, Qt::NoModifier);
        QApplication::sendEvent(To, &Event);
    };
    auto Holder = [&] { return QWidget::mouseGrabber() ? QWidget::mouseGrabber() : Pressed; };
    Send(Pressed, QEvent::MouseButtonPress, Path.front(), Qt::LeftButton, Qt::LeftButton);
    for (size_t I = 1; I < Path.size(); ++I)
        Send(Holder(), QEvent::MouseMove, Path[I], Qt::NoButton, Qt::LeftButton);
    Send(Holder(), QEvent::MouseButtonRelease, Path.back(), Qt::LeftButton, Qt::NoButton);
}
