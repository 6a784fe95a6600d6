#include "platform/shellns/ShFileOperation.h"

#include "platform/shellns/ShFd.h"
#include "platform/shellns/ShMounts.h"
#include "platform/shellns/ShTrash.h"
#include "rtl/FileUtils.h"
#include "rtl/ThreadCheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <utility>

namespace ShFileOperationImpl {

// Internal results beside the errno codes.
constexpr int Cancelled = -1;
constexpr int MountBelow = -2;     // another file system is mounted below the item
constexpr int SourceChanged = -3;  // a move kept originals that changed while they were copied
constexpr int CleanupFailed = -4;  // an unfinished copy could not be removed

constexpr size_t ChunkSize = 1 << 20; // a file copy looks for Cancel between chunks
constexpr int ShowDelayMs = 500;      // quicker work shows no dialog
constexpr int PollMs = 50;            // how often the dialog shows the current name
constexpr int MaxNameAttempts = 1000; // names taken by others while we look
constexpr size_t MaxOpenLevels = 16;  // descriptors a walk keeps open
constexpr size_t MaxName = NAME_MAX;      // bytes of one name
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
std::string InFolder(const std::string& Folder, const std::string& Name) {
    return IncludeTrailingPathDelimiter(Folder) + Name;
}

// Copies are built under a hidden name (CopyNameIn), noted in the process's record of
// temporaries before it is made (rtl/FileUtils.h): what a killed copy leaves goes through that
// record, never by the shape of a name.
constexpr int CopyNameAttempts = 100;

// Makes a fresh hidden entry in Folder through Make (0 or an errno code), noted in Note first;
// sets Temp to its name.
template <typename TMake>
int MakeCopyEntry(const std::string& Folder, TTemporaryNote& Note, std::string& Temp, TMake Make) {
    for (int Attempt = 0; Attempt < CopyNameAttempts; ++Attempt) {
        Temp = CopyNameIn(Folder);
        Note.Note(Temp);
        const int Error = Make(Temp);
        if (Error != EEXIST) return Error;
    }
    return EEXIST;
}

bool Taken(const std::string& Path) {
    struct stat St;
    return ::lstat(Path.c_str(), &St) == 0;
}

// 0 for a system call's success, else its errno code.
int Check(int Rc) {
    return Rc == 0 ? 0 : errno;
}

// 0, or EINVAL when Target is the folder Folder or lies below it.
int CheckNotInside(const std::string& Folder, const std::string& Target) {
    std::error_code Ec;
    const std::string Outer = std::filesystem::canonical(Folder, Ec).string();
    if (Ec) return Ec.value();
    const std::string Inner = std::filesystem::canonical(Target, Ec).string();
    if (Ec) return Ec.value();
    return Inner == Outer || Inner.starts_with(IncludeTrailingPathDelimiter(Outer)) ? EINVAL : 0;
}

// 0, or MountBelow when a file system is mounted on a folder below Folder (or, with OrAt,
// on Folder itself: removing it would empty that file system).
int CheckNoMountBelow(const std::string& Folder, bool OrAt) {
    std::error_code Ec;
    const std::string Canonical = std::filesystem::canonical(Folder, Ec).string();
    if (Ec) return Ec.value();
    const std::string Inside = IncludeTrailingPathDelimiter(Canonical);
    QFile Table(QStringLiteral("/proc/thread-self/mountinfo"));
    if (!Table.open(QIODevice::ReadOnly)) return 0; // the walk still stops at another device
    const QByteArray Text = Table.readAll();
    for (const TShMount& M : ShParseMountInfo(std::string_view(Text.constData(), static_cast<size_t>(Text.size()))))
        if (M.MountPoint.starts_with(Inside) || (OrAt && M.MountPoint == Canonical)) return MountBelow;
    return 0;
}

bool SameFolder(const std::string& A, const std::string& B) {
    struct stat StA, StB;
    return ::stat(A.c_str(), &StA) == 0 && ::stat(B.c_str(), &StB) == 0 && StA.st_dev == StB.st_dev &&
           StA.st_ino == StB.st_ino;
}

// Makes the entry Name in Folder through Make (0 or an errno code). With Unique a taken name
// moves on to the next free one; without, it fails with EEXIST. Sets Made on success.
int Place(const std::string& Folder, const std::string& Name, bool IsFolder, bool Unique,
          const std::function<int(const std::string& Path)>& Make, std::string& Made) {
    for (int Attempt = 0; Attempt < MaxNameAttempts; ++Attempt) {
        const std::string Path = InFolder(Folder, Unique ? ShUniqueName(Folder, Name, IsFolder) : Name);
        const int Error = Make(Path);
        if (Error == 0) Made = Path;
        if (Error != EEXIST || !Unique) return Error;
    }
    return EEXIST;
}

// Flushes the file system holding Folder: a moved item's copy is on disk before its source goes.
int SyncFileSystem(const std::string& Folder) {
    const TShFd Fd(::open(Folder.c_str(), FolderFlags));
    return Fd.Get() < 0 ? errno : Check(::syncfs(Fd.Get()));
}

// The names in the open folder Fd, without "." and "..". Read first, so that changing the
// folder cannot disturb the reading.
int ReadNames(int Fd, std::vector<std::string>& Names) {
    const int Copy = ::fcntl(Fd, F_DUPFD_CLOEXEC, 0);
    DIR* Folder = Copy >= 0 ? ::fdopendir(Copy) : nullptr;
    if (!Folder) {
        const int Error = errno;
        if (Copy >= 0) ::close(Copy);
        return Error;
    }
    ::rewinddir(Folder);
    int Error = 0;
    for (;;) {
        errno = 0;
        const dirent* Entry = ::readdir(Folder);
        if (!Entry) {
            Error = errno;
            break;
        }
        const std::string_view Name = Entry->d_name;
        if (Name != "." && Name != "..") Names.emplace_back(Name);
    }
    ::closedir(Folder);
    return Error;
}

// A path of folders walked down from a root, each opened without following links. At most
// MaxOpenLevels stay open: the levels above are closed and, when the walk comes back to them,
// reopened from the nearest open one and checked to be the same folders (ESTALE otherwise).
class TWalk {
public:
    TWalk() = default;
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
    ~TWalk() {
        while (!FLevels.empty()) Pop();
    }

