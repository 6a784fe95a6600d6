/*
 * Pins down the helpers for text and numbers: case, trimming, positions counted from 1, conversion
 * both ways, number patterns, comparison, quoting and replacing. Many tests walk a table of inputs
 * with the exact result expected and print the input when a row fails. For 32-bit integers and
 * floats the raising and the trying forms meet the same bad inputs, and the trying form must leave
 * its output untouched. Float tests pass their format settings along, except where StrToFloatDef
 * reads the global FormatSettings, which is saved before and restored after.
 */
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace SysUtilsTestImpl {
// Left at its defaults, which the expected texts show to be a point for decimals and a comma for
// thousands. It is an object apart from the global FormatSettings, so setting that does not change
// it.
const TFormatSettings US;
}

TEST(SysUtils, CaseChangesOnlyAsciiLetters) {
    // "Été ß Ä" in UTF-8: the multi-byte letters keep their bytes.
    EXPECT_EQ(UpperCase("abc xyz \xC3\x89t\xC3\xA9 \xC3\x9F 09_"), "ABC XYZ \xC3\x89T\xC3\xA9 \xC3\x9F 09_");
    // "@" is the byte just before "A" and "[" the one just after "Z", so a range that is off by
    // one at either end would show here.
    EXPECT_EQ(LowerCase("ABC \xC3\x84 Z@["), "abc \xC3\x84 z@[");
    EXPECT_EQ(AnsiUpperCase("mixed Case"), "MIXED CASE");
    EXPECT_EQ(AnsiLowerCase("MIXED Case"), "mixed case");
    // Every byte above 127 is left alone.
    std::string High;
    // The counter is an int because a char cannot reach 256, and the loop would not end. Where
    // char is signed these bytes are negative, which the case functions must cope with.
    for (int C = 128; C < 256; ++C) High += static_cast<char>(C);
    EXPECT_EQ(UpperCase(High), High);
    EXPECT_EQ(LowerCase(High), High);
}

TEST(SysUtils, SplitTrimmedLeavesOutBlanksAndEmptyPieces) {
    // Pieces are trimmed before the empty ones are dropped, so a piece of blanks goes too and " ;
    // " leaves nothing.
    EXPECT_EQ(SplitTrimmed("*.JPG; *.PNG;;*.BMP ", ';'), (std::vector<std::string>{"*.JPG", "*.PNG", "*.BMP"}));
    EXPECT_EQ(SplitTrimmed("a,\tb", ','), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitTrimmed("", ';').empty());
    EXPECT_TRUE(SplitTrimmed(" ; ", ';').empty());
}

TEST(SysUtils, TrimRemovesBlanksAndControls) {
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    // Control bytes such as 0x01 and 0x1F are cut like blanks, and the one-sided forms leave the
    // other end as it is.
    EXPECT_EQ(TrimLeft("\x01 a "), "a ");
    EXPECT_EQ(TrimRight(" a \x1F"), " a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");  // a no-break space is not a blank byte
}

TEST(SysUtils, PosAndCopyAreOneBased) {
    EXPECT_EQ(Pos("lo", "hello"), 4);
    EXPECT_EQ(Pos("h", "hello"), 1);
    EXPECT_EQ(Pos("z", "hello"), 0);
    // An empty search text counts as not found, with the same 0 as any other miss.
    EXPECT_EQ(Pos("", "hello"), 0);
    EXPECT_EQ(Pos("hello!", "hello"), 0);
    // An index below 1 is taken as 1 without shortening the count, so {0, 2} gives "he" and {-5,
    // 3} gives "hel". A count that runs past the end is cut, as in {4, 10} giving "lo". An index
    // past the end or a count below 1 gives an empty text.
    const struct { int Index, Count; const char* Expected; } Cases[] = {
        {2, 3, "ell"}, {1, 5, "hello"}, {4, 10, "lo"}, {5, 1, "o"}, {6, 1, ""}, {0, 2, "he"},
        {-5, 3, "hel"}, {2, 0, ""}, {2, -1, ""}, {100, 2, ""},
    };
    for (const auto& C : Cases) EXPECT_EQ(Copy("hello", C.Index, C.Count), C.Expected) << C.Index << "," << C.Count;
    EXPECT_EQ(StringOfChar('x', 3), "xxx");
    EXPECT_EQ(StringOfChar('x', 0), "");
    EXPECT_EQ(StringOfChar('x', -2), "");
}

