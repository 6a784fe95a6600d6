// Icon (.ico) and cursor (.cur) files as plain data: the directory, each entry's colour image
// with its 1-bit AND mask, and PNG-compressed entries (kept as their PNG bytes; IcoImage.h
// decodes them). Every size and offset is checked before it is used: a truncated or
// corrupt file raises EReadError with a clear message.
#pragma once

#include "platform/win/BmpFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TStream;

inline constexpr uint16_t IcoTypeIcon = 1;
inline constexpr uint16_t IcoTypeCursor = 2;

// One image of an icon or cursor.
struct TIconEntry {
    // The size of the image (from the image itself; the directory stores 256 as 0).
    int32_t Width = 0;
    int32_t Height = 0;
    // The directory's colour count byte (0 for 256 colours or more).
    uint8_t ColorCount = 0;
    // Icons: colour planes and bits per pixel from the directory (0 for cursors).
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    // Cursors: the hot spot, which the directory stores in place of planes and bits per pixel
    // (0 for icons).
    uint16_t HotSpotX = 0;
    uint16_t HotSpotY = 0;

    // A PNG-compressed entry keeps its PNG stream in Png; Image and Mask are empty then.
    bool IsPng = false;
    std::vector<uint8_t> Png;

    // The colour (XOR) image, and the AND mask: Height rows, top row first, of
    // TDibImage::DibRowBytes(Width, 1) bytes; a set bit is transparent (the screen shows
    // through, inverted where the colour is not black).
    TDibImage Image;
    std::vector<uint8_t> Mask;

    // Whether the AND mask bit of (X, Y) is set (Y from the top). Not for PNG entries.
    bool MaskBit(int32_t X, int32_t Y) const;
};

struct TIconFile {
    uint16_t Type = IcoTypeIcon;   // IcoTypeIcon or IcoTypeCursor
    std::vector<TIconEntry> Entries;
};

// Reads an .ico or .cur file. Consumed (when not null) receives the bytes up to the end of the
// last entry.
TIconFile ReadIcon(const uint8_t* Data, size_t Size, size_t* Consumed = nullptr);
// Reads an icon or cursor from Stream's current position; leaves the position after its last
// entry.
TIconFile ReadIcon(TStream& Stream);

// Writes the directory and the entries in order: DIB entries as an info header with the doubled
// height, palette, colour rows and mask rows, bottom-up; PNG entries as their PNG bytes. Raises
// EWriteError when an entry's fields do not agree (mask size, size beyond 256).
std::vector<uint8_t> WriteIcon(const TIconFile& Icon);
void WriteIcon(const TIconFile& Icon, TStream& Stream);

// A DIB entry as 0xAARRGGBB values, top row first: 32-bit images with any non-zero alpha use
// their own alpha; otherwise pixels under a set mask bit are transparent (0) and the others
// opaque. Raises EReadError for a PNG entry.
std::vector<uint32_t> IconEntryToArgb32(const TIconEntry& Entry);

// Makes a DIB entry of the size and depth from 0xAARRGGBB pixels (top row first): 32-bit entries
// keep the alpha; palette depths are not produced here (BitCount must be 24 or 32). The mask has
// a bit set where alpha is below 128.
TIconEntry IconEntryFromArgb32(const uint32_t* Pixels, int32_t Width, int32_t Height, uint16_t BitCount);
