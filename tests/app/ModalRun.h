// Driving a dialog that a command shows modally: the command's ShowModal() returns only when the
// dialog closes, so what the user does there runs from a call queued before the command.
#pragma once

#include "ui/Form.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs Command and, once the modal dialog it shows has come up, User. Given the Dialog, checks
// that it was the one shown and closes it when User left it open, so that the test goes on.
inline void WhileModal(const std::function<void()>& User, const std::function<void()>& Command,
                       TForm* Dialog = nullptr) {
    bool Shown = false;
    // Owned here, so that nothing runs once this returns.
    QTimer Timer;
    Timer.setSingleShot(true);
    QObject::connect(&Timer, &QTimer::timeout, [&] {
        Shown = !Dialog || Dialog->Modal();
        User();
        if (Dialog && Dialog->Modal() && Dialog->ModalResult() == mrNone) Dialog->Close();
    });
    Timer.start(0);
    Command();
    EXPECT_TRUE(Shown) << (Dialog ? Dialog->Name() : "the dialog");
}
