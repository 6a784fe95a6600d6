// The calendar's painting, pinned by geometry and colours (not by glyph pixels).
#include "styled/StyCalendar.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Themes.h"
#include "platform/win/WindowSurface.h"
#include "rtl/DateTime.h"
#include "styled/StyImage.h"
#include "StyledTestSupport.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>

namespace {

// A 180 × 180 calendar showing March 2008 (Sunday first) on a shown form, plain white unless
// a test sets gradients.
struct TPaintFixture {
    // Stops the clock at noon on 29 March 2008, the day the today tests rely on. It is declared
    // first because members are built in order, so the time is fixed before the form and calendar
    // exist.
    TManualTime Time{EncodeDate(2008, 3, 29) + 0.5};
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    // The form owns the calendar, which is why this is a plain pointer that the fixture never
    // deletes.
    TStyCalendar* Cal = new TStyCalendar(Form.get());
    TPaintFixture() {
        Form->SetBounds(0, 0, 300, 300);
        Cal->SetParent(Form.get());
        Cal->SetBounds(0, 0, 180, 180);
        Cal->SetColor(clWhite);
        Cal->SetGradientStartColor(clNone);
        Cal->SetDateTime(EncodeDate(2008, 3, 29));
        // The form has to be visible for the calendar to have a painted surface and to accept the
        // focus.
        Form->Show();
    }
    QImage Painted() {
        // Repaint draws at once instead of waiting for a paint message, so the copy shows the
        // properties as they are now. Being a copy, an image taken earlier keeps its pixels when
        // the calendar is painted again.
        Cal->Repaint();
        return GetWindowSurface(Cal->Handle())->copy(0, 0, Cal->Width(), Cal->Height());
    }
    // The painted cell of Date, as painting lays it out.
    TRect Cell(TDateTime Date) const {
        int C, R;
        Cal->DateToCell(Date, C, R);
        const int W = Cal->CellWidth(), H = Cal->CellHeight(), O = Cal->LeftOffset();
        // Columns count from 1 and leave a gap of 2 pixels; Right and Bottom are exclusive. At the
        // fixture's size W is 24, H 23 and O 1, so column 7, row 5 gives left 6 * 24 + 1 + 4 =
        // 149, top 5 * 23 + 14 = 129, right 171 and bottom 152.
        return TRect((C - 1) * W + O + 4, R * H + 14, C * W + O + 2, R * H + 14 + H);
    }
};

TColor At(const QImage& Image, int X, int Y) {
    const QRgb P = Image.pixel(X, Y);
    // TColor keeps red in its low byte while QRgb keeps blue there, so the channels are repacked
    // to compare directly with constants such as clRed (0x0000FF).
    return static_cast<TColor>(qRed(P) | (qGreen(P) << 8) | (qBlue(P) << 16));
}

// Pixels of R (text, mostly) close to Colour.
int CountNear(const QImage& Image, const TRect& R, TColor Colour) {
    // ColorToRGB resolves system colours to real channel values first. Each channel may then
    // differ by up to 59, so that the softened edges of text still count.
    const COLORREF C = ColorToRGB(Colour);
    int Count = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            const QRgb P = Image.pixel(X, Y);
            if (std::abs(qRed(P) - int(C & 0xFF)) < 60 && std::abs(qGreen(P) - int((C >> 8) & 0xFF)) < 60 &&
                std::abs(qBlue(P) - int((C >> 16) & 0xFF)) < 60)
                ++Count;
        }
    return Count;
}

}  // namespace

TEST(StyCalendarPaint, SelectedDayIsFilledAndOutlinedInItsColours) {
    TPaintFixture F;
    F.Cal->SetDateSelectBorderColor(clNavy);
    const TRect Sel = F.Cell(EncodeDate(2008, 3, 29));
    EXPECT_EQ(Sel, TRect(149, 129, 171, 152)) << "column 7, row 5";
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, Sel.Left, Sel.Top), clNavy);
    // The top left pixel belongs to the outline and the one diagonally inside it to the fill. The
    // probes therefore tell border and fill apart, which matters below when the fill is clNone and
    // the outline remains.
    EXPECT_EQ(At(Image, Sel.Left + 1, Sel.Top + 1), clTeal);
    const TRect Other = F.Cell(EncodeDate(2008, 3, 10));
    EXPECT_EQ(At(Image, Other.Left, Other.Top), clWhite);
    EXPECT_EQ(At(Image, Other.Left + 1, Other.Top + 1), clWhite);

    F.Cal->SetDateSelectColor(clNone);
    Image = F.Painted();
    EXPECT_EQ(At(Image, Sel.Left, Sel.Top), clNavy) << "outline only";
    EXPECT_EQ(At(Image, Sel.Left + 1, Sel.Top + 1), clWhite);

    F.Cal->SetShowSelection(false);
    Image = F.Painted();
    EXPECT_EQ(At(Image, Sel.Left, Sel.Top), clWhite);
}

