// The calendar's date model, selection, grid geometry and colour presets.
#include "styled/StyCalendar.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Themes.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "ui/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A calendar on a form, with the clock at noon of Today.
struct TCalendarFixture {
    // Members are initialised in declaration order, so the fake clock is set before the form and
    // the calendar exist. The calendar takes its starting date from the clock, so moving Time
    // below Cal would break the tests that count on Today.
    TManualTime Time;
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    // A plain pointer: the calendar is created with the form as its owner, and the fixture itself
    // never deletes it. Form has to stay declared above Cal, because Cal's initialiser calls
    // Form.get().
    TStyCalendar* Cal;
    // TDateTime counts in days, so adding 0.5 gives noon. The time part lets tests notice whether
    // a method keeps or drops the time of day.
    explicit TCalendarFixture(TDateTime Today = EncodeDate(2008, 3, 29))
        : Time(Today + 0.5), Cal(new TStyCalendar(Form.get())) {
        Cal->SetParent(Form.get());
    }
};

// Copies the selected dates in the order the collection holds them, so comparing with a vector
// checks the order and the absence of duplicates as well as the days.
std::vector<TDateTime> Selected(const TStyCalendar& Cal) {
    std::vector<TDateTime> Result;
    for (int I = 0; I < Cal.SelectedDates()->Count(); ++I) Result.push_back(Cal.SelectedDates()->Item(I)->Date());
    return Result;
}

}  // namespace

TEST(StyCalendar, StartsOnTodayWithNothingSelected) {
    TCalendarFixture F;
    // Before a date is set, the calendar still carries the clock's time of day, here noon.
    EXPECT_EQ(F.Cal->CurrentDate(), EncodeDate(2008, 3, 29) + 0.5);
    EXPECT_EQ(F.Cal->Day(), 29);
    EXPECT_EQ(F.Cal->Month(), 3);
    EXPECT_EQ(F.Cal->Year(), 2008);
    EXPECT_EQ(F.Cal->CaptionText(), "Mar 2008");
    EXPECT_EQ(F.Cal->SelectedDates()->Count(), 0);
    EXPECT_EQ(F.Cal->Width(), 180);
    EXPECT_EQ(F.Cal->Version(), "1.7.5.1");
}

TEST(StyCalendar, DaysInMonthFollowsTheGregorianRule) {
    // The century years tell the full rule from a plain division by four: 2000 is divisible by 400
    // and has 29 days in February, while 1900 is divisible by 100 but not by 400 and has 28.
    struct TCase {
        int Month, Year, Days;
    } Cases[] = {{2, 2000, 29}, {2, 2004, 29}, {2, 1900, 28}, {2, 2007, 28}, {1, 2007, 31}, {4, 2007, 30}, {12, 2007, 31}};
    for (const TCase& C : Cases) EXPECT_EQ(TStyCalendar::DaysInMonth(C.Month, C.Year), C.Days) << C.Month << "/" << C.Year;
}

