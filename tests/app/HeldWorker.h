// Holding a worker of the main window at its start, so that a test can show what the GUI thread
// does meanwhile.
#pragma once

#include "app/WorkProgress.h"
#include "rtl/ThreadCheck.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Holds every worker at its start until released (through SetHook: SetWorkStartHook, or a
// writer's own hook); meanwhile Step (when set) runs on the GUI thread, posted by the worker, so
// it runs only while the GUI thread processes events.
class THeldWorker {
public:
    using THookSetter = void (*)(std::function<void()>);
    std::function<void()> Step;
    std::atomic<int> Starts{0};
    std::atomic<bool> OffGuiThread{false};

    explicit THeldWorker(THookSetter SetHook = &SetWorkStartHook) : FSetHook(SetHook) {
        const std::thread::id Gui = std::this_thread::get_id();
        FSetHook([this, Gui] {
            ++Starts;
            OffGuiThread = std::this_thread::get_id() != Gui;
            if (Step)
                QMetaObject::invokeMethod(QCoreApplication::instance(), ThreadCheck::HandedCall(Step),
                                          Qt::QueuedConnection);
            std::unique_lock<std::mutex> Guard(FLock);
            FChanged.wait(Guard, [this] { return FReleased; });
        });
    }
    ~THeldWorker() {
        Release();
        FSetHook(nullptr);
        EndAbandonedWork();
    }
    THeldWorker(const THeldWorker&) = delete;
    THeldWorker& operator=(const THeldWorker&) = delete;

    void Release() {
        {
            const std::lock_guard<std::mutex> Guard(FLock);
            FReleased = true;
        }
        FChanged.notify_all();
    }

private:
    THookSetter FSetHook;
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FReleased = false;
};