TEST(StyCalendarPaint, HiddenNeighbouringDaysLeaveTheirCellsEmpty) {
    TPaintFixture F;
    F.Cal->SetDateSelectColor(clNone);
    // The sheet of March has six rows from Sunday 24 February, so Saturday 5 April is the last
    // cell (column 7, row 6). With the fill off, its teal pixel is the selection outline, and
    // hiding the days after the month must remove that too.
    F.Cal->SelectedDates()->AddDate()->SetDate(EncodeDate(2008, 4, 5));
    const TRect After = F.Cell(EncodeDate(2008, 4, 5));
    EXPECT_EQ(At(F.Painted(), After.Left, After.Top), clTeal);
    F.Cal->SetShowDaysAfter(false);
    EXPECT_EQ(At(F.Painted(), After.Left, After.Top), clWhite);
}

TEST(StyCalendarPaint, EventMarkersTakeTheItemsShapeAndColour) {
    TPaintFixture F;
    TSelDateItem* Item = F.Cal->EventDates()->AddDate();
    Item->SetDate(EncodeDate(2008, 3, 12));
    Item->SetShape(evsRectangle);
    Item->SetColor(clLime);
    const TRect R = F.Cell(EncodeDate(2008, 3, 12));
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, R.Left + 1, R.Top + 1), clLime);
    EXPECT_EQ(At(Image, R.Left, R.Top), clWhite) << "inset by one pixel";
    // The item stays in the calendar's list, so changing it is enough for the next paint; evsNone
    // keeps the event but draws no marker.
    Item->SetShape(evsNone);
    EXPECT_EQ(At(F.Painted(), R.Left + 1, R.Top + 1), clWhite);
}

TEST(StyCalendarPaint, BodyGradientRunsDownTheInnerRectangle) {
    TPaintFixture F;
    F.Cal->SetGradientStartColor(clWhite);
    F.Cal->SetGradientEndColor(clBlack);
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, 1, 1), clWhite);
    // Row 178 is the last one inside the one-pixel border. It is compared with a tolerance because
    // the gradient is painted in steps and the last step stops short of the end colour, as the
    // DrawGradient test below shows.
    const TColor Bottom = At(Image, 1, 178);
    EXPECT_LT(Bottom & 0xFF, 8) << "nearly black at the bottom";
    // Horizontal: columns instead of rows.
    F.Cal->SetGradientDirection(StyCal::gdHorizontal);
    Image = F.Painted();
    EXPECT_EQ(At(Image, 1, 170), clWhite);
    EXPECT_LT(At(Image, 178, 1) & 0xFF, 8);
}

TEST(StyCalendarPaint, DrawGradientStepsCoverTheRectangleExactly) {
    TBitmap Bitmap;
    Bitmap.SetSize(10, 4);
    Bitmap.Canvas()->Brush()->SetColor(clBlue);
    Bitmap.Canvas()->FillRect(TRect(0, 0, 10, 4));
    // Red goes from 0 to 0xA0 = 160 in 4 steps, so each step adds 40 and is 8 / 4 = 2 pixels wide.
    // The end colour itself is never reached: the last step is 120. The final argument true makes
    // the steps run from left to right.
    TStyCalendar::DrawGradient(Bitmap.Canvas(), 0x000000, 0x0000A0, 4, TRect(0, 0, 8, 4), true);
    // Steps of 2 pixels: 0, 40, 80, 120 in red; the column past the rectangle stays blue.
    const int Expected[] = {0, 0, 40, 40, 80, 80, 120, 120};
    for (int X = 0; X < 8; ++X) EXPECT_EQ(Bitmap.Canvas()->Pixels(X, 2), TColor(Expected[X])) << X;
    EXPECT_EQ(Bitmap.Canvas()->Pixels(8, 2), clBlue);
}

