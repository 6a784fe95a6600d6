/*
 * Moves bytes through file descriptors or memory behind one interface. The descendants supply
 * Read, Write and Seek, where a read or write may stop short; ReadBuffer and WriteBuffer repeat
 * them until the full count has passed, or raise. CopyFrom, the loading and saving of memory
 * streams and the little-endian helpers build on those two. Reads, writes and seeks share one
 * position: the kernel's file offset for a descriptor, FPosition for memory, so the order of calls
 * decides which bytes are touched.
 */
#include "rtl/Streams.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SystemErrors.h"
#include "rtl/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Copies up to Count bytes from From's position to To's inside the kernel (no trip through this
// process's memory; a copy-on-write file system shares the blocks); returns how many it copied.
// It stops early where the kernel cannot go on (not two regular files, a file opened to append,
// an error, the source's end): the caller copies the rest through memory, which meets the same
// error or end and reports it.
int64_t CopyInKernel(int From, int To, int64_t Count) {
    int64_t Done = 0;
    while (Done < Count) {
        // Null offsets make the kernel use and advance both descriptors' own positions, so the
        // caller can go on where this stops. The cap of 1 GiB keeps a request within size_t and
        // ssize_t even at 32 bits.
        const ssize_t N = ::copy_file_range(From, nullptr, To, nullptr,
                                            static_cast<size_t>(std::min<int64_t>(Count - Done, 1 << 30)), 0);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += N;
    }
    return Done;
}

} // namespace

// Finds the size by seeking, so the stream must be able to seek; the old position is put back so
// that the caller can read on.
int64_t TStream::Size() {
    const int64_t Pos = Seek(0, soFromCurrent);
    const int64_t Result = Seek(0, soFromEnd);
    Seek(Pos, soFromBeginning);
    return Result;
}

// One Read may give fewer bytes than asked, as a pipe does, hence the loop. When this raises, the
// bytes read so far are in Buffer and the position has moved past them.
void TStream::ReadBuffer(void* Buffer, int64_t Count) {
    auto* P = static_cast<char*>(Buffer);
    while (Count > 0) {
        const int64_t N = Read(P, Count);
        if (N <= 0) throw EReadError(SReadError);
        P += N;
        Count -= N;
    }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
    const auto* P = static_cast<const char*>(Buffer);
    while (Count > 0) {
        const int64_t N = Write(P, Count);
        if (N <= 0) throw EWriteError(SWriteError);
        P += N;
        Count -= N;
    }
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    if (Count < 0) return 0;
    const int64_t Result = Count;
    const auto* From = dynamic_cast<const THandleStream*>(&Source);
    const auto* To = dynamic_cast<const THandleStream*>(this);
    // TFileStream counts as a THandleStream here too. What the kernel leaves uncopied stays in
    // Count for the loop below.
    if (From && To) Count -= CopyInKernel(From->Handle(), To->Handle(), Count);
    if (Count == 0) return Result;
    constexpr int64_t ChunkSize = 64 * 1024;
    std::string Chunk(static_cast<size_t>(std::min(Count, ChunkSize)), '\0');
    // 150000 bytes go as 65536, 65536 and 18928. ReadBuffer and WriteBuffer raise on a shortfall,
    // so leaving the loop means that all of Result was copied.
    while (Count > 0) {
        const int64_t N = std::min(Count, ChunkSize);
        Source.ReadBuffer(Chunk.data(), N);
        WriteBuffer(Chunk.data(), N);
        Count -= N;
    }
    return Result;
}

// --- THandleStream ---

int64_t THandleStream::Read(void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    ssize_t N;
    do
        N = ::read(FHandle, Buffer, static_cast<size_t>(Count));
    while (N < 0 && errno == EINTR);
    // An error gives 0, as the end does; ReadBuffer turns both into EReadError.
    return N < 0 ? 0 : N;
}

int64_t THandleStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    ssize_t N;
    do
        N = ::write(FHandle, Buffer, static_cast<size_t>(Count));
    while (N < 0 && errno == EINTR);
    return N < 0 ? 0 : N;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int Whence = Origin == soFromBeginning ? SEEK_SET : Origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    const off_t Result = ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
    if (Result < 0)
        throw EStreamError(
            Format("The file cannot be read at the place asked for. %s", {SystemErrorSentence(errno)}));
    return Result;
}

// A regular file's size is asked of the file itself rather than found by seeking to its end
// and back.
int64_t THandleStream::Size() {
    struct stat St {};
    if (::fstat(FHandle, &St) == 0 && S_ISREG(St.st_mode)) return St.st_size;
    return TStream::Size();
}

void THandleStream::SetSize(int64_t NewSize) {
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EWriteError(Format("The file cannot be written. %s", {SystemErrorSentence(errno)}));
    // ftruncate leaves the file offset alone. Cut to 40 bytes with the position at 70, the file
    // would get a gap of zeros at the next write, so the position moves to 40.
    if (Position() > NewSize) SetPosition(NewSize);
}

