#include "app/WorkProgress.h"

#include "app/LumivexMParts.h"
#include "rtl/Threads.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/OutsideModal.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace WorkProgressImpl {

std::mutex HookLock;
std::function<void()> StartHook;

// The worker: runs the work with its own stop flag and hands its end to the main thread.
class TWorkRun : public TThread {
public:
    TWorkRun(TWork Work, bool CanCancel) : FWork(std::move(Work)), FCanCancel(CanCancel) {}
    // Stops the work, waits for it and drops the notice not yet delivered.
    ~TWorkRun() override {
        OnEnd = nullptr;
        Stop();
        if (!Suspended() && !Finished()) WaitFor();
    }
    const char* ClassName() const override { return "TWorkRun"; }

    // A work waiting on Stop (std::atomic::wait) wakes at once.
    void Stop() {
        FStop = true;
        FStop.notify_all();
    }
    // After the end: what escaped the work, if anything.
    std::exception_ptr Error() const { return FError; }
    bool CanCancel() const { return FCanCancel; }
    // Waits until the work has ended or Until has come; whether it has ended.
    bool WaitEnded(std::chrono::steady_clock::time_point Until) {
        std::unique_lock<std::mutex> Guard(FEndLock);
        return FEnded.wait_until(Guard, Until, [this] { return FWorkEnded; });
    }

    // Run on the main thread, queued by the worker.
    std::function<void()> OnEnd;

protected:
    void Execute() override {
        std::function<void()> Hook;
        {
            const std::lock_guard<std::mutex> Guard(HookLock);
            Hook = StartHook;
        }
        try {
            if (Hook) Hook();
            FWork(FStop);
        } catch (...) {
            FError = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> Guard(FEndLock);
            FWorkEnded = true;
        }
        FEnded.notify_all();
        Queue([this] {
            if (OnEnd) OnEnd();
        });
    }

private:
    TWork FWork;
    const bool FCanCancel;
    std::atomic<bool> FStop{false};
    std::exception_ptr FError;
    std::mutex FEndLock;
    std::condition_variable FEnded;
    bool FWorkEnded = false;
};

// The work whose RunWithProgress has not returned yet, innermost last (the main thread's).
std::vector<TWorkRun*>& Running() {
    static std::vector<TWorkRun*> Runs;
    return Runs;
}

// While it lives, Run is one of the work running.
class TRunning {
public:
    explicit TRunning(TWorkRun* Run) : FRun(Run) { Running().push_back(Run); }
    ~TRunning() { std::erase(Running(), FRun); }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

private:
    TWorkRun* FRun;
};

// The work given up on: each is told to stop and freed, with what it holds, once it has ended.
std::vector<std::unique_ptr<TWorkRun>>& GivenUp() {
    static std::vector<std::unique_ptr<TWorkRun>> Runs;
    return Runs;
}

void FreeEnded() {
    std::erase_if(GivenUp(), [](const std::unique_ptr<TWorkRun>& Run) { return Run->Finished(); });
}

// Runs the event loop without the user's input until Ended or until Ms have passed; what waits
// for modal windows (a file handed over) waits for the work too.
void WaitWithoutInput(const bool& Ended, uint64_t Ms) {
    const TOutsideModalHold Hold;
    bool Due = false;
    TTimer Timer(nullptr);
    Timer.OnTimer = [&Due](TObject*) { Due = true; };
    Timer.SetInterval(static_cast<unsigned>(Ms));
    while (!Ended && !Due && !Application->Terminated())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// The window; without Cancel it closes only once Ended is set.
std::unique_ptr<TForm> MakeWindow(const TWorkWindow& Window, const bool& Ended) {
    auto Dialog = std::make_unique<TForm>(nullptr);
    Dialog->SetName(Window.Name);
    Dialog->SetCaption(Window.Caption);
    Dialog->SetClientWidth(360);
    Dialog->SetClientHeight(76);
    Dialog->SetPosition(poMainFormCenter);
    // The busy cursor that still takes clicks, while the window is up (ShowModal puts back the
    // cursor of before).
    Dialog->OnShow = [](TObject*) { Screen->SetCursor(crAppStart); };
    auto* Label = NewControl<TLabel>(Dialog.get(), "ProgressLabel", Dialog.get(), 12, 10, 336, 16);
    Label->SetCaption(Window.Text);
    if (!Window.CanCancel) {
        Dialog->SetClientHeight(36);
        Dialog->OnCloseQuery = [&Ended](TObject*, bool& CanClose) { CanClose = Ended; };
        return Dialog;
    }
    auto* Cancel = NewControl<TButton>(Dialog.get(), "CancelBtn", Dialog.get(), 142, 40, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    return Dialog;
}

}  // namespace WorkProgressImpl

using namespace WorkProgressImpl;

bool RunWithProgress(const TWorkWindow& Window, TWork Work) {
    FreeEnded();
    auto Run = std::make_unique<TWorkRun>(std::move(Work), Window.CanCancel);
    const TRunning Listed(Run.get());
    std::unique_ptr<TForm> Dialog;
    bool Ended = false;
    Run->OnEnd = [&Ended, &Dialog] {
        Ended = true;
        if (Dialog && Dialog->ModalResult() == mrNone) Dialog->SetModalResult(mrOk);
    };
    Run->Start();
    if (Window.ShowAfterMs > 0) WaitWithoutInput(Ended, Window.ShowAfterMs);
    // The window closes at the worker's end, or at Cancel (or its closing) at once.
    bool Cancelled = false;
    if (!Ended) {
        Dialog = MakeWindow(Window, Ended);
        Cancelled = Dialog->ShowModal() != mrOk;
    }
    if (!Ended && !Window.CanCancel) {
        // Only the program's end gets here: work that cannot be given up is waited for.
        Run->OnEnd = nullptr;
        Run->WaitFor();
        Ended = true;
        Cancelled = false;
    }
    if (!Ended) {
        Run->Stop();
        Run->OnEnd = nullptr;
        GivenUp().push_back(std::move(Run));
        return false;
    }
    if (Cancelled) return false;
    if (Run->Error()) std::rethrow_exception(Run->Error());
    return true;
}

void EndAbandonedWork() { GivenUp().clear(); }

void EndRunningWork(std::chrono::steady_clock::time_point Until) {
    for (TWorkRun* Run : Running())
        if (!Run->CanCancel()) Run->WaitEnded(Until);
}

void SetWorkStartHook(std::function<void()> Hook) {
    const std::lock_guard<std::mutex> Guard(HookLock);
    StartHook = std::move(Hook);
}
