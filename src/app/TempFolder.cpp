#include "app/TempFolder.h"

#include "rtl/FileUtils.h"
#include "rtl/HeldFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// A folder opened without following a link in its last part; -1 when that is no folder.
class TFolderFd {
public:
    TFolderFd(int At, const std::string& Name)
        : FFd(::openat(At, Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~TFolderFd() {
        if (FFd >= 0) ::close(FFd);
    }
    TFolderFd(const TFolderFd&) = delete;
    TFolderFd& operator=(const TFolderFd&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// Unlinks the regular files directly inside the open folder Dir, the hidden ones excepted.
void DeleteRegularFiles(int Dir) {
    for (const std::string& Name : EntryNamesAt(Dir)) {
        struct stat St;
        if (Name[0] != '.' && ::fstatat(Dir, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(St.st_mode))
            ::unlinkat(Dir, Name.c_str(), 0);
    }
}

// Empties and removes the folder Name of the open folder Dir (left when something else is in it).
void RemoveFolderAt(int Dir, const std::string& Name) {
    {
        const TFolderFd Folder(Dir, Name);
        if (Folder.Fd() < 0) return;
        DeleteRegularFiles(Folder.Fd());
    }
    ::unlinkat(Dir, Name.c_str(), AT_REMOVEDIR);
}

// Whether Name is a copy's folder: its process id, and a number after "-" when that was taken.
bool CopyFolderName(const std::string& Name) {
    const size_t Dash = Name.find('-');
    const auto Number = [](std::string_view Part) {
        return !Part.empty() && Part.size() <= 9 && Part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return Number(std::string_view(Name).substr(0, Dash)) &&
           (Dash == std::string::npos || Number(std::string_view(Name).substr(Dash + 1)));
}

// Removes the folders of copies that are gone (no live run holds their lock) when they are the
// user's own, and the lock files whose folders are gone.
void RemoveStaleFolders(int Temp) {
    static const std::atomic<bool> Never{false};
    RemoveUnheldFolders(Temp, CopyFolderName, [Temp](const std::string& Name) { RemoveFolderAt(Temp, Name); }, Never);
}

}  // namespace

void DeleteTempFiles(const std::string& Folder) {
    const TFolderFd Dir(AT_FDCWD, ExcludeTrailingPathDelimiter(Folder));
    if (Dir.Fd() >= 0) DeleteRegularFiles(Dir.Fd());
}

std::string MakeOwnTempFolder(const std::string& TempFolder) {
    const std::string Temp = ExcludeTrailingPathDelimiter(TempFolder);
    const TFolderFd Dir(AT_FDCWD, Temp);
    if (Dir.Fd() < 0) return {};
    RemoveStaleFolders(Dir.Fd());
    // A live copy in another PID namespace may have this copy's process id.
    const std::string Pid = std::to_string(::getpid());
    std::string Folder;
    const auto NameOf = [&Pid](int Taken) { return Taken == 0 ? Pid : Pid + "-" + std::to_string(Taken); };
    return MakeHeldFolder(Dir.Fd(), Temp, NameOf, Folder) == 0 ? IncludeTrailingPathDelimiter(Folder) : "";
}

void RemoveOwnTempFolder(const std::string& OwnFolder) {
    if (OwnFolder.empty()) return;
    const std::string Folder = ExcludeTrailingPathDelimiter(OwnFolder);
    const TFolderFd Parent(AT_FDCWD, ExtractFileDir(Folder));
    if (Parent.Fd() >= 0) RemoveFolderAt(Parent.Fd(), ExtractFileName(Folder));
    ReleaseHeldFolder(Folder);
}

namespace {

// The removals handed to their threads and not ended yet. It lives as long as the process: a
// removal may still run when the process ends.
struct TRemovals {
    std::mutex Lock;
    std::condition_variable Ended;
    int Running = 0;
};
TRemovals& Removals() {
    static auto* Known = new TRemovals;
    return *Known;
}

}  // namespace

void RemoveOwnTempFolderLater(const std::string& OwnFolder) {
    if (OwnFolder.empty()) return;
    TRemovals& R = Removals();
    {
        const std::lock_guard<std::mutex> Guard(R.Lock);
        ++R.Running;
    }
    std::thread([&R, OwnFolder] {
        RemoveOwnTempFolder(OwnFolder);
        {
            const std::lock_guard<std::mutex> Guard(R.Lock);
            --R.Running;
        }
        R.Ended.notify_all();
    }).detach();
}

bool AwaitTempFolderRemoval(std::chrono::steady_clock::time_point Until) {
    TRemovals& R = Removals();
    std::unique_lock<std::mutex> Guard(R.Lock);
    return R.Ended.wait_until(Guard, Until, [&R] { return R.Running == 0; });
}
