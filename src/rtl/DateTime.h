// Date and time values: days since 1899-12-30 with the time of day as the fraction, in local
// time. For dates before 1899-12-30 the integer part counts days back and the fraction is still
// the time of day (-1.25 is 1899-12-29 06:00).
#pragma once

#include "rtl/SysUtils.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = HoursPerDay * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;

// The local date and time of the clock in use (rtl/Clock.h).
TDateTime Now();
TDateTime Date();
TDateTime Time();

bool IsLeapYear(int Year);
// Days in Month of Year (1..12), or 0 when Month is out of range.
int DaysInAMonth(int Year, int Month);

// Years 1..9999. EncodeDate and EncodeTime raise EConvertError on an invalid argument.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value);
TDateTime EncodeDate(int Year, int Month, int Day);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Value);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
// Both round the value to the nearest millisecond first, so they always agree.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime Value);

// Specifiers (any case): c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss
// z zzz t tt am/pm a/p ampm, "/" and ":" for the separators, "quoted" and 'quoted' text.
// An m right after an h specifier is minutes. An empty format means "c".
std::string FormatDateTime(std::string_view Format, TDateTime Value);
std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings);
// ShortDateFormat; LongTimeFormat; both ("c").
std::string DateToStr(TDateTime Value);
std::string DateToStr(TDateTime Value, const TFormatSettings& Settings);
std::string TimeToStr(TDateTime Value);
std::string TimeToStr(TDateTime Value, const TFormatSettings& Settings);
std::string DateTimeToStr(TDateTime Value);
std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Settings);

// A file time (seconds since the epoch) as local date and time, and back.
TDateTime FileDateToDateTime(time_t FileDate);
time_t DateTimeToFileDate(TDateTime Value);
