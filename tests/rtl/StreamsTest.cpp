/*
 * Takes the stream classes through memory, strings, files and a pipe and checks bytes, positions
 * and errors. Reading, writing and copying move the position, so many checks set it first and look
 * at it afterwards. Read may return fewer bytes than asked, while ReadBuffer and CopyFrom raise
 * EReadError when the source ends early. Files are made in the temporary folder of the test.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolder.h"

using StreamsTest = TTempFolderTest;

namespace {

// Leaves the position at the end. It must not start beyond the end, where the negative difference
// would turn into a huge size.
std::string ReadRest(TStream& S) {
    std::string Result(static_cast<size_t>(S.Size() - S.Position()), '\0');
    S.ReadBuffer(Result.data(), static_cast<int64_t>(Result.size()));
    return Result;
}

} // namespace

TEST_F(StreamsTest, MemoryStreamReadWriteSeek) {
    TMemoryStream M;
    M.WriteBuffer("hello world", 11);
    EXPECT_EQ(M.Size(), 11);
    EXPECT_EQ(M.Position(), 11);
    EXPECT_EQ(M.Seek(-5, soFromEnd), 6);
    EXPECT_EQ(ReadRest(M), "world");
    EXPECT_EQ(M.Seek(-11, soFromCurrent), 0);
    M.WriteBuffer("J", 1);
    M.SetPosition(0);
    EXPECT_EQ(ReadRest(M), "Jello world");
    // Cutting the stream to 4 bytes pulls the position back from 11 to the new end.
    M.SetSize(4);
    EXPECT_EQ(M.Position(), 4);
    EXPECT_EQ(std::string(static_cast<const char*>(M.Memory()), 4), "Jell");
    // The position may go past the end; the size grows only with the next write. Bytes 4 and 5 are
    // then filled with zero and "!" lands at 6, which makes 7 bytes.
    M.SetPosition(6);
    M.WriteBuffer("!", 1);
    EXPECT_EQ(M.Size(), 7);
    EXPECT_EQ(static_cast<const char*>(M.Memory())[5], '\0');
    EXPECT_THROW(M.Seek(-1, soFromBeginning), EStreamError);
    M.Clear();
    EXPECT_EQ(M.Size(), 0);
    EXPECT_EQ(M.Position(), 0);
}

TEST_F(StreamsTest, ReadBufferPastTheEndRaises) {
    TStringStream S("abc");
    char Buf[8];
    EXPECT_EQ(S.Read(Buf, 8), 3);
    EXPECT_EQ(S.Read(Buf, 8), 0);
    // Two bytes are left from position 1, so asking for 3 must fail.
    S.SetPosition(1);
    try {
        S.ReadBuffer(Buf, 3);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), "Stream read error");
    }
    S.SetPosition(0);
    EXPECT_THROW(ReadUInt32LE(S), EReadError);

    AtomicWriteFile(Path("ro.bin"), "x");
    // Opened by path alone, a file stream can only be read.
    TFileStream R(Path("ro.bin"));
    EXPECT_THROW(R.WriteBuffer("y", 1), EWriteError);
}

TEST_F(StreamsTest, LittleEndianHelpersRoundTrip) {
    TMemoryStream M;
    WriteInt8(M, -2);
    WriteUInt8(M, 0xFE);
    WriteInt16LE(M, -2);
    WriteUInt16LE(M, 0x1234);
    WriteInt32LE(M, -123456789);
    WriteUInt32LE(M, 0xDEADBEEF);
    WriteInt64LE(M, -1234567890123LL);
    WriteUInt64LE(M, 0x0102030405060708ULL);
    // The fields take 30 bytes in all. Bytes 4 and 5 are the 16-bit 0x1234, low byte first; the
    // last field starts at 22, so its highest bytes, 02 and 01, end up at 28 and 29.
    const auto* B = static_cast<const unsigned char*>(M.Memory());
    EXPECT_EQ(B[4], 0x34);
    EXPECT_EQ(B[5], 0x12);
    EXPECT_EQ(B[28], 0x02);
    EXPECT_EQ(B[29], 0x01);
    M.SetPosition(0);
    EXPECT_EQ(ReadInt8(M), -2);
    EXPECT_EQ(ReadUInt8(M), 0xFE);
    EXPECT_EQ(ReadInt16LE(M), -2);
    EXPECT_EQ(ReadUInt16LE(M), 0x1234);
    EXPECT_EQ(ReadInt32LE(M), -123456789);
    EXPECT_EQ(ReadUInt32LE(M), 0xDEADBEEFu);
    EXPECT_EQ(ReadInt64LE(M), -1234567890123LL);
    EXPECT_EQ(ReadUInt64LE(M), 0x0102030405060708ULL);
}

TEST_F(StreamsTest, FileOpenErrorsNameThePathAndReason) {
    const std::string Missing = Path("missing.bin");
    try {
        TFileStream F(Missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file \"" + Missing + "\". It does not exist.");
    }
}

// A FIFO or a link to a device is refused at once; a text beyond the bound is not loaded.
TEST_F(StreamsTest, FilesThatAreNotFilesAreRefusedWithoutWaiting) {
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here, so a
    // mistake would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("notes.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero.txt"));
    for (const auto& [Name, Kind] : {std::pair{"notes.txt", "a named pipe"}, std::pair{"zero.txt", "a link to a device"}}) {
        try {
            TFileStream F(Path(Name));
            ADD_FAILURE() << Name << " was opened";
        } catch (const EFOpenError& E) {
            EXPECT_EQ(E.Message(), "Cannot open file \"" + Path(Name) + "\". It is " + Kind + ", not a file.");
        }
        TStringList Lines;
        EXPECT_THROW(Lines.LoadFromFile(Path(Name)), EFOpenError) << Name;
    }
    std::ofstream(Path("big.txt")).put('x');
    // Sets the length to one byte over the bound without writing that much data.
    std::filesystem::resize_file(Path("big.txt"), MaxTextFileBytes + 1);
    TStringList Lines;
    EXPECT_THROW(Lines.LoadFromFile(Path("big.txt")), EFOpenError);
}

// Between files the bytes go through the kernel; the positions, the counts and an early end are
// as through memory, and a pipe (which the kernel's file copy does not take) gets them too.
TEST_F(StreamsTest, CopyFromBetweenFilesAndIntoAPipe) {
    std::string Data(300000, '\0');
    // Neighbouring bytes differ by 4 or 5, so a copy that is a few bytes off does not compare
    // equal.
    for (size_t I = 0; I < Data.size(); ++I) Data[I] = static_cast<char>(I * 131 >> 5);
    AtomicWriteFile(Path("source.bin"), Data);
    TFileStream Source(Path("source.bin"));
    {
        // As AtomicWriteFile's writer is given its temporary.
        const int Fd = ::open(Path("copy.bin").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(Fd, 0);
        THandleStream Dest(Fd);
        // A count of 0 copies the whole source from its start, so this position must have no
        // effect.
        Source.SetPosition(1000);
        EXPECT_EQ(Dest.CopyFrom(Source, 0), static_cast<int64_t>(Data.size()));
        EXPECT_EQ(Source.Position(), static_cast<int64_t>(Data.size()));
        Source.SetPosition(7);
        EXPECT_EQ(Dest.CopyFrom(Source, 70000), 70000);
        EXPECT_EQ(Source.Position(), 70007);
        EXPECT_EQ(Dest.Position(), static_cast<int64_t>(Data.size()) + 70000);
        // Only 10 bytes are left of the 20 asked for. The copy raises, but those 10 have been
        // written by then, which is why they end the expected text below.
        Source.SetPosition(static_cast<int64_t>(Data.size()) - 10);
        EXPECT_THROW(Dest.CopyFrom(Source, 20), EReadError);
        ::close(Fd);
    }
    TFileStream Back(Path("copy.bin"));
    EXPECT_EQ(ReadRest(Back), Data + Data.substr(7, 70000) + Data.substr(Data.size() - 10));

    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    {
        THandleStream Into(Pipe[1]);
        Source.SetPosition(0);
        // Nobody reads yet, so the amount has to fit in the pipe's buffer or the copy would wait
        // for ever.
        EXPECT_EQ(Into.CopyFrom(Source, 4096), 4096);
        ::close(Pipe[1]);
    }
    // Room for more than 4096 bytes, so that surplus bytes would show in the count.
    std::string Piped(5000, '\0');
    EXPECT_EQ(::read(Pipe[0], Piped.data(), Piped.size()), 4096);
    ::close(Pipe[0]);
    EXPECT_EQ(Piped.substr(0, 4096), Data.substr(0, 4096));
}

TEST_F(StreamsTest, CopyFromAndMemoryFiles) {
    TStringStream Source("abcdefgh");
    Source.SetPosition(5);
    TMemoryStream M;
    EXPECT_EQ(M.CopyFrom(Source, 0), 8);
    Source.SetPosition(2);
    EXPECT_EQ(M.CopyFrom(Source, 3), 3);
    M.SetPosition(0);
    EXPECT_EQ(ReadRest(M), "abcdefghcde");
    // From position 6 two bytes are left. Unlike the copy between files, this failing one adds
    // nothing to M, as the file saved next shows.
    Source.SetPosition(6);
    EXPECT_THROW(M.CopyFrom(Source, 5), EReadError);

    const std::string File = Path("memory.bin");
    M.SaveToFile(File);
    TMemoryStream Back;
    Back.LoadFromFile(File);
    EXPECT_EQ(Back.Position(), 0);
    EXPECT_EQ(ReadRest(Back), "abcdefghcde");
    TStringStream Out;
    // Back stands at its end after ReadRest, yet the whole contents are saved, not just what
    // follows the position.
    Back.SaveToStream(Out);
    EXPECT_EQ(Out.DataString(), "abcdefghcde");
}
