/*
 * Writes undo steps to disk in the order they come, either at once in Keep or on one worker
 * thread, started by the first step that needs it. Keep puts a step in FWaiting; the worker takes
 * it, names it in FInHand, writes it with no lock held, then clears FInHand and wakes whoever
 * waits. FLock guards the queue, the step in hand and the kept failure. FChanged serves both the
 * worker waiting for work and callers waiting for a file. Giving up the step in hand only sets
 * flags; the worker itself removes the file.
 */
#include "app/UndoStepWriter.h"

#include "app/PictureWork.h"
#include "imaging/PixErr.h"
#include "platform/pix/PixCancel.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/SystemErrors.h"
#include "rtl/Threads.h"

#include <algorithm>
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
        // A step is written on every processor; the window goes first.
        RunBehindTheWindow();
        for (;;) {
            TUndoStepWriter::TStep Step;
            {
                std::unique_lock<std::mutex> Guard(FWriter.FLock);
                // FEnding alone does not end the loop while steps wait. The destructor empties the
                // queue under the same lock that sets it, so the worker then returns.
                FWriter.FChanged.wait(Guard, [this] { return FWriter.FEnding || !FWriter.FWaiting.empty(); });
                if (FWriter.FWaiting.empty()) return;
                Step = std::move(FWriter.FWaiting.front());
                FWriter.FWaiting.pop_front();
                // Named under the same lock that takes the step off the queue, so no caller finds
                // the path in neither place while its file is still to be written.
                FWriter.FInHand = Step.Path;
                FWriter.FInHandDiscarded = false;
                FWriter.FStopInHand = false;
            }
            std::function<void()> Hook;
            {
                const std::lock_guard<std::mutex> Guard(StepHookLock);
                // Copied out so that a hook that blocks does not hold the lock against
                // SetUndoStepHook.
                Hook = StepHook;
            }
            if (Hook) Hook();
            const std::string Reason = TUndoStepWriter::Write(Step, FWriter.FStopInHand);
            Step.Save.reset();
            bool Discarded, First = false;
            {
                const std::lock_guard<std::mutex> Guard(FWriter.FLock);
                Discarded = FWriter.FInHandDiscarded;
                // The error of a step given up on may be no more than the effect of stopping it,
                // so it is not kept.
                if (!Discarded) First = FWriter.Failed(Reason);
            }
            // A step given up on leaves no file, however far its write came; its name is not
            // reused before the writer has let go of it.
            if (Discarded) DeleteFile(Step.Path);
            // The failure is kept and its notice on its way before anyone finds the writer idle.
            if (First)
                Queue([this] {
                    if (FWriter.OnFailure) FWriter.OnFailure();
                });
            {
                const std::lock_guard<std::mutex> Guard(FWriter.FLock);
                // Cleared only once the file is settled, written or removed, as Pending and the
                // waits go by this name.
                FWriter.FInHand.clear();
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
    std::deque<TStep> Dropped;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Dropped.swap(FWaiting);
        DiscardInHand();
        FEnding = true;
    }
    FChanged.notify_all();
    FThread->WaitFor();
    FThread.reset();
}

// A copy that fails is not an error in itself: Save is tried next, and a reason is returned only
// when that is missing or fails too. Stop acts on the encoding, not on the copy.
std::string TUndoStepWriter::Write(TStep& Step, const std::atomic<bool>& Stop) {
    if (!DeleteFile(Step.Path)) {
        const int Code = errno;
        if (Code != ENOENT) return Format("\"%s\" cannot be replaced: %s", {Step.Path, SystemErrorWords(Code)});
    }
    std::string Reason;
    try {
        if (!Step.CopyOf.empty() && CopyFile(Step.CopyOf, Step.Path, true)) return {};
        // The engine's encoding ends as cancelled once Stop is set.
        const PixCancel::TScope Stops(&Stop, nullptr);
        const int32_t Code = Step.Save ? Step.Save->Write(Step.Path) : PIX_ERROR_INV_BITMAP;
        if (Code == PIX_SUCCESS) return {};
        Reason = PixSaveFailureWords(Code);
    } catch (const std::exception& E) {
        Reason = ExceptionWords(E);
    }
    // A failed or stopped write may leave part of a file, which must not be read back as a step.
    DeleteFile(Step.Path);
    return Reason;
}

