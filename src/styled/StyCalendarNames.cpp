/*
 * Holds the calendar's adjustable parts: day and month names, the start dates for week numbering,
 * a set of week days, the switches for the browse arrows and the arrows' bitmaps. Setters store a
 * value and then call an optional handler, through which the owner learns of the change. For ISO
 * week numbers, UpdateISOYearStart has to run for the year in question before WeekNumber, which
 * only reads the stored start dates. Glyphs also repaint their calendar directly when one is set.
 */
#include "styled/StyCalendarNames.h"

#include "rtl/DateTime.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"
#include "ui/MessageDialogs.h"
#include "ui/WinControl.h"

// ---- TNameOfDays

TNameOfDays::TNameOfDays() { LoadIntlNames(); }

// Rotates the list to Monday first: slot 0 takes index 1, and slot 6 wraps round to index 0.
void TNameOfDays::LoadIntlNames() {
    // The runtime's names start on Sunday.
    for (int I = 0; I < 7; ++I) FNames[I] = FormatSettings.ShortDayNames[(I + 1) % 7];
}

void TNameOfDays::Change() {
    if (OnChange) OnChange(this);
}

// Accepts two weeks' worth of numbers, so a week starting late can simply count on: 8 is Monday
// again. Anything else gives an empty string.
std::string TNameOfDays::Name(int Day) const {
    if (Day < 1 || Day > 14) return {};
    return FNames[(Day - 1) % 7];
}

// Unlike Name, this does not wrap: Day indexes the array directly and must be 1 to 7.
void TNameOfDays::SetName(int Day, const std::string& Value) {
    FNames[Day - 1] = Value;
    Change();
}

// Switching on overwrites names set by hand. Switching off keeps the present names and raises no
// change.
void TNameOfDays::SetUseIntlNames(bool Value) {
    FUseIntlNames = Value;
    if (!Value) return;
    LoadIntlNames();
    Change();
}

// ---- TNameOfMonths

TNameOfMonths::TNameOfMonths() { LoadIntlNames(); }

void TNameOfMonths::LoadIntlNames() { FNames = FormatSettings.ShortMonthNames; }

void TNameOfMonths::Change() {
    if (OnChange) OnChange(this);
}

std::string TNameOfMonths::Name(int Month) const {
    if (Month < 1 || Month > 12) return {};
    return FNames[Month - 1];
}

// Month must be 1 to 12, as it indexes the array directly.
void TNameOfMonths::SetName(int Month, const std::string& Value) {
    FNames[Month - 1] = Value;
    Change();
}

void TNameOfMonths::SetUseIntlNames(bool Value) {
    FUseIntlNames = Value;
    if (!Value) return;
    LoadIntlNames();
    Change();
}

// ---- TYearStartAt

void TYearStartAt::Change() {
    if (OnChange) OnChange(this);
}

// Field refers to whichever stored day is being set, so one check can serve several. A rejected
// value leaves it untouched and raises no change.
void TYearStartAt::SetDay(int32_t& Field, int32_t Value) {
    if (Value < 1 || Value > 31) {
        MessageDlg("Invalid day. Should be in [1..31]", mtError, {mbOK});
        return;
    }
    Field = Value;
    Change();
}

void TYearStartAt::SetMonth(int32_t& Field, int32_t Value) {
    if (Value < 1 || Value > 12) {
        MessageDlg("Invalid month. Should be in [1..12]", mtError, {mbOK});
        return;
    }
    Field = Value;
    Change();
}

void TYearStartAt::SetISOWeekNumber(bool Value) {
    FISOWeekNumber = Value;
    Change();
}

namespace {

// The day of January on which ISO week 1 reaches into Year: the first Monday to Thursday, so
// that the week holding this day is week 1.
int32_t ISOStartDay(int Year) {
    // 1 January 2021 was a Friday, so week 1 began on Monday the 4th.
    switch (DayOfWeek(EncodeDate(Year, 1, 1))) {
    case 1: return 2;  // Sunday
    case 6: return 4;  // Friday
    case 7: return 3;  // Saturday
    default: return 1;
    }
}

int YearOf(TDateTime Value) {
    int Y, M, D;
    DecodeDate(Value, Y, M, D);
    return Y;
}

}  // namespace

