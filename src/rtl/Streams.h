// Byte streams: the abstract TStream with 64-bit positions, streams over file handles and
// files, memory and string streams, and little-endian integer helpers.
#pragma once

#include "rtl/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream : public TObject {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    const char* ClassName() const override { return "TStream"; }

    // Reads up to Count bytes; returns how many were read (0 at the end).
    virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    // Writes up to Count bytes; returns how many were written.
    virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // Moves the position; returns the new position from the beginning.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
    // Sets the size of the stream (truncates or extends).
    virtual void SetSize(int64_t NewSize) = 0;
    virtual int64_t Size();

    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soFromBeginning); }

    // Read exactly Count bytes, or raise EReadError ("Stream read error").
    void ReadBuffer(void* Buffer, int64_t Count);
    // Write exactly Count bytes, or raise EWriteError ("Stream write error").
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source's current position (Count 0: Source from its beginning
    // to its end); returns the number of bytes copied. Raises EReadError when Source ends early.
    int64_t CopyFrom(TStream& Source, int64_t Count);
};

// A stream over an open file descriptor. The handle is not closed by this class.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}
    const char* ClassName() const override { return "THandleStream"; }

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    int64_t Size() override;
    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A stream that reads a named file, opened as every file the user may have named is (TUserFile,
// UserFile.h): a FIFO, a socket or a device is refused without waiting for it. Raises EFOpenError
// ("Cannot open file ...") with the path and the system's reason or the kind refused. Files are
// written through AtomicWriteFile (FileUtils.h) alone, so no stream writes a named file.
class TFileStream : public THandleStream {
public:
    explicit TFileStream(const std::string& AFileName);
    ~TFileStream() override;
    const char* ClassName() const override { return "TFileStream"; }
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
};

// A stream over a block of memory that grows as it is written.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    const char* ClassName() const override { return "TMemoryStream"; }

    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(int64_t NewSize) override;
    int64_t Size() override { return static_cast<int64_t>(FData.size()); }

    // The stream's bytes (valid until the next write or size change).
    void* Memory() { return FData.data(); }
    const void* Memory() const { return FData.data(); }
    // Empties the stream.
    void Clear();
    // Replaces the contents with the whole of Stream / the file; position 0.
    void LoadFromStream(TStream& Stream);
    void LoadFromFile(const std::string& FileName);
    // Writes the whole contents; SaveToFile replaces the file atomically.
    void SaveToStream(TStream& Stream) const;
    void SaveToFile(const std::string& FileName) const;

protected:
    std::string FData;
    int64_t FPosition = 0;
};

// A memory stream whose contents are read and set as a string.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(std::string_view AString = {});
    const char* ClassName() const override { return "TStringStream"; }
    const std::string& DataString() const { return FData; }
};

// Little-endian integer helpers; reads raise EReadError at the end of the stream.
int8_t ReadInt8(TStream& S);
uint8_t ReadUInt8(TStream& S);
int16_t ReadInt16LE(TStream& S);
uint16_t ReadUInt16LE(TStream& S);
int32_t ReadInt32LE(TStream& S);
uint32_t ReadUInt32LE(TStream& S);
int64_t ReadInt64LE(TStream& S);
uint64_t ReadUInt64LE(TStream& S);

void WriteInt8(TStream& S, int8_t Value);
void WriteUInt8(TStream& S, uint8_t Value);
void WriteInt16LE(TStream& S, int16_t Value);
void WriteUInt16LE(TStream& S, uint16_t Value);
void WriteInt32LE(TStream& S, int32_t Value);
void WriteUInt32LE(TStream& S, uint32_t Value);
void WriteInt64LE(TStream& S, int64_t Value);
void WriteUInt64LE(TStream& S, uint64_t Value);
