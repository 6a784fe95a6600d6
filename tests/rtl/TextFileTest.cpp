/*
 * Checks the reader and writer of line-based text files: the fixed form of real numbers, line
 * ends, typed reads, error codes and which files are refused. The writer puts its file in place at
 * Close, and the reader takes a string, number or boolean per ReadLn, so values must be read in
 * the order they were written. Failures arrive as EInOutError. Tests that write files use the
 * temporary folder fixture; many reader tests take their text from memory instead.
 */
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/TextFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "TempFolder.h"

using TextFileTest = TTempFolderTest;

TEST(TextFileFormatTest, RealsInTheTwentyThreeCharacterForm) {
    // The width is 1 for the sign or blank, 1 digit, the point, 14 decimals, "E", the exponent's
    // sign and 4 digits, 23 in all. The largest double ends in 231 and not 232, because rounded up
    // it would be out of range and could not be read back. 9.999999999999999 has sixteen digits
    // and rounds up to the next power of ten.
    const struct {
        double Value;
        const char* Text;
    } Cases[] = {
        {2.2, " 2.20000000000000E+0000"},
        {-2.2, "-2.20000000000000E+0000"},
        {0.0, " 0.00000000000000E+0000"},
        {1.0, " 1.00000000000000E+0000"},
        {123456.789, " 1.23456789000000E+0005"},
        {0.001, " 1.00000000000000E-0003"},
        {-1.5e-300, "-1.50000000000000E-0300"},
        {1.7976931348623157e308, " 1.79769313486231E+0308"},
        {-1.7976931348623157e308, "-1.79769313486231E+0308"},
        {4.9406564584124654e-324, " 4.94065645841247E-0324"},
        {9.999999999999999, " 1.00000000000000E+0001"},
    };
    for (const auto& C : Cases) {
        const std::string Text = FloatToTextFileStr(C.Value);
        EXPECT_EQ(Text, C.Text);
        EXPECT_EQ(Text.size(), 23u);
        // Reading the text back gives the value the text stands for.
        auto Reader = TTextFileReader::FromText(Text + "\r\n");
        double Back = -1;
        Reader.ReadLn(Back);
        // Compared with the value of the text, not with C.Value, because fifteen digits cannot
        // hold every double exactly.
        EXPECT_EQ(Back, std::strtod(C.Text, nullptr)) << C.Text;
    }
}

TEST(TextFileFormatTest, IndependentOfTheCLocale) {
    // The locale belongs to the whole process, so the destructor puts it back on the early way out
    // through the skip too. The name is copied into a string because a later setlocale call may
    // overwrite the one returned.
    struct TRestoreLocale {
        std::string Old = std::setlocale(LC_NUMERIC, nullptr);
        ~TRestoreLocale() { std::setlocale(LC_NUMERIC, Old.c_str()); }
    } Restore;
    // setlocale returns null and changes nothing when a locale is not installed, so the second
    // name is tried when the first fails.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(FloatToTextFileStr(2.2), " 2.20000000000000E+0000");
    auto Reader = TTextFileReader::FromText("2.5\r\n");
    double Value = 0;
    Reader.ReadLn(Value);
    EXPECT_EQ(Value, 2.5);
}

TEST_F(TextFileTest, WriterWritesLinesWithCrLfAtClose) {
    const std::string File = Path("Options.INI");
    TTextFileWriter W(File);
    W.WriteLn("/home/pictures");
    W.WriteLn(std::string());
    W.WriteLn(85);
    W.WriteLn(int64_t{-16777211});
    W.WriteLn(2.2);
    W.WriteLn(true);
    W.WriteLn(false);
    W.WriteLn();
    // Up to here nothing stands under the final name, so nobody can read a half-written file
    // there.
    EXPECT_FALSE(FileExists(File));
    W.Close();
    EXPECT_EQ(Slurp(File),
              "/home/pictures\r\n\r\n85\r\n-16777211\r\n 2.20000000000000E+0000\r\nTRUE\r\nFALSE\r\n\r\n");
    // A second Close must neither raise nor write again, and the single entry shows that no
    // temporary file stays behind.
    W.Close();
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(TextFileTest, WriterDroppedBeforeCloseKeepsTheOldFile) {
    const std::string File = Path("Colors.Ini");
    AtomicWriteFile(File, "old\r\n");
    {
        // The inner block destroys the writer without a Close. Its line is lost and the old file
        // stays whole.
        TTextFileWriter W(File);
        W.WriteLn(1);
    }
    EXPECT_EQ(Slurp(File), "old\r\n");
}

TEST_F(TextFileTest, WriterCloseFailureRaisesInOutError) {
    // Making the writer does not raise, even though the folder is missing; the error comes at
    // Close, so callers must be ready for it there.
    TTextFileWriter W(Path("no/folder/file.ini"));
    W.WriteLn(1);
    try {
        W.Close();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.ErrorCode, ENOENT);
    }
}

