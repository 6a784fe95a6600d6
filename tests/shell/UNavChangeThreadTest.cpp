#include "shell/UNavChangeThread.h"
#include "shell/UNavShConsts.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fstream>
#include <vector>

namespace {

// A window that records the messages it gets.
struct TRecorder {
    std::vector<TMessage> Got;
    HWND Wnd = 0;
    explicit TRecorder(UINT Wanted) {
        TCreateWindowParams Params;
        Params.ClassName = "TRecorder";
        Params.WndProc = [this, Wanted](TMessage& M) {
            if (M.Msg == Wanted) Got.push_back(M);
            else DefWindowProc(Wnd, M);
        };
        Params.HandleCreated = [this](HWND H) { Wnd = H; };
        CreateWindowEx(Params);
    }
    ~TRecorder() { DestroyWindow(Wnd); }
};

// Runs the event loop until Done holds, for at most a generous time.
template <class F> bool PumpUntil(F Done) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done() && Timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

} // namespace

TEST(NavChangeThread, PostsChangeNoticesWithTheSlot) {
    QTemporaryDir Dir;
    TRecorder Owner(NAVWM_CHANGENOTIFY);
    ASSERT_NE(Owner.Wnd, 0u);
    TChangeHandlerThread Thread(Owner.Wnd, NAVWM_CHANGENOTIFY);
    int Slot = -1;
    ASSERT_TRUE(Thread.AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 0);
    std::ofstream(Dir.path().toStdString() + "/new.txt") << "x";
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Got.empty(); }));
    EXPECT_EQ(Owner.Got[0].WParam, 0u);
    EXPECT_EQ(Owner.Got[0].LParam, 0);
    // Watching another folder after removing all: slot 0 again.
    Thread.RemoveAllChangeHandlers();
    QTemporaryDir Other;
    ASSERT_TRUE(Thread.AddChangeHandler(Other.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 0);
    EXPECT_FALSE(Thread.AddChangeHandler("", FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_FALSE(Thread.AddChangeHandler(Dir.path().toStdString() + "/missing", FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
}

TEST(NavChangeThread, SixtyFourthHandleIsRefused) {
    QTemporaryDir Dir;
    TChangeHandlerThread Thread(0, NAVWM_CHANGENOTIFY);
    int Slot = -1;
    for (int I = 0; I < TChangeHandlerThread::SlotCount; ++I) {
        ASSERT_TRUE(Thread.AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false)) << I;
        EXPECT_EQ(Slot, I);
    }
    EXPECT_FALSE(Thread.AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    Thread.RemoveChangeHandler(5);
    ASSERT_TRUE(Thread.AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 5);
}

namespace {

std::vector<std::pair<int, WPARAM>> GRelayCalls;

void FirstHandler(void* Control, TMessage& M) {
    GRelayCalls.push_back({*static_cast<int*>(Control), M.WParam});
    throw Exception("first failed");
}

void SecondHandler(void* Control, TMessage& M) { GRelayCalls.push_back({*static_cast<int*>(Control), M.WParam}); }

} // namespace

TEST(NavChangeThread, DeviceRelayCallsEveryRegisteredControl) {
    auto* Relay = TNavDeviceChangeHandler::Instance();
    EXPECT_EQ(Relay, TNavDeviceChangeHandler::Instance());
    int A = 1, B = 2;
    Relay->Register(FirstHandler, &A);
    Relay->Register(SecondHandler, &B);
    Relay->Unregister(SecondHandler, &A); // no such entry
    EXPECT_EQ(Relay->Count(), 2);
    std::vector<std::string> Reported;
    const auto Saved = ApplicationExceptionHandler;
    ApplicationExceptionHandler = [&](const std::exception& E) { Reported.push_back(E.what()); };
    GRelayCalls.clear();
    PostMessage(Relay->Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_TRUE(PumpUntil([] { return GRelayCalls.size() == 2; }));
    EXPECT_EQ(GRelayCalls, (std::vector<std::pair<int, WPARAM>>{{1, DBT_DEVICEARRIVAL}, {2, DBT_DEVICEARRIVAL}}));
    EXPECT_EQ(Reported, (std::vector<std::string>{"first failed"}));
    Relay->Unregister(FirstHandler, &A);
    Relay->Unregister(SecondHandler, &B);
    EXPECT_EQ(Relay->Count(), 0);
    ApplicationExceptionHandler = Saved;
    TNavDeviceChangeHandler::FreeInstance();
}
