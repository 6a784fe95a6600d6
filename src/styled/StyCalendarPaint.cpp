// Painting of the month calendar: panel, background, gradients, caption, day names, separator
// lines, week column and day cells.
#include "styled/StyCalendar.h"

#include "platform/win/Gdi.h"
#include "platform/win/Themes.h"
#include "styled/StyImage.h"
#include "ui/GraphicsBitmap.h"
#include "rtl/DateTime.h"
#include "rtl/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws a single line of text in R with no box behind the letters, so the background or gradient
// stays visible. With DT_CENTER alone the text sits at the top of R; DT_VCENTER takes effect
// because DT_SINGLELINE is set here.
void CentredText(TCanvas* Canvas, const std::string& Text, TRect R, UINT Align) {
    SetBkMode(Canvas->Handle(), TRANSPARENT);
    DrawText(Canvas->Handle(), Text, &R, DT_SINGLELINE | Align);
}

// White up the left side and along the top, grey down the right side and along the bottom.
void Frame3D(TCanvas* Canvas, const TRect& R) {
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(clWhite);
    Canvas->MoveTo(R.Left, R.Bottom - 1);
    Canvas->LineTo(R.Left, R.Top);
    Canvas->LineTo(R.Right - 1, R.Top);
    Canvas->Pen()->SetColor(clGray);
    Canvas->LineTo(R.Right - 1, R.Bottom - 1);
    // LineTo leaves out its end point, so the line runs on to R.Left - 1 to cover the corner pixel
    // at R.Left.
    Canvas->LineTo(R.Left - 1, R.Bottom - 1);
}

}  // namespace

void TStyCalendar::DrawGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, int Steps, TRect R,
                                bool Horizontal) {
    Steps = std::max(Steps, 1);
    // System colours such as clBtnFace must become real RGB values before their channels can be
    // split.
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
        // A band is one pixel wider than the whole part of Step, so rounding leaves no gaps. For
        // an extent of 128 in 80 steps Step is 1.6: band 1 covers 2 up to 4 and band 2 starts at
        // 3. Far cuts the last bands off at the edge of R.
        const int From = (Horizontal ? R.Left : R.Top) + static_cast<int>(Round(I * Step));
        const int To = std::min(From + static_cast<int>(std::trunc(Step)) + 1, Far);
        Canvas->FillRect(Horizontal ? TRect(From, R.Top, To, R.Bottom) : TRect(R.Left, From, R.Right, To));
    }
}

// Resets FBorderColor to black at each paint and replaces it with the theme's colour when
// FBorderXP is set and a theme is active. PaintCell frames the hovered day in this colour, so this
// has to run before PaintMonth.
void TStyCalendar::PaintThemedOutline() {
    FBorderColor = clBlack;
    if (!FBorderXP || !IsThemeActive()) return;
    // The border colour of a themed edit box: the corner pixel of one drawn small.
    if (const HTHEME Theme = OpenThemeData(Handle(), "Edit")) {
        TBitmap Sample(12, 12);
        DrawThemeBackground(Theme, Sample.Canvas()->Handle(), 1, 1, TRect(0, 0, 10, 10), nullptr);
        FBorderColor = Sample.Canvas()->Pixels(0, 0);
        CloseThemeData(Theme);
    }
    TCanvas* C = Canvas();
    C->Pen()->SetColor(FBorderColor);
    // With a clear brush Rectangle draws the outline alone; a solid one would fill over the panel.
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(ClientRect());
    C->Brush()->SetStyle(bsSolid);
}

void TStyCalendar::SetCaptionColor(TColor Value) {
    if (FCaptionColor == Value) return;
    SetAndRepaint(FCaptionColor, Value);
}

void TStyCalendar::SetDayFont(TFont* Value) { FDayFont->Assign(Value); }

void TStyCalendar::SetWeekFont(TFont* Value) { FWeekFont->Assign(Value); }

