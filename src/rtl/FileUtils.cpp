#include "rtl/FileUtils.h"

#include "rtl/Exceptions.h"
#include "rtl/FileKind.h"
#include "rtl/HeldRecords.h"
#include "rtl/ProgramFolders.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileUtilsImpl {

// How one write of a copy series differs from a single write: whether the file and its folder
// are flushed.
struct TSeriesStep {
    bool Flush = true;
    // Asked before each block of a copy; true abandons it.
    const std::function<bool()>* Stop = nullptr;
    // Names the temporary instead of a fresh name (its caller keeps the record of it).
    const TPartialName* Partial = nullptr;
};

bool StatPath(const std::string& Path, struct stat& St) {
    return ::stat(Path.c_str(), &St) == 0;
}

void RaiseInOut(const std::string& FileName, int Code) {
    throw EInOutError(Format(SFCreateError, {FileName, SystemErrorSentence(Code)}), Code);
}

// Temporary files are named ".<name>.lumivex-<pid>-<random>.tmp": the random part makes the
// name unguessable. The name is cut to fit NAME_MAX. A temporary that a killed writer left is
// found through its writer's record, never by the shape of its name.
constexpr std::string_view TempMark = ".lumivex-";
constexpr std::string_view TempExt = ".tmp";
constexpr size_t TempNameRoom = 200;
constexpr std::string_view TempRecordExt = ".list";
// Copies (platform/shellns) build files and folders under ".lumivex-copy-<pid>-<random>".
constexpr std::string_view CopyMark = ".lumivex-copy-";

} // namespace FileUtilsImpl

std::string TempEntryTag() {
    std::random_device Random;
    const uint64_t Value = (uint64_t(Random()) << 32) ^ Random();
    char Hex[17];
    std::snprintf(Hex, sizeof Hex, "%016llx", static_cast<unsigned long long>(Value));
    return std::to_string(::getpid()) + "-" + Hex;
}

