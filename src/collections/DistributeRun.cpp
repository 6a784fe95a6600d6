#include "collections/DistributeRun.h"

#include "collections/DistributeAside.h"
#include "collections/DistributeRecord.h"
#include "collections/DistributionRules.h"
#include "collections/OutcomeLines.h"
#include "platform/shellns/ShFileOperation.h"
#include "rtl/ExceptionText.h"
#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/HeldRecords.h"
#include "rtl/SystemErrors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <unordered_set>

namespace DistributeRunImpl {

// A file's identity: its device and inode.
using TFileId = std::pair<dev_t, ino_t>;

std::optional<TFileId> IdOf(const std::string& Path) {
    struct stat St;
    if (::stat(Path.c_str(), &St) != 0) return std::nullopt;
    return TFileId{St.st_dev, St.st_ino};
}

bool EntryExists(const std::string& Path) {
    struct stat St;
    return ::lstat(Path.c_str(), &St) == 0;
}

// What the user agreed to replace for Item (a stranger's file at its target), held on the run's
// thread while Item is written.
std::optional<TAskedTarget> AgreedFor(const TDistributeItem& Item) {
    if (!Item.Taken || !Item.Replace) return std::nullopt;
    return std::optional<TAskedTarget>(std::in_place, Item.Target, Item.Asked);
}

const char* Verb(char Operation) {
    switch (Operation) {
        case 'M': return "Moved ";
        case 'R': return "Renamed ";
        default: return "Copied ";
    }
}

const char* Participle(char Operation) {
    return Operation == 'C' ? "copied" : Operation == 'M' ? "moved" : "renamed";
}

void Done(TDistributeOutcome& Outcome, const TDistributeItem& Item) {
    ++Outcome.Done;
    if (Item.NewName) Outcome.NewNames.push_back({Item.Source, Item.Target});
}

// A copy the stop request broke off ends the run; any other failure is listed with Reason.
void Failed(TDistributeOutcome& Outcome, const TDistributeItem& Item, const std::exception& E,
            const std::string& Reason) {
    if (const auto* IO = dynamic_cast<const EInOutError*>(&E); IO && IO->ErrorCode == ECANCELED)
        Outcome.Cancelled = true;
    else
        Outcome.Failures.push_back({Item.Source, Reason});
}

// Whether a move from Source to Target copies: they lie on two volumes.
bool CrossesVolumes(const std::string& Source, const std::string& Target) {
    struct stat From, Into;
    return ::lstat(Source.c_str(), &From) == 0 && ::stat(ExtractFileDir(Target).c_str(), &Into) == 0 &&
           From.st_dev != Into.st_dev;
}

// Carries out the files of a move or rename run. Every listed file whose place another file of
// the run takes is set aside under a hidden name in its own folder (a rename that refuses to
// replace) before any file moves, and moves on from there at its turn: each target is free when
// its file comes, and a run broken off at any point leaves the hidden files a free name to go
// to. The run's record names the hidden names, and the partial copies of moves across volumes,
// before they are made.
class TMoves {
public:
    TMoves(const TDistributeJob& Job, TDistributeOutcome& Outcome, const std::function<bool()>& Stop)
        : FJob(Job), FOutcome(Outcome), FStop(Stop) {
        for (size_t I = 0; I < Job.Items.size(); ++I) {
            const TDistributeItem& Item = Job.Items[I];
            FAt.push_back(Item.Source);
            FPending.push_back(Item.Step == TDistributeStep::Transfer);
            if (const auto Id = IdOf(Item.Source); Id && FPending.back()) FListed.emplace(*Id, I);
        }
    }

    // Notes, then sets aside, the files whose places others take.
    void SetAsideAll() {
        std::vector<bool> Wanted(FJob.Items.size());
        for (size_t I = 0; I < FJob.Items.size(); ++I) {
            if (!FPending[I]) continue;
            const TDistributeItem& Item = FJob.Items[I];
            if (const auto Id = IdOf(Item.Target); Id && FListed.contains(*Id) && FListed.at(*Id) != I)
                Wanted[FListed.at(*Id)] = true;
            if (CrossesVolumes(Item.Source, Item.Target))
                FRecord.Partials.push_back(FPartials[Item.Target] = TempNameBeside(Item.Target));
        }
        std::vector<size_t> Aside;
        for (size_t J = 0; J < Wanted.size(); ++J) {
            if (!Wanted[J]) continue;
            const TDistributeItem& Item = FJob.Items[J];
            FRecord.Aside.push_back({Item.Source, AsideName(Item.Source), Item.Target});
            Aside.push_back(J);
        }
        if (FRecord.Aside.empty() && FRecord.Partials.empty()) return;
        Save();
        // When a file cannot be set aside, the one that wants its place is refused instead.
        for (size_t K = 0; K < Aside.size(); ++K)
            if (RenameNoReplace(FAt[Aside[K]], FRecord.Aside[K].Aside) == 0) {
                FAt[Aside[K]] = FRecord.Aside[K].Aside;
                FAside.push_back(Aside[K]);
            }
        if (FAside.empty()) return;
        FRecord.Phase = TRunPhase::Placing;
        try {
            Save();
        } catch (const std::exception&) {
            for (const size_t J : FAside) RenameNoReplace(FAt[J], FJob.Items[J].Source);
            throw;
        }
    }