// --- TFileStream ---

TFileStream::TFileStream(const std::string& AFileName) : THandleStream(-1), FFileName(AFileName) {
    // The base starts with -1, so FHandle holds no descriptor until the open has succeeded; when
    // this constructor raises, the destructor does not run.
    TUserFile File(AFileName);
    if (!File.Ok())
        throw EFOpenError(Format(SFOpenError, {AFileName, File.NotAFile() ? "It is " + File.Kind() + ", not a file."
                                                                          : SystemErrorSentence(File.Error())}));
    FHandle = File.Release();
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// --- TMemoryStream ---

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    // Negative when the position lies past the end; the read then gives 0.
    const int64_t Available = Size() - FPosition;
    const int64_t N = std::min(Count, Available);
    if (N <= 0) return 0;
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    const int64_t End = FPosition + Count;
    // A write within the contents overwrites them. With 4 bytes held, position 10 and Count 5, the
    // size becomes 15. The resize may move the block, so data() is taken after it.
    if (End > Size()) FData.resize(static_cast<size_t>(End));
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = End;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    const int64_t Base = Origin == soFromBeginning ? 0 : Origin == soFromCurrent ? FPosition : Size();
    const int64_t NewPos = Base + Offset;
    if (NewPos < 0) throw EStreamError("Stream seek error. Invalid argument");
    // A position past the end is allowed; writing there fills the gap with zeros.
    FPosition = NewPos;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) throw EWriteError(SWriteError);
    FData.resize(static_cast<size_t>(NewSize));
    FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear() {
    FData.clear();
    FData.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
    Stream.SetPosition(0);
    const int64_t N = Stream.Size();
    // A separate string takes the data, so that a read that raises leaves the old contents and
    // position as they were.
    std::string Data(static_cast<size_t>(N), '\0');
    Stream.ReadBuffer(Data.data(), N);
    FData = std::move(Data);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream Stream(FileName);
    LoadFromStream(Stream);
}

void TMemoryStream::SaveToStream(TStream& Stream) const {
    // Starts at the first byte whatever FPosition is; Stream receives the bytes at its own
    // position.
    Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
    AtomicWriteFile(FileName, FData);
}

TStringStream::TStringStream(std::string_view AString) {
    // FPosition stays 0, so writing overwrites AString from its start rather than appending.
    FData = AString;
}

// --- little-endian helpers ---

namespace StreamsImpl {

template <class T> T ReadLE(TStream& S) {
    unsigned char B[sizeof(T)];
    S.ReadBuffer(B, sizeof(T));
    uint64_t V = 0;
    // The first byte is the lowest, whatever the machine's own order: 34 12 in hexadecimal gives
    // 0x1234. The cast to T brings the sign back, so FF FF read as int16_t is -1.
    for (size_t I = 0; I < sizeof(T); ++I)
        V |= static_cast<uint64_t>(B[I]) << (8 * I);
    return static_cast<T>(V);
}

template <class T> void WriteLE(TStream& S, T Value) {
    unsigned char B[sizeof(T)];
    // A negative Value widens with its sign bits, and the low sizeof(T) bytes are written: int16_t
    // -2 gives FE FF.
    const auto V = static_cast<uint64_t>(Value);
    for (size_t I = 0; I < sizeof(T); ++I)
        B[I] = static_cast<unsigned char>(V >> (8 * I));
    S.WriteBuffer(B, sizeof(T));
}

} // namespace StreamsImpl

int8_t ReadInt8(TStream& S) {
    return StreamsImpl::ReadLE<int8_t>(S);
}
uint8_t ReadUInt8(TStream& S) {
    return StreamsImpl::ReadLE<uint8_t>(S);
}
int16_t ReadInt16LE(TStream& S) {
    return StreamsImpl::ReadLE<int16_t>(S);
}
uint16_t ReadUInt16LE(TStream& S) {
    return StreamsImpl::ReadLE<uint16_t>(S);
}
int32_t ReadInt32LE(TStream& S) {
    return StreamsImpl::ReadLE<int32_t>(S);
}
uint32_t ReadUInt32LE(TStream& S) {
    return StreamsImpl::ReadLE<uint32_t>(S);
}
int64_t ReadInt64LE(TStream& S) {
    return StreamsImpl::ReadLE<int64_t>(S);
}
uint64_t ReadUInt64LE(TStream& S) {
    return StreamsImpl::ReadLE<uint64_t>(S);
}

// T is deduced from Value, so the parameter's type in each of these writers fixes how many bytes
// go out.
void WriteInt8(TStream& S, int8_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteUInt8(TStream& S, uint8_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteInt16LE(TStream& S, int16_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteUInt16LE(TStream& S, uint16_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteInt32LE(TStream& S, int32_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteUInt32LE(TStream& S, uint32_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteInt64LE(TStream& S, int64_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
void WriteUInt64LE(TStream& S, uint64_t Value) {
    StreamsImpl::WriteLE(S, Value);
}
