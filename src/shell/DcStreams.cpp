/*
 * Encodes and decodes integers and strings as tagged elements, with one buffer per reader or
 * writer. Writing derives the byte count from the value's significant bits, sends the code byte
 * and then the low bytes. Reading takes the code, checks it against the kinds the call accepts and
 * derives the payload size from it. Everything passes through ReadBuffer and WriteBuffer, so the
 * stream's own position can run ahead of a reader and lag behind a writer until the destructor or
 * a flush settles it.
 */
#include "shell/DcStreams.h"

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"
#include "shell/DcConsts.h"

#include <algorithm>
#include <cstring>

namespace DcStreamsImpl {

constexpr uint8_t CodeEmptyString = 29;
constexpr uint8_t CodeString1 = 30; // 30 .. 33: length in 1 .. 4 bytes
constexpr uint8_t CodeString4 = 33;
constexpr uint8_t CodeEmptyStringAlt = 34;
// Strings are read in pieces of this size, so memory grows only with bytes actually present.
constexpr size_t StringPiece = 64 * 1024;

// The number of significant bits of V (0 for 0).
int SignificantBits(uint32_t V) {
    int N = 0;
    while (V) {
        ++N;
        V >>= 1;
    }
    return N;
}

} // namespace DcStreamsImpl

// A size below 1 is raised to 1, because the copy loops need room for a byte to make progress.
TDcFiler::TDcFiler(TStream& AStream, int32_t ABufferSize)
    : FStream(AStream), FBufferSize(std::max<int32_t>(ABufferSize, 1)) {
    // Allocated here rather than in the initialiser list: FBufferSize is declared after FBuffer
    // and would not be set yet.
    FBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(FBufferSize));
}

TDcReader::~TDcReader() {
    const int32_t Unread = FBufferEnd - FPosition;
    if (Unread > 0) {
        // An exception leaving a destructor would end the program, so a failed seek is dropped.
        try {
            FStream.Seek(-Unread, soFromCurrent);
        } catch (...) {
        }
    }
}

void TDcReader::FillBuffer() {
    const int64_t Got = FStream.Read(FBuffer.get(), FBufferSize);
    // Thrown before the fields change, so the buffer still counts as used up and the destructor
    // has nothing to give back.
    if (Got <= 0) throw EReadError(SReadError);
    FBufferEnd = static_cast<int32_t>(Got);
    FPosition = 0;
}

void TDcReader::ReadBuffer(void* Dest, int64_t Count) {
    auto* Out = static_cast<uint8_t*>(Dest);
    while (Count > 0) {
        if (FPosition >= FBufferEnd) FillBuffer();
        // A request may span several fills: for 10 bytes with 4 left in the buffer, 4 are copied,
        // then the buffer is refilled for the other 6.
        const int64_t Part = std::min<int64_t>(Count, FBufferEnd - FPosition);
        std::memcpy(Out, FBuffer.get() + FPosition, static_cast<size_t>(Part));
        FPosition += static_cast<int32_t>(Part);
        Out += Part;
        Count -= Part;
    }
}

TDcWriter::~TDcWriter() {
    try {
        FlushBuffer();
    } catch (...) {
    }
}

void TDcWriter::FlushBuffer() {
    if (FBufferEnd > 0) FStream.WriteBuffer(FBuffer.get(), FBufferEnd);
    FBufferEnd = 0;
    FPosition = 0;
}

void TDcWriter::WriteBuffer(const void* Source, int64_t Count) {
    const auto* In = static_cast<const uint8_t*>(Source);
    while (Count > 0) {
        // The flush waits until more data arrives, so a buffer filled exactly stays unsent until
        // the next write, FlushBuffer or the destructor.
        if (FPosition >= FBufferSize) FlushBuffer();
        const int64_t Part = std::min<int64_t>(Count, FBufferSize - FPosition);
        std::memcpy(FBuffer.get() + FPosition, In, static_cast<size_t>(Part));
        FPosition += static_cast<int32_t>(Part);
        FBufferEnd = std::max(FBufferEnd, FPosition);
        In += Part;
        Count -= Part;
    }
}

uint8_t TDcBinaryReader::ReadElementCode() {
    uint8_t Code = 0;
    ReadBuffer(&Code, 1);
    return Code;
}

namespace DcStreamsImpl {

// Reads the Bytes low bytes of a little-endian value.
uint32_t ReadLow(TDcReader& Reader, int Bytes) {
    // Zeroed so that the bytes not read count as 0 in the sum.
    uint8_t B[4] = {};
    Reader.ReadBuffer(B, Bytes);
    return uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24;
}

// The payload size of an integer code 1 .. 12.
int IntegerBytes(uint8_t Code) {
    // Three codes share each size: 1 to 3 give 1 byte, 4 to 6 give 2, 10 to 12 give 4.
    return (Code - 1) / 3 + 1;
}

} // namespace DcStreamsImpl

