// Rounding and integer arithmetic with the program's rules.
#pragma once

#include <cmath>
#include <cstdint>

// Rounds to the nearest integer, halves to even: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
int64_t Round(double X);

// Number * Numerator / Denominator with a 64-bit intermediate, rounded halves away from zero;
// -1 when Denominator is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator);

// Integer part, towards zero.
int64_t Trunc(double X);
// Fractional part, with the sign of X.
double Frac(double X);

template <class T> constexpr T Min(T A, T B) { return B < A ? B : A; }
template <class T> constexpr T Max(T A, T B) { return A < B ? B : A; }
