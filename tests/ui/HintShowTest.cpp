/*
 * Drives the application's hint handling through posted mouse moves and checks what reaches the
 * hint window. Most tests first swap in a recording hint class, then build a form with one hinted
 * shape, move the mouse over it and either call ActivateHint or let the pause run out. The handler
 * put on the shape's WindowProc edits the THintInfo, and the outcome is read from the recorder's
 * static fields. Those fields, HintWindowClass and Application outlive a test, so each test resets
 * what it depends on.
 */
#include "TestControls.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "ui/Application.h"

#include "ui/HintWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A hint window of the test's own: it writes down what it is asked to do.
class TRecordingHintWindow : public THintWindow {
public:
    using THintWindow::THintWindow;
    // Static because the window is made through HintWindowClass, so a test has no pointer of its
    // own to ask.
    static inline std::vector<std::string> Shown;
    static inline TRect LastRect;
    static inline int Paints = 0;
    // Not owned, and not reset by TUseRecordingHints: a test that reads it must set it to nullptr
    // first.
    static inline TRecordingHintWindow* Last = nullptr;
    void ActivateHint(TRect Rect, const std::string& AHint) override {
        Last = this;
        Shown.push_back(AHint);
        LastRect = Rect;
        THintWindow::ActivateHint(Rect, AHint);
    }
    // Ten pixels per character and a fixed height, whatever the font or maximum width: "Options"
    // has 7 characters and gives 70 by 18.
    TRect CalcHintRect(int, const std::string& AHint, void*) override {
        return Rect(0, 0, 10 * static_cast<int>(AHint.size()), 18);
    }

protected:
    // Counts only; the base Paint is not called, so no text is drawn.
    void Paint() override { ++Paints; }
};

// Lets Answer fill in every CM_HINTSHOW the control gets, after the control's own handling.
void AnswerHintShow(TControl* Control, std::function<void(THintInfo& Info, TMessage& Message)> Answer) {
    // Held by value in the new procedure, so it stays callable after this function returns. What
    // Answer captures by reference must be alive whenever a CM_HINTSHOW arrives.
    TWndProc Previous = Control->WindowProc;
    Control->WindowProc = [Previous, Answer](TMessage& Message) {
        Previous(Message);
        // LParam points to the sender's own THintInfo, so edits made here go back to it. Running
        // after Previous lets Answer override the text and Result that the control set.
        if (Message.Msg == CM_HINTSHOW) Answer(*reinterpret_cast<THintInfo*>(Message.LParam), Message);
    };
}

// Puts the recording hint window in place for one test.
struct TUseRecordingHints {
    TUseRecordingHints() {
        TRecordingHintWindow::Shown.clear();
        TRecordingHintWindow::Paints = 0;
        // The class is swapped while hints are off, and the destructor follows the same order to
        // put the plain THintWindow back.
        Application->SetShowHint(false);
        HintWindowClass = [](TComponent* AOwner) { return new TRecordingHintWindow(AOwner); };
        Application->SetShowHint(true);
    }
    ~TUseRecordingHints() {
        Application->SetShowHint(false);
        HintWindowClass = [](TComponent* AOwner) { return new THintWindow(AOwner); };
        Application->SetShowHint(true);
    }
};

// The shape covers client x 10 to 109 and y 10 to 49, so {25, 30} is on it and {150, 80} is on the
// bare form. The form owns the shape.
TTestShape* AddHintShape(TForm* Form) {
    Form->SetBounds(0, 0, 200, 100);
    auto* Shape = new TTestShape(Form);
    Shape->SetParent(Form);
    Shape->SetBounds(10, 10, 100, 40);
    // The part before the bar is the hint window's text; the part after it is what
    // Application->Hint() gives.
    Shape->SetHint("Options|Shows the options");
    Shape->SetShowHint(true);
    return Shape;
}

