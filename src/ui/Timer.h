// TTimer: fires OnTimer (when set) every Interval milliseconds, from the event loop (or from a
// hand-driven clock's Advance, platform/win/ManualTime.h), while Enabled with a non-zero
// Interval. An exception in OnTimer goes to the application's error report.
#pragma once

#include "ui/Component.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds; 0 stops the timer.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;

protected:
    virtual void Timer();
    void Loaded() override;

private:
    void UpdateTimer();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    // The running timer's key in the timer queue, or 0.
    uint64_t FTimerKey = 0;
};