TEST(StyCalendarPaint, BrowseArrowsAreTrianglesGreyedOutsideTheBounds) {
    TPaintFixture F;
    F.Cal->SetCaptionTextColor(clNavy);
    F.Cal->SetInActiveColor(clRed);
    // Border 1, no week column: previous month at x 26..31, previous year at 6..16, next month
    // at 150..155 and next year at 165..175, all from y 4 to 14.
    struct TProbe {
        const char* Name;
        int X;
    } Probes[] = {{"previous month", 29}, {"previous year", 9}, {"next month", 152}, {"next year", 172}};
    QImage Image = F.Painted();
    for (const TProbe& P : Probes) EXPECT_EQ(At(Image, P.X, 9), clNavy) << P.Name;
    TMinMaxDate& Max = *F.Cal->MaxDate();
    // With 31 March 2008 as the last date, both a month and a year ahead are out of range, so the
    // two right-hand arrows turn to the inactive colour while the left-hand ones keep theirs.
    Max.SetDay(31), Max.SetMonth(3), Max.SetYear(2008), Max.SetUse(true);
    Image = F.Painted();
    EXPECT_EQ(At(Image, 29, 9), clNavy);
    EXPECT_EQ(At(Image, 152, 9), clRed) << "April lies past the bound";
    EXPECT_EQ(At(Image, 172, 9), clRed);
    // With the next-year arrow switched off, the next-month arrow takes its place at 165..175. x
    // 172 thus stays red, now from the other arrow, and x 152 falls back to the background.
    F.Cal->Browsers()->SetBrowser(TCalendarBrowsers::NextYear, false);
    Image = F.Painted();
    EXPECT_EQ(At(Image, 172, 9), clRed) << "the next-month arrow moves right";
    EXPECT_EQ(At(Image, 152, 9), clWhite);
}

TEST(StyCalendarPaint, TodaysCellIsFramedInItsStyle) {
    struct TCase {
        TTodayStyle Style;
        TColor LeftTop, RightBottom;
    } Cases[] = {{tsSunken, clGray, clWhite}, {tsRaised, clWhite, clGray}, {tsFlat, clRed, clRed}};
    for (const TCase& C : Cases) {
        TPaintFixture F;
        F.Cal->SetColor(clYellow);
        // The selected date is also today, so the selection is cleared to keep its fill and
        // outline off the frame being probed. The yellow background keeps the white edges visible.
        F.Cal->SelectedDates()->Clear();
        F.Cal->SetLineColor(clRed);
        F.Cal->SetShowToday(true);
        F.Cal->SetTodayStyle(C.Style);
        // 29 March 2008, column 7 and row 5: x 149..171, y 129..151.
        const QImage Image = F.Painted();
        EXPECT_EQ(At(Image, 149, 140), C.LeftTop) << int(C.Style);
        EXPECT_EQ(At(Image, 160, 129), C.LeftTop) << int(C.Style);
        EXPECT_EQ(At(Image, 171, 140), C.RightBottom) << int(C.Style);
        EXPECT_EQ(At(Image, 160, 151), C.RightBottom) << int(C.Style);
        // April's sheet starts on Sunday 30 March, so 29 March has no cell in it; the probed place
        // now belongs to 3 May.
        F.Cal->SetDateTime(EncodeDate(2008, 4, 29));
        F.Cal->SelectedDates()->Clear();
        EXPECT_EQ(At(F.Painted(), 149, 140), clYellow) << "today lies in another month";
    }
}

TEST(StyCalendarPaint, HotArrowTakesTheSelectColour) {
    TPaintFixture F;
    F.Cal->SetCaptionTextColor(clNavy);
    F.Cal->SetSelectColor(clLime);
    F.Painted();
    // The previous month's arrow (x 26..31) and the next year's (165..175), as in the test above.
    F.Cal->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(30, 8));
    EXPECT_TRUE(F.Cal->Hot(TStyCalendar::hotPrevMonth));
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, 29, 9), clLime);
    EXPECT_EQ(At(Image, 172, 9), clNavy);
    F.Cal->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(F.Cal->Hot(TStyCalendar::hotPrevMonth));
    EXPECT_EQ(At(F.Painted(), 29, 9), clNavy);
}

