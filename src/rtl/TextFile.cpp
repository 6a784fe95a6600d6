#include "rtl/TextFile.h"

#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "rtl/SystemErrors.h"
#include "rtl/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace TextFileImpl {

bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

[[noreturn]] void RaiseInvalidNumber(std::string_view Token) {
    throw EInOutError(Format("Invalid numeric format: '%s'", {Token}), InOutInvalidNumericFormat);
}

// Only plain decimal reals are numbers here: no infinities, NaNs or hexadecimal forms.
bool IsDecimalReal(std::string_view Token) {
    bool Digit = false;
    for (char C : Token) {
        if (C >= '0' && C <= '9')
            Digit = true;
        else if (C != '+' && C != '-' && C != '.' && C != 'e' && C != 'E')
            return false;
    }
    return Digit;
}

} // namespace TextFileImpl

std::string FloatToTextFileStr(double Value) {
    if (!std::isfinite(Value)) {
        char Out[32];
        std::snprintf(Out, sizeof Out, "%23s", std::isnan(Value) ? "Nan" : Value < 0 ? "-Inf" : "+Inf");
        return Out;
    }
    // to_chars does not depend on the C locale: "-d.ddddddddddddddeSxx", two or three exponent digits.
    char Buf[64];
    const char* End = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::scientific, 14).ptr;
    // Next to the largest double, 15 rounded digits would read back as infinity; the largest
    // 15-digit value below it is written instead.
    double Back;
    if (std::from_chars(Buf, End, Back).ec == std::errc::result_out_of_range) {
        const std::string_view Largest = Value < 0 ? "-1.79769313486231e+308" : "1.79769313486231e+308";
        End = std::copy(Largest.begin(), Largest.end(), Buf);
    }
    const std::string_view Text(Buf, static_cast<size_t>(End - Buf));
    const bool Negative = Text.front() == '-';
    const size_t E = Text.find('e');
    int Exponent = 0;
    std::from_chars(Text.data() + E + 2, End, Exponent);
    char Digits[8];
    std::snprintf(Digits, sizeof Digits, "%04d", Exponent);
    std::string Result(1, Negative ? '-' : ' ');
    Result += Text.substr(Negative ? 1 : 0, E - (Negative ? 1 : 0));
    Result += 'E';
    Result += Text[E + 1];
    Result += Digits;
    return Result;
}

// --- TTextFileWriter ---

TTextFileWriter::TTextFileWriter(std::string FileName) : FFileName(std::move(FileName)) {}

void TTextFileWriter::WriteLn() {
    FBuffer += "\r\n";
}

void TTextFileWriter::WriteLn(std::string_view S) {
    FBuffer += S;
    FBuffer += "\r\n";
}

void TTextFileWriter::WriteLn(int32_t Value) {
    WriteLn(IntToStr(Value));
}

void TTextFileWriter::WriteLn(int64_t Value) {
    WriteLn(IntToStr(Value));
}

void TTextFileWriter::WriteLn(bool Value) {
    WriteLn(Value ? "TRUE" : "FALSE");
}

void TTextFileWriter::WriteLn(double Value) {
    WriteLn(FloatToTextFileStr(Value));
}

void TTextFileWriter::Close() {
    if (FClosed) return;
    AtomicWriteFile(FFileName, FBuffer);
    FClosed = true;
}

// --- TTextFileReader ---

namespace TextFileImpl {

// A file opened for reading as the text readers read it; closed when it goes.
class TReadFile {
public:
    // Opened as every file the user may have named is: a FIFO named like a text file cannot hold
    // the caller. Only a regular file of at most MaxTextFileBytes is taken.
    explicit TReadFile(const std::string& FileName) : FName(FileName) {
        TUserFile File(FileName);
        if (!File.Ok()) throw EInOutError(File.Problem(), File.Error());
        if (File.Size() > MaxTextFileBytes) FailTooLarge();
        FSize = File.Size();
        FFd = File.Release();
    }
    ~TReadFile() { ::close(FFd); }
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    // The size as the file was opened (it may still change while it is read).
    int64_t Size() const { return FSize; }

