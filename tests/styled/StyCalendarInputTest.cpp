// The calendar's input: keys, clicks, drags, browse arrows and the pop-up menus' commands.
#include "styled/StyCalendar.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "rtl/DateTime.h"
#include "ui/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class TTestCalendar : public TStyCalendar {
public:
    using TStyCalendar::TStyCalendar;
    void Key(WORD Key, TShiftState Shift = {}) { KeyDown(Key, Shift); }
    void Escape() {
        char C = 27;
        KeyPress(C);
    }
    // The point a little inside the cell of Date.
    TPoint PointOf(TDateTime Date) const {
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
    TManualTime Time{EncodeDate(2008, 3, 29) + 0.5};
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TTestCalendar* Cal = new TTestCalendar(Form.get());
    explicit TInputFixture(TDateTime Start = Mar(10)) {
        Cal->SetParent(Form.get());
        Cal->SetDateTime(Start);
    }
    std::vector<TDateTime> Selected() const {
        std::vector<TDateTime> Result;
        for (int I = 0; I < Cal->SelectedDates()->Count(); ++I) Result.push_back(Cal->SelectedDates()->Item(I)->Date());
        std::sort(Result.begin(), Result.end());
        return Result;
    }
};

}  // namespace

TEST(StyCalendarInput, ShiftArrowsExtendAndShrinkTheRange) {
    TInputFixture F;
    F.Cal->SetMultiSelect(true);
    F.Cal->SetDateTime(Mar(10));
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
    for (const TCase& C : Cases) {
        WORD Key = C.Key;
        F.Cal->Key(Key);
        EXPECT_EQ(F.Cal->CurrentDate(), C.Expected) << C.Key;
    }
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
        TInputFixture F(C.From);
        F.Cal->SetShowDaysBefore(C.ShowBefore);
        F.Cal->SetShowDaysAfter(C.ShowAfter);
        std::vector<TDateTime> Cancelled;
        F.Cal->OnCancelledChange = [&](TObject*, TDateTime D) { Cancelled.push_back(D); };
        F.Cal->Key(VK_RIGHT);
        EXPECT_EQ(Cancelled, std::vector<TDateTime>{C.Cancelled});
        EXPECT_EQ(F.Cal->DisplayDate(), C.From);
    }
}

TEST(StyCalendarInput, EscapeRestoresTheLastSetDate) {
    TInputFixture F;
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
    F.Cal->SetDateTime(Mar(20));
    F.Cal->Press(F.Cal->PointOf(Mar(22)), {ssCtrl});
    EXPECT_EQ(F.Selected(), (std::vector<TDateTime>{Mar(20), Mar(22)}));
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
        F.Cal->Press(TPoint(C.X, 8));
        EXPECT_EQ(F.Cal->DisplayDate(), C.Expected) << C.X;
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
    EXPECT_EQ(Downs, 2);
}

TEST(StyCalendarInput, MonthMenuGreysMonthsOutsideTheBounds) {
    TInputFixture F;
    TMinMaxDate& Min = *F.Cal->MinDate();
    Min.SetDay(1), Min.SetMonth(3), Min.SetYear(2008), Min.SetUse(true);
    TMinMaxDate& Max = *F.Cal->MaxDate();
    Max.SetDay(31), Max.SetMonth(10), Max.SetYear(2008), Max.SetUse(true);
    const std::vector<TCalMenuItem> Items = F.Cal->MonthMenuItems();
    ASSERT_EQ(Items.size(), 12u);
    std::vector<bool> Enabled;
    for (const TCalMenuItem& I : Items) Enabled.push_back(I.Enabled);
    EXPECT_EQ(Enabled, (std::vector<bool>{false, false, true, true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(Items[0].Caption, "Jan");
    EXPECT_EQ(Items[11].Id, 12u);
    std::vector<TDateTime> Months;
    F.Cal->OnMonthChange = [&](TObject*, TDateTime, TDateTime New) { Months.push_back(New); };
    F.Cal->MenuCommand(6);
    EXPECT_EQ(Months, std::vector<TDateTime>{EncodeDate(2008, 6, 1)});
    EXPECT_EQ(F.Cal->CaptionText(), "Jun 2008");
}

TEST(StyCalendarInput, YearMenuListsTenYearsAndMovesTheDisplay) {
    TInputFixture F(EncodeDate(2008, 2, 29));
    const std::vector<TCalMenuItem> Items = F.Cal->YearMenuItems();
    ASSERT_EQ(Items.size(), 10u);
    EXPECT_EQ(Items.front().Caption, "2004");
    EXPECT_EQ(Items.front().Id, 16u);
    EXPECT_EQ(Items.back().Caption, "2013");
    EXPECT_EQ(Items.back().Id, 25u);
    std::vector<std::pair<TDateTime, TDateTime>> Years;
    F.Cal->OnYearChange = [&](TObject*, TDateTime Old, TDateTime New) { Years.push_back({Old, New}); };
    F.Cal->MenuCommand(22);  // 2010
    EXPECT_EQ(F.Cal->DisplayDate(), EncodeDate(2010, 2, 28));
    EXPECT_EQ(Years, (std::vector<std::pair<TDateTime, TDateTime>>{{EncodeDate(2008, 2, 29), EncodeDate(2010, 2, 28)}}));
    TMinMaxDate& Max = *F.Cal->MaxDate();
    Max.SetDay(1), Max.SetMonth(1), Max.SetYear(2012), Max.SetUse(true);
    const std::vector<TCalMenuItem> Bounded = F.Cal->YearMenuItems();
    EXPECT_TRUE(Bounded[5].Enabled);   // 2011
    EXPECT_FALSE(Bounded[6].Enabled);  // 2012
}
