#include "collections/DistributeAside.h"

#include "collections/DistributeRecord.h"
#include "collections/OutcomeLines.h"
#include "platform/shellns/ShFileOperation.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace DistributeAsideImpl {

constexpr std::string_view AsideMark = ".lumivex-aside-";
// Bytes of the file's name kept in the hidden one, so that it fits the system's limit.
constexpr size_t NameRoom = 200;
// Names taken by others while the next free one is looked for.
constexpr int NameAttempts = 10;

// Whether the folder of Path is there (a record's names on a volume not mounted now wait).
bool FolderThere(const std::string& Path) {
    return DirectoryExists(ExtractFileDir(Path));
}

// Whether Path is a file of this user's (a symbolic link too, where Links).
bool OwnFile(const std::string& Path, bool Links) {
    struct stat St;
    return ::lstat(Path.c_str(), &St) == 0 && St.st_uid == ::geteuid() &&
           (S_ISREG(St.st_mode) || (Links && S_ISLNK(St.st_mode)));
}

// Moves the file set aside as Entry to the first free of the names the phase of its run allows.
TAsideReturn PutBack(const TAsideEntry& Entry, TRunPhase Phase) {
    TAsideReturn Back{Entry.Aside, Entry.Aside, TAsideReturn::Stuck, {}};
    const auto Try = [&Entry, &Back](const std::string& Name, TAsideReturn::TWhere Where) {
        const int Code = RenameNoReplace(Entry.Aside, Name);
        if (Code == 0)
            Back = {Entry.Aside, Name, Where, {}};
        else
            Back.Reason = std::strerror(Code);
        return Code;
    };
    if (Phase == TRunPhase::Placing && Try(Entry.Target, TAsideReturn::Target) == 0) return Back;
    int Code = Try(Entry.Original, TAsideReturn::Own);
    const std::string Folder = ExtractFilePath(Entry.Original);
    for (int Attempt = 0; Code == EEXIST && Attempt < NameAttempts; ++Attempt)
        Code = Try(Folder + ShUniqueName(Folder, ExtractFileName(Entry.Original), false), TAsideReturn::NewName);
    return Back;
}

// Acts on the record at RecordPath when its run died: the partial copies it names go and the
// files it set aside come back. What waits for its folder stays in the record; the record goes
// when nothing is left.
void ReturnRecorded(const std::string& RecordPath, std::vector<TAsideReturn>& Returned) {
    const std::optional<TRunRecord> Record = LoadRunRecord(RecordPath);
    if (!Record || RunOwnerRuns(Record->Owner)) return;
    TRunRecord Left{Record->Owner, Record->Phase, {}, {}};
    for (const std::string& Partial : Record->Partials) {
        if (!FolderThere(Partial))
            Left.Partials.push_back(Partial);
        else if (OwnFile(Partial, false))
            ::unlink(Partial.c_str());
    }
    for (const TAsideEntry& Entry : Record->Aside) {
        if (!FolderThere(Entry.Aside))
            Left.Aside.push_back(Entry);
        else if (OwnFile(Entry.Aside, true))  // else it went on to its target, or never was set aside
            Returned.push_back(PutBack(Entry, Record->Phase));
    }
    if (Left.Aside.empty() && Left.Partials.empty()) {
        ::unlink(RecordPath.c_str());
        return;
    }
    try {
        SaveRunRecord(RecordPath, Left);
    } catch (const Exception&) {
        // The whole record stays: a name it holds that is gone now is passed over next time.
    }
}

}  // namespace DistributeAsideImpl

std::string AsideName(const std::string& Path) {
    using namespace DistributeAsideImpl;
    const std::string Name = ExtractFileName(Path);
    size_t Cut = std::min(Name.size(), NameRoom);
    while (Cut > 0 && Cut < Name.size() && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80) --Cut;
    return ExtractFilePath(Path) + "." + Name.substr(0, Cut) + std::string(AsideMark) + TempEntryTag();
}

std::vector<TAsideReturn> ReturnSetAside() {
    std::vector<TAsideReturn> Returned;
    for (const std::string& Record : RunRecordPaths()) DistributeAsideImpl::ReturnRecorded(Record, Returned);
    return Returned;
}

std::string SetAsideReport(const std::vector<TAsideReturn>& Returned) {
    if (Returned.empty()) return {};
    std::vector<std::string> Lines[4];
    for (const TAsideReturn& R : Returned)
        Lines[R.Where].push_back(R.Where == TAsideReturn::Stuck ? R.Aside + ": " + R.Reason : R.Path);
    std::string Text = "A run that was broken off had set files aside under hidden names.";
    const char* Headings[4] = {
        "Back under their own names:",
        "Under the names the run was giving them, as other files have their own now:",
        "Under new names, as other files have theirs now:",
        "Still hidden, as they could not be moved:",
    };
    for (int Where = 0; Where < 4; ++Where)
        if (!Lines[Where].empty()) Text += "\n\n" + std::string(Headings[Where]) + OutcomeLines(Lines[Where]);
    return Text;
}
