/*
 * Rounds through the C library, and scales integers on unsigned magnitudes, putting the sign back
 * last.
 */
#include "rtl/Math.h"

#include <cfenv>
#include <limits>

int64_t Round(double X) {
    // nearbyint uses the current rounding mode, which the program never changes from to-nearest-even.
    return static_cast<int64_t>(std::nearbyint(X));
}

int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
    if (Denominator == 0) return -1;
    int64_t Product = static_cast<int64_t>(Number) * Numerator;
    bool Negative = (Product < 0) != (Denominator < 0);
    uint64_t P = Product < 0 ? 0 - static_cast<uint64_t>(Product) : static_cast<uint64_t>(Product);
    // Widened before negating, since the lowest int32_t has no positive counterpart.
    uint64_t D = Denominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(Denominator))
                                 : static_cast<uint64_t>(Denominator);
    // For -7 * 1 / 2, P is 7 and D is 2: (7 + 1) / 2 = 4, returned as -4.
    uint64_t Q = (P + D / 2) / D;  // halves away from zero
    // A negative result may reach 2147483648, one more than a positive one.
    if (Q > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (Negative ? 1u : 0u)) return -1;
    return Negative ? static_cast<int32_t>(-static_cast<int64_t>(Q)) : static_cast<int32_t>(Q);
}

int64_t Trunc(double X) { return static_cast<int64_t>(std::trunc(X)); }

double Frac(double X) { return X - std::trunc(X); }
