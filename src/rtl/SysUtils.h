// Strings and numbers: case, trimming, searching, integer and real conversions, number
// patterns, comparisons and quoting, with the format settings taken from the locale.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The locale's conventions for numbers, money, dates and times. A default-constructed value
// holds fixed US English settings; the global FormatSettings is read from the locale.
struct TFormatSettings {
    char DecimalSeparator = '.';
    // Inserted between groups of three digits; may be empty (no grouping) or several UTF-8 bytes.
    std::string ThousandSeparator = ",";
    std::string CurrencyString = "$";
    // Placement of the currency string for positive amounts: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    uint8_t CurrencyFormat = 0;
    // Placement for negative amounts: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$",
    // 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $",
    // 14 "($ 1)", 15 "(1 $)".
    uint8_t NegCurrFormat = 0;
    uint8_t CurrencyDecimals = 2;
    // Written for "/" and ":" in date and time formats.
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // January first.
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January", "February", "March",     "April",
                                                  "May",     "June",     "July",      "August",
                                                  "September", "October", "November", "December"};
    // Sunday first.
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
};

// The settings of the environment's locale (LANG, LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME),
// read without changing the process's C locale.
TFormatSettings LocaleFormatSettings();

// The settings Format, FormatFloat, FloatToStr, StrToFloat and the date and time formatting use
// when none are passed. Loaded from the locale when the program starts (so not usable by other
// static initialisers); tests may assign to it.
extern TFormatSettings FormatSettings;

// ---- Case (ASCII letters only; other bytes, UTF-8 sequences included, are kept as they are)
std::string UpperCase(std::string_view S);
std::string LowerCase(std::string_view S);
std::string AnsiUpperCase(std::string_view S);
std::string AnsiLowerCase(std::string_view S);

// ---- Trimming: removes characters <= ' ' (spaces and control characters)
std::string Trim(std::string_view S);
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// The pieces of S between Separators, each trimmed, empty ones left out ("a; b;;c " -> a, b, c).
std::vector<std::string> SplitTrimmed(std::string_view S, char Separator);

// ---- Positions are 1-based
// Position of the first occurrence of Substr in S, or 0 (also for an empty Substr).
int Pos(std::string_view Substr, std::string_view S);
// Count bytes from position Index; Index < 1 counts from 1, a range past the end is cut short.
std::string Copy(std::string_view S, int Index, int Count);
std::string StringOfChar(char Ch, int Count);

// ---- Integers
std::string IntToStr(int64_t Value);
// Upper-case hexadecimal of the value's bits (negative values in two's complement of their own
// width), at least Digits digits.
std::string UIntToHexDigits(uint64_t Value, int Digits);
template <std::integral T> std::string IntToHex(T Value, int Digits) {
    return UIntToHexDigits(static_cast<std::make_unsigned_t<T>>(Value), Digits);
}
// Decimal with an optional sign, or hexadecimal after "$" or "0x". Blanks around the number are
// not accepted. Hexadecimal may use all bits ("$FFFFFFFF" is -1 for StrToInt). Raise
// EConvertError ("'%s' is not a valid integer value") on anything else or on overflow.
int32_t StrToInt(std::string_view S);
int64_t StrToInt64(std::string_view S);
int32_t StrToIntDef(std::string_view S, int32_t Default);
bool TryStrToInt(std::string_view S, int32_t& Value);
bool TryStrToInt64(std::string_view S, int64_t& Value);

// ---- Reals
// General format with 15 significant digits: "2.2", "0.1", "1E20", "1.5E-7"; fixed notation
// when there are at most 15 integer digits and the value is at least 0.00001.
std::string FloatToStr(double Value);
std::string FloatToStr(double Value, const TFormatSettings& Settings);
// Optional sign, digits with the decimal separator, optional exponent ("E+05", "e-3"); blanks
// around the number are allowed. Raise EConvertError ("'%s' is not a valid floating point value").
double StrToFloat(std::string_view S);
double StrToFloat(std::string_view S, const TFormatSettings& Settings);
double StrToFloatDef(std::string_view S, double Default);
bool TryStrToFloat(std::string_view S, double& Value);
bool TryStrToFloat(std::string_view S, double& Value, const TFormatSettings& Settings);
// Number patterns: "0" digit or zero, "#" digit or nothing, "." decimal separator, "," thousand
// separators, "E+00"/"E-00" exponent, 'quoted' and "quoted" text; up to three ";"-separated
// sections for positive, negative and zero values. An empty pattern gives FloatToStr.
std::string FormatFloat(std::string_view Pattern, double Value);
std::string FormatFloat(std::string_view Pattern, double Value, const TFormatSettings& Settings);

// ---- Comparison; results are negative, zero or positive
// Byte order (case-sensitive).
int CompareStr(std::string_view S1, std::string_view S2);
// Byte order after folding ASCII letters to upper case.
int CompareText(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
int AnsiCompareText(std::string_view S1, std::string_view S2);
bool AnsiSameText(std::string_view S1, std::string_view S2);

// ---- Quoting
// S in single quotes, inner quotes doubled: O'Neil -> 'O''Neil'.
std::string QuotedStr(std::string_view S);
std::string AnsiQuotedStr(std::string_view S, char Quote);
// When S is quoted with Quote: the text up to the closing quote with doubled quotes undone
// (text after the closing quote is dropped); otherwise (no opening or no closing quote) S unchanged.
std::string AnsiDequotedStr(std::string_view S, char Quote);

// ---- Replacing
enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
std::string StringReplace(std::string_view S, std::string_view OldPattern, std::string_view NewPattern,
                          TReplaceFlags Flags);

// ---- Miscellaneous
// A letter or "_" followed by letters, digits and "_" (ASCII).
bool IsValidIdent(std::string_view Ident);
// "True"/"False" with UseBoolStrs, otherwise "-1"/"0".
std::string BoolToStr(bool B, bool UseBoolStrs = false);
