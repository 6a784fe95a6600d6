/*
 * Keeps blocks as byte vectors in one process-wide table, keyed by id. Every function takes the
 * table's mutex just for its own lookup or change, so the bytes reached through Pix_GlobalLock are
 * not guarded by it.
 */
#include "platform/pix/PixGlobalMemory.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace PixGlobalMemoryImpl {

struct TBlocks {
    std::mutex Lock;
    std::unordered_map<uint32_t, std::vector<uint8_t>> Map;
    uint32_t Next = 0;
};

TBlocks& Blocks() {
    static TBlocks B;
    return B;
}

constexpr size_t MaxBlockSize = size_t(1) << 30;

}  // namespace PixGlobalMemoryImpl

uint32_t Pix_GlobalAlloc(size_t Size) {
    using namespace PixGlobalMemoryImpl;
    if (Size == 0 || Size > MaxBlockSize) return 0;
    TBlocks& B = Blocks();
    std::lock_guard<std::mutex> G(B.Lock);
    uint32_t Id;
    // Id 0 stands for failure, and after the counter wraps, ids still in use are passed over.
    do {
        Id = ++B.Next;
    } while (Id == 0 || B.Map.count(Id));
    B.Map.emplace(Id, std::vector<uint8_t>(Size, 0));
    return Id;
}

uint8_t* Pix_GlobalLock(uint32_t Block) {
    using namespace PixGlobalMemoryImpl;
    TBlocks& B = Blocks();
    std::lock_guard<std::mutex> G(B.Lock);
    auto It = B.Map.find(Block);
    // Adding or freeing other blocks does not move this vector's bytes, so the pointer outlasts
    // the mutex.
    return It == B.Map.end() ? nullptr : It->second.data();
}

bool Pix_GlobalUnlock(uint32_t Block) {
    using namespace PixGlobalMemoryImpl;
    TBlocks& B = Blocks();
    std::lock_guard<std::mutex> G(B.Lock);
    // No lock count is kept; this only tells whether the id is known.
    return B.Map.count(Block) != 0;
}

size_t Pix_GlobalSize(uint32_t Block) {
    using namespace PixGlobalMemoryImpl;
    TBlocks& B = Blocks();
    std::lock_guard<std::mutex> G(B.Lock);
    auto It = B.Map.find(Block);
    return It == B.Map.end() ? 0 : It->second.size();
}

bool Pix_GlobalFree(uint32_t Block) {
    using namespace PixGlobalMemoryImpl;
    TBlocks& B = Blocks();
    std::lock_guard<std::mutex> G(B.Lock);
    return B.Map.erase(Block) != 0;
}
