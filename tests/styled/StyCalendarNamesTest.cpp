// The calendar's names, week-one settings, week numbers, inactive days and browsers.
#include "styled/StyCalendarNames.h"

#include "rtl/DateTime.h"
#include "ui/MessageDialogs.h"

#include <gtest/gtest.h>

#include <vector>

// Day 1 is Monday, and days 8 to 14 run through the same seven names again: 8 gives Mon as 1 does,
// and 14 gives Sun as 7 does. 0 and 15 are the nearest values outside.
TEST(StyCalendarNames, DayLookupRepeatsTheWeekAndIsEmptyOutside) {
    TNameOfDays Days;
    struct TCase {
        int Day;
        const char* Name;
    } Cases[] = {{1, "Mon"}, {6, "Sat"}, {7, "Sun"}, {8, "Mon"}, {9, "Tue"}, {14, "Sun"}, {0, ""}, {15, ""}};
    for (const TCase& C : Cases) EXPECT_EQ(Days.Name(C.Day), C.Name) << C.Day;
}

TEST(StyCalendarNames, IntlNamesReplaceTypedNamesOnlyWhenSwitchedOn) {
    TNameOfDays Days;
    TNameOfMonths Months;
    int Changes = 0;
    // One counter serves both objects: the two SetName calls and the two switch-offs together
    // raise it by 2, the two switch-ons by 2 more. A typed name survives the switch-off but is
    // overwritten once the Intl names are on again.
    Days.OnChange = Months.OnChange = [&](TObject*) { ++Changes; };
    Days.SetName(1, "Lundi");
    Months.SetName(12, "Décembre");
    EXPECT_EQ(Days.Name(1), "Lundi");
    Days.SetUseIntlNames(false);
    Months.SetUseIntlNames(false);
    EXPECT_EQ(Months.Name(12), "Décembre");
    EXPECT_EQ(Changes, 2);
    Days.SetUseIntlNames(true);
    Months.SetUseIntlNames(true);
    EXPECT_EQ(Days.Name(1), "Mon");
    EXPECT_EQ(Months.Name(12), "Dec");
    EXPECT_EQ(Months.Name(1), "Jan");
    EXPECT_EQ(Months.Name(13), "");
    EXPECT_EQ(Changes, 4);
}

TEST(StyCalendarNames, NamesComeFromTheRuntimeFormatSettings) {
    const TFormatSettings Saved = FormatSettings;
    FormatSettings.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    FormatSettings.ShortMonthNames[2] = "Mär";
    TNameOfDays Days;
    TNameOfMonths Months;
    // Restoring the global before the checks shows that the names were taken at construction.
    // ShortDayNames begins with Sunday, so its entry 0 becomes day 7 and entry 1 day 1;
    // ShortMonthNames[2] becomes month 3.
    FormatSettings = Saved;
    EXPECT_EQ(Days.Name(1), "Mo");
    EXPECT_EQ(Days.Name(7), "So");
    EXPECT_EQ(Months.Name(3), "Mär");
}

TEST(StyCalendarYearStart, OutOfRangeValuesAreRefusedWithAMessage) {
    std::vector<std::string> Shown;
    SetMessageBoxHook([&](const TMessageBoxRequest& R) {
        Shown.push_back(R.Text);
        return 1;
    });
    TYearStartAt Start;
    int Changes = 0;
    Start.OnChange = [&](TObject*) { ++Changes; };
    Start.SetStartDay(0);
    Start.SetNextYearStartDay(32);
    Start.SetPrevYearStartMonth(13);
    Start.SetStartDay(31);
    // The hook refers to the local Shown, so it must be gone before the test returns. Three of the
    // four calls are refused without a notification; the 31 is stored and raises the one counted
    // change.
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Invalid day. Should be in [1..31]", "Invalid day. Should be in [1..31]",
                                               "Invalid month. Should be in [1..12]"}));
    EXPECT_EQ(Start.NextYearStartDay(), 1);
    EXPECT_EQ(Start.PrevYearStartMonth(), 1);
    EXPECT_EQ(Start.StartDay(), 31);
    EXPECT_EQ(Changes, 1);
}