// A day that the target month lacks is cut to that month's last day: 31 January plus one month
// gives 28 February in 2007 and 29 February in 2008. A step past a bound lands on the bound: 20
// February 2008 plus one month would be 20 March, but with a maximum of 15 March the result is the
// 15th.
TEST(StyCalendar, ChangeMonthCutsTheDayAndStaysInsideTheBounds) {
    struct TCase {
        TDateTime From;
        int Delta;
        bool UseMax;
        TDateTime Expected;
    } Cases[] = {
        {EncodeDate(2007, 1, 31), 1, false, EncodeDate(2007, 2, 28)},
        {EncodeDate(2008, 1, 31), 1, false, EncodeDate(2008, 2, 29)},
        {EncodeDate(2008, 1, 10), -1, false, EncodeDate(2007, 12, 10)},
        {EncodeDate(2007, 12, 10), 1, false, EncodeDate(2008, 1, 10)},
        {EncodeDate(2008, 2, 20), 1, true, EncodeDate(2008, 3, 15)},
    };
    for (const TCase& C : Cases) {
        // Each case gets its own calendar, so the maximum set by one case cannot limit another.
        TCalendarFixture F;
        F.Cal->SetDateTime(C.From);
        if (C.UseMax) {
            F.Cal->MaxDate()->SetDay(15);
            F.Cal->MaxDate()->SetMonth(3);
            F.Cal->MaxDate()->SetYear(2008);
            // The bound is put in use last, after its three parts form the whole date. Once in
            // use, each new part is checked against the other two, so half-set combinations could
            // be refused.
            F.Cal->MaxDate()->SetUse(true);
        }
        F.Cal->ChangeMonth(C.Delta);
        EXPECT_EQ(F.Cal->DisplayDate(), C.Expected) << DateToStr(C.From) << " " << C.Delta;
        EXPECT_EQ(F.Cal->CurrentDate(), C.Expected);
    }
}

// Unlike a month step, which lands on the bound, a year step that would pass the bound is refused
// and the date stays put. From 28 February 2009 one more year gives 28 February 2010, which lies
// after the maximum of 31 December 2009.
TEST(StyCalendar, ChangeYearCutsFebruaryAndRefusesDatesPastTheBounds) {
    TCalendarFixture F;
    std::vector<int> Events;
    // The handler is attached before the step from 2008 to 2009, a real change of year, so an
    // event fired by ChangeYear itself would be recorded here.
    F.Cal->OnYearChange = [&](TObject*, TDateTime, TDateTime) { Events.push_back(1); };
    F.Cal->SetDate(29, 2, 2008);
    F.Cal->ChangeYear(1);
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2009, 2, 28));
    EXPECT_EQ(F.Cal->CaptionText(), "Feb 2009");
    F.Cal->MaxDate()->SetDay(31);
    F.Cal->MaxDate()->SetMonth(12);
    F.Cal->MaxDate()->SetYear(2009);
    F.Cal->MaxDate()->SetUse(true);
    F.Cal->ChangeYear(1);
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2009, 2, 28));
    EXPECT_TRUE(Events.empty()) << "callers fire the change events";
}

TEST(StyCalendar, DateAndMonthRanges) {
    TCalendarFixture F;
    TMinMaxDate& Min = *F.Cal->MinDate();
    Min.SetDay(10);
    Min.SetMonth(3);
    Min.SetYear(2008);
    EXPECT_TRUE(F.Cal->DateInRange(EncodeDate(2008, 3, 9))) << "a bound counts only in use";
    Min.SetUse(true);
    EXPECT_FALSE(F.Cal->DateInRange(EncodeDate(2008, 3, 9)));
    EXPECT_TRUE(F.Cal->DateInRange(EncodeDate(2008, 3, 10)));
    // MonthInRange works on whole months. 1 March lies before the minimum of 10 March, yet March
    // passes because part of it is allowed; February ends before the bound and fails.
    EXPECT_TRUE(F.Cal->MonthInRange(EncodeDate(2008, 3, 1)));
    EXPECT_FALSE(F.Cal->MonthInRange(EncodeDate(2008, 2, 29)));
    // Stepping gives the nearest day of the neighbouring month: the last day going back, the first
    // day going forward. It returns February although the minimum excludes it, and the second call
    // still counts from March, so the first one did not move the calendar.
    EXPECT_EQ(F.Cal->StepMonthDate(-1), EncodeDate(2008, 2, 29));
    EXPECT_EQ(F.Cal->StepMonthDate(1), EncodeDate(2008, 4, 1));
}

