// The calendar's input: keys, clicks, drags, browse arrows and the pop-up menus' commands.
#include "styled/StyCalendar.h"

#include "platform/win/Cursors.h"
#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "rtl/DateTime.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Drives the calendar through its own input handlers, with points worked out from its cell layout
// instead of fixed numbers.
class TTestCalendar : public TStyCalendar {
public:
    using TStyCalendar::TStyCalendar;
    // The key is taken by value, so whatever KeyDown does to it stays in here.
    void Key(WORD Key, TShiftState Shift = {}) { KeyDown(Key, Shift); }
    // Escape is handled as the character 27 in KeyPress, not as a key in KeyDown.
    void Escape() {
        char C = 27;
        KeyPress(C);
    }
    // The point a little inside the cell of Date.
    TPoint PointOf(TDateTime Date) const {
        // Columns count from 1 and the grid starts 16 pixels down. Row 0 holds the day names, so
        // weeks begin at row 1. 10 March 2008 is a Monday in the third week: column 2, row 3, so X
        // is LeftOffset + CellWidth + 2 and Y is 16 + 3 * CellHeight + 2.
        int C, R;
        DateToCell(Date, C, R);
        return TPoint(LeftOffset() + (C - 1) * CellWidth() + 2, 16 + R * CellHeight() + 2);
    }
    void Press(TPoint P, TShiftState Shift = {}) { MouseDown(mbLeft, Shift + TShiftState{ssLeft}, P.X, P.Y); }
    void Move(TPoint P) { MouseMove({ssLeft}, P.X, P.Y); }
    void Release(TPoint P) { MouseUp(mbLeft, {}, P.X, P.Y); }
};

TDateTime Mar(int Day) { return EncodeDate(2008, 3, Day); }

struct TInputFixture {
    // Holds the clock at noon on 29 March 2008, so that "today" does not depend on the day the
    // tests run. It is declared before the calendar so that it is in force when that is created.
    TManualTime Time{EncodeDate(2008, 3, 29) + 0.5};
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    // The form is the owner and frees it.
    TTestCalendar* Cal = new TTestCalendar(Form.get());
    explicit TInputFixture(TDateTime Start = Mar(10)) {
        Cal->SetParent(Form.get());
        Cal->SetDateTime(Start);
    }
    std::vector<TDateTime> Selected() const {
        std::vector<TDateTime> Result;
        for (int I = 0; I < Cal->SelectedDates()->Count(); ++I) Result.push_back(Cal->SelectedDates()->Item(I)->Date());
        // Sorted so that tests compare which days are selected and not the order in which they
        // were added.
        std::sort(Result.begin(), Result.end());
        return Result;
    }
};

}  // namespace

TEST(StyCalendarInput, ShiftArrowsExtendAndShrinkTheRange) {
    TInputFixture F;
    F.Cal->SetMultiSelect(true);
    F.Cal->SetDateTime(Mar(10));
    // The anchor stays on the 10th while the other end moves to the 13th. Shift+Left then moves
    // that same end back to the 12th, which drops the 13th.
    for (int I = 0; I < 3; ++I) F.Cal->Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(10), Mar(11), Mar(12), Mar(13)}));
    F.Cal->Key(VK_LEFT, {ssShift});
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(10), Mar(11), Mar(12)}));
    EXPECT_EQ(F.Cal->CurrentDate(), Mar(12));
}

TEST(StyCalendarInput, ArrowKeysMoveAndPageKeysChangeTheMonth) {
    TInputFixture F;
    std::vector<TDateTime> Changes;
    F.Cal->OnDateChange = [&](TObject*, TDateTime, TDateTime New) { Changes.push_back(New); };
    struct TCase {
        WORD Key;
        TDateTime Expected;
    } Cases[] = {{VK_RIGHT, Mar(11)}, {VK_DOWN, Mar(18)}, {VK_UP, Mar(11)}, {VK_LEFT, Mar(10)},
                 {VK_NEXT, EncodeDate(2008, 4, 10)}, {VK_PRIOR, Mar(10)}};
    // The cases build on each other: 10, 11, 18, 11, 10 March, then 10 April and back. Changing
    // their order changes the expected dates.
    for (const TCase& C : Cases) {
        WORD Key = C.Key;
        F.Cal->Key(Key);
        EXPECT_EQ(F.Cal->CurrentDate(), C.Expected) << C.Key;
    }
    // One event for each of the six moves.
    EXPECT_EQ(Changes.size(), 6u);
    // 10 March is still selected from SetDateTime; Space toggles it.
    F.Cal->Key(VK_SPACE);
    EXPECT_TRUE(F.Selected().empty());
    F.Cal->Key(VK_SPACE);
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(10)}));
}

