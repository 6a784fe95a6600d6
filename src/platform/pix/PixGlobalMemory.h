// Movable memory blocks for data exchange (drag and drop, clipboard): blocks are named by 32-bit
// ids that this process hands out, never by addresses, so data that arrives from outside can
// only name blocks the process made itself. A lookup of an unknown id fails.
#pragma once

#include <cstddef>
#include <cstdint>

// A zero-filled block of Size bytes; 0 when Size is 0 or too large.
uint32_t Pix_GlobalAlloc(size_t Size);
// The block's bytes, or nullptr for an id this process did not hand out (or freed). The
// address stays valid until Pix_GlobalFree; Pix_GlobalUnlock ends the access.
uint8_t* Pix_GlobalLock(uint32_t Block);
bool Pix_GlobalUnlock(uint32_t Block);
// The block's size in bytes (0 for an unknown id).
size_t Pix_GlobalSize(uint32_t Block);
// Frees the block; false for an unknown id.
bool Pix_GlobalFree(uint32_t Block);

// The header that may stand in front of a bitmap record in an exchange block: the text "pixl",
// the header size 24, and the id of the block that holds the record.
struct TPixExchangeHeader {
    char Tag[4] = {'p', 'i', 'x', 'l'};
    uint32_t HeaderSize = 24;
    uint32_t RecordBlock = 0;
    uint8_t Reserved[12] = {};
};
static_assert(sizeof(TPixExchangeHeader) == 24);
