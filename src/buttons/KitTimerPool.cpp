/*
 * Drives a list of items from one window timer. AddTimer appends an item and restarts the window
 * timer, creating the window when there is none; a WM_TIMER then goes through WindowProc to
 * DispatchTick, which fires the items due at the current tick count. Handlers may change the list
 * during a dispatch, so the dispatch works on raw pointers in a snapshot, and items removed
 * meanwhile are parked in FRemovedItems until it ends.
 */
#include "buttons/KitTimerPool.h"

#include "platform/win/Timers.h"
#include "platform/win/Window.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uintptr_t PoolTimerId = 1;

} // namespace

TKitTimerItem::TKitTimerItem(TKitTimerPool* Pool, uint16_t Ident) : FPool(Pool), FIdent(Ident) {
    if (!Pool) throw EInvalidOperation(std::string(ClassName()) + ": Invalid Owner or List");
    // Fits the initial FInterval of 1000, for which SetInterval returns early: a MinInterval of 50
    // gives 20. MinInterval is never 0 here, as the pool's constructor and SetMinInterval keep 0
    // out.
    FDivisor = 1000 / Pool->MinInterval();
}

void TKitTimerItem::SetEnabled(bool Value) {
    if (Value == FEnabled || (Value && FCallCount == 0)) return;
    FEnabled = Value;
    FCounter = 0;
}

void TKitTimerItem::SetInterval(uint16_t Value) {
    const uint16_t Min = FPool->MinInterval();
    // With a MinInterval of 50, 150 gives divisor 3 and 120 is ignored; 0 passes this test and
    // becomes one tick below.
    if (Value == FInterval || Value % Min != 0) return;
    if (Value == 0) Value = Min;
    FDivisor = Value / Min;
    FInterval = Value;
    FCounter = 0;
}

void TKitTimerItem::Fire() {
    if (!FEnabled) return;
    FCounter = FCounter == std::numeric_limits<int32_t>::max() ? 0 : FCounter + 1;
    // A FCallCount of -1 is never matched, because the counter wraps to 0 and does not go
    // negative, so such an item keeps firing while enabled. Disabling comes before the handler,
    // which thus sees the final state.
    if (FCounter == FCallCount) FEnabled = false;
    if (OnTimer) {
        const TNotifyEvent Handler = OnTimer;  // the handler may remove this item
        Handler(FPool);
    } else if (FPool->OnTimer) {
        const TKitTimerPoolEvent Handler = FPool->OnTimer;
        Handler(FPool, FIdent, FCounter);
    }
}

TKitTimerPool::TKitTimerPool(TComponent* AOwner) : TKitCustomComponent(AOwner) {}

TKitTimerPool::TKitTimerPool(TComponent* AOwner, uint16_t AMinInterval)
    : TKitCustomComponent(AOwner), FMinInterval(AMinInterval ? AMinInterval : 1) {}

TKitTimerPool::~TKitTimerPool() {
    RemoveAllTimers();
    if (FWindow) DestroyWindow(FWindow);
}

void TKitTimerPool::SetMinInterval(uint16_t Value) {
    if (HasState(csLoading) && Value != 0) FMinInterval = Value;
}

int TKitTimerPool::AddTimer(uint16_t Ident, uint16_t Interval, TNotifyEvent Handler) {
    if (!FItems.empty() && FindTimer(Ident) != -1) throw Exception("List index out of bounds (%d)");
    if (Interval % FMinInterval != 0 || Interval < FMinInterval)
        throw Exception("Interval not compatible with MinInterval property!");
    auto Item = std::make_unique<TKitTimerItem>(this, Ident);
    Item->SetInterval(Interval);
    Item->OnTimer = std::move(Handler);
    FItems.push_back(std::move(Item));
    // This also sets the tick count back to 1, so the items already in the list start their
    // waiting anew.
    RestartWindowTimer(true);
    return static_cast<int>(FItems.size()) - 1;
}