// Paints from back to front: panel and outline, inner fill, background picture or gradients,
// caption band, month and last the today line. Later layers draw over earlier ones, so the order
// decides what stays visible.
void TStyCalendar::Paint() {
    TCanvas* C = Canvas();
    // The panel's bevels and border; its caption would show through the grid.
    if (!GetText().empty()) SetText("");
    TCustomCalendarPanel::Paint();
    PaintThemedOutline();
    TRect Inner = ClientRect();
    int Inset = BorderWidth();
    if (BevelInner() != bvNone || BevelOuter() != bvNone) Inset += BevelWidth();
    Inner = TRect(Inner.Left + Inset, Inner.Top + Inset, Inner.Right - Inset, Inner.Bottom - Inset);
    C->Pen()->SetColor(Color());
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(Inner);
    // A background picture takes the place of both gradients.
    if (!FBackground->Empty()) {
        PaintBackground(Inner);
    } else {
        C->Font()->Assign(FDayFont.get());
        const int H = C->TextHeight("gh");
        const int Rows = FShowGotoToday ? 9 : 8;
        int BodyTop = Inner.Top;
        if (FMonthGradientStartColor != clNone && FMonthGradientEndColor != clNone) {
            // The month band ends at Height / Rows + 1 plus the day-name text height less 4. With
            // Height 180, 9 rows and text 13 high that is 21 + 13 - 4 = 30.
            const int BandBottom = (Rows + Height()) / Rows + H - 4;
            DrawGradient(C, FMonthGradientStartColor, FMonthGradientEndColor, 80,
                         TRect(Inner.Left, Inner.Top, Inner.Right, BandBottom),
                         FMonthGradientDirection == StyCal::gdHorizontal);
            if (FMonthGradientStartColor != clNone) BodyTop = BandBottom;
        }
        // The body gradient starts where the month band ended, or at the top of Inner if no band
        // was drawn. It needs both of its colours; clNone in either one switches it off.
        if (FGradientStartColor != clNone && FGradientEndColor != clNone)
            DrawGradient(C, FGradientStartColor, FGradientEndColor, 80,
                         TRect(Inner.Left, BodyTop, Inner.Right, Inner.Bottom), FGradientDirection == StyCal::gdHorizontal);
    }
    PaintCaptionBand();
    PaintMonth();
    if (FShowGotoToday) PaintTodayLine();
}

void TStyCalendar::PaintCaptionBand() {
    if (FCaptionColor == clNone) return;
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    const int B = BorderWidth();
    const TRect Band(B, B, Width() - B, C->TextHeight("X") + 5);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FCaptionColor);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(FCaption3D ? clGray : FCaptionColor);
    C->Rectangle(Band);
    if (!FCaption3D) return;
    // Rectangle has drawn all four edges grey; white over the left and top leaves grey at the
    // right and bottom, which makes the band look raised.
    C->Pen()->SetColor(clWhite);
    C->MoveTo(Band.Left, Band.Bottom - 1);
    C->LineTo(Band.Left, Band.Top);
    C->LineTo(Band.Right, Band.Top);
}

// Draws the picture stretched to Inner, tiled across it, or once at its own size in a corner or
// the centre. A position without a case of its own ends at the top left of Inner.
void TStyCalendar::PaintBackground(const TRect& Inner) {
    TCanvas* C = Canvas();
    TStyOlePicture* Picture = FBackground.get();
    if (FBackgroundPosition == StyCal::bpStretched) {
        Picture->Draw(C, Inner);
        return;
    }
    const int PW = Picture->Width(), PH = Picture->Height(), BW = BevelWidth();
    if (FBackgroundPosition == StyCal::bpTiled) {
        // A picture without extent steps one pixel, so the tiling ends.
        const int StepX = std::max(PW, 1), StepY = std::max(PH, 1);
        // The clip keeps the last column and row of tiles off the border. RestoreDC has to lift it
        // again, or the caption and days painted afterwards would be clipped too.
        const int Saved = SaveDC(C->Handle());
        IntersectClipRect(C->Handle(), Inner.Left, Inner.Top, Inner.Right, Inner.Bottom);
        for (int Y = Inner.Top; Y < Inner.Bottom; Y += StepY)
            for (int X = Inner.Left; X < Inner.Right; X += StepX) Picture->Draw(C, TRect(X, Y, X + PW, Y + PH));
        RestoreDC(C->Handle(), Saved);
        return;
    }
    // A picture larger than the control would get a negative position; max holds it at the left
    // and top of Inner instead.
    const int Right = std::max(Inner.Left, Width() - PW - BW);
    const int Bottom = std::max(Inner.Top, Height() - PH - BW);
    int X = Inner.Left, Y = Inner.Top;
    switch (FBackgroundPosition) {
    case StyCal::bpTopRight: X = Right; break;
    case StyCal::bpBottomLeft: Y = Bottom; break;
    case StyCal::bpBottomRight: X = Right, Y = Bottom; break;
    // The centre is half the bottom-right position: with Width 200, a picture 80 wide and
    // BevelWidth 2, Right is 118 and X is 59.
    case StyCal::bpCenter: X = Right / 2, Y = Bottom / 2; break;
    default: break;
    }
    Picture->Draw(C, TRect(X, Y, X + PW, Y + PH));
}

