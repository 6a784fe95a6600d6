// Running the imaging dialogs in tests: the dialogs initialised around each test, and a dialog
// driven through its window once it is up (with the event loop turning), so that no modal loop
// blocks the test. A driver that returns without closing the window cancels it.
#pragma once

#include "imaging/PixDlgBase.h"
#include "imaging/PixDlgLib.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "ui/Form.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct TDlgFixture : testing::Test {
    std::unique_ptr<TPixDlgService> Service{new TPixDlgService(nullptr)};
    TDlgFixture() { Service->InitDialogs(1); }
    ~TDlgFixture() override { Service->FreeDialogs(); }
};

// Runs Show; Drive gets the dialog's window (as TF) once it shows.
template <class TF>
int32_t RunDialog(TPixDlgBase& Dlg, const std::function<int32_t()>& Show, const std::function<void(TF*)>& Drive) {
    QTimer::singleShot(0, [&Dlg, Drive] {
        auto* Form = dynamic_cast<TF*>(Dlg.ActiveForm());
        if (!Form) return;
        Drive(Form);
        if (Form->ModalResult() == mrNone) Form->SetModalResult(mrCancel);
    });
    const int32_t Code = Show();
    QCoreApplication::processEvents();  // a dialog that never showed leaves its driver queued
    return Code;
}

// An image control that counts the bitmap-changed messages the dialogs send it.
class TCountingImage : public TPixImage {
public:
    using TPixImage::TPixImage;
    int Changed = 0;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_PIXBITMAPCHANGED) ++Changed;
        TPixImage::WndProc(Message);
    }
};
