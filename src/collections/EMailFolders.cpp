#include "collections/EMailFolders.h"

#include "collections/EMailFolderRemoval.h"
#include "platform/mail/MailClient.h"
#include "rtl/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace EMailFoldersImpl {

bool OwnFolder(const std::string& Path, std::string& Error) {
    struct stat St {};
    if (::lstat(Path.c_str(), &St) != 0) {
        Error = Path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(St.st_mode) || St.st_uid != ::geteuid()) {
        Error = Path + ": not a folder of the user's own";
        return false;
    }
    if ((St.st_mode & 077) != 0 && ::chmod(Path.c_str(), 0700) != 0) {
        Error = Path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Set once this run handed a sweep of the cache to the removal.
std::atomic<bool> SweepHanded{false};

void SweepLater(const std::string& Cache) {
    MailFolderRemoval().AddSweep([Cache](const std::atomic<bool>& Stop) {
        // A cache that is missing, or not the user's own folder, holds nothing of this program's.
        struct stat St {};
        if (::lstat(Cache.c_str(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == ::geteuid())
            RemoveLeftoverMailFolders(Cache, Stop);
    });
}

}  // namespace EMailFoldersImpl

using namespace EMailFoldersImpl;

std::string MailCacheFolder(std::string& Error) {
    const std::string Folder = MailCacheRoot();
    return MakeMailCacheRoot(Error) && OwnFolder(Folder, Error) ? Folder : "";
}

void RemoveLeftoverMailFolders(const std::string& Cache, const std::atomic<bool>& Stop) {
    std::error_code Ec;
    for (auto It = std::filesystem::directory_iterator(Cache, Ec);
         !Ec && !Stop && It != std::filesystem::directory_iterator(); It.increment(Ec)) {
        const std::string Name = It->path().filename().string();
        const size_t Dash = Name.find('-');
        const size_t End = Dash == std::string::npos ? Dash : Name.find('-', Dash + 1);
        if (End == std::string::npos || End == Dash + 1) continue;
        long Pid = 0;
        for (size_t I = Dash + 1; I < End && Pid >= 0; ++I)
            Pid = std::isdigit(static_cast<unsigned char>(Name[I])) && Pid < 100000000 ? Pid * 10 + (Name[I] - '0') : -1;
        struct stat St {};
        if (Pid > 0 && !ProcessRunning(Pid) && ::lstat(It->path().c_str(), &St) == 0 && S_ISDIR(St.st_mode) &&
            St.st_uid == ::geteuid())
            RemoveMailFolder(It->path().string(), Stop);
    }
}

std::string NewMailFolder(const std::string& Prefix, std::string& Error) {
    const std::string Cache = MailCacheFolder(Error);
    if (Cache.empty()) return "";
    if (!SweepHanded.exchange(true)) SweepLater(Cache);
    std::string Template = Cache + "/" + Prefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(Template.data())) {
        Error = Cache + ": " + std::strerror(errno);
        return "";
    }
    return Template;
}

void RemoveLeftoverMailFoldersLater() {
    SweepHanded = true;
    SweepLater(MailCacheRoot());
}

bool RemoveMailFolder(const std::string& Folder, const std::atomic<bool>& Stop) {
    if (Folder.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code Ec;
    // An entry just read may go while its folder is read on: the others still come once each.
    if (fs::symlink_status(Folder, Ec).type() == fs::file_type::directory)
        for (auto It = fs::directory_iterator(Folder, Ec); !Ec && It != fs::directory_iterator(); It.increment(Ec))
            if (!RemoveMailFolder(It->path().string(), Stop)) return false;
    if (Stop) return false;
    fs::remove(Folder, Ec);
    return true;
}

void RemoveMailFolder(const std::string& Folder) {
    static const std::atomic<bool> Never{false};
    RemoveMailFolder(Folder, Never);
}

bool IsFileInFolder(const std::string& Path, const std::string& Folder) {
    if (Folder.empty() || Path.size() <= Folder.size() + 1 || Path.compare(0, Folder.size(), Folder) != 0 ||
        Path[Folder.size()] != '/')
        return false;
    const std::string Name = Path.substr(Folder.size() + 1);
    if (Name.empty() || Name == "." || Name == ".." || Name[0] == '.') return false;
    for (const char C : Name)
        if (C == '/' || static_cast<unsigned char>(C) < ' ' || C == 0x7F) return false;
    struct stat St {};
    return ::lstat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

std::vector<std::string> FilesUnder(const std::string& Folder, size_t Limit) {
    std::vector<std::string> Files;
    std::error_code Ec;
    for (auto It = std::filesystem::recursive_directory_iterator(Folder, Ec);
         !Ec && It != std::filesystem::recursive_directory_iterator() && Files.size() < Limit; It.increment(Ec))
        if (It->is_regular_file(Ec) && !It->is_symlink(Ec)) Files.push_back(It->path().string());
    std::sort(Files.begin(), Files.end());
    return Files;
}
