// Message dispatch: results, procedure chains, posting order, registered messages, broadcasts,
// the queue hook and exceptions that must not cross the event loop.
#include "platform/win/Messages.h"

#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

TEST(Messages, SendMessageReturnsTheHandlersResult) {
    TMessageLog Log;
    Log.Handlers[WM_USER + 1] = [](HWND, TMessage& M) { M.Result = static_cast<LRESULT>(M.WParam + M.LParam); };
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    EXPECT_EQ(SendMessage(Wnd, WM_USER + 1, 40, 2), 42);
    // The result starts at 99, so reading 2 (1 + 1) afterwards shows that the handler wrote into
    // this very record.
    TMessage Record{WM_USER + 1, 1, 1, 99};
    SendMessageRecord(Wnd, Record);
    EXPECT_EQ(Record.Result, 2);
    // Nobody handles it: the default answer is 0; a dead handle answers 0 too.
    EXPECT_EQ(SendMessage(Wnd, WM_USER + 2, 1, 1), 0);
    EXPECT_EQ(SendMessage(0xFFFF, WM_USER + 1, 40, 2), 0);
}

TEST(Messages, SubclassedProcedureCallsThePreviousOne) {
    TMessageLog Log;
    Log.Handlers[WM_USER] = [](HWND, TMessage& M) { M.Result = 1; };
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);

    std::vector<UINT> HookSaw;
    TWndProc Previous;
    // Previous is captured by reference because it receives its value only when SubclassWindow
    // returns, after the lambda has been built.
    Previous = SubclassWindow(Wnd, [&](TMessage& M) {
        HookSaw.push_back(M.Msg);
        if (M.Msg == WM_USER + 5) {
            M.Result = 5;
            return;
        }
        Previous(M);
        if (M.Msg == WM_USER)
            M.Result += 10;
    });
    ASSERT_TRUE(Previous);
    // Forgets the messages from the window's creation, so that the log below holds only what the
    // hook passed on.
    Log.Messages.clear();
    // The original procedure sets 1, then the hook adds 10 on the way back.
    EXPECT_EQ(SendMessage(Wnd, WM_USER), 11);
    EXPECT_EQ(SendMessage(Wnd, WM_USER + 5), 5);
    EXPECT_EQ(HookSaw, (std::vector<UINT>{WM_USER, WM_USER + 5}));
    // The original procedure saw only what the hook passed on.
    EXPECT_EQ(Log.Ids(Wnd), (std::vector<UINT>{WM_USER}));

    // Putting the saved procedure back unhooks, even from inside the hook itself.
    SubclassWindow(Wnd, [&](TMessage& M) {
        // This replaces the procedure that is running at this moment. The message in hand still
        // has to be passed to Previous, or its result would not be set.
        SubclassWindow(Wnd, Previous);
        Previous(M);
    });
    // Both sends give 1, not 11: Previous is the procedure from before the first hook, so putting
    // it back leaves neither hook in the chain. The first send still runs through the second hook,
    // the next one goes straight to the original.
    EXPECT_EQ(SendMessage(Wnd, WM_USER), 1);
    EXPECT_EQ(SendMessage(Wnd, WM_USER), 1);
    EXPECT_FALSE(SubclassWindow(0xFFFF, Previous));
}

