// The worker that converts the distribution list's pictures: each source is read and written
// again in the chosen format and depth, one after the other, on a thread of its own. The list,
// the targets and the answers the user gave are fixed before it starts; it touches no window.
#pragma once

#include "rtl/FileKind.h"
#include "rtl/Threads.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TBitmapHandleRecord;

// One picture to convert: its source, its target, and whether an existing target may be replaced
// (the user said so).
struct TConvertJob {
    std::string Source;
    std::string Target;
    bool Replace = false;
    // What Target led to when the user was asked about replacing the pictures there: a picture is
    // replaced only while it is that one (TAskedTarget, held on the run's thread).
    TWriteIdentity Asked = {};
};

// What a run did: pictures written, pictures left out (their target exists, or is the source
// itself) and those that failed, one line each for the user.
struct TConvertOutcome {
    size_t Total = 0;
    size_t Converted = 0;
    bool Stopped = false;
    std::vector<std::string> Skipped;
    std::vector<std::string> Failed;
};

// The format to write: the engine's format code, bits per pixel and quality factor.
struct TConvertTarget {
    int32_t Format = 0;
    int32_t Bits = 0;
    int32_t Quality = 0;
};

// Converts one picture, adding it to Outcome; Loaded is shown the source's picture once read.
void ConvertPicture(const TConvertJob& Job, const TConvertTarget& Target, TConvertOutcome& Outcome,
                    const std::function<void(const TBitmapHandleRecord& Page)>& Loaded);

class TConvertRun : public TThread {
public:
    // The page just read, handed over to the main thread; the receiver may keep a copy.
    using TPictureEvent = std::function<void(size_t Index, const TBitmapHandleRecord& Page)>;
    using TEndEvent = std::function<void(const TConvertOutcome& Outcome)>;

    // Before holds the run's total and what was left out before it started.
    TConvertRun(std::vector<TConvertJob> Jobs, TConvertTarget Target, TConvertOutcome Before);
    // Stops the run between two pictures, waits for it and drops its notices not yet delivered.
    ~TConvertRun() override;
    const char* ClassName() const override { return "TConvertRun"; }

    // Both run on the main thread, queued by the worker.
    TPictureEvent OnPicture;
    TEndEvent OnEnd;

protected:
    void Execute() override;

private:
    const std::vector<TConvertJob> FJobs;
    const TConvertTarget FTarget;
    const TConvertOutcome FBefore;
};
