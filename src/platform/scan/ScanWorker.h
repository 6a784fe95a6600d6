// Work that may block, run on a worker thread while the caller's event loop keeps running, so
// no window freezes. The worker hands its results to the calling (GUI) thread with Post; they
// run there in the order posted, all before Run returns.
#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

class TScanWorker {
public:
    using TWork = std::function<void(TScanWorker& Worker)>;
    explicit TScanWorker(TWork Work) : FWork(std::move(Work)) {}

    // GUI thread: runs the work to its end, processing events meanwhile.
    void Run();
    // Worker thread: runs Step on the GUI thread.
    void Post(std::function<void()> Step);

private:
    TWork FWork;
    QObject FContext;
    QEventLoop FLoop;
};
