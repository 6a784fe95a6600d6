/*
 * Pins the bytes in which integer, cardinal and string elements are stored, and checks that they
 * read back unchanged. The golden cases run both ways: Written collects a writer's output and Fill
 * loads bytes for a reader, so a matching mistake on both sides still shows. Writer and reader
 * buffer in front of a stream the test also looks at, so their lifetimes decide when its content
 * and position are final.
 */
#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "shell/DcStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes StreamBytes(TMemoryStream& S) {
    const auto* P = static_cast<const uint8_t*>(S.Memory());
    return Bytes(P, P + S.Size());
}

template <typename Fn> Bytes Written(Fn Write) {
    TMemoryStream S;
    {
        // The inner scope destroys the writer before the stream is read. Nothing here flushes
        // explicitly, so short elements could otherwise still sit in the 4096-byte buffer.
        TDcBinaryWriter W(S, 4096);
        Write(W);
    }
    return StreamBytes(S);
}

// Fills S with B and rewinds it.
void Fill(TMemoryStream& S, const Bytes& B) {
    if (!B.empty()) S.WriteBuffer(B.data(), static_cast<int64_t>(B.size()));
    S.SetPosition(0);
}

struct IntegerCase {
    int64_t Value;
    Bytes Encoded;
};

TEST(DcStreams, IntegerElementsGoldenAndRoundTrip) {
    // The first byte is a code for sign and width; the value follows in little-endian order, as
    // short as it fits. Non-negative values have separate codes for a clear and a set top bit: 127
    // is 02 7F but 200 is 03 C8, since C8 taken as signed would be -56. -129 needs two bytes and
    // becomes 04 7F FF, that is 0xFF7F.
    const IntegerCase Cases[] = {
        {0, {0x02, 0x00}},
        {1, {0x02, 0x01}},
        {127, {0x02, 0x7F}},
        {200, {0x03, 0xC8}},
        {255, {0x03, 0xFF}},
        {256, {0x05, 0x00, 0x01}},
        {32767, {0x05, 0xFF, 0x7F}},
        {65535, {0x06, 0xFF, 0xFF}},
        {65536, {0x08, 0x00, 0x00, 0x01}},
        {0xFFFFFF, {0x09, 0xFF, 0xFF, 0xFF}},
        {0x1000000, {0x0B, 0x00, 0x00, 0x00, 0x01}},
        {INT32_MAX, {0x0B, 0xFF, 0xFF, 0xFF, 0x7F}},
        {-1, {0x01, 0xFF}},
        {-128, {0x01, 0x80}},
        {-129, {0x04, 0x7F, 0xFF}},
        {-32768, {0x04, 0x00, 0x80}},
        {-32769, {0x07, 0xFF, 0x7F, 0xFF}},
        {-0x800000, {0x07, 0x00, 0x00, 0x80}},
        {-0x800001, {0x0A, 0xFF, 0xFF, 0x7F, 0xFF}},
        {INT32_MIN, {0x0A, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Value);
        const auto Value = static_cast<int32_t>(C.Value);
        EXPECT_EQ(Written([&](TDcBinaryWriter& W) { W.WriteInteger(Value); }), C.Encoded);
        TMemoryStream S;
        Fill(S, C.Encoded);
        TDcBinaryReader R(S, 4096);
        EXPECT_EQ(R.ReadInteger(), Value);
    }
}

TEST(DcStreams, CardinalElementsGoldenAndRoundTrip) {
    // Cardinals share the codes of non-negative integers and add 0x0C from 0x80000000 up, where a
    // signed 32-bit result would overflow.
    const std::pair<uint32_t, Bytes> Cases[] = {
        {0, {0x02, 0x00}},
        {1, {0x02, 0x01}},
        {128, {0x03, 0x80}},
        {0x8000, {0x06, 0x00, 0x80}},
        {0x7FFFFFFF, {0x0B, 0xFF, 0xFF, 0xFF, 0x7F}},
        {0x80000000u, {0x0C, 0x00, 0x00, 0x00, 0x80}},
        {0xFFFFFFFFu, {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [Value, Encoded] : Cases) {
        SCOPED_TRACE(Value);
        EXPECT_EQ(Written([V = Value](TDcBinaryWriter& W) { W.WriteCardinal(V); }), Encoded);
        TMemoryStream S;
        Fill(S, Encoded);
        TDcBinaryReader R(S, 4096);
        EXPECT_EQ(R.ReadCardinal(), Value);
    }
}

TEST(DcStreams, StringElementsGoldenAndRoundTrip) {
    // Only code and length are listed. 0x1D alone is the empty string; 0x1E to 0x21 precede a
    // length of one to four bytes, so 256 gives 1F 00 01.
    const std::pair<size_t, Bytes> Cases[] = {
        {0, {0x1D}},
        {1, {0x1E, 0x01}},
        {255, {0x1E, 0xFF}},
        {256, {0x1F, 0x00, 0x01}},
        {65535, {0x1F, 0xFF, 0xFF}},
        {65536, {0x20, 0x00, 0x00, 0x01}},
        {0x1000000, {0x21, 0x00, 0x00, 0x00, 0x01}},
    };
    for (const auto& [Length, Prefix] : Cases) {
        SCOPED_TRACE(Length);
        std::string Value(Length, 'x');
        for (size_t I = 0; I < Length; I += 97)
            Value[I] = static_cast<char>('a' + I % 26);
        const Bytes Out = Written([&](TDcBinaryWriter& W) { W.WriteString(Value); });
        // Has to stop the test on a mismatch: std::equal below reads Prefix.size() bytes from Out
        // without checking its end.
        ASSERT_EQ(Out.size(), Prefix.size() + Length);
        EXPECT_TRUE(std::equal(Prefix.begin(), Prefix.end(), Out.begin()));
        TMemoryStream S;
        Fill(S, Out);
        TDcBinaryReader R(S, 4096);
        EXPECT_EQ(R.ReadString(), Value);
    }
    TMemoryStream S;
    Fill(S, {0x22});
    TDcBinaryReader R(S, 16);
    EXPECT_EQ(R.ReadString(), "");
}

// Only EReadError is turned into text. Another exception, such as a failed allocation, escapes and
// fails the test.
std::string ReadError(const Bytes& Input, int Kind) {
    TMemoryStream S;
    Fill(S, Input);
    TDcBinaryReader R(S, 8);
    try {
        if (Kind == 0) R.ReadInteger();
        if (Kind == 1) R.ReadCardinal();
        if (Kind == 2) R.ReadString();
    } catch (const EReadError& E) {
        return E.Message();
    }
    return "no error";
}

TEST(DcStreams, CodesOutsideEachReadAndTruncatedInputRaiseReadErrors) {
    // A code valid for one read is refused by another: 0x0C is a cardinal but no integer. The
    // truncated inputs end before the code, inside a value, inside a length and inside the text.
    const struct {
        Bytes Input;
        int Kind; // 0 integer, 1 cardinal, 2 string
        const char* Message;
    } Cases[] = {
        {{0x0C, 0, 0, 0, 0}, 0, "Invalid Element Type"},
        {{0x00}, 0, "Invalid Element Type"},
        {{0x1D}, 0, "Invalid Element Type"},
        {{0x01, 0xFF}, 1, "Invalid Element Type"},
        {{0x0A, 0, 0, 0, 0}, 1, "Invalid Element Type"},
        {{0x0D}, 1, "Invalid Element Type"},
        {{0x02, 0x00}, 2, "Invalid Element Type"},
        {{0x23}, 2, "Invalid Element Type"},
        {{}, 0, "Stream read error"},
        {{0x0B, 0x01, 0x02}, 0, "Stream read error"},
        {{0x06, 0x01}, 1, "Stream read error"},
        {{0x1F, 0x05}, 2, "Stream read error"},
        {{0x1E, 0x05, 'a', 'b'}, 2, "Stream read error"},
        // A length of 4 GiB - 1 over three bytes of data: a read error, not an allocation.
        {{0x21, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}, 2, "Stream read error"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ReadError(C.Input, C.Kind), C.Message);
}

TEST(DcStreams, ReaderLeavesTheStreamAfterTheLastByteRead) {
    TMemoryStream S;
    Fill(S, {0x02, 0x05, 0x1E, 0x01, 'z', 0x99, 0x98});
    {
        TDcBinaryReader R(S, 4096);
        EXPECT_EQ(R.ReadInteger(), 5);
        EXPECT_EQ(R.ReadString(), "z");
        EXPECT_EQ(S.Position(), 7); // buffered ahead
    }
    // The destroyed reader moves the stream back over bytes it fetched but did not hand out: 7
    // fetched, 2 + 3 used, so 5 remains.
    EXPECT_EQ(S.Position(), 5);
}

TEST(DcStreams, SmallBuffersRefillAndFlushAcrossElements) {
    TMemoryStream S;
    {
        // The elements take 14, 4 and 5 bytes, so none fits the buffer whole. Reading through two
        // bytes then splits them at other places.
        TDcBinaryWriter W(S, 3);
        W.WriteString("hello, world");
        W.WriteInteger(-70000);
        W.WriteCardinal(4000000000u);
    }
    S.SetPosition(0);
    TDcBinaryReader R(S, 2);
    EXPECT_EQ(R.ReadString(), "hello, world");
    EXPECT_EQ(R.ReadInteger(), -70000);
    EXPECT_EQ(R.ReadCardinal(), 4000000000u);
    EXPECT_THROW(R.ReadElementCode(), EReadError);
}

} // namespace
