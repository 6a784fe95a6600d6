// Block compression: golden blocks, chunking, round trips, and corrupt blocks that must raise
// the stream read error instead of reading or writing outside the buffers.
#include "buttons/KitCompress.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Compress(const std::string& Text) {
    return CompressBlock(reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
}

std::string Decompress(const TBytes& Block) {
    const TBytes Out = DecompressBlock(Block.data(), Block.size());
    return std::string(Out.begin(), Out.end());
}

TEST(KitCompress, GoldenBlocks) {
    struct TCase {
        const char* Name;
        std::string Input;
        TBytes Block;
    };
    const TCase Cases[] = {
        {"RunOfTwenty", std::string(20, 'A'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0x41}},
        {"FifteenIsLiteralAndCopy", std::string(15, 'A'), {0x40, 0x40, 0x00, 0x41, 0x00, 0x1B}},
        {"ShortIsStored", "abc", {0x80, 'a', 'b', 'c'}},
        {"Empty", "", {0x80}},
        // Three literals, then a copy of distance 3 and length 17.
        {"RepeatedPattern", "abcabcabcabcabcabcab", {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x3E}},
    };
    for (const auto& Case : Cases) {
        EXPECT_EQ(Compress(Case.Input), Case.Block) << Case.Name;
        EXPECT_EQ(Decompress(Case.Block), Case.Input) << Case.Name;
    }
}

TEST(KitCompress, SeventeenItemsNeedASecondControlWord) {
    // 16 distinct literals fill the first group; a run of 40 starts the second.
    std::string Input = "ABCDEFGHIJKLMNOP" + std::string(40, 'z');
    TBytes Expected = {0x40, 0x00, 0x00};
    Expected.insert(Expected.end(), Input.begin(), Input.begin() + 16);
    Expected.insert(Expected.end(), {0x80, 0x00, 0x00, 0x00, 0x18, 'z'});
    EXPECT_EQ(Compress(Input), Expected);
    EXPECT_EQ(Decompress(Expected), Input);
}

std::string RoundTrip(const std::string& Input, TBytes* Stream = nullptr) {
    TStringStream Source(Input), Packed;
    CompressBlocks(Source, Packed, static_cast<int64_t>(Input.size()));
    if (Stream) Stream->assign(Packed.DataString().begin(), Packed.DataString().end());
    Packed.SetPosition(0);
    TStringStream Unpacked;
    DecompressBlocks(Packed, Unpacked);
    EXPECT_EQ(Packed.Position(), Packed.Size());
    return Unpacked.DataString();
}

TEST(KitCompress, ChunksOf32781Bytes) {
    TBytes Stream;
    EXPECT_EQ(RoundTrip("", &Stream), "");
    EXPECT_EQ(Stream, (TBytes{0, 0, 0, 0}));

    const std::string One(KitCompressChunk, 'q');
    ASSERT_EQ(RoundTrip(One, &Stream), One);
    // Runs of 4095: nine run items in one block.
    const uint32_t Total = Stream[0] | Stream[1] << 8;
    const uint32_t First = Stream[4] | Stream[5] << 8;
    EXPECT_EQ(Total, First + 4);

    const std::string Two = One + "x";
    ASSERT_EQ(RoundTrip(Two, &Stream), Two);
    // The second block holds the one extra byte, stored: size 2, 0x80 and the byte.
    EXPECT_EQ(TBytes(Stream.end() - 6, Stream.end()), (TBytes{2, 0, 0, 0, 0x80, 'x'}));
}

TEST(KitCompress, RandomAndTextRoundTrips) {
    std::mt19937 Random(7);
    for (size_t Size : {1u, 2u, 3u, 17u, 4096u, 70000u}) {
        std::string Noise(Size, '\0'), Text;
        for (char& C : Noise) C = static_cast<char>(Random());
        while (Text.size() < Size) Text += "the quick brown fox " + std::to_string(Random() % 50) + "\r\n";
        EXPECT_EQ(RoundTrip(Noise), Noise) << Size;
        EXPECT_EQ(RoundTrip(Text), Text) << Size;
    }
}

TEST(KitCompress, CorruptBlocksRaiseTheReadError) {
    const std::vector<TBytes> Corrupt = {
        {},                               // no flag byte
        {0x40, 0x80},                     // control word cut short
        {0x40, 0x40, 0x00, 0x41, 0x00},   // copy item cut short
        {0x40, 0x80, 0x00, 0x00, 0x00},   // run item cut short
        {0x40, 0x80, 0x00, 0x00, 0x10},   // copy from before the output's start
        {0x40, 0x40, 0x00, 0x41, 0x00, 0x2F},  // distance 2 with one byte written
        // Runs of 4111 bytes, eight of them: more than one chunk of output.
        {0x40, 0xFF, 0x00, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1,
         0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1, 0x00, 0x0F, 0xFF, 1},
    };
    for (size_t I = 0; I < Corrupt.size(); ++I)
        EXPECT_THROW(DecompressBlock(Corrupt[I].data(), Corrupt[I].size()), EReadError) << I;
}

TEST(KitCompress, CorruptStreamsRaiseTheReadError) {
    const std::vector<std::string> Corrupt = {
        std::string("\x08\0\0\0", 4),                               // total without blocks
        std::string("\x10\0\0\0\xff\xff\0\0", 8),                   // block larger than a chunk can give
        std::string("\x10\0\0\0\x0c\0\0\0\x80" "ab", 11),             // block cut short
        std::string("\x10\0\0\0\xf0\xff\xff\xff\x80", 9),          // negative block size
    };
    for (const std::string& Bytes : Corrupt) {
        TStringStream Source(Bytes), Dest;
        EXPECT_THROW(DecompressBlocks(Source, Dest), EReadError);
    }
}

} // namespace
