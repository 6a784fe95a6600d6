/*
 * Runs the work on a second thread under a nested event loop; quitting is posted last, after the
 * work's own steps.
 */
#include "platform/scan/ScanWorker.h"

#include "rtl/ThreadCheck.h"

#include <thread>

void TScanWorker::Run() {
    std::thread Thread([this] {
        FWork(*this);
        Post([this] { FLoop.quit(); });
    });
    FLoop.exec();
    Thread.join();
}

void TScanWorker::Post(std::function<void()> Step) {
    QMetaObject::invokeMethod(&FContext, ThreadCheck::HandedCall(std::move(Step)), Qt::QueuedConnection);
}
