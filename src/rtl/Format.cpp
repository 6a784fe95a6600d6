/*
 * Expands a format string against a list of typed arguments. Run copies literal text, parses one
 * directive at a time, has Convert turn the argument into text, then pads it to the requested
 * width. Convert handles integers and strings itself and passes reals to Real, which leaves
 * currency amounts to Money. A single argument index links the steps: star widths, star precisions
 * and values all draw from it in the order they are read. A malformed directive, a wrong argument
 * kind or a missing argument ends the call with EConvertError.
 */
#include "rtl/Format.h"

#include "rtl/Exceptions.h"
#include "rtl/FloatDecimal.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace FormatImpl {

// Holds only views and references to the caller's format, arguments and settings, so it must not
// outlive the call. The argument index is not reset by Run, so each formatting needs a new object.
class TFormatter {
public:
    TFormatter(std::string_view Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings)
        : FFmt(Fmt), FArgs(Args), FSettings(Settings) {}

    std::string Run();

private:
    struct TDirective {
        bool LeftJustify = false;
        // For width and precision -1 means "not given". Precision 0 is a real value: it makes %s
        // empty and drops the decimals of %f.
        int Width = -1;
        int Precision = -1;
        char Type = 0;
    };

    [[noreturn]] void Invalid() const { throw EConvertError(SInvalidFormat, {FFmt}); }
    const TVarRec& NextArg();
    std::optional<int> ReadNumberOrStar(size_t& I);
    std::string Convert(const TDirective& D, const TVarRec& Arg) const;
    std::string Real(const TDirective& D, double Value) const;
    std::string Money(TFloatDecimal Decimal, int Decimals) const;

    std::string_view FFmt;
    std::initializer_list<TVarRec> FArgs;
    const TFormatSettings& FSettings;
    size_t FArgIndex = 0;
};

// Number of characters of a UTF-8 string (continuation bytes do not count).
size_t CharCount(std::string_view S) {
    // The mask works whether char is signed or not, since only the top two bits of the byte are
    // compared.
    return static_cast<size_t>(std::count_if(S.begin(), S.end(), [](char C) { return (C & 0xC0) != 0x80; }));
}

// The first Count characters of a UTF-8 string.
std::string_view FirstChars(std::string_view S, size_t Count) {
    size_t I = 0;
    for (size_t Seen = 0; I < S.size(); ++I) {
        // Stops at the lead byte of the character after the last one kept, so a multi-byte
        // character is never cut. With "né!" and Count 2 the loop breaks at byte 3 and both bytes
        // of "é" stay.
        if ((S[I] & 0xC0) != 0x80 && Seen++ == Count) break;
    }
    return S.substr(0, I);
}

// Decimal or hexadecimal digits of Magnitude with at least MinDigits digits.
std::string IntegerDigitsText(uint64_t Magnitude, bool Hex, int MinDigits) {
    std::string Digits = Hex ? UIntToHexDigits(Magnitude, 1) : std::to_string(Magnitude);
    // The size is compared as int so that a MinDigits of -1 adds nothing; as size_t it would
    // become a huge number. 42 with 5 digits gives 00042.
    if (static_cast<int>(Digits.size()) < MinDigits) Digits.insert(0, static_cast<size_t>(MinDigits) - Digits.size(), '0');
    return Digits;
}

// The bits of a signed argument as an unsigned number: 32-bit two's complement when the value fits
// in 32 bits, as for an Integer argument, 64-bit otherwise.
uint64_t UnsignedBits(const TVarRec& Arg) {
    if (Arg.Kind == TVarRec::TKind::Unsigned) return Arg.UIntValue;
    // Going through uint32_t keeps the upper half zero: -1 gives 4294967295, not the 64-bit
    // 18446744073709551615.
    if (Arg.IntValue < 0 && Arg.IntValue >= INT32_MIN) return static_cast<uint32_t>(static_cast<int32_t>(Arg.IntValue));
    return static_cast<uint64_t>(Arg.IntValue);
}

const TVarRec& TFormatter::NextArg() {
    // Also catches an explicit index past the end, since "%7:d" sets the position without checking
    // it.
    if (FArgIndex >= FArgs.size()) Invalid();
    return FArgs.begin()[FArgIndex++];
}

