// Time driven by hand, for tests of fades, repeats, hover polls and animations. While a
// TManualTime exists it is the clock in use: GetTickCount, Now, Date and Time read it, window
// timers and TTimer fire only from Advance (each at its own due time, in time order, the clock
// reading that time while it runs), and GetCursorPos/SetCursorPos read and move its cursor
// instead of the screen's. One at a time; destroying it gives everything back to the real clock
// and the event loop.
#pragma once

#include "platform/win/WinTypes.h"
#include "rtl/Clock.h"

class TManualTime : public TClock {
public:
    // The clock starts at Start (local time) with a tick count of Ticks.
    explicit TManualTime(TDateTime Start = 46023.5, uint64_t Ticks = 1000);
    ~TManualTime() override;
    TManualTime(const TManualTime&) = delete;
    TManualTime& operator=(const TManualTime&) = delete;

    uint64_t Ticks() const override { return FTicks; }
    TDateTime Now() const override;

    // Moves the clock on by MSec milliseconds, firing every timer that falls due on the way.
    void Advance(uint64_t MSec);

    TPoint CursorPos() const { return FCursor; }
    // Moves the cursor without any mouse message (the same as SetCursorPos).
    void SetCursorPos(TPoint Value) { FCursor = Value; }

    // The instance in use, or nullptr.
    static TManualTime* Current();

private:
    TDateTime FStart;
    uint64_t FStartTicks;
    uint64_t FTicks;
    TPoint FCursor{0, 0};
    const TClock* FPrevious;
};
