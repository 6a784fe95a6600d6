// The month calendar's input: day clicks, ranges, browse arrows, keys and the month and year
// pop-up menus.
#include "styled/StyCalendar.h"

#include "platform/win/Input.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/Menu.h"
#include "rtl/DateTime.h"
#include "ui/Application.h"
#include "ui/GraphicsBitmap.h"

#include <algorithm>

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

// Days of the current month always pass. A higher month number needs FShowDaysAfter, a lower one
// FShowDaysBefore.
bool TStyCalendar::IsShownMonth(TDateTime Date) const {
    const int M = MonthOf(Date), Current = MonthOf(FCurrentDate);
    return !((M > Current && !FShowDaysAfter) || (M < Current && !FShowDaysBefore));
}

// Gives an arrow's hit area. For the two left arrows L and R are measured from LeftOffset. For the
// two right arrows they are distances back from the control's right edge, so L is the larger. T is
// the lower limit. ArrowHit and the hint position in MouseMove both depend on this convention.
void TStyCalendar::ArrowBounds(TCalendarBrowsers::TBrowser Which, int& L, int& R, int& T) const {
    using TB = TCalendarBrowsers;
    auto Size = [&](TB::TBrowser Of, bool Height) {
        TBitmap* Glyph = FGlyphs->Glyph(Of);
        // -1 marks an arrow without a bitmap, for which the fixed sizes below apply.
        return Glyph->Empty() ? -1 : Height ? Glyph->Height() : Glyph->Width();
    };
    const int PM = Size(TB::PrevMonth, false), PY = Size(TB::PrevYear, false);
    const int NM = Size(TB::NextMonth, false), NY = Size(TB::NextYear, false);
    T = 15;
    switch (Which) {
    case TB::PrevMonth:
        if (PM < 0) L = 25, R = PY < 0 ? 35 : PY + 25;
        else if (PY < 0) L = 25, R = PM + 25, T = Size(TB::PrevMonth, true);
        else L = PY + 10, R = PY + PM + 10, T = Size(TB::PrevMonth, true);
        // Without the year arrow the month arrow moves 20 pixels towards the edge into its place:
        // with no bitmaps, 25..35 becomes 5..15.
        if (!FBrowsers->Browser(TB::PrevYear)) L -= 20, R -= 20;
        break;
    case TB::PrevYear:
        L = 5, R = PY < 0 ? 15 : PY + 5;
        if (PY >= 0) T = Size(TB::PrevYear, true);
        break;
    case TB::NextMonth:
        if (NM < 0) L = NY < 0 ? 30 : NY + 15, R = NY < 0 ? 25 : NY + 10;
        else if (NY < 0) L = NM + 25, R = 25, T = Size(TB::NextMonth, true);
        else L = NY + NM + 10, R = NY + 10, T = Size(TB::NextMonth, true);
        if (!FBrowsers->Browser(TB::NextYear)) L -= 20, R -= 20;
        break;
    case TB::NextYear:
        L = NY < 0 ? 15 : NY + 5, R = 5;
        if (NY >= 0) T = Size(TB::NextYear, true);
        break;
    }
}

bool TStyCalendar::ArrowHit(TCalendarBrowsers::TBrowser Which, int X, int Y) const {
    if (!FBrowsers->Browser(Which)) return false;
    int L, R, T;
    ArrowBounds(Which, L, R, T);
    if (Y <= 0 || Y >= T) return false;
    if (Which == TCalendarBrowsers::PrevMonth || Which == TCalendarBrowsers::PrevYear) {
        const int XG = X - LeftOffset();
        return L < XG && XG < R;
    }
    // Right arrows are mirrored: in a control 200 wide, a next-year arrow without a bitmap (L 15,
    // R 5) is hit for X between 185 and 195, both ends excluded.
    return Width() - L < X && X < Width() - R;
}

bool TStyCalendar::OnTodayLine(int Y) const {
    const int Ch = CellHeight();
    // The line starts half a cell above the ninth row: at a cell height of 20, below Y = 150.
    // SetHot repaints from the same height, so change both together.
    return FShowGotoToday && Y > 8 * Ch - Ch / 2;
}

// Runs on the press and again on the release over the today line. MouseDown then reports
// OnDayChange and OnDateChange, MouseUp reports OnDaySelect. Now() carries a time of day, which is
// why the drag code in MouseMove truncates the anchor.
void TStyCalendar::GoToToday() {
    FRangeAnchor = Now();
    FCurrentDate = FRangeAnchor;
    SetDateTime(FRangeAnchor);
    if (FMultiSelect) Invalidate();
}