// Neighbouring years are needed too, because rows in January and December can belong to them. With
// ISO numbering off, the dates set by hand stay.
void TYearStartAt::UpdateISOYearStart(int Year) {
    if (!FISOWeekNumber) return;
    FStartDay = ISOStartDay(Year);
    FStartMonth = 1;
    FNextYearStartDay = ISOStartDay(Year + 1);
    FNextYearStartMonth = 1;
    FPrevYearStartDay = ISOStartDay(Year - 1);
    FPrevYearStartMonth = 1;
}

// Numbers a grid row by its last day. For January 2021 with FirstColumn 1, the 1st is in column 5,
// so row 1 ends on the 3rd. That is before the ISO start on the 4th, so it counts from 1 January
// 2020: 368 / 7 + 1 = 53.
int TYearStartAt::WeekNumber(int Year, int Month, int Row, int FirstColumn) const {
    const TDateTime First = EncodeDate(Year, Month, 1);
    int W = DayOfWeek(First) - FirstColumn;
    if (W <= 0) W += 7;
    const TDateTime Last = First + (8 - W + 7 * (Row - 1)) - 1;
    // A start month of December means that the numbering year begins in the preceding calendar
    // year.
    const TDateTime S = EncodeDate(FStartMonth == 12 ? Year - 1 : Year, FStartMonth, FStartDay);
    const TDateTime N = EncodeDate(FNextYearStartMonth == 12 ? Year : Year + 1, FNextYearStartMonth, FNextYearStartDay);
    const TDateTime P = EncodeDate(FPrevYearStartMonth == 12 ? Year - 2 : Year - 1, FPrevYearStartMonth, FPrevYearStartDay);
    const int LastYear = YearOf(Last);
    TDateTime Base;
    // The second test keeps a December row that runs into January in the old year while it ends
    // before the next start.
    if ((LastYear == Year && Last >= S) || (Last < N && Month == 12))
        Base = S;
    else if (LastYear > Year)
        Base = N;
    else
        Base = P;
    return static_cast<int>(Round(Last - Base)) / 7 + 1;
}

// ---- TWeekDays

void TWeekDays::SetDay(TDay Which, bool Value) {
    FDays[Which] = Value;
    if (OnChanged) OnChanged(this);
}

bool TWeekDays::Contains(TDateTime Date) const {
    // Sunday 1 .. Saturday 7 onto the field order Sat, Sun, Mon .. Fri.
    return FDays[DayOfWeek(Date) % 7];
}

// ---- TCalendarBrowsers

void TCalendarBrowsers::SetBrowser(TBrowser Which, bool Value) {
    FBrowsers[Which] = Value;
    if (OnChange) OnChange(this);
}

// ---- TCalGlyphs

TCalGlyphs::TCalGlyphs(TCustomControl* Calendar) : FCalendar(Calendar) {
    // Every slot gets a bitmap, so ArrowBounds can ask Empty() without a null test. The handler
    // captures this, which is sound because the object owns the bitmaps.
    for (std::unique_ptr<TBitmap>& Glyph : FGlyphs) {
        Glyph = std::make_unique<TBitmap>();
        Glyph->SetTransparent(true);
        Glyph->OnChange = [this](TObject*) {
            if (OnChange) OnChange(this);
        };
    }
}

TCalGlyphs::~TCalGlyphs() = default;

void TCalGlyphs::Assign(TPersistent* Source) {
    // A null source or one of another type is ignored.
    const auto* Other = dynamic_cast<TCalGlyphs*>(Source);
    if (!Other) return;
    for (size_t I = 0; I < FGlyphs.size(); ++I) FGlyphs[I]->Assign(Other->FGlyphs[I].get());
    SeeThrough();
}

void TCalGlyphs::SetGlyph(TCalendarBrowsers::TBrowser Which, TBitmap* Value) {
    FGlyphs[Which]->Assign(Value);
    SeeThrough();
    FCalendar->Invalidate();
}

void TCalGlyphs::SeeThrough() {
    // Drawn with the bottom-left pixel's colour see-through.
    for (std::unique_ptr<TBitmap>& Glyph : FGlyphs) {
        Glyph->SetTransparentMode(tmAuto);
        Glyph->SetTransparent(true);
    }
}
