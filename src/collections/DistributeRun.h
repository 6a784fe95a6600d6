// The copy, move and rename run of the distribution list. The main thread plans it (each listed
// file's target, which targets are taken) and settles the taken ones with the user's one answer;
// the worker Distribute1 then carries the plan out file by file through the file-safety layer
// (never replacing a file the plan does not allow it to), stopping before the next file when
// asked, and hands its outcome back to the main thread.
#pragma once

#include "rtl/Threads.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class TDistributeStep : uint8_t {
    Transfer,  // copy or move to Target
    Same,      // Target is the file itself: nothing to do, not counted
    Declined,  // Target is taken and the user chose to keep it
};

struct TDistributeItem {
    std::string Source;
    std::string Target;
    TDistributeStep Step = TDistributeStep::Transfer;
    // Target was there before (or is written earlier in the same run).
    bool Taken = false;
    // The user allowed Target to be replaced.
    bool Replace = false;
};

struct TDistributeJob {
    char Operation = 'C';  // "C" copy, "M" move, "R" rename
    std::vector<TDistributeItem> Items;
};

// Targets for Paths in list order; marks the files that are their own target and the targets
// that are taken, by a file on disk or by an earlier file of the same run.
TDistributeJob PlanDistribution(char Operation, const std::string& Location, const std::vector<std::string>& Paths);
// The number of taken targets of Job.
size_t TakenTargets(const TDistributeJob& Job);
// The user's answer for every taken target: replace them all, or keep them all.
void SettleTakenTargets(TDistributeJob& Job, bool Replace);

struct TDistributeFailure {
    std::string Source;
    std::string Reason;
};

struct TDistributeOutcome {
    size_t Total = 0;     // listed files
    size_t Done = 0;      // copied, moved or renamed
    size_t Declined = 0;  // kept by the user's answer
    std::vector<TDistributeFailure> Failures;
    bool Cancelled = false;
};

// Called on the worker with the place in the list of each file, before the stop request is asked
// for it (a test's seam).
using TDistributeHook = std::function<void(size_t Index)>;

// Carries Job out in list order; Stop is asked before every file.
TDistributeOutcome DistributeFiles(const TDistributeJob& Job, const std::function<bool()>& Stop,
                                   const TDistributeHook& BeforeFile = nullptr);

// The status line after a run of Operation.
std::string DistributeStatus(char Operation, const TDistributeOutcome& Outcome);
// The message that lists the files that failed ("" when none did).
std::string DistributeFailureList(char Operation, const TDistributeOutcome& Outcome);

// One run on its own thread. Its last act is OnEnd with the outcome, queued to the main thread;
// destroying the thread asks it to stop, waits for it and drops an OnEnd not yet delivered.
class Distribute1 : public TThread {
public:
    using TEndEvent = std::function<void(const TDistributeOutcome& Outcome)>;

    Distribute1(TDistributeJob Job, const std::atomic<bool>& Cancel, TDistributeHook BeforeFile, TEndEvent OnEnd);
    ~Distribute1() override;
    const char* ClassName() const override { return "Distribute1"; }

protected:
    void Execute() override;

private:
    const TDistributeJob FJob;
    const std::atomic<bool>& FCancel;
    const TDistributeHook FBeforeFile;
    TEndEvent FOnEnd;
};
