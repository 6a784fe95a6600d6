// Threads and their synchronisation with the main thread, critical sections and events.
//
// Synchronize and Queue put calls on one queue that the main thread empties in
// CheckSynchronize. The main-thread dispatcher only wakes the main thread when something is
// queued: the GUI layer installs one that posts CheckSynchronize to its event loop; without
// one, the main thread calls CheckSynchronize itself (tests, programs without a GUI).
#pragma once

#include "rtl/Object.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TMainThreadDispatcher {
public:
    virtual ~TMainThreadDispatcher() = default;
    // Called on any thread after a call was queued; arranges for CheckSynchronize to run on the
    // main thread soon. Must not block.
    virtual void WakeMainThread() = 0;
};

// Installs Dispatcher (nullptr: the plain one, which does nothing and leaves the calls to
// CheckSynchronize). The caller keeps Dispatcher alive until it is replaced.
void SetMainThreadDispatcher(TMainThreadDispatcher* Dispatcher);

// On the main thread: runs the queued calls, waiting up to TimeoutMs for the first when none is
// queued. True when a call ran. An exception from a queued call goes to the caller (the calls
// behind it stay queued). Elsewhere it does nothing and returns false.
bool CheckSynchronize(int TimeoutMs = 0);

// The thread that started the program.
bool IsMainThread();

// How much lower than the window's the priority of work behind it is (a nice value).
inline constexpr int BehindTheWindowNice = 10;
// Lowers the calling thread's priority, and that of the threads it starts from then on, by
// BehindTheWindowNice: its work (a file being encoded on every processor) then never keeps the
// main thread waiting for a processor. A thread's priority is its own; it is not raised again.
void RunBehindTheWindow();

class TThread : public TObject {
public:
    // A thread is made suspended; Start begins Execute once the object is fully built.
    TThread();
    // A thread that is not FreeOnTerminate is terminated and waited for (see WaitFor) before it
    // goes. A derived class whose Execute uses the derived class's own members must stop the
    // thread (Terminate, WaitFor) in its own destructor or before it is deleted.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    const char* ClassName() const override { return "TThread"; }

    // Begins Execute on a new thread; EThread when it was started before.
    void Start();
    void Resume() { Start(); }
    // Sets Terminated; Execute is expected to check it and return.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    // Waits until Execute and OnTerminate have finished and returns ReturnValue. On the main
    // thread the queued calls keep running meanwhile, so a thread waiting in Synchronize is not
    // stuck. EThread when the thread was never started, is FreeOnTerminate, or is the caller.
    int WaitFor();

    // The thread frees itself after OnTerminate; nobody may touch it after Start then.
    bool FreeOnTerminate() const { return FFreeOnTerminate.load(); }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate.store(Value); }
    int ReturnValue() const { return FReturnValue.load(); }
    bool Suspended() const { return !FStarted; }
    bool Finished() const;
    std::thread::id ThreadID() const { return FThreadID; }
    // The exception that escaped Execute, if any.
    std::exception_ptr FatalException() const { return FFatalException; }

    // Runs on the main thread when the thread has finished Execute (through Synchronize).
    TNotifyEvent OnTerminate;

    // Runs Method on the main thread and waits for it; an exception it raises is raised again in
    // the caller. On the main thread Method runs at once.
    static void Synchronize(TThread* Thread, std::function<void()> Method);
    // Runs Method on the main thread later without waiting; on the main thread at once. Calls
    // queued for Thread are dropped when Thread is destroyed.
    static void Queue(TThread* Thread, std::function<void()> Method);
    // Drops the queued calls of Thread; waits for one of them that is running right now.
    static void RemoveQueuedEvents(TThread* Thread);

protected:
    virtual void Execute() = 0;
    // Runs OnTerminate through Synchronize.
    virtual void DoTerminate();
    void Synchronize(std::function<void()> Method) { Synchronize(this, std::move(Method)); }
    void Queue(std::function<void()> Method) { Queue(this, std::move(Method)); }
    void SetReturnValue(int Value) { FReturnValue.store(Value); }

private:
    void Run();
    void WaitUntilFinished();
    void Join();

    std::thread FThread;
    std::mutex FJoinLock;
    std::thread::id FThreadID;
    bool FStarted = false;
    bool FFinished = false;    // guarded by the synchronisation queue's lock
    bool FDestroying = false;  // guarded by the synchronisation queue's lock
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::atomic<int> FReturnValue{0};
    std::exception_ptr FFatalException;
};

// A recursive lock.
class TCriticalSection : public TObject {
public:
    const char* ClassName() const override { return "TCriticalSection"; }
    void Enter() { FMutex.lock(); }
    void Leave() { FMutex.unlock(); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }

private:
    std::recursive_mutex FMutex;
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };

// An event object. A manual-reset event stays signalled until ResetEvent; an auto-reset event
// lets one waiter through and resets itself.
class TEvent : public TObject {
public:
    static constexpr uint32_t Infinite = 0xFFFFFFFFu;

    explicit TEvent(bool ManualReset = true, bool InitialState = false)
        : FManualReset(ManualReset), FSignaled(InitialState) {}
    const char* ClassName() const override { return "TEvent"; }

    void SetEvent();
    void ResetEvent();
    // Waits up to Timeout milliseconds (Infinite: no limit) for the event: wrSignaled or wrTimeout.
    TWaitResult WaitFor(uint32_t Timeout = Infinite);

private:
    std::mutex FMutex;
    std::condition_variable FCond;
    bool FManualReset;
    bool FSignaled;
};

// A manual-reset event, initially not signalled.
class TSimpleEvent : public TEvent {
public:
    TSimpleEvent() : TEvent(true, false) {}
    const char* ClassName() const override { return "TSimpleEvent"; }
};
