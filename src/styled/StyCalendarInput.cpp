// The month calendar's input: day clicks, ranges, browse arrows, keys and the month and year
// pop-up menus.
#include "styled/StyCalendar.h"

#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "rtl/DateTime.h"

#include <cmath>
#include <cstdlib>

namespace {

int MonthOf(TDateTime Value) {
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    return M;
}

// The display date moved to Year, 29 February taken as 28 February.
TDateTime InYear(TDateTime Value, int Year) {
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    return EncodeDate(Year, M, std::min(D, TStyCalendar::DaysInMonth(M, Year)));
}

}  // namespace

bool TStyCalendar::IsShownMonth(TDateTime Date) const {
    const int M = MonthOf(Date), Current = MonthOf(FCurrentDate);
    return !((M > Current && !FShowDaysAfter) || (M < Current && !FShowDaysBefore));
}

bool TStyCalendar::ArrowHit(TCalendarBrowsers::TBrowser Which, int X, int Y) const {
    if (!FBrowsers->Browser(Which) || Y <= 0 || Y >= 15) return false;
    const int XG = X - LeftOffset();
    const int W = Width();
    switch (Which) {
    case TCalendarBrowsers::PrevMonth: {
        const int Shift = FBrowsers->Browser(TCalendarBrowsers::PrevYear) ? 0 : 20;
        return 25 - Shift < XG && XG < 35 - Shift;
    }
    case TCalendarBrowsers::PrevYear: return 5 < XG && XG < 15;
    case TCalendarBrowsers::NextMonth: {
        const int Shift = FBrowsers->Browser(TCalendarBrowsers::NextYear) ? 0 : 20;
        return W - (30 - Shift) < X && X < W - (25 - Shift);
    }
    case TCalendarBrowsers::NextYear: return W - 15 < X && X < W - 5;
    }
    return false;
}

void TStyCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) {
        TCustomCalendarPanel::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    if (!FEnable) return;
    const TDateTime Previous = FCurrentDate;
    FLastPicked = TPoint(32767, 32767);
    const int O = LeftOffset(), Ch = CellHeight();
    const int XG = X - O;
    if (Y > 0 && Y < 15 && FCaptionLeft <= XG && XG <= FCaptionYear && FShowMonthSelector) {
        ShowMonthMenu();
        return;
    }
    if (Y > 0 && Y < 15 && FCaptionYear <= XG && XG <= FCaptionRight && FShowYearSelector) {
        ShowYearMenu();
        return;
    }
    bool Arrow = false;
    if (ArrowHit(TCalendarBrowsers::PrevMonth, X, Y)) ChangeMonth(-1), Arrow = true;
    if (ArrowHit(TCalendarBrowsers::PrevYear, X, Y)) ChangeYear(-1), Arrow = true;
    if (ArrowHit(TCalendarBrowsers::NextMonth, X, Y)) ChangeMonth(1), Arrow = true;
    if (ArrowHit(TCalendarBrowsers::NextYear, X, Y)) ChangeYear(1), Arrow = true;
    if (Arrow) {
        FireDateChanges(Previous, FCurrentDate);
        return;
    }
    FDragging = FMultiSelect;
    FRangeEnd = -1;
    if (Y > Ch + 16 && XG >= 1) {
        const TDateTime D = CellToDate(XG, Y, true);
        FRangeAnchor = D;
        if (!IsShownMonth(D) || !DateInRange(D)) return;
        if (Shift.Contains(ssCtrl) && FMultiSelect) {
            if (const int I = FSelectedDates->IndexOfDate(D); I < 0) {
                FSelectedDates->AddDate()->SetDate(D);
                FCurrentDate = D;
            } else {
                FCurrentDate = FSelectedDates->Item(I)->Date();
                FSelectedDates->Delete(I);
            }
        } else {
            if (const int I = FSelectedDates->IndexOfDate(Previous); I >= 0) FSelectedDates->Delete(I);
            FCurrentDate = D;
            FDisplayDate = D;
            FSelectedDates->Clear();
            FSelectedDates->AddDate()->SetDate(D);
        }
        if (MonthOf(Previous) == MonthOf(D)) {
            InvalidateDate(Previous);
            InvalidateDate(FDisplayDate);
        } else {
            RefreshCalendar();
        }
        BuildCaption(D);
        FireDateChanges(Previous, FCurrentDate);
        Invalidate();
    }
}

void TStyCalendar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomCalendarPanel::MouseMove(Shift, X, Y);
    FDateHintText.clear();
    if (Y <= CellHeight() + 16) return;
    const TDateTime D = CellToDate(X - LeftOffset(), Y, false);
    if (D != FHoverDate) {
        if (FHoverDate != 0) InvalidateDate(FHoverDate);
        FHoverDate = D;
        InvalidateDate(D);
    }
    if (const TSelDateItem* Event = FEventDates->FindDate(D)) FDateHintText = Event->Hint();
    if (FDragging && D != FRangeEnd && DateInRange(D)) {
        if (FRangeEnd != -1) FSelectedDates->DeleteRange(FRangeEnd, FRangeAnchor);
        FRangeEnd = D;
        const int From = static_cast<int>(std::trunc(std::min(FRangeAnchor, D)));
        const int To = static_cast<int>(std::trunc(std::max(FRangeAnchor, D)));
        for (int Day = From; Day <= To; ++Day)
            if (IsShownMonth(Day) && FSelectedDates->IndexOfDate(Day) < 0) FSelectedDates->AddDate()->SetDate(Day);
    }
}

void TStyCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft || !FEnable) {
        TCustomCalendarPanel::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    FDragging = false;
    if (std::abs(X - LeftOffset() - FLastPicked.X) <= 3 && std::abs(Y - FLastPicked.Y) <= 3 && OnDaySelect &&
        IsShownMonth(FRangeAnchor))
        OnDaySelect(this, FRangeAnchor);
}

