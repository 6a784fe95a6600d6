#include "shell/UNavChangeThread.h"

#include "platform/shellns/ShMountWatch.h"
#include "platform/win/Window.h"
#include "shell/UNavShConsts.h"

#include <algorithm>

// --- TChangeHandlerThread ---

TChangeHandlerThread& NavChangeThread(TChangeHandlerThreadPtr& Thread, HWND Owner) {
    // Its worker starts with the first handle (see Perform).
    if (!Thread) Thread.reset(new TChangeHandlerThread(Owner, NAVWM_CHANGENOTIFY));
    return *Thread;
}

TChangeHandlerThread::TChangeHandlerThread(HWND OwnerWindow, UINT Message)
    : FOwnerWindow(OwnerWindow), FMessage(Message) {
    FSlots.fill(INVALID_CHANGE_HANDLE);
    SetFreeOnTerminate(false);
}

void TChangeHandlerThread::Free(TChangeHandlerThread* Thread, uint32_t Timeout) {
    if (!Thread) return;
    if (Thread->Suspended()) { // never started: nobody to wait for
        delete Thread;
        return;
    }
    Thread->FActionCode = caQuit;
    Thread->FAction.SetEvent();
    if (Thread->FLeft.WaitFor(Timeout) == wrSignaled) {
        // The worker has left its loop but still answers a waiting caller and ends (DoTerminate):
        // it is joined, which takes no time, before any member of the thread goes.
        Thread->WaitFor();
        delete Thread;
        return;
    }
    // Should the worker leave between the wait and this, the thread is only never freed.
    Thread->SetFreeOnTerminate(true);
}

TChangeHandlerThread::~TChangeHandlerThread() {
    std::vector<TChangeHandle> Left;
    for (TChangeHandle H : FSlots)
        if (H != INVALID_CHANGE_HANDLE) Left.push_back(H);
    if (FPendingHandle != INVALID_CHANGE_HANDLE) Left.push_back(FPendingHandle);
    for (TChangeHandle H : Left) FindCloseChangeNotification(H);
}

bool TChangeHandlerThread::Perform(uint8_t Action) {
    // A worker not started yet waits on nothing: the caller does the action itself, and starts
    // the worker once there is a handle to wait on, so nobody waits for a new thread to run.
    if (Suspended()) {
        ApplyAction(Action);
        if (std::any_of(FSlots.begin(), FSlots.end(), [](TChangeHandle H) { return H != INVALID_CHANGE_HANDLE; }))
            Start();
        return true;
    }
    FActionCode = Action;
    FActionProcessed.ResetEvent();
    // Checked after the reset: a worker that ends from here on sets the event again.
    if (FLeft.WaitFor(0) == wrSignaled) return false; // nobody left to do it
    FAction.SetEvent();
    // A worker that ends meanwhile wakes this wait too (see Execute).
    return FActionProcessed.WaitFor(NavChangeThreadAnswerTimeout) && FLeft.WaitFor(0) != wrSignaled;
}

bool TChangeHandlerThread::AddChangeHandler(const std::string& Path, uint32_t Filter, int& Slot, bool WatchSubtree) {
    if (Path.empty()) return false;
    const TChangeHandle Handle = FindFirstChangeNotification(Path, WatchSubtree, Filter);
    return Handle != INVALID_CHANGE_HANDLE && AddChangeHandle(Handle, Slot);
}

bool TChangeHandlerThread::AddChangeHandle(TChangeHandle Handle, int& Slot) {
    FPendingHandle = Handle;
    if (!Perform(caAdd)) return false; // the handle stays pending: closed with the thread
    Slot = FNewSlot;
    return Slot != -1;
}

void TChangeHandlerThread::RemoveChangeHandler(int Slot) {
    if (Slot < 0 || Slot >= SlotCount) return;
    FPendingSlot = Slot;
    Perform(caRemoveSlot);
}

void TChangeHandlerThread::RemoveAllChangeHandlers() { Perform(caRemoveAll); }

void TChangeHandlerThread::Notify(int Slot) {
    if (FOwnerWindow != 0) PostMessage(FOwnerWindow, FMessage, static_cast<WPARAM>(Slot), 0);
}

void TChangeHandlerThread::ApplyAction(uint8_t Action) {
    switch (Action) {
    case caAdd: {
        int Free = -1;
        for (int Slot = 0; Slot < SlotCount && Free < 0; ++Slot)
            if (FSlots[Slot] == INVALID_CHANGE_HANDLE) Free = Slot;
        if (Free >= 0) FSlots[Free] = FPendingHandle;
        else FindCloseChangeNotification(FPendingHandle);
        FNewSlot = Free;
        FPendingHandle = INVALID_CHANGE_HANDLE;
        break;
    }
    case caRemoveSlot: {
        TChangeHandle& H = FSlots[FPendingSlot];
        if (H != INVALID_CHANGE_HANDLE) FindCloseChangeNotification(H);
        H = INVALID_CHANGE_HANDLE;
        break;
    }
    case caRemoveAll:
        for (TChangeHandle& H : FSlots) {
            if (H != INVALID_CHANGE_HANDLE) FindCloseChangeNotification(H);
            H = INVALID_CHANGE_HANDLE;
        }
        break;
    }
}

