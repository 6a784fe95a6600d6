#include "app/TreeFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Path with every link followed; "" when it does not exist.
std::string RealPath(const std::string& Path) {
    const std::unique_ptr<char, decltype(&std::free)> Real(::realpath(Path.c_str(), nullptr), &std::free);
    return Real ? std::string(Real.get()) : std::string();
}

bool Inside(const std::string& RealRoot, const std::string& Real) {
    const std::string Prefix = RealRoot == "/" ? RealRoot : RealRoot + "/";
    return Real.size() > Prefix.size() && Real.compare(0, Prefix.size(), Prefix) == 0;
}

// A descriptor closed when it goes.
struct TFd {
    int Value = -1;
    ~TFd() {
        if (Value >= 0) ::close(Value);
    }
};

// Opens File for reading when it is a regular file in Root's tree; St is its state.
bool OpenTreeFile(const std::string& Root, const std::string& File, TFd& Fd, struct stat& St) {
    const std::string RealRoot = RealPath(Root), Real = RealPath(File);
    if (RealRoot.empty() || Real.empty() || !Inside(RealRoot, Real)) return false;
    // Only a regular file is opened: opening a FIFO or a device can block or act.
    if (::stat(Real.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) return false;
    Fd.Value = ::open(Real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (Fd.Value < 0 || ::fstat(Fd.Value, &St) != 0 || !S_ISREG(St.st_mode)) return false;
    // What was opened is checked once more, so a folder swapped for a link meanwhile gains nothing.
    return RealPath("/proc/self/fd/" + std::to_string(Fd.Value)) == Real;
}

}  // namespace

bool IsTreeFile(const std::string& Root, const std::string& File) {
    TFd Fd;
    struct stat St {};
    return OpenTreeFile(Root, File, Fd, St);
}

std::optional<std::string> ReadTreeFile(const std::string& Root, const std::string& File, size_t Limit) {
    TFd Fd;
    struct stat St {};
    if (!OpenTreeFile(Root, File, Fd, St) || static_cast<unsigned long long>(St.st_size) > Limit) return std::nullopt;
    std::string Bytes;
    Bytes.reserve(static_cast<size_t>(St.st_size));
    char Chunk[64 * 1024];
    for (;;) {
        const ssize_t N = ::read(Fd.Value, Chunk, sizeof Chunk);
        if (N < 0 && errno == EINTR) continue;
        if (N < 0) return std::nullopt;
        if (N == 0) return Bytes;
        // A file that grows while it is read is held to the same limit.
        if (Bytes.size() + static_cast<size_t>(N) > Limit) return std::nullopt;
        Bytes.append(Chunk, static_cast<size_t>(N));
    }
}