TEST(StyCalendar, SetDateSelectsOnlyTheNewDay) {
    TCalendarFixture F;
    F.Cal->SetMultiSelect(true);
    // The ends are given in reverse order on purpose: the range from the 5th to the 3rd is still
    // added as 3, 4, 5.
    F.Cal->SelectedDates()->AddRange(EncodeDate(2008, 3, 5), EncodeDate(2008, 3, 3));
    EXPECT_EQ(Selected(*F.Cal), (std::vector<TDateTime>{EncodeDate(2008, 3, 3), EncodeDate(2008, 3, 4), EncodeDate(2008, 3, 5)}));
    // The selection holds 3 to 5 and the new range is 4 to 6, so just the 6th is new and the count
    // goes from 3 to 4, not to 6.
    F.Cal->SelectedDates()->AddRange(EncodeDate(2008, 3, 4), EncodeDate(2008, 3, 6));
    EXPECT_EQ(F.Cal->SelectedDates()->Count(), 4) << "days already selected are not added twice";
    // Both ends of the range are deleted too, which leaves the 3rd and the 6th.
    F.Cal->SelectedDates()->DeleteRange(EncodeDate(2008, 3, 4), EncodeDate(2008, 3, 5));
    EXPECT_EQ(Selected(*F.Cal), (std::vector<TDateTime>{EncodeDate(2008, 3, 3), EncodeDate(2008, 3, 6)}));
    // The arguments run day, month, year, the reverse of EncodeDate. Even with multiple selection
    // on, the new day replaces the earlier selection instead of joining it.
    F.Cal->SetDate(12, 4, 2009);
    EXPECT_EQ(Selected(*F.Cal), (std::vector<TDateTime>{EncodeDate(2009, 4, 12)}));
    EXPECT_EQ(F.Cal->CaptionText(), "Apr 2009");
    // Turning multiple selection off empties the selection, including the single day that SetDate
    // has just put there.
    F.Cal->SetMultiSelect(false);
    EXPECT_EQ(F.Cal->SelectedDates()->Count(), 0);
}

TEST(StyCalendar, IndexOfDateIgnoresTheTimeOfDay) {
    TCalendarFixture F;
    TSelDateItems& Events = *F.Cal->EventDates();
    Events.AddDate()->SetDate(EncodeDate(2008, 3, 2));
    // The stored item says 10:00 and the lookup below asks for 18:00 of the same day, so a match
    // needs both sides reduced to the day.
    Events.AddDate()->SetDate(EncodeDate(2008, 3, 3) + 10.0 / 24);
    EXPECT_EQ(Events.IndexOfDate(EncodeDate(2008, 3, 3) + 18.0 / 24), 1);
    EXPECT_EQ(Events.IndexOfDate(EncodeDate(2008, 3, 4)), -1);
    // The two lookups report a miss differently: IndexOfDate returns -1 and FindDate a null
    // pointer, so callers of FindDate must test before use.
    EXPECT_EQ(Events.FindDate(EncodeDate(2008, 3, 4)), nullptr);
}

TEST(StyCalendar, NewItemsTakeTheEventMarkerLook) {
    TCalendarFixture F;
    F.Cal->SetEventMarkerColor(clRed);
    F.Cal->SetEventMarkerShape(evsTriangle);
    F.Cal->SetEventDayColor(clBlue);
    // The marker colour, shape and day colour are set on the calendar before this call, and the
    // new item picks them up when it is created.
    TSelDateItem* Item = F.Cal->EventDates()->AddDate();
    EXPECT_EQ(Item->Color(), clRed);
    EXPECT_EQ(Item->Shape(), evsTriangle);
    EXPECT_EQ(Item->FontColor(), clBlue);
}

TEST(StyCalendar, InvalidDayMonthYearIsRefusedWithItsMessage) {
    TCalendarFixture F;
    F.Cal->SetDateTime(EncodeDate(2008, 2, 10));
    try {
        // February 2008 has 29 days, so 31 cannot be combined with the month and year already set.
        // The setter raises, and the check after the handler shows that the old day, 10, is still
        // in place.
        F.Cal->SetDay(31);
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Invalid date 31/2/2008");
    }
    EXPECT_EQ(F.Cal->Day(), 10);
    F.Cal->SetDay(29);
    EXPECT_EQ(F.Cal->CurrentDate(), EncodeDate(2008, 2, 29));
}

