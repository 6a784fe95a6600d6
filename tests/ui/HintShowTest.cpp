#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/Application.h"

#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

// CM_HINTSHOW reaches the control before its hint shows: the handler sees where the mouse is
// and may change the text or show none.
TEST(HintShow, HandlerChangesOrSuppressesTheHint) {
    struct TCase { bool Veto; const char* NewText; bool Shown; };
    for (const TCase C : {TCase{false, nullptr, true}, TCase{false, "Close", true}, TCase{true, nullptr, false},
                          TCase{false, "", false}}) {
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        Form->SetBounds(0, 0, 200, 100);
        auto* Shape = new TTestShape(Form.get());
        Shape->SetParent(Form.get());
        Shape->SetBounds(10, 10, 40, 40);
        Shape->SetHint("Options|Shows the options");
        Shape->SetShowHint(true);
        Form->Show();
        TPoint Screen{25, 30};
        ClientToScreen(Form->Handle(), Screen);
        SetCursorPos(Screen.X, Screen.Y);
        int Calls = 0;
        THintInfo Seen;
        TWndProc Previous = Shape->WindowProc;
        Shape->WindowProc = [&, Previous](TMessage& Message) {
            Previous(Message);
            if (Message.Msg != CM_HINTSHOW) return;
            ++Calls;
            auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
            Seen = *Info;
            if (C.NewText) Info->HintStr = C.NewText;
            Message.Result = C.Veto ? 1 : 0;
        };
        Application->CancelHint();
        Application->SetHintPause(0);
        PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 30));
        for (int I = 0; I < 100 && Calls == 0; ++I) Application->ProcessMessages();
        Application->SetHintPause(500);
        ASSERT_EQ(Calls, 1);
        EXPECT_EQ(Seen.HintControl, Shape);
        EXPECT_EQ(Seen.HintStr, "Options");
        EXPECT_EQ(Seen.CursorPos, TPoint(15, 20));
        // The text shown is the handler's; a vetoed hint does not show its own text.
        const std::string Expected = C.NewText ? C.NewText : "Options";
        if (C.Shown) {
            for (int I = 0; I < 100 && QToolTip::text().toStdString() != Expected; ++I) Application->ProcessMessages();
            EXPECT_EQ(QToolTip::text().toStdString(), Expected);
        } else {
            EXPECT_NE(QToolTip::text().toStdString(), "Options");
        }
        Application->CancelHint();
    }
}
