#include "collections/DistributeAside.h"

#include "collections/DistributeRecord.h"
#include "collections/OutcomeLines.h"
#include "platform/shellns/ShFileOperation.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/HeldRecords.h"
#include "rtl/SystemErrors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The hidden name beside Path up to its tag: ".<name>.lumivex-aside-".
std::string AsideStem(const std::string& Path) {
    const std::string Name = ExtractFileName(Path);
    size_t Cut = std::min(Name.size(), NameRoom);
    while (Cut > 0 && Cut < Name.size() && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80) --Cut;
    return ExtractFilePath(Path) + "." + Name.substr(0, Cut) + std::string(AsideMark);
}

// Whether Tag is one TempEntryTag gives: "<pid>-<random>".
bool EntryTag(std::string_view Tag) {
    const size_t Dash = Tag.find('-');
    const auto Only = [](std::string_view D, size_t Most, const char* Chars) {
        return !D.empty() && D.size() <= Most && D.find_first_not_of(Chars) == std::string_view::npos;
    };
    return Dash != std::string_view::npos && Only(Tag.substr(0, Dash), 10, "0123456789") &&
           Only(Tag.substr(Dash + 1), 16, "0123456789abcdef");
}

// Why the names of Record are not all of the run's own making ("" when they are): each hidden
// name is the one the run gives the file it stands for, in that file's folder, and a partial copy
// the hidden temporary beside its target; every path is whole, with no "..".
std::string RecordProblem(const TRunRecord& Record) {
    for (const TAsideEntry& E : Record.Aside) {
        for (const std::string* Path : {&E.Original, &E.Aside, &E.Target})
            if (!PlainAbsolutePath(*Path)) return "it names \"" + *Path + "\", which is no plain full path";
        const std::string Stem = AsideStem(E.Original);
        if (!E.Aside.starts_with(Stem) || !EntryTag(std::string_view(E.Aside).substr(Stem.size())))
            return "it names \"" + E.Aside + "\" as the hidden name of \"" + E.Original + "\", which the run never gives it";
    }
    for (const std::string& Partial : Record.Partials) {
        if (!PlainAbsolutePath(Partial)) return "it names \"" + Partial + "\", which is no plain full path";
        if (LeftoverEntryOwner(ExtractFileName(Partial), ".lumivex-", ".tmp") <= 0)
            return "it names \"" + Partial + "\" as a partial copy, which the run never names one";
    }
    return {};
}

// Moves the file set aside as Entry to the first free of the names the phase of its run allows.
TAsideReturn PutBack(const TAsideEntry& Entry, TRunPhase Phase) {
    TAsideReturn Back{Entry.Aside, Entry.Aside, TAsideReturn::Stuck, {}};
    const auto Try = [&Entry, &Back](const std::string& Name, TAsideReturn::TWhere Where) {
        const int Code = RenameNoReplace(Entry.Aside, Name);
        if (Code == 0)
            Back = {Entry.Aside, Name, Where, {}};
        else
            Back.Reason = SystemErrorWords(Code);
        return Code;
    };
    if (Phase == TRunPhase::Placing && Try(Entry.Target, TAsideReturn::Target) == 0) return Back;
    int Code = Try(Entry.Original, TAsideReturn::Own);
    const std::string Folder = ExtractFilePath(Entry.Original);
    for (int Attempt = 0; Code == EEXIST && Attempt < NameAttempts; ++Attempt)
        Code = Try(Folder + ShUniqueName(Folder, ExtractFileName(Entry.Original), false), TAsideReturn::NewName);
    return Back;
}

// Acts on the record Bytes of a run that died: the partial copies it names go and the files it set
// aside come back. What waits for its folder stays in the record; the record goes when nothing
// is left. A record that is no whole record, or names what the run never makes, is not acted on.
TRecordVerdict ReturnRecorded(const std::string& Bytes, std::vector<TAsideReturn>& Returned) {
    const std::optional<TRunRecord> Record = ParseRunRecord(Bytes);
    if (!Record) return {TRecordVerdict::Distrust, "it cannot be read"};
    if (std::string Why = RecordProblem(*Record); !Why.empty()) return {TRecordVerdict::Distrust, std::move(Why)};
    TRunRecord Left{Record->Phase, {}, {}};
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
    if (Left.Aside.empty() && Left.Partials.empty()) return {TRecordVerdict::Remove, {}};
    return {TRecordVerdict::Keep, RunRecordBytes(Left)};
}

// Tells of a record that was not acted on: each hidden name it holds may still be there.
void TellDistrusted(const TDistrustedRecord& Record, std::vector<TAsideReturn>& Returned) {
    const std::string Why = "A record of a broken-off run was not acted on, as " + Record.Why + "; it is kept as \"" +
                            Record.KeptAs + "\".";
    const std::vector<std::string> Names = HiddenNamesIn(Record.Bytes);
    for (const std::string& Name : Names) Returned.push_back({Name, Record.KeptAs, TAsideReturn::Unchecked, Why});
    if (Names.empty()) Returned.push_back({{}, Record.KeptAs, TAsideReturn::Unchecked, Why});
}

}  // namespace DistributeAsideImpl

std::string AsideName(const std::string& Path) {
    return DistributeAsideImpl::AsideStem(Path) + TempEntryTag();
}

std::vector<TAsideReturn> ReturnSetAside() {
    std::vector<TAsideReturn> Returned;
    using namespace DistributeAsideImpl;
    TakeDeadRecords(
        RunRecordFolder(), ".run", [&Returned](const std::string& Bytes) { return ReturnRecorded(Bytes, Returned); },
        [&Returned](const TDistrustedRecord& Record) { TellDistrusted(Record, Returned); });
    return Returned;
}

std::string SetAsideReport(const std::vector<TAsideReturn>& Returned) {
    if (Returned.empty()) return {};
    std::vector<std::string> Lines[5], Reasons;
    for (const TAsideReturn& R : Returned) {
        if (R.Where == TAsideReturn::Unchecked) {
            // The hidden name with its folder, which a file browser does not show.
            if (!R.Aside.empty())
                Lines[R.Where].push_back("\"" + ExtractFileName(R.Aside) + "\" in " + ExtractFileDir(R.Aside));
            if (std::find(Reasons.begin(), Reasons.end(), R.Reason) == Reasons.end()) Reasons.push_back(R.Reason);
            continue;
        }
        Lines[R.Where].push_back(R.Where == TAsideReturn::Stuck ? R.Aside + ": " + R.Reason : R.Path);
    }
    std::string Text = "A run that was broken off had set files aside under hidden names.";
    const char* Headings[5] = {
        "Back under their own names:",
        "Under the names the run was giving them, as other files have their own now:",
        "Under new names, as other files have theirs now:",
        "Still hidden, as they could not be moved:",
        "Perhaps still hidden, as the record of their run was not acted on:",
    };
    for (int Where = 0; Where < 5; ++Where)
        if (!Lines[Where].empty()) Text += "\n\n" + std::string(Headings[Where]) + OutcomeLines(Lines[Where]);
    for (const std::string& Reason : Reasons) Text += "\n\n" + Reason;
    return Text;
}