// While the form loads, each part is tried against the parts held so far, and one that does not
// fit is dropped without an exception. From 15 June 2010 the steps give 29 June 2010, 29 March
// 2010 and 29 March 2008. From 14 February 2007 the 29 is dropped, and the month and year then
// give 14 March 2008.
TEST(StyCalendar, LoadingKeepsTheLastAcceptedCombination) {
    struct TCase {
        TDateTime Today;
        TDateTime Expected;
    } Cases[] = {
        {EncodeDate(2010, 6, 15), EncodeDate(2008, 3, 29)},
        // In February of a common year, 29 cannot be combined with the month and is dropped.
        {EncodeDate(2007, 2, 14), EncodeDate(2008, 3, 14)},
    };
    for (const TCase& C : Cases) {
        TCalendarFixture F(C.Today);
        F.Form->BeginLoading();
        F.Cal->SetDay(29);
        F.Cal->SetMonth(3);
        F.Cal->SetYear(2008);
        F.Form->EndLoading();
        EXPECT_EQ(F.Cal->CurrentDate(), C.Expected) << DateToStr(C.Today);
        EXPECT_EQ(F.Cal->DisplayDate(), C.Expected);
        // After loading, the resulting day is also the one selected date. The expected value has
        // no time of day, although the clock stood at noon when the calendar was created.
        EXPECT_EQ(Selected(*F.Cal), (std::vector<TDateTime>{C.Expected}));
    }
}

TEST(StyCalendar, FireDateChangesReportsEachPartThatChanged) {
    TCalendarFixture F;
    std::vector<std::string> Fired;
    F.Cal->OnDayChange = [&](TObject*, TDateTime, TDateTime) { Fired.push_back("day"); };
    F.Cal->OnMonthChange = [&](TObject*, TDateTime, TDateTime) { Fired.push_back("month"); };
    F.Cal->OnYearChange = [&](TObject*, TDateTime, TDateTime) { Fired.push_back("year"); };
    // FireDateChanges takes the old and the new date and compares them part by part, so equal
    // dates fire nothing.
    F.Cal->FireDateChanges(EncodeDate(2008, 3, 29), EncodeDate(2008, 3, 29));
    EXPECT_TRUE(Fired.empty());
    F.Cal->FireDateChanges(EncodeDate(2008, 12, 31), EncodeDate(2009, 1, 1));
    EXPECT_EQ(Fired, (std::vector<std::string>{"day", "month", "year"}));
    Fired.clear();
    // From 1 February to 1 March the date moves by 29 days, but the day number stays 1, so the
    // month handler alone runs.
    F.Cal->FireDateChanges(EncodeDate(2008, 2, 1), EncodeDate(2008, 3, 1));
    EXPECT_EQ(Fired, (std::vector<std::string>{"month"}));
}

