// Little- and big-endian integers in byte buffers, for the readers and writers of file formats.
#pragma once

#include <cstdint>
#include <vector>

// P needs two readable bytes and no alignment: the bytes 34 12 give 0x1234.
inline uint16_t GetLE16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* P) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 does not
    // fit a signed int.
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
}
inline uint32_t GetBE32(const uint8_t* P) {
    return (static_cast<uint32_t>(P[0]) << 24) | (static_cast<uint32_t>(P[1]) << 16) |
           (static_cast<uint32_t>(P[2]) << 8) | static_cast<uint32_t>(P[3]);
}
// Appends the low 16 bits of V and drops the rest: 0x12345 adds 45 23.
inline void PutLE16(std::vector<uint8_t>& Out, uint32_t V) {
    Out.push_back(static_cast<uint8_t>(V));
    Out.push_back(static_cast<uint8_t>(V >> 8));
}
inline void PutLE32(std::vector<uint8_t>& Out, uint32_t V) {
    PutLE16(Out, V & 0xFFFF);
    PutLE16(Out, V >> 16);
}
