// FormatFloat: number patterns with digit placeholders, separators, exponents and sections.
#include "rtl/FloatDecimal.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace FormatFloatImpl {

bool IsQuote(char C) { return C == '"' || C == '\''; }

// The text inside the quotes that open at I (to the end when they are not closed); End is set
// just past the closing quote.
std::string_view QuotedText(std::string_view Text, size_t I, size_t& End) {
    size_t Close = Text.find(Text[I], I + 1);
    if (Close == std::string_view::npos) {
        End = Text.size();
        return Text.substr(I + 1);
    }
    End = Close + 1;
    return Text.substr(I + 1, Close - I - 1);
}

size_t SkipQuoted(std::string_view Text, size_t I) {
    size_t End = 0;
    QuotedText(Text, I, End);
    return End;
}

bool IsExponentAt(std::string_view Text, size_t I) {
    return (Text[I] == 'E' || Text[I] == 'e') && I + 1 < Text.size() && (Text[I + 1] == '+' || Text[I + 1] == '-');
}

// The sections of a pattern, split at ";" outside quoted text; at most three.
std::vector<std::string_view> SplitSections(std::string_view Pattern) {
    std::vector<std::string_view> Sections;
    size_t Start = 0, I = 0;
    while (I < Pattern.size() && Sections.size() < 2) {
        if (IsQuote(Pattern[I])) {
            I = SkipQuoted(Pattern, I);
        } else if (Pattern[I] == ';') {
            Sections.push_back(Pattern.substr(Start, I - Start));
            Start = ++I;
        } else {
            ++I;
        }
    }
    // The third section ends at the next ";" outside quotes, if any.
    size_t End = Start;
    while (End < Pattern.size() && Pattern[End] != ';') End = IsQuote(Pattern[End]) ? SkipQuoted(Pattern, End) : End + 1;
    Sections.push_back(Pattern.substr(Start, End - Start));
    return Sections;
}

struct TSection {
    std::string_view Text;
    bool Thousands = false;
    bool Scientific = false;
    int IntPlaceholders = 0;  // "0" and "#" left of the decimal point
    int MinIntDigits = 0;     // the integer placeholders from the first "0" on
    int MaxDecimals = 0;      // placeholders right of the decimal point
    int MinDecimals = 0;      // up to the last "0" there
    int ExponentDigits = 0;
};

TSection Analyse(std::string_view Text) {
    TSection S;
    S.Text = Text;
    bool InFraction = false;
    int FirstZero = -1;
    size_t I = 0;
    while (I < Text.size()) {
        char C = Text[I];
        if (IsQuote(C)) {
            I = SkipQuoted(Text, I);
            continue;
        }
        if (C == '0' || C == '#') {
            if (InFraction) {
                ++S.MaxDecimals;
                if (C == '0') S.MinDecimals = S.MaxDecimals;
            } else {
                if (C == '0' && FirstZero < 0) FirstZero = S.IntPlaceholders;
                ++S.IntPlaceholders;
            }
        } else if (C == '.') {
            InFraction = true;
        } else if (C == ',' && !InFraction) {
            S.Thousands = true;
        } else if (IsExponentAt(Text, I)) {
            S.Scientific = true;
            for (I += 2; I < Text.size() && Text[I] == '0'; ++I) ++S.ExponentDigits;
            break;  // the rest is literal text
        }
        ++I;
    }
    if (FirstZero >= 0) S.MinIntDigits = S.IntPlaceholders - FirstZero;
    return S;
}

// The value rounded as the section shows it.
TFloatDecimal RoundFor(const TSection& S, TFloatDecimal Dec) {
    if (S.Scientific) RoundDecimalAt(Dec, std::max(1, S.IntPlaceholders + S.MaxDecimals));
    else RoundDecimalTo(Dec, S.MaxDecimals);
    return Dec;
}

