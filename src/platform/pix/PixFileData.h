// A file's bytes mapped read-only into memory (engine-internal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TPixMappedFile {
public:
    TPixMappedFile() = default;
    TPixMappedFile(const TPixMappedFile&) = delete;
    TPixMappedFile& operator=(const TPixMappedFile&) = delete;
    ~TPixMappedFile();
    // PIX_SUCCESS, or -8 (no name), -10 (missing), -14 (cannot open), -7 (read error). With
    // Buffer the bytes are read into it (and stay there) instead of being mapped: threads that
    // map and unmap files at once wait on each other for the process's address space.
    int32_t Open(const std::string& FileName, std::vector<uint8_t>* Buffer = nullptr);
    const uint8_t* Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    const uint8_t* FData = nullptr;
    size_t FSize = 0;
    void* FMap = nullptr;
};
