#include "platform/scan/ScanWorker.h"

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
    QMetaObject::invokeMethod(&FContext, std::move(Step), Qt::QueuedConnection);
}
