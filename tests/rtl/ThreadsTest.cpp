/*
 * Exercises TThread, the calls it passes to the main thread, events and critical sections with
 * real threads, the test's own thread acting as the main thread. A test hands a body to a
 * TBodyThread, whose Execute runs it on the worker, and then checks locals that the body captured
 * by reference. Those locals and the body are declared before the thread object, so they are
 * destroyed after it. Calls from the worker run on the main thread only when that thread enters
 * WaitFor, CheckSynchronize or the thread's destructor. Events order the two sides, so no test
 * depends on sleeping.
 */
#include "rtl/Exceptions.h"
#include "rtl/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace ThreadsTestImpl {

// A thread that runs a body owned by the test, so that the body outlives the thread object.
class TBodyThread : public TThread {
public:
    using TBody = std::function<void(TBodyThread& Self)>;
    // Only a reference is kept, so pass a named TBody that outlives the thread. A lambda passed
    // directly would be converted to a temporary that dies with the declaration.
    explicit TBodyThread(const TBody& Body) : FBody(Body) {}
    void CallSynchronize(std::function<void()> Method) { Synchronize(std::move(Method)); }
    // The call is queued under this thread, so destroying the thread drops it if it has not run.
    // Calls queued with nullptr have no such owner.
    void CallQueue(std::function<void()> Method) { Queue(std::move(Method)); }
    void CallSetReturnValue(int Value) { SetReturnValue(Value); }

protected:
    void Execute() override { FBody(*this); }

private:
    const TBody& FBody;
};

// Signals an event when the thread object is destroyed.
class TSignallingThread : public TBodyThread {
public:
    TSignallingThread(const TBody& Body, TEvent& Destroyed) : TBodyThread(Body), FDestroyed(Destroyed) {}
    // This body runs before the base destructors, so the event says that destruction has begun,
    // not that TThread's part is gone.
    ~TSignallingThread() override { FDestroyed.SetEvent(); }

private:
    TEvent& FDestroyed;
};

// Counts wakes and runs nothing itself; the calls still need WaitFor or CheckSynchronize. The
// counter is atomic because the wakes come from the worker.
class TCountingDispatcher : public TMainThreadDispatcher {
public:
    void WakeMainThread() override { ++Wakes; }
    std::atomic<int> Wakes{0};
};

}  // namespace ThreadsTestImpl

using ThreadsTestImpl::TBodyThread;

TEST(Threads, StartRunsExecuteAndWaitForReturnsTheValue) {
    std::atomic<bool> OnWorker{false};
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        OnWorker = !IsMainThread() && std::this_thread::get_id() == Self.ThreadID();
        Self.CallSetReturnValue(42);
    };
    TBodyThread Thread(Body);
    EXPECT_TRUE(Thread.Suspended());
    // Before Start there is nothing that could finish, so waiting throws instead of blocking for
    // good.
    EXPECT_THROW(Thread.WaitFor(), EThread);
    Thread.Start();
    EXPECT_FALSE(Thread.Suspended());
    EXPECT_EQ(Thread.WaitFor(), 42);
    // The return value is kept after the first wait, so waiting again gives 42 too.
    EXPECT_EQ(Thread.WaitFor(), 42);
    EXPECT_TRUE(Thread.Finished());
    EXPECT_TRUE(OnWorker);
    EXPECT_THROW(Thread.Start(), EThread);
    EXPECT_EQ(Thread.FatalException(), nullptr);
}

TEST(Threads, TerminateEndsAPollingLoop) {
    TEvent Running;
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Running.SetEvent();
        while (!Self.Terminated()) std::this_thread::yield();
    };
    TBodyThread Thread(Body);
    Thread.Start();
    ASSERT_EQ(Running.WaitFor(), wrSignaled);
    // Certain rather than a race: the body has signalled and cannot leave its loop before
    // Terminate.
    EXPECT_FALSE(Thread.Finished());
    Thread.Terminate();
    EXPECT_TRUE(Thread.Terminated());
    Thread.WaitFor();
    EXPECT_TRUE(Thread.Finished());
}

