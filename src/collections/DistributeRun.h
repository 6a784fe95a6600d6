// The copy, move and rename run of the distribution list. The main thread plans it (each listed
// file's target, which targets a stranger's file holds) and settles those with the user's one
// answer; the worker Distribute1 then carries the plan out file by file through the file-safety
// layer, stopping before the next file when asked, and hands its outcome back to the main thread.
// A run never replaces a listed file or a file it wrote itself: a name the run gives already, or
// a listed file keeps, makes the next free name "name (2).ext"; a listed file whose place another
// one of a move or rename takes is first set aside under a hidden name in its own folder
// (DistributeAside.h; the run's record, DistributeRecord.h, names it first, so that the next run
// puts back what a run that died left), so names that swap or go round in a circle all arrive.
// Only a stranger's file is replaced, and only after the user's Yes.
#pragma once

#include "rtl/FileKind.h"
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
    Refused,   // what is at Target is no file (Problem says what): left out before any question
};

struct TDistributeItem {
    std::string Source;
    std::string Target;
    TDistributeStep Step = TDistributeStep::Transfer;
    // Target is a file of someone else's (neither listed nor written by the run).
    bool Taken = false;
    // What a Taken Target led to when the plan looked at it, before the user is asked about
    // replacing it: only that is replaced (TAskedTarget, held on the run's thread).
    TWriteIdentity Asked = {};
    // The user allowed Target to be replaced.
    bool Replace = false;
    // Target is not the source's own name but the next free one: the run gives that name already
    // or a listed file keeps it.
    bool NewName = false;
    // Why Target is refused ("<Target> is a named pipe, not a file"), for a Refused step.
    std::string Problem = {};
};

struct TDistributeJob {
    char Operation = 'C';  // "C" copy, "M" move, "R" rename
    std::vector<TDistributeItem> Items;
};

// Targets for Paths in list order; marks the files that are their own target, the targets where
// something that is no file is (a named pipe, a device, a folder, a link that leads nowhere: those
// files are refused and stay where they are) and the targets a stranger's file holds, and gives the
// next free name where the run or a listed file holds one.
TDistributeJob PlanDistribution(char Operation, const std::string& Location, const std::vector<std::string>& Paths);
// Why each refused target of Job is refused, in list order.
std::vector<std::string> RefusedTargets(const TDistributeJob& Job);
// Whether Job has a file to copy, move or rename (or one that is its own target) once the refused
// are left out.
bool HasFilesToDistribute(const TDistributeJob& Job);
// The number of taken targets of Job.
size_t TakenTargets(const TDistributeJob& Job);
// The user's answer for every taken target: replace them all, or keep them all.
void SettleTakenTargets(TDistributeJob& Job, bool Replace);

struct TDistributeFailure {
    std::string Source;
    std::string Reason;
};

// A file and the name it arrived under.
struct TDistributeArrival {
    std::string Source;
    std::string Target;
};

struct TDistributeOutcome {
    size_t Total = 0;  // listed files
    size_t Done = 0;   // copied, moved or renamed
    size_t InPlace = 0;  // their own target: left as they are
    std::vector<std::string> Kept;  // sources left out by the user's answer
    std::vector<TDistributeArrival> NewNames;  // those that arrived under the next free name
    std::vector<TDistributeArrival> Placed;    // each file a move or rename carried to its target
    std::vector<TDistributeFailure> Failures;
    size_t Refused = 0;  // refused for their targets before the run (told then), left where they are
    bool Cancelled = false;
};

// Called on the worker with the place in the list of each file, before the stop request is asked
// for it (a test's seam).
using TDistributeHook = std::function<void(size_t Index)>;

// Carries Job out in list order; Stop is asked before every file and between the blocks of a
// long copy (whose temporary then goes). After a stop the files a move has set aside still go to
// their places.
TDistributeOutcome DistributeFiles(const TDistributeJob& Job, const std::function<bool()>& Stop,
                                   const TDistributeHook& BeforeFile = nullptr);

// The status line after a run of Operation; it says so when every file was its own target.
std::string DistributeStatus(char Operation, const TDistributeOutcome& Outcome);
// The closing message: the files that failed and why, those kept by the user's answer and those
// that arrived under another name ("" when there is nothing to tell).
std::string DistributeReport(char Operation, const TDistributeOutcome& Outcome);
// Whether the run left files not done: failed, refused before it or kept by the user's answer.
bool DistributeShortfall(const TDistributeOutcome& Outcome);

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
