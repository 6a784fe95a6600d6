// The engine's code-to-text table (internal to the engine; PixErrorText reads it).
#pragma once

#include <cstddef>
#include <cstdint>

struct TPixErrorEntry {
    int32_t First;
    int32_t Last;
    const char* Text;
};

extern const TPixErrorEntry PixErrorTable[];
extern const size_t PixErrorTableCount;
