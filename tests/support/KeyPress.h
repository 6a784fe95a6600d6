// A key pressed and released in the window that has the keyboard, as the window system delivers
// it to that window's widget.
#pragma once

#include "platform/win/Input.h"
#include "platform/win/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

inline void PressKeyInFocus(Qt::Key Key, const char* Text) {
    QWidget* Focused = GetWindowWidget(GetFocus());
    ASSERT_NE(Focused, nullptr) << "no window has the keyboard";
    for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent Event(Type, Key, Qt::NoModifier, QString::fromLatin1(Text));
        QApplication::sendEvent(Focused, &Event);
    }
}

// Ctrl+Key pressed where the window system sends it: to the widget with the keyboard.
inline void PressCtrlInFocus(Qt::Key Key, char Letter) {
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr) << "no widget has the keyboard";
    const QString Text(QChar(Letter & 0x1F));
    for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent Event(Type, Key, Qt::ControlModifier, Text);
        QApplication::sendEvent(Focus, &Event);
    }
}
