#include "collections/DistributeRecord.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SystemFiles.h"
#include "rtl/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace DistributeRecordImpl {

// The record is its fields one after another, each ended by a zero byte (no path holds one):
// the mark, the owner's boot, number and start, the phase, then "A" original, hidden name, target
// for each file set aside and "P" path for each partial copy.
constexpr std::string_view RecordMark = "lumivex-run-record-1";
constexpr std::string_view RecordExt = ".run";

std::string BootId() {
    std::string Id = ReadSystemFile("/proc/sys/kernel/random/boot_id");
    while (!Id.empty() && Id.back() == '\n') Id.pop_back();
    return Id;
}

// The process's start after the boot, field 22 of /proc/<pid>/stat (0 when it cannot be read).
uint64_t StartOf(long Pid) {
    const std::string Stat = ReadSystemFile("/proc/" + std::to_string(Pid) + "/stat");
    const std::string_view Field = ProcStatField(Stat, 22);
    uint64_t Start = 0;
    std::from_chars(Field.data(), Field.data() + Field.size(), Start);
    return Start;
}

template <typename T>
bool Number(std::string_view Text, T& Value) {
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return Error == std::errc() && End == Text.data() + Text.size();
}

}  // namespace DistributeRecordImpl

TRunOwner RunOwnerOf(long Pid) {
    using namespace DistributeRecordImpl;
    return {BootId(), Pid, StartOf(Pid)};
}

bool RunOwnerRuns(const TRunOwner& Owner) {
    if (!ProcessRunning(Owner.Pid)) return false;
    const TRunOwner Now = RunOwnerOf(Owner.Pid);
    return Now.Boot == Owner.Boot && (Now.Start == 0 || Now.Start == Owner.Start);
}

std::string RunRecordFolder() {
    return JoinPath(UserFolder(), "RunRecords");
}

std::vector<std::string> RunRecordPaths() {
    using namespace DistributeRecordImpl;
    std::vector<std::string> Paths;
    const std::string Folder = IncludeTrailingPathDelimiter(RunRecordFolder());
    TSearchRec F;
    // Files only: not the hidden temporaries of a record being written.
    for (int Found = FindFirst(Folder + "*" + std::string(RecordExt), 0, F); Found == 0; Found = FindNext(F))
        Paths.push_back(Folder + F.Name);
    FindClose(F);
    return Paths;
}

std::string NewRunRecordPath() {
    using namespace DistributeRecordImpl;
    return JoinPath(RunRecordFolder(), TempEntryTag() + std::string(RecordExt));
}

void SaveRunRecord(const std::string& Path, const TRunRecord& Record) {
    using namespace DistributeRecordImpl;
    std::string Bytes;
    const auto Field = [&Bytes](std::string_view Text) {
        Bytes += Text;
        Bytes += '\0';
    };
    Field(RecordMark);
    Field(Record.Owner.Boot);
    Field(std::to_string(Record.Owner.Pid));
    Field(std::to_string(Record.Owner.Start));
    Field(Record.Phase == TRunPhase::Placing ? "placing" : "aside");
    for (const TAsideEntry& E : Record.Aside) {
        Field("A");
        Field(E.Original);
        Field(E.Aside);
        Field(E.Target);
    }
    for (const std::string& P : Record.Partials) {
        Field("P");
        Field(P);
    }
    const std::string Folder = ExtractFileDir(Path);
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw EInOutError(Format(SFCreateError, {Folder, std::strerror(errno)}), errno);
    AtomicWriteFile(Path, Bytes);
}

std::optional<TRunRecord> LoadRunRecord(const std::string& Path) {
    using namespace DistributeRecordImpl;
    std::string Bytes;
    try {
        Bytes = ReadWholeFile(Path);
    } catch (const Exception&) {
        return std::nullopt;
    }
    std::vector<std::string_view> Fields;
    std::string_view Rest = Bytes;
    while (!Rest.empty()) {
        const size_t End = Rest.find('\0');
        if (End == std::string_view::npos) return std::nullopt;  // cut off
        Fields.push_back(Rest.substr(0, End));
        Rest.remove_prefix(End + 1);
    }
    if (Fields.size() < 5 || Fields[0] != RecordMark) return std::nullopt;
    TRunRecord Record;
    Record.Owner.Boot = Fields[1];
    if (!Number(Fields[2], Record.Owner.Pid) || !Number(Fields[3], Record.Owner.Start)) return std::nullopt;
    if (Fields[4] != "aside" && Fields[4] != "placing") return std::nullopt;
    Record.Phase = Fields[4] == "placing" ? TRunPhase::Placing : TRunPhase::SettingAside;
    for (size_t I = 5; I < Fields.size();) {
        if (Fields[I] == "A" && I + 3 < Fields.size()) {
            Record.Aside.push_back({std::string(Fields[I + 1]), std::string(Fields[I + 2]), std::string(Fields[I + 3])});
            I += 4;
        } else if (Fields[I] == "P" && I + 1 < Fields.size()) {
            Record.Partials.emplace_back(Fields[I + 1]);
            I += 2;
        } else {
            return std::nullopt;
        }
    }
    return Record;
}