// A run of digits, or "*" taking the value from the next (integer) argument.
std::optional<int> TFormatter::ReadNumberOrStar(size_t& I) {
    if (I < FFmt.size() && FFmt[I] == '*') {
        ++I;
        const TVarRec& Arg = NextArg();
        // INT32_MIN is refused because Run takes std::abs of a width, and its magnitude does not
        // fit in an int.
        if (Arg.Kind == TVarRec::TKind::Integer && Arg.IntValue > INT32_MIN && Arg.IntValue <= INT32_MAX)
            return static_cast<int>(Arg.IntValue);
        if (Arg.Kind == TVarRec::TKind::Unsigned && Arg.UIntValue <= INT32_MAX) return static_cast<int>(Arg.UIntValue);
        Invalid();
    }
    // No number is reported apart from 0, so the caller can apply its own default. Nothing is
    // consumed then.
    if (I >= FFmt.size() || FFmt[I] < '0' || FFmt[I] > '9') return std::nullopt;
    int64_t Value = 0;
    while (I < FFmt.size() && FFmt[I] >= '0' && FFmt[I] <= '9') {
        Value = Value * 10 + (FFmt[I++] - '0');
        // Checking after each digit keeps Value far below the int64_t limit however long the run
        // of digits is.
        if (Value > INT32_MAX) Invalid();
    }
    return static_cast<int>(Value);
}

std::string TFormatter::Run() {
    std::string Result;
    size_t I = 0;
    while (I < FFmt.size()) {
        size_t Percent = FFmt.find('%', I);
        if (Percent == std::string_view::npos) Percent = FFmt.size();
        Result.append(FFmt.substr(I, Percent - I));
        I = Percent;
        if (I >= FFmt.size()) break;
        ++I;
        if (I < FFmt.size() && FFmt[I] == '%') {
            Result += '%';
            ++I;
            continue;
        }
        TDirective D;
        // Index ("%1:"): the argument to use; the following directives go on from it.
        size_t Digits = I;
        while (Digits < FFmt.size() && FFmt[Digits] >= '0' && FFmt[Digits] <= '9') ++Digits;
        if (Digits > I && Digits < FFmt.size() && FFmt[Digits] == ':') {
            // Indexes count from 0: "%1:s" takes the second argument and a following "%s" the
            // third. The dereference is valid because a digit is known to stand at I.
            FArgIndex = static_cast<size_t>(*ReadNumberOrStar(I));
            ++I;
        }
        if (I < FFmt.size() && FFmt[I] == '-') {
            D.LeftJustify = true;
            ++I;
        }
        if (std::optional<int> Width = ReadNumberOrStar(I)) {
            // A negative width from "*" justifies left.
            if (*Width < 0) D.LeftJustify = true;
            D.Width = std::abs(*Width);
        }
        if (I < FFmt.size() && FFmt[I] == '.') {
            ++I;
            // "." alone is precision 0; a negative one from "*" is none.
            D.Precision = ReadNumberOrStar(I).value_or(0);
            if (D.Precision < 0) D.Precision = -1;
        }
        if (I >= FFmt.size()) Invalid();
        D.Type = static_cast<char>(FFmt[I] >= 'A' && FFmt[I] <= 'Z' ? FFmt[I] + ('a' - 'A') : FFmt[I]);
        ++I;
        // The value is fetched after any stars, so "%*.*f" takes width, precision and value in
        // that order.
        std::string Text = Convert(D, NextArg());
        // Width counts characters, not bytes: "é" in width 3 gets two spaces. Longer text is left
        // whole.
        size_t Length = CharCount(Text);
        if (D.Width > 0 && Length < static_cast<size_t>(D.Width)) {
            std::string Pad(static_cast<size_t>(D.Width) - Length, ' ');
            Text = D.LeftJustify ? Text + Pad : Pad + Text;
        }
        Result += Text;
    }
    return Result;
}

// Kinds are matched strictly, without conversion: an integer given to %f raises instead of
// printing as a real.
std::string TFormatter::Convert(const TDirective& D, const TVarRec& Arg) const {
    using K = TVarRec::TKind;
    switch (D.Type) {
    case 'd':
    case 'u':
    case 'x': {
        if (Arg.Kind != K::Integer && Arg.Kind != K::Unsigned) Invalid();
        if (D.Type == 'd' && Arg.Kind == K::Integer) {
            // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude
            // has no signed form.
            uint64_t Magnitude = Arg.IntValue < 0 ? 0 - static_cast<uint64_t>(Arg.IntValue) : static_cast<uint64_t>(Arg.IntValue);
            // The sign stays outside the digit count, so -7 with precision 3 gives -007.
            return (Arg.IntValue < 0 ? "-" : "") + IntegerDigitsText(Magnitude, false, D.Precision);
        }
        return IntegerDigitsText(UnsignedBits(Arg), D.Type == 'x', D.Precision);
    }
    case 's':
        if (Arg.Kind != K::String && Arg.Kind != K::Char) Invalid();
        return std::string(D.Precision >= 0 ? FirstChars(Arg.StrValue, static_cast<size_t>(D.Precision))
                                            : std::string_view(Arg.StrValue));
    case 'f':
    case 'e':
    case 'g':
    case 'n':
    case 'm':
        if (Arg.Kind != K::Real) Invalid();
        return Real(D, Arg.RealValue);
    default:
        Invalid();
    }
}

