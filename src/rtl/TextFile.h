// Line-oriented text files in the manner of the program's settings files.
//
// Writing: one value per line, each line ended by CR LF. Integers are written in decimal,
// Booleans as "TRUE" or "FALSE", reals in the 23-character exponential form (a blank or a
// minus sign, one digit, a point, 14 digits, "E", the exponent's sign and four digits:
// 2.2 is " 2.20000000000000E+0000"). The file is replaced atomically at Close; a writer
// destroyed without Close leaves the old file as it was.
//
// Reading: lines end with LF or CR LF. A string is the rest of the current line. A number is
// the first blank-delimited token from the current position, skipping blanks and empty lines
// before it; the rest of its line is skipped. At the end of the file a number reads 0 and a
// string reads "". A token that is not a number raises EInOutError with code 106.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The error code of a token that is not a number.
inline constexpr int InOutInvalidNumericFormat = 106;

// The real in the 23-character exponential form, whatever the C locale. Infinities and NaN are
// written as "+Inf", "-Inf" and "Nan" right-aligned in 23 characters; the reader refuses them.
std::string FloatToTextFileStr(double Value);

class TTextFileWriter {
public:
    // Nothing touches the disk before Close.
    explicit TTextFileWriter(std::string FileName);
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    void WriteLn();
    void WriteLn(std::string_view S);
    void WriteLn(const std::string& S) { WriteLn(std::string_view(S)); }
    void WriteLn(const char* S) { WriteLn(std::string_view(S)); }
    void WriteLn(int32_t Value);
    void WriteLn(int64_t Value);
    void WriteLn(bool Value);
    void WriteLn(double Value);

    // Replaces the file atomically with the lines written; raises EInOutError (errno code)
    // when the file cannot be written. A second Close does nothing.
    void Close();
    // The text written so far.
    const std::string& Contents() const { return FBuffer; }

private:
    std::string FFileName;
    std::string FBuffer;
    bool FClosed = false;
};

// The most ReadFileInPieces reads of one file: the program's text files (settings, slide shows,
// lists, texts shown) are far smaller.
inline constexpr int64_t MaxTextFileBytes = int64_t(64) << 20;

// Reads FileName in pieces of 64 KiB, handing each to Piece in order. Only a regular file is
// read, opened without waiting (a FIFO or a link to a device named like a text file cannot hold
// the caller), and at most MaxTextFileBytes of it; anything else, and a file that cannot be
// opened or read, raises EInOutError naming the file and the reason.
void ReadFileInPieces(const std::string& FileName, const std::function<void(std::string_view)>& Piece);
// The whole of FileName, read as ReadFileInPieces reads it (and refusing what it refuses), into
// room made for it at once.
std::string ReadWholeFile(const std::string& FileName);

class TTextFileReader {
public:
    // Reads the whole file; raises EInOutError with the errno code when it cannot be opened.
    explicit TTextFileReader(const std::string& FileName);
    // Reads from Text in memory.
    static TTextFileReader FromText(std::string Text);

    void ReadLn(std::string& S);
    void ReadLn(int32_t& Value);
    void ReadLn(int64_t& Value);
    void ReadLn(double& Value);
    // The line compared without regard to case with "TRUE"; anything else is false.
    void ReadLn(bool& Value);
    // Skips the rest of the current line.
    void ReadLn();

    // True when nothing is left to read.
    bool Eof() const { return FPos >= FText.size(); }

private:
    TTextFileReader() = default;
    // The next blank-delimited token ("" at the end), leaving the position at the next line.
    std::string_view ReadToken();
    std::string_view ReadLine();
    std::string FText;
    size_t FPos = 0;
};