TEST(StyCalendar, EventLookupHandsOutTheItemAndTheHandlersAnswer) {
    TCalendarFixture F;
    const TDateTime Day = EncodeDate(2008, 3, 12);
    F.Cal->EventDates()->AddDate()->SetDate(Day);
    TSelDateItem* Item = nullptr;
    EXPECT_TRUE(F.Cal->IsEventDate(Day, Item));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Date(), Day);
    // A miss also resets the pointer passed in, so the item found by the previous lookup cannot be
    // mistaken for this day's.
    EXPECT_FALSE(F.Cal->IsEventDate(Day + 1, Item));
    EXPECT_EQ(Item, nullptr);
    // The handler can turn a day without a stored item into an event day. It answers false for the
    // 12th, but that does not hide the stored item, which the later lookup of that day still
    // finds.
    F.Cal->OnGetDateHint = [&](TObject*, TDateTime Dt, bool& IsEvent) { IsEvent = Dt == Day + 1; };
    F.Cal->SetEventHints(true);
    F.Cal->OnGetDateHintString = [](TObject*, TDateTime, bool&, std::string& Hint) { Hint = "Party"; };
    EXPECT_TRUE(F.Cal->IsEventDate(Day + 1, Item));
    // DateHintText takes no date; it is read straight after the lookup of the 13th, for which the
    // second handler supplied the text.
    EXPECT_EQ(F.Cal->DateHintText(), "Party");
    int Changes = 0;
    F.Cal->EventDates()->OnChange = [&](TObject*) { ++Changes; };
    F.Cal->OnGetEventProp = [](TObject*, TDateTime, TEventProp*& Event) { Event->SetColor(clLime); };
    EXPECT_TRUE(F.Cal->IsEventDate(Day, Item));
    EXPECT_EQ(Item->Color(), clLime);
    // The property handler recoloured the item during the lookup without raising the collection's
    // OnChange. Code that redraws on OnChange is therefore not set off by a mere lookup.
    EXPECT_EQ(Changes, 0);
    // Hiding the collection switches its events off for lookups too, even for a day that has a
    // stored item.
    F.Cal->EventDates()->SetVisible(false);
    EXPECT_FALSE(F.Cal->IsEventDate(Day, Item));
}

TEST(StyCalendarGrid, LeadOfAMonthDependsOnTheFirstColumn) {
    TCalendarFixture F;
    // The lead is the number of cells before the 1st in the top row, with first columns counted
    // from 1 for Monday to 7 for Sunday. 1 March 2008 is a Saturday: six cells come before it in a
    // week starting on Sunday, five in one starting on Monday.
    struct TCase {
        int Year, Month, StartDay, Lead;
    } Cases[] = {{2008, 3, 7, 6}, {2008, 3, 1, 5}, {2015, 2, 7, 0}, {2015, 2, 1, 6}, {2010, 1, 5, 0}};
    for (const TCase& C : Cases) {
        F.Cal->SetStartDay(C.StartDay);
        EXPECT_EQ(F.Cal->Lead(C.Year, C.Month), C.Lead) << C.Year << "-" << C.Month << " first column " << C.StartDay;
    }
    // Values outside 1 to 7 are moved to the nearest end and do not raise.
    F.Cal->SetStartDay(0);
    EXPECT_EQ(F.Cal->StartDay(), 1);
    F.Cal->SetStartDay(9);
    EXPECT_EQ(F.Cal->StartDay(), 7);
}

TEST(StyCalendarGrid, CellsOfDates) {
    TCalendarFixture F;
    // Columns and rows count from 1. March 2008 has a lead of 6, so the 31st has index 6 + 30 =
    // 36; 36 div 7 = 5 and 36 mod 7 = 1 put it in row 6, column 2. Shown picks the month on
    // display, and Date may lie in a neighbouring one.
    struct TCase {
        TDateTime Shown, Date;
        int Col, Row;
    } Cases[] = {
        {EncodeDate(2008, 3, 29), EncodeDate(2008, 3, 1), 7, 1},
        {EncodeDate(2008, 3, 29), EncodeDate(2008, 3, 2), 1, 2},
        {EncodeDate(2008, 3, 29), EncodeDate(2008, 3, 31), 2, 6},
        {EncodeDate(2008, 3, 29), EncodeDate(2008, 2, 24), 1, 1},
        // February 2015 fills exactly four rows.
        {EncodeDate(2015, 2, 1), EncodeDate(2015, 2, 1), 1, 1},
        {EncodeDate(2015, 2, 1), EncodeDate(2015, 2, 28), 7, 4},
        {EncodeDate(2015, 2, 1), EncodeDate(2015, 3, 1), 1, 5},
    };
    for (const TCase& C : Cases) {
        F.Cal->SetDateTime(C.Shown);
        int Col = 0, Row = 0;
        F.Cal->DateToCell(C.Date, Col, Row);
        EXPECT_EQ(Col, C.Col) << DateToStr(C.Date);
        EXPECT_EQ(Row, C.Row) << DateToStr(C.Date);
    }
}

