#include "platform/pix/PixFileData.h"

#include "platform/pix/PixErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

TPixMappedFile::~TPixMappedFile() {
    if (FMap) munmap(FMap, FSize);
}

int32_t TPixMappedFile::Open(const std::string& FileName, std::vector<uint8_t>* Buffer) {
    if (FileName.empty()) return PIX_ERROR_INV_FILENAME;
    int Fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return errno == ENOENT || errno == ENOTDIR ? PIX_ERROR_FILENOTFOUND : PIX_ERROR_FILE_OPEN;
    struct stat St {};
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        return PIX_ERROR_FILE_OPEN;
    }
    FSize = static_cast<size_t>(St.st_size);
    if (Buffer) {
        Buffer->resize(FSize);
        size_t Done = 0;
        while (Done < FSize) {
            const ssize_t N = ::read(Fd, Buffer->data() + Done, FSize - Done);
            if (N < 0 && errno == EINTR) continue;
            if (N <= 0) break;
            Done += static_cast<size_t>(N);
        }
        ::close(Fd);
        if (Done != FSize) {
            FSize = 0;
            return PIX_ERROR_FILE_READ;
        }
        FData = Buffer->data();
        return PIX_SUCCESS;
    }
    if (FSize > 0) {
        void* M = mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE, Fd, 0);
        if (M == MAP_FAILED) {
            ::close(Fd);
            FSize = 0;
            return PIX_ERROR_FILE_READ;
        }
        FMap = M;
        FData = static_cast<const uint8_t*>(M);
    }
    ::close(Fd);
    return PIX_SUCCESS;
}
