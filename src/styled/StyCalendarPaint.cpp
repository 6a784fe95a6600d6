// Painting of the month calendar: background, gradients, caption, day names, separator line
// and day cells.
#include "styled/StyCalendar.h"

#include "platform/win/Gdi.h"
#include "rtl/DateTime.h"
#include "rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {

void CentredText(TCanvas* Canvas, const std::string& Text, TRect R, UINT Align) {
    SetBkMode(Canvas->Handle(), TRANSPARENT);
    DrawText(Canvas->Handle(), Text, &R, DT_SINGLELINE | Align);
}

}  // namespace

void TStyCalendar::DrawGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, int Steps, TRect R,
                                bool Horizontal) {
    Steps = std::max(Steps, 1);
    const COLORREF S = ColorToRGB(StartColor);
    const COLORREF E = ColorToRGB(EndColor);
    const int Extent = Horizontal ? R.Width() : R.Height();
    const double Step = static_cast<double>(Extent) / Steps;
    const int Far = Horizontal ? R.Right : R.Bottom;
    for (int I = 0; I < Steps; ++I) {
        auto Channel = [&](int Shift) {
            const int A = (S >> Shift) & 0xFF, B = (E >> Shift) & 0xFF;
            return static_cast<TColor>(A + Round(static_cast<double>(I) * (B - A) / Steps)) << Shift;
        };
        const TColor C = Channel(0) | Channel(8) | Channel(16);
        Canvas->Pen()->SetColor(C);
        Canvas->Brush()->SetColor(C);
        const int From = (Horizontal ? R.Left : R.Top) + static_cast<int>(Round(I * Step));
        const int To = std::min(From + static_cast<int>(std::trunc(Step)) + 1, Far);
        Canvas->FillRect(Horizontal ? TRect(From, R.Top, To, R.Bottom) : TRect(R.Left, From, R.Right, To));
    }
}

void TStyCalendar::Paint() {
    TCanvas* C = Canvas();
    TRect Inner = ClientRect();
    int Inset = BorderWidth();
    if (BevelInner() != bvNone || BevelOuter() != bvNone) Inset += BevelWidth();
    Inner = TRect(Inner.Left + Inset, Inner.Top + Inset, Inner.Right - Inset, Inner.Bottom - Inset);
    C->Pen()->SetColor(Color());
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(Inner);
    C->Font()->Assign(Font());
    const int H = C->TextHeight("gh");
    const int Rows = FShowGotoToday ? 9 : 8;
    int BodyTop = Inner.Top;
    if (FMonthGradientStartColor != clNone && FMonthGradientEndColor != clNone) {
        const int BandBottom = (Rows + Height()) / Rows + H - 4;
        DrawGradient(C, FMonthGradientStartColor, FMonthGradientEndColor, 80,
                     TRect(Inner.Left, Inner.Top, Inner.Right, BandBottom), FMonthGradientDirection == StyCal::gdHorizontal);
        if (FMonthGradientStartColor != clNone) BodyTop = BandBottom;
    }
    if (FGradientStartColor != clNone && FGradientEndColor != clNone)
        DrawGradient(C, FGradientStartColor, FGradientEndColor, 80, TRect(Inner.Left, BodyTop, Inner.Right, Inner.Bottom),
                     FGradientDirection == StyCal::gdHorizontal);
    PaintMonth();
}

void TStyCalendar::PaintMonth() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    const int W = CellWidth(), Hc = CellHeight(), O = LeftOffset(), B = BorderWidth();
    PaintArrows();
    // Caption: the month name and the year, centred over the grid.
    const int Tw = C->TextWidth(FCaptionText);
    C->Font()->SetColor(FCaptionTextColor);
    SetBkMode(C->Handle(), TRANSPARENT);
    C->Brush()->SetStyle(bsClear);
    C->TextOut((Width() - Tw - O) / 2 + O, 2, FCaptionText);
    FCaptionLeft = (Width() - Tw - O) / 2;
    FCaptionYear = FCaptionLeft + Tw - C->TextWidth(" 9999");
    FCaptionRight = FCaptionLeft + Tw;
    C->Font()->SetColor(FTextColor);
    // Day names.
    const int H = C->TextHeight("gh");
    for (int I = 1; I <= 7; ++I)
        CentredText(C, FNameOfDays->Name(I + FStartDay - 1), TRect((I - 1) * W + O, Hc - 6, I * W + O, 2 * Hc), DT_CENTER);
    // Separator line under the day names.
    const int LineY = Hc + H - 4;
    C->Pen()->SetColor(FLineColor);
    C->MoveTo(B, LineY);
    C->LineTo(Width() - B, LineY);
    if (FLine3D) {
        C->Pen()->SetColor(clWhite);
        C->MoveTo(B, LineY + 1);
        C->LineTo(Width() - B, LineY + 1);
    }
    if (FShowWeeks)
        for (int R = 1; R <= 6; ++R) {
            int Y, M, D;
            DecodeDate(FDisplayDate, Y, M, D);
            CentredText(C, std::to_string(FYearStartAt->WeekNumber(Y, M, R, FStartDay)),
                        TRect(0, R * Hc + 14, W, R * Hc + 14 + Hc - 2), DT_CENTER | DT_VCENTER);
        }
    for (int Col = 1; Col <= 7; ++Col)
        for (int Row = 1; Row <= 6; ++Row) PaintCell(Col, Row);
}

