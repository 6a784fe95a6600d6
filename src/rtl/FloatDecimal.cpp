/*
 * Turns a double into decimal digits and a point position, and builds number text from them.
 * FloatToDecimal fills a TFloatDecimal; RoundDecimalAt may then shorten it in place, and
 * IntegerDigits and FractionDigits read out the two sides of the point, padding with zeros.
 * FloatToGeneral runs that path without the extra rounding step, after NonFiniteText has dealt
 * with NaN and infinities.
 */
#include "rtl/FloatDecimal.h"

#include <algorithm>
#include <cmath>
#include <charconv>

std::string TFloatDecimal::IntegerDigits() const {
    if (Exponent <= 0) return {};
    std::string Result = Digits.substr(0, static_cast<size_t>(Exponent));
    // Restores zeros stripped from the end: Digits "12" with Exponent 4 gives "1200".
    Result.append(static_cast<size_t>(Exponent) - Result.size(), '0');
    return Result;
}

std::string TFloatDecimal::FractionDigits(int Count) const {
    std::string Result;
    for (int I = 0; I < Count; ++I) {
        // Negative while still in the zeros after the point: 0.05 is "5" with Exponent -1, so two
        // digits give "05".
        int Index = Exponent + I;
        Result += Index >= 0 && Index < static_cast<int>(Digits.size()) ? Digits[static_cast<size_t>(Index)] : '0';
    }
    return Result;
}

TFloatDecimal FloatToDecimal(double Value, int Precision) {
    TFloatDecimal Result;
    if (Value == 0.0) return Result;  // also -0.0: zero has no sign
    Result.Negative = Value < 0;
    Precision = std::clamp(Precision, 1, 18);
    char Buffer[64];
    // "d.dddde+XX" whatever the C locale; the first digit is never 0 for a value that is not zero.
    char* End = std::to_chars(Buffer, Buffer + sizeof Buffer, std::fabs(Value), std::chars_format::scientific, Precision - 1).ptr;
    const char* P = Buffer;
    for (; P < End && *P != 'e'; ++P)
        if (*P >= '0' && *P <= '9') Result.Digits += *P;
    int Exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(P + 1 + (P[1] == '+'), End, Exponent);
    // The point moves from behind the first digit to before it: 1234.5 prints as 1.2345e+03 and
    // becomes "12345" with Exponent 4.
    Result.Exponent = Exponent + 1;
    while (!Result.Digits.empty() && Result.Digits.back() == '0') Result.Digits.pop_back();
    return Result;
}

void RoundDecimalAt(TFloatDecimal& Decimal, int Keep) {
    std::string& D = Decimal.Digits;
    if (Keep >= static_cast<int>(D.size())) return;
    if (Keep < 0) {
        D.clear();
    } else {
        bool Up = D[static_cast<size_t>(Keep)] >= '5';
        D.resize(static_cast<size_t>(Keep));
        if (Up) {
            int I = Keep - 1;
            while (I >= 0 && D[static_cast<size_t>(I)] == '9') D[static_cast<size_t>(I--)] = '0';
            if (I >= 0) {
                ++D[static_cast<size_t>(I)];
            } else {
                // Every kept digit was 9, or none was kept: 0.996 with Keep 2 goes from "99" to
                // "100" with Exponent 1, which is 1 once the zeros are stripped.
                D.insert(D.begin(), '1');
                ++Decimal.Exponent;
            }
        }
        while (!D.empty() && D.back() == '0') D.pop_back();
    }
    if (D.empty()) {
        Decimal.Exponent = 0;
        Decimal.Negative = false;
    }
}

std::string GroupThousands(std::string_view Digits, std::string_view Separator) {
    std::string Result;
    for (size_t I = 0; I < Digits.size(); ++I) {
        Result += Digits[I];
        size_t Left = Digits.size() - 1 - I;
        if (Left > 0 && Left % 3 == 0) Result += Separator;
    }
    return Result;
}

std::string NonFiniteText(double Value) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    return {};
}

std::string FloatToGeneral(double Value, int Precision, char DecimalSeparator) {
    if (std::string Special = NonFiniteText(Value); !Special.empty()) return Special;
    TFloatDecimal Dec = FloatToDecimal(Value, Precision);
    if (Dec.IsZero()) return "0";
    std::string Result = Dec.Negative ? "-" : "";
    // 0.00001 has Exponent -4 and stays fixed; 0.000001 has -5 and becomes "1E-6".
    if (Dec.Exponent <= Precision && Dec.Exponent >= -4) {
        std::string Integer = Dec.IntegerDigits();
        Result += Integer.empty() ? "0" : Integer;
        int Decimals = static_cast<int>(Dec.Digits.size()) - Dec.Exponent;
        if (Decimals > 0) Result += DecimalSeparator + Dec.FractionDigits(Decimals);
        return Result;
    }
    Result += Dec.Digits[0];
    if (Dec.Digits.size() > 1) Result += DecimalSeparator + Dec.Digits.substr(1);
    return Result + "E" + std::to_string(Dec.Exponent - 1);
}
