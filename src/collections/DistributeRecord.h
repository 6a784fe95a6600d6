// The record a move or rename run keeps of the hidden names it makes: each listed file it sets
// aside (its own name, the hidden name it waits under, the name the run takes it to) and each
// partial copy a move across file systems writes. The record is a file of its own in the user's
// folder (RunRecords/), written atomically before the first of those names is made and removed
// once none is left. The run holds it locked while it lives (rtl/HeldRecords.h): the next run
// acts only on a record it can lock, a dead run's, and only on the names that record holds,
// never on a name by its shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// The bytes of Record as it is stored.
std::string RunRecordBytes(const TRunRecord& Record);
// The record Bytes hold; nothing when they are no whole record.
std::optional<TRunRecord> ParseRunRecord(const std::string& Bytes);
// The hidden names the fields of Bytes that can be read name, for a record that is no whole one.
std::vector<std::string> HiddenNamesIn(const std::string& Bytes);
// Writes Record to Path atomically, making the folder when it is missing, and lets go of it (a
// record no run holds); raises EInOutError.
void SaveRunRecord(const std::string& Path, const TRunRecord& Record);
// The record at Path; nothing when it cannot be read or is no record.
std::optional<TRunRecord> LoadRunRecord(const std::string& Path);