TEST(StyCalendarPaint, GlyphArrowsAreDrawnWithTheirCornerColourSeeThrough) {
    TPaintFixture F;
    TBitmap Glyph(8, 8);
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(TRect(0, 0, 8, 8));
    // The bottom left pixel decides which colour is see-through. Drawn at (6, 2), it lands on (6,
    // 2 + 7) = (6, 9), where the white background must show, while the red pixels stay opaque.
    Glyph.Canvas()->SetPixels(0, 7, clBlue);
    F.Cal->Glyphs()->SetGlyph(TCalendarBrowsers::PrevYear, &Glyph);
    F.Cal->Glyphs()->SetGlyph(TCalendarBrowsers::PrevMonth, &Glyph);
    const QImage Image = F.Painted();
    // Previous year at (6, 2); previous month after it at (1 + 10 + 8, 2).
    EXPECT_EQ(At(Image, 6, 2), clRed);
    EXPECT_EQ(At(Image, 13, 8), clRed);
    EXPECT_EQ(At(Image, 6, 9), clWhite) << "the bottom-left colour shows the background";
    EXPECT_EQ(At(Image, 19, 2), clRed);
    EXPECT_EQ(At(Image, 26, 2), clRed);
    EXPECT_EQ(At(Image, 27, 2), clWhite);
}

TEST(StyCalendarPaint, BackgroundPictureReplacesTheGradientsWhereItsPositionSays) {
    struct TCase {
        StyCal::TBackGroundPosition Position;
        TPoint Inside, Outside;
    } Cases[] = {
        // Inner rectangle 1..179; the picture is 10 × 10.
        {StyCal::bpTopLeft, {1, 1}, {12, 12}},
        {StyCal::bpTopRight, {175, 1}, {165, 1}},
        {StyCal::bpBottomLeft, {1, 175}, {1, 165}},
        {StyCal::bpBottomRight, {175, 175}, {165, 175}},
        {StyCal::bpCenter, {85, 85}, {76, 88}},
        {StyCal::bpTiled, {15, 15}, {-1, -1}},
    };
    for (const TCase& C : Cases) {
        TPaintFixture F;
        F.Cal->SetGradientStartColor(clBlue);
        // Both ends are blue, so a gradient painted by mistake would be plain blue wherever it is
        // probed.
        F.Cal->SetGradientEndColor(clBlue);
        TBitmap Picture(10, 10);
        Picture.Canvas()->Brush()->SetColor(clLime);
        Picture.Canvas()->FillRect(TRect(0, 0, 10, 10));
        // The corner differs from the fill, so the lime stays visible even if the corner colour is
        // treated as see-through.
        Picture.Canvas()->SetPixels(0, 9, clGreen);
        // The calendar keeps the picture file's bytes.
        TMemoryStream Bytes;
        Picture.SaveToStream(Bytes);
        TStyOlePicture* Background = F.Cal->Background();
        LoadBytes(*Background, BytesOf(Bytes));
        F.Cal->SetBackgroundPosition(C.Position);
        const QImage Image = F.Painted();
        EXPECT_EQ(At(Image, C.Inside.X, C.Inside.Y), clLime) << int(C.Position);
        // Aligned right or bottom, the picture covers 169..178, so 175 hits it and 165 misses;
        // centred it starts at (1 + 179 - 10) / 2 = 85. Tiles leave no free spot, which the
        // negative point marks.
        if (C.Outside.X >= 0) {
            EXPECT_EQ(At(Image, C.Outside.X, C.Outside.Y), clWhite) << int(C.Position);
        }
        EXPECT_NE(At(Image, 100, 175), clBlue) << "no gradient under a picture";
    }
}

TEST(StyCalendarPaint, TodayLineTextFollowsTheTodayFormat) {
    TPaintFixture F;
    // The word Today comes from the format itself, since the format yyyy below yields the bare
    // year. Weekday, month and year are those of the fixture's fixed clock.
    EXPECT_EQ(F.Cal->TodayText(), "Today Sat/03, 2008");
    F.Cal->SetTodayFormat("yyyy");
    EXPECT_EQ(F.Cal->TodayText(), "2008");
}

