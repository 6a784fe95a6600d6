#include "collections/DistributeRecord.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/HeldRecords.h"
#include "rtl/ProgramFolders.h"
#include "rtl/TextFile.h"

#include <algorithm>
#include <string_view>

namespace DistributeRecordImpl {

// The record is its fields one after another, each ended by a zero byte (no path holds one):
// the mark, the phase, then "A" original, hidden name, target for each file set aside and "P" path
// for each partial copy. A record of the first form also names its process (boot, number, start)
// after the mark; those fields are passed over.
constexpr std::string_view RecordMark = "lumivex-run-record-2";
constexpr std::string_view FirstMark = "lumivex-run-record-1";
constexpr size_t FirstOwnerFields = 3;
constexpr std::string_view RecordExt = ".run";

// The whole fields of Bytes (a field cut off at the end is left out); Whole says whether there was none.
std::vector<std::string_view> Fields(std::string_view Bytes, bool& Whole) {
    std::vector<std::string_view> Found;
    Whole = true;
    while (!Bytes.empty()) {
        const size_t End = Bytes.find('\0');
        if (End == std::string_view::npos) {
            Whole = false;
            break;
        }
        Found.push_back(Bytes.substr(0, End));
        Bytes.remove_prefix(End + 1);
    }
    return Found;
}

// Where the phase field is in Fields, or 0 when they hold no record's mark.
size_t PhaseField(const std::vector<std::string_view>& Fields) {
    if (Fields.empty()) return 0;
    if (Fields[0] == RecordMark) return 1;
    if (Fields[0] == FirstMark) return 1 + FirstOwnerFields;
    return 0;
}

}  // namespace DistributeRecordImpl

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

std::string RunRecordBytes(const TRunRecord& Record) {
    using namespace DistributeRecordImpl;
    std::string Bytes;
    const auto Field = [&Bytes](std::string_view Text) {
        Bytes += Text;
        Bytes += '\0';
    };
    Field(RecordMark);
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
    return Bytes;
}

std::optional<TRunRecord> ParseRunRecord(const std::string& Bytes) {
    using namespace DistributeRecordImpl;
    bool Whole;
    const std::vector<std::string_view> Fields = DistributeRecordImpl::Fields(Bytes, Whole);
    const size_t Phase = PhaseField(Fields);
    if (!Whole || Phase == 0 || Phase >= Fields.size()) return std::nullopt;
    if (Fields[Phase] != "aside" && Fields[Phase] != "placing") return std::nullopt;
    TRunRecord Record;
    Record.Phase = Fields[Phase] == "placing" ? TRunPhase::Placing : TRunPhase::SettingAside;
    for (size_t I = Phase + 1; I < Fields.size();) {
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

std::vector<std::string> HiddenNamesIn(const std::string& Bytes) {
    bool Whole;
    std::vector<std::string> Names;
    for (const std::string_view Field : DistributeRecordImpl::Fields(Bytes, Whole)) {
        const size_t Slash = Field.rfind('/');
        if (Slash != std::string_view::npos && Field.substr(Slash + 1).starts_with('.') &&
            std::find(Names.begin(), Names.end(), Field) == Names.end())
            Names.emplace_back(Field);
    }
    return Names;
}

void SaveRunRecord(const std::string& Path, const TRunRecord& Record) {
    THeldRecord(Path).Save(RunRecordBytes(Record));
}

std::optional<TRunRecord> LoadRunRecord(const std::string& Path) {
    try {
        return ParseRunRecord(ReadWholeFile(Path));
    } catch (const Exception&) {
        return std::nullopt;
    }
}
