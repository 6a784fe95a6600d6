// Buffered readers and writers of the Dc containers' binary element format.
//
// An element is one code byte followed by its payload (multi-byte values little-endian):
//   1, 4, 7, 10    negative integer in 1, 2, 3, 4 bytes (upper bytes filled with ones)
//   2, 5, 8, 11    non-negative integer whose top bit in 1, 2, 3, 4 bytes is clear
//   3, 6, 9, 12    non-negative integer that needs every bit of 1, 2, 3, 4 bytes
//   29             empty string
//   30 .. 33       string: its length in 1 .. 4 bytes, then the bytes
//   34             empty string (read only)
// Malformed input raises EReadError: "Invalid Element Type" for a code the read does not
// accept, "Stream read error" when the stream ends early.
#pragma once

#include "rtl/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class TStream;

class TDcFiler : public TObject {
public:
    // Allocates a buffer of ABufferSize bytes (at least 1) over AStream (not owned).
    TDcFiler(TStream& AStream, int32_t ABufferSize);
    TDcFiler(const TDcFiler&) = delete;
    TDcFiler& operator=(const TDcFiler&) = delete;
    const char* ClassName() const override { return "TDcFiler"; }

    TStream& Stream() const { return FStream; }
    int32_t BufferSize() const { return FBufferSize; }

protected:
    TStream& FStream;
    std::unique_ptr<uint8_t[]> FBuffer;
    int32_t FBufferSize;
    int32_t FPosition = 0;  // index of the next byte in the buffer
    int32_t FBufferEnd = 0; // reader: bytes held; writer: bytes to write at the next flush
};

class TDcReader : public TDcFiler {
public:
    using TDcFiler::TDcFiler;
    // Moves the stream back by the bytes buffered but not consumed, so the stream stands right
    // after the last byte read.
    ~TDcReader() override;
    const char* ClassName() const override { return "TDcReader"; }

    // Copies Count bytes, refilling the buffer whenever it is used up.
    void ReadBuffer(void* Dest, int64_t Count);
    // Reads up to BufferSize bytes from the stream; raises "Stream read error" when it gives none.
    void FillBuffer();

    virtual uint8_t ReadElementCode() = 0;
    virtual std::string ReadString() = 0;
    virtual uint32_t ReadCardinal() = 0;
    virtual int32_t ReadInteger() = 0;
};

class TDcWriter : public TDcFiler {
public:
    using TDcFiler::TDcFiler;
    // Flushes what is buffered; a failure of that flush is swallowed.
    ~TDcWriter() override;
    const char* ClassName() const override { return "TDcWriter"; }

    // Copies Count bytes into the buffer, flushing whenever it is full.
    void WriteBuffer(const void* Source, int64_t Count);
    // Writes the buffered bytes to the stream and empties the buffer.
    void FlushBuffer();

    virtual void WriteElementCode(uint8_t Code) = 0;
    virtual void WriteString(const std::string& Value) = 0;
    virtual void WriteCardinal(uint32_t Value) = 0;
    virtual void WriteInteger(int32_t Value) = 0;
};

class TDcBinaryReader : public TDcReader {
public:
    using TDcReader::TDcReader;
    const char* ClassName() const override { return "TDcBinaryReader"; }

    uint8_t ReadElementCode() override;
    // Codes 29 to 34. The bytes are read in pieces, so a length larger than what the stream
    // holds ends in "Stream read error" before it is allocated.
    std::string ReadString() override;
    // Codes 2, 3, 5, 6, 8, 9, 11, 12.
    uint32_t ReadCardinal() override;
    // Codes 1 to 11.
    int32_t ReadInteger() override;
};

class TDcBinaryWriter : public TDcWriter {
public:
    using TDcWriter::TDcWriter;
    const char* ClassName() const override { return "TDcBinaryWriter"; }

    void WriteElementCode(uint8_t Code) override;
    // Code 29 for the empty string, otherwise 30 to 33 with the fewest length bytes.
    void WriteString(const std::string& Value) override;
    // The smallest integer element that holds the value.
    void WriteCardinal(uint32_t Value) override;
    void WriteInteger(int32_t Value) override;
};