    void Move(size_t I) {
        if (!FPending[I]) return;
        FPending[I] = false;
        const TDistributeItem& Item = FJob.Items[I];
        try {
            const std::optional<TAskedTarget> Agreed = AgreedFor(Item);
            MoveFileOrRaise(FAt[I], Item.Target, Item.Replace, FStop,
                            [this](const std::string& Dest) { return PartialName(Dest); });
            Done(FOutcome, Item);
            FOutcome.Placed.push_back({Item.Source, Item.Target});
            FAt[I] = Item.Target;
        } catch (const std::exception& E) {
            std::string Reason = ExceptionText(E);
            // A file set aside goes back to its own name, or says where it is (and only where it is).
            if (FAt[I] != Item.Source && RenameNoReplace(FAt[I], Item.Source) == 0)
                FAt[I] = Item.Source;
            else if (FAt[I] != Item.Source && EntryExists(FAt[I]))
                Reason += " It is kept as \"" + FAt[I] + "\".";
            else if (FAt[I] != Item.Source)
                Reason += " It is no longer under the hidden name \"" + FAt[I] + "\" it was set aside under.";
            Failed(FOutcome, Item, E, Reason);
        }
    }

    // After a stop: the files set aside still go to their places.
    void FinishSetAside() {
        for (const size_t J : FAside) Move(J);
    }

    // The record goes when no file waits under a hidden name any more; else the run lets go of
    // it, and the next run puts that file back.
    void End() {
        if (!FRecordFile.Held()) return;
        for (const TAsideEntry& Entry : FRecord.Aside)
            if (EntryExists(Entry.Aside)) return;
        FRecordFile.Remove();
    }

private:
    // The run holds its record from the first save until it ends.
    void Save() { FRecordFile.Save(RunRecordBytes(FRecord)); }

    // The partial copy for Dest, noted in the record before it is made.
    std::string PartialName(const std::string& Dest) {
        if (const auto Known = FPartials.find(Dest); Known != FPartials.end()) return Known->second;
        FRecord.Partials.push_back(TempNameBeside(Dest));
        Save();
        return FRecord.Partials.back();
    }

    const TDistributeJob& FJob;
    TDistributeOutcome& FOutcome;
    const std::function<bool()>& FStop;
    std::vector<std::string> FAt;  // where each listed file is now
    std::vector<bool> FPending;    // still to move
    std::map<TFileId, size_t> FListed;
    std::vector<size_t> FAside;
    TRunRecord FRecord;
    THeldRecord FRecordFile{NewRunRecordPath()};
    std::map<std::string, std::string> FPartials;  // the partial copy for each target across volumes
};

}  // namespace DistributeRunImpl

TDistributeJob PlanDistribution(char Operation, const std::string& Location, const std::vector<std::string>& Paths) {
    using namespace DistributeRunImpl;
    TDistributeJob Job;
    Job.Operation = Operation;
    Job.Items.reserve(Paths.size());
    const TDistributeLocation Where = DistributeLocation(Operation, Location);
    std::vector<std::string> Wanted;
    Wanted.reserve(Paths.size());
    for (size_t I = 0; I < Paths.size(); ++I)
        Wanted.push_back(DistributeTarget(Operation, Where, I, Paths.size(), Paths[I]));
    // What is at a target that is no file, or where the user cannot write, refuses that listed
    // file, which stays where it is.
    std::vector<std::string> Refusals;
    Refusals.reserve(Paths.size());
    for (size_t I = 0; I < Paths.size(); ++I)
        Refusals.push_back(IdOf(Wanted[I]) && IdOf(Wanted[I]) == IdOf(Paths[I]) ? std::string()
                                                                                : WriteRefusalText(Wanted[I]));
    // Every listed file, and whether it leaves its place (a copy leaves every source where it is).
    std::map<TFileId, bool> Listed;
    for (size_t I = 0; I < Paths.size(); ++I)
        if (const auto Id = IdOf(Paths[I]))
            Listed.emplace(*Id, Operation != 'C' && IdOf(Wanted[I]) != Id && Refusals[I].empty());
    // The names the run gives (and the listed files that stay keep).
    std::unordered_set<std::string> Given;
    for (size_t I = 0; I < Paths.size(); ++I) {
        TDistributeItem Item{Paths[I], Wanted[I]};
        const auto There = IdOf(Item.Target);
        const auto Source = IdOf(Item.Source);
        if (There && There == Source) {
            Item.Step = TDistributeStep::Same;
        } else if (!Refusals[I].empty()) {
            Item.Step = TDistributeStep::Refused;
            Item.Problem = Refusals[I];
        } else {
            const auto Holder = There ? Listed.find(*There) : Listed.end();
            if (Given.contains(Item.Target) || (Holder != Listed.end() && !Holder->second)) {
                Item.Target = Where.Folder + ShUniqueName(Where.Folder, ExtractFileName(Item.Target), false,
                                                         [&](const std::string& Path) { return Given.contains(Path); });
                Item.NewName = true;
            } else {
                // A listed file that moves away leaves its place free; any other file there is a stranger's.
                Item.Taken = Holder == Listed.end() && EntryExists(Item.Target);
                if (Item.Taken) Item.Asked = TWriteEnd(Item.Target).Identity();
            }
        }
        Given.insert(Item.Target);
        Job.Items.push_back(std::move(Item));
    }
    return Job;
}