TEST(SysUtils, IntegersToText) {
    EXPECT_EQ(IntToStr(0), "0");
    // Written as a subtraction because 2147483648 does not fit an int: with a minus in front it
    // would be a negated literal of a wider type.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a least number of digits: 255 is padded to "00FF", but 0x1234 keeps
    // its four digits when two are asked for.
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");
    EXPECT_EQ(IntToHex(0, 0), "0");
    // A negative value shows all the bits of its type, eight digits for an int and sixteen for an
    // int64_t. The type of the argument therefore matters, not just its value.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t{-1}, 1), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(uint8_t{0xAB}, 4), "00AB");
}

TEST(SysUtils, StrToIntAcceptsDecimalAndHex) {
    // A sign may stand before the hex mark, so "-$10" is -16. Hex may fill all 32 bits and wraps
    // into the negative range, "$FFFFFFFF" being -1, while decimal must stay within the signed
    // range.
    const struct { const char* Text; int32_t Expected; } Cases[] = {
        {"0", 0}, {"-12", -12}, {"+7", 7}, {"007", 7}, {"$FF", 255}, {"$ff", 255}, {"0x1f", 31}, {"0X1F", 31},
        {"-$10", -16}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1}, {"$7FFFFFFF", 2147483647},
    };
    for (const auto& C : Cases) EXPECT_EQ(StrToInt(C.Text), C.Expected) << C.Text;
}

TEST(SysUtils, StrToIntRejectsBlanksJunkAndOverflow) {
    // Blanks are not trimmed here, though StrToFloat allows them. "2147483648" and "-2147483649"
    // are one past either end of the range, "$1FFFFFFFF" needs 33 bits, and the last text does not
    // fit 64 bits either.
    const char* Bad[] = {"", " 1", "1 ", "\t1", "1.0", "12a", "a12", "2147483648", "-2147483649", "$", "$1FFFFFFFF",
                         "+", "-", "--1", "+-1", "0x", "1e3", "$G", "1,000", "99999999999999999999"};
    for (const char* Text : Bad) {
        EXPECT_THROW(StrToInt(Text), EConvertError) << Text;
        // The 123 stands for a value the caller had before; a failed try must not overwrite it,
        // not even with a part of the number.
        int32_t Value = 123;
        EXPECT_FALSE(TryStrToInt(Text, Value)) << Text;
        EXPECT_EQ(Value, 123) << Text;
        EXPECT_EQ(StrToIntDef(Text, -5), -5) << Text;
    }
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'abc' is not a valid integer value");
    }
}

TEST(SysUtils, StrToInt64Range) {
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    // Hex fills the whole width here as well: sixteen digits F are -1, while a 1 with sixteen
    // zeros needs 65 bits and raises.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_THROW(StrToInt64("-9223372036854775809"), EConvertError);
    EXPECT_THROW(StrToInt64("$10000000000000000"), EConvertError);
    int64_t Value = 0;
    EXPECT_TRUE(TryStrToInt64("-5", Value));
    EXPECT_EQ(Value, -5);
}

