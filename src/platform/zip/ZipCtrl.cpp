#include "platform/zip/ZipCtrl.h"

#include "platform/zip/MemberSource.h"
#include "platform/zip/ZipWords.h"

#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"

#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace {

// Files that are compressed already: deflating them again costs time and gains nothing.
bool StoredAsIs(const std::string& Name) {
    const std::string Ext = UpperCase(ExtractFileExt(Name));
    return Ext == ".JPG" || Ext == ".JPEG" || Ext == ".PNG" || Ext == ".ZIP";
}

// The name a file is stored under.
std::string MemberName(const std::string& Path, bool BareName) {
    if (BareName) return ExtractFileName(Path);
    const size_t Start = Path.find_first_not_of('/');
    return Start == std::string::npos ? std::string() : Path.substr(Start);
}

// Wanted, or "stem (2).ext", "stem (3).ext", ... when Used holds it already (without regard to
// case); the name chosen goes into Used.
std::string DistinctName(const std::string& Wanted, std::set<std::string>& Used) {
    const size_t Slash = Wanted.rfind('/');
    const size_t Dot = Wanted.rfind('.');
    const size_t Split = Dot != std::string::npos && (Slash == std::string::npos ? Dot > 0 : Dot > Slash + 1)
                             ? Dot
                             : Wanted.size();
    std::string Name = Wanted;
    for (int Number = 2; !Used.insert(UpperCase(Name)).second; ++Number)
        Name = Wanted.substr(0, Split) + " (" + std::to_string(Number) + ")" + Wanted.substr(Split);
    return Name;
}

struct TMember {
    std::string Name;
    // Owned here for libzip's source to read it when the archive is written.
    std::unique_ptr<TMemberSource> File;
};

} // namespace

void Tdzactxctrl::SetActionDZ(int Value) {
    if (Value == ActionAdd) Pack();
}

void Tdzactxctrl::Pack() {
    FOutcome = {};
    const auto Refuse = [this](const std::string& Reason) {
        FOutcome.Problems.push_back(FZIPFile + ": " + Reason);
    };
    if (FZIPFile.empty()) return Refuse("no archive name given");
    // A link keeps pointing at the archive; the file it names is replaced. Anything but a file
    // (a folder, a named pipe, a device, a link to one, another user's link) is refused as the
    // program's every write is.
    std::optional<TWriteTarget> Target;
    try {
        Target.emplace(FZIPFile);
    } catch (const EInOutError& E) {
        FOutcome.Problems.push_back(E.Message());
        return;
    }
    const struct stat& TargetStat = Target->End().Stat();
    const bool Exists = Target->Exists();

    std::vector<TMember> Members;
    std::set<std::string> Used;
    for (const std::string& Path : FItemList) {
        // Each file is looked at as every file the user names is (a pipe or a device is refused
        // at once), and packed only when it is still that file, no longer than it was then.
        auto File = std::make_unique<TMemberSource>(Path);
        if (!File->Problem().empty()) {
            FOutcome.Problems.push_back(File->Problem());
            continue;
        }
        const struct stat& Stat = File->Looked();
        if (Exists && Stat.st_dev == TargetStat.st_dev && Stat.st_ino == TargetStat.st_ino) {
            FOutcome.Problems.clear();
            return Refuse("is one of the files to pack");
        }
        const std::string Wanted = MemberName(Path, FNoDirectoryNamesFlag);
        const std::string Name = DistinctName(Wanted, Used);
        if (Name != Wanted) FOutcome.Problems.push_back(Path + ": stored as " + Name + ", its name is taken");
        Members.push_back({Name, std::move(File)});
    }
    // libzip removes the file of an archive left empty, so an empty list writes nothing at all.
    if (Members.empty()) return Refuse("nothing to pack");
    if (Exists && !(OnConfirmReplace && OnConfirmReplace(FZIPFile)))
        return Refuse("exists already, not replaced");
    if (const int Code = Target->End().WriteAccess(); Code != 0) return Refuse("not replaced: " + SystemErrorWords(Code));

    // Packed under a hidden name beside the archive (noted among the process's temporaries), in the
    // folder opened once, which takes the archive's place once whole. The name is looked at again
    // then: what is not the file that was there (or nothing), put there meanwhile, stays.
    TTemporaryNote Note;
    const std::string Full = TempNameBeside(Target->Path()), Temp = ExtractFileName(Full);
    Note.Note(Full);
    int Error = 0;
    zip_t* Archive = zip_open(Target->InFolder(Temp).c_str(), ZIP_CREATE | ZIP_EXCL, &Error);
    if (!Archive) return Refuse(ZipOpenErrorWords(Error));
    if (OnProgress)
        zip_register_progress_callback_with_state(
            Archive, 0.01, [](zip_t*, double Done, void* Self) { static_cast<Tdzactxctrl*>(Self)->OnProgress(Done); },
            nullptr, this);
    if (OnCancel)
        zip_register_cancel_callback_with_state(
            Archive, [](zip_t*, void* Self) { return static_cast<Tdzactxctrl*>(Self)->OnCancel() ? 1 : 0; }, nullptr,
            this);
    std::set<std::string> Folders;
    for (const TMember& M : Members) {
        for (size_t Slash = M.Name.find('/'); !FNoDirectoryEntriesFlag && Slash != std::string::npos;
             Slash = M.Name.find('/', Slash + 1))
            if (Folders.insert(M.Name.substr(0, Slash + 1)).second)
                zip_dir_add(Archive, M.Name.substr(0, Slash).c_str(), ZIP_FL_ENC_GUESS);
        zip_source_t* Source = M.File->Source(Archive);
        const zip_int64_t Index =
            Source ? zip_file_add(Archive, M.Name.c_str(), Source, ZIP_FL_ENC_GUESS) : -1;
        if (Index < 0) {
            if (Source) zip_source_free(Source);
            FOutcome.Problems.push_back(M.File->Path() + ": " + ZipErrorWords(Archive));
            zip_discard(Archive);
            return Refuse("not made");
        }
        const auto At = static_cast<zip_uint64_t>(Index);
        zip_set_file_compression(Archive, At, StoredAsIs(M.Name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_external_attributes(
            Archive, At, 0, ZIP_OPSYS_UNIX,
            static_cast<zip_uint32_t>(S_IFREG | (M.File->Looked().st_mode & 0777)) << 16);
    }
    if (zip_close(Archive) != 0) {
        // A file refused when read for the archive is named, with why.
        for (const TMember& M : Members)
            if (!M.File->Problem().empty()) {
                FOutcome.Problems.push_back(M.File->Problem());
                zip_discard(Archive);
                return Refuse("not made");
            }
        FOutcome.Cancelled = zip_error_code_zip(zip_get_error(Archive)) == ZIP_ER_CANCELLED;
        Refuse("not made: " + ZipErrorWords(Archive));
        zip_discard(Archive);
        return;
    }
    // Ends as every write of a file the user named does: the archive takes the old one's owner and
    // mode, is flushed and takes its place, or goes.
    try {
        Target->Commit(Temp, -1);
    } catch (const EInOutError& E) {
        FOutcome.Problems.push_back(E.Message());
        return;
    }
    FOutcome.Made = true;
    for (const TMember& M : Members)
        FOutcome.Members.push_back(M.Name);
}
