// The block that keeps a picture's bytes as they are fed in.
#include "platform/pix/PixFeedBuffer.h"

#include <gtest/gtest.h>

#include <string>

// Pieces of many sizes, through several growths of the block: every byte is kept, in order.
TEST(PixFeedBuffer, KeepsEveryPieceInOrderAsItGrows) {
    TPixFeedBuffer Buffer;
    ASSERT_NE(Buffer.Data(), nullptr);
    EXPECT_EQ(Buffer.Size(), 0u);
    EXPECT_TRUE(Buffer.Append(nullptr, 0));
    std::string Expected;
    for (size_t Piece = 1; Expected.size() < (size_t(5) << 20); Piece = Piece * 7 % 99991 + 1) {
        std::string Bytes(Piece, '\0');
        for (size_t I = 0; I < Piece; ++I) Bytes[I] = static_cast<char>((Expected.size() + I) * 31 % 251);
        ASSERT_TRUE(Buffer.Append(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()));
        Expected += Bytes;
    }
    ASSERT_EQ(Buffer.Size(), Expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Buffer.Data()), Buffer.Size()), Expected);
}
