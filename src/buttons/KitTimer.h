// TKitTimer: the small timer of the buttons, either one slot of the application object's pool
// (global) or a timer of its own.
#pragma once

#include "rtl/Object.h"

#include <cstdint>
#include <memory>

class TTimer;

class TKitTimer : public TObject {
public:
    // Stores the settings and starts.
    TKitTimer(uint16_t AInterval, bool AGlobal, bool AEnabled, TNotifyEvent AOnTimer);
    ~TKitTimer() override;
    TKitTimer(const TKitTimer&) = delete;
    TKitTimer& operator=(const TKitTimer&) = delete;
    const char* ClassName() const override { return "TKitTimer"; }

    uint16_t Ident() const { return FIdent; }
    bool Global() const { return FGlobal; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    uint16_t Interval() const { return FInterval; }
    // A global timer passes the value on unchanged, so a value that is not a multiple of 50
    // leaves the running interval as it was.
    void SetInterval(uint16_t Value);
    // Called with the timer as Sender; the handler may free the timer.
    TNotifyEvent OnTimer;

    // Global: takes a pool slot at the interval rounded up to a multiple of 50, raising
    // EOutOfResources "Not enough timers available" when none is free. Otherwise starts an own
    // timer.
    void Start();
    void Stop();

private:
    void DoTimer();

    uint16_t FIdent = 0;
    bool FGlobal;
    bool FEnabled;
    uint16_t FInterval;
    std::unique_ptr<TTimer> FTimer;
};
