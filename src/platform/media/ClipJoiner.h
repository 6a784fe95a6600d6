// Joining video clips into one file: the clips' pictures one after the other, each scaled to fit
// the first clip's size, with their sound (silence for a clip without). The target's extension
// names its format (MediaTargetFormats.h).
//
// The work runs on a thread of its own; events arrive on the GUI thread, from the event loop:
// Progress with the percent done whenever it grows, then Complete once the target is in place,
// or Failed with the reason. The target is written to a temporary file beside it and renamed
// over it only when complete: a failed or stopped join leaves neither a partial target nor a
// temporary file, and an older file of the name as it was.
#pragma once

#include "rtl/FileKind.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QObject;
class TClipSources;

// A test's seam: called on a join's thread each time the join tells its progress, before it asks
// whether to stop, with the flag Stop sets (a test holds the join there until it is stopped, so
// that the stop always finds it under way). Null, the default, calls nothing.
using TClipJoinStepHook = void (*)(const std::atomic<bool>& Stopping);
void SetClipJoinStepHook(TClipJoinStepHook Hook);

class TClipJoiner {
public:
    TClipJoiner();
    ~TClipJoiner();
    TClipJoiner(const TClipJoiner&) = delete;
    TClipJoiner& operator=(const TClipJoiner&) = delete;

    // Starts joining Clips into Target (a join under way is stopped first). A target that is
    // one of the clips, or of a format we do not write, fails; so does, at once and before any
    // join starts, a clip that is not a file (a named pipe, a device, a folder: by name and kind,
    // in the one reading rule's words) or cannot be read. Each clip is read through the file
    // opened then, never by its name again. Asked, when given, is what Target led to when the user
    // was asked about it (TAskedTarget, rtl/FileUtils.h): the join, on its thread, replaces only that.
    void Start(const std::vector<std::string>& Clips, const std::string& Target,
               const std::optional<TWriteIdentity>& Asked = std::nullopt);
    // Stops a join under way and waits for its thread; no event follows. Does nothing when
    // none runs.
    void Stop();
    // From Start until its Complete or Failed event (or Stop).
    bool Running() const { return FRunning; }

    std::function<void(int32_t Percent)> OnProgress;
    std::function<void()> OnComplete;
    std::function<void(const std::string& Reason)> OnFailed;

private:
    void Join(const TClipSources& Sources, const std::string& Target, const std::optional<TWriteIdentity>& Asked,
              uint64_t Generation);
    // Runs Call on the GUI thread unless the join of Generation was stopped meanwhile.
    void Post(uint64_t Generation, std::function<void()> Call);
    void Fail(uint64_t Generation, const std::string& Reason);

    std::unique_ptr<QObject> FEventReceiver;
    std::thread FWorker;
    std::atomic<uint64_t> FGeneration{0};
    std::atomic<bool> FStopping{false};
    bool FRunning = false;
};
