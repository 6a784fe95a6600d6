/*
 * Drives real forms and controls through their events and checks what the application object does
 * around them: closing, modal loops, exceptions in handlers, keyboard handling and message boxes.
 * Clicks are posted when they must wait for an event loop and sent when the result is checked
 * straight after. Message boxes are answered by a process-wide hook, so no test waits for a user,
 * and the requests the hook keeps serve as evidence. The tests share the global Application and
 * Screen, so a form, hook or handler left behind by one would be seen by the next.
 */
#include "TestControls.h"

#include "platform/win/Window.h"
#include "ui/MessageDialogs.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// Answers every message box with the first answer it offers and keeps the requests.
class TBoxRecorder {
public:
    // The hook captures this, so the recorder has to stay at one address and outlive every message
    // box shown while it is installed.
    TBoxRecorder() {
        SetMessageBoxHook([this](const TMessageBoxRequest& R) {
            Requests.push_back(R);
            // An Answer of 0 means "take the first button offered". That path calls front(), so a
            // request must then offer at least one result.
            return Answer ? Answer : R.Results.front();
        });
    }
    // Takes the hook out again, because its captured pointer ends with this object.
    ~TBoxRecorder() { SetMessageBoxHook(nullptr); }
    std::vector<TMessageBoxRequest> Requests;
    int Answer = 0;
};

// Watches a component and tells when it is freed.
class TWatcher : public TComponent {
public:
    // Asks the watched component to report its own end. Without this registration Notification
    // would not hear of a component that the watcher does not own.
    explicit TWatcher(TComponent* Watched) : TComponent(nullptr), Target(Watched) {
        Watched->FreeNotification(this);
    }
    // Becomes null once the watched component is freed, so a test can ask whether a form still
    // exists without touching the form's memory.
    TComponent* Target;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Compares the address as well as the operation, since a removal notice can concern some
        // other component.
        if (Operation == opRemove && AComponent == Target) Target = nullptr;
    }
};

} // namespace

TEST(Form, LifeCycleEventsInOrder) {
    std::vector<std::string> Log;
    // Held by a plain pointer because OnClose answers caFree: the form deletes itself, and a smart
    // pointer would delete it a second time.
    auto* Form = new TForm(nullptr);
    Form->OnCreate = [&](TObject*) { Log.push_back("create"); };
    Form->OnShow = [&](TObject*) { Log.push_back("show"); };
    Form->OnActivate = [&](TObject*) { Log.push_back("activate"); };
    Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
        Log.push_back("closequery");
        // The log itself counts the requests. At the first one it holds create, show, activate and
        // closequery, so 4 > 4 refuses; the second makes it 5 and the close goes through.
        CanClose = Log.size() > 4; // the first request is refused
    };
    Form->OnClose = [&](TObject*, TCloseAction& Action) {
        Log.push_back("close");
        Action = caFree;
    };
    Form->OnDestroy = [&](TObject*) { Log.push_back("destroy"); };
    TWatcher Watch(Form);
    // Called by hand after the handlers are assigned. An event raised inside the constructor would
    // have found OnCreate still empty.
    Form->AfterConstruction();
    Form->Show();
    EXPECT_TRUE(Form->Active());
    EXPECT_EQ(Screen->ActiveForm(), Form);
    Form->Close(); // refused
    EXPECT_TRUE(Form->Visible());
    Form->Close();
    // The form goes from the event loop, after the handler that closed it.
    ASSERT_NE(Watch.Target, nullptr);
    // The pending deletion happens here. From this point Form dangles, and only Watch and Log may
    // be read.
    Application->ProcessMessages();
    EXPECT_EQ(Watch.Target, nullptr);
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "show", "activate", "closequery", "closequery",
                                             "close", "destroy"}));
}

TEST(Form, CreateFormMakesTheFirstOneMain) {
    // Becoming the main form depends on there being none yet, so a main form left over from an
    // earlier test has to stop this one at once.
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* A = nullptr;
    TForm* B = nullptr;
    Application->CreateForm(A);
    Application->CreateForm(B);
    EXPECT_EQ(Application->MainForm(), A);
    EXPECT_EQ(A->Owner(), Application);
    // A lower bound, as the screen may also list forms made elsewhere.
    EXPECT_GE(Screen->FormCount(), 2);
    // B goes first, so that the main form disappears only with A. Freeing it clears MainForm but
    // does not end the application, as the last check shows.
    B->Free();
    A->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_FALSE(Application->Terminated());
}

