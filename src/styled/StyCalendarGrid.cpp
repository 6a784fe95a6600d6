// The month grid's geometry, shared by painting and mouse input.
#include "styled/StyCalendar.h"

#include "rtl/DateTime.h"
#include "rtl/Math.h"

#include <algorithm>

void TStyCalendar::SetStartDay(int Value) {
    FStartDay = std::clamp(Value, 1, 7);
    Invalidate();
}

int TStyCalendar::CellWidth() const {
    // The week numbers take an eighth column as wide as a day's.
    const int Columns = FShowWeeks ? 8 : 7;
    return (Width() - Columns) / Columns;
}

int TStyCalendar::CellHeight() const { return (Height() + 8) / (FShowGotoToday ? 9 : 8); }

int TStyCalendar::LeftOffset() const { return FShowWeeks ? CellWidth() : BorderWidth(); }

// Counts the cells before the 1st in the top row. With FStartDay 1, a month beginning on Wednesday
// (4) gives 4 - 1 - 1 = 2. The lowest raw value is -7, so adding 7 once is enough.
int TStyCalendar::Lead(int AYear, int AMonth) const {
    // The grid counts week days from Sunday = 1.
    const int Result = DayOfWeek(EncodeDate(AYear, AMonth, 1)) - 1 - FStartDay;
    return Result < 0 ? Result + 7 : Result;
}

void TStyCalendar::DateToCell(TDateTime Date, int& Col, int& Row) const {
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    const TDateTime Base = EncodeDate(Y, M, 1) - Lead(Y, M);
    const int N = static_cast<int>(Round(Date - Base)) + 1;
    // Col and Row count from 1. The last column leaves remainder 0, so N = 14 must become column 7
    // of row 2, not column 0 of row 3.
    Col = N % 7;
    Row = N / 7 + 1;
    if (Col == 0) {
        Col = 7;
        Row = N / 7;
    }
}

TRect TStyCalendar::DateToRect(TDateTime Date) const {
    int C, R;
    DateToCell(Date, C, R);
    const int W = CellWidth();
    const int H = CellHeight();
    const int L = (C - 1) * W + LeftOffset();
    const int T = R * H + 16 - 2;
    return TRect(L, T, L + W + 2, T + H);
}

// X is measured from LeftOffset, Y from the control's top. The month comes from FCurrentDate,
// while DateToCell uses FDisplayDate, so the two agree only while both dates share a month.
TDateTime TStyCalendar::CellToDate(int X, int Y, bool MoveMonth) {
    FLastPicked = TPoint(X, Y);
    const int W = CellWidth();
    const int H = CellHeight();
    // A point beyond the grid (a drag far outside) takes the nearest column and row.
    const int Col = std::clamp(W ? X / W : 0, 0, 6);
    const int Row = std::clamp(H ? (Y - 16 - H) / H : 0, 0, 5);
    int AYear, AMonth, ADay;
    DecodeDate(FCurrentDate, AYear, AMonth, ADay);
    // N is a day of the month that may run past either end. With a lead of 2 the first cell gives
    // -1, which becomes 30 after a month of 31 days.
    int N = Row * 7 + Col - Lead(AYear, AMonth) + 1;
    if (N <= 0) {
        if (--AMonth == 0) {
            AMonth = 12;
            --AYear;
        }
        N += DaysInMonth(AMonth, AYear);
        if (MoveMonth && FShowDaysBefore) ChangeMonth(-1);
    } else if (N > DaysInMonth(AMonth, AYear)) {
        N -= DaysInMonth(AMonth, AYear);
        if (++AMonth == 13) {
            AMonth = 1;
            ++AYear;
        }
        if (MoveMonth && FShowDaysAfter) ChangeMonth(1);
    }
    return EncodeDate(AYear, AMonth, N);
}