// Reads the clock at each call, so the text is as current as the latest paint.
std::string TStyCalendar::TodayText() const { return FormatDateTime(FTodayFormat, Now()); }

void TStyCalendar::PaintTodayLine() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    SetBkMode(C->Handle(), TRANSPARENT);
    C->Brush()->SetStyle(bsClear);
    if (FHot[hotToday]) {
        // Only the canvas font is changed; the Assign above brings the plain look back at the next
        // paint once FHot[hotToday] is off.
        C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsUnderline});
        C->Font()->SetColor(FSelectColor);
    }
    // This lies under the sixth row of days: with a cell height of 20 that row ends at 7 * 20 + 14
    // = 154 and the text starts at 156.
    C->TextOut(LeftOffset() + 2, 8 * CellHeight() - 4, TodayText());
    C->Brush()->SetStyle(bsSolid);
}

void TStyCalendar::PaintMonth() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    const int O = LeftOffset();
    // The arrows leave the canvas font alone, so the caption below is still measured in Font().
    PaintArrows();
    // Caption: the month name and the year, centred over the grid.
    const int Tw = C->TextWidth(FCaptionText);
    C->Font()->SetColor(FHot[hotCaption] ? FSelectColor : FCaptionTextColor);
    SetBkMode(C->Handle(), TRANSPARENT);
    C->Brush()->SetStyle(bsClear);
    C->TextOut((Width() - Tw - O) / 2 + O, 2, FCaptionText);
    FCaptionLeft = (Width() - Tw - O) / 2;
    // The year's left edge is found from the right end of the caption, by taking off the width of
    // a space and four digits.
    FCaptionYear = FCaptionLeft + Tw - C->TextWidth(" 9999");
    FCaptionRight = FCaptionLeft + Tw;
    C->Font()->SetColor(FTextColor);
    const int H = PaintDayNames();
    PaintSeparators(H);
    if (FShowWeeks) PaintWeekColumn();
    // The day names and the week column leave their own fonts in the canvas. PaintCell sets just
    // style and colour, so it relies on this Assign for the typeface and size.
    C->Font()->Assign(Font());
    for (int Col = 1; Col <= 7; ++Col)
        for (int Row = 1; Row <= 6; ++Row) PaintCell(Col, Row);
}

// Returns the text height in FDayFont, which PaintSeparators needs to put its line right under the
// names.
int TStyCalendar::PaintDayNames() {
    TCanvas* C = Canvas();
    C->Font()->Assign(FDayFont.get());
    SetBkMode(C->Handle(), TRANSPARENT);
    const int W = CellWidth(), Hc = CellHeight(), O = LeftOffset(), B = BorderWidth();
    const int H = C->TextHeight("gh");
    if (FLook == look3D) {
        const TRect Band(B + 1, Hc - 4, Width() - B - 1, Hc - 4 + H);
        // The header colour shows in the 3D look only; with clNone the frame is drawn straight
        // onto the background.
        if (FHeaderColor != clNone) {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(FHeaderColor);
            C->FillRect(Band);
        }
        Frame3D(C, Band);
    }
    // The first column shows day FStartDay. With 7 (Sunday) column 1 asks for name 7 and column 2
    // for 8, which Name maps back to Monday; the highest index is 13, within the 14 it accepts.
    for (int I = 1; I <= 7; ++I)
        CentredText(C, FNameOfDays->Name(I + FStartDay - 1), TRect((I - 1) * W + O, Hc - 6, I * W + O, 2 * Hc), DT_CENTER);
    return H;
}