    int Open(const std::string& Root) { return Enter(AT_FDCWD, Root); }
    int Push(const std::string& Name) {
        const int Parent = Top();
        return Parent < 0 ? errno : Enter(Parent, Name);
    }
    // Going up to a closed parent reopens it through ".." (checked as any reopening).
    void Pop() {
        const TLevel& Last = FLevels.back();
        if (Last.Fd >= 0 && FLevels.size() > 1 && FLevels[FLevels.size() - 2].Fd < 0)
            Reopen(Last.Fd, "..", FLevels[FLevels.size() - 2]);
        if (Last.Fd >= 0) ::close(Last.Fd);
        FLevels.pop_back();
    }
    // The deepest folder's descriptor; -1 with errno when it cannot be reopened.
    int Top() {
        size_t Open = FLevels.size() - 1;
        while (Open > 0 && FLevels[Open].Fd < 0) --Open;
        if (FLevels[Open].Fd < 0 && Reopen(AT_FDCWD, FLevels[0].Name, FLevels[0]) < 0) return -1;
        for (size_t I = Open + 1; I < FLevels.size(); ++I) {
            if (Reopen(FLevels[I - 1].Fd, FLevels[I].Name, FLevels[I]) < 0) return -1;
            Trim();
        }
        return FLevels.back().Fd;
    }

private:
    struct TLevel {
        std::string Name;
        int Fd;
        dev_t Dev;
        ino_t Ino;
    };

