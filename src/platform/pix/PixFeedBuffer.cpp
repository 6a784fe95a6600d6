/*
 * Gathers bytes in one anonymous mapping that at least doubles when full; growing may move it, so
 * a pointer from Data() holds only until the next Append.
 */
#include "platform/pix/PixFeedBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t FirstCapacity = size_t(1) << 16;

}  // namespace

TPixFeedBuffer::~TPixFeedBuffer() {
    if (FBase) munmap(FBase, FCapacity);
}

bool TPixFeedBuffer::Append(const uint8_t* Bytes, size_t Size) {
    if (Size == 0) return true;
    if (Size > FCapacity - FSize) {
        if (Size > SIZE_MAX / 2 - FSize) return false;
        // With 65536 bytes full, one more byte asks for 131072, a piece of 200000 for 265536.
        const size_t Wanted = std::max({FirstCapacity, FCapacity * 2, FSize + Size});
        void* Grown = FBase ? mremap(FBase, FCapacity, Wanted, MREMAP_MAYMOVE)
                            : mmap(nullptr, Wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mremap leaves the old mapping in place, so the fields and bytes stay valid.
        if (Grown == MAP_FAILED) return false;
        // A large picture fills the block page after page: faulted in 2 MB at a time where it can.
        madvise(Grown, Wanted, MADV_HUGEPAGE);
        FBase = static_cast<uint8_t*>(Grown);
        FCapacity = Wanted;
    }
    std::memcpy(FBase + FSize, Bytes, Size);
    FSize += Size;
    return true;
}
