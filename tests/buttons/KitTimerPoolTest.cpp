// The shared timer pool on the hand-driven clock: tick division, global timers and their
// intervals, the slot limit, handlers that raise, and handlers that free timers while a tick
// runs.
#include "buttons/KitApplication.h"
#include "buttons/KitTimer.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Themes.h"
#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times at which a timer fired, in milliseconds after the fixture started.
struct TPoolFixture : testing::Test {
    TManualTime Time;
    std::vector<uint64_t> Fired;
    // Must stay below Time, because members are initialised in the order of their declaration and
    // this one reads the clock.
    const uint64_t Start = Time.Ticks();

    TNotifyEvent Record() {
        return [this](TObject*) { Fired.push_back(Time.Ticks() - Start); };
    }
};

TEST_F(TPoolFixture, ItemFiresOnEveryNthTick) {
    // The pool ticks every 50 ms, so an item of 100 ms is due on every second tick.
    TKitTimerPool Pool(nullptr, 50);
    Pool.AddTimer(7, 100, Record());
    Time.Advance(300);
    EXPECT_EQ(Fired, (std::vector<uint64_t>{100, 200, 300}));
}

TEST_F(TPoolFixture, GlobalTimerIntervalsRoundUpToTheTick) {
    struct TCase {
        uint16_t Interval;
        std::vector<uint64_t> Expected;
    };
    // 70 ms is rounded up to two ticks of 50 and behaves exactly like 100.
    const TCase Cases[] = {{70, {100, 200, 300}}, {100, {100, 200, 300}}, {50, {50, 100, 150, 200, 250, 300}}};
    for (const auto& Case : Cases) {
        Fired.clear();
        const uint64_t Begin = Time.Ticks() - Start;
        {
            // Lives in an inner block so that it is freed before the next case; otherwise it would
            // go on adding times to Fired.
            TKitTimer Timer(Case.Interval, true, true, [&](TObject* Sender) {
                EXPECT_NE(Sender, nullptr);
                Fired.push_back(Time.Ticks() - Start - Begin);
            });
            EXPECT_GT(Timer.Ident(), KitGlobalTimerBase);
            Time.Advance(300);
        }
        EXPECT_EQ(Fired, Case.Expected) << Case.Interval;
    }
}

TEST_F(TPoolFixture, ChangingARunningGlobalIntervalTakesOnlyMultiplesOfTheTick) {
    TKitTimer Timer(100, true, true, Record());
    Timer.SetInterval(130);  // not a multiple of 50: the item keeps 100
    EXPECT_EQ(KitApplication()->GlobalTimerItem(Timer.Ident())->Interval(), 100);
    Timer.SetInterval(150);
    EXPECT_EQ(KitApplication()->GlobalTimerItem(Timer.Ident())->Interval(), 150);
}

TEST_F(TPoolFixture, TheTwoHundredFiftyFirstGlobalTimerRaises) {
    std::vector<std::unique_ptr<TKitTimer>> Timers;
    // A timer without a handler takes a slot all the same.
    for (int I = 0; I < KitGlobalTimerSlots; ++I) Timers.push_back(std::make_unique<TKitTimer>(100, true, false, nullptr));
    // Idents run from the base plus 1 to the base plus the number of slots.
    EXPECT_EQ(Timers.back()->Ident(), KitGlobalTimerBase + KitGlobalTimerSlots);
    try {
        TKitTimer Extra(100, true, true, nullptr);
        FAIL() << "no error";
    } catch (const EOutOfResources& E) {
        EXPECT_EQ(E.Message(), "Not enough timers available");
    }
    Timers.erase(Timers.begin() + 3);  // frees slot 4, which the next timer takes
    TKitTimer Next(100, true, false, nullptr);
    EXPECT_EQ(Next.Ident(), KitGlobalTimerBase + 4);
}

TEST_F(TPoolFixture, AddTimerRefusesDuplicatesAndIncompatibleIntervals) {
    TKitTimerPool Pool(nullptr, 50);
    Pool.AddTimer(1, 100, nullptr);
    // The inner catch checks the message and throws again, so that EXPECT_THROW can still check
    // the type.
    EXPECT_THROW(
        try { Pool.AddTimer(1, 100, nullptr); } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "List index out of bounds (%d)");
            throw;
        },
        Exception);
    // 75 is longer than the 50 ms tick but no multiple of it; 25 is shorter than one tick.
    for (uint16_t Bad : {75, 25})
        EXPECT_THROW(
            try { Pool.AddTimer(2, Bad, nullptr); } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), "Interval not compatible with MinInterval property!");
                throw;
            },
            Exception);
}

