// TChangeHandlerThread: the worker that waits on a control's change-notification handles and
// posts NAVWM_CHANGENOTIFY (or the control's own message) when one fires.
// TNavDeviceChangeHandler: the process-wide relay that hands volume arrivals and removals to
// every registered shell control, on the main thread.
#pragma once

#include "platform/shellns/ShChangeNotify.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"
#include "shell/UNavShConsts.h"
#include "rtl/Threads.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TShMountWatcher;

class TChangeHandlerThread : public TThread {
public:
    // Slots for change handles: with the action event, 64 handles to wait on.
    static constexpr int SlotCount = 63;
    enum : uint8_t { caAdd = 0, caRemoveSlot = 1, caRemoveAll = 2, caQuit = 3 };

    // Creates both events and the free slot table. Start begins the worker once the object,
    // a derived one too, is completely built (a worker started by this constructor would call
    // Execute and Notify while a derived class still sets itself up); a thread not started yet
    // starts itself with its first handle (see Perform).
    TChangeHandlerThread(HWND OwnerWindow, UINT Message);
    const char* ClassName() const override { return "TChangeHandlerThread"; }

    // Ends Thread without ever waiting longer than Timeout ms: asks the worker to quit, wakes
    // it and waits for it to leave; then joins it, frees the thread and closes every handle
    // left. A worker that has not left by then (stuck in the system) frees itself when it does.
    static void Free(TChangeHandlerThread* Thread, uint32_t Timeout = NavChangeThreadQuitTimeout);

    // Watches Path (FILE_NOTIFY_CHANGE_* in Filter): true with the slot, false for an empty
    // or unwatchable path, a full table, or no answer from the worker within 2 s.
    bool AddChangeHandler(const std::string& Path, uint32_t Filter, int& Slot, bool WatchSubtree);
    // Hands over a change handle made by the caller (a watch set): true with the slot. The
    // thread owns it from then on, also when it could not be taken (it is closed then).
    bool AddChangeHandle(TChangeHandle Handle, int& Slot);
    // Closes the handle of one slot (waits up to 2 s for the worker).
    void RemoveChangeHandler(int Slot);
    // Closes every handle (waits up to 2 s for the worker; the outcome is not reported).
    void RemoveAllChangeHandlers();

protected:
    // Closes the handles left; the worker has ended (see Free).
    ~TChangeHandlerThread() override;
    void Execute() override;
    // A watched handle fired: posts the message for Slot to the owner window.
    virtual void Notify(int Slot);

private:
    // Hands an action to the worker and waits up to 2 s for it to be done; false, without
    // waiting, once the worker has ended (its wait failed: see Execute). Before the worker has
    // started, the action is done here and the worker started once a slot holds a handle.
    bool Perform(uint8_t Action);
    // Does caAdd, caRemoveSlot or caRemoveAll on the slot table.
    void ApplyAction(uint8_t Action);

    HWND FOwnerWindow;
    UINT FMessage;
    TWaitableEvent FAction;
    TWaitableEvent FActionProcessed;
    TSimpleEvent FLeft; // set when the worker has left its loop (asked to, or its wait failed)
    std::atomic<uint8_t> FActionCode{caAdd};
    std::atomic<TChangeHandle> FPendingHandle{INVALID_CHANGE_HANDLE};
    std::atomic<int> FPendingSlot{-1};
    std::atomic<int> FNewSlot{-1};
    // Touched by the worker only while the caller waits for FActionProcessed, and by the
    // caller only before the worker has started or after it has ended.
    std::array<TChangeHandle, SlotCount> FSlots;
};

// Frees a change thread through TChangeHandlerThread::Free.
struct TChangeHandlerThreadFree {
    void operator()(TChangeHandlerThread* Thread) const { TChangeHandlerThread::Free(Thread); }
};
using TChangeHandlerThreadPtr = std::unique_ptr<TChangeHandlerThread, TChangeHandlerThreadFree>;

// A shell control's change thread, made on first use to post NAVWM_CHANGENOTIFY to Owner; its
// worker starts with the first handle added.
TChangeHandlerThread& NavChangeThread(TChangeHandlerThreadPtr& Thread, HWND Owner);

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
