// TTimer on the hand-driven clock.
#include "platform/win/ManualTime.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "ui/Application.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs TTimer on a clock that moves only through TManualTime::Advance, which fires the ticks
// falling due in that span before it returns, so each expectation can follow directly.
TEST(Timer, FiresEveryIntervalWhileEnabled) {
    TManualTime Time(46000.0, 0);
    std::unique_ptr<TComponent> Owner(new TComponent(nullptr));
    auto* Timer = new TTimer(Owner.get());
    std::vector<uint64_t> Ticks;
    Timer->OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Timer);
        Ticks.push_back(GetTickCount64());
    };
    Timer->SetInterval(250);
    // Ticks fall due at 250 and 500; the next, at 750, lies beyond 600.
    Time.Advance(600);
    EXPECT_EQ(Ticks, (std::vector<uint64_t>{250, 500}));

    // A new interval starts a new period from now; disabling stops it; a zero interval never runs.
    Timer->SetInterval(100);
    // The new period counts from 600, not from the tick at 500, so it ends at 700.
    Time.Advance(100);
    EXPECT_EQ(Ticks.back(), 700u);
    Timer->SetEnabled(false);
    Time.Advance(1000);
    EXPECT_EQ(Ticks.size(), 3u);
    Timer->SetInterval(0);
    Timer->SetEnabled(true);
    Time.Advance(1000);
    EXPECT_EQ(Ticks.size(), 3u);
}

TEST(Timer, MayFreeItselfAndReportsExceptions) {
    TManualTime Time(46000.0, 0);
    auto* Timer = new TTimer(nullptr);
    int Fired = 0;
    Timer->SetInterval(10);
    Timer->OnTimer = [&](TObject*) {
        ++Fired;
        delete Timer;
    };
    // Ten intervals fit into 100, but the first tick frees the timer.
    Time.Advance(100);
    EXPECT_EQ(Fired, 1);

    std::unique_ptr<TTimer> Failing(new TTimer(nullptr));
    int Reports = 0;
    Application->OnException = [&](TObject*, const Exception&) { ++Reports; };
    Failing->SetInterval(10);
    Failing->OnTimer = [](TObject*) { throw Exception("tick"); };
    // Ticks at 10, 20 and 30 each report; throwing does not stop the timer.
    Time.Advance(30);
    Application->OnException = nullptr;
    EXPECT_EQ(Reports, 3);
}

}  // namespace
