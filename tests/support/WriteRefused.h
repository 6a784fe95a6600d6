// A file or folder that refuses to be written by whoever runs the test, root too: its write
// permission is taken away, and for root, whom permission bits do not refuse, it is marked
// immutable as well (the file system's flag, which refuses root). Both are undone at the end.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

class TWriteRefused {
public:
    explicit TWriteRefused(std::string Path) : FPath(std::move(Path)) {
        struct stat St {};
        if (::stat(FPath.c_str(), &St) != 0) return;
        FMode = St.st_mode & 07777;
        FChanged = ::chmod(FPath.c_str(), FMode & ~0222) == 0;
        if (::geteuid() == 0) FImmutable = SetImmutable(true);
        FRefused = ::access(FPath.c_str(), W_OK) != 0;
    }
    ~TWriteRefused() {
        if (FImmutable) SetImmutable(false);
        if (FChanged) ::chmod(FPath.c_str(), FMode);
    }
    TWriteRefused(const TWriteRefused&) = delete;
    TWriteRefused& operator=(const TWriteRefused&) = delete;

    // Whether writing is refused to the running user now; false where the file system has no
    // immutable flag and the test runs as root (callers skip, saying so).
    bool Refused() const { return FRefused; }

private:
    bool SetImmutable(bool On) const {
        const int Fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) return false;
        int Flags = 0;
        bool Done = ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
        if (Done) {
            Flags = On ? Flags | FS_IMMUTABLE_FL : Flags & ~FS_IMMUTABLE_FL;
            Done = ::ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
        }
        ::close(Fd);
        return Done;
    }

    std::string FPath;
    mode_t FMode = 0;
    bool FChanged = false;
    bool FImmutable = false;
    bool FRefused = false;
};

// The reason a test gives when TWriteRefused cannot refuse the running user.
inline constexpr const char* WriteRefusedSkip =
    "runs as root on a file system without the immutable flag, where nothing refuses a write";
