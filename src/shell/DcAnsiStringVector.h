// A vector of strings. Each item is one string reference (null for the empty string).
#pragma once

#include "shell/DcContainers.h"

#include <string>
#include <string_view>

// The item of a string vector.
struct TDcAnsiStringItem {
    std::string* String; // owned; null for the empty string
};

// The string of an item, and the assignment and release of an item's string. These are the
// building blocks of the string handlers.
const std::string& DcItemString(const void* Item);
void DcAssignItemString(void* Item, std::string_view Value);
void DcReleaseItemString(void* Item);

// The stored item size of the element format (one string reference in the format's 32-bit
// layout); the header element carries it and a reader checks it.
inline constexpr int32_t DcAnsiStringStreamItemSize = 4;

// The header check of both string handlers: an integer element that must equal Expected;
// raises "Invalid ItemSize (%d)" with the value read.
void DcCheckStreamItemSize(TDcContainer& Container, TDcReader& Reader, int32_t Expected);

// The shared string handler, made on first use.
TDcItemHandler* AnsiStringItemHandler();

class TDcAnsiStringVector : public TDcVector {
public:
    TDcAnsiStringVector();
    const char* ClassName() const override { return "TDcAnsiStringVector"; }

    // Appends the string; returns its item.
    void* Add(std::string_view Value);
    // Raises "List index out of bounds (%d)" with Index outside 0 .. Count - 1.
    const std::string& GetString(int32_t Index) const;

protected:
    explicit TDcAnsiStringVector(TDcItemHandler* AItemHandler) : TDcVector(AItemHandler) {}
};
