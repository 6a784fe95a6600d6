// Escape closes each dialog that has a Cancel or Close button, as that button does.
#include "../support/KeyPress.h"
#include "app/About.h"
#include "app/AddVidClps.h"
#include "app/CopyImg.h"
#include "app/FindFile.h"
#include "app/NewImage.h"
#include "app/Propert1.h"
#include "app/ReSize.h"
#include "ui/StdCtrlsPushButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Make returns a new dialog that the caller has to own. Holding a function instead of a form means
// that no dialog is built until a test asks for it.
struct TDialogCase {
    const char* Name;
    std::function<TForm*()> Make;
};

// The first two rows must stay About and Find, because EscapeClosesFindAndAbout picks them by
// index.
const TDialogCase Dialogs[] = {
    {"About", [] { return new TAbout1(nullptr); }},
    {"Find", [] { return new TFindFile1(nullptr); }},
    {"Create New Image", [] { return new TNewImage1(nullptr); }},
    {"File Properties", [] { return new TProperties1(nullptr); }},
    {"Resize", [] { return new TReSize1(nullptr); }},
    {"Join Video Clips", [] { return new TAddVidClps1(nullptr); }},
};

TEST(DialogEscape, EveryCancelButtonAnswersEscape) {
    for (const TDialogCase& C : Dialogs) {
        SCOPED_TRACE(C.Name);
        std::unique_ptr<TForm> Dialog(C.Make());
        // Counts the matching buttons, so that a dialog whose captions no longer match fails
        // instead of passing with nothing checked.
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
        // The key goes to whatever holds the focus, not to the dialog directly, so this also
        // covers the way from the focused control to the Cancel button.
        PressKeyInFocus(Qt::Key_Escape, "\x1b");
        EXPECT_FALSE(Dialog->Visible());
    }
}

// A window with no Cancel button closes on Escape too.
TEST(DialogEscape, EscapeClosesTheCopiedAreaWindow) {
    std::unique_ptr<TForm> Window(new TCopyImg1(nullptr));
    Window->Show();
    ASSERT_TRUE(Window->Visible());
    PressKeyInFocus(Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(Window->Visible());
}

}  // namespace
