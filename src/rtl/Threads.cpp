#include "rtl/Threads.h"

#include "rtl/Exceptions.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>

namespace ThreadsImpl {

struct TSyncCall {
    TThread* Owner = nullptr;
    std::function<void()> Method;
    bool Synchronous = false;
    bool Done = false;
    std::exception_ptr Error;
};

// The calls waiting for the main thread. One lock guards the queue, the finished flags of the
// threads and the dispatcher; the condition wakes everyone who waits for any of them.
struct TSyncQueue {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<std::shared_ptr<TSyncCall>> Calls;
    // The owner of the queued call that runs right now.
    TThread* Running = nullptr;
    TMainThreadDispatcher* Dispatcher = nullptr;
};

// Never destroyed: detached threads may still finish while the program exits.
TSyncQueue& SyncQueue() {
    static TSyncQueue* Queue = new TSyncQueue;
    return *Queue;
}

// Static initialisation runs on the thread that starts the program.
const std::thread::id MainThreadId = std::this_thread::get_id();

// Adds Call to the queue and wakes the main thread; drops it when *Dropped is set (read under the lock).
void Post(const std::shared_ptr<TSyncCall>& Call, const bool* Dropped) {
    TSyncQueue& Q = SyncQueue();
    std::lock_guard Lock(Q.Mutex);
    if (Dropped && *Dropped) return;
    Q.Calls.push_back(Call);
    Q.Changed.notify_all();
    if (Q.Dispatcher) Q.Dispatcher->WakeMainThread();
}

// Clears the running mark and marks the call done, also when the call raises.
class TRunningCall {
public:
    TRunningCall(TSyncQueue& Q, std::shared_ptr<TSyncCall> Call) : FQueue(Q), FCall(std::move(Call)) {}
    TRunningCall(const TRunningCall&) = delete;
    TRunningCall& operator=(const TRunningCall&) = delete;
    ~TRunningCall() {
        std::lock_guard Lock(FQueue.Mutex);
        FQueue.Running = nullptr;
        FCall->Done = true;
        FQueue.Changed.notify_all();
    }

private:
    TSyncQueue& FQueue;
    std::shared_ptr<TSyncCall> FCall;
};

}  // namespace ThreadsImpl

void SetMainThreadDispatcher(TMainThreadDispatcher* Dispatcher) {
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    std::lock_guard Lock(Q.Mutex);
    Q.Dispatcher = Dispatcher;
    if (Dispatcher && !Q.Calls.empty()) Dispatcher->WakeMainThread();
}

bool IsMainThread() { return std::this_thread::get_id() == ThreadsImpl::MainThreadId; }

void RunBehindTheWindow() {
    // On Linux the nice value belongs to the thread named by its id, and a thread starts with its
    // creator's. Lowering it is always allowed; a failure leaves the thread as it was.
    const id_t Thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int Now = ::getpriority(PRIO_PROCESS, Thread);
    if (errno == 0) ::setpriority(PRIO_PROCESS, Thread, std::min(Now + BehindTheWindowNice, 19));
}

bool CheckSynchronize(int TimeoutMs) {
    if (!IsMainThread()) return false;
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    std::unique_lock Lock(Q.Mutex);
    if (TimeoutMs > 0)
        Q.Changed.wait_for(Lock, std::chrono::milliseconds(TimeoutMs), [&] { return !Q.Calls.empty(); });
    bool Ran = false;
    while (!Q.Calls.empty()) {
        std::shared_ptr<ThreadsImpl::TSyncCall> Call = Q.Calls.front();
        Q.Calls.pop_front();
        Q.Running = Call->Owner;
        Lock.unlock();
        {
            ThreadsImpl::TRunningCall Running(Q, Call);
            if (!Call->Synchronous) {
                Call->Method();
            } else {
                try {
                    Call->Method();
                } catch (...) {
                    Call->Error = std::current_exception();
                }
            }
        }
        Ran = true;
        Lock.lock();
    }
    return Ran;
}

TThread::TThread() = default;

TThread::~TThread() {
    if (FStarted && std::this_thread::get_id() == FThreadID) {
        // A FreeOnTerminate thread freeing itself at its end.
        FThread.detach();
    } else if (FStarted) {
        {
            std::lock_guard Lock(ThreadsImpl::SyncQueue().Mutex);
            FDestroying = true;
        }
        RemoveQueuedEvents(this);
        Terminate();
        // Waiting on the main thread runs queued calls, and one of them may raise; a destructor
        // cannot pass that on, and it must not stop waiting.
        for (;;) {
            try {
                WaitUntilFinished();
                break;
            } catch (...) {
            }
        }
        Join();
    }
    RemoveQueuedEvents(this);
}