TEST(TextFileReaderTest, LinesEndWithLfOrCrLf) {
    for (const char* Text : {"first\r\nsecond\r\n", "first\nsecond\n", "first\r\nsecond", "first\nsecond"}) {
        auto R = TTextFileReader::FromText(Text);
        std::string A, B, C;
        EXPECT_FALSE(R.Eof());
        R.ReadLn(A);
        R.ReadLn(B);
        EXPECT_TRUE(R.Eof());
        // Reading past the end gives an empty text and does not raise. Eof is true as soon as the
        // last line is taken, with or without a line end after it.
        R.ReadLn(C);
        EXPECT_EQ(A, "first");
        EXPECT_EQ(B, "second");
        EXPECT_EQ(C, "");
    }
}

TEST(TextFileReaderTest, NumbersAreTheFirstTokenOfTheirLine) {
    // Reading a number skips empty and blank lines, takes the first token and drops the rest of
    // its line. So 85 leaves its words behind, -8 is found two lines further on, and after the two
    // reals the reader stands at the start of "next line".
    auto R = TTextFileReader::FromText(
        "  85 rest is ignored\r\n\r\n   \r\n\t-8\r\n2.2\n 2.20000000000000E+0000\nnext line\n");
    int32_t A = -1, B = -1;
    double X = 0, Y = 0;
    std::string S;
    R.ReadLn(A);
    R.ReadLn(B);
    R.ReadLn(X);
    R.ReadLn(Y);
    R.ReadLn(S);
    EXPECT_EQ(A, 85);
    EXPECT_EQ(B, -8);
    EXPECT_EQ(X, 2.2);
    EXPECT_EQ(Y, 2.2);
    EXPECT_EQ(S, "next line");
}

TEST(TextFileReaderTest, EndOfFileReadsZeroAndEmpty) {
    // The second read skips the line of blanks, meets the end and gives 0. The variables start
    // with other values than those expected, so a read that left one alone would show.
    auto R = TTextFileReader::FromText("7\r\n  \r\n");
    int32_t A = -1, B = -1;
    int64_t C = -1;
    double D = -1;
    bool E = true;
    std::string S = "x";
    R.ReadLn(A);
    R.ReadLn(B);
    R.ReadLn(C);
    R.ReadLn(D);
    R.ReadLn(E);
    R.ReadLn(S);
    EXPECT_EQ(A, 7);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(C, 0);
    EXPECT_EQ(D, 0.0);
    EXPECT_FALSE(E);
    EXPECT_EQ(S, "");
    EXPECT_TRUE(R.Eof());
}

TEST(TextFileReaderTest, BooleansCompareTheLineWithTrue) {
    // The whole line is compared, ignoring case, so a leading blank already makes it false.
    // Anything other than "true" is false and not an error.
    const struct {
        const char* Line;
        bool Value;
    } Cases[] = {{"TRUE", true}, {"true", true}, {"True", true},   {"FALSE", false},
                 {"1", false},   {"yes", false}, {" TRUE", false}, {"", false}};
    for (const auto& C : Cases) {
        auto R = TTextFileReader::FromText(std::string(C.Line) + "\r\n");
        // Starts as the opposite of what is expected, so a read that does nothing fails the check.
        bool V = !C.Value;
        R.ReadLn(V);
        EXPECT_EQ(V, C.Value) << C.Line;
    }
}

TEST(TextFileReaderTest, BadNumbersRaiseCode106) {
    // The type of Value picks the ReadLn overload, and its content does not matter. A result of 0
    // means that nothing was raised.
    const auto Code = [](const char* Text, auto Value) {
        auto R = TTextFileReader::FromText(Text);
        try {
            R.ReadLn(Value);
            return 0;
        } catch (const EInOutError& E) {
            return E.ErrorCode;
        }
    };
    for (const char* Text : {"abc", "12x", "2,5", "inf", "nan", "1e", "--1", "0x1p3", "."})
        EXPECT_EQ(Code(Text, double{}), 106) << Text;
    for (const char* Text : {"abc", "12x", "2.5", "99999999999", "1e3", "+"})
        EXPECT_EQ(Code(Text, int32_t{}), 106) << Text;
    // The same digits that overflow 32 bits fit 64. Below, the "x" after a blank is the ignored
    // rest of the line, while in "12x" it is part of the token and an error.
    EXPECT_EQ(Code("99999999999", int64_t{}), 0);
    EXPECT_EQ(Code("+5 x", int32_t{}), 0);
}

