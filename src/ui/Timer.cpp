/*
 * Keeps at most one timer running in the timer queue: the setters and Loaded go through
 * UpdateTimer, which stops the old key before it starts another, and the destructor stops the last
 * one because the callback holds this object's address.
 */
#include "ui/Timer.h"

#include "platform/win/TimerQueue.h"
#include "ui/Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    if (FTimerKey != 0) StopTimerProc(FTimerKey);
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FTimerKey != 0) StopTimerProc(FTimerKey);
    FTimerKey = 0;
    // Nothing starts during loading; Loaded calls this again.
    if (!FEnabled || FInterval == 0 || HasState(csLoading)) return;
    FTimerKey = StartTimerProc(FInterval, [this] {
        try {
            Timer();
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    });
}

void TTimer::Timer() {
    if (FEnabled && FInterval > 0 && OnTimer) OnTimer(this);
}
