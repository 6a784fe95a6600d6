#include "platform/shellns/ShTrash.h"

#include "platform/shellns/ShFd.h"
#include "rtl/FileUtils.h"
#include "rtl/UriList.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace ShTrashImpl {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view InfoExt = ".trashinfo";
constexpr size_t NameRoom = 255 - InfoExt.size() - 8; // room for ".<n>" and the extension
constexpr int MaxNameAttempts = 10000;

// Opens the folder Name in Parent, made (mode 0700) when missing: a real folder of the user's
// and, when Private, of mode 0700. -1 with errno otherwise.
int OpenOwnFolder(int Parent, const std::string& Name, bool Private) {
    if (::mkdirat(Parent, Name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    TShFd Fd(::openat(Parent, Name.c_str(), FolderFlags));
    struct stat St;
    if (Fd.Get() < 0) return errno == ELOOP || errno == ENOTDIR ? (errno = EPERM, -1) : -1;
    if (::fstat(Fd.Get(), &St) != 0) return -1;
    if (St.st_uid != ::geteuid() || (Private && (St.st_mode & 07777) != 0700)) {
        errno = EPERM;
        return -1;
    }
    return Fd.Release();
}

// The home trash, made when missing; -1 with errno when it cannot be used.
int OpenHomeTrash() {
    const std::string Data =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).toStdString();
    if (Data.empty() || Data[0] != PathDelim || !ForceDirectories(Data)) return (errno = ENOENT, -1);
    const TShFd Parent(::open(Data.c_str(), FolderFlags));
    return Parent.Get() < 0 ? -1 : OpenOwnFolder(Parent.Get(), "Trash", false);
}

// The trash at the top of the volume whose top folder is open as Top; -1 with errno when none
// is safe to use.
int OpenVolumeTrash(int Top) {
    const std::string Uid = std::to_string(::geteuid());
    const TShFd Shared(::openat(Top, ".Trash", FolderFlags));
    struct stat St;
    if (Shared.Get() >= 0 && ::fstat(Shared.Get(), &St) == 0 && (St.st_mode & S_ISVTX)) {
        const int Own = OpenOwnFolder(Shared.Get(), Uid, true);
        if (Own >= 0) return Own;
    }
    return OpenOwnFolder(Top, ".Trash-" + Uid, true);
}

// The top folder of the volume that holds the folder Folder: the last one up the path on the
// same device.
std::string TopOfVolume(const std::string& Folder, dev_t Device) {
    std::string Top = Folder;
    while (Top != "/") {
        const std::string Up = ExtractFileDir(Top);
        struct stat St;
        if (::stat(Up.c_str(), &St) != 0 || St.st_dev != Device) break;
        Top = Up;
    }
    return Top;
}

std::string DeletionDate() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    ::localtime_r(&Now, &Local);
    char Text[32];
    std::strftime(Text, sizeof Text, "%Y-%m-%dT%H:%M:%S", &Local);
    return Text;
}

int WriteAll(int Fd, const std::string& Text) {
    for (size_t Done = 0; Done < Text.size();) {
        const ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
        if (N < 0 && errno != EINTR) return errno;
        if (N > 0) Done += static_cast<size_t>(N);
    }
    return 0;
}

// Writes a new info file for an item named after Name and returns the name the item takes in
// "files" (free there too); empty with errno on failure.
std::string WriteInfo(int Info, int Files, const std::string& Name, const std::string& InfoPath) {
    const std::string Stem = Name.substr(0, NameRoom);
    for (int N = 1; N <= MaxNameAttempts; ++N) {
        const std::string Candidate = N == 1 ? Stem : Stem + "." + std::to_string(N);
        const std::string InfoName = Candidate + std::string(InfoExt);
        TShFd Fd(::openat(Info, InfoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (Fd.Get() < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        struct stat St;
        int Error = ::fstatat(Files, Candidate.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0 ? EEXIST : 0;
        if (!Error)
            Error = WriteAll(Fd.Get(), "[Trash Info]\nPath=" + PercentEncodePath(InfoPath) +
                                           "\nDeletionDate=" + DeletionDate() + "\n");
        if (!Error && ::fsync(Fd.Get()) != 0) Error = errno;
        if (const int CloseError = Fd.Close(); !Error) Error = CloseError;
        if (!Error) return Candidate;
        ::unlinkat(Info, InfoName.c_str(), 0);
        if (Error != EEXIST) return (errno = Error, std::string());
    }
    errno = EEXIST;
    return {};
}

} // namespace ShTrashImpl

int ShMoveToTrash(const std::string& Path) {
    using namespace ShTrashImpl;
    const std::string Name = ExtractFileName(Path);
    const std::string Folder = ExtractFileDir(Path);
    struct stat Item, Home;
    if (Name.empty() || Folder.empty()) return EINVAL;
    if (::lstat(Path.c_str(), &Item) != 0) return errno;
    TShFd Trash(OpenHomeTrash());
    if (Trash.Get() < 0 || ::fstat(Trash.Get(), &Home) != 0) return errno;
    std::string InfoPath = Path;
    if (Home.st_dev != Item.st_dev) {
        const std::string Top = TopOfVolume(Folder, Item.st_dev);
        const TShFd TopFd(::open(Top.c_str(), FolderFlags));
        if (TopFd.Get() < 0) return errno;
        Trash.Reset(OpenVolumeTrash(TopFd.Get()));
        if (Trash.Get() < 0) return errno;
        if (Top != "/") InfoPath = Path.substr(Top.size() + 1); // relative to the top of the volume
    }
    const TShFd Files(OpenOwnFolder(Trash.Get(), "files", false));
    const TShFd Info(OpenOwnFolder(Trash.Get(), "info", false));
    if (Files.Get() < 0 || Info.Get() < 0) return errno;
    const std::string TrashName = WriteInfo(Info.Get(), Files.Get(), Name, InfoPath);
    if (TrashName.empty()) return errno;
    if (::renameat2(AT_FDCWD, Path.c_str(), Files.Get(), TrashName.c_str(), RENAME_NOREPLACE) == 0) {
        ::fsync(Files.Get());
        return 0;
    }
    const int Error = errno;
    ::unlinkat(Info.Get(), (TrashName + std::string(InfoExt)).c_str(), 0);
    return Error;
}