TEST(StyCalendarInput, MovesIntoHiddenMonthsAreCancelled) {
    struct TCase {
        TDateTime From;
        bool ShowBefore, ShowAfter;
        TDateTime Cancelled;
    } Cases[] = {
        {EncodeDate(2008, 1, 31), true, false, EncodeDate(2008, 2, 1)},
        // January counts as before December.
        {EncodeDate(2008, 12, 31), false, true, EncodeDate(2009, 1, 1)},
    };
    for (const TCase& C : Cases) {
        // A new calendar for each case, since the start date and the hidden side differ.
        TInputFixture F(C.From);
        F.Cal->SetShowDaysBefore(C.ShowBefore);
        F.Cal->SetShowDaysAfter(C.ShowAfter);
        std::vector<TDateTime> Cancelled;
        F.Cal->OnCancelledChange = [&](TObject*, TDateTime D) { Cancelled.push_back(D); };
        F.Cal->Key(VK_RIGHT);
        // The event names the day the key would have reached, 1 February in the first case, while
        // the display stays on the 31st.
        EXPECT_EQ(Cancelled, std::vector<TDateTime>{C.Cancelled});
        EXPECT_EQ(F.Cal->DisplayDate(), C.From);
    }
}

TEST(StyCalendarInput, EscapeRestoresTheLastSetDate) {
    TInputFixture F;
    // Two steps lead to 10 May. Moving by key does not replace the date that Escape goes back to,
    // which is the one from SetDateTime.
    F.Cal->Key(VK_NEXT);
    F.Cal->Key(VK_NEXT);
    F.Cal->Escape();
    EXPECT_EQ(F.Cal->CurrentDate(), Mar(10));
}

TEST(StyCalendarInput, DraggingSelectsFromTheAnchorToThePointer) {
    TInputFixture F;
    F.Cal->SetMultiSelect(true);
    std::vector<TDateTime> Picked;
    F.Cal->OnDaySelect = [&](TObject*, TDateTime D) { Picked.push_back(D); };
    F.Cal->Press(F.Cal->PointOf(Mar(10)));
    F.Cal->Move(F.Cal->PointOf(Mar(14)));
    // Coming back from the 14th to the 12th must let go of the 13th and 14th, so the range is
    // worked out from the anchor on each move.
    F.Cal->Move(F.Cal->PointOf(Mar(12)));
    F.Cal->Release(F.Cal->PointOf(Mar(12)));
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(10), Mar(11), Mar(12)}));
    EXPECT_EQ(Picked, std::vector<TDateTime>{Mar(10)}) << "the day where the drag started";
}

TEST(StyCalendarInput, ClicksSelectDaysAndCtrlClicksToggleThem) {
    TInputFixture F;
    std::vector<TDateTime> Picked;
    F.Cal->OnDaySelect = [&](TObject*, TDateTime D) { Picked.push_back(D); };
    F.Cal->Press(F.Cal->PointOf(Mar(20)));
    F.Cal->Release(F.Cal->PointOf(Mar(20)));
    EXPECT_EQ(Picked, std::vector<TDateTime>{Mar(20)});
    EXPECT_EQ(F.Selected(), std::vector<TDateTime>{Mar(20)});
    F.Cal->SetMultiSelect(true);
    // Starts the multiple selection from a known state with just the 20th in it.
    F.Cal->SetDateTime(Mar(20));
    F.Cal->Press(F.Cal->PointOf(Mar(22)), {ssCtrl});
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(20), Mar(22)}));
    // Ctrl on a selected day removes it and leaves the others, here the 22nd.
    F.Cal->Press(F.Cal->PointOf(Mar(20)), {ssCtrl});
    EXPECT_EQ(F.Selected(), std::vector<TDateTime>{Mar(22)});
    // A day of the next month shows that month.
    F.Cal->Press(F.Cal->PointOf(EncodeDate(2008, 4, 2)));
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2008, 4, 2));
}

