// The e-mail window's worker thread: runs one network job, then hands its outcome to the GUI
// thread and waits there until it was taken (so nothing is lost when the window waits for it).
#pragma once

#include "rtl/Threads.h"

#include <functional>

class TMailWorker : public TThread {
public:
    TMailWorker(std::function<void()> Work, std::function<void()> Done)
        : FWork(std::move(Work)), FDone(std::move(Done)) {}
    ~TMailWorker() override {
        Terminate();
        if (!Suspended()) WaitFor();
    }
    const char* ClassName() const override { return "TMailWorker"; }

protected:
    void Execute() override {
        try {
            FWork();
        } catch (...) {
            // The job's outcome stays the failure it started with.
        }
        Synchronize(FDone);
    }

private:
    std::function<void()> FWork;
    std::function<void()> FDone;
};