TEST(SysUtils, FloatToStrGeneralFormat) {
    // Numbers are rounded to fifteen significant digits and lose trailing zeros, which is why 0.1
    // + 0.2 shows as "0.3". Plain notation holds up to fifteen digits before the point: 1e14 is
    // written out, 1e15 becomes "1E15". At the small end 0.00001 is still plain and 0.000001 is
    // not. Negative zero loses its sign.
    const struct { double Value; const char* Expected; } Cases[] = {
        {2.2, "2.2"},
        {0.1, "0.1"},
        {0.0, "0"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {1e20, "1E20"},
        {1e15, "1E15"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1.5E-7"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& C : Cases) EXPECT_EQ(FloatToStr(C.Value, SysUtilsTestImpl::US), C.Expected) << C.Expected;
    TFormatSettings Comma;
    Comma.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(2.5, Comma), "2,5");
    EXPECT_EQ(FloatToStr(2.5e-9, Comma), "2,5E-9");
}

TEST(SysUtils, FloatTextRoundTrips) {
    const TFormatSettings& US = SysUtilsTestImpl::US;
    // These values have at most fifteen significant digits, so the text holds them fully and an
    // exact comparison is right. One third would not come back the same.
    for (double Value : {2.2, 0.1, 1e20, 123.456, -7.25e-8, 3.14159265358979, 1e-300, -1e300, 65535.0, 0.5})
        EXPECT_EQ(StrToFloat(FloatToStr(Value, US), US), Value) << Value;
    // This direction works for texts already in the form FloatToStr writes; "1.50" would come back
    // as "1.5".
    for (const char* Text : {"2.2", "0.1", "1E20", "-7.25E-8", "123456789012345", "0.00001", "1.5E-7"})
        EXPECT_EQ(FloatToStr(StrToFloat(Text, US), US), Text);
}

TEST(SysUtils, StrToFloatSyntax) {
    const TFormatSettings& US = SysUtilsTestImpl::US;
    // Blanks around the number are allowed, and digits on one side of the point are enough. A
    // number too small for a double gives 0, even when its exponent does not fit 32 bits.
    const struct { const char* Text; double Expected; } Good[] = {
        {"1.5", 1.5}, {" 1.5 ", 1.5}, {"-2.5E+3", -2500}, {"2.5e-3", 0.0025}, {"+3", 3}, {".5", 0.5},
        {"1.", 1}, {"1.e2", 100}, {"007", 7}, {"1e-400", 0}, {"1E-400000000000", 0}, {" 2.20000000000000E+0000", 2.2},
    };
    for (const auto& C : Good) EXPECT_EQ(StrToFloat(C.Text, US), C.Expected) << C.Text;
    // Too large a number is an error though too small a one is not: "1e400" fails where "1e-400"
    // gives 0. INF and NAN are refused although FloatToStr writes them, so those values cannot be
    // read back.
    const char* Bad[] = {"", " ", ".", "-", "e5", "1e", "1e+", "1,5", "1.5.2", "1.5x", "abc", "INF", "NAN",
                         "1e400", "1E400000000000", "--1", "0x10", "1 5"};
    for (const char* Text : Bad) {
        double Value = 42;
        EXPECT_FALSE(TryStrToFloat(Text, Value, US)) << Text;
        EXPECT_EQ(Value, 42) << Text;
        EXPECT_THROW(StrToFloat(Text, US), EConvertError) << Text;
    }
    TFormatSettings Comma;
    Comma.DecimalSeparator = ',';
    EXPECT_EQ(StrToFloat("1,5", Comma), 1.5);
    // With a comma set as the decimal separator the point is not accepted beside it.
    EXPECT_THROW(StrToFloat("1.5", Comma), EConvertError);
    try {
        StrToFloat("x", US);
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'x' is not a valid floating point value");
    }
    // StrToFloatDef is called without settings and so depends on the global ones. A failed EXPECT
    // does not leave the function, so the line that restores them is still reached.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings = US;
    EXPECT_EQ(StrToFloatDef("bad", 9.5), 9.5);
    EXPECT_EQ(StrToFloatDef("1.25", 9.5), 1.25);
    FormatSettings = Saved;
}

TEST(SysUtils, FormatFloatPatterns) {
    // Sections parted by ";" serve positive, negative and zero values. Without a negative section,
    // or with an empty one, the first is used with a minus in front. Rounding comes before the
    // choice: -0.4 under "0;(0)" gives "0", and "Zero" where a third section says so, while -0.6
    // gives "(1)". Halves round up by the decimal digits, so 1.005 gives "1.01" although the
    // double lies slightly below it.
    const struct { const char* Pattern; double Value; const char* Expected; } Cases[] = {
        {"", 1234, "1234"},
        {"", -0.5, "-0.5"},
        {"0", 1234, "1234"},
        {"0", -1234, "-1234"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", 2.5, "3"},
        {"0", -0.4, "0"},
        {"0.00", 1234, "1234.00"},
        {"0.00", 0.5, "0.50"},
        {"0.00", 1.005, "1.01"},
        {"#.##", 1234, "1234"},
        {"#.##", -1234, "-1234"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0, ""},
        {"#,##0.00", 1234, "1,234.00"},
        {"#,##0.00", -1234, "-1,234.00"},
        {"#,##0.00", 0.5, "0.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0.00;(#,##0.00)", 1234, "1,234.00"},
        {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
        {"#,##0.00;(#,##0.00)", 0.5, "0.50"},
        {"#,##0.00;;Zero", 1234, "1,234.00"},
        {"#,##0.00;;Zero", -1234, "-1,234.00"},
        {"#,##0.00;;Zero", 0, "Zero"},
        {"0;(0);Zero", -0.4, "Zero"},
        {"0;(0)", -0.4, "0"},
        {"0.0;(0.0)", -0.04, "0.0"},
        {"0;(0)", -0.6, "(1)"},
        {"0.000E+00", 1234, "1.234E+03"},
        {"0.000E+00", -1234, "-1.234E+03"},
        {"0.000E+00", 0.5, "5.000E-01"},
        {"0.000E+00", 0, "0.000E+00"},
        {"#.###E-0", 1234, "1.234E3"},
        {"#.###E-0", 0.5, "5E-1"},
        {"#.###E-0", 0, "0E0"},
        {"00.0E+0", 1234, "12.3E+2"},
        {"0.0e-000", 12345678, "1.2e007"},
        {"000", 7, "007"},
        {"#", 7, "7"},
        {"0.##", 1.5, "1.5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.25, "1.25"},
        {"0.0#", 1.255, "1.26"},
        {"00.#0", 1.5, "01.50"},
        {"$#,##0.00", 1234.5, "$1,234.50"},
        {"$#,##0.00", -1234.5, "-$1,234.50"},
        {"0 'items'", 3, "3 items"},
        {"\"#\"0", 5, "#5"},
        {"0';'0", 5, "0;5"},
        {"0%", 50, "50%"},
        {"000-000", 12345, "012-345"},
        {"#,#", 1234567, "1,234,567"},
        {"0", 1e20, "100000000000000000000"},
    };
    // In a pattern "0" forces a digit and "#" leaves out one that is not needed, so "#.##" makes
    // 0.5 into ".5" and 0 into nothing. Other characters keep their place among the digits: 12345
    // under "000-000" is "012-345". With an exponent, the places before the point say how many
    // digits stand there, so "00.0E+0" shows 1234 as "12.3E+2".
    for (const auto& C : Cases)
        EXPECT_EQ(FormatFloat(C.Pattern, C.Value, SysUtilsTestImpl::US), C.Expected) << "'" << C.Pattern << "' " << C.Value;

    TFormatSettings Euro;
    Euro.DecimalSeparator = ',';
    Euro.ThousandSeparator = ".";
    // The pattern is written with "," and "." whatever the settings are; those choose the
    // characters in the result.
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, Euro), "1.234.567,50");
    EXPECT_EQ(FormatFloat("0.00", std::nan(""), Euro), "NAN");
}

TEST(SysUtils, CompareTextFoldsAsciiCase) {
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_GT(CompareStr("a", "B"), 0);
    EXPECT_EQ(CompareStr("abc", "abc"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_GT(CompareText("abc", "AB"), 0);
    EXPECT_LT(CompareText("", "a"), 0);
    // Letters are folded to upper case, so "_" sorts after them.
    EXPECT_GT(CompareText("a_", "aB"), 0);
    // Bytes compare unsigned: UTF-8 letters sort after ASCII.
    EXPECT_GT(CompareText("\xC3\xA9", "z"), 0);
    EXPECT_TRUE(SameText("Hello World", "hELLO wORLD"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));  // no folding beyond ASCII
    // The literal is broken after \x9F because a hex escape takes in all hex digits that follow
    // it, and "e" is one.
    EXPECT_TRUE(AnsiSameText("Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"));
    EXPECT_EQ(AnsiCompareText("x", "X"), 0);

    std::vector<std::string> Names = {"b", "A", "_x", "a2", "B1", "\xC3\xA9", "a"};
    // The sort is stable, so "A" and "a", which compare equal, keep their order from the input. A
    // plain sort could swap them and make the check fail by chance.
    std::stable_sort(Names.begin(), Names.end(), [](const std::string& L, const std::string& R) { return CompareText(L, R) < 0; });
    EXPECT_EQ(Names, (std::vector<std::string>{"A", "a", "a2", "b", "B1", "_x", "\xC3\xA9"}));
}

TEST(SysUtils, Quoting) {
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
    // A text is unquoted when it starts with the quote and has a closing one: "'abc" comes back
    // whole, and "'a'b" ends at the closing quote and loses the "b". In "''''" the inner pair
    // stands for one quote.
    const struct { const char* Text; const char* Expected; } Cases[] = {
        {"'O''Neil'", "O'Neil"}, {"abc", "abc"}, {"'abc", "'abc"}, {"'a'b", "a"}, {"''", ""}, {"", ""}, {"''''", "'"},
    };
    for (const auto& C : Cases) EXPECT_EQ(AnsiDequotedStr(C.Text, '\''), C.Expected) << C.Text;
    EXPECT_EQ(AnsiDequotedStr(AnsiQuotedStr("x\"\"y", '"'), '"'), "x\"\"y");
}

TEST(SysUtils, StringReplaceFlags) {
    // The search goes on after the text put in, so replacing "a" by "aa" in "aa" ends at "aaaa".
    // Matches are taken from the left without overlap: "aaa" with "aa" replaced gives "ba". An
    // empty search text changes nothing. Ignoring case covers ASCII alone, so the capital letter
    // C3 89 stays when C3 A9 is replaced.
    const struct { const char* S; const char* Old; const char* New; TReplaceFlags Flags; const char* Expected; } Cases[] = {
        {"aXbxcx", "x", "-", 0, "aXb-cx"},
        {"aXbxcx", "x", "-", rfReplaceAll, "aXb-c-"},
        {"aXbxcx", "x", "-", rfIgnoreCase, "a-bxcx"},
        {"aXbxcx", "x", "-", rfReplaceAll | rfIgnoreCase, "a-b-c-"},
        {"aa", "a", "aa", rfReplaceAll, "aaaa"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"abc", "abcd", "x", rfReplaceAll, "abc"},
        {"aaa", "aa", "b", rfReplaceAll, "ba"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", rfReplaceAll | rfIgnoreCase, "\xC3\x89te"},
        {"Path\\To\\File", "\\", "/", rfReplaceAll, "Path/To/File"},
    };
    for (const auto& C : Cases) EXPECT_EQ(StringReplace(C.S, C.Old, C.New, C.Flags), C.Expected) << C.S << " " << C.Old;
}

TEST(SysUtils, IdentifiersAndBooleans) {
    for (const char* Good : {"abc", "_a1", "A", "Form1_Click"}) EXPECT_TRUE(IsValidIdent(Good)) << Good;
    for (const char* Bad : {"", "1a", "a-b", "a b", "\xC3\xA9", "a.b"}) EXPECT_FALSE(IsValidIdent(Bad)) << Bad;
    // As text, true is "-1" and not "1"; the words come when the second argument is true.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
}