TEST(Threads, SynchronizeRunsOnTheMainThreadWhileItWaits) {
    // Needs no lock although both threads append: the worker is blocked during the synchronised
    // call, and OnTerminate comes after Execute has returned.
    std::vector<int> Order;
    std::atomic<bool> RanOnMain{false};
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Self.CallSynchronize([&] {
            RanOnMain = IsMainThread();
            Order.push_back(1);
        });
        Order.push_back(2);  // after the call has run on the main thread
    };
    TBodyThread Thread(Body);
    Thread.OnTerminate = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Thread);
        EXPECT_TRUE(IsMainThread());
        Order.push_back(3);
    };
    Thread.Start();
    Thread.WaitFor();  // runs the synchronised call and OnTerminate
    EXPECT_TRUE(RanOnMain);
    EXPECT_EQ(Order, (std::vector<int>{1, 2, 3}));
}

TEST(Threads, SynchronizePassesExceptionsBackToTheThread) {
    std::string Caught;
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        try {
            // Thrown on the main thread inside its WaitFor, carried across, and rethrown in the
            // worker from CallSynchronize, where the handler below catches it.
            Self.CallSynchronize([] { throw EConvertError("bad value"); });
        } catch (const EConvertError& E) {
            Caught = E.Message();
        }
    };
    TBodyThread Thread(Body);
    Thread.Start();
    Thread.WaitFor();
    EXPECT_EQ(Caught, "bad value");
}

TEST(Threads, QueuedCallsWaitForCheckSynchronize) {
    TEvent Queued, MayFinish;
    std::vector<int> Calls;
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Self.CallQueue([&] { Calls.push_back(1); });
        TThread::Queue(nullptr, [&] { Calls.push_back(2); });
        Queued.SetEvent();
        // Keeps the worker inside Execute, so that CheckSynchronize, not the final WaitFor, is
        // what runs the two calls.
        MayFinish.WaitFor();
    };
    TBodyThread Thread(Body);
    Thread.Start();
    ASSERT_EQ(Queued.WaitFor(), wrSignaled);
    EXPECT_TRUE(Calls.empty());
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(Calls, (std::vector<int>{1, 2}));
    // One call drained the whole queue in order; false means that nothing was left to run.
    EXPECT_FALSE(CheckSynchronize());
    MayFinish.SetEvent();
    Thread.WaitFor();
}

TEST(Threads, CallsFromTheMainThreadRunAtOnce) {
    int Runs = 0;
    TThread::Synchronize(nullptr, [&] { ++Runs; });
    EXPECT_EQ(Runs, 1);
    TThread::Queue(nullptr, [&] { ++Runs; });
    EXPECT_EQ(Runs, 2);
    // Queue ran its call inline on the main thread, so nothing was left behind.
    EXPECT_FALSE(CheckSynchronize());
    // Elsewhere CheckSynchronize does nothing.
    std::atomic<bool> Result{true};
    std::thread Other([&] { Result = CheckSynchronize(); });
    Other.join();
    EXPECT_FALSE(Result);
}

TEST(Threads, AnExceptionEscapingExecuteIsKept) {
    const TBodyThread::TBody Body = [](TBodyThread&) { throw std::runtime_error("worker failed"); };
    bool Terminated = false;
    TBodyThread Thread(Body);
    Thread.OnTerminate = [&](TObject*) { Terminated = true; };
    Thread.Start();
    Thread.WaitFor();
    EXPECT_TRUE(Terminated);
    ASSERT_NE(Thread.FatalException(), nullptr);
    // Rethrowing shows that the original type survived, not just that some exception was stored.
    EXPECT_THROW(std::rethrow_exception(Thread.FatalException()), std::runtime_error);
}

TEST(Threads, FreeOnTerminateThreadsFreeThemselves) {
    TEvent Destroyed;
    std::atomic<int> Ran{0};
    const TBodyThread::TBody Body = [&](TBodyThread&) { ++Ran; };
    auto* Thread = new ThreadsTestImpl::TSignallingThread(Body, Destroyed);
    Thread->SetFreeOnTerminate(true);
    EXPECT_THROW(Thread->WaitFor(), EThread);  // not started yet: refused, nothing to wait for
    // From here the thread may delete itself at any moment, so the pointer must not be used again;
    // the event is the only thing left to wait on.
    Thread->Start();
    // The sanitizers report a leak or a second free if the thread does not free itself exactly once.
    EXPECT_EQ(Destroyed.WaitFor(), wrSignaled);
    EXPECT_EQ(Ran, 1);
}

