// A file's bytes read into memory (engine-internal). The file is read, never mapped: a mapped
// file that another program shortens while it is decoded ends the process (SIGBUS), and threads
// that map and unmap files at once wait on each other for the process's address space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPixFileData {
public:
    TPixFileData() = default;
    TPixFileData(const TPixFileData&) = delete;
    TPixFileData& operator=(const TPixFileData&) = delete;
    // PIX_SUCCESS, or -8 (no name), -10 (missing), -14 (cannot open, or not a regular file: a
    // FIFO or device is refused without waiting for it), -3 (larger than the
    // engine's byte budget, PIX_MAX_BITMAP_BYTES: not read at all), -7 (read error, also when the
    // file ends before the size it had when opened). The bytes go into Buffer when given (a
    // caller reading many files keeps one), else into this object.
    int32_t Open(const std::string& FileName, std::vector<uint8_t>* Buffer = nullptr);
    const uint8_t* Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    std::shared_ptr<uint8_t> FOwn;
    const uint8_t* FData = nullptr;
    size_t FSize = 0;
};
