// The stored form of a picture in a database field: a 24-byte little-endian header ("PIXLBLOB",
// header length 24, picture length, 0, 0) followed by the picture as a complete file. A field
// without the tag holds a bare picture file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr uint32_t PixBlobHeaderSize = 24;

enum class TPixBlobKind { Bare, Tagged, Corrupt };

// Where the picture file lies in a field's bytes.
struct TPixBlobPicture {
    TPixBlobKind Kind = TPixBlobKind::Bare;
    size_t Offset = 0;
    size_t Size = 0;
};

// A tagged blob is accepted only when its header length lies between 24 and the blob's size;
// any other length marks it corrupt (nothing of it is read).
TPixBlobPicture PixBlobFind(const uint8_t* Data, size_t Size);

// The header and Picture, as the control stores them.
std::string PixBlobMake(const std::string& Picture);
