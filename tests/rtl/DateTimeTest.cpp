/*
 * Checks the conversions between calendar dates, times of day, formatted text and file times for a
 * date held as a double: the whole part counts days from 1899-12-30, the fraction is the time of
 * day. Encoders and decoders are run against each other as well as against fixed values. The
 * formatting checks pass fixed settings, so that the machine's locale does not decide the result.
 * Two tests change state shared by the whole process, the global FormatSettings and LC_ALL, and
 * put it back themselves.
 */
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace DateTimeTestImpl {

// Fixed US English settings.
const TFormatSettings US;

// 2024-03-05 (a Tuesday) 14:07:09.045.
TDateTime Sample() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); }

}  // namespace DateTimeTestImpl

TEST(DateTime, EncodeDateCountsDaysFrom18991230) {
    // 1900-03-01 shows that 1900 has no February 29: day 2 for January 1, plus 31 and 28 days, is
    // 61.
    const struct { int Y, M, D; double Expected; } Cases[] = {
        {1899, 12, 30, 0},       {1899, 12, 31, 1},      {1900, 1, 1, 2},   {1899, 12, 29, -1},
        {2000, 1, 1, 36526},     {2024, 3, 5, 45356},    {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
        {1970, 1, 1, 25569},     {1900, 3, 1, 61},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), C.Expected) << C.Y << "-" << C.M << "-" << C.D;
        int Y = 0, M = 0, D = 0;
        DecodeDate(C.Expected, Y, M, D);
        // Packs the date into one number, so that a single check covers all three parts:
        // 2024-03-05 becomes 20240305.
        EXPECT_EQ(Y * 10000 + M * 100 + D, C.Y * 10000 + C.M * 100 + C.D) << C.Expected;
    }
}

TEST(DateTime, DecodeEncodeRoundTripsEveryFewDays) {
    int PreviousDay = 0;
    // Runs from 0001-01-01 to 9999-12-31 in about half a million steps; the ASSERTs stop at the
    // first mismatch instead of reporting each one.
    for (int Day = -693593; Day <= 2958465; Day += 7) {
        int Y = 0, M = 0, D = 0;
        DecodeDate(Day, Y, M, D);
        ASSERT_GE(D, 1);
        ASSERT_LE(D, DaysInAMonth(Y, M));
        ASSERT_EQ(EncodeDate(Y, M, D), Day);
        PreviousDay = Day;
    }
    // The last day tried is -693593 + 521722 * 7 = 2958461, so this shows that the loop reached
    // the end of the range.
    EXPECT_GT(PreviousDay, 2958000);
    // Every day of leap and non-leap years around the turns of centuries.
    for (int Year : {1600, 1899, 1900, 2000, 2023, 2024, 2100}) {
        TDateTime First = EncodeDate(Year, 1, 1);
        int Days = IsLeapYear(Year) ? 366 : 365;
        EXPECT_EQ(EncodeDate(Year + 1, 1, 1) - First, Days) << Year;
        for (int I = 0; I < Days; ++I) {
            int Y = 0, M = 0, D = 0;
            DecodeDate(First + I, Y, M, D);
            ASSERT_EQ(Y, Year);
            ASSERT_EQ(EncodeDate(Y, M, D), First + I);
        }
    }
}

TEST(DateTime, LeapYearsAndInvalidDates) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
    TDateTime Value = 0;
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, Value));
    // Each date lies just past a limit: the year below 1 or above 9999, the month 0 or 13, the day
    // 0, 32 or one more than its month has.
    const struct { int Y, M, D; } Bad[] = {{1900, 2, 29}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                                          {2024, 1, 0},   {0, 1, 1},     {10000, 1, 1}, {2024, 1, 32}};
    for (const auto& B : Bad) {
        // The 42 is a marker: a failed TryEncodeDate must leave the caller's value as it was.
        Value = 42;
        EXPECT_FALSE(TryEncodeDate(B.Y, B.M, B.D, Value)) << B.Y << "-" << B.M << "-" << B.D;
        EXPECT_EQ(Value, 42);
        EXPECT_THROW(EncodeDate(B.Y, B.M, B.D), EConvertError);
    }
}