void TStyCalendar::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomCalendarPanel::KeyDown(Key, Shift);
    if (!FEnable) return;
    const TDateTime Previous = FCurrentDate;
    TDateTime New = FDisplayDate;
    switch (Key) {
    case VK_LEFT: New -= 1; break;
    case VK_UP: New -= 7; break;
    case VK_RIGHT: New += 1; break;
    case VK_DOWN: New += 7; break;
    default: break;
    }
    if (!IsShownMonth(New)) {
        if (OnCancelledKey) OnCancelledKey(this, Key);
        if (OnCancelledChange) OnCancelledChange(this, New);
        return;
    }
    if (!DateInRange(New)) return;
    const int OldMonth = MonthOf(FDisplayDate);
    FDisplayDate = New;
    const bool Arrow = Key >= VK_LEFT && Key <= VK_DOWN;
    if (Key == VK_SPACE || (Key == VK_RETURN && FReturnIsSelect)) {
        if (const int I = FSelectedDates->IndexOfDate(FDisplayDate); I < 0) {
            if (!FMultiSelect || (FMultiSelectCtrlKey && !Shift.Contains(ssCtrl))) FSelectedDates->Clear();
            FSelectedDates->AddDate()->SetDate(FDisplayDate);
        } else {
            FSelectedDates->Delete(I);
        }
        Invalidate();
        FCurrentDate = FDisplayDate;
        if (OnDaySelect) OnDaySelect(this, FDisplayDate);
    }
    if (Arrow) {
        FCurrentDate = FDisplayDate;
        BuildCaption(FCurrentDate);
        if (!Shift.Contains(ssShift) || !FMultiSelect) {
            FRangeEnd = -1;
        } else if (FRangeEnd != -1) {
            FSelectedDates->LockRepaint();
            FSelectedDates->DeleteRange(Previous, FRangeAnchor);
            FSelectedDates->AddRange(FCurrentDate, FRangeAnchor);
            FSelectedDates->UnlockRepaint();
        } else {
            FRangeAnchor = Previous;
            FSelectedDates->AddRange(FCurrentDate, FRangeAnchor);
            FRangeEnd = FCurrentDate;
        }
        if (MonthOf(FDisplayDate) == OldMonth) {
            InvalidateDate(Previous);
            InvalidateDate(FDisplayDate);
        } else {
            RefreshCalendar();
        }
    }
    if (Key == VK_PRIOR) ChangeMonth(-1);
    if (Key == VK_NEXT) ChangeMonth(1);
    const bool Handled = Arrow || Key == VK_PRIOR || Key == VK_NEXT;
    if (Handled && OnDateChange) OnDateChange(this, Previous, FCurrentDate);
    FireDateChanges(Previous, FCurrentDate);
    if (Handled) Key = 0;
}

void TStyCalendar::KeyPress(char& Key) {
    if (Key == static_cast<char>(VK_ESCAPE)) FCurrentDate = FSavedDate;
    TCustomCalendarPanel::KeyPress(Key);
}

std::vector<TCalMenuItem> TStyCalendar::MonthMenuItems() const {
    std::vector<TCalMenuItem> Items;
    const int Y = Year();
    for (int M = 1; M <= 12; ++M)
        Items.push_back({FNameOfMonths->Name(M), static_cast<UINT>(M), MonthInRange(EncodeDate(Y, M, 1))});
    return Items;
}

std::vector<TCalMenuItem> TStyCalendar::YearMenuItems() const {
    std::vector<TCalMenuItem> Items;
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    for (int I = 0; I < 10; ++I)
        Items.push_back({std::to_string(Y - 4 + I), static_cast<UINT>(16 + I), DateInRange(InYear(FDisplayDate, Y - 4 + I))});
    return Items;
}

void TStyCalendar::TrackMenu(const std::vector<TCalMenuItem>& Items, int X) {
    const HMENU Menu = CreatePopupMenu();
    for (size_t I = 0; I < Items.size(); ++I) {
        MENUITEMINFO Info;
        Info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        Info.wID = Items[I].Id;
        Info.fState = Items[I].Enabled ? MFS_ENABLED : MFS_GRAYED;
        Info.dwTypeData = Items[I].Caption;
        InsertMenuItem(Menu, static_cast<UINT>(I), true, Info);
    }
    const TPoint P = ClientToScreen(TPoint(X + LeftOffset(), 0));
    const UINT Command = static_cast<UINT>(TrackPopupMenu(Menu, TPM_LEFTBUTTON | TPM_RETURNCMD, P.X, P.Y, Handle()));
    DestroyMenu(Menu);
    if (Command != 0) MenuCommand(Command);
}

void TStyCalendar::ShowMonthMenu() { TrackMenu(MonthMenuItems(), FCaptionLeft); }

void TStyCalendar::ShowYearMenu() { TrackMenu(YearMenuItems(), FCaptionYear); }

void TStyCalendar::MenuCommand(UINT Id) {
    const TDateTime Previous = FCurrentDate;
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    if (Id >= 1 && Id <= 12) {
        FDisplayDate = EncodeDate(Y, static_cast<int>(Id), 1);
        FCurrentDate = FDisplayDate;
        BuildCaption(FCurrentDate);
        RefreshCalendar();
        DoMonthChange(Previous, FCurrentDate);
    } else if (Id >= 15 && Id <= 25) {
        FDisplayDate = InYear(FDisplayDate, Y + static_cast<int>(Id) - 20);
        FCurrentDate = FDisplayDate;
        BuildCaption(FCurrentDate);
        RefreshCalendar();
        DoYearChange(Previous, FCurrentDate);
    }
}
