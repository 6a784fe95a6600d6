// The size of the current media or text file as the status bar shows it. Sizes are 64-bit, so
// files over 2 GiB show their real size.
#pragma once

#include <cstdint>
#include <string>

// The file's size in bytes; 0 when it cannot be read.
int64_t GetFileSize(const std::string& FileName);
// "1234567 Bytes" (the text file's form).
std::string SizeBytesText(int64_t Size);
// "1,234,567 Bytes" (the media file's form).
std::string GroupedSizeBytesText(int64_t Size);
