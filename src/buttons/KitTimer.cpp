/*
 * Runs one handler periodically over either of two back ends: a slot of the application's pool,
 * known by FIdent, or an own TTimer in FTimer. Start sets up the one FGlobal selects and Stop
 * takes it down, so at most one is in use, and the ticks of both arrive at DoTimer.
 */
#include "buttons/KitTimer.h"

#include "buttons/KitApplication.h"
#include "rtl/Exceptions.h"
#include "ui/Timer.h"

namespace {

constexpr uint16_t PoolStep = 50;

} // namespace

TKitTimer::TKitTimer(uint16_t AInterval, bool AGlobal, bool AEnabled, TNotifyEvent AOnTimer)
    : OnTimer(std::move(AOnTimer)), FGlobal(AGlobal), FEnabled(AEnabled), FInterval(AInterval) {
    Start();
}

TKitTimer::~TKitTimer() { Stop(); }

void TKitTimer::DoTimer() {
    if (!OnTimer) return;
    const TNotifyEvent Handler = OnTimer;  // the handler may free this timer
    Handler(this);
}

void TKitTimer::Start() {
    // Gives back the old slot or timer first, so calling Start again does not leave a second one
    // running.
    Stop();
    if (FGlobal) {
        // Integer division rounds up: 120 gives 169 / 50 = 3 and so 150, while 100 stays 100.
        // FInterval keeps the unrounded value.
        const int Rounded = (FInterval + PoolStep - 1) / PoolStep * PoolStep;
        FIdent = KitApplication()->AllocGlobalTimer(static_cast<uint16_t>(Rounded), [this](TObject*) { DoTimer(); });
        if (FIdent == 0) throw EOutOfResources("Not enough timers available");
        KitApplication()->GlobalTimerItem(FIdent)->SetEnabled(FEnabled);
        return;
    }
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(FEnabled);
    FTimer->SetInterval(FInterval);
    FTimer->OnTimer = [this](TObject*) { DoTimer(); };
}

void TKitTimer::Stop() {
    if (FGlobal) {
        if (FIdent == 0) return;
        if (TKitTimerItem* Item = KitApplication()->GlobalTimerItem(FIdent)) {
            // The handler captures this timer, so the item is disabled and its handler dropped
            // before the slot is given back.
            Item->SetEnabled(false);
            Item->OnTimer = nullptr;
        }
        KitApplication()->FreeGlobalTimer(FIdent);
        FIdent = 0;
        return;
    }
    if (FTimer) FTimer->SetEnabled(false);
    FTimer.reset();
}

void TKitTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    if (FTimer) FTimer->SetEnabled(Value);
    if (TKitTimerItem* Item = FIdent ? KitApplication()->GlobalTimerItem(FIdent) : nullptr) Item->SetEnabled(Value);
}

void TKitTimer::SetInterval(uint16_t Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    if (FTimer) FTimer->SetInterval(Value);
    if (TKitTimerItem* Item = FIdent ? KitApplication()->GlobalTimerItem(FIdent) : nullptr) Item->SetInterval(Value);
}