void TStyCalendar::PaintSeparators(int TextHeight) {
    TCanvas* C = Canvas();
    const int W = CellWidth(), B = BorderWidth();
    // The same height as the bottom of the 3D day-name band: a cell height of 20 and text 13 high
    // give 29.
    const int LineY = CellHeight() + TextHeight - 4;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(FLineColor);
    C->MoveTo(B, LineY);
    C->LineTo(Width() - B, LineY);
    // The week column is one cell wide, so its dividing line stands at W.
    if (FShowWeeks) {
        C->MoveTo(W, LineY);
        C->LineTo(W, Height() - 2);
    }
    if (!FLine3D) return;
    // A white line one pixel below and to the right of the first makes the separators look
    // engraved.
    C->Pen()->SetColor(clWhite);
    C->MoveTo(B, LineY + 1);
    C->LineTo(Width() - B, LineY + 1);
    if (FShowWeeks) {
        C->MoveTo(W + 1, LineY + 1);
        C->LineTo(W + 1, Height() - 2);
    }
}

void TStyCalendar::PaintWeekColumn() {
    TCanvas* C = Canvas();
    const int W = CellWidth(), Hc = CellHeight();
    C->Font()->Assign(FDayFont.get());
    CentredText(C, FWeekName, TRect(2, Hc - 6, W + 2, 2 * Hc), DT_CENTER);
    C->Font()->Assign(FWeekFont.get());
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    // FStartDay goes along so that the number fits the week as the grid lays it out. Each of the
    // six rows gets a number, even one whose day cells stay empty. The top, R * Hc + 14, matches
    // that of the cells in PaintCell.
    for (int R = 1; R <= 6; ++R)
        CentredText(C, std::to_string(FYearStartAt->WeekNumber(Y, M, R, FStartDay)),
                    TRect(0, R * Hc + 14, W, R * Hc + 14 + Hc - 2), DT_CENTER | DT_VCENTER);
}

