/*
 * Converts between text and numbers, and folds, trims, searches, compares, quotes and replaces
 * strings. Text becomes an integer through ParseInteger and a real through the TryStrToFloat that
 * takes settings; the Try forms report failure in their result, and the StrTo forms turn it into
 * an EConvertError or a given default. Comparisons share CompareFolded. Folding works byte for
 * byte, so lengths and positions survive it, which SameText and StringReplace rely on. The only
 * shared state is the global FormatSettings, read at each call that is passed no settings.
 */
#include "rtl/SysUtils.h"

#include "rtl/Exceptions.h"
#include "rtl/FloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace SysUtilsImpl {

char AsciiUpper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - ('a' - 'A')) : C; }
char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 sequences, would be
// negative there and count as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit, which ParseInteger takes as
// the end of a valid number.
int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    C = AsciiUpper(C);
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Compares byte by byte (unsigned), each byte passed through Fold first.
template <class TFold> int CompareFolded(std::string_view S1, std::string_view S2, TFold Fold) {
    size_t N = std::min(S1.size(), S2.size());
    for (size_t I = 0; I < N; ++I) {
        int C1 = static_cast<unsigned char>(Fold(S1[I]));
        int C2 = static_cast<unsigned char>(Fold(S2[I]));
        if (C1 != C2) return C1 - C2;
    }
    // With a common beginning the shorter text comes first, so "ab" sorts before "abc".
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

// Parses an integer whose magnitude (decimal) or bit pattern (hexadecimal) fits in Bits bits.
bool ParseInteger(std::string_view S, int Bits, int64_t& Value) {
    size_t I = 0;
    bool Negative = false;
    // The sign comes before the hexadecimal prefix: "-$10" is -16.
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
    bool Hex = false;
    if (I < S.size() && S[I] == '$') {
        Hex = true;
        ++I;
    } else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }
    // Refuses a text without digits: "", "-", "$" and "0x" all end here.
    if (I >= S.size()) return false;
    // Shifting a 64-bit value by 64 is undefined, so the full mask is chosen separately.
    const uint64_t Mask = Bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << Bits) - 1;
    // Decimal: up to the largest positive value, one more for a negative one.
    const uint64_t Limit = Hex ? Mask : (Mask >> 1) + (Negative ? 1 : 0);
    const uint64_t Base = Hex ? 16 : 10;
    uint64_t Magnitude = 0;
    for (; I < S.size(); ++I) {
        int Digit = Hex ? HexValue(S[I]) : IsDigit(S[I]) ? S[I] - '0' : -1;
        if (Digit < 0) return false;
        // Tests for overflow before multiplying, so Magnitude itself can never wrap. With 32 bits
        // and "2147483648" the last step compares 214748364 with (2147483647 - 8) / 10 = 214748363
        // and refuses; with a minus sign Limit is one higher and the number passes.
        if (Magnitude > (Limit - static_cast<uint64_t>(Digit)) / Base) return false;
        Magnitude = Magnitude * Base + static_cast<uint64_t>(Digit);
    }
    // Negation in unsigned arithmetic is defined for every magnitude, the most negative value's
    // included. For "-1" in 32 bits it gives 64 one bits, the mask leaves 0xFFFFFFFF, and the sign
    // extension below makes that -1 again.
    if (Negative) Magnitude = 0 - Magnitude;
    Magnitude &= Mask;
    // Sign-extend the Bits-bit pattern.
    if (Bits < 64 && (Magnitude >> (Bits - 1)) != 0) Magnitude |= ~Mask;
    Value = static_cast<int64_t>(Magnitude);
    return true;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view S) { throw EConvertError(SInvalidInteger, {S}); }

}  // namespace SysUtilsImpl

std::string UpperCase(std::string_view S) {
    std::string Result(S);
    for (char& C : Result) C = SysUtilsImpl::AsciiUpper(C);
    return Result;
}