void TChangeHandlerThread::Execute() {
    struct TLeave {
        TSimpleEvent& Left;
        TWaitableEvent& Processed;
        ~TLeave() {
            Left.SetEvent();
            Processed.SetEvent(); // a caller waiting for an answer learns at once that none comes
        }
    } Leave{FLeft, FActionProcessed};
    std::vector<int> Handles;
    std::vector<int> SlotOf; // wait index -> slot
    for (;;) {
        Handles.assign(1, FAction.Handle());
        SlotOf.assign(1, -1);
        for (int Slot = 0; Slot < SlotCount; ++Slot)
            if (FSlots[Slot] != INVALID_CHANGE_HANDLE) {
                Handles.push_back(FSlots[Slot]);
                SlotOf.push_back(Slot);
            }
        const uint32_t Result = WaitForMultipleObjects(static_cast<int>(Handles.size()), Handles.data(), INFINITE);
        const auto Count = static_cast<uint32_t>(Handles.size());
        if (Result == WAIT_OBJECT_0) {
            const uint8_t Action = FActionCode.load();
            if (Action == caQuit) return;
            ApplyAction(Action);
            FActionProcessed.SetEvent();
        } else if (Result > WAIT_OBJECT_0 && Result < WAIT_OBJECT_0 + Count) {
            const int Slot = SlotOf[Result - WAIT_OBJECT_0];
            Notify(Slot);
            if (!FindNextChangeNotification(FSlots[Slot])) {
                FindCloseChangeNotification(FSlots[Slot]);
                FSlots[Slot] = INVALID_CHANGE_HANDLE;
            }
        } else if (Result > WAIT_ABANDONED_0 && Result < WAIT_ABANDONED_0 + Count) {
            const int Slot = SlotOf[Result - WAIT_ABANDONED_0];
            FindCloseChangeNotification(FSlots[Slot]);
            FSlots[Slot] = INVALID_CHANGE_HANDLE;
        } else {
            // The wait itself failed or the action event is unusable: waiting again would
            // return at once, for ever. End instead; callers are told by FLeft.
            return;
        }
    }
}

// --- TNavDeviceChangeHandler ---

namespace UNavChangeThreadImpl {
TNavDeviceChangeHandler* Relay = nullptr;
}

TNavDeviceChangeHandler* TNavDeviceChangeHandler::Instance() {
    if (!UNavChangeThreadImpl::Relay) UNavChangeThreadImpl::Relay = new TNavDeviceChangeHandler();
    return UNavChangeThreadImpl::Relay;
}

void TNavDeviceChangeHandler::FreeInstance() {
    delete UNavChangeThreadImpl::Relay;
    UNavChangeThreadImpl::Relay = nullptr;
}

TNavDeviceChangeHandler::TNavDeviceChangeHandler() {
    TCreateWindowParams Params;
    Params.ClassName = "TNavDeviceChangeHandler";
    Params.WndProc = [this](TMessage& Message) { WndProc(Message); };
    Params.HandleCreated = [this](HWND Wnd) { FHandle = Wnd; };
    CreateWindowEx(Params);
    const HWND Window = FHandle;
    // The watcher reports on its own thread; PostMessage carries the event to the main thread.
    FWatcher = std::make_unique<TShMountWatcher>([Window](const TShVolumeChange& Change) {
        PostMessage(Window, WM_DEVICECHANGE, Change.Event, 0);
    });
}

TNavDeviceChangeHandler::~TNavDeviceChangeHandler() {
    FWatcher.reset(); // no more posts once the window goes
    if (FHandle) DestroyWindow(FHandle);
}

void TNavDeviceChangeHandler::Register(TNavDeviceChangeProc Handler, void* Control) {
    FEntries.push_back({Handler, Control});
}

void TNavDeviceChangeHandler::Unregister(TNavDeviceChangeProc Handler, void* Control) {
    for (auto It = FEntries.begin(); It != FEntries.end(); ++It)
        if (It->Handler == Handler && It->Control == Control) {
            FEntries.erase(It);
            return;
        }
}

void TNavDeviceChangeHandler::WndProc(TMessage& Message) {
    if (Message.Msg == WM_DEVICECHANGE) {
        PostMessage(FHandle, NAVWM_DEVICECHANGE, Message.WParam, Message.LParam);
        DefWindowProc(FHandle, Message);
        return;
    }
    if (Message.Msg == NAVWM_DEVICECHANGE) {
        // A handler may unregister itself or others while it runs: walk a copy and skip
        // entries that are gone meanwhile.
        const std::vector<TEntry> Entries = FEntries;
        for (const auto& E : Entries) {
            const bool Registered = std::any_of(FEntries.begin(), FEntries.end(), [&](const TEntry& R) {
                return R.Handler == E.Handler && R.Control == E.Control;
            });
            if (!Registered) continue;
            try {
                E.Handler(E.Control, Message);
            } catch (...) {
                HandleDispatchException();
            }
        }
        return;
    }
    DefWindowProc(FHandle, Message);
}
