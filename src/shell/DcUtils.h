// String helpers of the Dc units: trailing characters, byte-wise comparison, the case-folding
// table and the wildcard matcher used by the file finder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Appends "\" unless S is not empty and already ends with it.
void AddTrailingBackslash(std::string& S);
// Appends C unless S is not empty and already ends with it.
void AddTrailingChar(std::string& S, char C);

// Compares byte by byte as unsigned values: the difference of the first differing bytes, or,
// when one string is a prefix of the other, the difference of the lengths.
int32_t CompareAnsiStrings(std::string_view A, std::string_view B);

// The Windows-1252 upper-casing of single bytes: a-z, the accented lower-case letters
// (0xE0-0xFE except 0xF7), 0x9A, 0x9C, 0x9E and 0xFF map to their upper-case letters; every
// other byte maps to itself.
extern const std::array<uint8_t, 256> CaseFoldTable;

// True when the whole of Source matches the whole of Pattern. WildChar matches any run of
// characters (the empty run included), MaskChar exactly one character; every other pattern
// character matches without regard to case. Both strings are UTF-8: ASCII letters fold through
// CaseFoldTable, other characters by their Unicode case folding, and a byte that is not part
// of a valid UTF-8 sequence is one character that matches only itself (or MaskChar).
bool DcWildMatch(std::string_view Source, std::string_view Pattern, char WildChar, char MaskChar);
