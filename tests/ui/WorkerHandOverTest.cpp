// Calls that worker threads hand to the main thread run while the main thread only runs its
// Qt event loop (nobody calls CheckSynchronize or WaitFor meanwhile).
#include "rtl/Threads.h"
#include "ui/Application.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

class TWorker : public TThread {
public:
    explicit TWorker(std::function<void(TWorker&)> Body) : FBody(std::move(Body)) {}
    ~TWorker() override {
        Terminate();
        WaitFor();
    }
    using TThread::Queue;
    using TThread::Synchronize;

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(TWorker&)> FBody;
};

// Runs the event loop until Quit is called, or gives up after Limit ms (a failure, not a wait).
struct TLoop {
    QEventLoop Loop;
    bool TimedOut = false;
    void Run(int Limit = 10000) {
        QTimer::singleShot(Limit, &Loop, [this] {
            TimedOut = true;
            Loop.quit();
        });
        Loop.exec();
    }
};

}  // namespace

TEST(WorkerHandOver, SynchronizeAndQueueRunFromTheEventLoop) {
    struct TCase {
        const char* Name;
        bool Synchronous;
    };
    for (const TCase& C : {TCase{"Synchronize", true}, TCase{"Queue", false}}) {
        SCOPED_TRACE(C.Name);
        TLoop Loop;
        std::atomic<bool> RanOnMain{false};
        std::atomic<bool> WorkerSawItDone{false};
        TWorker Worker([&](TWorker& W) {
            auto Method = [&] {
                RanOnMain = IsMainThread();
                Loop.Loop.quit();
            };
            if (C.Synchronous) {
                W.Synchronize(Method);
                WorkerSawItDone = RanOnMain.load();
            } else {
                W.Queue(Method);
            }
        });
        Worker.Start();
        Loop.Run();
        EXPECT_FALSE(Loop.TimedOut);
        EXPECT_TRUE(RanOnMain);
        Worker.WaitFor();
        EXPECT_EQ(WorkerSawItDone.load(), C.Synchronous);
    }
}

TEST(WorkerHandOver, ManyQueuedCallsAllRunInOrder) {
    TLoop Loop;
    std::vector<int> Seen;
    constexpr int Count = 200;
    TWorker Worker([&](TWorker& W) {
        for (int I = 0; I < Count; ++I)
            W.Queue([&, I] {
                Seen.push_back(I);
                if (I == Count - 1) Loop.Loop.quit();
            });
    });
    Worker.Start();
    Loop.Run();
    EXPECT_FALSE(Loop.TimedOut);
    ASSERT_EQ(Seen.size(), static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I) EXPECT_EQ(Seen[I], I);
}