TEST(StyCalendarGrid, GeometryAndCellRectangles) {
    TCalendarFixture F;
    // 180 × 180: cells of (180 - 7) div 7 = 24 by (180 + 8) div 8 = 23.
    EXPECT_EQ(F.Cal->CellWidth(), 24);
    EXPECT_EQ(F.Cal->CellHeight(), 23);
    EXPECT_EQ(F.Cal->LeftOffset(), 1);
    // 1 March is in column 7 of row 1. The left edge is six cells plus the offset of 1, which is
    // 145, and the top is one cell plus 14, which is 37. The rectangle is 26 wide, two more than
    // the cell, and as high as the cell.
    EXPECT_EQ(F.Cal->DateToRect(EncodeDate(2008, 3, 1)), TRect(6 * 24 + 1, 23 + 14, 6 * 24 + 1 + 26, 23 + 14 + 23));
    F.Cal->SetShowWeeks(true);
    F.Cal->SetShowGotoToday(true);
    // Week numbers add an eighth column and the line for today a ninth row, so cells shrink from
    // 24 by 23 to 21 by 20. The days then start one cell width from the left, at 21 instead of 1.
    EXPECT_EQ(F.Cal->CellWidth(), (180 - 8) / 8);
    EXPECT_EQ(F.Cal->CellHeight(), 188 / 9);
    EXPECT_EQ(F.Cal->LeftOffset(), (180 - 8) / 8);
}

TEST(StyCalendarGrid, CellToDateReachesIntoTheNeighbouringMonths) {
    TCalendarFixture F;
    F.Cal->SetDateTime(EncodeDate(2008, 3, 29));  // Sunday first: 24 Feb .. 5 Apr
    const int W = F.Cal->CellWidth(), H = F.Cal->CellHeight();
    // Gives a point two pixels inside a cell. Columns and rows count from 0 here, unlike the
    // results of DateToCell; the extra row steps over the line above the first week.
    auto At = [&](int Col, int Row) { return TPoint(Col * W + 2, 16 + (Row + 1) * H + 2); };
    struct TCase {
        int Col, Row;
        TDateTime Date;
    } Cases[] = {{6, 0, EncodeDate(2008, 3, 1)}, {0, 0, EncodeDate(2008, 2, 24)}, {1, 5, EncodeDate(2008, 3, 31)},
                 {6, 5, EncodeDate(2008, 4, 5)}, {9, 9, EncodeDate(2008, 4, 5)},
                 // Far outside on the left or above: the nearest column and row.
                 {-100, 2, EncodeDate(2008, 3, 9)}, {3, -20, EncodeDate(2008, 2, 27)},
                 {-100, -100, EncodeDate(2008, 2, 24)}};
    for (const TCase& C : Cases) {
        const TPoint P = At(C.Col, C.Row);
        EXPECT_EQ(F.Cal->CellToDate(P.X, P.Y, false), C.Date) << C.Col << "," << C.Row;
    }
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2008, 3, 29)) << "no month move asked";
    const TPoint P = At(0, 0);
    // With the last argument true, a hit on a day of the previous month moves the display there.
    // The shown day stays 29 and does not become the 24th that was hit.
    F.Cal->CellToDate(P.X, P.Y, true);
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2008, 2, 29));
    F.Cal->SetShowDaysAfter(false);
    // The move above left February on display, so March is set again before the second half.
    F.Cal->SetDateTime(EncodeDate(2008, 3, 29));
    const TPoint Q = At(6, 5);
    EXPECT_EQ(F.Cal->CellToDate(Q.X, Q.Y, true), EncodeDate(2008, 4, 5));
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2008, 3, 29)) << "days after are not shown";
}

