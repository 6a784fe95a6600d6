#include "platform/pix/PixFileData.h"

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int32_t TPixFileData::Open(const std::string& FileName, std::vector<uint8_t>* Buffer) {
    if (FileName.empty()) return PIX_ERROR_INV_FILENAME;
    // Opened without waiting: a FIFO named like a picture would otherwise hold the caller.
    int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (Fd < 0) return errno == ENOENT || errno == ENOTDIR ? PIX_ERROR_FILENOTFOUND : PIX_ERROR_FILE_OPEN;
    struct stat St {};
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        return PIX_ERROR_FILE_OPEN;
    }
    if (static_cast<uint64_t>(St.st_size) > PIX_MAX_BITMAP_BYTES) {
        ::close(Fd);
        return PIX_ERROR_MEMORY;
    }
    const size_t Expected = static_cast<size_t>(St.st_size);
    uint8_t* Bytes = nullptr;
    if (Buffer) {
        Buffer->resize(Expected);
        Bytes = Buffer->data();
    } else {
        // A block of its own: a big file's bytes go onto huge pages faulted in beside the read.
        FOwn = PixNewBlock(std::max<size_t>(Expected, 1));
        if (!FOwn) {
            ::close(Fd);
            return PIX_ERROR_MEMORY;
        }
        Bytes = FOwn.get();
    }
    size_t Done = 0;
    while (Done < Expected) {
        const ssize_t N = ::read(Fd, Bytes + Done, Expected - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<size_t>(N);
    }
    ::close(Fd);
    if (Done != Expected) return PIX_ERROR_FILE_READ;
    FData = Bytes;
    FSize = Expected;
    return PIX_SUCCESS;
}