// Moves the mouse to the form's client point, as the message loop sees it.
TPoint MoveMouse(TForm* Form, TPoint Client) {
    // ClientToScreen changes P in place. Client stays as it was for the message, and the screen
    // point is returned for ActivateHint.
    TPoint P = Client;
    ClientToScreen(Form->Handle(), P);
    SetCursorPos(P.X, P.Y);
    PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Client.X, Client.Y));
    Application->ProcessMessages();
    return P;
}

} // namespace

// CM_HINTSHOW reaches the control before its hint shows: the handler sees where the mouse is
// and may change the text or show none.
TEST(HintShow, HandlerChangesOrSuppressesTheHint) {
    TUseRecordingHints Hints;
    struct TCase { bool Veto; const char* NewText; bool Shown; };
    // In order: text left alone, text replaced, hint vetoed through Result, and text emptied,
    // which also shows nothing.
    for (const TCase C : {TCase{false, nullptr, true}, TCase{false, "Close", true}, TCase{true, nullptr, false},
                          TCase{false, "", false}}) {
        TRecordingHintWindow::Shown.clear();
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
        AnswerHintShow(Shape, [&](THintInfo& Info, TMessage& Message) {
            ++Calls;
            // Copied before the edit below, so Seen keeps the text the handler was offered.
            Seen = Info;
            if (C.NewText) Info.HintStr = C.NewText;
            Message.Result = C.Veto ? 1 : 0;
        });
        Application->CancelHint();
        Application->SetHintPause(0);
        PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 30));
        // Stops as soon as the handler has been called, and after 100 turns at most.
        for (int I = 0; I < 100 && Calls == 0; ++I) Application->HandleMessage();
        // Set back before the assertions, since a failed ASSERT leaves the test at once and
        // Application is shared.
        Application->SetHintPause(500);
        ASSERT_EQ(Calls, 1);
        EXPECT_EQ(Seen.HintControl, Shape);
        EXPECT_EQ(Seen.HintStr, "Options");
        // Relative to the shape: client (25, 30) less its origin (10, 10).
        EXPECT_EQ(Seen.CursorPos, TPoint(15, 20));
        // The text shown is the handler's; a vetoed hint does not show its own text.
        const std::string Expected = C.NewText ? C.NewText : "Options";
        if (C.Shown) {
            ASSERT_FALSE(TRecordingHintWindow::Shown.empty());
            EXPECT_EQ(TRecordingHintWindow::Shown.back(), Expected);
        } else {
            EXPECT_TRUE(TRecordingHintWindow::Shown.empty());
        }
        Application->CancelHint();
    }
}

TEST(HintShow, HintWindowClassMakesTheWindowThatSizesPlacesAndPaintsTheHint) {
    TUseRecordingHints Hints;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    AddHintShape(Form.get());
    Form->Show();
    const TPoint P = MoveMouse(Form.get(), {25, 30});
    Application->ActivateHint(P);
    ASSERT_EQ(TRecordingHintWindow::Shown, std::vector<std::string>{"Options"});
    // Below the cursor, as large as CalcHintRect says.
    EXPECT_EQ(TRecordingHintWindow::LastRect, Bounds(P.X, P.Y + 20, 70, 18));
    Application->ProcessMessages();
    EXPECT_GT(TRecordingHintWindow::Paints, 0);
    Application->CancelHint();
}

TEST(HintShow, CursorRectGivesOneControlAHintPerArea) {
    TUseRecordingHints Hints;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TTestShape* Shape = AddHintShape(Form.get());
    int Asked = 0;
    AnswerHintShow(Shape, [&](THintInfo& Info, TMessage&) {
        ++Asked;
        // CursorPos is relative to the shape: form x 20 and 45 become 10 and 35, on the left,
        // while 80 becomes 70, on the right.
        const bool Left = Info.CursorPos.X < 50;
        Info.CursorRect = Left ? Rect(0, 0, 50, 40) : Rect(50, 0, 100, 40);
        Info.HintStr = Left ? "Left" : "Right";
    });
    Form->Show();
    Application->ActivateHint(MoveMouse(Form.get(), {20, 20}));
    EXPECT_EQ(TRecordingHintWindow::Shown, std::vector<std::string>{"Left"});
    // Inside the same area the hint holds.
    MoveMouse(Form.get(), {45, 30});
    EXPECT_EQ(Application->HintControl(), Shape);
    EXPECT_EQ(Asked, 1);
    // Into the other area: the hint goes and the control is asked again.
    Application->ActivateHint(MoveMouse(Form.get(), {80, 20}));
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(TRecordingHintWindow::Shown, (std::vector<std::string>{"Left", "Right"}));
    Application->CancelHint();
}