TEST(StyCalendarPaint, ThemedOutlineTakesTheEditBoxBorderColour) {
    const bool WasActive = IsThemeActive();
    for (bool Themed : {false, true}) {
        // The theme state outlives a single fixture, so it is set before the calendar is built and
        // put back after the loop.
        SetThemeActive(Themed);
        TPaintFixture F;
        F.Cal->SetBorderWidth(2);
        const QImage Image = F.Painted();
        if (Themed) {
            EXPECT_NE(F.Cal->BorderColor(), clBlack);
            EXPECT_EQ(At(Image, 0, 90), F.Cal->BorderColor());
            EXPECT_EQ(At(Image, 90, 179), F.Cal->BorderColor());
        } else {
            EXPECT_EQ(F.Cal->BorderColor(), clBlack);
            EXPECT_NE(At(Image, 0, 90), clBlack);
        }
        F.Cal->SetBorderXP(false);
        // BorderColor is read after a paint in each case here. With BorderXP off it is black even
        // when themes are active.
        F.Painted();
        EXPECT_EQ(F.Cal->BorderColor(), clBlack);
    }
    SetThemeActive(WasActive);
}

TEST(StyCalendarPaint, PanelBevelsAndBorderFrameTheCalendar) {
    struct TCase {
        const char* Name;
        TBevelCut Outer;
        TBorderStyle Border;
        TColor Left, Right;
    } Cases[] = {
        {"raised", bvRaised, bsNone, clBtnHighlight, clBtnShadow},
        {"lowered", bvLowered, bsNone, clBtnShadow, clBtnHighlight},
        {"single border", bvNone, bsSingle, clWindowFrame, clWindowFrame},
    };
    for (const TCase& C : Cases) {
        TPaintFixture F;
        // Without this the themed outline could cover the outermost pixels, where the bevel and
        // the border are probed.
        F.Cal->SetBorderXP(false);
        F.Cal->SetColor(clYellow);
        F.Cal->SetBevelOuter(C.Outer);
        F.Cal->SetBorderStyle(C.Border);
        const QImage Image = F.Painted();
        // Bevel and frame use system colours, which are not plain RGB values, so they are resolved
        // before being compared with a pixel.
        EXPECT_EQ(At(Image, 0, 90), static_cast<TColor>(ColorToRGB(C.Left))) << C.Name;
        EXPECT_EQ(At(Image, 179, 90), static_cast<TColor>(ColorToRGB(C.Right))) << C.Name;
        EXPECT_EQ(At(Image, 3, 90), clYellow) << C.Name;
    }
}

TEST(StyCalendarPaint, CaptionBandInItsColourWithAnOptional3DEdge) {
    TPaintFixture F;
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, 45, 3), clWhite) << "no band by default";
    F.Cal->SetCaptionColor(clNavy);
    Image = F.Painted();
    EXPECT_EQ(At(Image, 45, 3), clNavy);
    EXPECT_EQ(At(Image, 1, 3), clNavy) << "outlined in its own colour";
    EXPECT_EQ(At(Image, 45, 1), clNavy);
    F.Cal->SetCaption3D(true);
    Image = F.Painted();
    // The 3D edge replaces the outline on the band's outermost pixels, white at the left and top
    // and gray at the right; the fill inside stays navy.
    EXPECT_EQ(At(Image, 1, 3), clWhite) << "left edge";
    EXPECT_EQ(At(Image, 45, 1), clWhite) << "top edge";
    EXPECT_EQ(At(Image, 178, 3), clGray) << "right edge";
    EXPECT_EQ(At(Image, 45, 3), clNavy);
}

