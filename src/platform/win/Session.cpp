/*
 * Answers questions about the user's session through POSIX calls: who the user is, how much room a
 * volume has, and whether a named lock is already taken. TInstanceLock hashes its name into a file
 * path, opens that file and holds an flock on it until the destructor closes the handle.
 */
#include "platform/win/Session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

bool GetUserName(std::string& Name) {
    std::vector<char> Buffer(16384);
    passwd Entry{};
    passwd* Found = nullptr;
    if (getpwuid_r(geteuid(), &Entry, Buffer.data(), Buffer.size(), &Found) == 0 && Found && Found->pw_name &&
        *Found->pw_name) {
        Name = Found->pw_name;
        return true;
    }
    // The environment serves only when the user database has no usable name for the effective user
    // id.
    const char* Env = std::getenv("USER");
    if (!Env || !*Env) return false;
    Name = Env;
    return true;
}

bool GetDiskFreeSpaceEx(const std::string& Path, uint64_t& FreeBytesAvailable, uint64_t& TotalBytes) {
    struct statvfs Info {};
    if (Path.empty() || statvfs(Path.c_str(), &Info) != 0) return false;
    // f_bavail leaves out blocks reserved for privileged users, and both counts are in units of
    // f_frsize.
    FreeBytesAvailable = static_cast<uint64_t>(Info.f_bavail) * Info.f_frsize;
    TotalBytes = static_cast<uint64_t>(Info.f_blocks) * Info.f_frsize;
    return true;
}

std::string TInstanceLock::LockFileName(const std::string& Name) {
    // FNV-1a: the same name gives the same file in every process.
    uint64_t Hash = 14695981039346656037ull;
    for (unsigned char C : Name) {
        Hash ^= C;
        Hash *= 1099511628211ull;
    }
    char Leaf[40];
    std::snprintf(Leaf, sizeof Leaf, "lumivex-%016llx.lock", static_cast<unsigned long long>(Hash));
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string Dir = Runtime && *Runtime == '/' ? Runtime : "/tmp";
    if (Dir.back() != '/') Dir += '/';
    return Dir + Leaf;
}

TInstanceLock::TInstanceLock(const std::string& Name) {
    const std::string File = LockFileName(Name);
    FHandle = ::open(File.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FHandle < 0) return;
    // The lock belongs to this open of the file, so a second object in the same process conflicts
    // too; LOCK_NB makes it fail at once instead of waiting.
    if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may change it.
        FAlreadyExists = errno == EWOULDBLOCK;
        ::close(FHandle);
        FHandle = -1;
    }
}

TInstanceLock::~TInstanceLock() {
    if (FHandle >= 0) ::close(FHandle);
}