std::vector<std::string> RefusedTargets(const TDistributeJob& Job) {
    std::vector<std::string> Problems;
    for (const TDistributeItem& Item : Job.Items)
        if (Item.Step == TDistributeStep::Refused) Problems.push_back(Item.Problem);
    return Problems;
}

bool HasFilesToDistribute(const TDistributeJob& Job) {
    return std::any_of(Job.Items.begin(), Job.Items.end(),
                       [](const TDistributeItem& Item) { return Item.Step != TDistributeStep::Refused; });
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
    using namespace DistributeRunImpl;
    TCopySeries Copies(Stop);
    TMoves Moves(Job, Outcome, Stop);
    if (Job.Operation != 'C') Moves.SetAsideAll();
    for (size_t I = 0; I < Job.Items.size() && !Outcome.Cancelled; ++I) {
        if (BeforeFile) BeforeFile(I);
        if (Stop()) {
            Outcome.Cancelled = true;
            break;
        }
        const TDistributeItem& Item = Job.Items[I];
        if (Item.Step == TDistributeStep::Same) {
            ++Outcome.InPlace;
            continue;
        }
        if (Item.Step == TDistributeStep::Declined) {
            Outcome.Kept.push_back(Item.Source);
            continue;
        }
        // Told before the run, and left where it is: counted as failed.
        if (Item.Step == TDistributeStep::Refused) {
            ++Outcome.Refused;
            continue;
        }
        if (Job.Operation != 'C') {
            Moves.Move(I);
            continue;
        }
        try {
            const std::optional<TAskedTarget> Agreed = AgreedFor(Item);
            Copies.Copy(Item.Source, Item.Target, Item.Replace);
            Done(Outcome, Item);
        } catch (const std::exception& E) {
            Failed(Outcome, Item, E, ExceptionText(E));
        }
    }
    if (Outcome.Cancelled) Moves.FinishSetAside();
    Moves.End();
    if (const int Code = Copies.Flush())
        Outcome.Failures.push_back(
            {{}, "The copies could not be flushed to disk. " + SystemErrorSentence(Code)});
    return Outcome;
}

std::string DistributeStatus(char Operation, const TDistributeOutcome& Outcome) {
    const std::string Verb = DistributeRunImpl::Verb(Operation);
    const std::string Done = std::to_string(Outcome.Done);
    if (!Outcome.Cancelled && !DistributeShortfall(Outcome)) {
        if (Outcome.Done == 0 && Outcome.InPlace > 0)
            return (Operation == 'R' ? "The Files have those Names already - None "
                                     : "The Files are in that Folder already - None ") +
                   Verb.substr(0, Verb.size() - 1);
        return "Successfully " + Verb + Done + " Files";
    }
    std::string Text = (Outcome.Cancelled ? "Cancelled - " : "") + Verb + Done + " of " +
                       std::to_string(Outcome.Total) + " Files";
    if (!Outcome.Kept.empty()) Text += ", " + std::to_string(Outcome.Kept.size()) + " Kept";
    if (const size_t Failed = Outcome.Failures.size() + Outcome.Refused) Text += ", " + std::to_string(Failed) + " Failed";
    return Text;
}

bool DistributeShortfall(const TDistributeOutcome& Outcome) {
    return !Outcome.Failures.empty() || !Outcome.Kept.empty() || Outcome.Refused > 0;
}

std::string DistributeReport(char Operation, const TDistributeOutcome& Outcome) {
    const std::string What = DistributeRunImpl::Participle(Operation);
    std::string Text;
    const auto Section = [&Text](const std::string& Heading, const std::vector<std::string>& Lines) {
        if (Lines.empty()) return;
        if (!Text.empty()) Text += "\n\n";
        Text += std::to_string(Lines.size()) + Heading + "\n" + OutcomeLines(Lines);
    };
    std::vector<std::string> Lines;
    for (const TDistributeFailure& F : Outcome.Failures) Lines.push_back(F.Reason);
    Section(" of the files could not be " + What + ":", Lines);
    Section(" of the files were not " + What + ": a file of the same name was there and was kept:", Outcome.Kept);
    Lines.clear();
    for (const TDistributeArrival& N : Outcome.NewNames)
        Lines.push_back(N.Source + " as " + ExtractFileName(N.Target));
    Section(" of the files were " + What + " under a new name, as another listed file has their name:", Lines);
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
        Outcome.Failures.push_back({{}, ExceptionText(E)});
    }
    Queue([this, Outcome = std::move(Outcome)] {
        const TEndEvent OnEnd = FOnEnd;
        if (OnEnd) OnEnd(Outcome);
    });
}