TEST(StyCalendarInput, BrowseArrowsStepMonthsAndYears) {
    struct TCase {
        int X;
        TDateTime Expected;
    } Cases[] = {{1 + 30, EncodeDate(2008, 2, 10)}, {1 + 10, EncodeDate(2007, 3, 10)}, {180 - 27, EncodeDate(2008, 4, 10)},
                 {180 - 10, EncodeDate(2009, 3, 10)}};
    for (const TCase& C : Cases) {
        TInputFixture F;
        std::vector<TDateTime> Months;
        F.Cal->OnMonthChange = [&](TObject*, TDateTime, TDateTime New) { Months.push_back(New); };
        // A height of 8 is the middle of the 16 pixel caption strip that holds the arrows. Year
        // arrows lie outside, month arrows inside of them.
        F.Cal->Press(TPoint(C.X, 8));
        EXPECT_EQ(F.Cal->DisplayDate(), C.Expected) << C.X;
        // Only the two month arrows raise the month event; a year step from March 2008 to March
        // 2007 does not.
        EXPECT_EQ(Months.size(), C.Expected == EncodeDate(2008, 2, 10) || C.Expected == EncodeDate(2008, 4, 10) ? 1u : 0u);
    }
}

TEST(StyCalendarInput, DisabledCalendarIgnoresClicksAndKeys) {
    TInputFixture F;
    int Downs = 0;
    F.Cal->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    F.Cal->SetEnable(false);
    F.Cal->Press(TPoint(31, 8));
    F.Cal->Press(F.Cal->PointOf(Mar(20)));
    F.Cal->Key(VK_RIGHT);
    EXPECT_EQ(F.Cal->CurrentDate(), Mar(10));
    // A disabled calendar still passes both presses on to OnMouseDown; it only refuses to act on
    // them.
    EXPECT_EQ(Downs, 2);
}