bool TUndoStepWriter::Failed(const std::string& Reason) {
    // The first failure stays until TakeFailure clears it, so a run of failures gives one notice.
    if (Reason.empty() || !FFailure.empty()) return false;
    FFailure = Reason;
    return true;
}

bool TUndoStepWriter::PendingLocked(const std::string& Path) const {
    return FInHand == Path ||
           std::any_of(FWaiting.begin(), FWaiting.end(), [&Path](const TStep& Step) { return Step.Path == Path; });
}

void TUndoStepWriter::DiscardInHand() {
    if (FInHand.empty()) return;
    FInHandDiscarded = true;
    FStopInHand = true;
}

void TUndoStepWriter::Keep(const std::string& Path, std::unique_ptr<TPixPageSave> Save, const std::string& CopyOf) {
    // A step is read back by the next undo, not kept: the fastest write is the best.
    if (Save) Save->PreferSpeed();
    TStep Step{Path, std::move(Save), CopyOf};
    // A step with no Save counts as small, being only a file copy. A small step still queues
    // behind unfinished ones, which keeps the order and stops two threads from writing the same
    // name.
    const bool Small = !Step.Save || Step.Save->Pixels() < PictureWorkMinPixels;
    bool Handed;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Handed = !Small || !FInHand.empty() || !FWaiting.empty();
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
    static const std::atomic<bool> Never{false};
    const std::string Reason = Write(Step, Never);
    const std::lock_guard<std::mutex> Guard(FLock);
    // Kept for TakeFailure only: OnFailure is for steps that fail on the worker.
    Failed(Reason);
}

bool TUndoStepWriter::Busy() const {
    const std::lock_guard<std::mutex> Guard(FLock);
    return !FInHand.empty() || !FWaiting.empty();
}

bool TUndoStepWriter::Pending(const std::string& Path) const {
    const std::lock_guard<std::mutex> Guard(FLock);
    return PendingLocked(Path);
}

void TUndoStepWriter::WaitUntilIdle() const {
    std::unique_lock<std::mutex> Guard(FLock);
    FChanged.wait(Guard, [this] { return FInHand.empty() && FWaiting.empty(); });
}

void TUndoStepWriter::WaitFor(const std::string& Path) const {
    std::unique_lock<std::mutex> Guard(FLock);
    FChanged.wait(Guard, [this, &Path] { return !PendingLocked(Path); });
}

void TUndoStepWriter::DropWaiting() {
    // Declared outside the locked block, so the saves are freed after FLock is released.
    std::deque<TStep> Dropped;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Dropped.swap(FWaiting);
    }
    FChanged.notify_all();
}

void TUndoStepWriter::Discard(const std::string& Path) {
    std::deque<TStep> Dropped;
    bool InHand;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        for (auto It = FWaiting.begin(); It != FWaiting.end();) {
            if (It->Path != Path) {
                ++It;
                continue;
            }
            // The search goes on after a match, as the same path may have been handed over more
            // than once.
            Dropped.push_back(std::move(*It));
            It = FWaiting.erase(It);
        }
        InHand = FInHand == Path;
        if (InHand) DiscardInHand();
    }
    // Nothing else writes the name now: no step of it waits, and none is handed over meanwhile.
    if (!InHand) DeleteFile(Path);
    FChanged.notify_all();
}

void TUndoStepWriter::Stop() {
    std::deque<TStep> Dropped;
    {
        const std::lock_guard<std::mutex> Guard(FLock);
        Dropped.swap(FWaiting);
        DiscardInHand();
    }
    FChanged.notify_all();
    // The thread is left running, so Keep can hand it steps again afterwards.
    WaitUntilIdle();
}

std::string TUndoStepWriter::TakeFailure() {
    const std::lock_guard<std::mutex> Guard(FLock);
    // Emptied as it is read, so the next failure counts as a first one again and is told.
    return std::exchange(FFailure, {});
}

void SetUndoStepHook(std::function<void()> Hook) {
    const std::lock_guard<std::mutex> Guard(StepHookLock);
    StepHook = std::move(Hook);
}