void TKitTimerPool::RemoveTimer(uint16_t Ident) {
    // While this is set, DispatchTick returns at once without counting the tick, so it does not
    // walk a list that is being changed.
    FHold = true;
    const int Index = FindTimer(Ident);
    if (Index >= 0) {
        std::unique_ptr<TKitTimerItem> Item = std::move(FItems[Index]);
        FItems.erase(FItems.begin() + Index);
        Item->SetEnabled(false);
        // Fire runs a copy of the handler, so the original can be cleared here even from inside
        // that handler.
        Item->OnTimer = nullptr;
        FreeItem(std::move(Item));
        if (FItems.empty()) RestartWindowTimer(false);
    }
    FHold = false;
}

void TKitTimerPool::RemoveAllTimers() {
    RestartWindowTimer(false);
    while (!FItems.empty()) {
        std::unique_ptr<TKitTimerItem> Item = std::move(FItems.back());
        FItems.pop_back();
        FreeItem(std::move(Item));
    }
}

void TKitTimerPool::FreeItem(std::unique_ptr<TKitTimerItem> Item) {
    if (!FDispatching) return;  // freed here, by the unique_ptr
    // The snapshot of the running dispatch may still point at the item, so it is marked for the
    // loop to skip and kept allocated.
    Item->FRemoved = true;
    FRemovedItems.push_back(std::move(Item));
}

int TKitTimerPool::FindTimer(uint16_t Ident) const {
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I]->Ident() == Ident) return static_cast<int>(I);
    return -1;
}

TKitTimerItem* TKitTimerPool::TimerByIdent(uint16_t Ident) const {
    const int Index = FindTimer(Ident);
    return Index >= 0 ? FItems[Index].get() : nullptr;
}

int TKitTimerPool::ActiveTimerCount() const {
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& I) { return I->Enabled(); }));
}

void TKitTimerPool::DispatchTick() {
    if (FHold) return;
    std::vector<TKitTimerItem*> Snapshot;
    for (const auto& Item : FItems) Snapshot.push_back(Item.get());
    // Items removed meanwhile stay allocated until the outermost dispatch ends.
    struct TDispatchScope {
        TKitTimerPool& Pool;
        // Initialised before the constructor body sets FDispatching, so a nested dispatch sees
        // true and leaves the freeing to the outer one, whose snapshot may still hold the items.
        const bool Outer = !Pool.FDispatching;
        explicit TDispatchScope(TKitTimerPool& P) : Pool(P) { Pool.FDispatching = true; }
        ~TDispatchScope() {
            if (!Outer) return;
            Pool.FDispatching = false;
            Pool.FRemovedItems.clear();
        }
    } Scope(*this);
    for (TKitTimerItem* Item : Snapshot) {
        if (Item->FRemoved || !Item->Enabled() || Item->Divisor() <= 0 || FTickCounter % Item->Divisor() != 0)
            continue;
        // A handler's error is reported and the tick goes on with the other items.
        try {
            Item->Fire();
        } catch (...) {
            HandleDispatchException();
        }
    }
    FTickCounter = FTickCounter == std::numeric_limits<uint32_t>::max() ? 0 : FTickCounter + 1;
}

void TKitTimerPool::RestartWindowTimer(bool Run) {
    if (Run && !FWindow) {
        TCreateWindowParams Params;
        Params.ClassName = "TKitTimerPoolWindow";
        Params.WndProc = [this](TMessage& Message) { WindowProc(Message); };
        Params.HandleCreated = [this](HWND Wnd) { FWindow = Wnd; };
        CreateWindowEx(Params);
    }
    FActive = false;
    if (FWindow) KillTimer(FWindow, PoolTimerId);
    if (Run && ActiveTimerCount() > 0 && !SetTimer(FWindow, PoolTimerId, FMinInterval))
        throw EOutOfResources("Not enough timers available");
    // Counting from 1 makes an item of divisor 3 fire at counts 3, 6 and 9; a count of 0 is
    // divisible by every divisor and would fire all enabled items on the first tick.
    FTickCounter = 1;
    FActive = true;
}

void TKitTimerPool::WindowProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) {
        DefWindowProc(FWindow, Message);
        return;
    }
    // A handler that pumps messages can bring in another WM_TIMER; that tick is dropped and not
    // counted.
    if (!FDispatching) DispatchTick();
}