TEST(Form, ShowModalReturnsModalResultWithOtherFormsDisabled) {
    std::unique_ptr<TForm> Other(new TForm(nullptr));
    Other->Show();
    std::unique_ptr<TForm> Dialog(new TForm(nullptr));
    auto* Ok = new TTestButton(Dialog.get());
    Ok->SetParent(Dialog.get());
    Ok->ModalResult = mrYes;
    int Queries = 0;
    // Starts as true, so a false at the end proves both that the timer ran and that the other form
    // was disabled at that moment.
    bool OtherEnabledDuring = true;
    auto QueueClick = [&] {
        // Posted, not sent: the messages wait in the queue until the modal loop takes them,
        // whereas a sent click would run inside OnShow or OnCloseQuery.
        PostMessage(Ok->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessage(Ok->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    // Once shown, a queued click on the button sets the modal result: the first time the
    // close is refused (and another click queued) and the loop goes on, then the dialog closes.
    Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) {
        // The first query gives 1 > 1, a refusal, and the second 2 > 1. A refusal has to queue a
        // new click, or the modal loop would wait forever.
        CanClose = ++Queries > 1;
        if (!CanClose) QueueClick();
    };
    Dialog->OnShow = [&](TObject*) {
        QueueClick();
        // A zero timer fires only when control is back in an event loop, which here is the modal
        // one, after OnShow has returned.
        QTimer::singleShot(0, [&] { OtherEnabledDuring = IsWindowEnabled(Other->Handle()) != 0; });
    };
    EXPECT_EQ(Dialog->ShowModal(), mrYes);
    EXPECT_EQ(Queries, 2);
    EXPECT_FALSE(OtherEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(Other->Handle()));
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_FALSE(Dialog->Modal());
    EXPECT_THROW(Other->ShowModal(), EInvalidOperation); // already visible
}

TEST(Form, ExceptionInHandlerIsReportedAndTheProgramGoesOn) {
    TBoxRecorder Boxes;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(0, 0, 50, 50);
    Form->Show();
    int Clicks = 0;
    Box->OnClick = [&](TObject*) {
        if (++Clicks == 1) throw EConvertError("Boom");
    };
    // Both clicks are queued before any is handled. The first throws, so a count of 2 shows that
    // the loop survived and went on to the next message.
    for (int I = 0; I < 2; ++I) {
        PostMessage(Box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessage(Box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    Application->ProcessMessages();
    EXPECT_EQ(Clicks, 2);
    ASSERT_EQ(Boxes.Requests.size(), 1u);
    // The report adds the full stop that the exception's message lacks.
    EXPECT_EQ(Boxes.Requests[0].Text, "Boom.");
    EXPECT_EQ(Boxes.Requests[0].Caption, Application->Title());
    // 0xF0 keeps the icon bits of the flags and drops the button bits.
    EXPECT_EQ(Boxes.Requests[0].Flags & 0xF0, MB_ICONSTOP);

    // OnException takes the report instead; EAbort is silent.
    std::string Seen;
    Application->OnException = [&](TObject*, const Exception& E) { Seen = E.Message(); };
    Box->OnClick = [&](TObject*) { throw Exception("Handled elsewhere"); };
    SendMessage(Box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(Box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Seen, "Handled elsewhere");
    // Removed before the next throw for two reasons: the handler refers to the local Seen, and
    // with it in place a reported EAbort would not reach the box recorder.
    Application->OnException = nullptr;
    Box->OnClick = [&](TObject*) { throw EAbort("quiet"); };
    SendMessage(Box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessage(Box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Still the one box from "Boom": neither the exception given to OnException nor the EAbort
    // added another.
    EXPECT_EQ(Boxes.Requests.size(), 1u);
}

// An exception of the standard library that reaches the event loop is told in the program's words,
// never with its own text.
TEST(Form, AStandardExceptionIsReportedInTheProgramsWords) {
    TBoxRecorder Boxes;
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Box = new TTestBox(Form.get());
    Box->SetParent(Form.get());
    Box->SetBounds(0, 0, 50, 50);
    Form->Show();
    // Pairs a throwing function with the text the user should read. The last two rows share the
    // general message: a plain runtime_error, and an int, which a handler for std::exception would
    // not catch.
    const struct {
        std::function<void()> Throw;
        const char* Told;
    } Cases[] = {
        {[] { throw std::bad_alloc(); }, "There is not enough memory to finish what you asked for."},
        {[] { throw std::length_error("basic_string::_M_create"); },
         "What you asked for could not be finished: it is too large to be held in memory."},
        {[] { throw std::out_of_range("stoi"); },
         "What you asked for could not be finished: a number or a place in the data is not valid."},
        {[] { throw std::system_error(ENOSPC, std::generic_category(), "write"); },
         "What you asked for could not be finished: the disk is full."},
        {[] { throw std::runtime_error("vector::_M_realloc_insert"); },
         "What you asked for could not be finished: the program met a fault of its own."},
        {[] { throw 42; }, "What you asked for could not be finished: the program met a fault of its own."},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Told);
        // Emptied on each pass, so that the count of one below belongs to this case alone.
        Boxes.Requests.clear();
        Box->OnClick = [&](TObject*) { Case.Throw(); };
        SendMessage(Box->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(Box->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ASSERT_EQ(Boxes.Requests.size(), 1u);
        EXPECT_EQ(Boxes.Requests[0].Text, Case.Told);
        EXPECT_EQ(Boxes.Requests[0].Flags & 0xF0, MB_ICONSTOP);
    }
}

TEST(Form, EnterEscapeAcceleratorsAndTab) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    auto* Edit = new TTestBox(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(8, 8, 100, 20);
    auto* Other = new TTestBox(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(8, 40, 100, 20);
    auto* Ok = new TTestButton(Form.get());
    Ok->SetParent(Form.get());
    Ok->SetCaption("&OK");
    Ok->Default = true;
    auto* Cancel = new TTestButton(Form.get());
    Cancel->SetParent(Form.get());
    Cancel->SetCaption("&Cancel");
    Cancel->Cancel = true;
    Cancel->SetTabStop(false);
    std::vector<std::string> Log;
    Ok->OnClick = [&](TObject*) { Log.push_back("ok"); };
    Cancel->OnClick = [&](TObject*) { Log.push_back("cancel"); };
    Edit->OnExit = [&](TObject*) { Log.push_back("exit edit"); };
    Other->OnEnter = [&](TObject*) { Log.push_back("enter other"); };
    Form->Show();
    EXPECT_EQ(Form->ActiveControl(), Edit); // the first in tab order
    EXPECT_EQ(GetFocus(), Edit->Handle());

    // Focus is in Edit throughout, yet Return clicks the Default button and Escape the Cancel one.
    // With Alt+C and Alt+O matching the captions' ampersands, the log reads ok, cancel, cancel,
    // ok.
    SendKey(Qt::Key_Return, Qt::NoModifier, "\r");
    SendKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    SendKey(Qt::Key_C, Qt::AltModifier, "c");
    SendKey(Qt::Key_O, Qt::AltModifier, "o");
    SendKey(Qt::Key_X, Qt::AltModifier, "x"); // no control carries it
    EXPECT_EQ(Log, (std::vector<std::string>{"ok", "cancel", "cancel", "ok"}));

    Log.clear();
    SendKey(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Form->ActiveControl(), Other);
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(Log, (std::vector<std::string>{"exit edit", "enter other"}));
    SendKey(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Form->ActiveControl(), Ok); // Cancel has no tab stop
    SendKey(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Form->ActiveControl(), Edit); // around again

    // KeyPreview: the form sees keys first and can take them.
    WORD Seen = 0;
    Form->SetKeyPreview(true);
    Form->OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
        Seen = Key;
        // Setting Key to 0 consumes the key. Focus is back on Edit, where Return would otherwise
        // click Ok and put "ok" in the log.
        if (Key == VK_RETURN) Key = 0;
    };
    Log.clear();
    SendKey(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Seen, VK_RETURN);
    EXPECT_TRUE(Log.empty());
    // Key presses reach the focused control's OnKeyPress.
    char Pressed = 0;
    Edit->OnKeyPress = [&](TObject*, char& Key) { Pressed = Key; };
    // The form's preview handler sees this key too but leaves it unchanged, so it travels on to
    // Edit.
    SendKey(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Pressed, 'a');
}

TEST(MessageDialogs, HookAnswersEveryKind) {
    TBoxRecorder Boxes;
    // The second of the two buttons, so the result cannot be mistaken for the recorder's default
    // of the first.
    Boxes.Answer = IDNO;
    EXPECT_EQ(MessageBox("Delete?", "Confirm delete", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Back to the first offered result, which for mbYesNoCancel is mrYes.
    Boxes.Answer = 0;
    EXPECT_EQ(MessageDlg("Save changes?", mtConfirmation, mbYesNoCancel), mrYes);
    ShowMessage("Done");
    ASSERT_EQ(Boxes.Requests.size(), 3u);
    EXPECT_EQ(Boxes.Requests[0].Kind, TMessageBoxRequest::MessageBoxCall);
    EXPECT_EQ(Boxes.Requests[0].Results, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(Boxes.Requests[0].Caption, "Confirm delete");
    // No caption was passed for this one: it comes from the dialog type mtConfirmation, as does
    // the question icon in Flags.
    EXPECT_EQ(Boxes.Requests[1].Caption, "Confirm");
    EXPECT_EQ(Boxes.Requests[1].Results, (std::vector<int>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(Boxes.Requests[1].Flags, MB_ICONQUESTION);
    EXPECT_EQ(Boxes.Requests[2].Kind, TMessageBoxRequest::ShowMessageCall);
    EXPECT_EQ(Boxes.Requests[2].Caption, Application->Title());
    EXPECT_EQ(Boxes.Requests[2].Text, "Done");
}
