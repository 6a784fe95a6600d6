/*
 * Feeds Format with tables of format strings and arguments and compares the text or the error that
 * comes back. The table of good cases and the table of bad ones share one row type; a good row
 * must match its expected text, a bad one must raise EConvertError. Settings are passed in where a
 * test depends on separators or currency signs, so the results stay the same on any machine. The
 * last test alone changes the global settings, which calls without a settings argument read, and
 * puts them back before it ends.
 */
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace FormatTestImpl {

// One row of a table. Args does not own its values: they live as long as the array the row was
// written in, so a row copied out of that array would be left with dangling arguments. Expected is
// null in the table of errors, where nothing reads it.
struct TCase {
    const char* Fmt;
    std::initializer_list<TVarRec> Args;
    const char* Expected;
};

// Fixed US English settings, so that the cases do not depend on the machine's locale.
const TFormatSettings US;

// Comma for decimals, point for thousands and the sign after the amount with a space: format 3
// gives "1,50 €" and negative format 8 gives "-1,50 €".
TFormatSettings European() {
    TFormatSettings S;
    S.DecimalSeparator = ',';
    S.ThousandSeparator = ".";
    S.CurrencyString = "\xE2\x82\xAC";  // the euro sign
    S.CurrencyFormat = 3;
    S.NegCurrFormat = 8;
    return S;
}

}  // namespace FormatTestImpl