int32_t TDcBinaryReader::ReadInteger() {
    using namespace DcStreamsImpl;
    const uint8_t Code = ReadElementCode();
    // Code 12 is refused because its value has the top bit of 32 set and does not fit int32_t.
    if (Code < 1 || Code > 11) throw EReadError(SDcInvalidElementType);
    const int Bytes = IntegerBytes(Code);
    uint32_t V = ReadLow(*this, Bytes);
    // Fills the upper bytes of a negative value: code 4 with 7F FF reads as 0xFF7F and becomes
    // 0xFFFFFF7F, which is -129. Four bytes need no filling, and a shift by 32 would be undefined.
    if (Code % 3 == 1 && Bytes < 4) V |= ~uint32_t(0) << (8 * Bytes);
    return static_cast<int32_t>(V);
}

uint32_t TDcBinaryReader::ReadCardinal() {
    using namespace DcStreamsImpl;
    const uint8_t Code = ReadElementCode();
    // A remainder of 1 marks the negative codes 4, 7 and 10, which have no unsigned value.
    if (Code < 2 || Code > 12 || Code % 3 == 1) throw EReadError(SDcInvalidElementType);
    return ReadLow(*this, IntegerBytes(Code));
}

std::string TDcBinaryReader::ReadString() {
    using namespace DcStreamsImpl;
    const uint8_t Code = ReadElementCode();
    if (Code == CodeEmptyString || Code == CodeEmptyStringAlt) return {};
    if (Code < CodeString1 || Code > CodeString4) throw EReadError(SDcInvalidElementType);
    // The distance from code 29 is the number of length bytes, 1 for code 30 up to 4 for code 33.
    size_t Remaining = ReadLow(*this, Code - CodeEmptyString);
    std::string Result;
    while (Remaining > 0) {
        const size_t Part = std::min(Remaining, StringPiece);
        const size_t Old = Result.size();
        Result.resize(Old + Part);
        ReadBuffer(Result.data() + Old, static_cast<int64_t>(Part));
        Remaining -= Part;
    }
    return Result;
}

void TDcBinaryWriter::WriteElementCode(uint8_t Code) {
    WriteBuffer(&Code, 1);
}

namespace DcStreamsImpl {

void WriteLow(TDcWriter& Writer, uint32_t V, int Bytes) {
    const uint8_t B[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    Writer.WriteBuffer(B, Bytes);
}

// The code of a non-negative value: 2 / 3 for 1 byte, 5 / 6 for 2, 8 / 9 for 3, 11 / 12 for 4,
// the second of each pair when the value needs the top bit.
uint8_t NonNegativeCode(uint32_t V) {
    const int N = SignificantBits(V);
    // Zero has no significant bits but still takes one byte, code 2. 200 fills all 8 bits and gets
    // code 3; 300 needs 9 bits, so 2 bytes and code 5.
    const int Bytes = N <= 8 ? 1 : (N + 7) / 8;
    const bool TopBit = N == 8 * Bytes;
    return static_cast<uint8_t>(3 * Bytes - (TopBit ? 0 : 1));
}

} // namespace DcStreamsImpl

void TDcBinaryWriter::WriteCardinal(uint32_t Value) {
    using namespace DcStreamsImpl;
    const uint8_t Code = NonNegativeCode(Value);
    WriteElementCode(Code);
    WriteLow(*this, Value, IntegerBytes(Code));
}

void TDcBinaryWriter::WriteInteger(int32_t Value) {
    using namespace DcStreamsImpl;
    if (Value >= 0) {
        WriteCardinal(static_cast<uint32_t>(Value));
        return;
    }
    // Negative: n significant bits in the complement; 1, 2, 3 or 4 bytes for n <= 7, 15, 23, 31.
    const int N = SignificantBits(~static_cast<uint32_t>(Value));
    // One bit is kept for the sign: -128 has the complement 127 with 7 bits and fits 1 byte, while
    // -129 has 128 with 8 bits and takes 2, code 4.
    const int Bytes = N / 8 + 1;
    WriteElementCode(static_cast<uint8_t>(3 * Bytes - 2));
    WriteLow(*this, static_cast<uint32_t>(Value), Bytes);
}

void TDcBinaryWriter::WriteString(const std::string& Value) {
    using namespace DcStreamsImpl;
    if (Value.empty()) {
        WriteElementCode(CodeEmptyString);
        return;
    }
    // The length field has at most 4 bytes.
    if (Value.size() > UINT32_MAX) throw EWriteError(SWriteError);
    const auto Length = static_cast<uint32_t>(Value.size());
    const int Bytes = std::max(1, (SignificantBits(Length) + 7) / 8);
    WriteElementCode(static_cast<uint8_t>(CodeEmptyString + Bytes));
    WriteLow(*this, Length, Bytes);
    WriteBuffer(Value.data(), static_cast<int64_t>(Value.size()));
}