TEST(Messages, PostedMessagesArriveInOrderAndDeadWindowsDropThem) {
    TMessageLog Log;
    TTestWindow A(Log, WS_POPUP, 0, 0, 0, 10, 10);
    TTestWindow B(Log, WS_POPUP, 0, 0, 0, 10, 10);
    TTestWindow Gone(Log, WS_POPUP, 0, 0, 0, 10, 10);
    Log.Messages.clear();
    // Even numbers go to A and odd ones to B, so the check below covers the order across windows
    // and not just within one.
    for (WPARAM I = 0; I < 6; ++I)
        EXPECT_TRUE(PostMessage((I % 2) ? B.Handle : A.Handle, WM_APP + 2000, I, 0));
    // The window is still alive here, so posting succeeds; the message is lost only because the
    // window is destroyed before the loop runs.
    EXPECT_TRUE(PostMessage(Gone, WM_APP + 2000, 100, 0));
    // Nothing arrives before the event loop runs.
    EXPECT_TRUE(Log.Only(WM_APP + 2000).empty());
    DestroyWindow(Gone);
    EXPECT_FALSE(PostMessage(Gone, WM_APP, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return Log.Only(WM_APP + 2000).size() >= 6; }));
    // The wait ends as soon as six messages are in. Running the queue dry gives a stray seventh,
    // the one for the destroyed window, a chance to show up before the count is checked.
    PumpPending();
    const auto Got = Log.Only(WM_APP + 2000);
    ASSERT_EQ(Got.size(), 6u);
    for (WPARAM I = 0; I < 6; ++I) {
        EXPECT_EQ(Got[I].WParam, I);
        EXPECT_EQ(Got[I].Wnd, (I % 2) ? B.Handle : A.Handle);
    }
    EXPECT_EQ(WM_APP + 2000, 0x87D0u);
}

TEST(Messages, PendingMouseMessagesCanBeRemoved) {
    TMessageLog Log;
    TTestWindow A(Log, WS_POPUP, 0, 0, 0, 10, 10);
    Log.Messages.clear();
    PostMessage(A, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    PostMessage(A, WM_APP + 1, 0, 0);
    PostMessage(A, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    RemovePendingMessages(WM_MOUSEFIRST, WM_MOUSELAST);
    // The other messages were handled on the way; the mouse ones are gone for good.
    EXPECT_EQ(Log.Only(WM_APP + 1).size(), 1u);
    PumpPending();
    EXPECT_TRUE(Log.Only(WM_LBUTTONUP).empty());
    EXPECT_TRUE(Log.Only(WM_MOUSEMOVE).empty());
    // The removal affects only what was pending at the time of the call; mouse messages posted
    // later arrive as usual.
    PostMessage(A, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    PumpPending();
    EXPECT_EQ(Log.Only(WM_MOUSEMOVE).size(), 1u);
}

TEST(Messages, OtherThreadsCanPost) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    // The worker gets a copy of the handle, so it touches neither the window object nor the log.
    const HWND Target = Wnd.Handle;
    std::thread Worker([Target] {
        for (WPARAM I = 0; I < 3; ++I)
            PostMessage(Target, WM_USER + 7, I, 0);
    });
    // By now all three messages have been posted, but they are handled only when this thread runs
    // its loop below, so the log is not written from the worker.
    Worker.join();
    ASSERT_TRUE(PumpUntil([&] { return Log.Only(WM_USER + 7).size() == 3; }));
    for (WPARAM I = 0; I < 3; ++I)
        EXPECT_EQ(Log.Only(WM_USER + 7)[I].WParam, I);
}

TEST(Messages, RegisteredMessagesKeepTheirIds) {
    const UINT First = RegisterWindowMessage("LumivexTestMessage");
    EXPECT_GE(First, RegisteredMessageFirst);
    EXPECT_EQ(RegisterWindowMessage("LumivexTestMessage"), First);
    // Names are compared without regard to case.
    EXPECT_EQ(RegisterWindowMessage("lumivextestmessage"), First);
    const UINT Second = RegisterWindowMessage("LumivexOtherMessage");
    EXPECT_NE(Second, First);
    EXPECT_GE(Second, RegisteredMessageFirst);
    // An empty name is refused, and 0 is the answer that says so.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST(Messages, BroadcastReachesEveryChild) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_POPUP, 0, 0, 0, 100, 100);
    TTestWindow A(Log, WS_CHILD, Top, 0, 0, 10, 10);
    TTestWindow B(Log, WS_CHILD, Top, 0, 0, 10, 10);
    TTestWindow GrandChild(Log, WS_CHILD, A, 0, 0, 10, 10);
    Log.Messages.clear();
    TMessage Message{CM_COLORCHANGED, 0, 0, 0};
    BroadcastToChildren(Top, Message);
    std::vector<HWND> Reached;
    for (const auto& M : Log.Only(CM_COLORCHANGED))
        Reached.push_back(M.Wnd);
    // Only direct children are reached, in the order they were created. GrandChild belongs to A,
    // so the broadcast to Top's children passes it by.
    EXPECT_EQ(Reached, (std::vector<HWND>{A, B}));

    Log.Handlers[CM_DIALOGCHAR] = [&](HWND Wnd, TMessage& M) { M.Result = Wnd == A.Handle ? 1 : 0; };
    Log.Messages.clear();
    TMessage Char{CM_DIALOGCHAR, 'x', 0, 0};
    // With the third argument true, the broadcast ends at the first child that answers with
    // something other than 0. A answers 1, so B is not asked and the log holds a single message.
    EXPECT_EQ(BroadcastToChildren(Top, Char, true), 1);
    EXPECT_EQ(Log.Only(CM_DIALOGCHAR).size(), 1u);
}

TEST(Messages, FrameworkMessageIds) {
    EXPECT_EQ(CM_MOUSEENTER, 0xB013u);
    EXPECT_EQ(CM_MOUSELEAVE, 0xB014u);
    EXPECT_EQ(CN_KEYDOWN, 0xBD00u);
    EXPECT_EQ(WM_USER + 103, 0x467u);
}

// Puts a recording handler in place of the global exception handler for the length of a test. It
// captures the fixture, so the saved handler has to be back before the fixture is destroyed.
class TExceptionHook : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = ApplicationExceptionHandler;
        ApplicationExceptionHandler = [this](const std::exception& E) { Reported.push_back(E.what()); };
    }
    void TearDown() override {
        ApplicationExceptionHandler = Saved;
        // A test's queue hook captures that test's local variables by reference, so it must not
        // stay in place for the next test.
        MessageQueueHook = nullptr;
    }
    TApplicationExceptionHandler Saved;
    std::vector<std::string> Reported;
};

