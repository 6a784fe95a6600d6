/*
 * Finds the picture inside a field's bytes and builds the bytes that store one; header numbers are
 * handled byte by byte, lowest first, so the stored form does not depend on the machine's byte
 * order.
 */
#include "imaging/PixBlob.h"

#include <cstring>

namespace {

constexpr char Tag[8] = {'P', 'I', 'X', 'L', 'B', 'L', 'O', 'B'};

uint32_t ReadLE32(const uint8_t* P) {
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

void AppendLE32(std::string& Out, uint32_t Value) {
    for (int I = 0; I < 4; ++I) Out.push_back(static_cast<char>((Value >> (8 * I)) & 0xFF));
}

}  // namespace

TPixBlobPicture PixBlobFind(const uint8_t* Data, size_t Size) {
    if (Size < PixBlobHeaderSize || std::memcmp(Data, Tag, sizeof(Tag)) != 0)
        return {TPixBlobKind::Bare, 0, Size};
    const uint32_t HeaderLength = ReadLE32(Data + 8);
    // A 100-byte field with header length 32 gives 68 picture bytes at offset 32; a length of 100
    // gives an empty picture, not a corrupt one.
    if (HeaderLength < PixBlobHeaderSize || HeaderLength > Size) return {TPixBlobKind::Corrupt, 0, 0};
    return {TPixBlobKind::Tagged, HeaderLength, Size - HeaderLength};
}

std::string PixBlobMake(const std::string& Picture) {
    std::string Out(Tag, sizeof(Tag));
    Out.reserve(PixBlobHeaderSize + Picture.size());
    AppendLE32(Out, PixBlobHeaderSize);
    AppendLE32(Out, static_cast<uint32_t>(Picture.size()));
    AppendLE32(Out, 0);
    AppendLE32(Out, 0);
    Out += Picture;
    return Out;
}
