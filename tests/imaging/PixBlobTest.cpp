/*
 * Checks the wrapper that puts a header before a stored picture, and the search for the picture
 * inside a blob. The header is an 8-byte tag and four little-endian 32-bit numbers: header length,
 * picture size and two zeros, 24 bytes in all.
 */
#include "imaging/PixBlob.h"

#include <gtest/gtest.h>

namespace {

std::string LE32(uint32_t V) {
    return {static_cast<char>(V & 0xFF), static_cast<char>((V >> 8) & 0xFF), static_cast<char>((V >> 16) & 0xFF),
            static_cast<char>(V >> 24)};
}

// A tagged blob with the given header length and Tail after the 24 header bytes.
std::string Tagged(uint32_t HeaderLength, const std::string& Tail) {
    return "PIXLBLOB" + LE32(HeaderLength) + LE32(static_cast<uint32_t>(Tail.size())) + LE32(0) + LE32(0) + Tail;
}

}  // namespace

TEST(PixBlob, MakeWritesTheGoldenHeaderThenThePicture) {
    // The length, 24 + 5 = 29, is given because the literal contains NULs.
    const std::string Golden("PIXLBLOB\x18\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0hello", 29);
    EXPECT_EQ(PixBlobMake("hello"), Golden);
    // For an empty picture only the tag and header length remain nonzero.
    EXPECT_EQ(PixBlobMake(""), Golden.substr(0, 12) + std::string("\0\0\0\0\0\0\0\0\0\0\0\0", 12));
}

TEST(PixBlob, FindAcceptsOnlyHeaderLengthsWithinTheBlob) {
    const std::string Tail(16, 'x');  // blobs of 40 bytes
    const size_t N = 24 + Tail.size();
    // The size comes from the blob's real length: with header length 32 it is 40 - 32 = 8,
    // although the size field says 16. Lengths from 24 to 40 are accepted, both ends included. A
    // blob without a full header or exact tag counts as a picture from its first byte.
    const struct { std::string Blob; TPixBlobKind Kind; size_t Offset, Size; } Cases[] = {
        {Tagged(24, Tail), TPixBlobKind::Tagged, 24, N - 24},
        {Tagged(32, Tail), TPixBlobKind::Tagged, 32, N - 32},
        {Tagged(static_cast<uint32_t>(N), Tail), TPixBlobKind::Tagged, N, 0},
        {Tagged(0, Tail), TPixBlobKind::Corrupt, 0, 0},
        {Tagged(8, Tail), TPixBlobKind::Corrupt, 0, 0},
        {Tagged(23, Tail), TPixBlobKind::Corrupt, 0, 0},
        {Tagged(0xFFFFFFFF, Tail), TPixBlobKind::Corrupt, 0, 0},
        {Tagged(static_cast<uint32_t>(N + 1), Tail), TPixBlobKind::Corrupt, 0, 0},
        {Tagged(24, Tail).substr(0, 23), TPixBlobKind::Bare, 0, 23},  // shorter than a header
        {"pixlblob" + Tagged(24, Tail).substr(8), TPixBlobKind::Bare, 0, N},  // the tag is exact
        {"BM" + Tail, TPixBlobKind::Bare, 0, 2 + Tail.size()},
    };
    for (const auto& C : Cases) {
        const TPixBlobPicture P = PixBlobFind(reinterpret_cast<const uint8_t*>(C.Blob.data()), C.Blob.size());
        SCOPED_TRACE(C.Blob.substr(0, 12));
        EXPECT_EQ(P.Kind, C.Kind);
        EXPECT_EQ(P.Offset, C.Offset);
        EXPECT_EQ(P.Size, C.Size);
    }
}