TEST_F(TPoolFixture, AHandlerThatRaisesIsReportedEachTickAndOthersRunOn) {
    std::vector<std::string> Reports;
    // The exception handler is global and the replacement refers to the local Reports, so the old
    // one has to be put back before the test ends.
    const auto Saved = ApplicationExceptionHandler;
    ApplicationExceptionHandler = [&](const std::exception& E) { Reports.push_back(E.what()); };
    TKitTimerPool Pool(nullptr, 50);
    int Other = 0;
    Pool.AddTimer(1, 50, [](TObject*) { throw Exception("broken"); });
    Pool.AddTimer(2, 50, [&](TObject*) { ++Other; });
    // Three ticks of 50 ms: the failing item is reported three times, so it stays in the pool, and
    // the other one still runs three times.
    Time.Advance(150);
    ApplicationExceptionHandler = Saved;
    EXPECT_EQ(Reports, (std::vector<std::string>{"broken", "broken", "broken"}));
    EXPECT_EQ(Other, 3);
}

TEST_F(TPoolFixture, AHandlerMayFreeItsOwnTimerAndTheNext) {
    // Both pointers exist before either timer is made, because the first handler refers to both.
    std::unique_ptr<TKitTimer> First, Second;
    int SecondFired = 0;
    // After First is gone the handler goes on and uses its captured reference to Second. The
    // function being called must therefore outlive the timer it was given to.
    First = std::make_unique<TKitTimer>(50, true, true, [&](TObject*) {
        First.reset();   // frees the timer whose handler runs now
        Second.reset();  // and one that the same tick would reach next
    });
    Second = std::make_unique<TKitTimer>(50, true, true, [&](TObject*) { ++SecondFired; });
    // Covers two ticks. Second must be skipped in the tick that frees it and must not turn up in
    // the next one.
    Time.Advance(100);
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(SecondFired, 0);
}

TEST_F(TPoolFixture, OwnTimerRunsWithoutThePool) {
    TKitTimer Timer(70, false, true, Record());
    // Ident 0 marks a timer that has no item in the shared pool.
    EXPECT_EQ(Timer.Ident(), 0);
    Time.Advance(150);
    // The interval is kept exactly; in the pool 70 would have become 100.
    EXPECT_EQ(Fired, (std::vector<uint64_t>{70, 140}));
    Timer.SetEnabled(false);
    Time.Advance(100);
    EXPECT_EQ(Fired.size(), 2u);
}

TEST_F(TPoolFixture, PoolWindowTimerStopsWithTheLastItem) {
    TKitTimerPool Pool(nullptr, 50);
    int Calls = 0;
    // The pool's own event is raised even though the item below has no handler. The counter passed
    // along starts at 1 and grows by one with each call.
    Pool.OnTimer = [&](TObject*, uint16_t Ident, int32_t Counter) {
        EXPECT_EQ(Ident, 9);
        EXPECT_EQ(Counter, ++Calls);
    };
    Pool.AddTimer(9, 50, nullptr);
    Time.Advance(100);
    EXPECT_EQ(Calls, 2);
    Pool.RemoveTimer(9);
    EXPECT_EQ(Pool.TimerCount(), 0);
    // KillTimer returns false for a timer that does not exist, which shows that the pool had
    // already stopped its window timer.
    EXPECT_FALSE(KillTimer(Pool.WindowHandle(), 1));
}

TEST(KitApplication, PreviousInstanceAndPatternBitmap) {
    // The process id keeps test runs at the same time from taking each other for the previous
    // instance.
    const std::string Name = "KitApplicationTest-" + std::to_string(::getpid());
    TKitApplication First(Name);
    // Must be created while First is alive, since the second object with the same name is the one
    // that finds a previous instance.
    TKitApplication Second(Name);
    EXPECT_FALSE(First.PreviousInstance());
    EXPECT_TRUE(Second.PreviousInstance());
    EXPECT_EQ(First.Options, 0x36);

    TBitmap* Pattern = First.PatternBitmap(clRed);
    EXPECT_EQ(Pattern->Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(Pattern->Canvas()->Pixels(1, 0), clRed);
    EXPECT_EQ(Pattern->Canvas()->Pixels(7, 6), clRed);
    // Leaves a mark in the bitmap. If it is still there after the next call, the pattern was not
    // painted again.
    Pattern->Canvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(First.PatternBitmap(clRed), Pattern);  // same colour: not painted again
    EXPECT_EQ(Pattern->Canvas()->Pixels(0, 0), clBlue);
    // A new colour repaints the same bitmap, so the old pointer shows the new pattern.
    First.PatternBitmap(clLime);
    EXPECT_EQ(Pattern->Canvas()->Pixels(1, 0), clLime);
}

TEST(KitApplication, ThemeSwitchNeedsTheThemedLook) {
    TKitApplication App("KitApplicationThemeTest-" + std::to_string(::getpid()));
    // The themed look is shared by the whole process, so the test sets its starting state instead
    // of relying on earlier tests.
    SetThemeActive(false);
    App.SetThemesEnabled(false);
    App.SetThemesEnabled(true);  // the themed look is off: nothing changes
    EXPECT_FALSE(App.XPThemesEnabled());
    SetThemeActive(true);
    App.SetThemesEnabled(true);
    EXPECT_TRUE(App.ThemesEnabled());
    SetThemeActive(false);
    // The application's switch is still on, but the answer also depends on the themed look, which
    // is now off.
    EXPECT_FALSE(App.ThemesEnabled());
}

} // namespace
