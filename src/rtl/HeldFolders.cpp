#include "rtl/HeldFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

namespace {

// The lock files this process holds, by their folder's path. The table lives as long as the
// process: the removal of a folder at the program's end runs on a thread of its own, which may
// still release its folder while the process ends.
std::mutex HeldLock;
std::map<std::string, int>& Held() {
    static auto* Folders = new std::map<std::string, int>;
    return *Folders;
}

std::string LockName(const std::string& Name) { return Name + HeldFolderLockExt; }

// Makes the folder Name with its lock file; the lock's descriptor, or -1 with errno.
int MakeFolderAndLock(int Dir, const std::string& Name) {
    const std::string Lock = LockName(Name);
    const int Fd = ::openat(Dir, Lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0) return -1;
    int Code = ::flock(Fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    if (Code == 0 && ::mkdirat(Dir, Name.c_str(), 0700) != 0) Code = errno;
    if (Code == 0) return Fd;
    ::unlinkat(Dir, Lock.c_str(), 0);
    ::close(Fd);
    errno = Code;
    return -1;
}

}  // namespace

std::function<void(const std::string& Name)> HeldFolderSweepSeam;

int MakeHeldFolder(int Dir, const std::string& DirPath, const std::function<std::string(int Attempt)>& NameOf,
                   std::string& Path) {
    int Code = EEXIST;
    for (int Attempt = 0; Attempt < 100 && Code == EEXIST; ++Attempt) {
        const std::string Name = NameOf(Attempt);
        const int Fd = MakeFolderAndLock(Dir, Name);
        if (Fd < 0) {
            Code = errno;
            continue;
        }
        Path = DirPath + "/" + Name;
        const std::lock_guard<std::mutex> Guard(HeldLock);
        Held()[Path] = Fd;
        return 0;
    }
    return Code;
}

void ReleaseHeldFolder(const std::string& Path) {
    const std::lock_guard<std::mutex> Guard(HeldLock);
    const auto It = Held().find(Path);
    if (It == Held().end()) return;
    ::unlink(LockName(Path).c_str());
    ::close(It->second);
    Held().erase(It);
}

std::vector<std::string> HeldFoldersIn(const std::string& DirPath) {
    const std::string Prefix = DirPath + "/";
    std::vector<std::string> Folders;
    const std::lock_guard<std::mutex> Guard(HeldLock);
    for (const auto& [Path, Fd] : Held())
        if (Path.starts_with(Prefix) && Path.find('/', Prefix.size()) == std::string::npos) Folders.push_back(Path);
    return Folders;
}

void RemoveUnheldFolders(int Dir, const std::function<bool(const std::string& Name)>& Ours,
                         const std::function<void(const std::string& Name)>& Remove, const std::atomic<bool>& Stop) {
    const std::string_view LockExt = HeldFolderLockExt;
    for (std::string Name : EntryNamesAt(Dir)) {
        if (Stop) return;
        if (Name.ends_with(LockExt)) Name.resize(Name.size() - LockExt.size());
        if (!Ours(Name)) continue;
        struct stat St {};
        const bool Exists = ::fstatat(Dir, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0;
        if (Exists && (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid())) continue;
        int Fd = ::openat(Dir, LockName(Name).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A folder without its lock file is taken under a lock file made here, which a run making
        // a folder of that name meanwhile would have found taken.
        if (Fd < 0 && errno == ENOENT)
            Fd = ::openat(Dir, LockName(Name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Fd < 0) continue;
        // Another user's file is no lock of ours; a held one is a live run's.
        if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == ::geteuid() &&
            ::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
            if (HeldFolderSweepSeam) HeldFolderSweepSeam(Name);
            // The file locked may have gone from the name since it was opened here: its run let go
            // of it (or another sweep removed it) and a new run made its own lock file under the
            // name. While the name still leads to the file locked here, no run can take it.
            struct stat Named {};
            if (::fstatat(Dir, LockName(Name).c_str(), &Named, AT_SYMLINK_NOFOLLOW) != 0 ||
                Named.st_dev != St.st_dev || Named.st_ino != St.st_ino) {
                ::close(Fd);
                continue;
            }
            if (Exists) Remove(Name);
            ::unlinkat(Dir, LockName(Name).c_str(), 0);
        }
        ::close(Fd);
    }
}

std::vector<std::string> EntryNamesAt(int Dir) {
    std::vector<std::string> Names;
    const int Scan = ::dup(Dir);
    if (Scan < 0) return Names;
    DIR* D = ::fdopendir(Scan);
    if (!D) {
        ::close(Scan);
        return Names;
    }
    ::rewinddir(D);
    while (const dirent* Entry = ::readdir(D)) {
        const std::string_view Name = Entry->d_name;
        if (Name != "." && Name != "..") Names.emplace_back(Name);
    }
    ::closedir(D);
    return Names;
}
