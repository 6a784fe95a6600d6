// Escape closes each dialog that has a Cancel or Close button, as that button does.
#include "app/About.h"
#include "app/AddVidClps.h"
#include "app/FindFile.h"
#include "app/NewImage.h"
#include "app/Propert1.h"
#include "app/ReSize.h"
#include "platform/win/Input.h"
#include "ui/StdCtrlsPushButton.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct TDialogCase {
    const char* Name;
    std::function<TForm*()> Make;
};

const TDialogCase Dialogs[] = {
    {"About", [] { return new TAbout1(nullptr); }},
    {"Find", [] { return new TFindFile1(nullptr); }},
    {"Create New Image", [] { return new TNewImage1(nullptr); }},
    {"File Properties", [] { return new TProperties1(nullptr); }},
    {"Resize", [] { return new TReSize1(nullptr); }},
    {"Join Video Clips", [] { return new TAddVidClps1(nullptr); }},
};

// Escape pressed and released in the window that has the keyboard.
void PressEscape() {
    QWidget* Focused = GetWindowWidget(GetFocus());
    ASSERT_NE(Focused, nullptr);
    for (QEvent::Type Type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent Key(Type, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QApplication::sendEvent(Focused, &Key);
    }
}

TEST(DialogEscape, EveryCancelButtonAnswersEscape) {
    for (const TDialogCase& C : Dialogs) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Dialog(C.Make());
        int Buttons = 0;
        for (int I = 0; I < Dialog->ComponentCount(); ++I)
            if (auto* B = dynamic_cast<TButton*>(Dialog->Components(I)); B && (B->Caption() == "Cancel" || B->Caption() == "Close")) {
                ++Buttons;
                EXPECT_TRUE(B->Cancel()) << B->Name();
            }
        EXPECT_GT(Buttons, 0);
    }
}

TEST(DialogEscape, EscapeClosesFindAndAbout) {
    for (const TDialogCase& C : {Dialogs[0], Dialogs[1]}) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Dialog(C.Make());
        Dialog->Show();
        ASSERT_TRUE(Dialog->Visible());
        PressEscape();
        EXPECT_FALSE(Dialog->Visible());
    }
}

}  // namespace