long LeftoverEntryOwner(std::string_view Name, std::string_view Mark, std::string_view Ext) {
    if (!Name.starts_with('.') || !Name.ends_with(Ext)) return 0;
    Name.remove_suffix(Ext.size());
    const size_t At = Name.rfind(Mark);
    if (At == std::string_view::npos) return 0;
    const std::string_view Tail = Name.substr(At + Mark.size());
    const size_t Dash = Tail.find('-');
    if (Dash == std::string_view::npos) return 0;
    const std::string_view Pid = Tail.substr(0, Dash), Tag = Tail.substr(Dash + 1);
    const auto Only = [](std::string_view D, size_t Most, const char* Chars) {
        return !D.empty() && D.size() <= Most && D.find_first_not_of(Chars) == std::string_view::npos;
    };
    if (!Only(Pid, 10, "0123456789") ||
        !Only(Tag, 16, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return 0;
    return std::stol(std::string(Pid));
}

bool IsLeftoverEntry(std::string_view Name, std::string_view Mark, std::string_view Ext) {
    const long Owner = LeftoverEntryOwner(Name, Mark, Ext);
    return Owner > 0 && Owner != ::getpid() && !ProcessRunning(Owner);
}

bool ProcessRunning(long Pid) {
    if (Pid <= 0 || Pid > INT_MAX) return false;
    return ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno != ESRCH;
}

std::string TempNameBeside(const std::string& FileName) {
    using namespace FileUtilsImpl;
    return ExtractFilePath(FileName) + "." + ExtractFileName(FileName).substr(0, TempNameRoom) + std::string(TempMark) +
           TempEntryTag() + std::string(TempExt);
}

namespace FileUtilsImpl {

// This process's record of the temporaries it writes (the full path of each, ended by a zero
// byte), each noted before it is made; the record is made at the first temporary, emptied
// whenever none is being written and removed when the process ends cleanly with none being
// written (a record left then still names what a writer had made). The process holds it while it
// lives (HeldRecords.h), and its first temporary removes what the records of dead writers name
// (RemoveDeadTemporaries). A forked child keeps a record of its own.
// While the record cannot be made, temporaries go unnoted: a killed writer's then stays.
class TTemporaries {
public:
    static TTemporaries& Own() {
        // Registered once; a forked child inherits it and ends its own record.
        static const bool EndsWithProcess = std::atexit(EndOfProcess) == 0;
        (void)EndsWithProcess;
        TTemporaries* Known = Current.load();
        if (Known && Known->FOwner == ::getpid()) return *Known;
        // The first of this process (the parent's, in a child, stays as it is: its lock may be held).
        auto* Fresh = new TTemporaries(::getpid(), Known);
        if (Current.compare_exchange_strong(Known, Fresh)) return *Fresh;
        delete Fresh;
        return *Known;
    }

    void Begin() {
        std::call_once(FSwept, RemoveDeadTemporaries);
        const std::lock_guard Guard(FLock);
        ++FWriting;
        if (FRecord.Held()) return;
        try {
            FRecord.Save({});
        } catch (const Exception&) {
            // Tried again at the next temporary (the user's folder may not be made yet).
        }
    }

    void Note(const std::string& Temp) {
        const std::lock_guard Guard(FLock);
        FNoted.push_back(Temp);
        if (FRecord.Held()) FRecord.Append(Temp + '\0');
    }

    void End() {
        const std::lock_guard Guard(FLock);
        if (--FWriting != 0) return;
        FNoted.clear();
        if (FRecord.Held()) FRecord.Clear();
    }

    // At a clean end the record goes unless a thread is still writing; a temporary begun later
    // makes it again. A write still going on ends with the process: its temporary goes now, and
    // the record stays for one made after this look, which the next start removes. The object
    // itself stays: a thread may still be writing.
    static void EndOfProcess() {
        TTemporaries* Known = Current.load();
        if (!Known || Known->FOwner != ::getpid()) return;  // the parent's record is the parent's
        const std::lock_guard Guard(Known->FLock);
        if (Known->FWriting == 0) {
            Known->FRecord.Remove();
            return;
        }
        // Those already in place are under other names now; a copy's folder is left to the record.
        for (const std::string& Temp : Known->FNoted) ::unlink(Temp.c_str());
    }

private:
    TTemporaries(pid_t Owner, TTemporaries* Parents)
        : FOwner(Owner), FParents(Parents),
          FRecord(JoinPath(TemporaryRecordFolder(), TempEntryTag() + std::string(TempRecordExt))) {}

    static inline std::atomic<TTemporaries*> Current{nullptr};
    const pid_t FOwner;
    // In a forked child, the parent's, kept as it is (never freed, like this one).
    TTemporaries* const FParents;
    std::once_flag FSwept;
    std::mutex FLock;
    THeldRecord FRecord;
    size_t FWriting = 0;
    // What the record names: the temporaries noted since no write was going on.
    std::vector<std::string> FNoted;
};

// Removes the folder Name of the open folder Dir with all it holds, never through a link and never
// into another file system; its folders are made writable first (a copy keeps a source's modes).
void RemoveTree(int Dir, const std::string& Name, dev_t Device) {
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat St;
    if (Fd < 0) return;
    if (::fstat(Fd, &St) != 0 || St.st_dev != Device) {
        ::close(Fd);
        return;
    }
    ::fchmod(Fd, 0700);
    DIR* List = ::fdopendir(Fd);
    if (!List) {
        ::close(Fd);
        return;
    }
    std::vector<std::string> Names;
    while (const dirent* Entry = ::readdir(List))
        if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0) Names.emplace_back(Entry->d_name);
    for (const std::string& Inner : Names) {
        struct stat In;
        if (::fstatat(Fd, Inner.c_str(), &In, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(In.st_mode))
            RemoveTree(Fd, Inner, Device);
        else
            ::unlinkat(Fd, Inner.c_str(), 0);
    }
    ::closedir(List);
    ::unlinkat(Dir, Name.c_str(), AT_REMOVEDIR);
}

// Whether Name is the hidden name of a temporary the writers here make: a file being written, or
// a file or folder a copy builds.
bool TemporaryName(const std::string& Name) {
    return LeftoverEntryOwner(Name, TempMark, TempExt) > 0 || LeftoverEntryOwner(Name, CopyMark, "") > 0;
}

// What a dead writer's record Bytes leaves to do: its temporaries go (those of a folder not there
// now stay in it). A record that names anything but a temporary's hidden name is not acted on.
TRecordVerdict RemoveRecordedTemporaries(const std::string& Bytes) {
    std::vector<std::string> Paths;
    for (size_t At = 0, End; (End = Bytes.find('\0', At)) != std::string::npos; At = End + 1) {
        Paths.push_back(Bytes.substr(At, End - At));
        if (!PlainAbsolutePath(Paths.back()) || !TemporaryName(ExtractFileName(Paths.back())))
            return {TRecordVerdict::Distrust, "it names \"" + Paths.back() + "\", which is no temporary"};
    }
    std::string Left;
    for (const std::string& Path : Paths) {
        const std::string Folder = ExtractFileDir(Path);
        struct stat St;
        if (!DirectoryExists(Folder)) {
            Left += Path + '\0';
        } else if (::lstat(Path.c_str(), &St) == 0 && St.st_uid == ::geteuid()) {
            if (S_ISREG(St.st_mode)) {
                ::unlink(Path.c_str());
            } else if (S_ISDIR(St.st_mode)) {
                const int Dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (Dir >= 0) RemoveTree(Dir, ExtractFileName(Path), St.st_dev);
                if (Dir >= 0) ::close(Dir);
            }
        }
    }
    if (Left.empty()) return {TRecordVerdict::Remove, {}};
    return {TRecordVerdict::Keep, Left};
}

} // namespace FileUtilsImpl

std::string TemporaryRecordFolder() {
    return JoinPath(UserFolder(), "Temporaries");
}

TTemporaryNote::TTemporaryNote() : FTemporaries(FileUtilsImpl::TTemporaries::Own()) { FTemporaries.Begin(); }

TTemporaryNote::~TTemporaryNote() { FTemporaries.End(); }

void TTemporaryNote::Note(const std::string& Temp) { FTemporaries.Note(Temp); }

std::string CopyNameIn(const std::string& Folder) {
    return ExcludeTrailingPathDelimiter(Folder) + "/" + std::string(FileUtilsImpl::CopyMark) + TempEntryTag();
}

void EndTemporaryRecord() { FileUtilsImpl::TTemporaries::EndOfProcess(); }

void RemoveDeadTemporaries() {
    TakeDeadRecords(TemporaryRecordFolder(), FileUtilsImpl::TempRecordExt, FileUtilsImpl::RemoveRecordedTemporaries,
                    nullptr);
}

namespace FileUtilsImpl {

// Writes a private temporary file through Writer and puts it in Target's place as Way says
// (TWriteTarget::Commit). On any failure the temporary file is removed and the target is left as
// it was. Partial, when given, names the temporary (its caller notes it in a record of its own).
void WriteAndCommit(const TWriteTarget& Target, const std::function<void(TStream&)>& Writer, const TCommitWay& Way,
                    const TPartialName* Partial = nullptr) {
    std::string TempName;
    int Fd;
    std::optional<TTemporaryNote> Note;
    if (Partial && *Partial) {
        TempName = ExtractFileName((*Partial)(Target.Path()));
        Fd = ::openat(Target.Folder(), TempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } else {
        Fd = Target.MakeTemporary(TempName, Note.emplace());
    }
    if (Fd < 0) RaiseInOut(Target.Named(), errno);
    try {
        THandleStream Stream(Fd);
        Writer(Stream);
    } catch (...) {
        ::close(Fd);
        ::unlinkat(Target.Folder(), TempName.c_str(), 0);
        throw;
    }
    Target.Commit(TempName, Fd, Way);
}

// Length in bytes of the UTF-8 character starting at S[I] (1 for a stray byte).
size_t CharLength(std::string_view S, size_t I) {
    size_t N = 1;
    if ((static_cast<unsigned char>(S[I]) & 0xC0) == 0xC0)
        while (I + N < S.size() && (static_cast<unsigned char>(S[I + N]) & 0xC0) == 0x80)
            ++N;
    return N;
}

char FoldCase(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

int AttrOf(const std::string& Path, std::string_view Name, struct stat& St) {
    int Attr = 0;
    if (::lstat(Path.c_str(), &St) != 0) return -1;
    if (S_ISLNK(St.st_mode)) {
        Attr |= faSymLink;
        struct stat Target;
        if (::stat(Path.c_str(), &Target) == 0) St = Target;
    }
    if (S_ISDIR(St.st_mode)) Attr |= faDirectory;
    if (!Name.empty() && Name[0] == '.') Attr |= faHidden;
    if ((St.st_mode & S_IWUSR) == 0) Attr |= faReadOnly;
    return Attr;
}

int RenameFolderNoReplace(int OldDir, const std::string& OldName, int NewDir, const std::string& NewName, bool IsFolder) {
    // A file that cannot be linked cannot be renamed here without the risk of replacing one
    // that appears meanwhile.
    if (!IsFolder) return EOPNOTSUPP;
    // A folder may replace only an empty folder: the one made here, which holds the name.
    if (::mkdirat(NewDir, NewName.c_str(), 0700) != 0) return errno;
    if (::renameat(OldDir, OldName.c_str(), NewDir, NewName.c_str()) == 0) return 0;
    const int Error = errno;
    ::unlinkat(NewDir, NewName.c_str(), AT_REMOVEDIR);
    return Error == ENOTEMPTY ? EEXIST : Error;
}

} // namespace FileUtilsImpl

int RenameNoReplaceAt(int OldDir, const std::string& OldName, int NewDir, const std::string& NewName) {
    if (::renameat2(OldDir, OldName.c_str(), NewDir, NewName.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot refuse to replace: a hard link fails on an existing target.
    struct stat St;
    if (::fstatat(OldDir, OldName.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISDIR(St.st_mode)) {
        if (::linkat(OldDir, OldName.c_str(), NewDir, NewName.c_str(), 0) == 0) {
            ::unlinkat(OldDir, OldName.c_str(), 0);
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP) return errno;
    }
    return FileUtilsImpl::RenameFolderNoReplace(OldDir, OldName, NewDir, NewName, S_ISDIR(St.st_mode));
}

int RenameNoReplace(const std::string& OldName, const std::string& NewName) {
    return RenameNoReplaceAt(AT_FDCWD, OldName, AT_FDCWD, NewName);
}

struct TSearchFind {
    DIR* Dir = nullptr;
    std::string Folder;
    std::string Mask;
    int Attr = 0;
};

bool FileExists(const std::string& FileName) {
    struct stat St;
    return FileUtilsImpl::StatPath(FileName, St) && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const std::string& Directory) {
    struct stat St;
    return FileUtilsImpl::StatPath(Directory, St) && S_ISDIR(St.st_mode);
}

bool ForceDirectories(const std::string& Dir) {
    if (Dir.empty()) return false;
    std::error_code Ec;
    std::filesystem::create_directories(Dir, Ec);
    return DirectoryExists(Dir);
}

bool CreateDir(const std::string& Dir) {
    return ::mkdir(Dir.c_str(), 0777) == 0;
}

bool RemoveDir(const std::string& Dir) {
    return ::rmdir(Dir.c_str()) == 0;
}

bool DeleteFile(const std::string& FileName) {
    return ::unlink(FileName.c_str()) == 0;
}

namespace FileUtilsImpl {

[[noreturn]] void RaiseNotDone(const char* Done, const std::string& Source, const std::string& Dest, int Code,
                               const char* Why = nullptr) {
    throw EInOutError(
        Format("\"%s\" was not %s to \"%s\". %s", {Source, Done, Dest, Why ? Why : SystemErrorSentence(Code)}), Code);
}

// Copies Source into Dest through a temporary file, keeping its permission bits and times
// (see KeepOwnerAndMode). Raises on failure; returns the source's state before it was read.
struct stat CopyInto(const std::string& Source, const TWriteTarget& Dest, const TSeriesStep& Series = {}) {
    TFileStream Src(Source);
    struct stat St;
    if (::fstat(Src.Handle(), &St) != 0) RaiseInOut(Source, errno);
    if (!S_ISREG(St.st_mode)) RaiseInOut(Source, EISDIR);
    const auto Copy = [&](TStream& Out) {
        if (!Series.Stop || !*Series.Stop) {
            Out.CopyFrom(Src, 0);
            return;
        }
        // In blocks that take well under a second, so that a stop is not kept waiting.
        constexpr int64_t Block = 16 << 20;
        Src.SetPosition(0);
        for (int64_t Left = Src.Size(); Left > 0; Left -= Block) {
            if ((*Series.Stop)()) RaiseNotDone("copied", Source, Dest.Named(), ECANCELED, "The copy was stopped.");
            Out.CopyFrom(Src, std::min(Left, Block));
        }
    };
    WriteAndCommit(Dest, Copy, {.Like = &St, .Copy = true, .Flush = Series.Flush}, Series.Partial);
    return St;
}

// Whether the entry Path is still the one described by Was (nothing wrote to it since).
bool Unchanged(const std::string& Path, const struct stat& Was) {
    struct stat Now;
    return ::lstat(Path.c_str(), &Now) == 0 && Now.st_dev == Was.st_dev && Now.st_ino == Was.st_ino &&
           Now.st_size == Was.st_size && Now.st_mtim.tv_sec == Was.st_mtim.tv_sec &&
           Now.st_mtim.tv_nsec == Was.st_mtim.tv_nsec && Now.st_ctim.tv_sec == Was.st_ctim.tv_sec &&
           Now.st_ctim.tv_nsec == Was.st_ctim.tv_nsec;
}

} // namespace FileUtilsImpl

bool SameFile(const std::string& Path, const std::string& Other) {
    struct stat A, B;
    return ::stat(Path.c_str(), &A) == 0 && ::stat(Other.c_str(), &B) == 0 && A.st_dev == B.st_dev &&
           A.st_ino == B.st_ino;
}

bool CopyFile(const std::string& Source, const std::string& Dest, bool FailIfExists) {
    struct stat St;
    if (FailIfExists && ::lstat(Dest.c_str(), &St) == 0) return false;
    try {
        FileUtilsImpl::CopyInto(Source, TWriteTarget(Dest));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

namespace FileUtilsImpl {


// Refuses what CopyFileOrRaise and MoveFileOrRaise refuse before they touch anything; returns the
// file to write (Dest, or the end of its links).
TWriteTarget CheckUserTarget(const char* Done, const std::string& Source, const std::string& Dest, bool Replace) {
    struct stat Src;
    if (::lstat(Source.c_str(), &Src) != 0) RaiseNotDone(Done, Source, Dest, errno);
    TWriteTarget Target(Dest);
    if (!Target.Exists()) return Target;
    if (SameFile(Source, Dest))
        RaiseNotDone(Done, Source, Dest, EINVAL, "Both names are the same file.");
    if (!Replace) RaiseNotDone(Done, Source, Dest, EEXIST);
    if (const int Code = Target.End().WriteAccess(); Code != 0) RaiseNotDone(Done, Source, Dest, Code);
    return Target;
}

} // namespace FileUtilsImpl

void CopyFileOrRaise(const std::string& Source, const std::string& Dest, bool Replace) {
    FileUtilsImpl::CopyInto(Source, FileUtilsImpl::CheckUserTarget("copied", Source, Dest, Replace));
}

void TCopySeries::Copy(const std::string& Source, const std::string& Dest, bool Replace) {
    using namespace FileUtilsImpl;
    const TWriteTarget Target = CheckUserTarget("copied", Source, Dest, Replace);
    FFolders.insert(Target.End().FolderPath());
    CopyInto(Source, Target, {.Flush = Target.Exists(), .Stop = &FStop});
    if (!Target.Exists()) FUnflushed = true;
}

int TCopySeries::Flush() {
    if (!FUnflushed) return 0;
    FUnflushed = false;
    int Code = 0;
    std::set<dev_t> Done;
    for (const std::string& Folder : FFolders) {
        const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat St;
        if (Fd < 0 || ::fstat(Fd, &St) != 0) {
            if (Fd >= 0) ::close(Fd);
            continue;
        }
        if (Done.insert(St.st_dev).second && ::syncfs(Fd) != 0 && Code == 0) Code = errno;
        ::close(Fd);
    }
    return Code;
}

TCopySeries::~TCopySeries() { Flush(); }

void MoveFileOrRaise(const std::string& Source, const std::string& Dest, bool Replace, const std::function<bool()>& Stop,
                     const TPartialName& PartialName) {
    using namespace FileUtilsImpl;
    const TWriteTarget Target = CheckUserTarget("moved", Source, Dest, Replace);
    const int Code = Target.PutInPlace(AT_FDCWD, Source);
    if (Code == 0) return;
    if (Code != EXDEV) RaiseNotDone("moved", Source, Dest, Code);
    // Another file system: copy, then delete the source unless it changed meanwhile (both
    // stay then); undo the copy when the source cannot be deleted.
    const struct stat Copied = CopyInto(Source, Target, {.Stop = &Stop, .Partial = &PartialName});
    if (!Unchanged(Source, Copied))
        RaiseNotDone("moved", Source, Dest, EBUSY, "It changed while it was copied; both stay.");
    if (DeleteFile(Source)) return;
    const int DeleteCode = errno;
    ::unlinkat(Target.Folder(), Target.Name().c_str(), 0);
    RaiseNotDone("moved", Source, Dest, DeleteCode);
}

bool MoveFile(const std::string& Source, const std::string& Dest) {
    try {
        MoveFileOrRaise(Source, Dest, false);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

int64_t FileAge(const std::string& FileName) {
    struct stat St;
    if (!FileUtilsImpl::StatPath(FileName, St) || S_ISDIR(St.st_mode)) return -1;
    return St.st_mtim.tv_sec;
}

int64_t GetFileSize64(const std::string& FileName) {
    struct stat St;
    if (!FileUtilsImpl::StatPath(FileName, St) || S_ISDIR(St.st_mode)) return -1;
    return St.st_size;
}

TSearchRec::~TSearchRec() {
    FindClose(*this);
}

int FindFirst(const std::string& Path, int Attr, TSearchRec& F) {
    FindClose(F);
    auto Find = std::make_unique<TSearchFind>();
    Find->Folder = ExtractFilePath(Path);
    Find->Mask = ExtractFileName(Path);
    Find->Attr = Attr;
    Find->Dir = ::opendir(Find->Folder.empty() ? "." : Find->Folder.c_str());
    if (!Find->Dir) return errno;
    F.FindHandle = Find.release();
    const int Result = FindNext(F);
    if (Result != 0) FindClose(F);
    return Result;
}

int FindNext(TSearchRec& F) {
    TSearchFind* Find = F.FindHandle;
    if (!Find) return EBADF;
    constexpr int Exclusive = faHidden | faDirectory;
    for (;;) {
        errno = 0;
        const dirent* Entry = ::readdir(Find->Dir);
        if (!Entry) return errno != 0 ? errno : ENOENT;
        const std::string_view Name = Entry->d_name;
        if (Name == "." || Name == ".." || !MatchesMask(Name, Find->Mask)) continue;
        struct stat St;
        const int EntryAttr = FileUtilsImpl::AttrOf(Find->Folder + std::string(Name), Name, St);
        if (EntryAttr < 0 || (EntryAttr & Exclusive & ~Find->Attr) != 0) continue;
        F.Name = Name;
        F.Attr = EntryAttr;
        F.Size = S_ISDIR(St.st_mode) ? 0 : St.st_size;
        F.Time = St.st_mtim.tv_sec;
        return 0;
    }
}

void FindClose(TSearchRec& F) {
    if (!F.FindHandle) return;
    ::closedir(F.FindHandle->Dir);
    delete F.FindHandle;
    F.FindHandle = nullptr;
}

bool MatchesMask(std::string_view Name, std::string_view Mask) {
    using FileUtilsImpl::CharLength;
    using FileUtilsImpl::FoldCase;
    if (Mask == "*.*") return true;
    size_t N = 0, M = 0;
    size_t StarM = std::string_view::npos, StarN = 0;
    while (N < Name.size()) {
        if (M < Mask.size() && Mask[M] == '*') {
            StarM = ++M;
            StarN = N;
        } else if (M < Mask.size() && Mask[M] == '?') {
            N += CharLength(Name, N);
            ++M;
        } else if (M < Mask.size() && FoldCase(Mask[M]) == FoldCase(Name[N])) {
            ++N;
            ++M;
        } else if (StarM != std::string_view::npos) {
            // Let the last "*" take one more character and try again from there.
            StarN += CharLength(Name, StarN);
            N = StarN;
            M = StarM;
        } else {
            return false;
        }
    }
    while (M < Mask.size() && Mask[M] == '*')
        ++M;
    return M == Mask.size();
}

std::string ExtractFilePath(std::string_view FileName) {
    const size_t P = FileName.rfind(PathDelim);
    return P == std::string_view::npos ? std::string() : std::string(FileName.substr(0, P + 1));
}

std::string ExtractFileDir(std::string_view FileName) {
    const size_t P = FileName.rfind(PathDelim);
    if (P == std::string_view::npos) return {};
    return std::string(FileName.substr(0, P == 0 ? 1 : P));
}

std::string ExtractFileName(std::string_view FileName) {
    const size_t P = FileName.rfind(PathDelim);
    return std::string(P == std::string_view::npos ? FileName : FileName.substr(P + 1));
}

std::string ExtractFileExt(std::string_view FileName) {
    const size_t P = FileName.find_last_of("./");
    if (P == std::string_view::npos || FileName[P] != '.') return {};
    return std::string(FileName.substr(P));
}

std::string ExtractFileDrive(std::string_view) {
    return {};
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
    const size_t P = FileName.find_last_of("./");
    const size_t End = P != std::string_view::npos && FileName[P] == '.' ? P : FileName.size();
    return std::string(FileName.substr(0, End)) + std::string(Extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view S) {
    std::string Result(S);
    if (Result.empty() || Result.back() != PathDelim) Result += PathDelim;
    return Result;
}

std::string ExcludeTrailingPathDelimiter(std::string_view S) {
    std::string Result(S);
    if (Result.size() > 1 && Result.back() == PathDelim) Result.pop_back();
    return Result;
}

std::string ExpandFileName(std::string_view FileName) {
    if (FileName.empty()) return {};
    std::filesystem::path P{std::string(FileName)};
    if (P.is_relative()) P = std::filesystem::path(GetCurrentDir()) / P;
    std::string Result = P.lexically_normal().string();
    return FileName.back() == PathDelim ? Result : ExcludeTrailingPathDelimiter(Result);
}

std::string GetCurrentDir() {
    std::error_code Ec;
    const auto P = std::filesystem::current_path(Ec);
    return Ec ? std::string() : P.string();
}

bool SetCurrentDir(const std::string& Dir) {
    return ::chdir(Dir.c_str()) == 0;
}

std::string JoinPath(std::string_view Folder, std::string_view Name) {
    std::string Tail(Name);
    for (char& C : Tail)
        if (C == '\\') C = PathDelim;
    if (Folder.empty()) return Tail;
    const size_t Start = Tail.find_first_not_of(PathDelim);
    return IncludeTrailingPathDelimiter(Folder) +
           (Start == std::string::npos ? std::string() : Tail.substr(Start));
}

std::string FindFileNoCase(std::string_view Folder, std::string_view Name) {
    std::string Path = ExcludeTrailingPathDelimiter(Folder.empty() ? std::string_view(".") : Folder);
    const std::string Rel = JoinPath({}, Name);
    std::vector<std::string> Parts;
    for (size_t Start = 0; Start <= Rel.size();) {
        size_t End = Rel.find(PathDelim, Start);
        if (End == std::string::npos) End = Rel.size();
        if (End > Start) Parts.push_back(Rel.substr(Start, End - Start));
        Start = End + 1;
    }
    // Most names are written as they are on disk: one look at the whole path finds them.
    std::string Whole = Path;
    for (const std::string& Part : Parts) Whole = IncludeTrailingPathDelimiter(Whole) + Part;
    if (struct stat St; ::lstat(Whole.c_str(), &St) == 0) return Whole;
    for (const std::string& Part : Parts) {
        const std::string Exact = IncludeTrailingPathDelimiter(Path) + Part;
        struct stat St;
        if (::lstat(Exact.c_str(), &St) == 0) {
            Path = Exact;
            continue;
        }
        DIR* Dir = ::opendir(Path.c_str());
        if (!Dir) return {};
        std::string Found;
        while (const dirent* Entry = ::readdir(Dir))
            if (SameText(Entry->d_name, Part)) {
                Found = Entry->d_name;
                break;
            }
        ::closedir(Dir);
        if (Found.empty()) return {};
        Path = IncludeTrailingPathDelimiter(Path) + Found;
    }
    struct stat St;
    return ::lstat(Path.c_str(), &St) == 0 ? Path : std::string();
}

mode_t CurrentUmask() {
    // The kernel shows it in the status file; umask() itself would change it for a moment.
    if (FILE* Status = std::fopen("/proc/self/status", "re")) {
        char Line[256];
        unsigned Mask = 0;
        bool Found = false;
        while (!Found && std::fgets(Line, sizeof Line, Status))
            Found = std::sscanf(Line, "Umask: %o", &Mask) == 1;
        std::fclose(Status);
        if (Found) return static_cast<mode_t>(Mask & 0777);
    }
    return 022;
}

void KeepOwnerAndMode(int Fd, const struct stat& St, bool Copy) {
    if (::geteuid() == 0)
        ::fchown(Fd, St.st_uid, St.st_gid);
    else if (!Copy)
        ::fchown(Fd, static_cast<uid_t>(-1), St.st_gid); // refused unless the user is in the group
    struct stat Now;
    if (::fstat(Fd, &Now) != 0) return;
    mode_t Mode = St.st_mode & 07777;
    if (Copy) Mode &= ~CurrentUmask();
    if (Now.st_uid != St.st_uid) Mode &= ~S_ISUID;
    if (Now.st_gid != St.st_gid) Mode &= ~S_ISGID;
    ::fchmod(Fd, Mode);
}

void KeepTimes(int Fd, const struct stat& St) {
    const struct timespec Times[2] = {St.st_atim, St.st_mtim};
    ::futimens(Fd, Times);
}

std::function<void(const std::string& FileName)> ReplaceSeam;

namespace FileUtilsImpl {

thread_local const TAskedTarget* InnermostAsked = nullptr;

// Whether the open folders A and B are one folder.
bool SameFolder(int A, int B) {
    struct stat StA, StB;
    return ::fstat(A, &StA) == 0 && ::fstat(B, &StB) == 0 && StA.st_dev == StB.st_dev && StA.st_ino == StB.st_ino;
}

// The temporary Temp of the open folder Folder as a library wrote it by path, opened by itself:
// only a regular file of the user's (another user who can write the folder may have put one of
// theirs under the name); -1 with errno otherwise.
int OpenWritten(int Folder, const std::string& Temp) {
    const int Fd = ::openat(Folder, Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat St;
    if (Fd < 0 || (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == ::geteuid())) return Fd;
    ::close(Fd);
    errno = EPERM;
    return -1;
}

}  // namespace FileUtilsImpl

TAskedTarget::TAskedTarget(std::string FileName, const TWriteIdentity& Identity)
    : FFileName(std::move(FileName)), FIdentity(Identity), FOuter(FileUtilsImpl::InnermostAsked) {
    FileUtilsImpl::InnermostAsked = this;
}

TAskedTarget::~TAskedTarget() { FileUtilsImpl::InnermostAsked = FOuter; }

const TWriteIdentity* TAskedTarget::Asked(const std::string& FileName) {
    for (const TAskedTarget* At = FileUtilsImpl::InnermostAsked; At; At = At->FOuter)
        if (At->FFileName == FileName) return &At->FIdentity;
    return nullptr;
}

TWriteTarget::TWriteTarget(const std::string& FileName) : FNamed(FileName), FEnd(FileName) {
    if (!FEnd.Problem().empty()) throw EInOutError(FEnd.Problem(), FEnd.Error());
    if (FEnd.Error() != 0) FileUtilsImpl::RaiseInOut(FileName, FEnd.Error());
    const TWriteIdentity* Asked = TAskedTarget::Asked(FileName);
    FAsked = Asked != nullptr;
    if (Asked && *Asked != FEnd.Identity()) RaiseChanged();
}

void TWriteTarget::RaiseChanged() const {
    throw EInOutError(FNamed + (FAsked ? " changed after you were asked." : " changed while it was written.") +
                          " Nothing was written there.",
                      EAGAIN);
}

std::string TWriteTarget::InFolder(const std::string& Entry) const {
    return "/proc/self/fd/" + std::to_string(Folder()) + "/" + Entry;
}

int TWriteTarget::MakeTemporary(std::string& Temp, TTemporaryNote& Note) const {
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const std::string Full = TempNameBeside(Path());
        Note.Note(Full);
        Temp = ExtractFileName(Full);
        const int Fd = ::openat(Folder(), Temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (Fd >= 0 || errno != EEXIST) return Fd;
    }
    errno = EEXIST;
    return -1;
}

void TWriteTarget::LookAgain() const {
    if (ReplaceSeam) ReplaceSeam(FNamed);
    // The links in front of the file are followed once more: one that has become another user's
    // where others write, or that leads elsewhere by now, is refused.
    if (FEnd.Linked()) {
        const TWriteEnd Again(FNamed);
        if (!Again.Problem().empty()) throw EInOutError(Again.Problem(), Again.Error());
        if (Again.Error() != 0 || Again.Name() != Name() || !FileUtilsImpl::SameFolder(Again.Folder(), Folder()))
            RaiseChanged();
    }
    struct stat Now;
    const bool There = ::fstatat(Folder(), Name().c_str(), &Now, AT_SYMLINK_NOFOLLOW) == 0;
    if (There && !S_ISREG(Now.st_mode))
        throw EInOutError(NotAFileText(Path(), FoundKindText(Now.st_mode, false)), S_ISDIR(Now.st_mode) ? EISDIR : EINVAL);
    const TWriteIdentity& Was = FEnd.Identity();
    if (There != Was.Exists || (There && (Now.st_dev != Was.Device || Now.st_ino != Was.Inode))) RaiseChanged();
}

int TWriteTarget::PutInPlace(int FromDir, const std::string& From) const {
    LookAgain();
    if (!Exists()) return RenameNoReplaceAt(FromDir, From, Folder(), Name());
    return ::renameat(FromDir, From.c_str(), Folder(), Name().c_str()) == 0 ? 0 : errno;
}

int TWriteTarget::OpenToAppend() const {
    LookAgain();
    const int Create = Exists() ? 0 : O_CREAT | O_EXCL;
    const auto Open = [&](int Access) {
        return ::openat(Folder(), Name().c_str(),
                        Access | Create | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    };
    int Fd = Open(O_RDWR);
    if (Fd < 0 && errno == EACCES) Fd = Open(O_WRONLY);
    if (Fd < 0 && errno != ELOOP && errno != EEXIST && errno != ENXIO) return -1;
    struct stat Now;
    const TWriteIdentity& Was = FEnd.Identity();
    if (Fd >= 0 && ::fstat(Fd, &Now) == 0 && S_ISREG(Now.st_mode) &&
        (!Was.Exists || (Now.st_dev == Was.Device && Now.st_ino == Was.Inode)))
        return Fd;
    // Something else took the name between the last look and the open.
    if (Fd >= 0) ::close(Fd);
    RaiseChanged();
}

void TWriteTarget::Commit(const std::string& Temp, int Fd, const TCommitWay& Way) const {
    const auto Drop = [&] { ::unlinkat(Folder(), Temp.c_str(), 0); };
    if (Fd < 0) Fd = FileUtilsImpl::OpenWritten(Folder(), Temp);
    int Code = Fd < 0 ? errno : 0;
    if (Fd >= 0) {
        // Given after the content is written, so that the writes cannot clear set-ID bits kept.
        const struct stat* Like = Way.Like ? Way.Like : Exists() ? &FEnd.Stat() : nullptr;
        if (Like)
            KeepOwnerAndMode(Fd, *Like, Way.Copy);
        else
            ::fchmod(Fd, 0666 & ~CurrentUmask());
        if (Like && Way.Copy) KeepTimes(Fd, *Like);
        if (Way.Flush && ::fsync(Fd) != 0) Code = errno;
        if (::close(Fd) != 0 && Code == 0) Code = errno;
    }
    if (Code == 0) try {
            Code = PutInPlace(Folder(), Temp);
        } catch (...) {
            Drop();
            throw;
        }
    if (Code != 0) {
        Drop();
        FileUtilsImpl::RaiseInOut(FNamed, Code);
    }
    if (Way.Flush) ::fsync(Folder());
}

void AtomicWriteFile(const TWriteTarget& Target, const std::function<void(TStream& Stream)>& Writer, bool Flush) {
    if (const int Code = Target.End().WriteAccess(); Code != 0) FileUtilsImpl::RaiseInOut(Target.Named(), Code);
    FileUtilsImpl::WriteAndCommit(Target, Writer, {.Flush = Flush});
}

void AtomicWriteFile(const std::string& FileName, const std::function<void(TStream& Stream)>& Writer) {
    // A symbolic link stays in place: the file it points to is the one replaced.
    AtomicWriteFile(TWriteTarget(FileName), Writer);
}

namespace FileUtilsImpl {

// A writer of Bytes, whole.
std::function<void(TStream&)> BytesWriter(std::string_view Bytes) {
    return [Bytes](TStream& Stream) { Stream.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size())); };
}

} // namespace FileUtilsImpl

void AtomicWriteFile(const std::string& FileName, std::string_view Bytes) {
    AtomicWriteFile(FileName, FileUtilsImpl::BytesWriter(Bytes));
}

void AtomicWriteNewFile(const std::string& FileName, std::string_view Bytes, bool Private) {
    struct stat Own {};
    Own.st_mode = S_IFREG | 0600;
    Own.st_uid = ::geteuid();
    Own.st_gid = ::getegid();
    const TWriteTarget Target(FileName);
    if (Target.Exists()) FileUtilsImpl::RaiseInOut(FileName, EEXIST);
    FileUtilsImpl::WriteAndCommit(Target, FileUtilsImpl::BytesWriter(Bytes), {.Like = Private ? &Own : nullptr});
}