TEST_F(TextFileTest, ReaderOpensFilesAndReportsErrno) {
    const std::string File = Path("FldrList.Ini");
    AtomicWriteFile(File, "/a - All - 0\r\n\r\n/b - Jpeg - 3\r\n");
    TTextFileReader R(File);
    std::vector<std::string> Lines;
    // Eof has to be asked before each read: at the end ReadLn would go on giving empty texts,
    // which look just like the empty line in the middle of this file.
    while (!R.Eof()) {
        std::string S;
        R.ReadLn(S);
        Lines.push_back(S);
    }
    EXPECT_EQ(Lines, (std::vector<std::string>{"/a - All - 0", "", "/b - Jpeg - 3"}));
    try {
        // The reader reports a missing file when it is made, unlike the writer, which waits until
        // Close.
        TTextFileReader Missing(Path("missing.ini"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& E) {
        EXPECT_EQ(E.ErrorCode, ENOENT);
    }
}

// A FIFO, a link to a device and a file beyond the size bound named like list files are
// refused at once with a message naming them; none of them holds the reader.
TEST_F(TextFileTest, OnlyRegularFilesWithinTheBoundAreRead) {
    // A plain open would wait on the FIFO until some writer came, and reading /dev/zero would not
    // come to an end.
    ASSERT_EQ(::mkfifo(Path("show.sld").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Path("zero.lst"));
    std::filesystem::create_directory(Path("folder.lst"));
    std::ofstream(Path("big.lst")).put('x');
    // One byte past the bound is the smallest size that must be refused. Resizing gets there
    // without the test writing all those bytes.
    std::filesystem::resize_file(Path("big.lst"), MaxTextFileBytes + 1);
    // Counts the process's open descriptors. Walking the folder opens one more, but it does so in
    // both counts and cancels out.
    const auto OpenFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    const auto OpenBefore = OpenFiles();
    for (const char* Name : {"show.sld", "zero.lst", "folder.lst", "big.lst"}) {
        size_t Read = 0;
        try {
            ReadFileInPieces(Path(Name), [&Read](std::string_view Piece) { Read += Piece.size(); });
            ADD_FAILURE() << Name << " was read";
        } catch (const EInOutError& E) {
            EXPECT_NE(std::string(E.what()).find(Path(Name)), std::string::npos) << E.what();
        }
        // The refusal must come before the first piece is handed over, so that a caller has not
        // worked on half a file.
        EXPECT_EQ(Read, 0u) << Name;
        EXPECT_THROW(TTextFileReader Reader(Path(Name)), EInOutError) << Name;
    }
    // Nothing refused stays open.
    EXPECT_EQ(OpenFiles(), OpenBefore);
}

// A file longer than its size said when it was opened (a file still being written, or one of
// the kernel's, which say 0) is read to its end.
TEST(ReadWholeFileTest, ReadsPastTheSizeSeenAtOpening) {
    std::ifstream In("/proc/self/mountinfo", std::ios::binary);
    const std::string Expected((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // An empty text here would let a reader that returns nothing pass, so the test stops at this
    // point.
    ASSERT_FALSE(Expected.empty());
    EXPECT_EQ(ReadWholeFile("/proc/self/mountinfo"), Expected);
}

TEST_F(TextFileTest, WrittenSettingsReadBack) {
    const std::string File = Path("round.ini");
    TTextFileWriter W(File);
    // The double blank and the one at the end must survive, since a string takes its line whole.
    // 0.1 fits the fifteen digits written, so it can be compared exactly.
    W.WriteLn("path with  blanks ");
    W.WriteLn(-16777211);
    W.WriteLn(0.1);
    W.WriteLn(true);
    W.Close();
    TTextFileReader R(File);
    std::string S;
    int32_t I;
    double D;
    bool B;
    R.ReadLn(S);
    R.ReadLn(I);
    R.ReadLn(D);
    R.ReadLn(B);
    EXPECT_EQ(S, "path with  blanks ");
    EXPECT_EQ(I, -16777211);
    EXPECT_EQ(D, 0.1);
    EXPECT_TRUE(B);
}
