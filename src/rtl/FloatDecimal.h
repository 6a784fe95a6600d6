// Decimal digits of a real number: the common ground of FloatToStr, FormatFloat and the real
// directives of Format. Rounding to a digit position goes halves away from zero, as number
// formatting does everywhere in the program.
#pragma once

#include <string>
#include <string_view>

struct TFloatDecimal {
    bool Negative = false;
    // Significant digits without trailing zeros; empty for zero.
    std::string Digits;
    // Position of the decimal point: the value is 0.Digits x 10^Exponent.
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
    // The digits left of the decimal point, or "" when there are none.
    std::string IntegerDigits() const;
    // Count digits right of the decimal point, zeros included.
    std::string FractionDigits(int Count) const;
};

// A finite Value with Precision (1..18) significant digits, correctly rounded from its binary value.
TFloatDecimal FloatToDecimal(double Value, int Precision);
// Keeps the first Keep significant digits, rounding halves away from zero (Keep <= 0 may round
// to zero or up to one digit). A result of zero loses its sign.
void RoundDecimalAt(TFloatDecimal& Decimal, int Keep);
// Rounds to Decimals digits after the decimal point.
inline void RoundDecimalTo(TFloatDecimal& Decimal, int Decimals) { RoundDecimalAt(Decimal, Decimal.Exponent + Decimals); }
// Digits with Separator between groups of three, counted from the right.
std::string GroupThousands(std::string_view Digits, std::string_view Separator);
// The general format with Precision significant digits: fixed notation ("2.2", "0.001") when there
// are at most Precision integer digits and the value is at least 0.00001, otherwise scientific
// ("1E20", "1.5E-7"); no trailing zeros.
std::string FloatToGeneral(double Value, int Precision, char DecimalSeparator);
// "NAN", "INF", "-INF" for a value that is not finite; "" otherwise.
std::string NonFiniteText(double Value);
