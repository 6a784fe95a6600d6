#include "app/UndoStepWriter.h"

#include "app/PictureWork.h"
#include "imaging/PixErr.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SystemErrors.h"
#include "rtl/Threads.h"

#include <cerrno>
#include <exception>
#include <utility>

namespace UndoStepWriterImpl {

std::mutex StepHookLock;
std::function<void()> StepHook;

}  // namespace UndoStepWriterImpl

using namespace UndoStepWriterImpl;

// Takes the waiting steps one at a time until the writer ends.
class TUndoStepWriterThread : public TThread {
public:
    explicit TUndoStepWriterThread(TUndoStepWriter& Writer) : FWriter(Writer) {}
    const char* ClassName() const override { return "TUndoStepWriterThread"; }

protected:
    void Execute() override {
        for (;;) {
            TUndoStepWriter::TStep Step;
            {
                std::unique_lock<std::mutex> Guard(FWriter.FLock);
                FWriter.FChanged.wait(Guard, [this] { return FWriter.FEnding || !FWriter.FWaiting.empty(); });
                if (FWriter.FWaiting.empty()) return;
                Step = std::move(FWriter.FWaiting.front());
                FWriter.FWaiting.pop_front();
                FWriter.FWriting = true;
            }
            std::function<void()> Hook;
            {
                const std::lock_guard<std::mutex> Guard(StepHookLock);
                Hook = StepHook;
            }
            if (Hook) Hook();
            const std::string Reason = TUndoStepWriter::Write(Step);
            Step.Save.reset();
            bool First;
            {
                const std::lock_guard<std::mutex> Guard(FWriter.FLock);
                First = FWriter.Failed(Reason);
            }
            // The failure is kept and its notice on its way before anyone finds the writer idle.
            if (First)
                Queue([this] {
                    if (FWriter.OnFailure) FWriter.OnFailure();
                });
            {
                const std::lock_guard<std::mutex> Guard(FWriter.FLock);
                FWriter.FWriting = false;
            }
            FWriter.FChanged.notify_all();
        }
    }

private:
    TUndoStepWriter& FWriter;
};

TUndoStepWriter::TUndoStepWriter() = default;

TUndoStepWriter::~TUndoStepWriter() {
    if (!FThread) return;
    // Its owner is going: a failure is no one's to be told (waiting runs the calls queued).
    OnFailure = nullptr;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        FWaiting.clear();
        FEnding = true;
    }
    FChanged.notify_all();
    FThread->WaitFor();
    FThread.reset();
}

std::string TUndoStepWriter::Write(TStep& Step) {
    if (!DeleteFile(Step.Path)) {
        const int Code = errno;
        if (Code != ENOENT) return Format("\"%s\" cannot be replaced: %s", {Step.Path, SystemErrorWords(Code)});
    }
    std::string Reason;
    try {
        if (!Step.CopyOf.empty() && CopyFile(Step.CopyOf, Step.Path, true)) return {};
        const int32_t Code = Step.Save ? Step.Save->Write(Step.Path) : PIX_ERROR_INV_BITMAP;
        if (Code == PIX_SUCCESS) return {};
        Reason = PixSaveFailureWords(Code);
    } catch (const std::exception& E) {
        Reason = ExceptionWords(E);
    }
    DeleteFile(Step.Path);
    return Reason;
}

bool TUndoStepWriter::Failed(const std::string& Reason) {
    if (Reason.empty() || !FFailure.empty()) return false;
    FFailure = Reason;
    return true;
}

void TUndoStepWriter::Keep(const std::string& Path, std::unique_ptr<TPixPageSave> Save, const std::string& CopyOf) {
    TStep Step{Path, std::move(Save), CopyOf};
    const bool Small = !Step.Save || Step.Save->Pixels() < PictureWorkMinPixels;
    bool Handed;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Handed = !Small || FWriting || !FWaiting.empty();
        if (Handed) {
            FWaiting.push_back(std::move(Step));
            if (!FThread) {
                FThread = std::make_unique<TUndoStepWriterThread>(*this);
                FThread->Start();
            }
        }
    }
    if (Handed) {
        FChanged.notify_all();
        return;
    }
    const std::string Reason = Write(Step);
    const std::lock_guard<std::mutex> Guard(FLock);
    Failed(Reason);
}

bool TUndoStepWriter::Busy() const {
    const std::lock_guard<std::mutex> Guard(FLock);
    return FWriting || !FWaiting.empty();
}

void TUndoStepWriter::WaitUntilIdle() const {
    std::unique_lock<std::mutex> Guard(FLock);
    FChanged.wait(Guard, [this] { return !FWriting && FWaiting.empty(); });
}

void TUndoStepWriter::DropWaiting() {
    std::deque<TStep> Dropped;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Dropped.swap(FWaiting);
    }
    FChanged.notify_all();
}

std::string TUndoStepWriter::TakeFailure() {
    const std::lock_guard<std::mutex> Guard(FLock);
    return std::exchange(FFailure, {});
}

void SetUndoStepHook(std::function<void()> Hook) {
    const std::lock_guard<std::mutex> Guard(StepHookLock);
    StepHook = std::move(Hook);
}