TEST(StyCalendarInput, MonthMenuGreysMonthsOutsideTheBounds) {
    TInputFixture F;
    TMinMaxDate& Min = *F.Cal->MinDate();
    // The bound is given in parts and switched on with SetUse.
    Min.SetDay(1), Min.SetMonth(3), Min.SetYear(2008), Min.SetUse(true);
    TMinMaxDate& Max = *F.Cal->MaxDate();
    Max.SetDay(31), Max.SetMonth(10), Max.SetYear(2008), Max.SetUse(true);
    const std::vector<TCalMenuItem> Items = F.Cal->MonthMenuItems();
    ASSERT_EQ(Items.size(), 12u);
    std::vector<bool> Enabled;
    for (const TCalMenuItem& I : Items) Enabled.push_back(I.Enabled);
    // The bounds run from March to October, so positions 2 to 9 are enabled and January, February,
    // November and December are greyed.
    EXPECT_EQ(Enabled, (std::vector<bool>{false, false, true, true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(Items[0].Caption, "Jan");
    EXPECT_EQ(Items[11].Id, 12u);
    std::vector<TDateTime> Months;
    F.Cal->OnMonthChange = [&](TObject*, TDateTime, TDateTime New) { Months.push_back(New); };
    // Month commands are the month numbers themselves. The event reports the first of June, not
    // the 10th that was selected.
    F.Cal->MenuCommand(6);
    EXPECT_EQ(Months, std::vector<TDateTime>{EncodeDate(2008, 6, 1)});
    EXPECT_EQ(F.Cal->CaptionText(), "Jun 2008");
}

TEST(StyCalendarInput, YearMenuListsTenYearsAndMovesTheDisplay) {
    TInputFixture F(EncodeDate(2008, 2, 29));
    // The list runs from four years before the displayed year to five after it, with ids counting
    // up from 16. For 2008 that is 2004 to 2013, and 2010 has the id 16 + 6 = 22.
    const std::vector<TCalMenuItem> Items = F.Cal->YearMenuItems();
    ASSERT_EQ(Items.size(), 10u);
    EXPECT_EQ(Items.front().Caption, "2004");
    EXPECT_EQ(Items.front().Id, 16u);
    EXPECT_EQ(Items.back().Caption, "2013");
    EXPECT_EQ(Items.back().Id, 25u);
    std::vector<std::pair<TDateTime, TDateTime>> Years;
    F.Cal->OnYearChange = [&](TObject*, TDateTime Old, TDateTime New) { Years.push_back({Old, New}); };
    F.Cal->MenuCommand(22);  // 2010
    // 2010 has no 29 February, so the day falls back to the 28th instead of running over into
    // March.
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2010, 2, 28));
    EXPECT_EQ(Years, (std::vector<std::pair<TDateTime, TDateTime>>{{EncodeDate(2008, 2, 29), EncodeDate(2010, 2, 28)}}));
    TMinMaxDate& Max = *F.Cal->MaxDate();
    Max.SetDay(1), Max.SetMonth(1), Max.SetYear(2012), Max.SetUse(true);
    // The display is now in 2010, so the list starts at 2006 and position 5 is 2011. 2012 is
    // greyed although the bound itself is a day of that year.
    const std::vector<TCalMenuItem> Bounded = F.Cal->YearMenuItems();
    EXPECT_TRUE(Bounded[5].Enabled);   // 2011
    EXPECT_FALSE(Bounded[6].Enabled);  // 2012
}

TEST(StyCalendarInput, ArrowsUnderThePointerTurnHotAndGiveTheirHints) {
    struct TCase {
        int X;
        TStyCalendar::THot Hot;
        const char* Hint;
        TPoint HintPos;
    } Cases[] = {{1 + 30, TStyCalendar::hotPrevMonth, "Previous Month", {25, -8}},
                 {1 + 10, TStyCalendar::hotPrevYear, "Previous Year", {5, -8}},
                 {180 - 27, TStyCalendar::hotNextMonth, "Next Month", {150, -8}},
                 {180 - 10, TStyCalendar::hotNextYear, "Next Year", {165, -8}}};
    for (const TCase& C : Cases) {
        TInputFixture F;
        F.Cal->SetHintPrevMonth("Previous Month");
        F.Cal->SetHintPrevYear("Previous Year");
        F.Cal->SetHintNextMonth("Next Month");
        F.Cal->SetHintNextYear("Next Year");
        F.Cal->Move(TPoint(C.X, 8));
        EXPECT_TRUE(F.Cal->Hot(C.Hot)) << C.Hint;
        EXPECT_EQ(F.Cal->BrowseHintText(), C.Hint);
        EXPECT_EQ(F.Cal->Cursor(), crHandPoint);
        // The calendar fills in text and position when it is asked for a hint. The position is
        // wanted in screen coordinates, and -8 puts it above the calendar's top edge.
        THintInfo Info;
        Info.HintControl = F.Cal;
        F.Cal->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
        EXPECT_EQ(Info.HintStr, C.Hint);
        EXPECT_EQ(Info.HintPos, F.Cal->ClientToScreen(C.HintPos)) << C.Hint;
        // A point among the days, away from the arrows, must undo the hot state, the hint and the
        // cursor together.
        F.Cal->Move(TPoint(90, 100));
        EXPECT_FALSE(F.Cal->Hot(C.Hot)) << C.Hint;
        EXPECT_EQ(F.Cal->BrowseHintText(), "");
        EXPECT_EQ(F.Cal->Cursor(), crDefault);
    }
}

TEST(StyCalendarInput, ArrowLeadingOutOfTheBoundsTurnsHotWithoutTheHand) {
    TInputFixture F;
    TMinMaxDate& Min = *F.Cal->MinDate();
    Min.SetDay(1), Min.SetMonth(3), Min.SetYear(2008), Min.SetUse(true);
    // The display is in March 2008 and the lower bound is 1 March, so this arrow has nowhere to
    // go. It still lights up, but the cursor does not promise a click.
    F.Cal->Move(TPoint(1 + 30, 8));
    EXPECT_TRUE(F.Cal->Hot(TStyCalendar::hotPrevMonth));
    EXPECT_EQ(F.Cal->Cursor(), crDefault);
}

TEST(StyCalendarInput, CaptionTurnsHotOnlyWhileItOpensAMenu) {
    struct TCase {
        bool Enable, MonthSelector, YearSelector, Hot;
    } Cases[] = {{true, true, true, true}, {true, false, true, true}, {true, false, false, false}, {false, true, true, false}};
    // The caption needs an enabled calendar and at least one of the two selectors; month or year
    // alone is not told apart.
    for (const TCase& C : Cases) {
        TInputFixture F;
        F.Form->Show();
        F.Cal->Repaint();  // records the caption's place
        F.Cal->SetEnable(C.Enable);
        F.Cal->SetShowMonthSelector(C.MonthSelector);
        F.Cal->SetShowYearSelector(C.YearSelector);
        // The calendar is 180 wide, so 90 is the middle of the caption.
        F.Cal->Move(TPoint(90, 8));
        EXPECT_EQ(F.Cal->Hot(TStyCalendar::hotCaption), C.Hot) << C.Enable << C.MonthSelector << C.YearSelector;
        F.Cal->Move(TPoint(1 + 30, 8));
        EXPECT_FALSE(F.Cal->Hot(TStyCalendar::hotCaption));
        EXPECT_EQ(F.Cal->Hot(TStyCalendar::hotPrevMonth), C.Enable);
    }
}

TEST(StyCalendarInput, TodayLineTurnsHotAndAClickGoesToToday) {
    TInputFixture F(EncodeDate(2007, 12, 5));
    F.Cal->SetShowGotoToday(true);
    // Cells 20 high: the today line lies below 8 × 20 − 10.
    const TPoint Line(1 + 20, 8 * F.Cal->CellHeight() - 4 + 3);
    F.Cal->Move(Line);
    EXPECT_TRUE(F.Cal->Hot(TStyCalendar::hotToday));
    EXPECT_EQ(F.Cal->Cursor(), crHandPoint);
    F.Cal->Move(TPoint(90, 100));
    EXPECT_FALSE(F.Cal->Hot(TStyCalendar::hotToday));
    std::vector<std::pair<TDateTime, TDateTime>> Changes;
    F.Cal->OnDayChange = [&](TObject*, TDateTime From, TDateTime To) { Changes.emplace_back(From, To); };
    std::vector<TDateTime> Picked;
    F.Cal->OnDaySelect = [&](TObject*, TDateTime Date) { Picked.push_back(Date); };
    F.Cal->Press(Line);
    // The clock stands at noon, so today's date carries a half day that has to be cut off before
    // comparing.
    EXPECT_EQ(std::trunc(F.Cal->DisplayDate()), Mar(29));
    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_EQ(Changes[0].first, EncodeDate(2007, 12, 5));
    F.Cal->Release(Line);
    // The picked day is looked at only after the release, which completes the click.
    ASSERT_FALSE(Picked.empty());
    EXPECT_EQ(std::trunc(Picked.back()), Mar(29));
}

TEST(StyCalendarInput, LeavingClearsHotStatesAndTheHoverDate) {
    TInputFixture F;
    F.Cal->Move(F.Cal->PointOf(Mar(20)));
    EXPECT_EQ(F.Cal->HoverDate(), Mar(20));
    // The pointer goes from a day to an arrow first, so that an arrow is hot when it leaves.
    F.Cal->Move(TPoint(1 + 30, 8));
    F.Cal->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(F.Cal->Hot(TStyCalendar::hotPrevMonth));
    // A date of 0 means that no day is under the pointer.
    EXPECT_EQ(F.Cal->HoverDate(), 0);
}

TEST(StyCalendarInput, EventDatesGiveTheirHintsWhileEventHintsIsOn) {
    TInputFixture F;
    TSelDateItem* Event = F.Cal->EventDates()->AddDate();
    Event->SetDate(Mar(20));
    Event->SetHint("Birthday");
    for (bool On : {false, true}) {
        F.Cal->SetEventHints(On);
        F.Cal->Move(F.Cal->PointOf(Mar(20)));
        // The event's text can be asked for in either case; the switch only decides whether it
        // replaces the hint shown.
        EXPECT_EQ(F.Cal->DateHintText(), "Birthday");
        THintInfo Info;
        Info.HintControl = F.Cal;
        // Filled in beforehand, so an untouched text can be told from one the calendar has set.
        Info.HintStr = "ordinary";
        F.Cal->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
        EXPECT_EQ(Info.HintStr, On ? "Birthday" : "ordinary");
    }
}

TEST(StyCalendarInput, GlyphsMoveTheArrowsHitAreas) {
    struct TCase {
        TPoint At;
        TDateTime Expected;
    } Cases[] = {{{1 + 20, 4}, EncodeDate(2008, 2, 10)},   // previous month after the 8-pixel year glyph
                 {{1 + 10, 4}, EncodeDate(2007, 3, 10)},   // previous year
                 {{1 + 20, 9}, Mar(10)},                   // below the 8-pixel glyph
                 {{1 + 30, 4}, Mar(10)}};                  // where the triangle was
    TBitmap Glyph(8, 8);
    for (const TCase& C : Cases) {
        TInputFixture F;
        // Both glyphs are needed: the month arrow is placed after the year glyph, so its area
        // depends on that glyph's width.
        F.Cal->Glyphs()->SetGlyph(TCalendarBrowsers::PrevYear, &Glyph);
        F.Cal->Glyphs()->SetGlyph(TCalendarBrowsers::PrevMonth, &Glyph);
        F.Cal->Press(C.At);
        // Where 10 March is expected, the press must hit no arrow and leave the display alone.
        EXPECT_EQ(F.Cal->DisplayDate(), C.Expected) << C.At.X << "," << C.At.Y;
    }
}

TEST(StyCalendarInput, DragFarOutsideTheGridTakesTheNearestDay) {
    TInputFixture F;
    F.Cal->SetMultiSelect(true);
    F.Cal->Press(F.Cal->PointOf(Mar(12)));
    const int RowOf12 = F.Cal->PointOf(Mar(12)).Y;
    // Far to the left in the row of the 12th, the nearest day is Sunday the 9th. The range then
    // runs backwards from the anchor.
    EXPECT_NO_THROW(F.Cal->Move(TPoint(-5000, RowOf12)));
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(9), Mar(10), Mar(11), Mar(12)})) << "to the row's first day";
    EXPECT_NO_THROW(F.Cal->Move(TPoint(5000, 5000)));
    // Far beyond the bottom right corner the nearest day is the last cell of the grid, 5 April.
    // The range has turned round the anchor on the 12th.
    EXPECT_EQ(F.Selected().back(), EncodeDate(2008, 4, 5));
}

