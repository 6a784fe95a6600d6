// New desktop colours and fonts reach every control of a form.
#include "platform/win/Window.h"
#include "ui/Controls.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The form holds a panel, a panel within it and a shape within that, so a change sent to the
// form's window has three levels to go down.
TEST(DesktopChange, ColoursAndFontsReachEveryControlOnce) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Outer = new TPanel(Form.get());
    Outer->SetParent(Form.get());
    auto* Inner = new TPanel(Form.get());
    Inner->SetParent(Outer);
    auto* Shape = new TShape(Form.get());
    Shape->SetParent(Inner);
    Form->HandleNeeded();

    std::vector<std::pair<TControl*, UINT>> Heard;
    for (TControl* C : std::vector<TControl*>{Outer, Inner, Shape}) {
        TWndProc Old = C->WindowProc;
        // C and Old are captured by value because both end with their turn of the loop. The hook
        // notes the message, then hands it on so the control's normal handling still runs.
        C->WindowProc = [&Heard, C, Old](TMessage& M) {
            if (M.Msg == CM_SYSCOLORCHANGE || M.Msg == CM_SYSFONTCHANGED) Heard.emplace_back(C, M.Msg);
            Old(M);
        };
    }
    QEvent Palette(QEvent::ApplicationPaletteChange);
    QApplication::sendEvent(GetWindowWidget(Form->Handle()), &Palette);
    // Comparing whole lists checks order and number too: a control told twice would add a fourth
    // entry and fail.
    const std::vector<std::pair<TControl*, UINT>> Colours{
        {Outer, CM_SYSCOLORCHANGE}, {Inner, CM_SYSCOLORCHANGE}, {Shape, CM_SYSCOLORCHANGE}};
    EXPECT_EQ(Heard, Colours);

    // Without this the colour entries would still stand before the font ones.
    Heard.clear();
    QEvent Font(QEvent::ApplicationFontChange);
    QApplication::sendEvent(GetWindowWidget(Form->Handle()), &Font);
    const std::vector<std::pair<TControl*, UINT>> Fonts{
        {Outer, CM_SYSFONTCHANGED}, {Inner, CM_SYSFONTCHANGED}, {Shape, CM_SYSFONTCHANGED}};
    EXPECT_EQ(Heard, Fonts);
}

}  // namespace