TEST(StyCalendarPaint, Look3DFramesTheDayNameBandAndTheDays) {
    TPaintFixture F;
    F.Cal->SetColor(clYellow);
    F.Cal->SetShowSelection(false);
    const TRect Day = F.Cell(EncodeDate(2008, 3, 10));
    const int Band = F.Cal->CellHeight() - 4;  // the day-name band's top
    QImage Image = F.Painted();
    EXPECT_EQ(At(Image, Day.Left, Day.Top), clYellow) << "flat";
    EXPECT_EQ(At(Image, 2, Band), clYellow);
    // The rectangles were taken before this switch and are used again after it, so the test also
    // requires that the 3D look leaves the grid where it was.
    F.Cal->SetLook(look3D);
    F.Cal->SetHeaderColor(clAqua);
    Image = F.Painted();
    EXPECT_EQ(At(Image, Day.Left, Day.Top), clWhite);
    EXPECT_EQ(At(Image, Day.Right - 1, Day.Bottom - 1), clGray);
    EXPECT_EQ(At(Image, Day.Left + 1, Day.Top + 1), clYellow);
    EXPECT_EQ(At(Image, 2, Band), clWhite) << "band frame";
    EXPECT_EQ(At(Image, 175, Band + 2), clAqua) << "band fill, right of the names";
    // 26 February is shown in the first row of March's sheet, so this is a visible cell that must
    // stay without a frame.
    const TRect Other = F.Cell(EncodeDate(2008, 2, 26));
    EXPECT_EQ(At(Image, Other.Left, Other.Top), clYellow) << "days of other months stay flat";
}

TEST(StyCalendarPaint, DayNamesWeekHeaderAndWeekNumbersUseTheirFonts) {
    TPaintFixture F;
    F.Cal->SetShowWeeks(true);
    F.Cal->SetWeekName("Wk");
    F.Cal->DayFont()->SetColor(clFuchsia);
    F.Cal->WeekFont()->SetColor(clBlue);
    const int W = F.Cal->CellWidth(), H = F.Cal->CellHeight();
    const QImage Image = F.Painted();
    // The limits are low because the number of text pixels depends on the font; they just prove
    // that text in that colour is there.
    EXPECT_GT(CountNear(Image, TRect(W + 4, H - 6, 180, H + 8), clFuchsia), 10) << "day names";
    EXPECT_GT(CountNear(Image, TRect(2, H - 6, W + 2, H + 8), clFuchsia), 4) << "week header";
    EXPECT_GT(CountNear(Image, TRect(0, H + 16, W, 6 * H + 14), clBlue), 10) << "week numbers";
    // The zero counts hold although the 29th is filled: teal (0, 128, 128) is at least 127 away
    // from blue and fuchsia in some channel, well beyond the tolerance of 60.
    EXPECT_EQ(CountNear(Image, TRect(W + 4, H + 16, 180, 6 * H + 14), clBlue), 0) << "days keep Font";
    EXPECT_EQ(CountNear(Image, TRect(W + 4, H + 16, 180, 6 * H + 14), clFuchsia), 0);
}

TEST(StyCalendarPaint, WeekColumnHasItsSeparatorLine) {
    TPaintFixture F;
    F.Cal->SetColor(clYellow);
    F.Cal->SetShowWeeks(true);
    const int W = F.Cal->CellWidth();
    QImage Image = F.Painted();
    // The separator is a gray column with a white one to its right when Line3D is on. y 176 is
    // close to the bottom edge, away from the week numbers, and the yellow background sets the
    // white column apart.
    EXPECT_EQ(At(Image, W, 176), clGray);
    EXPECT_EQ(At(Image, W + 1, 176), clWhite) << "Line3D";
    F.Cal->SetLine3D(false);
    Image = F.Painted();
    EXPECT_EQ(At(Image, W + 1, 176), clYellow);
    F.Cal->SetShowWeeks(false);
    Image = F.Painted();
    EXPECT_EQ(At(Image, W, 176), clYellow);
}

TEST(StyCalendarPaint, FocusRectangleMarksTheDisplayDateWhileFocused) {
    TPaintFixture F;
    // The selection outline would run along the same top edge and spoil the count of background
    // pixels.
    F.Cal->SetShowSelection(false);
    const TRect Day = F.Cell(EncodeDate(2008, 3, 29));
    const TRect TopEdge(Day.Left, Day.Top, Day.Right, Day.Top + 1);
    EXPECT_EQ(CountNear(F.Painted(), TopEdge, clWhite), TopEdge.Width()) << "not focused";
    F.Cal->SetFocus();
    // Stops the test here if the focus was not taken, as the count below would then say nothing
    // about the frame.
    ASSERT_TRUE(F.Cal->Focused());
    // The strip is 171 - 149 = 22 pixels wide, so fewer than 18 may still be white; at least 5
    // must be changed by the dots, whatever their exact pattern.
    EXPECT_LT(CountNear(F.Painted(), TopEdge, clWhite), TopEdge.Width() - 4) << "dotted frame";
}