TEST(StyCalendarYearStart, IsoStartsFollowTheWeekDayOfFirstJanuary) {
    TYearStartAt Start;
    Start.UpdateISOYearStart(2010);
    EXPECT_EQ(Start.StartDay(), 1) << "only with ISOWeekNumber on";
    int Changes = 0;
    Start.SetISOWeekNumber(true);
    Start.OnChange = [&](TObject*) { ++Changes; };
    // ISO week 1 holds the year's first Thursday, so with 1 January 2010 on a Friday it starts on
    // Monday the 4th. For 2009 that week begins on 29 December 2008, yet the start day stays 1.
    Start.UpdateISOYearStart(2010);
    EXPECT_EQ(Start.StartDay(), 4);          // Friday
    EXPECT_EQ(Start.NextYearStartDay(), 3);  // 2011: Saturday
    EXPECT_EQ(Start.PrevYearStartDay(), 1);  // 2009: Thursday
    Start.UpdateISOYearStart(2012);          // Sunday
    EXPECT_EQ(Start.StartDay(), 2);
    EXPECT_EQ(Changes, 0);
}

TEST(StyCalendarYearStart, IsoWeekNumbersAcrossYearEnds) {
    struct TCase {
        int Year, Month;
        std::vector<int> Weeks;
    } Cases[] = {
        {2010, 1, {53, 1, 2, 3, 4, 5}},
        {2009, 12, {49, 50, 51, 52, 53, 1}},
        {2008, 12, {49, 50, 51, 52, 1, 2}},
        {2015, 2, {5, 6, 7, 8, 9, 10}},
    };
    for (const TCase& C : Cases) {
        TYearStartAt Start;
        Start.SetISOWeekNumber(true);
        Start.UpdateISOYearStart(C.Year);
        std::vector<int> Weeks;
        // Row 1 is the week holding the first of the month, with Monday in the first column.
        // December 2008 begins on a Monday, so its row 5 runs from 29 December to 4 January and is
        // already week 1.
        for (int Row = 1; Row <= 6; ++Row) Weeks.push_back(Start.WeekNumber(C.Year, C.Month, Row, 1));
        EXPECT_EQ(Weeks, C.Weeks) << C.Year << "-" << C.Month;
    }
}

TEST(StyCalendarYearStart, PlainNumberingCountsFromFirstJanuary) {
    // January's 31 and February's 29 days make 60; that is 8 whole weeks and 4 days, so 1 March
    // falls in week 9.
    TYearStartAt Start;  // week 1 starts on 1 January; Sunday in the first column
    // March 2008 with Sunday first: the first row ends on Saturday 1 March, 60 days after
    // 1 January.
    EXPECT_EQ(Start.WeekNumber(2008, 3, 1, 7), 9);
    EXPECT_EQ(Start.WeekNumber(2008, 1, 1, 7), 1);
}

TEST(StyCalendarWeekDays, SaturdayAndSundayAreInactiveByDefault) {
    TWeekDays Days;
    int Changes = 0;
    Days.OnChanged = [&](TObject*) { ++Changes; };
    // 1 March 2008 is a Saturday, so +1 is Sunday, +2 Monday and +6 Friday.
    const TDateTime Sat = EncodeDate(2008, 3, 1);
    EXPECT_TRUE(Days.Contains(Sat));
    EXPECT_TRUE(Days.Contains(Sat + 1));
    EXPECT_FALSE(Days.Contains(Sat + 2));
    EXPECT_FALSE(Days.Contains(Sat + 6));
    Days.SetDay(TWeekDays::Fri, true);
    Days.SetDay(TWeekDays::Sat, false);
    EXPECT_TRUE(Days.Contains(Sat + 6));
    EXPECT_FALSE(Days.Contains(Sat));
    EXPECT_EQ(Changes, 2);
}
