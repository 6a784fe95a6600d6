// TChangeHandlerThread: the worker that waits on a control's change-notification handles and
// posts NAVWM_CHANGENOTIFY (or the control's own message) when one fires.
// TNavDeviceChangeHandler: the process-wide relay that hands volume arrivals and removals to
// every registered shell control, on the main thread.
#pragma once

#include "platform/shellns/ShChangeNotify.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"
#include "rtl/Threads.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TShMountWatcher;

class TChangeHandlerThread final : public TThread {
public:
    // Slots for change handles: with the action event, 64 handles to wait on.
    static constexpr int SlotCount = 63;
    enum : uint8_t { caAdd = 0, caRemoveSlot = 1, caRemoveAll = 2, caQuit = 3 };

    // Creates both events and the free slot table, and starts the worker.
    TChangeHandlerThread(HWND OwnerWindow, UINT Message);
    // Asks the worker to quit, waits up to 30 s for it, then closes every handle left.
    ~TChangeHandlerThread() override;
    const char* ClassName() const override { return "TChangeHandlerThread"; }

    // Watches Path (FILE_NOTIFY_CHANGE_* in Filter): true with the slot, false for an empty
    // or unwatchable path, a full table, or no answer from the worker within 2 s.
    bool AddChangeHandler(const std::string& Path, uint32_t Filter, int& Slot, bool WatchSubtree);
    // Closes the handle of one slot (waits up to 2 s for the worker).
    void RemoveChangeHandler(int Slot);
    // Closes every handle (waits up to 2 s for the worker; the outcome is not reported).
    void RemoveAllChangeHandlers();

protected:
    void Execute() override;

private:
    // Hands an action to the worker and waits up to 2 s for it to be done.
    bool Perform(uint8_t Action);

    HWND FOwnerWindow;
    UINT FMessage;
    TWaitableEvent FAction;
    TWaitableEvent FActionProcessed;
    std::atomic<uint8_t> FActionCode{caAdd};
    std::atomic<TChangeHandle> FPendingHandle{INVALID_CHANGE_HANDLE};
    std::atomic<int> FPendingSlot{-1};
    std::atomic<int> FNewSlot{-1};
    // Touched by the worker only while the caller waits for FActionProcessed, and by the
    // caller only after the worker has ended.
    std::array<TChangeHandle, SlotCount> FSlots;
};

// A shell control's change thread, made on first use to post NAVWM_CHANGENOTIFY to Owner.
TChangeHandlerThread& NavChangeThread(std::unique_ptr<TChangeHandlerThread>& Thread, HWND Owner);

// The operation a shell control registers with the relay, called with its instance and the
// device message (WParam: DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE).
using TNavDeviceChangeProc = void (*)(void* Control, TMessage& Message);

class TNavDeviceChangeHandler {
public:
    // The relay, made on first call (with its hidden window and the mount watcher).
    static TNavDeviceChangeHandler* Instance();
    // Frees the relay (at program end, while the window layer still exists).
    static void FreeInstance();

    void Register(TNavDeviceChangeProc Handler, void* Control);
    // Removes the first entry with this handler and control; nothing when there is none.
    void Unregister(TNavDeviceChangeProc Handler, void* Control);
    HWND Handle() const { return FHandle; }
    int Count() const { return static_cast<int>(FEntries.size()); }

private:
    TNavDeviceChangeHandler();
    ~TNavDeviceChangeHandler();
    void WndProc(TMessage& Message);

    struct TEntry {
        TNavDeviceChangeProc Handler;
        void* Control;
    };
    HWND FHandle = 0;
    std::vector<TEntry> FEntries;
    std::unique_ptr<TShMountWatcher> FWatcher;
};
