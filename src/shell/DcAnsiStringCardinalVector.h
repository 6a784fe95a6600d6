// A vector of (string, 32-bit unsigned) pairs.
#pragma once

#include "shell/DcAnsiStringVector.h"

#include <cstdint>

// The item of a pair vector; its string part is handled like a string vector's item.
struct TDcAnsiStringCardinalItem {
    std::string* String; // owned; null for the empty string
    uint32_t Cardinal;
};

// The stored item size of the element format (string reference and cardinal, 32-bit layout).
inline constexpr int32_t DcAnsiStringCardinalStreamItemSize = 8;

// The shared pair handler, made on first use.
TDcItemHandler* AnsiStringCardinalItemHandler();

class TDcAnsiStringCardinalVector : public TDcAnsiStringVector {
public:
    TDcAnsiStringCardinalVector();
    const char* ClassName() const override { return "TDcAnsiStringCardinalVector"; }

    // Raises "List index out of bounds (%d)" with Index outside 0 .. Count - 1.
    uint32_t GetCardinal(int32_t Index) const;
};
