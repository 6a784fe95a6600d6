// The message box shown at the moment, for a test that answers or reads it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

// The shown message box of the moment, or null.
inline QMessageBox* ShownMessageBox() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Box = qobject_cast<QMessageBox*>(W); Box && Box->isVisible()) return Box;
    return nullptr;
}