// Tests the areas in a fixed order: caption, arrows, day names, week numbers, today line, day
// cells. The first area that matches handles the click and returns. Left clicks raise OnMouseDown
// here instead of through the base class, and do so even when the calendar is disabled.
void TStyCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) {
        TCustomCalendarPanel::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    if (!FEnable) return;
    SetCursor(FSavedCursor);
    // Taken before anything moves the date, because the change events below need the old value.
    const TDateTime Previous = FCurrentDate;
    // A point no release can be near. Unless CellToDate stores a real one before the button comes
    // up, MouseUp sees no picked day.
    FLastPicked = TPoint(32767, 32767);
    if (!Focused() && CanFocus()) SetFocus();
    const int O = LeftOffset(), Ch = CellHeight();
    const int XG = X - O;
    // The caption limits are relative to LeftOffset, hence XG. A click exactly on FCaptionYear
    // fits both tests, and the month menu wins if it is enabled.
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
    // Only multi-selection can drag a range. FRangeEnd = -1 means that no range has been drawn
    // yet, so the first drag step has nothing to remove.
    FDragging = FMultiSelect;
    FRangeEnd = -1;
    if (Y > 15 && Y < Ch + 16 && XG > 0 && FAllDaySelect && FMultiSelect) {
        // The day name's column in all six rows.
        FRangeAnchor = CellToDate(XG, Ch + 16, false);
        SelectDays(FRangeAnchor, 7, Shift);
        if (OnAllDaySelect) OnAllDaySelect(this);
        return;
    }
    if (XG < 0 && Y > Ch + 16 && FShowWeeks && FWeekSelect && FMultiSelect) {
        // The row's week, from the anchor in its second column.
        FRangeAnchor = CellToDate(O, Y, false);
        // With week numbers shown, O equals one cell width, so the anchor falls in the second
        // column and the day before it begins the row.
        SelectDays(FRangeAnchor - 1, 1, Shift);
        if (OnWeekSelect) OnWeekSelect(this);
        return;
    }
    if (OnTodayLine(Y)) {
        GoToToday();
        if (OnDayChange) OnDayChange(this, Previous, FCurrentDate);
        if (OnDateChange) OnDateChange(this, Previous, FCurrentDate);
        return;
    }
    if (Y > Ch + 16 && XG >= 1) {
        // Unlike the header and hover calls, this one passes true, so clicking a visible day of a
        // neighbouring month also turns the page.
        const TDateTime D = CellToDate(XG, Y, true);
        // Set before the tests that may return, since MouseUp checks and reports the anchor
        // whatever happens here.
        FRangeAnchor = D;
        if (!IsShownMonth(D) || !DateInRange(D)) return;
        // Ctrl toggles this one day and leaves the other selected days and FDisplayDate alone. A
        // plain click replaces the whole selection.
        if (Shift.Contains(ssCtrl) && FMultiSelect) {
            if (const int I = FSelectedDates->IndexOfDate(D); I < 0) {
                FSelectedDates->AddDate()->SetDate(D);
                FCurrentDate = D;
            } else {
                // The date is read before Delete removes the item that holds it.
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

// Updates the hot areas, cursor, hints and hover cell, and extends a drag. The today line returns
// early, and so does anything above the first week row, so the code from the CellToDate call
// onward runs only over the day cells and below.
void TStyCalendar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomCalendarPanel::MouseMove(Shift, X, Y);
    const int XG = X - LeftOffset();
    Canvas()->Font()->Assign(Font());  // the today line's font, for its width
    SetHot(hotCaption, FEnable && (FShowMonthSelector || FShowYearSelector) && FCaptionLeft <= XG &&
                           XG <= FCaptionRight && Y > 0 && Y < 15);
    if (FEnable && OnTodayLine(Y) && XG > LeftOffset() && XG < LeftOffset() + Canvas()->TextWidth(TodayText())) {
        SetHot(hotToday, true);
        SetCursor(crHandPoint);
        if (FHoverDate != 0) InvalidateDate(FHoverDate);
        // 0 stands for no hovered date. The old cell is invalidated first, while its date is still
        // known.
        FHoverDate = 0;
        return;
    }
    if (FHot[hotToday]) {
        SetHot(hotToday, false);
        SetCursor(FSavedCursor);
    }
    FBrowseHintText.clear();
    using TB = TCalendarBrowsers;
    struct TArrow {
        TB::TBrowser Which;
        THot Flag;
        const std::string& Hint;
    };
    const TArrow Arrows[] = {{TB::PrevMonth, hotPrevMonth, FHintPrevMonth},
                             {TB::PrevYear, hotPrevYear, FHintPrevYear},
                             {TB::NextMonth, hotNextMonth, FHintNextMonth},
                             {TB::NextYear, hotNextYear, FHintNextYear}};
    for (const TArrow& A : Arrows) {
        if (!FEnable) break;
        if (ArrowHit(A.Which, X, Y)) {
            const int Direction = A.Which == TB::PrevMonth || A.Which == TB::PrevYear ? -1 : 1;
            const bool Month = A.Which == TB::PrevMonth || A.Which == TB::NextMonth;
            // The hand cursor appears only when the step would land in the allowed range. The hint
            // and the hot state are set either way.
            if (DateInRange(Month ? StepMonthDate(Direction) : StepYearDate(Direction))) SetCursor(crHandPoint);
            FBrowseHintText = A.Hint;
            int L, R, T;
            ArrowBounds(A.Which, L, R, T);
            // For right arrows L counts back from the right edge, so Width() - L is the arrow's
            // left side. For left arrows the week column's width is added.
            FHintPos = Direction < 0 ? TPoint(L + (FShowWeeks ? Width() / 8 : 0), -8) : TPoint(Width() - L, -8);
            SetHot(A.Flag, true);
        } else if (FHot[A.Flag]) {
            SetCursor(FSavedCursor);
            SetHot(A.Flag, false);
        }
    }
    if (!AnyHot() && Cursor() != FSavedCursor) SetCursor(FSavedCursor);
    FDateHintText.clear();
    if (Y <= CellHeight() + 16) {
        if (FBrowseHintText.empty()) Application->CancelHint();
        return;
    }
    const TDateTime D = CellToDate(X - LeftOffset(), Y, false);
    // Repaints only when the pointer enters another day: the old cell to drop its highlight, the
    // new one to gain it.
    if (D != FHoverDate) {
        if (FHoverDate != 0) InvalidateDate(FHoverDate);
        FHoverDate = D;
        InvalidateDate(D);
    }
    if (const TSelDateItem* Event = FEventDates->FindDate(D)) FDateHintText = Event->Hint();
    const int Cw = CellWidth(), Ch = CellHeight();
    // Column and row from 0, used by HintShow to place the hint. The zero test avoids dividing by
    // zero in a control too small for cells.
    const TPoint Cell = Cw == 0 || Ch == 0 ? TPoint(0, 0) : TPoint(XG / Cw, (Y - 16 - Ch) / Ch);
    // A date hint belongs to one cell, so it is withdrawn as soon as the pointer reaches another.
    // HintShow sets the flag again when the next one appears.
    if (Cell != FHintCell && FDateHintShowing) {
        Application->CancelHint();
        FDateHintShowing = false;
    }
    FHintCell = Cell;
    if (FDragging && D != FRangeEnd && DateInRange(D)) {
        // Each step takes out the previous range and adds the new one. With the anchor on the
        // 10th, moving back from the 14th to the 12th removes 10 to 14 and then adds 10 to 12.
        if (FRangeEnd != -1) FSelectedDates->DeleteRange(FRangeEnd, FRangeAnchor);
        FRangeEnd = D;
        // The pointer may be on either side of the anchor, so the ends are sorted, and cut to
        // whole days for the integer loop.
        const int From = static_cast<int>(std::trunc(std::min(FRangeAnchor, D)));
        const int To = static_cast<int>(std::trunc(std::max(FRangeAnchor, D)));
        for (int Day = From; Day <= To; ++Day)
            if (IsShownMonth(Day) && FSelectedDates->IndexOfDate(Day) < 0) FSelectedDates->AddDate()->SetDate(Day);
    }
    if (OnGetDateHintString) {
        bool IsEvent = false;
        // The handler receives the event's hint and may replace it. It is called on every move
        // over the cells, not just on entering a new one.
        OnGetDateHintString(this, D, IsEvent, FDateHintText);
    }
    if (FDateHintText.empty() && FBrowseHintText.empty()) Application->CancelHint();
}

// Selects a column (Step 7, six dates) or a week (Step 1, seven dates). With Ctrl held, a group
// that is already fully selected is removed instead. Without Ctrl the list is emptied first, so
// the group is always added.
void TStyCalendar::SelectDays(TDateTime First, int Step, TShiftState Shift) {
    const int Count = Step == 7 ? 6 : 7;
    if (!Shift.Contains(ssCtrl)) FSelectedDates->Clear();
    bool All = true;
    for (int I = 0; I < Count; ++I) All = All && FSelectedDates->IndexOfDate(First + I * Step) >= 0;
    for (int I = 0; I < Count; ++I) {
        const TDateTime Day = First + I * Step;
        if (All)
            FSelectedDates->DeleteRange(Day, Day);
        else if (IsShownMonth(Day) && FSelectedDates->IndexOfDate(Day) < 0)
            FSelectedDates->AddDate()->SetDate(Day);
    }
    Invalidate();
}

bool TStyCalendar::AnyHot() const { return std::find(FHot.begin(), FHot.end(), true) != FHot.end(); }

void TStyCalendar::SetHot(THot Which, bool Value) {
    // Mouse moves call this constantly, so an unchanged flag must not cause a repaint.
    if (FHot[Which] == Value) return;
    FHot[Which] = Value;
    // The flag is kept even without a window; only the repaint is skipped.
    if (!HandleAllocated()) return;
    // Only the band of the arrows and the caption, or the today line.
    const TRect Band = Which == hotToday ? TRect(0, 8 * CellHeight() - CellHeight() / 2, Width(), Height())
                                         : TRect(0, 0, Width(), 16);
    InvalidateRect(Handle(), &Band, false);
}

void TStyCalendar::MouseLeft() {
    if (FHoverDate != 0) {
        InvalidateDate(FHoverDate);
        FHoverDate = 0;
    }
    FBrowseHintText.clear();
    FDateHintText.clear();
    // Goes through SetHot rather than clearing the array, so that areas still lit are repainted.
    for (size_t I = 0; I < FHot.size(); ++I) SetHot(static_cast<THot>(I), false);
}

// An arrow's hint takes precedence over a date's. When neither applies, Info stays as the base
// class left it.
void TStyCalendar::HintShow(THintInfo& Info) {
    if (!FBrowseHintText.empty()) {
        Info.HintPos = ClientToScreen(FHintPos);
        Info.HintStr = FBrowseHintText;
    } else if (FEventHints && !FDateHintText.empty() && FHintCell.X != -1) {
        // The hint is placed one row above its cell: for row 1 at a cell height of 20 it is at Y =
        // 36, while the row itself starts at 56.
        Info.HintPos = ClientToScreen(
            TPoint((FHintCell.X + 1) * CellWidth(), FHintCell.Y * CellHeight() + 16));
        Info.HintStr = FDateHintText;
        FDateHintShowing = true;
    } else {
        return;
    }
    // Asked again when the pointer leaves the arrow or the cell.
    Info.CursorRect = TRect(Info.CursorPos.X, Info.CursorPos.Y, Info.CursorPos.X + 1, Info.CursorPos.Y + 1);
}

void TStyCalendar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSELEAVE:
        TCustomCalendarPanel::Dispatch(Message);
        MouseLeft();
        break;
    case CM_HINTSHOW:
        // The base class goes first so that HintShow can overwrite its position and text in the
        // caller's structure, reached through LParam.
        TCustomCalendarPanel::Dispatch(Message);
        HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle comes and goes.
        TCustomCalendarPanel::Dispatch(Message);
        RefreshCalendar();
        break;
    case WM_THEMECHANGED:
    case CM_SYSFONTCHANGED:
        TCustomCalendarPanel::Dispatch(Message);
        if (FAutoThemeAdapt) ThemeAdapt();
        break;
    default: TCustomCalendarPanel::Dispatch(Message);
    }
}

void TStyCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft || !FEnable) {
        TCustomCalendarPanel::MouseUp(Button, Shift, X, Y);
        return;
    }
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
    FDragging = false;
    // FLastPicked is the last point given to CellToDate, with X relative to the grid, so
    // LeftOffset is taken off before comparing. Both distances may be up to 3 pixels.
    if (std::abs(X - LeftOffset() - FLastPicked.X) <= 3 && std::abs(Y - FLastPicked.Y) <= 3 && OnDaySelect &&
        IsShownMonth(FRangeAnchor))
        OnDaySelect(this, FRangeAnchor);
    if (OnTodayLine(Y)) {
        GoToToday();
        if (OnDaySelect) OnDaySelect(this, FCurrentDate);
    }
}

