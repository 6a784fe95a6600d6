// The record a move or rename run keeps of the hidden names it makes: each listed file it sets
// aside (its own name, the hidden name it waits under, the name the run takes it to) and each
// partial copy a move across file systems writes. The record is a file of its own in the user's
// folder (RunRecords/), written atomically before the first of those names is made and removed
// once none is left, and names its process by boot, number and start time: the next run tells
// the record of a run that died (killed, crashed, the power gone) from one of a run at work, and
// acts on the names a dead run's record holds, never on a name by its shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A process, told apart from a later one under the same number.
struct TRunOwner {
    std::string Boot;    // the system's boot id
    long Pid = 0;
    uint64_t Start = 0;  // the process's start, in clock ticks after the boot (0: not known)
    bool operator==(const TRunOwner&) const = default;
};

// The process Pid as the system knows it now.
TRunOwner RunOwnerOf(long Pid);
// Whether Owner still runs: this boot, its number running and started when it was (a running
// process whose start cannot be read counts as Owner).
bool RunOwnerRuns(const TRunOwner& Owner);

// A listed file set aside.
struct TAsideEntry {
    std::string Original;  // its name before the run
    std::string Aside;     // the hidden name it waits under
    std::string Target;    // where the run takes it
    bool operator==(const TAsideEntry&) const = default;
};

enum class TRunPhase : uint8_t {
    SettingAside,  // files go to their hidden names; none has moved to its target yet
    Placing,       // files move to their targets: a hidden file's own name may be another's now
};

struct TRunRecord {
    TRunOwner Owner;
    TRunPhase Phase = TRunPhase::SettingAside;
    std::vector<TAsideEntry> Aside;
    std::vector<std::string> Partials;  // the hidden partial copies, by full path
};

// The folder of the records: RunRecords in the user's folder.
std::string RunRecordFolder();
// The records there are, by path.
std::vector<std::string> RunRecordPaths();
// A fresh path for a record of this process.
std::string NewRunRecordPath();
// Writes Record to Path atomically, making the folder when it is missing; raises EInOutError.
void SaveRunRecord(const std::string& Path, const TRunRecord& Record);
// The record at Path; nothing when it cannot be read or is no record.
std::optional<TRunRecord> LoadRunRecord(const std::string& Path);