TEST(StyCalendarStyles, PresetsSetTheirSchemesColours) {
    // Presets and colour schemes are numbered separately: preset 4 gives scheme 9, for example.
    // Presets 8 and 10 are left out here because they set no colours and have their own test.
    struct TCase {
        TStylePreset Preset;
        int Scheme;
        TColor GradientStart, MonthGradientEnd, InActive, DateSelect, Hover, SelectFont;
        StyCal::TGradientDirection MonthDirection;
        bool Line3D;
    } Cases[] = {
        {0, 2, 0xFCE1CB, 0xE0A57D, clWhite, 0x71BFFF, 0xC2EEFF, clWhite, StyCal::gdHorizontal, false},
        {1, 4, 0xECE2E1, 0xB39698, clWhite, 0x71BFFF, 0xC2EEFF, clWhite, StyCal::gdHorizontal, false},
        {2, 3, 0xCFF0EA, 0x8CC0B1, clWhite, 0x71BFFF, 0xC2EEFF, clWhite, StyCal::gdHorizontal, false},
        {3, 5, clWhite, 0xC9D1D5, clWhite, clGray, 0xD2BDB6, clWhite, StyCal::gdHorizontal, false},
        {4, 9, 0xFFF4E3, 0xFFD2AF, clWhite, 0xBBEEFF, 0x78DAFF, 0x723708, StyCal::gdVertical, false},
        {5, 10, 0xF1F0E6, 0xC9C2BD, clWhite, 0xBBEEFF, 0x78DAFF, 0x433C37, StyCal::gdVertical, false},
        {6, 0, clWhite, clNone, clTeal, clHighlight, clInfoBk, clWhite, StyCal::gdHorizontal, true},
        {7, 8, 0xF5F9FA, 0xA8C0C0, clGray, 0x71BFFF, 0xC2EEFF, clWhite, StyCal::gdHorizontal, false},
        {9, 12, 0xE7DCD5, 0xE8E0DB, clWhite, 0xBBEEFF, 0x78DAFF, 0x723708, StyCal::gdVertical, false},
    };
    for (const TCase& C : Cases) {
        TCalendarFixture F;
        F.Cal->ApplyStyle(C.Preset);
        TStyCalendar& Cal = *F.Cal;
        EXPECT_EQ(Cal.ColorScheme(), C.Scheme) << int(C.Preset);
        EXPECT_EQ(Cal.GradientStartColor(), C.GradientStart) << int(C.Preset);
        EXPECT_EQ(Cal.MonthGradientEndColor(), C.MonthGradientEnd) << int(C.Preset);
        EXPECT_EQ(Cal.InActiveColor(), C.InActive) << int(C.Preset);
        EXPECT_EQ(Cal.DateSelectColor(), C.DateSelect) << int(C.Preset);
        // The border of a selected date is expected in the same colour as its fill, so the table
        // has one column for both.
        EXPECT_EQ(Cal.DateSelectBorderColor(), C.DateSelect) << int(C.Preset);
        EXPECT_EQ(Cal.DateHoverColor(), C.Hover) << int(C.Preset);
        EXPECT_EQ(Cal.SelectFontColor(), C.SelectFont) << int(C.Preset);
        EXPECT_EQ(Cal.MonthGradientDirection(), C.MonthDirection) << int(C.Preset);
        EXPECT_EQ(Cal.Line3D(), C.Line3D) << int(C.Preset);
    }
}