std::string TFormatter::Real(const TDirective& D, double Value) const {
    // Non-finite values skip precision and separators, but Run still pads them to the width.
    if (std::string Special = NonFiniteText(Value); !Special.empty()) return Special;
    switch (D.Type) {
    case 'e': {
        // For %e the precision counts all significant digits, including the one before the
        // separator: 1234.5 with "%.3e" gives 1.23E+003 when the separator is a point.
        int Precision = std::clamp(D.Precision < 0 ? 15 : D.Precision, 1, 18);
        TFloatDecimal Dec = FloatToDecimal(Value, std::max(Precision, 15));
        RoundDecimalAt(Dec, Precision);
        // Relies on the rounding above leaving at most Precision digits; with more, the unsigned
        // subtraction would wrap.
        std::string Digits = Dec.Digits + std::string(static_cast<size_t>(Precision) - Dec.Digits.size(), '0');
        // Dec.Exponent places the point before the first digit, while this notation shows one
        // digit ahead of it, hence the minus 1. 1234.5 has exponent 4 and prints E+003.
        int Exponent = Dec.IsZero() ? 0 : Dec.Exponent - 1;
        std::string Result = Dec.Negative ? "-" : "";
        Result += Digits[0];
        if (Precision > 1) Result += FSettings.DecimalSeparator + Digits.substr(1);
        std::string ExpDigits = std::to_string(std::abs(Exponent));
        if (ExpDigits.size() < 3) ExpDigits.insert(0, 3 - ExpDigits.size(), '0');
        return Result + (Exponent < 0 ? "E-" : "E+") + ExpDigits;
    }
    case 'g':
        return FloatToGeneral(Value, std::clamp(D.Precision < 0 ? 15 : D.Precision, 1, 18), FSettings.DecimalSeparator);
    default: {
        int Decimals = D.Precision >= 0 ? D.Precision : D.Type == 'm' ? FSettings.CurrencyDecimals : 2;
        Decimals = std::clamp(Decimals, 0, 18);
        TFloatDecimal Dec = FloatToDecimal(Value, 15);
        RoundDecimalTo(Dec, Decimals);
        if (D.Type == 'm') return Money(Dec, Decimals);
        std::string Integer = Dec.IntegerDigits();
        // A value below 1 can have no integer digits; the zero makes 0.5 print as 0.50 rather than
        // .50.
        if (Integer.empty()) Integer = "0";
        std::string Result = Dec.Negative ? "-" : "";
        Result += D.Type == 'n' ? GroupThousands(Integer, FSettings.ThousandSeparator) : Integer;
        if (Decimals > 0) Result += FSettings.DecimalSeparator + Dec.FractionDigits(Decimals);
        return Result;
    }
    }
}

std::string TFormatter::Money(TFloatDecimal Dec, int Decimals) const {
    static constexpr const char* Positive[] = {"$1", "1$", "$ 1", "1 $"};
    // In the patterns "$" stands for the currency string and "1" for the amount; other characters
    // are copied. The order must match the numbering of NegCurrFormat, which the locale loading
    // also uses.
    static constexpr const char* Negative[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                               "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    std::string Integer = Dec.IntegerDigits();
    if (Integer.empty()) Integer = "0";
    std::string Amount = GroupThousands(Integer, FSettings.ThousandSeparator);
    if (Decimals > 0) Amount += FSettings.DecimalSeparator + Dec.FractionDigits(Decimals);
    // The sign or parentheses come from the pattern alone, as Amount is built without one. The
    // remainders keep the index inside the tables. Format 5 selects "-1$", so -2.5 with "kr" and a
    // point separator gives -2.50kr.
    const char* Pattern = Dec.Negative ? Negative[FSettings.NegCurrFormat % 16] : Positive[FSettings.CurrencyFormat % 4];
    std::string Result;
    for (const char* P = Pattern; *P; ++P) {
        if (*P == '$') Result += FSettings.CurrencyString;
        else if (*P == '1') Result += Amount;
        else Result += *P;
    }
    return Result;
}

}  // namespace FormatImpl

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings) {
    return FormatImpl::TFormatter(Fmt, Args, Settings).Run();
}

std::string Format(std::string_view Fmt, std::initializer_list<TVarRec> Args) {
    // Reads the global settings at the time of the call, so later changes to them affect later
    // calls.
    return Format(Fmt, Args, FormatSettings);
}