void TThread::Start() {
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    // The new thread waits for this lock, so that it sees the object completely set up.
    std::lock_guard Lock(Q.Mutex);
    if (FStarted) throw EThread("Cannot call Start on a running or finished thread");
    FThread = std::thread([this] { Run(); });
    FThreadID = FThread.get_id();
    FStarted = true;
}

void TThread::Terminate() { FTerminated.store(true); }

bool TThread::Finished() const {
    std::lock_guard Lock(ThreadsImpl::SyncQueue().Mutex);
    return FFinished;
}

void TThread::Run() {
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    { std::lock_guard Gate(Q.Mutex); }
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FFatalException) FFatalException = std::current_exception();
    }
    bool FreeNow = false;
    {
        std::lock_guard Lock(Q.Mutex);
        FFinished = true;
        FreeNow = FFreeOnTerminate.load() && !FDestroying;
        Q.Changed.notify_all();
    }
    if (FreeNow) delete this;
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::WaitUntilFinished() {
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    if (!IsMainThread()) {
        std::unique_lock Lock(Q.Mutex);
        Q.Changed.wait(Lock, [&] { return FFinished; });
        return;
    }
    // The thread may be waiting for the main thread in Synchronize (OnTerminate always does).
    for (;;) {
        CheckSynchronize();
        std::unique_lock Lock(Q.Mutex);
        Q.Changed.wait(Lock, [&] { return FFinished || !Q.Calls.empty(); });
        if (FFinished) return;
    }
}

void TThread::Join() {
    std::lock_guard Lock(FJoinLock);
    if (FThread.joinable()) FThread.join();
}

int TThread::WaitFor() {
    if (!FStarted) throw EThread("Cannot wait for a thread that was not started");
    if (std::this_thread::get_id() == FThreadID) throw EThread("A thread cannot wait for itself");
    if (FreeOnTerminate()) throw EThread("Cannot call WaitFor on a FreeOnTerminate thread");
    WaitUntilFinished();
    Join();
    return ReturnValue();
}

void TThread::Synchronize(TThread* Thread, std::function<void()> Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    auto Call = std::make_shared<ThreadsImpl::TSyncCall>();
    Call->Owner = Thread;
    Call->Method = std::move(Method);
    Call->Synchronous = true;
    ThreadsImpl::Post(Call, nullptr);
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    {
        std::unique_lock Lock(Q.Mutex);
        Q.Changed.wait(Lock, [&] { return Call->Done; });
    }
    if (Call->Error) std::rethrow_exception(Call->Error);
}

void TThread::Queue(TThread* Thread, std::function<void()> Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    auto Call = std::make_shared<ThreadsImpl::TSyncCall>();
    Call->Owner = Thread;
    Call->Method = std::move(Method);
    // A thread being destroyed queues nothing more: the calls would outlive their owner.
    ThreadsImpl::Post(Call, Thread ? &Thread->FDestroying : nullptr);
}

void TThread::RemoveQueuedEvents(TThread* Thread) {
    ThreadsImpl::TSyncQueue& Q = ThreadsImpl::SyncQueue();
    std::unique_lock Lock(Q.Mutex);
    std::erase_if(Q.Calls, [&](const auto& Call) { return Call->Owner == Thread && !Call->Synchronous; });
    // On the main thread the running call is the caller itself.
    if (!IsMainThread()) Q.Changed.wait(Lock, [&] { return Q.Running != Thread || Thread == nullptr; });
}

void TEvent::SetEvent() {
    std::lock_guard Lock(FMutex);
    FSignaled = true;
    if (FManualReset) FCond.notify_all();
    else FCond.notify_one();
}

void TEvent::ResetEvent() {
    std::lock_guard Lock(FMutex);
    FSignaled = false;
}

TWaitResult TEvent::WaitFor(uint32_t Timeout) {
    std::unique_lock Lock(FMutex);
    auto Signaled = [&] { return FSignaled; };
    if (Timeout == Infinite) FCond.wait(Lock, Signaled);
    else if (!FCond.wait_for(Lock, std::chrono::milliseconds(Timeout), Signaled)) return wrTimeout;
    if (!FManualReset) FSignaled = false;
    return wrSignaled;
}
