// TKitTimerPool: many small timers run from one window timer of MinInterval milliseconds. An
// item of interval n x MinInterval fires on every n-th tick.
#pragma once

#include "buttons/KitComponent.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TMessage;
class TKitTimerPool;

using TKitTimerPoolEvent = std::function<void(TObject* Sender, uint16_t Ident, int32_t Counter)>;

// One entry of a pool; its handler is called with the pool as Sender.
class TKitTimerItem : public TObject {
public:
    // Raises EInvalidOperation "<class>: Invalid Owner or List" without a pool.
    TKitTimerItem(TKitTimerPool* Pool, uint16_t Ident);
    const char* ClassName() const override { return "TKitTimerItem"; }

    int32_t CallCount() const { return FCallCount; }
    int32_t Counter() const { return FCounter; }
    bool Enabled() const { return FEnabled; }
    uint16_t Ident() const { return FIdent; }
    uint16_t Interval() const { return FInterval; }
    int32_t Divisor() const { return FDivisor; }
    TNotifyEvent OnTimer;

    // Takes Value when it differs, and when it is false or calls are left; restarts the count.
    void SetEnabled(bool Value);
    // Ignored when unchanged or not a multiple of the pool's MinInterval; 0 means MinInterval.
    void SetInterval(uint16_t Value);
    // Counts, disables itself on reaching CallCount, then calls its handler (or the pool's
    // OnTimer when it has none).
    void Fire();

private:
    TKitTimerPool* FPool;
    int32_t FCallCount = -1;
    int32_t FCounter = 0;
    bool FEnabled = true;
    uint16_t FIdent;
    uint16_t FInterval = 1000;
    int32_t FDivisor;
    // Taken out of the pool while a dispatch ran; freed when it ends.
    bool FRemoved = false;
    friend class TKitTimerPool;
};

class TKitTimerPool : public TKitCustomComponent {
public:
    // MinInterval 1000.
    explicit TKitTimerPool(TComponent* AOwner);
    TKitTimerPool(TComponent* AOwner, uint16_t AMinInterval);
    ~TKitTimerPool() override;
    const char* ClassName() const override { return "TKitTimerPool"; }

    uint16_t MinInterval() const { return FMinInterval; }
    // Taken only while loading: a running pool keeps its tick.
    void SetMinInterval(uint16_t Value);
    TKitTimerPoolEvent OnTimer;

    // Adds an item and starts the window timer; returns its index. Raises "List index out of
    // bounds (%d)" for an ident in use and "Interval not compatible with MinInterval property!"
    // for an interval that is not a multiple of MinInterval.
    int AddTimer(uint16_t Ident, uint16_t Interval, TNotifyEvent Handler);
    // Disables and frees the item; the window timer stops with the last one. Inside a tick the
    // item is freed once the tick's dispatch is over, so a handler may remove its own timer.
    void RemoveTimer(uint16_t Ident);
    void RemoveAllTimers();
    int FindTimer(uint16_t Ident) const;
    TKitTimerItem* TimerByIdent(uint16_t Ident) const;
    int ActiveTimerCount() const;
    int TimerCount() const { return static_cast<int>(FItems.size()); }
    // The utility window that receives the tick, 0 before the first timer.
    HWND WindowHandle() const { return FWindow; }

    // Fires every enabled item whose divisor divides the tick count, over a snapshot of the
    // list, then counts the tick. An error of a handler goes to the application's report.
    void DispatchTick();

private:
    void RestartWindowTimer(bool Run);
    void WindowProc(TMessage& Message);
    void FreeItem(std::unique_ptr<TKitTimerItem> Item);

    uint16_t FMinInterval = 1000;
    bool FActive = false;
    std::vector<std::unique_ptr<TKitTimerItem>> FItems;
    // Items removed during a dispatch, freed when it ends.
    std::vector<std::unique_ptr<TKitTimerItem>> FRemovedItems;
    HWND FWindow = 0;
    uint32_t FTickCounter = 0;
    bool FDispatching = false;
    bool FHold = false;
};