void TStyCalendar::PaintArrows() {
    TCanvas* C = Canvas();
    const int O = LeftOffset(), B = BorderWidth(), W = Width();
    auto Arrow = [&](TCalendarBrowsers::TBrowser Which, TDateTime Target, std::vector<std::vector<TPoint>> Shapes) {
        if (!FBrowsers->Browser(Which)) return;
        const TColor Colour = DateInRange(Target) ? FCaptionTextColor : FInActiveColor;
        C->Pen()->SetColor(Colour);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Colour);
        for (const std::vector<TPoint>& Shape : Shapes) C->Polygon(Shape);
        C->Brush()->SetColor(Color());
    };
    const int X = FBrowsers->Browser(TCalendarBrowsers::PrevYear) ? O + 20 : O;
    const int V = FBrowsers->Browser(TCalendarBrowsers::NextYear) ? 25 : 5;
    Arrow(TCalendarBrowsers::PrevMonth, StepMonthDate(-1), {{{X + 10, B + 3}, {X + 5, B + 8}, {X + 10, B + 13}}});
    Arrow(TCalendarBrowsers::NextMonth, StepMonthDate(1), {{{W - V - 5, B + 3}, {W - V - 5, B + 13}, {W - V, B + 8}}});
    if (FBrowsers->Browser(TCalendarBrowsers::PrevYear))
        Arrow(TCalendarBrowsers::PrevYear, StepYearDate(-1),
              {{{O + 10, B + 3}, {O + 5, B + 8}, {O + 10, B + 13}}, {{O + 15, B + 3}, {O + 10, B + 8}, {O + 15, B + 13}}});
    if (FBrowsers->Browser(TCalendarBrowsers::NextYear))
        Arrow(TCalendarBrowsers::NextYear, StepYearDate(1),
              {{{W - 10, B + 3}, {W - 10, B + 13}, {W - 5, B + 8}}, {{W - 15, B + 3}, {W - 15, B + 13}, {W - 10, B + 8}}});
}

void TStyCalendar::PaintCell(int Col, int Row) {
    TCanvas* C = Canvas();
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    const int Length = DaysInMonth(M, Y);
    const int N = (Row - 1) * 7 + Col - Lead(Y, M);
    const bool Before = N <= 0, After = N > Length;
    if ((Before && !FShowDaysBefore) || (After && !FShowDaysAfter)) return;
    const TDateTime Date = EncodeDate(Y, M, 1) + N - 1;
    int DY, DM, DD;
    DecodeDate(Date, DY, DM, DD);
    const int W = CellWidth(), H = CellHeight(), O = LeftOffset();
    const TRect Cell((Col - 1) * W + O + 4, Row * H + 16 - 2, Col * W + O + 2, Row * H + 16 - 2 + H);
    const bool Selected = FShowSelection && FSelectedDates->IndexOfDate(Date) >= 0;
    const bool Hovered = FHoverDate != 0 && std::trunc(FHoverDate) == Date && FDateHoverColor != clNone;
    C->Font()->SetStyle(Font()->Style());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Font()->SetColor(Before || After ? FInversColor : FTextColor);
    auto SelectionLook = [&] {
        if (FDateSelectColor == clNone)
            C->Brush()->SetStyle(bsClear);
        else
            C->Brush()->SetColor(FDateSelectColor);
        C->Pen()->SetColor(FDateSelectBorderColor);
        C->Font()->SetColor(FSelectFontColor);
        C->Rectangle(Cell);
    };
    auto HoverFrame = [&](TColor Fill) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Fill);
        C->Pen()->SetColor(clBlack);
        C->Rectangle(Cell);
    };
    TSelDateItem* Item = nullptr;
    const bool Event = IsEventDate(Date, Item);
    auto EventLook = [&] {
        if (!Event) return;
        C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsBold});
        C->Font()->SetColor(EventDayColor());
        DrawEventMarker(Cell, Item ? Item->Color() : EventMarkerColor(), Item ? Item->Shape() : EventMarkerShape());
        if (Item) C->Font()->SetColor(Item->FontColor());
    };
    const bool OutOfRange = !DateInRange(Date);
    if (Before || After) {
        if (Selected) {
            const TColor Digits = C->Font()->Color();
            SelectionLook();
            if (Before) C->Font()->SetColor(Digits);
        }
        if (Hovered) HoverFrame(Selected ? FDateDownColor : FDateHoverColor);
        EventLook();
    } else {
        EventLook();
        if (Selected) {
            SelectionLook();
            if (Hovered) HoverFrame(FDateDownColor);
        } else {
            if (Hovered) HoverFrame(FDateHoverColor);
            if (!Event) C->Font()->SetColor(IsInactiveDay(Date) ? FWeekendColor : FTextColor);
        }
    }
    if (OutOfRange) C->Font()->SetColor(FInActiveColor);
    if (OnCellDraw)
        OnCellDraw(this, C, Date, false, Event, !(Before || After), Cell);
    else
        CentredText(C, std::to_string(DD), Cell, DT_CENTER | DT_VCENTER);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Pen()->SetColor(FTextColor);
}

void TStyCalendar::DrawEventMarker(TRect R, TColor Color, TEventShape Shape) {
    TCanvas* C = Canvas();
    R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    const int MX = (R.Left + R.Right) / 2, MY = (R.Top + R.Bottom) / 2;
    switch (Shape) {
    case evsRectangle: C->FillRect(R); break;
    case evsCircle: C->Ellipse(R); break;
    case evsSquare: C->Polygon({{MX, R.Top}, {R.Right, MY}, {MX, R.Bottom}, {R.Left, MY}}); break;
    case evsTriangle: C->Polygon({{MX, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}}); break;
    case evsNone: break;
    }
}
