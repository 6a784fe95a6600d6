// The hand-driven clock: tick count, date, window timers and the cursor position.
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "rtl/DateTime.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Logs each WM_TIMER with the tick count read inside the handler, which shows the time the clock
// stood at during the call and not just where the advance ended.
struct TManualTimeTest : ::testing::Test {
    TMessageLog Log;
    // (timer id, tick count when it fired)
    std::vector<std::pair<WPARAM, uint64_t>> Fired;

    void SetUp() override {
        Log.Handlers[WM_TIMER] = [this](HWND, TMessage& M) { Fired.emplace_back(M.WParam, GetTickCount64()); };
    }
};

TEST_F(TManualTimeTest, ClockMovesOnlyWhenAdvanced) {
    // One second before midnight, so advancing 1500 ms must carry into the next day and leave half
    // a second past midnight.
    const TDateTime Start = EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 0);
    {
        TManualTime Time(Start, 5000);
        EXPECT_EQ(GetTickCount64(), 5000u);
        EXPECT_EQ(Now(), Start);
        Time.Advance(1500);
        EXPECT_EQ(GetTickCount64(), 6500u);
        EXPECT_EQ(Date(), EncodeDate(2024, 3, 6));
        // The sum of a date and a time is a floating-point number of days, hence the tolerance;
        // 1e-9 of a day is less than 0.1 ms.
        EXPECT_NEAR(Now(), EncodeDate(2024, 3, 6) + EncodeTime(0, 0, 0, 500), 1e-9);
        EXPECT_EQ(TManualTime::Current(), &Time);
    }
    EXPECT_EQ(TManualTime::Current(), nullptr);
    EXPECT_EQ(&Clock(), &RealClock());
}

TEST_F(TManualTimeTest, WindowTimersFireAtTheirDueTimesInOrder) {
    TManualTime Time(46000.0, 0);
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    SetTimer(Wnd, 1, 30);
    SetTimer(Wnd, 2, 20);
    Time.Advance(19);
    EXPECT_TRUE(Fired.empty());
    Time.Advance(51);
    // The second advance covers ticks 19 to 70 and stops at each due time on the way. Timer 2 is
    // due at 20, 40 and 60, timer 1 at 30 and 60; at 60 timer 1 comes first.
    const std::vector<std::pair<WPARAM, uint64_t>> Expected{{2, 20}, {1, 30}, {2, 40}, {1, 60}, {2, 60}};
    EXPECT_EQ(Fired, Expected);
    EXPECT_EQ(GetTickCount64(), 70u);

    // Setting a running timer again restarts its period; killing it stops it; nothing else
    // arrives between advances, however long the event loop runs.
    Fired.clear();
    // The clock stands at 70, so the new period ends at 170, exactly where the advance by 100
    // stops: a timer due at the end of an advance still fires.
    SetTimer(Wnd, 2, 100);
    KillTimer(Wnd, 1);
    PumpPending();
    EXPECT_TRUE(Fired.empty());
    Time.Advance(100);
    EXPECT_EQ(Fired, (std::vector<std::pair<WPARAM, uint64_t>>{{2, 170}}));

    // Destroying the window ends its timers.
    DestroyWindow(Wnd);
    Fired.clear();
    Time.Advance(1000);
    EXPECT_TRUE(Fired.empty());
}

TEST_F(TManualTimeTest, TimerHandlersMayKillOrStartTimers) {
    TManualTime Time(46000.0, 0);
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    // Replaces the fixture's handler. Timer 3 starts while the clock stands at 10, so its 15 ms
    // count from there and give 25 and 40, both within the same advance.
    Log.Handlers[WM_TIMER] = [this](HWND W, TMessage& M) {
        Fired.emplace_back(M.WParam, GetTickCount64());
        if (M.WParam == 1) {
            KillTimer(W, 1);
            SetTimer(W, 3, 15);
        }
    };
    SetTimer(Wnd, 1, 10);
    Time.Advance(40);
    const std::vector<std::pair<WPARAM, uint64_t>> Expected{{1, 10}, {3, 25}, {3, 40}};
    EXPECT_EQ(Fired, Expected);
}

TEST_F(TManualTimeTest, RunningTimersMoveBetweenTheEventLoopAndTheHandDrivenClock) {
    TTestWindow Wnd(Log, WS_POPUP, 0, 0, 0, 10, 10);
    SetTimer(Wnd, 4, 10);
    {
        TManualTime Time(46000.0, 0);
        PumpPending();
        // Drops anything the timer delivered before the advance, so that only the hand-driven
        // firing is compared.
        Fired.clear();
        Time.Advance(10);
        // The timer was set before this clock existed, yet its 10 ms count from the clock's
        // starting tick of 0.
        EXPECT_EQ(Fired, (std::vector<std::pair<WPARAM, uint64_t>>{{4, 10}}));
    }
    Fired.clear();
    // With the hand-driven clock gone, the timer must fire from the event loop again, without any
    // advance.
    ASSERT_TRUE(PumpUntil([&] { return !Fired.empty(); }));
    KillTimer(Wnd, 4);
}

TEST_F(TManualTimeTest, CursorPositionIsTheClocksOwn) {
    TManualTime Time;
    TPoint P;
    EXPECT_TRUE(SetCursorPos(120, 45));
    ASSERT_TRUE(GetCursorPos(P));
    EXPECT_EQ(P.X, 120);
    EXPECT_EQ(P.Y, 45);
    // The clock's own setter and the free function change the same position, and negative
    // coordinates are kept as they are.
    Time.SetCursorPos(TPoint(-3, 7));
    GetCursorPos(P);
    EXPECT_EQ(P.X, -3);
    EXPECT_EQ(P.Y, 7);
}

}  // namespace