TEST(DateTime, TimesRoundToTheMillisecond) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // The step of 604793 ms, 10 minutes 4.793 seconds, changes every part of the time at once.
    // Adding the date leaves the fraction fewer bits, so the decoder must round to the nearest
    // millisecond rather than cut off.
    for (int MSecs = 0; MSecs < MSecsPerDay; MSecs += 86399 * 7) {
        int H = MSecs / 3600000, N = MSecs / 60000 % 60, S = MSecs / 1000 % 60, Z = MSecs % 1000;
        int H2 = 0, N2 = 0, S2 = 0, Z2 = 0;
        DecodeTime(EncodeDate(2024, 1, 1) + EncodeTime(H, N, S, Z), H2, N2, S2, Z2);
        ASSERT_EQ((((H2 * 60 + N2) * 60 + S2) * 1000 + Z2), MSecs);
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);

    // A moment that rounds up to midnight belongs to the next day, in both decoders.
    const TDateTime AlmostMidnight = EncodeDate(2024, 2, 28) + 0.9999999999;
    int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Z = 0;
    DecodeDate(AlmostMidnight, Y, M, D);
    DecodeTime(AlmostMidnight, H, N, S, Z);
    EXPECT_EQ(std::vector<int>({Y, M, D, H, N, S, Z}), std::vector<int>({2024, 2, 29, 0, 0, 0, 0}));
}

TEST(DateTime, ValuesBefore1899CountDaysBackWithTheTimeForward) {
    int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Z = 0;
    // The whole part -1 is 1899-12-29 and the fraction counts forward from its midnight: 0.25 is
    // 06:00 that day, not 18:00 on the 28th.
    DecodeDate(-1.25, Y, M, D);
    DecodeTime(-1.25, H, N, S, Z);
    EXPECT_EQ(std::vector<int>({Y, M, D, H, N}), std::vector<int>({1899, 12, 29, 6, 0}));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.25, DateTimeTestImpl::US), "1899-12-29 06:00");
    EXPECT_THROW(DecodeDate(1e10, Y, M, D), EConvertError);
    EXPECT_THROW(FormatDateTime("c", std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
    // The days before day 0 matter here: the C++ remainder of a negative number is not positive,
    // and 1899-12-24 is day -6.
    EXPECT_EQ(DayOfWeek(0), 7);                           // 1899-12-30, a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);    // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);      // Monday
    EXPECT_EQ(DayOfWeek(DateTimeTestImpl::Sample()), 3);  // Tuesday
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);         // Monday in the proleptic calendar
}

TEST(DateTime, FormatDateTimeSpecifiers) {
    const TDateTime T = DateTimeTestImpl::Sample();
    const TDateTime Midnight = EncodeDate(2024, 3, 5);
    const TDateTime HalfPastMidnight = Midnight + EncodeTime(0, 30, 0, 0);
    const TDateTime Morning = Midnight + EncodeTime(9, 5, 3, 7);
    // The cases fix what depends on context: mm means minutes after an hour and months otherwise,
    // an am/pm marker turns the hour before it to the 12-hour clock (0 and 12 both give 12), and c
    // leaves out the time at midnight.
    const struct { const char* Format; TDateTime Value; const char* Expected; } Cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", T, "2024-03-05 14:07:09.045"},
        {"YYYY MM DD HH NN SS", T, "2024 03 05 14 07 09"},
        {"d/m/yy", T, "5/3/24"},
        {"y", T, "24"},
        {"yyy", EncodeDate(99, 1, 1), "0099"},
        {"ddd dddd mmm mmmm", T, "Tue Tuesday Mar March"},
        {"h:n:s z", Morning, "9:5:3 7"},
        {"zzz", Morning, "007"},
        {"h:mm", T, "14:07"},
        {"hh:mm:ss", Morning, "09:05:03"},
        {"hh mm", T, "14 07"},
        {"mm hh", T, "03 14"},
        {"hh:mm am/pm", T, "02:07 pm"},
        {"h:nn AM/PM", T, "2:07 PM"},
        {"h:nn Am/Pm", Morning, "9:05 Am"},
        {"h a/p", T, "2 p"},
        {"h A/P", Morning, "9 A"},
        {"h ampm", T, "2 PM"},
        {"h am/pm", HalfPastMidnight, "12 am"},
        {"h am/pm", Midnight + 0.5, "12 pm"},
        {"c", T, "3/5/2024 2:07:09 PM"},
        {"c", Midnight, "3/5/2024"},
        {"", T, "3/5/2024 2:07:09 PM"},
        {"ddddd", T, "3/5/2024"},
        {"dddddd", T, "Tuesday, March 5, 2024"},
        {"t", T, "2:07 PM"},
        {"tt", T, "2:07:09 PM"},
        {"\"day\" d 'of' mmmm", T, "day 5 of March"},
        {"'unclosed", T, "unclosed"},
        {"x!", T, "x!"},
    };
    for (const auto& C : Cases) EXPECT_EQ(FormatDateTime(C.Format, C.Value, DateTimeTestImpl::US), C.Expected) << C.Format;
}

