/*
 * Puts a hand-set clock in place of the current one and switches the timer queue to manual;
 * Advance then steps the tick count from one due timer to the next, and destruction undoes both.
 */
#include "platform/win/ManualTime.h"

#include "platform/win/TimerQueue.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {

TManualTime* Instance = nullptr;

}  // namespace

TManualTime::TManualTime(TDateTime Start, uint64_t Ticks)
    : FStart(Start), FStartTicks(Ticks), FTicks(Ticks) {
    if (Instance)
        throw EInvalidOperation("A hand-driven clock is already installed");
    Instance = this;
    FPrevious = SetClock(this);
    TimerQueueImpl::SetManual(true);
}

TManualTime::~TManualTime() {
    SetClock(FPrevious);
    TimerQueueImpl::SetManual(false);
    Instance = nullptr;
}

TManualTime* TManualTime::Current() { return Instance; }

TDateTime TManualTime::Now() const {
    return FStart + static_cast<double>(FTicks - FStartTicks) / MSecsPerDay;
}

void TManualTime::Advance(uint64_t MSec) {
    const uint64_t Target = FTicks + MSec;
    uint64_t Due = 0;
    while (TimerQueueImpl::NextDue(Target, Due)) {
        // Set before firing, so that timer code reads its own due time, not Target.
        FTicks = Due;
        TimerQueueImpl::FireDue(Due);
    }
    FTicks = Target;
}