// Arrow keys move the date, Space and optionally Return toggle it, and Page Up and Page Down
// change the month. Other keys leave New at FDisplayDate but still pass through the same tests.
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
    // With FShowDaysAfter off, Right on 30 April gives 1 May, which is not shown. The move is
    // reported as cancelled, nothing changes, and Key is not cleared.
    if (!IsShownMonth(New)) {
        if (OnCancelledKey) OnCancelledKey(this, Key);
        if (OnCancelledChange) OnCancelledChange(this, New);
        return;
    }
    if (!DateInRange(New)) return;
    // Must be read before FDisplayDate is overwritten; it decides below between repainting two
    // cells and the whole grid.
    const int OldMonth = MonthOf(FDisplayDate);
    FDisplayDate = New;
    // Windows numbers left, up, right and down consecutively, so the range holds exactly these
    // four keys.
    const bool Arrow = Key >= VK_LEFT && Key <= VK_DOWN;
    if (Key == VK_SPACE || (Key == VK_RETURN && FReturnIsSelect)) {
        if (const int I = FSelectedDates->IndexOfDate(FDisplayDate); I < 0) {
            // Adding a day keeps the others only in multi-selection, and with FMultiSelectCtrlKey
            // only while Ctrl is down.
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
            // An arrow without Shift ends the range, so the next Shift+arrow starts from a new
            // anchor.
            FRangeEnd = -1;
        } else if (FRangeEnd != -1) {
            FSelectedDates->LockRepaint();
            // Swaps the old range for the new one. From the 10th, the first Shift+Right anchors
            // there and adds 10 to 11; the second removes 10 to 11 and adds 10 to 12. Here
            // FRangeEnd only tells that a range is open. The repaint lock must be released after
            // the pair.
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
    // A zero key tells the caller that the key was used up.
    if (Handled) Key = 0;
}

void TStyCalendar::KeyPress(char& Key) {
    // Restored before the base class raises its event, so handlers already see the saved date.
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

// Offers ten years around the displayed one, with ids 16 to 25. For 2024 these are 2020 to 2029,
// and id 20 is 2024 itself. MenuCommand subtracts the same 20, so the numbering must change in
// both places.
std::vector<TCalMenuItem> TStyCalendar::YearMenuItems() const {
    std::vector<TCalMenuItem> Items;
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    for (int I = 0; I < 10; ++I)
        Items.push_back({std::to_string(Y - 4 + I), static_cast<UINT>(16 + I), DateInRange(InYear(FDisplayDate, Y - 4 + I))});
    return Items;
}

// X is relative to LeftOffset, as the caption limits are.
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
    // TPM_RETURNCMD makes the call wait and return the chosen id, or 0 if the menu was dismissed,
    // so no item may use id 0. The menu is attached to no window and must be destroyed here.
    const UINT Command = static_cast<UINT>(TrackPopupMenu(Menu, TPM_LEFTBUTTON | TPM_RETURNCMD, P.X, P.Y, Handle()));
    DestroyMenu(Menu);
    if (Command != 0) MenuCommand(Command);
}

void TStyCalendar::ShowMonthMenu() { TrackMenu(MonthMenuItems(), FCaptionLeft); }

void TStyCalendar::ShowYearMenu() { TrackMenu(YearMenuItems(), FCaptionYear); }

// Tells months from years by id alone, so the two ranges must not overlap. It does not check the
// date range itself; greying the items does that.
void TStyCalendar::MenuCommand(UINT Id) {
    const TDateTime Previous = FCurrentDate;
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    if (Id >= 1 && Id <= 12) {
        // A month choice goes to its 1st, so a day such as the 31st cannot fall outside a shorter
        // month.
        FDisplayDate = EncodeDate(Y, static_cast<int>(Id), 1);
        FCurrentDate = FDisplayDate;
        BuildCaption(FCurrentDate);
        RefreshCalendar();
        DoMonthChange(Previous, FCurrentDate);
    } else if (Id >= 15 && Id <= 25) {
        // Keeps month and day: id 19 turns 29 February 2024 into 28 February 2023.
        FDisplayDate = InYear(FDisplayDate, Y + static_cast<int>(Id) - 20);
        FCurrentDate = FDisplayDate;
        BuildCaption(FCurrentDate);
        RefreshCalendar();
        DoYearChange(Previous, FCurrentDate);
    }
}