// Arguments are taken in order, but an explicit index moves the running place: "%1:s %s" takes
// argument 1 and then 2, giving "b c". A star takes its width or precision from the arguments
// before the value, and a negative width there aligns left. An int of -1 under %u or %x is read as
// 32 bits (4294967295, FFFFFFFF), while a long long keeps its higher bits. Precision on an integer
// is a minimum digit count without the sign, so -42 under %.4d is "-0042".
TEST(Format, Directives) {
    using FormatTestImpl::US;
    // Halves round away from zero (2.5 to "3", 0.125 to "0.13"), and a result whose digits are all
    // zero loses its minus, as -0.04 under %.1f does. For %e the precision counts all significant
    // digits, not decimals: 1234.5 under %.3e is "1.23E+003". Rounding may carry into the
    // exponent, so 9.96 under %.1e becomes "1E+001".
    const FormatTestImpl::TCase Cases[] = {
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%d", {9223372036854775807LL}, "9223372036854775807"},
        {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        {"%D", {7}, "7"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.4d", {42}, "0042"},
        {"%.4d", {-42}, "-0042"},
        {"%6.4d", {-42}, " -0042"},
        {"%1d", {12345}, "12345"},
        {"%u", {42u}, "42"},
        {"%u", {-1}, "4294967295"},
        {"%u", {18446744073709551615ULL}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {0x1FFFFFFFFLL}, "1FFFFFFFF"},
        {"%s", {"abc"}, "abc"},
        {"%s", {std::string("str")}, "str"},
        {"%s", {'c'}, "c"},
        {"%5s|", {"abc"}, "  abc|"},
        {"%-5s|", {"abc"}, "abc  |"},
        {"%.2s", {"abc"}, "ab"},
        {"%.0s|", {"abc"}, "|"},
        // Width and precision count characters, not bytes.
        {"%3s|", {"\xC3\xA9"}, "  \xC3\xA9|"},
        {"%.1s|", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9|"},
        {"%f", {1234.5}, "1234.50"},
        {"%.3f", {-1.0}, "-1.000"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.2f", {0.125}, "0.13"},
        {"%.1f", {-0.04}, "0.0"},
        {"%.2f", {-0.0}, "0.00"},
        {"%e", {-0.0}, "0.00000000000000E+000"},
        {"%8.2f|", {3.14159}, "    3.14|"},
        {"%f", {1e20}, "100000000000000000000.00"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234.5}, "1,235"},
        {"%n", {-999.999}, "-1,000.00"},
        {"%n", {12.0}, "12.00"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%.2e", {-0.000123}, "-1.2E-004"},
        {"%.1e", {9.96}, "1E+001"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%g", {1e20}, "1E20"},
        {"%g", {0.1}, "0.1"},
        {"%g", {123.456}, "123.456"},
        {"%.3g", {1234.5}, "1.23E3"},
        {"%g", {-1.5e-7}, "-1.5E-7"},
        {"%m", {1234.5}, "$1,234.50"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%.0m", {7.0}, "$7"},
        {"%f", {std::numeric_limits<double>::quiet_NaN()}, "NAN"},
        {"%g", {-std::numeric_limits<double>::infinity()}, "-INF"},
        {"100%%", {}, "100%"},
        {"%d%%", {5}, "5%"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%1:s %s", {"a", "b", "c"}, "b c"},
        {"%0:s-%0:s", {"x"}, "x-x"},
        {"%*d|", {5, 42}, "   42|"},
        {"%-*d|", {5, 42}, "42   |"},
        {"%*d|", {-5, 42}, "42   |"},
        {"%.*f", {1, 2.25}, "2.3"},
        {"%*.*f|", {8, 2, 3.14159}, "    3.14|"},
        {"%1:-4s|", {"a", "b"}, "b   |"},
        {"no directives", {}, "no directives"},
        {"%s and %d", {"text", 3}, "text and 3"},
    };
    // The format string is added to a failure because every row fails at this same place.
    for (const auto& C : Cases) EXPECT_EQ(Format(C.Fmt, C.Args, US), C.Expected) << C.Fmt;
}

TEST(Format, UsesTheSeparatorsAndCurrencyOfTheSettings) {
    const TFormatSettings S = FormatTestImpl::European();
    EXPECT_EQ(Format("%.1f", {1.25}, S), "1,3");
    EXPECT_EQ(Format("%n", {1234567.5}, S), "1.234.567,50");
    EXPECT_EQ(Format("%m", {1234.5}, S), "1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(Format("%m", {-1234.5}, S), "-1.234,50 \xE2\x82\xAC");
    EXPECT_EQ(Format("%e", {1.5}, S), "1,50000000000000E+000");

    // An empty separator turns grouping off and leaves the decimals alone.
    TFormatSettings NoGrouping;
    NoGrouping.ThousandSeparator.clear();
    EXPECT_EQ(Format("%n", {1234567.0}, NoGrouping), "1234567.00");
}

// The position in each array is the format number itself, so the order of the strings is the thing
// tested and must not change.
TEST(Format, NegativeCurrencyFormats) {
    const char* Expected[16] = {"($1.50)", "-$1.50", "$-1.50", "$1.50-", "(1.50$)", "-1.50$", "1.50-$", "1.50$-",
                                "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
    TFormatSettings S;
    for (uint8_t I = 0; I < 16; ++I) {
        S.NegCurrFormat = I;
        // The cast makes a failure print a number; a uint8_t would be printed as a character.
        EXPECT_EQ(Format("%m", {-1.5}, S), Expected[I]) << int(I);
    }
    const char* Positive[4] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
    // NegCurrFormat is still 15 from the loop above, which also shows that a positive amount
    // ignores it.
    for (uint8_t I = 0; I < 4; ++I) {
        S.CurrencyFormat = I;
        EXPECT_EQ(Format("%m", {1.5}, S), Positive[I]) << int(I);
    }
}

// Kinds are not converted into each other: an integer does not serve %f, nor a bool or a floating
// value %d. Too few arguments, an unknown letter and a directive cut off before its letter raise
// too. Indexes start at 0, so "%2:d" with two arguments is already out of range.
TEST(Format, MismatchesRaiseConvertError) {
    using FormatTestImpl::US;
    const FormatTestImpl::TCase Cases[] = {
        {"%d", {"x"}, nullptr},   {"%d", {1.5}, nullptr},    {"%d", {true}, nullptr}, {"%f", {1}, nullptr},
        {"%s", {1}, nullptr},     {"%e", {"1"}, nullptr},    {"%d", {}, nullptr},     {"%d %d", {1}, nullptr},
        {"%", {}, nullptr},       {"abc %", {1}, nullptr},   {"%q", {1}, nullptr},    {"%*d", {"x", 1}, nullptr},
        {"%.*f", {1.0, 1.0}, nullptr}, {"%2:d", {1, 2}, nullptr}, {"%5", {1}, nullptr},
    };
    for (const auto& C : Cases) EXPECT_THROW(Format(C.Fmt, C.Args, US), EConvertError) << C.Fmt;
    try {
        Format("%d", {"x"});
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Format '%d' invalid or incompatible with argument");
    }
}

TEST(Format, DefaultsToTheGlobalSettings) {
    // The whole global object is saved, and the check below is an EXPECT, which carries on after a
    // mismatch, so the restoring line is still reached.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(Format("%.1f", {1.5}), "1,5");
    FormatSettings = Saved;
    // The exception builds its message through the same directives, here after the global settings
    // are back.
    EXPECT_EQ(Exception("%s-%d", {"x", 3}).Message(), "x-3");
}