std::string Render(const TSection& S, const TFloatDecimal& Dec, bool Minus, const TFormatSettings& Settings) {
    std::string Integer, Fraction;
    int Exponent = 0;
    if (!S.Scientific) {
        Integer = Dec.IntegerDigits();
        Fraction = Dec.FractionDigits(S.MaxDecimals);
    } else if (Dec.IsZero()) {
        if (S.IntPlaceholders > 0) Integer.assign(static_cast<size_t>(std::max(S.MinIntDigits, 1)), '0');
        Fraction.assign(static_cast<size_t>(S.MaxDecimals), '0');
    } else {
        std::string Digits = Dec.Digits;
        Digits.resize(static_cast<size_t>(S.IntPlaceholders + S.MaxDecimals), '0');
        Integer = Digits.substr(0, static_cast<size_t>(S.IntPlaceholders));
        Fraction = Digits.substr(static_cast<size_t>(S.IntPlaceholders));
        Exponent = Dec.Exponent - S.IntPlaceholders;
    }
    if (static_cast<int>(Integer.size()) < S.MinIntDigits)
        Integer.insert(0, static_cast<size_t>(S.MinIntDigits) - Integer.size(), '0');
    while (static_cast<int>(Fraction.size()) > S.MinDecimals && Fraction.back() == '0') Fraction.pop_back();

    std::string Result = Minus ? "-" : "";
    const int Length = static_cast<int>(Integer.size());
    auto PutIntegerDigit = [&](int P) {
        Result += Integer[static_cast<size_t>(P)];
        int Left = Length - 1 - P;
        if (S.Thousands && Left > 0 && Left % 3 == 0) Result += Settings.ThousandSeparator;
    };
    // Integer digits beyond the placeholders all go to the first placeholder.
    const int Extra = Length - S.IntPlaceholders;
    int IntIndex = 0, FracIndex = 0;
    bool InFraction = false, AfterExponent = false;
    std::string_view Text = S.Text;
    size_t I = 0;
    while (I < Text.size()) {
        char C = Text[I];
        if (IsQuote(C)) {
            Result.append(QuotedText(Text, I, I));
            continue;
        }
        ++I;
        if (AfterExponent) {
            Result += C;  // what follows the exponent is literal text
        } else if (C == '0' || C == '#') {
            if (InFraction) {
                if (FracIndex < static_cast<int>(Fraction.size())) Result += Fraction[static_cast<size_t>(FracIndex)];
                ++FracIndex;
            } else {
                for (int P = IntIndex == 0 ? 0 : Extra + IntIndex; P <= Extra + IntIndex; ++P)
                    if (P >= 0) PutIntegerDigit(P);
                ++IntIndex;
            }
        } else if (C == '.') {
            if (!InFraction) {
                InFraction = true;
                if (S.IntPlaceholders == 0)
                    for (int P = 0; P < Length; ++P) PutIntegerDigit(P);
                if (!Fraction.empty()) Result += Settings.DecimalSeparator;
            }
        } else if (C == ',') {
            // Only switches grouping on.
        } else if (S.Scientific && IsExponentAt(Text, I - 1)) {
            Result += C;
            if (Text[I] == '+' || Exponent < 0) Result += Exponent < 0 ? '-' : '+';
            std::string Digits = std::to_string(Exponent < 0 ? -Exponent : Exponent);
            int Width = std::min(std::max(S.ExponentDigits, 1), 4);
            if (static_cast<int>(Digits.size()) < Width) Digits.insert(0, static_cast<size_t>(Width) - Digits.size(), '0');
            Result += Digits;
            for (++I; I < Text.size() && Text[I] == '0';) ++I;
            AfterExponent = true;
        } else {
            Result += C;
        }
    }
    return Result;
}

}  // namespace FormatFloatImpl

std::string FormatFloat(std::string_view Pattern, double Value, const TFormatSettings& Settings) {
    using namespace FormatFloatImpl;
    if (std::string Special = NonFiniteText(Value); !Special.empty()) return Special;
    if (Pattern.empty()) return FloatToStr(Value, Settings);
    const std::vector<std::string_view> Sections = SplitSections(Pattern);
    auto Present = [&](size_t Index) { return Index < Sections.size() && !Sections[Index].empty(); };
    const TFloatDecimal Dec = FloatToDecimal(Value, 15);

    // Negative values use the second section without a sign, or the first with one. Zero, also a
    // value that rounds to zero, uses the third section, or the first without a sign.
    const size_t ZeroIndex = Present(2) ? 2 : 0;
    size_t Index = 0;
    if (Dec.IsZero()) Index = ZeroIndex;
    else if (Dec.Negative && Present(1)) Index = 1;
    TSection Section = Analyse(Sections[Index]);
    TFloatDecimal Rounded = RoundFor(Section, Dec);
    if (Rounded.IsZero() && Index != ZeroIndex) {
        Index = ZeroIndex;
        Section = Analyse(Sections[Index]);
        Rounded = RoundFor(Section, TFloatDecimal());
    }
    const bool Minus = Index == 0 && Rounded.Negative && !Rounded.IsZero();
    return Render(Section, Rounded, Minus, Settings);
}

std::string FormatFloat(std::string_view Pattern, double Value) { return FormatFloat(Pattern, Value, FormatSettings); }