// Draws each enabled browse arrow from its picture or, failing that, as triangles. The month
// arrows move inwards to make room for a visible year arrow, by an amount that depends on whether
// that one is a picture or triangles.
void TStyCalendar::PaintArrows() {
    using TB = TCalendarBrowsers;
    TCanvas* C = Canvas();
    const int O = LeftOffset(), B = BorderWidth(), W = Width();
    auto GlyphOf = [&](TB::TBrowser Which) -> TBitmap* {
        TBitmap* Glyph = FGlyphs->Glyph(Which);
        return Glyph->Empty() ? nullptr : Glyph;
    };
    // Indexed by TBrowser, so the order must stay that of the enum.
    constexpr THot HotOf[] = {hotPrevMonth, hotNextMonth, hotPrevYear, hotNextYear};
    // Glyph X when the arrow has a glyph, else the polygons.
    auto Arrow = [&](TB::TBrowser Which, int GlyphX, TDateTime Target, std::vector<std::vector<TPoint>> Shapes) {
        if (!FBrowsers->Browser(Which)) return;
        if (TBitmap* Glyph = GlyphOf(Which)) {
            C->Draw(GlyphX, B + 1, Glyph);
            return;
        }
        TColor Colour = FHot[HotOf[Which]] ? FSelectColor : FCaptionTextColor;
        // A target date outside the allowed range overrides the hot colour, so an arrow that leads
        // nowhere looks inactive even under the pointer. Pictures have returned above and are
        // drawn the same in each state.
        if (!DateInRange(Target)) Colour = FInActiveColor;
        C->Pen()->SetColor(Colour);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Colour);
        for (const std::vector<TPoint>& Shape : Shapes) C->Polygon(Shape);
        C->Brush()->SetColor(Color());
    };
    const bool PrevYear = FBrowsers->Browser(TB::PrevYear), NextYear = FBrowsers->Browser(TB::NextYear);
    TBitmap* PY = PrevYear ? GlyphOf(TB::PrevYear) : nullptr;
    TBitmap* NY = NextYear ? GlyphOf(TB::NextYear) : nullptr;
    TBitmap* NM = GlyphOf(TB::NextMonth);
    const int NMW = NM ? NM->Width() : 0;
    // The previous month.
    const int X = PrevYear ? O + 20 : O;
    // With O at 0 the picture starts at 5 without a year arrow, at 26 beside year triangles, and
    // at 10 plus the picture's width beside a year picture.
    const int PrevMonthGlyphX = !PrevYear ? O + 5 : PY ? O + 10 + PY->Width() : O + 26;
    if (PY) {
        const int G = PY->Width();
        Arrow(TB::PrevMonth, PrevMonthGlyphX, StepMonthDate(-1), {{{X + G + 5, B + 1}, {X + G, B + 6}, {X + G + 5, B + 11}}});
    } else {
        Arrow(TB::PrevMonth, PrevMonthGlyphX, StepMonthDate(-1), {{{X + 10, B + 3}, {X + 5, B + 8}, {X + 10, B + 13}}});
    }
    // The next month.
    const int V = NextYear ? 25 : 5;
    if (NY) {
        const int G = NY->Width();
        Arrow(TB::NextMonth, W - NMW - 10 - G, StepMonthDate(1),
              {{{W - G - 15, B + 1}, {W - G - 15, B + 11}, {W - G - 10, B + 6}}});
    } else {
        Arrow(TB::NextMonth, W - NMW - V, StepMonthDate(1), {{{W - V - 5, B + 3}, {W - V - 5, B + 13}, {W - V, B + 8}}});
    }
    if (PrevYear)
        Arrow(TB::PrevYear, O + 5, StepYearDate(-1),
              {{{O + 10, B + 3}, {O + 5, B + 8}, {O + 10, B + 13}}, {{O + 15, B + 3}, {O + 10, B + 8}, {O + 15, B + 13}}});
    if (NextYear)
        Arrow(TB::NextYear, W - (NY ? NY->Width() : 0) - 5, StepYearDate(1),
              {{{W - 10, B + 3}, {W - 10, B + 13}, {W - 5, B + 8}}, {{W - 15, B + 3}, {W - 15, B + 13}, {W - 10, B + 8}}});
}