std::string LowerCase(std::string_view S) {
    std::string Result(S);
    for (char& C : Result) C = SysUtilsImpl::AsciiLower(C);
    return Result;
}

std::string AnsiUpperCase(std::string_view S) { return UpperCase(S); }
std::string AnsiLowerCase(std::string_view S) { return LowerCase(S); }

// The string TrimRight returns lives until the whole expression is done, so TrimLeft may view it.
std::string Trim(std::string_view S) { return TrimLeft(TrimRight(S)); }

std::vector<std::string> SplitTrimmed(std::string_view S, char Separator) {
    std::vector<std::string> Pieces;
    size_t Start = 0;
    // Start may equal the size, after a trailing separator or for an empty S; that pass finds an
    // empty piece and drops it. End + 1 then goes past the size and ends the loop.
    while (Start <= S.size()) {
        size_t End = S.find(Separator, Start);
        if (End == std::string_view::npos) End = S.size();
        std::string Piece = Trim(S.substr(Start, End - Start));
        if (!Piece.empty()) Pieces.push_back(std::move(Piece));
        Start = End + 1;
    }
    return Pieces;
}

std::string TrimLeft(std::string_view S) {
    size_t I = 0;
    while (I < S.size() && SysUtilsImpl::IsBlank(S[I])) ++I;
    return std::string(S.substr(I));
}

std::string TrimRight(std::string_view S) {
    size_t N = S.size();
    while (N > 0 && SysUtilsImpl::IsBlank(S[N - 1])) --N;
    return std::string(S.substr(0, N));
}

int Pos(std::string_view Substr, std::string_view S) {
    // find would report an empty Substr at offset 0, which would come out as position 1.
    if (Substr.empty()) return 0;
    size_t At = S.find(Substr);
    return At == std::string_view::npos ? 0 : static_cast<int>(At) + 1;
}

std::string Copy(std::string_view S, int Index, int Count) {
    // Moving Index up does not shorten Count: Copy("abc", -1, 2) is "ab".
    if (Index < 1) Index = 1;
    // Both tests must precede the substr: a negative Count would turn into a huge size_t, and a
    // start beyond the end would throw.
    if (Count <= 0 || static_cast<size_t>(Index) > S.size()) return {};
    return std::string(S.substr(static_cast<size_t>(Index) - 1, static_cast<size_t>(Count)));
}

// A negative Count gives an empty string; cast to size_t it would ask for an enormous one.
std::string StringOfChar(char Ch, int Count) { return Count > 0 ? std::string(static_cast<size_t>(Count), Ch) : std::string(); }

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

std::string UIntToHexDigits(uint64_t Value, int Digits) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string Result;
    // The body runs at least once, so that 0 gives "0". Digits come out lowest first and are put
    // in front.
    do {
        Result.insert(Result.begin(), Hex[Value & 15]);
        Value >>= 4;
    } while (Value != 0);
    // Only pads, never cuts: 255 with 4 digits is "00FF", with 1 digit "FF".
    if (static_cast<int>(Result.size()) < Digits) Result.insert(0, static_cast<size_t>(Digits) - Result.size(), '0');
    return Result;
}

bool TryStrToInt(std::string_view S, int32_t& Value) {
    int64_t Wide = 0;
    if (!SysUtilsImpl::ParseInteger(S, 32, Wide)) return false;
    // ParseInteger has already limited and sign-extended the number to 32 bits, so nothing is lost
    // here. On failure Value keeps what it held.
    Value = static_cast<int32_t>(Wide);
    return true;
}

bool TryStrToInt64(std::string_view S, int64_t& Value) { return SysUtilsImpl::ParseInteger(S, 64, Value); }

int32_t StrToInt(std::string_view S) {
    int32_t Value = 0;
    if (!TryStrToInt(S, Value)) SysUtilsImpl::RaiseInvalidInteger(S);
    return Value;
}

int64_t StrToInt64(std::string_view S) {
    int64_t Value = 0;
    if (!TryStrToInt64(S, Value)) SysUtilsImpl::RaiseInvalidInteger(S);
    return Value;
}

