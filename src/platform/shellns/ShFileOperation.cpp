#include "platform/shellns/ShFileOperation.h"

#include "rtl/FileUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace ShFileOperationImpl {

constexpr int Cancelled = -1;         // an internal result beside the errno codes
constexpr size_t ChunkSize = 1 << 20; // a file copy looks for Cancel between chunks
constexpr int ShowDelayMs = 500;      // quicker work shows no dialog
constexpr int PollMs = 50;            // how often the dialog shows the current name
constexpr int MaxNameAttempts = 1000; // names taken by others while we look

std::string InFolder(const std::string& Folder, const std::string& Name) {
    return IncludeTrailingPathDelimiter(Folder) + Name;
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

bool SameFolder(const std::string& A, const std::string& B) {
    struct stat StA, StB;
    return ::stat(A.c_str(), &StA) == 0 && ::stat(B.c_str(), &StB) == 0 && StA.st_dev == StB.st_dev &&
           StA.st_ino == StB.st_ino;
}

// Gives Path the permission bits and times of St as far as its file system keeps them (not all do).
void KeepModeAndTime(const std::string& Path, const struct stat& St) {
    if (!S_ISLNK(St.st_mode)) ::chmod(Path.c_str(), St.st_mode & 07777);
    const struct timespec Times[2] = {St.st_atim, St.st_mtim};
    ::utimensat(AT_FDCWD, Path.c_str(), Times, AT_SYMLINK_NOFOLLOW);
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

class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Close() { return Check(::close(std::exchange(FFd, -1))); }

private:
    int FFd;
};

// Flushes the file system holding Folder: a moved item's copy is on disk before its source goes.
int SyncFileSystem(const std::string& Folder) {
    const TFd Fd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return Fd.Get() < 0 ? errno : Check(::syncfs(Fd.Get()));
}

using TDirPtr = std::unique_ptr<DIR, int (*)(DIR*)>;

// Opens the folder Name of the folder Dir (or the path Name with AT_FDCWD), never through a link.
TDirPtr OpenFolder(int Dir, const std::string& Name) {
    const int Fd = ::openat(Dir, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* Folder = Fd >= 0 ? ::fdopendir(Fd) : nullptr;
    if (Fd >= 0 && !Folder) {
        const int Error = errno;
        ::close(Fd);
        errno = Error;
    }
    return TDirPtr(Folder, &::closedir);
}

// The names in an open folder, without "." and "..". Read first, so that changing the folder
// cannot disturb the reading.
int ReadNames(DIR* Folder, std::vector<std::string>& Names) {
    for (;;) {
        errno = 0;
        const dirent* Entry = ::readdir(Folder);
        if (!Entry) return errno;
        const std::string_view Name = Entry->d_name;
        if (Name != "." && Name != "..") Names.emplace_back(Name);
    }
}

// Qt trashes into the working folder when it cannot make the home trash, so it is made here
// first (private, as Qt would make it); false when it cannot be.
bool MakeHomeTrash() {
    const std::string Data =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString();
    if (Data.empty() || Data[0] != PathDelim || !ForceDirectories(Data)) return false;
    const std::string Trash = InFolder(Data, "Trash");
    ::mkdir(Trash.c_str(), 0700);
    return DirectoryExists(Trash);
}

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

// Does the items of one operation on the worker thread.
class TWorker {
public:
    explicit TWorker(const TShFileOperation& Operation)
        : FOp(Operation), FTarget(ExcludeTrailingPathDelimiter(ExpandFileName(Operation.Target))) {}

    void Run(std::stop_token Stop) {
        FStop = std::move(Stop);
        try {
            for (const std::string& Item : FOp.Items) {
                std::string Made;
                const HRESULT Hr = DoItem(ExcludeTrailingPathDelimiter(ExpandFileName(Item)), Made);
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
        return Error == 0 ? S_OK : Error == Cancelled ? E_ABORT : HResultFromErrno(Error);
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
        switch (FOp.Kind) {
        case TShFileOpKind::Trash:
            return MakeHomeTrash() && QFile::moveToTrash(QFile::decodeName(Item.c_str())) ? S_OK : E_FAIL;
        case TShFileOpKind::Delete:
            return ToResult(RemoveEntry(AT_FDCWD, Item, false));
        case TShFileOpKind::Link:
            if (FTarget.empty()) return HResultFromErrno(EINVAL);
            return ToResult(Place(
                FTarget, Name, S_ISDIR(St.st_mode), true,
                [&](const std::string& Path) { return Check(::symlink(Item.c_str(), Path.c_str())); }, Made));
        case TShFileOpKind::Copy:
        case TShFileOpKind::Move:
            return ToResult(Transfer(Item, Name, S_ISDIR(St.st_mode), Made));
        }
        return E_INVALIDARG;
    }

    int Transfer(const std::string& Item, const std::string& Name, bool IsFolder, std::string& Made) {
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
        if (const int Error = CopyEntry(AT_FDCWD, Item, FTarget, Name, true, Made)) return Error;
        if (!Move) return 0;
        if (const int Error = SyncFileSystem(FTarget)) return Error;
        return RemoveEntry(AT_FDCWD, Item, false);
    }

    // Copies the entry SrcName of the open folder SrcDir (or the path SrcName with AT_FDCWD) to
    // Name in Folder (see Place). A failed or cancelled copy leaves nothing behind.
    int CopyEntry(int SrcDir, const std::string& SrcName, const std::string& Folder, const std::string& Name,
                  bool Unique, std::string& Made) {
        if (Stopped()) return Cancelled;
        SetCurrent(Name);
        struct stat St;
        if (::fstatat(SrcDir, SrcName.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (S_ISREG(St.st_mode)) return CopyRegular(SrcDir, SrcName, Folder, Name, Unique, Made);
        if (S_ISDIR(St.st_mode)) return CopyFolder(SrcDir, SrcName, St, Folder, Name, Unique, Made);
        if (S_ISLNK(St.st_mode)) return CopyLink(SrcDir, SrcName, St, Folder, Name, Unique, Made);
        return EOPNOTSUPP; // devices, pipes and sockets
    }

    // The data goes to a temporary file beside the copy, which gets the final name when complete.
    int CopyRegular(int SrcDir, const std::string& SrcName, const std::string& Folder,
                    const std::string& Name, bool Unique, std::string& Made) {
        TFd In(::openat(SrcDir, SrcName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat St;
        if (In.Get() < 0 || ::fstat(In.Get(), &St) != 0) return errno;
        if (!S_ISREG(St.st_mode)) return EOPNOTSUPP;
        std::string Temp = InFolder(Folder, ".lumivex-copy-XXXXXX");
        TFd Out(::mkostemp(Temp.data(), O_CLOEXEC));
        if (Out.Get() < 0) return errno;
        int Error = CopyData(In.Get(), Out.Get());
        const int CloseError = Out.Close();
        if (!Error) Error = CloseError;
        if (!Error) {
            KeepModeAndTime(Temp, St);
            Error = Place(
                Folder, Name, false, Unique,
                [&](const std::string& Path) { return RenameNoReplace(Temp, Path); }, Made);
        }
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

    // The folder stays private to us until its contents are in, then gets the source's mode.
    int CopyFolder(int SrcDir, const std::string& SrcName, const struct stat& St, const std::string& Folder,
                   const std::string& Name, bool Unique, std::string& Made) {
        const TDirPtr Source = OpenFolder(SrcDir, SrcName);
        if (!Source) return errno;
        std::string Path;
        if (const int Error = Place(
                Folder, Name, true, Unique,
                [](const std::string& New) { return Check(::mkdir(New.c_str(), 0700)); }, Path))
            return Error;
        std::vector<std::string> Names;
        int Error = ReadNames(Source.get(), Names);
        for (size_t I = 0; I < Names.size() && !Error; ++I) {
            std::string Ignored;
            Error = CopyEntry(::dirfd(Source.get()), Names[I], Path, Names[I], false, Ignored);
        }
        if (Error) {
            RemoveEntry(AT_FDCWD, Path, true);
            return Error;
        }
        KeepModeAndTime(Path, St);
        Made = Path;
        return 0;
    }

    int CopyLink(int SrcDir, const std::string& SrcName, const struct stat& St, const std::string& Folder,
                 const std::string& Name, bool Unique, std::string& Made) {
        char Text[PATH_MAX];
        const ssize_t Length = ::readlinkat(SrcDir, SrcName.c_str(), Text, sizeof Text);
        if (Length < 0) return errno;
        if (static_cast<size_t>(Length) == sizeof Text) return ENAMETOOLONG;
        const std::string LinkText(Text, static_cast<size_t>(Length));
        return Place(
            Folder, Name, false, Unique,
            [&](const std::string& Path) {
                if (::symlink(LinkText.c_str(), Path.c_str()) != 0) return errno;
                KeepModeAndTime(Path, St);
                return 0;
            },
            Made);
    }

    // Removes the entry Name of the open folder Dir (or the path Name with AT_FDCWD), folders
    // with their contents, never through a link. Removing the user's items stops at Cancel;
    // removing our own unfinished copy does not, and makes its folders writable first.
    int RemoveEntry(int Dir, const std::string& Name, bool OwnCopy) {
        if (!OwnCopy && Stopped()) return Cancelled;
        SetCurrent(ExtractFileName(Name));
        struct stat St;
        if (::fstatat(Dir, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return errno;
        if (S_ISDIR(St.st_mode)) {
            const TDirPtr Folder = OpenFolder(Dir, Name);
            if (!Folder) return errno;
            if (OwnCopy) ::fchmod(::dirfd(Folder.get()), 0700);
            std::vector<std::string> Names;
            if (const int Error = ReadNames(Folder.get(), Names)) return Error;
            for (const std::string& Entry : Names)
                if (const int Error = RemoveEntry(::dirfd(Folder.get()), Entry, OwnCopy)) return Error;
        }
        return Check(::unlinkat(Dir, Name.c_str(), S_ISDIR(St.st_mode) ? AT_REMOVEDIR : 0));
    }

    const TShFileOperation& FOp;
    const std::string FTarget;
    std::stop_token FStop;
    std::vector<char> FBuffer;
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
            &FLoop, [this] { FLoop.quit(); }, Qt::QueuedConnection);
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
    const auto Free = [&](const std::string& Candidate) {
        return !ShFileOperationImpl::Taken(ShFileOperationImpl::InFolder(Folder, Candidate));
    };
    if (Free(Name)) return Name;
    std::string Ext = IsFolder ? std::string() : ExtractFileExt(Name);
    if (Ext.size() == Name.size()) Ext.clear(); // ".profile" is all name
    const std::string Stem = Name.substr(0, Name.size() - Ext.size());
    for (int N = 2;; ++N) {
        std::string Candidate = Stem + " (" + std::to_string(N) + ")" + Ext;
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
