#include "ui/Timer.h"

#include "ui/Application.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    if (FTimer) {
        FTimer->stop();
        FTimer->disconnect();
        // The timer may be freed from its own OnTimer: the Qt object goes from the event loop.
        FTimer->deleteLater();
    }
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
    const bool Run = FEnabled && FInterval > 0 && !HasState(csLoading);
    if (!Run) {
        if (FTimer) FTimer->stop();
        return;
    }
    if (!FTimer) {
        FTimer = new QTimer;
        QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] {
            try {
                Timer();
            } catch (...) {
                if (Application) Application->HandleException(this);
            }
        });
    }
    FTimer->start(static_cast<int>(FInterval));
}

void TTimer::Timer() {
    if (FEnabled && FInterval > 0 && OnTimer) OnTimer(this);
}
