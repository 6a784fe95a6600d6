#include "collections/DistributeRun.h"

#include "collections/DistributionRules.h"
#include "rtl/FileUtils.h"

#include <sys/stat.h>

#include <cstring>

#include <unordered_set>

namespace DistributeRunImpl {

// Whether A and B name one file (the same path, or two links to one file).
bool SameFile(const std::string& A, const std::string& B) {
    if (A == B) return true;
    struct stat SA, SB;
    return ::stat(A.c_str(), &SA) == 0 && ::stat(B.c_str(), &SB) == 0 && SA.st_dev == SB.st_dev &&
           SA.st_ino == SB.st_ino;
}

bool EntryExists(const std::string& Path) {
    struct stat St;
    return ::lstat(Path.c_str(), &St) == 0;
}

const char* Verb(char Operation) {
    switch (Operation) {
        case 'M': return "Moved ";
        case 'R': return "Renamed ";
        default: return "Copied ";
    }
}

}  // namespace DistributeRunImpl

TDistributeJob PlanDistribution(char Operation, const std::string& Location, const std::vector<std::string>& Paths) {
    using namespace DistributeRunImpl;
    TDistributeJob Job;
    Job.Operation = Operation;
    Job.Items.reserve(Paths.size());
    const TDistributeLocation Where = DistributeLocation(Operation, Location);
    std::unordered_set<std::string> Written;
    for (size_t I = 0; I < Paths.size(); ++I) {
        TDistributeItem Item{Paths[I], DistributeTarget(Operation, Where, I, Paths.size(), Paths[I])};
        if (SameFile(Item.Source, Item.Target)) {
            Item.Step = TDistributeStep::Same;
        } else {
            Item.Taken = !Written.insert(Item.Target).second || EntryExists(Item.Target);
        }
        Job.Items.push_back(std::move(Item));
    }
    return Job;
}

size_t TakenTargets(const TDistributeJob& Job) {
    size_t N = 0;
    for (const TDistributeItem& Item : Job.Items) N += Item.Taken;
    return N;
}

void SettleTakenTargets(TDistributeJob& Job, bool Replace) {
    for (TDistributeItem& Item : Job.Items) {
        if (!Item.Taken) continue;
        Item.Replace = Replace;
        if (!Replace) Item.Step = TDistributeStep::Declined;
    }
}

TDistributeOutcome DistributeFiles(const TDistributeJob& Job, const std::function<bool()>& Stop,
                                   const TDistributeHook& BeforeFile) {
    TDistributeOutcome Outcome;
    Outcome.Total = Job.Items.size();
    // New copies reach the disk together at the end, as a copy and one sync of the volume do.
    TCopySeries Copies;
    for (size_t I = 0; I < Job.Items.size(); ++I) {
        if (BeforeFile) BeforeFile(I);
        if (Stop()) {
            Outcome.Cancelled = true;
            break;
        }
        const TDistributeItem& Item = Job.Items[I];
        if (Item.Step == TDistributeStep::Same) continue;
        if (Item.Step == TDistributeStep::Declined) {
            ++Outcome.Declined;
            continue;
        }
        try {
            if (Job.Operation == 'C')
                Copies.Copy(Item.Source, Item.Target, Item.Replace);
            else
                MoveFileOrRaise(Item.Source, Item.Target, Item.Replace);
            ++Outcome.Done;
        } catch (const std::exception& E) {
            Outcome.Failures.push_back({Item.Source, E.what()});
        }
    }
    if (const int Code = Copies.Flush())
        Outcome.Failures.push_back({{}, std::string("The copies could not be flushed to disk. ") + std::strerror(Code)});
    return Outcome;
}

std::string DistributeStatus(char Operation, const TDistributeOutcome& Outcome) {
    const std::string Verb = DistributeRunImpl::Verb(Operation);
    const std::string Done = std::to_string(Outcome.Done);
    if (!Outcome.Cancelled && Outcome.Failures.empty() && Outcome.Declined == 0)
        return "Successfully " + Verb + Done + " Files";
    std::string Text = (Outcome.Cancelled ? "Cancelled - " : "") + Verb + Done + " of " +
                       std::to_string(Outcome.Total) + " Files";
    if (Outcome.Declined) Text += ", " + std::to_string(Outcome.Declined) + " Kept";
    if (!Outcome.Failures.empty()) Text += ", " + std::to_string(Outcome.Failures.size()) + " Failed";
    return Text;
}

std::string DistributeFailureList(char Operation, const TDistributeOutcome& Outcome) {
    if (Outcome.Failures.empty()) return {};
    constexpr size_t Shown = 12;
    const char* What = Operation == 'C' ? "copied" : Operation == 'M' ? "moved" : "renamed";
    std::string Text = std::to_string(Outcome.Failures.size()) + " of the files could not be " + What + ":\n";
    for (size_t I = 0; I < Outcome.Failures.size() && I < Shown; ++I) Text += "\n" + Outcome.Failures[I].Reason;
    if (Outcome.Failures.size() > Shown)
        Text += "\n\n... and " + std::to_string(Outcome.Failures.size() - Shown) + " more.";
    return Text;
}

Distribute1::Distribute1(TDistributeJob Job, const std::atomic<bool>& Cancel, TDistributeHook BeforeFile,
                         TEndEvent OnEnd)
    : FJob(std::move(Job)), FCancel(Cancel), FBeforeFile(std::move(BeforeFile)), FOnEnd(std::move(OnEnd)) {}

Distribute1::~Distribute1() {
    // Nothing of the window may run while it waits here for the worker.
    FOnEnd = nullptr;
    if (!Suspended()) {
        Terminate();
        WaitFor();
    }
}

void Distribute1::Execute() {
    TDistributeOutcome Outcome;
    try {
        Outcome = DistributeFiles(FJob, [this] { return FCancel.load() || Terminated(); }, FBeforeFile);
    } catch (const std::exception& E) {
        // The run still ends on the main thread, and says why it stopped.
        Outcome.Total = FJob.Items.size();
        Outcome.Cancelled = true;
        Outcome.Failures.push_back({{}, E.what()});
    }
    Queue([this, Outcome = std::move(Outcome)] {
        const TEndEvent OnEnd = FOnEnd;
        if (OnEnd) OnEnd(Outcome);
    });
}