TEST(DateTime, FormatDateTimeUsesTheSettings) {
    TFormatSettings S;
    // The / and : in a format stand for these separators, so dd/mm/yyyy gives 05.03.2024.
    S.DateSeparator = '.';
    S.TimeSeparator = '-';
    S.ShortDateFormat = "dd/mm/yyyy";
    S.LongDateFormat = "dddd d mmmm yyyy";
    S.LongTimeFormat = "hh:nn:ss";
    S.ShortTimeFormat = "hh:nn";
    // The name arrays count from 0: index 2 is March and, with Sunday first, Tuesday.
    S.LongMonthNames[2] = "M\xC3\xA4rz";
    S.LongDayNames[2] = "Dienstag";
    const TDateTime T = DateTimeTestImpl::Sample();
    EXPECT_EQ(FormatDateTime("c", T, S), "05.03.2024 14-07-09");
    EXPECT_EQ(FormatDateTime("dddddd", T, S), "Dienstag 5 M\xC3\xA4rz 2024");
    EXPECT_EQ(DateToStr(T, S), "05.03.2024");
    EXPECT_EQ(TimeToStr(T, S), "14-07-09");
    EXPECT_EQ(DateTimeToStr(T, S), "05.03.2024 14-07-09");
    // A format that names itself does not loop.
    S.ShortDateFormat = "ddddd c";
    EXPECT_NO_THROW(FormatDateTime("c", T, S));

    // The calls without a settings argument read this global, which later tests in the process
    // share, hence the copy put back below.
    const TFormatSettings Saved = FormatSettings;
    FormatSettings = TFormatSettings();
    EXPECT_EQ(DateTimeToStr(T), "3/5/2024 2:07:09 PM");
    EXPECT_EQ(DateToStr(T), "3/5/2024");
    EXPECT_EQ(TimeToStr(T), "2:07:09 PM");
    FormatSettings = Saved;
}

TEST(DateTime, LocaleSettingsOfTheCLocale) {
    const char* Saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string SavedValue = Saved ? Saved : "";
    setenv("LC_ALL", "C", 1);
    const TFormatSettings S = LocaleFormatSettings();
    if (Saved) setenv("LC_ALL", SavedValue.c_str(), 1);
    else unsetenv("LC_ALL");
    EXPECT_EQ(S.DecimalSeparator, '.');
    EXPECT_EQ(S.DateSeparator, '/');
    EXPECT_EQ(S.TimeSeparator, ':');
    // The C locale's own short date has a two-digit year; the settings are expected to carry four
    // digits.
    EXPECT_EQ(S.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(S.LongDateFormat, "dddd, mmmm d, yyyy");
    EXPECT_EQ(S.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(S.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(S.LongMonthNames[0], "January");
    EXPECT_EQ(S.ShortDayNames[0], "Sun");
    EXPECT_EQ(FormatDateTime("c", DateTimeTestImpl::Sample(), S), "03/05/2024 14:07:09");
}

TEST(DateTime, FileDatesAreLocalTime) {
    // The expected text comes from localtime_r, so the test holds in any time zone. A stamp from
    // an hour that a zone repeats when summer time ends could fail there, as two stamps then share
    // one local time.
    for (time_t Stamp : {time_t{0}, time_t{951782400}, time_t{1700000000}, time_t{1710000000}}) {
        const TDateTime Value = FileDateToDateTime(Stamp);
        std::tm Tm{};
        localtime_r(&Stamp, &Tm);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Value, DateTimeTestImpl::US),
                  Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d",
                         {Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec}));
        EXPECT_EQ(DateTimeToFileDate(Value), Stamp);
    }
    // Now agrees with the system clock (to the second, allowing for one tick between the reads).
    const time_t Before = time(nullptr);
    const TDateTime Current = Now();
    EXPECT_GE(DateTimeToFileDate(Current) + 1, Before);
    EXPECT_LE(DateTimeToFileDate(Current), time(nullptr) + 1);
    EXPECT_EQ(Date(), std::trunc(Date()));
    EXPECT_LT(Time(), 1.0);
}
