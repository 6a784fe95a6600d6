#include "platform/pix/PixFileData.h"

#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixStorage.h"
#include "rtl/UserFile.h"

#include <algorithm>

#include <cerrno>
#include <unistd.h>

int32_t TPixFileData::Open(const std::string& FileName, std::vector<uint8_t>* Buffer) {
    if (FileName.empty()) return PIX_ERROR_INV_FILENAME;
    // Opened as every file the user names is: a FIFO named like a picture cannot hold the caller.
    TUserFile File(FileName);
    if (!File.Ok()) return File.Error() == ENOENT || File.Error() == ENOTDIR ? PIX_ERROR_FILENOTFOUND : PIX_ERROR_FILE_OPEN;
    if (static_cast<uint64_t>(File.Size()) > PIX_MAX_BITMAP_BYTES) return PIX_ERROR_MEMORY;
    const int Fd = File.Fd();
    const size_t Expected = static_cast<size_t>(File.Size());
    uint8_t* Bytes = nullptr;
    if (Buffer) {
        Buffer->resize(Expected);
        Bytes = Buffer->data();
    } else {
        // A block of its own: a big file's bytes go onto huge pages faulted in beside the read.
        FOwn = PixNewBlock(std::max<size_t>(Expected, 1));
        if (!FOwn) return PIX_ERROR_MEMORY;
        Bytes = FOwn.get();
    }
    size_t Done = 0;
    while (Done < Expected) {
        const ssize_t N = ::read(Fd, Bytes + Done, Expected - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<size_t>(N);
    }
    if (Done != Expected) return PIX_ERROR_FILE_READ;
    FData = Bytes;
    FSize = Expected;
    return PIX_SUCCESS;
}