TEST(StyCalendarInput, AClickGivesTheCalendarTheFocus) {
    TInputFixture F;
    // Only a visible window can take the focus, so the form has to be shown.
    F.Form->Show();
    EXPECT_FALSE(F.Cal->Focused());
    F.Cal->Press(F.Cal->PointOf(Mar(12)));
    EXPECT_TRUE(F.Cal->Focused());
}

TEST(StyCalendarInput, DayNamesAndWeekNumbersSelectTheirColumnOrRow) {
    // March 2008, Sunday first: 24 February .. 5 April.
    const std::vector<TDateTime> Mondays{EncodeDate(2008, 2, 25), Mar(3), Mar(10), Mar(17), Mar(24), Mar(31)};
    // The second row of the grid, since 1 March is the last day of the first.
    const std::vector<TDateTime> SecondWeek{Mar(2), Mar(3), Mar(4), Mar(5), Mar(6), Mar(7), Mar(8)};
    struct TCase {
        bool Weeks;
        bool AllDay, Week;  // the two switches
        std::vector<TDateTime> Expected;
    } Cases[] = {
        {false, true, false, Mondays},
        {false, false, false, {Mar(10)}},
        {true, false, true, SecondWeek},
        {true, false, false, {Mar(10)}},
    };
    // With both switches off the press changes nothing, so the 10th from the start date stays
    // selected.
    for (const TCase& C : Cases) {
        TInputFixture F;
        F.Cal->SetMultiSelect(true);
        F.Cal->SetShowWeeks(C.Weeks);
        F.Cal->SetAllDaySelect(C.AllDay);
        F.Cal->SetWeekSelect(C.Week);
        int AllDay = 0, Week = 0;
        F.Cal->OnAllDaySelect = [&](TObject*) { ++AllDay; };
        F.Cal->OnWeekSelect = [&](TObject*) { ++Week; };
        // Read after SetShowWeeks, because the week numbers take room on the left and move the
        // columns.
        const int Cw = F.Cal->CellWidth(), Ch = F.Cal->CellHeight(), O = F.Cal->LeftOffset();
        // The Monday's day name, or the week number of the second row.
        const TPoint P = C.Weeks ? TPoint(2, 16 + 2 * Ch + 2) : TPoint(O + Cw + Cw / 2, 16 + Ch / 2);
        F.Cal->Press(P);
        EXPECT_EQ(F.Selected(), C.Expected) << C.Weeks << C.AllDay << C.Week;
        // The counts are checked before the Ctrl click, so each stands for a single press.
        EXPECT_EQ(AllDay, C.AllDay ? 1 : 0);
        EXPECT_EQ(Week, C.Week ? 1 : 0);
        if (!C.AllDay && !C.Week) continue;
        // With Ctrl a second click removes them all again.
        F.Cal->Press(P, {ssCtrl});
        EXPECT_TRUE(F.Selected().empty());
    }
}

TEST(StyCalendarInput, AllDaySelectLeavesHiddenMonthsOut) {
    TInputFixture F;
    F.Cal->SetMultiSelect(true);
    F.Cal->SetAllDaySelect(true);
    F.Cal->SetShowDaysBefore(false);
    const int Cw = F.Cal->CellWidth(), Ch = F.Cal->CellHeight(), O = F.Cal->LeftOffset();
    F.Cal->Press(TPoint(O + Cw + Cw / 2, 16 + Ch / 2));
    // The Monday of 25 February is in the first row too, but days before the month are hidden, so
    // five are left of the six.
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(3), Mar(10), Mar(17), Mar(24), Mar(31)}));
}