// Paints one grid cell in layers: selection, hover frame and event marker, then the 3D frame, the
// digits, the focus rectangle and the today frame. Colours are settled before the digits are
// drawn, with later rules overriding earlier ones.
void TStyCalendar::PaintCell(int Col, int Row) {
    TCanvas* C = Canvas();
    int Y, M, D;
    DecodeDate(FDisplayDate, Y, M, D);
    const int Length = DaysInMonth(M, Y);
    // The day number counted from the first of the month; 0 and below fall in the previous month,
    // above Length in the next. With a Lead of 3, column 4 of row 1 gives 1, and column 1 gives
    // -2, the third last day of the previous month.
    const int N = (Row - 1) * 7 + Col - Lead(Y, M);
    const bool Before = N <= 0, After = N > Length;
    if ((Before && !FShowDaysBefore) || (After && !FShowDaysAfter)) return;
    const TDateTime Date = EncodeDate(Y, M, 1) + N - 1;
    int DY, DM, DD;
    DecodeDate(Date, DY, DM, DD);
    const int W = CellWidth(), H = CellHeight(), O = LeftOffset();
    // Neighbouring cells leave two pixels free between them sideways and touch vertically. With
    // cells of 20 by 20 and O at 0, the first one is 4 to 22 across and 34 to 54 down.
    const TRect Cell((Col - 1) * W + O + 4, Row * H + 16 - 2, Col * W + O + 2, Row * H + 16 - 2 + H);
    const bool Selected = FShowSelection && FSelectedDates->IndexOfDate(Date) >= 0;
    // FHoverDate 0 means that no day is hovered, and a hover colour of clNone turns the effect
    // off. The time of day is cut off before comparing.
    const bool Hovered = FHoverDate != 0 && std::trunc(FHoverDate) == Date && FDateHoverColor != clNone;
    // Takes off the bold that an event day painted before may have left in the canvas font.
    C->Font()->SetStyle(Font()->Style());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Font()->SetColor(Before || After ? FInversColor : FTextColor);
    auto SelectionLook = [&] {
        // Without a selection colour only the border is drawn, and what lies beneath shows
        // through.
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
        C->Pen()->SetColor(FBorderColor);
        C->Pen()->SetWidth(1);
        C->Rectangle(Cell);
    };
    TSelDateItem* Item = nullptr;
    const bool Event = IsEventDate(Date, Item);
    auto EventLook = [&] {
        if (!Event) return;
        C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsBold});
        C->Font()->SetColor(EventDayColor());
        // An event day may come without an item; the calendar's own marker colour and shape then
        // apply.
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
        // Outside the month the marker goes on top of selection and hover, which would otherwise
        // cover it.
        EventLook();
    } else {
        // Inside the month the marker comes first, so a filled selection or hover frame covers it.
        // The bold style stays and still tells the event day apart.
        EventLook();
        if (Selected) {
            SelectionLook();
            if (Hovered) HoverFrame(FDateDownColor);
        } else {
            if (Hovered) HoverFrame(FDateHoverColor);
            // An event day keeps the font colour that EventLook chose.
            if (!Event) C->Font()->SetColor(IsInactiveDay(Date) ? FWeekendColor : FTextColor);
        }
    }
    // Has to follow all other colour choices, since being out of range outranks them.
    if (OutOfRange) C->Font()->SetColor(FInActiveColor);
    if (FLook == look3D && !(Before || After)) Frame3D(C, Cell);
    // A handler replaces just the digits: background, marker and frames are already there, and the
    // focus and today frames still follow.
    if (OnCellDraw)
        OnCellDraw(this, C, Date, false, Event, !(Before || After), Cell);
    else
        CentredText(C, std::to_string(DD), Cell, DT_CENTER | DT_VCENTER);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Pen()->SetColor(FTextColor);
    // D lies within the month, so a day of a neighbouring month can't match it.
    if (N == D && Focused()) DrawFocusRect(C->Handle(), Cell);
    if (FShowToday && Date == std::trunc(Now()) && !(Before || After)) PaintTodayFrame(Col, Row);
}

// Draws the left and top edges in one colour and the right and bottom in another: grey then white
// looks sunken, white then grey raised. tsFlat uses FLineColor for both and must be tested before
// the tables are indexed.
void TStyCalendar::PaintTodayFrame(int Col, int Row) {
    TCanvas* C = Canvas();
    constexpr TColor First[] = {clGray, clWhite, clNone};
    constexpr TColor Second[] = {clWhite, clGray, clNone};
    const TColor A = FTodayStyle == tsFlat ? FLineColor : First[FTodayStyle];
    const TColor B = FTodayStyle == tsFlat ? FLineColor : Second[FTodayStyle];
    const int W = CellWidth(), H = CellHeight(), O = LeftOffset();
    const int X1 = (Col - 1) * W + O + 4, X2 = Col * W + O + 2, Y1 = Row * H + 14, Y2 = (Row + 1) * H + 13;
    C->Pen()->SetColor(A);
    C->MoveTo(X1, Y2);
    C->LineTo(X1, Y1);
    C->LineTo(X2, Y1);
    C->Pen()->SetColor(B);
    C->LineTo(X2, Y2);
    C->LineTo(X1, Y2);
    C->Pen()->SetColor(clBlack);
}

// Fills the shape one pixel inside R, with pen and brush in the same colour so that no outline
// shows.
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
    // Joins the midpoints of the four sides, so this shape is a square standing on its corner.
    case evsSquare: C->Polygon({{MX, R.Top}, {R.Right, MY}, {MX, R.Bottom}, {R.Left, MY}}); break;
    case evsTriangle: C->Polygon({{MX, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}}); break;
    case evsNone: break;
    }
}