    int Enter(int Parent, const std::string& Name) {
        const int Fd = ::openat(Parent, Name.c_str(), FolderFlags);
        struct stat St;
        if (Fd < 0) return errno;
        if (::fstat(Fd, &St) != 0) {
            const int Error = errno;
            ::close(Fd);
            return Error;
        }
        FLevels.push_back({Name, Fd, St.st_dev, St.st_ino});
        Trim();
        return 0;
    }
    int Reopen(int From, const std::string& Name, TLevel& Level) {
        const int Fd = ::openat(From, Name.c_str(), FolderFlags);
        struct stat St;
        if (Fd < 0) return -1;
        if (::fstat(Fd, &St) != 0 || St.st_dev != Level.Dev || St.st_ino != Level.Ino) {
            ::close(Fd);
            errno = ESTALE;
            return -1;
        }
        Level.Fd = Fd;
        return Fd;
    }
    // Closes the highest open levels beyond the limit; the deepest ones stay.
    void Trim() {
        size_t Open = 0;
        for (auto It = FLevels.rbegin(); It != FLevels.rend(); ++It)
            if (It->Fd >= 0 && ++Open > MaxOpenLevels) {
                ::close(It->Fd);
                It->Fd = -1;
            }
    }

    std::vector<TLevel> FLevels;
};

// What a move copied: each source entry as it was when copied, so that its removal can skip
// what changed since.
class TCopiedEntries {
public:
    void Add(const struct stat& St) { FEntries[{St.st_dev, St.st_ino}] = St; }
    // Whether St is an entry copied as it is now (a folder: copied at all, as its contents
    // change while they are removed).
    bool Unchanged(const struct stat& St) const {
        const auto It = FEntries.find({St.st_dev, St.st_ino});
        if (It == FEntries.end()) return false;
        const struct stat& Was = It->second;
        return S_ISDIR(St.st_mode) ||
               (St.st_size == Was.st_size && St.st_mtim.tv_sec == Was.st_mtim.tv_sec &&
                St.st_mtim.tv_nsec == Was.st_mtim.tv_nsec && St.st_ctim.tv_sec == Was.st_ctim.tv_sec &&
                St.st_ctim.tv_nsec == Was.st_ctim.tv_nsec);
    }
    void Clear() { FEntries.clear(); }

private:
    std::map<std::pair<dev_t, ino_t>, struct stat> FEntries;
};

QString Verb(TShFileOpKind Kind) {
    switch (Kind) {
    case TShFileOpKind::Copy:
        return QStringLiteral("Copying...");
    case TShFileOpKind::Move:
        return QStringLiteral("Moving...");
    case TShFileOpKind::Link:
        return QStringLiteral("Making links...");
    case TShFileOpKind::Trash:
        return QStringLiteral("Moving to the trash...");
    case TShFileOpKind::Delete:
        return QStringLiteral("Deleting...");
    }
    return {};
}

bool OnGuiThread() {
    const QCoreApplication* App = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(App) && QThread::currentThread() == App->thread();
}

// An absolute path without its trailing "/"; empty for a relative one, which is refused
// rather than taken against the working folder.
std::string AbsolutePath(const std::string& Path) {
    return Path.empty() || Path[0] != PathDelim ? std::string() : ExcludeTrailingPathDelimiter(ExpandFileName(Path));
}

// Does the items of one operation on the worker thread.
class TWorker {
public:
    explicit TWorker(const TShFileOperation& Operation) : FOp(Operation), FTarget(AbsolutePath(Operation.Target)) {}