    // Reads up to Room bytes into Buffer; 0 at the end of the file.
    size_t Read(char* Buffer, size_t Room) {
        for (;;) {
            const ssize_t N = ::read(FFd, Buffer, Room);
            if (N < 0 && errno == EINTR) continue;
            if (N < 0) Fail(SystemErrorSentence(errno), errno);
            // Counted as it is read: the file may grow after it was looked at.
            FTotal += N;
            if (FTotal > MaxTextFileBytes) FailTooLarge();
            return static_cast<size_t>(N);
        }
    }

private:
    [[noreturn]] void Fail(const std::string& Why, int Code) {
        throw EInOutError(Format("Cannot read file \"%s\". %s", {FName, Why}), Code);
    }
    [[noreturn]] void FailTooLarge() {
        Fail(Format("It is larger than %d MB.", {static_cast<int>(MaxTextFileBytes >> 20)}), EFBIG);
    }

    std::string FName;
    int FFd = -1;
    int64_t FSize = 0;
    int64_t FTotal = 0;
};

} // namespace TextFileImpl

void ReadFileInPieces(const std::string& FileName, const std::function<void(std::string_view)>& Piece) {
    TextFileImpl::TReadFile File(FileName);
    char Buf[64 * 1024];
    while (const size_t N = File.Read(Buf, sizeof Buf))
        Piece(std::string_view(Buf, N));
}

std::string ReadWholeFile(const std::string& FileName) {
    // Read straight into room for the whole file (and one byte more, to see its end without
    // growing); a file that grew meanwhile gets more room as it comes.
    TextFileImpl::TReadFile File(FileName);
    std::string Bytes(static_cast<size_t>(File.Size()) + 1, '\0');
    size_t Total = 0;
    for (;;) {
        if (Total == Bytes.size()) Bytes.resize(Bytes.size() + 64 * 1024);
        const size_t N = File.Read(Bytes.data() + Total, Bytes.size() - Total);
        if (N == 0) break;
        Total += N;
    }
    Bytes.resize(Total);
    return Bytes;
}

TTextFileReader::TTextFileReader(const std::string& FileName) : FText(ReadWholeFile(FileName)) {}

TTextFileReader TTextFileReader::FromText(std::string Text) {
    TTextFileReader Reader;
    Reader.FText = std::move(Text);
    return Reader;
}

std::string_view TTextFileReader::ReadLine() {
    if (Eof()) return {};
    const std::string_view Rest = std::string_view(FText).substr(FPos);
    const size_t Nl = Rest.find('\n');
    std::string_view Line = Rest.substr(0, Nl);
    FPos = Nl == std::string_view::npos ? FText.size() : FPos + Nl + 1;
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    return Line;
}

std::string_view TTextFileReader::ReadToken() {
    while (FPos < FText.size() && TextFileImpl::IsBlank(FText[FPos]))
        ++FPos;
    const size_t Start = FPos;
    while (FPos < FText.size() && !TextFileImpl::IsBlank(FText[FPos]))
        ++FPos;
    const std::string_view Token = std::string_view(FText).substr(Start, FPos - Start);
    // The token stays valid: ReadLine only moves the position.
    ReadLine();
    return Token;
}

void TTextFileReader::ReadLn(std::string& S) {
    S = ReadLine();
}

void TTextFileReader::ReadLn(int32_t& Value) {
    const std::string_view Token = ReadToken();
    if (Token.empty())
        Value = 0;
    else if (!TryStrToInt(Token, Value))
        TextFileImpl::RaiseInvalidNumber(Token);
}

void TTextFileReader::ReadLn(int64_t& Value) {
    const std::string_view Token = ReadToken();
    if (Token.empty())
        Value = 0;
    else if (!TryStrToInt64(Token, Value))
        TextFileImpl::RaiseInvalidNumber(Token);
}

void TTextFileReader::ReadLn(double& Value) {
    static const TFormatSettings Invariant;
    const std::string_view Token = ReadToken();
    if (Token.empty()) {
        Value = 0;
        return;
    }
    double V;
    if (!TextFileImpl::IsDecimalReal(Token) || !TryStrToFloat(Token, V, Invariant) || !std::isfinite(V))
        TextFileImpl::RaiseInvalidNumber(Token);
    Value = V;
}

void TTextFileReader::ReadLn(bool& Value) {
    Value = SameText(ReadLine(), "TRUE");
}

void TTextFileReader::ReadLn() {
    ReadLine();
}
