// The program's repeating timers (window timers and TTimer): each calls its procedure every
// Interval milliseconds. They run on the event loop with the real clock; while a hand-driven
// clock (TManualTime) is installed, they fire only when that clock is advanced.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>

using TTimerProc = std::function<void()>;

// Starts a timer; returns its key (never 0). Interval is at least 1.
uint64_t StartTimerProc(UINT Interval, TTimerProc Proc);
// Returns false when Key names no running timer. A timer may stop itself from its procedure.
bool StopTimerProc(uint64_t Key);

namespace TimerQueueImpl {

// Hands every timer to the hand-driven clock (true) or back to the event loop (false). Due
// times count from the tick count of the clock in use.
void SetManual(bool Manual);
// The earliest due time of the hand-driven timers that is not later than Limit, or false.
bool NextDue(uint64_t Limit, uint64_t& Due);
// Fires the timer due at Due that was started first, and schedules its next tick. The clock
// in use reads Due by then.
void FireDue(uint64_t Due);

}  // namespace TimerQueueImpl