    void Run(std::stop_token Stop) {
        FStop = std::move(Stop);
        try {
            for (const std::string& Item : FOp.Items) {
                std::string Made;
                const HRESULT Hr = DoItem(AbsolutePath(Item), Made);
                if (!Made.empty()) Result.Made.push_back(Made);
                if (Hr == E_ABORT) {
                    Result.Result = E_ABORT;
                    break;
                }
                if (FAILED(Hr)) {
                    Result.Failed.push_back(Item);
                    if (SUCCEEDED(Result.Result)) Result.Result = Hr;
                }
            }
            // The new names are on disk once the operation ends.
            if (!Result.Made.empty() && FOp.Kind != TShFileOpKind::Trash) {
                const TShFd Target(::open(FTarget.c_str(), FolderFlags));
                if (Target.Get() >= 0) ::fsync(Target.Get());
            }
        } catch (...) {
            Error = std::current_exception();
        }
        Finished = true;
    }

    // The name being worked on, for the progress dialog.
    std::string Current() const {
        std::lock_guard Lock(FCurrentMutex);
        return FCurrent;
    }

    TShFileOpResult Result;
    std::exception_ptr Error;
    std::atomic<bool> Finished{false};

private:
    bool Stopped() const { return FStop.stop_requested(); }

    void SetCurrent(const std::string& Name) {
        std::lock_guard Lock(FCurrentMutex);
        FCurrent = Name;
    }

    static HRESULT ToResult(int Error) {
        switch (Error) {
        case 0: return S_OK;
        case Cancelled: return E_ABORT;
        case MountBelow: return SH_E_MOUNTBELOW;
        case SourceChanged: return SH_E_SOURCECHANGED;
        case CleanupFailed: return SH_E_CLEANUPFAILED;
        default: return HResultFromErrno(Error);
        }
    }

    // Made is the path the item now has (Copy, Move, Link); it stays set when a move across
    // file systems made a whole copy but could not remove all of the source.
    HRESULT DoItem(const std::string& Item, std::string& Made) {
        if (Stopped()) return E_ABORT;
        const std::string Name = ExtractFileName(Item);
        SetCurrent(Name);
        struct stat St;
        if (Name.empty()) return HResultFromErrno(EINVAL);
        if (::lstat(Item.c_str(), &St) != 0) return HResultFromErrno(errno);
        FDevice = St.st_dev;
        if (S_ISDIR(St.st_mode) && FOp.Kind != TShFileOpKind::Trash && FOp.Kind != TShFileOpKind::Link)
            if (const int Error = CheckNoMountBelow(Item, FOp.Kind != TShFileOpKind::Copy)) return ToResult(Error);
        switch (FOp.Kind) {
        case TShFileOpKind::Trash:
            return ToResult(ShMoveToTrash(Item));
        case TShFileOpKind::Delete:
            return ToResult(RemoveEntry(Item, false));
        case TShFileOpKind::Link:
            if (FTarget.empty()) return HResultFromErrno(EINVAL);
            return ToResult(Place(
                FTarget, Name, S_ISDIR(St.st_mode), true,
                [&](const std::string& Path) { return Check(::symlink(Item.c_str(), Path.c_str())); }, Made));
        case TShFileOpKind::Copy:
        case TShFileOpKind::Move:
            return ToResult(Transfer(Item, Name, St, Made));
        }
        return E_INVALIDARG;
    }

    int Transfer(const std::string& Item, const std::string& Name, const struct stat& St, std::string& Made) {
        const bool IsFolder = S_ISDIR(St.st_mode);
        if (FTarget.empty()) return EINVAL;
        if (IsFolder)
            if (const int Error = CheckNotInside(Item, FTarget)) return Error;
        const bool Move = FOp.Kind == TShFileOpKind::Move;
        if (Move) {
            if (SameFolder(ExtractFileDir(Item), FTarget)) {
                Made = Item;
                return 0;
            }
            const int Error = Place(
                FTarget, Name, IsFolder, true,
                [&](const std::string& Path) { return RenameNoReplace(Item, Path); }, Made);
            if (Error != EXDEV) return Error;
        }
        FCopied.Clear();
        FRecord = Move;
        const int Error = IsFolder ? CopyFolder(Item, St, Name, Made)
                          : S_ISLNK(St.st_mode) ? CopyLink(AT_FDCWD, Item, St, FTarget, Name, true, Made)
                                                : CopyFile(Item, Name, Made);
        FRecord = false;
        if (Error || !Move) return Error;
        if (const int SyncError = SyncFileSystem(FTarget)) return SyncError;
        return RemoveEntry(Item, false, &FCopied);
    }

