#include "app/TempFolder.h"

#include "rtl/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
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

// The names in the open folder Dir, without "." and "..".
std::vector<std::string> EntryNames(int Dir) {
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

// Unlinks the regular files directly inside the open folder Dir, the hidden ones excepted.
void DeleteRegularFiles(int Dir) {
    for (const std::string& Name : EntryNames(Dir)) {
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

// The process id a copy's folder is named after; 0 for any other name.
pid_t FolderPid(const std::string& Name) {
    if (Name.empty() || Name.size() > 9 || Name.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(Name));
}

// Removes the folders of copies that are gone (and an older one of this process's id, which a
// copy before it left) when they are the user's own.
void RemoveStaleFolders(int Temp) {
    const pid_t Own = ::getpid();
    for (const std::string& Name : EntryNames(Temp)) {
        const pid_t Pid = FolderPid(Name);
        struct stat St;
        if (Pid <= 0 || (Pid != Own && ProcessRunning(Pid))) continue;
        if (::fstatat(Temp, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(St.st_mode) ||
            St.st_uid != ::geteuid())
            continue;
        RemoveFolderAt(Temp, Name);
    }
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
    const std::string Name = std::to_string(::getpid());
    if (::mkdirat(Dir.Fd(), Name.c_str(), 0700) != 0) return {};
    return IncludeTrailingPathDelimiter(JoinPath(Temp, Name));
}

void RemoveOwnTempFolder(const std::string& OwnFolder) {
    if (OwnFolder.empty()) return;
    const std::string Folder = ExcludeTrailingPathDelimiter(OwnFolder);
    const TFolderFd Parent(AT_FDCWD, ExtractFileDir(Folder));
    if (Parent.Fd() >= 0) RemoveFolderAt(Parent.Fd(), ExtractFileName(Folder));
}