TEST_F(TExceptionHook, ExceptionGoesToTheHookAndTheLoopGoesOn) {
    TMessageLog Log;
    Log.Handlers[WM_USER] = [](HWND, TMessage& M) {
        M.Result = 5;
        throw std::runtime_error("handler failed");
    };
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    // The exception is caught during dispatch and handed to the application's handler, so the
    // sender does not see it.
    EXPECT_NO_THROW(SendMessage(Wnd, WM_USER));
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_EQ(Reported[0], "handler failed");

    PostMessage(Wnd, WM_USER);
    PostMessage(Wnd, WM_USER + 1);
    // The second message can arrive only if the loop survived the first one's exception. The
    // reports then number two: one from the sent message and one from the posted one.
    ASSERT_TRUE(PumpUntil([&] { return !Log.Only(WM_USER + 1).empty(); }));
    EXPECT_EQ(Reported.size(), 2u);

    // Not a std::exception.
    Log.Handlers[WM_USER + 2] = [](HWND, TMessage&) { throw 42; };
    // A thrown int carries no text of its own, so the handler receives a std::exception with a
    // fixed message instead.
    SendMessage(Wnd, WM_USER + 2);
    ASSERT_EQ(Reported.size(), 3u);
    EXPECT_EQ(Reported[2], "Unknown exception");
}

TEST_F(TExceptionHook, QueueHookSeesPostedMessagesAndCanTakeThem) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    std::vector<UINT> HookSaw;
    MessageQueueHook = [&](HWND Target, TMessage& M) {
        EXPECT_EQ(Target, Wnd.Handle);
        HookSaw.push_back(M.Msg);
        // Returning true takes the message out of the queue's path, so the window's procedure does
        // not get it; false lets it through.
        return M.Msg == WM_USER + 1;
    };
    Log.Messages.clear();
    PostMessage(Wnd, WM_USER + 1);
    PostMessage(Wnd, WM_USER + 2);
    // Messages arrive in posting order, so once the second is logged the first has already been
    // through the hook.
    ASSERT_TRUE(PumpUntil([&] { return !Log.Only(WM_USER + 2).empty(); }));
    EXPECT_EQ(HookSaw, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_TRUE(Log.Only(WM_USER + 1).empty());
    // Sent messages do not pass the queue.
    SendMessage(Wnd, WM_USER + 3);
    EXPECT_EQ(HookSaw.size(), 2u);
}

} // namespace
