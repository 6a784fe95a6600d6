// The bytes of a picture fed in pieces as they arrive (a download), kept in one block.
#pragma once

#include <cstddef>
#include <cstdint>

// The block is mapped from the system and grown by remapping it, so the bytes already in it are
// neither copied nor faulted in again as it grows. A growing std::string copied them into fresh
// memory at each doubling: for a 12 MB download that was a third of the time from the address
// to the picture.
class TPixFeedBuffer {
public:
    TPixFeedBuffer() = default;
    ~TPixFeedBuffer();
    TPixFeedBuffer(const TPixFeedBuffer&) = delete;
    TPixFeedBuffer& operator=(const TPixFeedBuffer&) = delete;

    // Adds Size bytes at the end; false (and nothing added) when the system gives no memory.
    bool Append(const uint8_t* Bytes, size_t Size);
    // Never null, also while empty.
    const uint8_t* Data() const { return FBase ? FBase : &NoBytes; }
    size_t Size() const { return FSize; }

private:
    static constexpr uint8_t NoBytes = 0;
    uint8_t* FBase = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};