int32_t StrToIntDef(std::string_view S, int32_t Default) {
    int32_t Value = 0;
    return TryStrToInt(S, Value) ? Value : Default;
}

std::string FloatToStr(double Value, const TFormatSettings& Settings) {
    return FloatToGeneral(Value, 15, Settings.DecimalSeparator);
}

std::string FloatToStr(double Value) { return FloatToStr(Value, FormatSettings); }

bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& Settings) {
    // Rewritten in the form from_chars reads: [-]digits[.digits][e[-]digits], never longer than
    // the text; a number of usual length is rewritten on the stack.
    char Small[64];
    std::string Large;
    // Each Put uses up one character of S, so a buffer of S.size() bytes is enough. The comma
    // expression sizes Large before its address is taken.
    char* const Plain = S.size() <= sizeof Small ? Small : (Large.resize(S.size()), Large.data());
    size_t Length = 0;
    auto Put = [&](char C) { Plain[Length++] = C; };
    size_t I = 0, N = S.size();
    while (I < N && SysUtilsImpl::IsBlank(S[I])) ++I;
    while (N > I && SysUtilsImpl::IsBlank(S[N - 1])) --N;
    // A leading plus is dropped because from_chars does not accept one.
    if (I < N && (S[I] == '+' || S[I] == '-')) {
        if (S[I] == '-') Put('-');
        ++I;
    }
    int MantissaDigits = 0;
    // Decimal position of the first significant digit, to tell an underflow from an overflow.
    int Magnitude = 0;
    bool SeenPoint = false, SeenSignificant = false;
    for (; I < N; ++I) {
        if (SysUtilsImpl::IsDigit(S[I])) {
            ++MantissaDigits;
            if (S[I] != '0') SeenSignificant = true;
            // "123" gives a Magnitude of 3 and "0.001" one of -2; leading zeros before the point
            // do not count.
            if (!SeenPoint && SeenSignificant) ++Magnitude;
            if (SeenPoint && !SeenSignificant) --Magnitude;
            Put(S[I]);
        } else if (S[I] == Settings.DecimalSeparator && !SeenPoint) {
            SeenPoint = true;
            Put('.');
        } else {
            break;
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass while "." and "-" do not.
    if (MantissaDigits == 0) return false;
    if (I < N && (S[I] == 'e' || S[I] == 'E')) {
        Put('e');
        ++I;
        bool NegativeExponent = false;
        if (I < N && (S[I] == '+' || S[I] == '-')) {
            NegativeExponent = S[I] == '-';
            if (NegativeExponent) Put('-');
            ++I;
        }
        size_t ExponentStart = I;
        int Exponent = 0;
        for (; I < N && SysUtilsImpl::IsDigit(S[I]); ++I) {
            Put(S[I]);
            // The cap keeps a long exponent from overflowing int and is still far beyond the range
            // of a double. The digits themselves are passed on in full.
            Exponent = std::min(Exponent * 10 + (S[I] - '0'), 100000);
        }
        // An "e" must be followed by at least one digit: "1e" and "1e+" are refused.
        if (I == ExponentStart) return false;
        Magnitude += NegativeExponent ? -Exponent : Exponent;
    }
    // Something other than a number is left over, such as a second decimal separator or a blank in
    // the middle.
    if (I != N) return false;
    double Result = 0;
    auto [End, Error] = std::from_chars(Plain, Plain + Length, Result);
    if (End != Plain + Length) return false;
    if (Error == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike. "1e400" has a Magnitude of 1 + 400 =
        // 401 and fails; "1e-400" has 1 - 400 = -399 and becomes a zero that keeps its sign.
        if (Magnitude > 0) return false;
        Result = Plain[0] == '-' ? -0.0 : 0.0;
    } else if (Error != std::errc()) {
        return false;
    }
    Value = Result;
    return true;
}

bool TryStrToFloat(std::string_view S, double& Value) { return TryStrToFloat(S, Value, FormatSettings); }

double StrToFloat(std::string_view S, const TFormatSettings& Settings) {
    double Value = 0;
    if (!TryStrToFloat(S, Value, Settings)) throw EConvertError(SInvalidFloat, {S});
    return Value;
}

double StrToFloat(std::string_view S) { return StrToFloat(S, FormatSettings); }

double StrToFloatDef(std::string_view S, double Default) {
    double Value = 0;
    return TryStrToFloat(S, Value) ? Value : Default;
}

int CompareStr(std::string_view S1, std::string_view S2) { return SysUtilsImpl::CompareFolded(S1, S2, [](char C) { return C; }); }
// Folding to upper case decides where the characters between "Z" and "a" go: "_" (95) sorts after
// "B" (66), so "a_" comes after "ab".
int CompareText(std::string_view S1, std::string_view S2) { return SysUtilsImpl::CompareFolded(S1, S2, SysUtilsImpl::AsciiUpper); }
bool SameText(std::string_view S1, std::string_view S2) { return S1.size() == S2.size() && CompareText(S1, S2) == 0; }
int AnsiCompareText(std::string_view S1, std::string_view S2) { return CompareText(S1, S2); }
bool AnsiSameText(std::string_view S1, std::string_view S2) { return SameText(S1, S2); }

std::string QuotedStr(std::string_view S) { return AnsiQuotedStr(S, '\''); }

std::string AnsiQuotedStr(std::string_view S, char Quote) {
    std::string Result(1, Quote);
    for (char C : S) {
        Result += C;
        if (C == Quote) Result += Quote;
    }
    return Result + Quote;
}

std::string AnsiDequotedStr(std::string_view S, char Quote) {
    // Testing for an empty S first keeps S[0] within bounds.
    if (S.empty() || S[0] != Quote) return std::string(S);
    std::string Result;
    for (size_t I = 1; I < S.size(); ++I) {
        if (S[I] != Quote) {
            Result += S[I];
        } else if (I + 1 < S.size() && S[I + 1] == Quote) {
            Result += Quote;
            // Skips the second quote of the pair, which would otherwise be taken for the closing
            // one.
            ++I;
        } else {
            return Result;
        }
    }
    // No closing quote was found, so what was gathered is discarded and S goes back with its
    // opening quote. A doubled quote at the end closes nothing: 'ab'' comes back as it is.
    return std::string(S);
}

std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          TReplaceFlags Flags) {
    // An empty pattern is found at every position without moving From on, so replacing all would
    // never end.
    if (OldPattern.empty()) return std::string(S);
    // Case folding keeps every byte in place, so positions found in the folded copies hold for S.
    const bool IgnoreCase = (Flags & rfIgnoreCase) != 0;
    const std::string Haystack = IgnoreCase ? UpperCase(S) : std::string(S);
    const std::string Needle = IgnoreCase ? UpperCase(OldPattern) : std::string(OldPattern);
    std::string Result;
    size_t From = 0;
    for (;;) {
        size_t At = Haystack.find(Needle, From);
        if (At == std::string::npos) break;
        // Copied from S and not from Haystack, so the text between matches keeps its case.
        Result.append(S.substr(From, At - From));
        Result.append(NewPattern);
        // The search goes on behind the match and never looks into inserted text: replacing all
        // "aa" by "a" in "aaa" gives "aa".
        From = At + Needle.size();
        if ((Flags & rfReplaceAll) == 0) break;
    }
    Result.append(S.substr(From));
    return Result;
}

bool IsValidIdent(std::string_view Ident) {
    auto IsAlpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
    if (Ident.empty() || !IsAlpha(Ident[0])) return false;
    return std::all_of(Ident.begin() + 1, Ident.end(), [&](char C) { return IsAlpha(C) || SysUtilsImpl::IsDigit(C); });
}

std::string BoolToStr(bool B, bool UseBoolStrs) {
    if (UseBoolStrs) return B ? "True" : "False";
    return B ? "-1" : "0";
}