TEST(HintShow, ReshowTimeoutAsksAgain) {
    // Declared first so that it is destroyed last, after the form and the hint settings.
    TManualTime Time;
    TUseRecordingHints Hints;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    TTestShape* Shape = AddHintShape(Form.get());
    int Asked = 0;
    AnswerHintShow(Shape, [&](THintInfo& Info, TMessage&) {
        Info.HintStr = "Value " + std::to_string(++Asked);
        Info.ReshowTimeout = 1;
    });
    Form->Show();
    Application->ActivateHint(MoveMouse(Form.get(), {20, 20}));
    // ActivateHint accounts for the first ask, so the reshow timeout has to bring two more within
    // ten steps.
    for (int I = 0; I < 10 && Asked < 3; ++I) {
        Time.Advance(1);
        Application->ProcessMessages();
    }
    EXPECT_GE(Asked, 3);
    EXPECT_EQ(TRecordingHintWindow::Shown.back(), "Value " + std::to_string(Asked));
    Application->CancelHint();
}

// The hint of a control goes with its window, however the window goes; a hint still waiting for
// its pause never shows once its window has gone.
TEST(HintShow, AHintGoesWithItsWindow) {
    TManualTime Time;
    TUseRecordingHints Hints;
    const struct {
        const char* Name;
        void (*Gone)(TForm*);
    } Ways[] = {
        {"closed", [](TForm* F) { F->Close(); }},
        {"hidden", [](TForm* F) { F->Hide(); }},
    };
    for (const auto& Way : Ways) {
        SCOPED_TRACE(Way.Name);
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        AddHintShape(Form.get());
        Form->Show();
        // Cleared each round, or the window of the round before would satisfy the check below.
        TRecordingHintWindow::Last = nullptr;
        Application->ActivateHint(MoveMouse(Form.get(), {25, 30}));
        ASSERT_NE(TRecordingHintWindow::Last, nullptr);
        ASSERT_TRUE(IsWindowVisible(TRecordingHintWindow::Last->Handle()));
        Way.Gone(Form.get());
        EXPECT_FALSE(IsWindowVisible(TRecordingHintWindow::Last->Handle()));
        EXPECT_EQ(Application->HintControl(), nullptr);

        Form->Show();
        TRecordingHintWindow::Shown.clear();
        // Leaves the shape first so that the next move enters it afresh. ActivateHint is not
        // called, so the hint is still waiting for its pause when the window goes.
        MoveMouse(Form.get(), {150, 80});
        MoveMouse(Form.get(), {25, 30});
        Way.Gone(Form.get());
        // One past the pause, when a hint still waiting would be due.
        Time.Advance(Application->HintPause() + 1);
        Application->ProcessMessages();
        EXPECT_TRUE(TRecordingHintWindow::Shown.empty());
        Application->CancelHint();
    }
}

TEST(HintShow, LongHintOfTheControlUnderTheMouse) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    AddHintShape(Form.get());
    Form->Show();
    // Starts from an empty hint, so entering the shape is a change and raises the first event.
    Application->SetHint("");
    std::vector<std::string> Seen;
    Application->OnHint = [&](TObject*) { Seen.push_back(Application->Hint()); };
    MoveMouse(Form.get(), {20, 20});
    MoveMouse(Form.get(), {30, 20});  // no change, no event
    MoveMouse(Form.get(), {150, 80});
    // The handler refers to the local Seen, so it must be taken off before the test ends.
    Application->OnHint = nullptr;
    Application->CancelHint();
    EXPECT_EQ(Seen, (std::vector<std::string>{"Shows the options", ""}));
}