TEST(Threads, DestroyingARunningThreadTerminatesAndJoinsIt) {
    TEvent Running;
    std::atomic<bool> Ended{false};
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Running.SetEvent();
        while (!Self.Terminated()) std::this_thread::yield();
        // The main thread, waiting in the destructor, still runs synchronised calls. (The derived
        // object is gone by now: only TThread's own members may be used.)
        TThread::Synchronize(nullptr, [] {});
        Ended = true;
    };
    {
        TBodyThread Thread(Body);
        Thread.Start();
        // The body must be running before the scope ends, because destruction starts with the
        // derived part that Execute belongs to.
        ASSERT_EQ(Running.WaitFor(), wrSignaled);
    }
    // Set only after Synchronize returned, so the destructor both served the call and joined the
    // worker.
    EXPECT_TRUE(Ended);
}

TEST(Threads, DestroyingAThreadDropsItsQueuedCalls) {
    TEvent Queued;
    int Runs = 0;
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Self.CallQueue([&] { ++Runs; });
        Queued.SetEvent();
        while (!Self.Terminated()) std::this_thread::yield();
    };
    {
        TBodyThread Thread(Body);
        Thread.Start();
        ASSERT_EQ(Queued.WaitFor(), wrSignaled);
    }
    // The destructor removed the call without running it: the queue is empty and Runs is still 0.
    EXPECT_FALSE(CheckSynchronize());
    EXPECT_EQ(Runs, 0);
}

TEST(Threads, TheDispatcherIsWokenForEveryQueuedCall) {
    ThreadsTestImpl::TCountingDispatcher Dispatcher;
    SetMainThreadDispatcher(&Dispatcher);
    const TBodyThread::TBody Body = [&](TBodyThread& Self) {
        Self.CallQueue([] {});
        Self.CallSynchronize([] {});
    };
    TBodyThread Thread(Body);
    Thread.Start();
    Thread.WaitFor();
    // Unregistered before the local dispatcher goes out of scope, or later tests would wake a dead
    // object.
    SetMainThreadDispatcher(nullptr);
    EXPECT_EQ(Dispatcher.Wakes, 2);
    EXPECT_FALSE(CheckSynchronize());
}

TEST(Threads, EventsSignalAndTimeOut) {
    TEvent Manual(true, false);
    EXPECT_EQ(Manual.WaitFor(0), wrTimeout);
    EXPECT_EQ(Manual.WaitFor(5), wrTimeout);
    Manual.SetEvent();
    EXPECT_EQ(Manual.WaitFor(0), wrSignaled);
    EXPECT_EQ(Manual.WaitFor(0), wrSignaled);  // stays signalled
    Manual.ResetEvent();
    EXPECT_EQ(Manual.WaitFor(1), wrTimeout);

    // The arguments are manual reset and initial state: this one starts set, and a successful wait
    // resets it.
    TEvent Auto(false, true);
    EXPECT_EQ(Auto.WaitFor(0), wrSignaled);
    EXPECT_EQ(Auto.WaitFor(0), wrTimeout);  // let one waiter through

    TSimpleEvent Simple;
    std::thread Setter([&] { Simple.SetEvent(); });
    EXPECT_EQ(Simple.WaitFor(TEvent::Infinite), wrSignaled);
    Setter.join();
}

TEST(Threads, CriticalSectionsAreRecursiveLocks) {
    TCriticalSection Lock;
    Lock.Enter();
    Lock.Acquire();  // the same thread may enter again
    Lock.Release();
    Lock.Leave();
    // Deliberately not atomic: only the lock keeps the two loops of 10000 from losing increments.
    // Had the nested enters above not been fully undone, both workers would block for good.
    int Counter = 0;
    auto Work = [&] {
        for (int I = 0; I < 10000; ++I) {
            Lock.Enter();
            ++Counter;
            Lock.Leave();
        }
    };
    std::thread A(Work), B(Work);
    A.join();
    B.join();
    EXPECT_EQ(Counter, 20000);
}
