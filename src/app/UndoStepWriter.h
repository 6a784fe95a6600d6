// Undo steps written behind the window: the committed picture reaches the writer as a save of the
// page taken on the GUI thread (TPixPageSave, its pixels shared with the page until either is
// written), and a thread of the writer's own writes the steps one at a time, in the order they
// came, while the window goes on. Whatever else touches a step's file waits until the writer has
// let go of it first, so no step's name is deleted or reused while it is being written; a step
// not wanted any more is stopped in its write.
#pragma once

#include "imaging/PixMain.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TUndoStepWriterThread;

class TUndoStepWriter {
public:
    TUndoStepWriter();
    // Steps not begun are dropped; the one being written is stopped and waited for, and its
    // failure told to no one.
    ~TUndoStepWriter();
    TUndoStepWriter(const TUndoStepWriter&) = delete;
    TUndoStepWriter& operator=(const TUndoStepWriter&) = delete;

    // Keeps the step Path: a copy of CopyOf when one is named and can be copied, otherwise Save
    // written as fast as its format allows (the step is read back soon). Whatever lies at Path
    // goes first, so that the write makes a new file and never follows a link. A step of fewer
    // than PictureWorkMinPixels with no step before it still to be written is written here at
    // once, as it costs no more than handing it over; any other on the writer's thread.
    void Keep(const std::string& Path, std::unique_ptr<TPixPageSave> Save, const std::string& CopyOf);
    // Whether a step is still to be written.
    bool Busy() const;
    // Whether the step Path is still to be written.
    bool Pending(const std::string& Path) const;
    // Blocks until every step handed over is written (any thread).
    void WaitUntilIdle() const;
    // Blocks until the step Path, when it was handed over, is written (any thread).
    void WaitFor(const std::string& Path) const;
    // The steps not begun are dropped: their files are not wanted any more.
    void DropWaiting();
    // The step Path is not wanted any more: dropped when not begun, stopped when being written,
    // and its file removed (by the writer's thread once it has let go of a step it was writing).
    void Discard(const std::string& Path);
    // No step is wanted any more (their folder goes): the steps not begun are dropped, the one
    // being written is stopped, and this returns once the writer has let go of it.
    void Stop();
    // Why the first step that failed since the last call could not be written; empty when none
    // failed.
    std::string TakeFailure();
    // Runs on the GUI thread after a step failed on the writer's thread (when set).
    std::function<void()> OnFailure;

private:
    friend class TUndoStepWriterThread;
    struct TStep {
        std::string Path;
        std::unique_ptr<TPixPageSave> Save;
        std::string CopyOf;
    };
    // Why Step could not be written; empty when it was. The write ends early once Stop is set.
    static std::string Write(TStep& Step, const std::atomic<bool>& Stop);
    // Under FLock: keeps Reason (none when empty) unless an earlier failure is kept; true when
    // it was kept.
    bool Failed(const std::string& Reason);
    // Under FLock: whether the step Path is waiting or being written.
    bool PendingLocked(const std::string& Path) const;
    // Under FLock: stops the step being written (when one is) and has its file removed.
    void DiscardInHand();

    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    std::deque<TStep> FWaiting;
    // The step being written on the writer's thread (its path; empty when none), and whether it
    // has been given up.
    std::string FInHand;
    bool FInHandDiscarded = false;
    std::atomic<bool> FStopInHand{false};
    bool FEnding = false;
    std::string FFailure;
    std::unique_ptr<TUndoStepWriterThread> FThread;
};

// Tests: Hook (when set) runs on the writer's thread before each step written there.
void SetUndoStepHook(std::function<void()> Hook);
