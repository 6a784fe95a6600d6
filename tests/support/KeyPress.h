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
