// Undo steps written behind the window: the committed picture reaches the writer as a save of the
// page taken on the GUI thread (TPixPageSave, its pixels shared with the page until either is
// written), and a thread of the writer's own writes the steps one at a time, in the order they
// came, while the window goes on. Whatever else touches a step's file waits until the writer is
// idle first, so no step's name is deleted or reused while it is being written.
#pragma once

#include "imaging/PixMain.h"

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
    // Steps not begun are dropped; the one being written is waited for, and its failure told to
    // no one.
    ~TUndoStepWriter();
    TUndoStepWriter(const TUndoStepWriter&) = delete;
    TUndoStepWriter& operator=(const TUndoStepWriter&) = delete;

    // Keeps the step Path: a copy of CopyOf when one is named and can be copied, otherwise Save
    // written. Whatever lies at Path goes first, so that the write makes a new file and never
    // follows a link. A step of fewer than PictureWorkMinPixels with no step before it still to
    // be written is written here at once, as it costs no more than handing it over; any other on
    // the writer's thread.
    void Keep(const std::string& Path, std::unique_ptr<TPixPageSave> Save, const std::string& CopyOf);
    // Whether a step is still to be written.
    bool Busy() const;
    // Blocks until every step handed over is written (any thread).
    void WaitUntilIdle() const;
    // The steps not begun are dropped: their files are not wanted any more.
    void DropWaiting();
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
    // Why Step could not be written; empty when it was.
    static std::string Write(TStep& Step);
    // Under FLock: keeps Reason (none when empty) unless an earlier failure is kept; true when
    // it was kept.
    bool Failed(const std::string& Reason);

    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    std::deque<TStep> FWaiting;
    bool FWriting = false;
    bool FEnding = false;
    std::string FFailure;
    std::unique_ptr<TUndoStepWriterThread> FThread;
};

// Tests: Hook (when set) runs on the writer's thread before each step written there.
void SetUndoStepHook(std::function<void()> Hook);