    // Copies the data of In to Out (a new empty file), with In's owner, mode and times, and
    // flushes it. A move records In as it was before it was read.
    int FillCopy(int In, int Out, const struct stat& St) {
        if (FRecord) FCopied.Add(St);
        KeepOwnerAndMode(Out, St, true);
        if (const int Error = CopyData(In, Out)) return Error;
        KeepTimes(Out, St);
        return Check(::fsync(Out));
    }

    // Opens the regular file Name of the folder Dir for reading; fills St.
    static int OpenSource(int Dir, const std::string& Name, struct stat& St) {
        const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) return -1;
        if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
            const int Error = S_ISREG(St.st_mode) ? errno : EOPNOTSUPP;
            ::close(Fd);
            errno = Error;
            return -1;
        }
        return Fd;
    }

    // A file goes to a temporary file beside the copy, which gets the final name when complete.
    int CopyFile(const std::string& Item, const std::string& Name, std::string& Made) {
        struct stat St;
        const TShFd In(OpenSource(AT_FDCWD, Item, St));
        if (In.Get() < 0) return errno;
        TTemporaryNote Note;
        std::string Temp;
        int OutFd = -1;
        if (const int Error = MakeCopyEntry(FTarget, Note, Temp, [&OutFd](const std::string& Path) {
                OutFd = ::open(Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                return OutFd < 0 ? errno : 0;
            }))
            return Error;
        TShFd Out(OutFd);
        int Error = FillCopy(In.Get(), Out.Get(), St);
        const int CloseError = Out.Close();
        if (!Error) Error = CloseError;
        if (!Error)
            Error = Place(
                FTarget, Name, false, true, [&](const std::string& Path) { return RenameNoReplace(Temp, Path); },
                Made);
        if (Error) ::unlink(Temp.c_str());
        return Error;
    }

    int CopyData(int In, int Out) {
        FBuffer.resize(ChunkSize);
        for (;;) {
            if (Stopped()) return Cancelled;
            const ssize_t Read = ::read(In, FBuffer.data(), FBuffer.size());
            if (Read == 0) return 0;
            if (Read < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            for (ssize_t Done = 0; Done < Read;) {
                const ssize_t Written = ::write(Out, FBuffer.data() + Done, static_cast<size_t>(Read - Done));
                if (Written < 0 && errno != EINTR) return errno;
                if (Written > 0) Done += Written;
            }
        }
    }

    // A folder is built under a hidden name beside the copy and takes its final name only when
    // complete, so an interrupted copy never shows under it.
    int CopyFolder(const std::string& Item, const struct stat& St, const std::string& Name, std::string& Made) {
        TTemporaryNote Note;
        std::string Temp;
        if (const int Error = MakeCopyEntry(FTarget, Note, Temp, [](const std::string& Path) {
                return ::mkdir(Path.c_str(), 0700) == 0 ? 0 : errno;
            }))
            return Error;
        int Error = 0;
        {
            TWalk Src, Dst;
            Error = Src.Open(Item);
            if (!Error) Error = Dst.Open(Temp);
            if (FRecord) FCopied.Add(St);
            if (!Error) Error = CopyContents(Src, Dst);
            if (!Error) Error = KeepFolderAttributes(Dst, St);
        }
        if (!Error)
            Error = Place(
                FTarget, Name, true, true, [&](const std::string& Path) { return RenameNoReplace(Temp, Path); },
                Made);
        if (Error && RemoveEntry(Temp, true) != 0) return CleanupFailed;
        return Error;
    }

    // The folder at the top of Dst takes the owner, mode and times of St; it stays private to
    // us until then.
    static int KeepFolderAttributes(TWalk& Dst, const struct stat& St) {
        const int Fd = Dst.Top();
        if (Fd < 0) return errno;
        KeepOwnerAndMode(Fd, St, true);
        KeepTimes(Fd, St);
        return 0;
    }

    // Copies the entries of the folder at the top of Src into the (new) folder at the top of Dst.
    int CopyContents(TWalk& Src, TWalk& Dst) {
        std::vector<std::string> Names;
        const int SrcFd = Src.Top();
        if (SrcFd < 0) return errno;
        if (const int Error = ReadNames(SrcFd, Names)) return Error;
        for (const std::string& Name : Names)
            if (const int Error = CopyChild(Src, Dst, Name)) return Error;
        return 0;
    }

    int CopyChild(TWalk& Src, TWalk& Dst, const std::string& Name) {
        if (Stopped()) return Cancelled;
        SetCurrent(Name);
        const int SrcFd = Src.Top();
        if (SrcFd < 0) return errno;
        struct stat St;
        if (::fstatat(SrcFd, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (St.st_dev != FDevice) return MountBelow;
        if (S_ISREG(St.st_mode)) {
            const TShFd In(OpenSource(SrcFd, Name, St));
            if (In.Get() < 0) return errno;
            const int DstFd = Dst.Top();
            if (DstFd < 0) return errno;
            const TShFd Out(::openat(DstFd, Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return Out.Get() < 0 ? errno : FillCopy(In.Get(), Out.Get(), St);
        }
        if (S_ISLNK(St.st_mode)) {
            const int DstFd = Dst.Top();
            if (DstFd < 0) return errno;
            return CopyLinkAt(SrcFd, Name, St, DstFd, Name);
        }
        if (!S_ISDIR(St.st_mode)) return EOPNOTSUPP; // devices, pipes and sockets
        const int DstFd = Dst.Top();
        if (DstFd < 0) return errno;
        if (::mkdirat(DstFd, Name.c_str(), 0700) != 0) return errno;
        if (FRecord) FCopied.Add(St);
        int Error = Src.Push(Name);
        if (Error) return Error;
        Error = Dst.Push(Name);
        if (!Error) {
            Error = CopyContents(Src, Dst);
            if (!Error) Error = KeepFolderAttributes(Dst, St);
            Dst.Pop();
        }
        Src.Pop();
        return Error;
    }

    // Copies the link Name of the folder Dir as the new link NewName in the folder Folder.
    int CopyLinkAt(int Dir, const std::string& Name, const struct stat& St, int Folder, const std::string& NewName) {
        char Text[PATH_MAX];
        const ssize_t Length = ::readlinkat(Dir, Name.c_str(), Text, sizeof Text);
        if (Length < 0) return errno;
        if (static_cast<size_t>(Length) == sizeof Text) return ENAMETOOLONG;
        if (FRecord) FCopied.Add(St);
        if (::symlinkat(std::string(Text, static_cast<size_t>(Length)).c_str(), Folder, NewName.c_str()) != 0)
            return errno;
        const struct timespec Times[2] = {St.st_atim, St.st_mtim};
        ::utimensat(Folder, NewName.c_str(), Times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }

    int CopyLink(int Dir, const std::string& Name, const struct stat& St, const std::string& Folder,
                 const std::string& NewName, bool Unique, std::string& Made) {
        const TShFd FolderFd(::open(Folder.c_str(), FolderFlags));
        if (FolderFd.Get() < 0) return errno;
        return Place(
            Folder, NewName, false, Unique,
            [&](const std::string& Path) { return CopyLinkAt(Dir, Name, St, FolderFd.Get(), ExtractFileName(Path)); },
            Made);
    }

    // Removes the entry Path, folders with their contents, never through a link and never into
    // another file system. Removing the user's items stops at Cancel; removing our own unfinished
    // copy does not, and makes its folders writable first. With Only (the rest of a move), only
    // entries still as they were copied go; the others stay (SourceChanged).
    int RemoveEntry(const std::string& Path, bool OwnCopy, const TCopiedEntries* Only = nullptr) {
        if (!OwnCopy && Stopped()) return Cancelled;
        struct stat St;
        if (::lstat(Path.c_str(), &St) != 0) return errno;
        bool Kept = Only && !Only->Unchanged(St);
        if (Kept) return SourceChanged;
        if (!S_ISDIR(St.st_mode)) return Check(::unlink(Path.c_str()));
        {
            TWalk Walk;
            if (const int Error = Walk.Open(Path)) return Error;
            if (const int Error = RemoveContents(Walk, St.st_dev, OwnCopy, Only, Kept)) return Error;
        }
        if (::rmdir(Path.c_str()) != 0) return Kept || (Only && errno == ENOTEMPTY) ? SourceChanged : errno;
        return Kept ? SourceChanged : 0;
    }

    int RemoveContents(TWalk& Walk, dev_t Device, bool OwnCopy, const TCopiedEntries* Only, bool& Kept) {
        int Fd = Walk.Top();
        if (Fd < 0) return errno;
        if (OwnCopy) ::fchmod(Fd, 0700);
        std::vector<std::string> Names;
        if (const int Error = ReadNames(Fd, Names)) return Error;
        for (const std::string& Name : Names) {
            if (!OwnCopy && Stopped()) return Cancelled;
            SetCurrent(Name);
            if ((Fd = Walk.Top()) < 0) return errno;
            struct stat St;
            if (::fstatat(Fd, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return errno;
            if (St.st_dev != Device) return MountBelow;
            if (Only && !Only->Unchanged(St)) {
                Kept = true;
                continue;
            }
            if (S_ISDIR(St.st_mode)) {
                if (const int Error = Walk.Push(Name)) return Error;
                const int Error = RemoveContents(Walk, Device, OwnCopy, Only, Kept);
                Walk.Pop();
                if (Error) return Error;
                if ((Fd = Walk.Top()) < 0) return errno;
                if (::unlinkat(Fd, Name.c_str(), AT_REMOVEDIR) != 0) {
                    if (!Only || errno != ENOTEMPTY) return errno;
                    Kept = true;
                }
            } else if (::unlinkat(Fd, Name.c_str(), 0) != 0) {
                return errno;
            }
        }
        return 0;
    }

    const TShFileOperation& FOp;
    const std::string FTarget;
    std::stop_token FStop;
    std::vector<char> FBuffer;
    dev_t FDevice = 0;      // the current item's file system
    bool FRecord = false;   // a move's copy: FCopied records what it copies
    TCopiedEntries FCopied;
    mutable std::mutex FCurrentMutex;
    std::string FCurrent;
};

// The calling GUI thread's side of an operation: keeps the event loop turning until the worker
// is done and, once the work has lasted a moment, shows a progress dialog whose Cancel stops
// the worker. User input waits until the (modal) dialog shows, so nothing re-enters the caller.
class TProgressWait {
public:
    // Called by the worker once Finished is set.
    void Wake() {
        QMetaObject::invokeMethod(
            &FLoop, ThreadCheck::HandedCall([this] { FLoop.quit(); }), Qt::QueuedConnection);
    }

    void Wait(TShFileOpKind Kind, const TWorker& Worker, std::jthread& Thread) {
        if (Worker.Finished) return;
        struct TOwner {
            QPointer<QProgressDialog> Dialog;
            ~TOwner() { delete Dialog; } // unless its parent window went first
        } Owner{
            new QProgressDialog(Verb(Kind), QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow())};
        QProgressDialog* Dialog = Owner.Dialog;
        Dialog->setWindowModality(Qt::ApplicationModal);
        Dialog->setMinimumDuration(ShowDelayMs);
        QObject::connect(Dialog, &QProgressDialog::canceled, [&Thread] { Thread.request_stop(); });
        bool Shown = false;
        QElapsedTimer Clock;
        Clock.start();
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (!Shown && Clock.elapsed() >= ShowDelayMs)
                FLoop.quit();
            else if (Owner.Dialog)
                Owner.Dialog->setLabelText(Verb(Kind) + u'\n' + QFile::decodeName(Worker.Current().c_str()));
        });
        Poll.start(PollMs);
        if (!Worker.Finished) FLoop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!Worker.Finished && Owner.Dialog) {
            Shown = true;
            Owner.Dialog->show();
        }
        if (!Worker.Finished) FLoop.exec();
    }

private:
    QEventLoop FLoop;
};

TShConfirmHook& ConfirmHook() {
    static TShConfirmHook Hook;
    return Hook;
}

} // namespace ShFileOperationImpl

TShFileOpResult ShRunFileOperation(const TShFileOperation& Operation) {
    ShFileOperationImpl::TWorker Worker(Operation);
    std::optional<ShFileOperationImpl::TProgressWait> Progress;
    if (ShFileOperationImpl::OnGuiThread()) Progress.emplace();
    {
        // Should waiting throw, the thread is asked to stop and joined as it goes.
        std::jthread Thread([&](std::stop_token Stop) {
            Worker.Run(std::move(Stop));
            if (Progress) Progress->Wake();
        });
        if (Progress) Progress->Wait(Operation.Kind, Worker, Thread);
        Thread.join();
    }
    if (Worker.Error) std::rethrow_exception(Worker.Error);
    return std::move(Worker.Result);
}

std::string ShUniqueName(const std::string& Folder, const std::string& Name, bool IsFolder) {
    return ShUniqueName(Folder, Name, IsFolder, nullptr);
}

std::string ShUniqueName(const std::string& Folder, const std::string& Name, bool IsFolder,
                         const std::function<bool(const std::string& Path)>& Taken) {
    const auto Free = [&](const std::string& Candidate) {
        const std::string Path = ShFileOperationImpl::InFolder(Folder, Candidate);
        return !ShFileOperationImpl::Taken(Path) && !(Taken && Taken(Path));
    };
    if (Free(Name)) return Name;
    std::string Ext = IsFolder ? std::string() : ExtractFileExt(Name);
    if (Ext.size() == Name.size()) Ext.clear(); // ".profile" is all name
    for (int N = 2;; ++N) {
        const std::string Number = " (" + std::to_string(N) + ")";
        // A name that grows past what a file system takes loses the end of its stem, whole
        // characters only; an extension too long to keep beside the number becomes stem.
        const bool KeepExt = Ext.size() + Number.size() < ShFileOperationImpl::MaxName;
        const std::string_view End = KeepExt ? std::string_view(Ext) : std::string_view();
        const std::string_view Stem = std::string_view(Name).substr(0, Name.size() - End.size());
        size_t Cut = std::min(Stem.size(), ShFileOperationImpl::MaxName - Number.size() - End.size());
        while (Cut > 0 && Cut < Stem.size() && (static_cast<unsigned char>(Stem[Cut]) & 0xC0) == 0x80) --Cut;
        std::string Candidate = std::string(Stem.substr(0, Cut)) + Number + std::string(End);
        if (Free(Candidate)) return Candidate;
    }
}

void ShSetConfirmHook(TShConfirmHook Hook) {
    ShFileOperationImpl::ConfirmHook() = std::move(Hook);
}

bool ShConfirm(const std::string& Text, const std::string& Caption) {
    if (const TShConfirmHook& Hook = ShFileOperationImpl::ConfirmHook()) return Hook(Text, Caption);
    if (!ShFileOperationImpl::OnGuiThread()) return false;
    return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(Caption),
                                 QString::fromStdString(Text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