TEST(StyCalendarStyles, CustomAndOfficeXpChangeNothing) {
    for (TStylePreset Preset : {TStylePreset(8), TStylePreset(10)}) {
        TCalendarFixture F;
        F.Cal->ApplyStyle(Preset);
        // A new calendar has scheme -1 until a preset sets one, so this and the next three values
        // are the starting state of the control.
        EXPECT_EQ(F.Cal->ColorScheme(), -1);
        EXPECT_EQ(F.Cal->GradientStartColor(), clWhite);
        EXPECT_EQ(F.Cal->DateSelectColor(), clTeal);
        EXPECT_TRUE(F.Cal->Line3D());
    }
}

TEST(StyCalendarStyles, ThemeAdaptationFollowsTheDesktopsScheme) {
    // The theme switch outlives this test's calendars, so its state is saved here and put back at
    // the end. The checks in between are EXPECT, not ASSERT, so a failed one does not skip the
    // restore.
    const bool WasActive = IsThemeActive();
    struct TCase {
        bool ThemeActive;
        int Scheme;
    } Cases[] = {{true, 2}, {false, 0}};  // the blue colour scheme; themes off
    for (const TCase& C : Cases) {
        SetThemeActive(C.ThemeActive);
        TCalendarFixture F;
        EXPECT_EQ(TStyCalendar::GetXPThemeScheme(), C.ThemeActive ? 1 : 4);
        F.Cal->SetAutoThemeAdapt(true);
        EXPECT_EQ(F.Cal->ColorScheme(), C.Scheme) << C.ThemeActive;
    }
    TCalendarFixture F;
    F.Cal->SetAutoThemeAdapt(true);
    // The last case left themes off. Preset 4 gives scheme 9, so the 2 expected after the message
    // can come only from a new adaptation.
    F.Cal->ApplyStyle(4);
    SetThemeActive(true);
    F.Cal->Perform(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(F.Cal->ColorScheme(), 2) << "a theme change adapts again";
    F.Cal->SetAutoThemeAdapt(false);
    F.Cal->ApplyStyle(4);
    F.Cal->Perform(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(F.Cal->ColorScheme(), 9) << "without AutoThemeAdapt";
    SetThemeActive(WasActive);
}

TEST(StyCalendar, ImpossibleBoundsAreRefusedWhenSet) {
    TCalendarFixture F;
    TMinMaxDate* Max = F.Cal->MaxDate();
    Max->SetDay(31);
    Max->SetMonth(2);
    Max->SetYear(2008);
    try {
        // The parts were stored one by one without a check because the bound was not in use.
        // Putting it in use tests them together, and 31 February fails, so Use stays false.
        Max->SetUse(true);
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Invalid date 31/2/2008");
    }
    EXPECT_FALSE(Max->Use());
    Max->SetMonth(3);
    Max->SetUse(true);
    // For a bound in use, each setter tests the full date before storing. 31 April is refused and
    // March stays, which keeps Date valid for the range checks below.
    EXPECT_THROW(Max->SetMonth(4), Exception) << "31 April";
    EXPECT_EQ(Max->Month(), 3);
    EXPECT_THROW(Max->SetDay(0), Exception);
    EXPECT_EQ(Max->Day(), 31);
    EXPECT_EQ(Max->Date(), EncodeDate(2008, 3, 31));
    // Painting and keys consult the bound without raising.
    EXPECT_TRUE(F.Cal->DateInRange(EncodeDate(2008, 3, 31)));
    EXPECT_FALSE(F.Cal->DateInRange(EncodeDate(2008, 4, 1)));

    // A form that stores an impossible bound in use loads without it.
    TMinMaxDate* Min = F.Cal->MinDate();
    F.Form->BeginLoading();
    Min->SetDay(30);
    Min->SetMonth(2);
    Min->SetYear(2008);
    EXPECT_NO_THROW(Min->SetUse(true));
    F.Form->EndLoading();
    EXPECT_FALSE(Min->Use());
    // With the minimum dropped, no lower limit remains. The maximum of 31 March 2008 is still in
    // use but does not affect 1900.
    EXPECT_TRUE(F.Cal->DateInRange(EncodeDate(1900, 1, 1)));
}
