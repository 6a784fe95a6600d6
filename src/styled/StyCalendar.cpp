/*
 * Keeps the calendar's dates: the current and the displayed day, optional lower and upper bounds,
 * and two collections of day items, one for the selection and one for events. Writing a day,
 * month, year or whole date ends in SetDate, which moves both dates, rebuilds the caption and
 * reduces the selection to that day. ChangeMonth and ChangeYear browse within the bounds and leave
 * the selection alone. The FStreamed fields hold the parts last written, from which Loaded
 * rebuilds the dates once the form is read. Changes reach the screen by invalidating the window or
 * one day's cell, and IsEventDate decides whether a day counts as an event.
 */
#include "styled/StyCalendar.h"

#include "platform/win/WindowSurface.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "styled/StyImage.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncating drops the time of day, so 45000.75 becomes 45000. It also suits days before zero,
// where TDateTime counts the time away from zero: -1.25 is six o'clock on day -1.
int WholeDay(TDateTime Value) { return static_cast<int>(std::trunc(Value)); }

void Split(TDateTime Value, int& Y, int& M, int& D) { DecodeDate(Value, Y, M, D); }

Exception InvalidDate(int ADay, int AMonth, int AYear) {
    return Exception("Invalid date " + std::to_string(ADay) + "/" + std::to_string(AMonth) + "/" +
                     std::to_string(AYear));
}

}  // namespace

// ---- TSelDateItem

TSelDateItem::TSelDateItem(TCollection* Collection) : TCollectionItem(Collection) {}

TSelDateItem::~TSelDateItem() { InvalidateCell(); }

void TSelDateItem::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSelDateItem*>(Source);
    if (!S) {
        TCollectionItem::Assign(Source);
        return;
    }
    FDate = S->FDate;
    FHint = S->FHint;
    FColor = S->FColor;
    FShape = S->FShape;
    FFontColor = S->FFontColor;
    FTag = S->FTag;
    FData = S->FData;
}

// Does nothing for an item outside a TSelDateItems, during a batch update, while the item is
// handed to OnGetEventProp, or when the collection is hidden. Visible() is tested before the
// calendar is touched, which is what the calendar's destructor relies on.
void TSelDateItem::InvalidateCell() {
    auto* Items = dynamic_cast<TSelDateItems*>(Collection());
    if (!Items || Items->UpdateCount() > 0 || Items->HandingOut() || !Items->Visible() || !Items->Calendar()->HandleAllocated()) return;
    Items->Calendar()->InvalidateDate(FDate);
}

void TSelDateItem::SetDate(TDateTime Value) {
    if (Value == FDate) return;
    FDate = Value;
    InvalidateCell();
}

void TSelDateItem::SetColor(TColor Value) {
    FColor = Value;
    InvalidateCell();
}

void TSelDateItem::SetShape(TEventShape Value) {
    FShape = Value;
    InvalidateCell();
}

void TSelDateItem::SetFontColor(TColor Value) {
    FFontColor = Value;
    InvalidateCell();
}

// ---- TSelDateItems

TSelDateItems::TSelDateItems(TStyCalendar* Calendar)
    : TCollection(&NewCollectionItem<TEventProp>), FCalendar(Calendar) {}

TSelDateItem* TSelDateItems::AddDate() {
    auto* Item = static_cast<TSelDateItem*>(Add());
    // The new item still has date 0, so the update count keeps the three setters from invalidating
    // a cell for that day. The caller sets the real date afterwards.
    BeginUpdate();
    Item->SetColor(FCalendar->EventMarkerColor());
    Item->SetShape(FCalendar->EventMarkerShape());
    Item->SetFontColor(FCalendar->EventDayColor());
    EndUpdate();
    return Item;
}

int TSelDateItems::IndexOfDate(TDateTime Date) const {
    for (int I = 0; I < Count(); ++I)
        if (WholeDay(Item(I)->Date()) == WholeDay(Date)) return I;
    return -1;
}

TSelDateItem* TSelDateItems::FindDate(TDateTime Date) const {
    const int I = IndexOfDate(Date);
    return I < 0 ? nullptr : Item(I);
}

void TSelDateItems::AddRange(TDateTime A, TDateTime B) {
    // Both ends are cut to whole days before the loop, so times of day cannot lose the last day:
    // 10.75 to 12.25 gives 10, 11 and 12. Days that already have an item are skipped and keep
    // their colours and hint.
    const int From = WholeDay(std::min(A, B));
    const int To = WholeDay(std::max(A, B));
    for (int D = From; D <= To; ++D)
        if (IndexOfDate(D) < 0) AddDate()->SetDate(D);
}

void TSelDateItems::DeleteRange(TDateTime A, TDateTime B) {
    const int From = WholeDay(std::min(A, B));
    const int To = WholeDay(std::max(A, B));
    // The index is looked up afresh for each day, because deleting an item shifts those behind it.
    for (int D = From; D <= To; ++D)
        if (const int I = IndexOfDate(D); I >= 0) Delete(I);
}

void TSelDateItems::UnlockRepaint() {
    // An unlock without a lock is ignored, so the count cannot go below zero. With two locks held,
    // the first unlock just counts down and the second repaints.
    if (FLock <= 0) return;
    if (--FLock == 0) FCalendar->RefreshCalendar();
}

void TSelDateItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (OnChange) OnChange(this);
}

// ---- TMinMaxDate

template <class T>
void TMinMaxDate::Write(T& Field, T Value) {
    // The new value is stored first because the check needs all three parts together. While the
    // bound is not in use any combination is accepted, so the parts can be set in any order before
    // Use is turned on. On a bound in use the order matters: from 31/1 to 28/2 the day must be
    // written before the month, since 31/2 would be refused.
    const T Old = Field;
    Field = Value;
    TDateTime Encoded;
    if (FUse && !TryEncodeDate(FYear, FMonth, FDay, Encoded)) {
        // Built before the old value returns, so that the message names the refused date and not
        // the restored one.
        const Exception Refused = InvalidDate(FDay, FMonth, FYear);
        Field = Old;
        if (!FCalendar->HasState(csLoading)) throw Refused;
    }
    FCalendar->Invalidate();
}

void TMinMaxDate::SetDay(int16_t Value) { Write(FDay, Value); }

void TMinMaxDate::SetMonth(int16_t Value) { Write(FMonth, Value); }

void TMinMaxDate::SetYear(int16_t Value) { Write(FYear, Value); }

void TMinMaxDate::SetUse(bool Value) { Write(FUse, Value); }

// The parts start at 0, which is no date, so the range checks ask Use() before calling this.
TDateTime TMinMaxDate::Date() const { return EncodeDate(FYear, FMonth, FDay); }

// ---- TCustomCalendarPanel

TCustomCalendarPanel::TCustomCalendarPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

// Affects event and selection items added later; existing ones keep the colour AddDate copied into
// them.
void TCustomCalendarPanel::SetEventMarkerColor(TColor Value) {
    FEventMarkerColor = Value;
    Invalidate();
}

void TCustomCalendarPanel::SetEventMarkerShape(TEventShape Value) {
    FEventMarkerShape = Value;
    Invalidate();
}

void TCustomCalendarPanel::SetEventDayColor(TColor Value) {
    FEventDayColor = Value;
    Invalidate();
}

// ---- TStyCalendar: date model

TStyCalendar::TStyCalendar(TComponent* AOwner)
    : TCustomCalendarPanel(AOwner),
      FSelectedDates(std::make_unique<TSelDateItems>(this)),
      FEventDates(std::make_unique<TSelDateItems>(this)),
      FMaxDate(std::make_unique<TMinMaxDate>(this)),
      FMinDate(std::make_unique<TMinMaxDate>(this)),
      FNameOfDays(std::make_unique<TNameOfDays>()),
      FNameOfMonths(std::make_unique<TNameOfMonths>()),
      FYearStartAt(std::make_unique<TYearStartAt>()),
      FInActiveDays(std::make_unique<TWeekDays>()),
      FBrowsers(std::make_unique<TCalendarBrowsers>()),
      FGlyphs(std::make_unique<TCalGlyphs>(this)),
      FBackground(std::make_unique<TStyOlePicture>()),
      FDayFont(std::make_unique<TFont>()),
      FWeekFont(std::make_unique<TFont>()) {
    SetBounds(Left(), Top(), 180, 180);
    SetBevelOuter(bvNone);
    SetBorderWidth(1);
    FCurrentDate = Now();
    FDisplayDate = FCurrentDate;
    int Y, M, D;
    Split(FCurrentDate, Y, M, D);
    // Starting from today gives SetDay, SetMonth and SetYear two valid other parts, and gives
    // Loaded a possible date when the form stores none.
    FStreamedDay = static_cast<uint16_t>(D);
    FStreamedMonth = static_cast<uint16_t>(M);
    FStreamedYear = static_cast<uint16_t>(Y);
    // The present moment stays with its time of day.
    BuildCaption(FDisplayDate);
    const auto Names = [this](TObject* Sender) { NamesChanged(Sender); };
    FNameOfDays->OnChange = Names;
    FNameOfMonths->OnChange = Names;
    FBrowsers->OnChange = Names;
    FYearStartAt->OnChange = [this](TObject*) { YearStartChanged(); };
    FInActiveDays->OnChanged = [this](TObject*) { Invalidate(); };
    FGlyphs->OnChange = [this](TObject*) { Invalidate(); };
    FBackground->OnChange = [this](TObject*) { Invalidate(); };
    FDayFont->OnChange = [this](TObject*) { RefreshCalendar(); };
    FWeekFont->OnChange = [this](TObject*) { RefreshCalendar(); };
}

TStyCalendar::~TStyCalendar() {
    // The items' cells need no repainting while the calendar goes.
    FSelectedDates->SetVisible(false);
    FEventDates->SetVisible(false);
}

void TStyCalendar::NamesChanged(TObject*) {
    BuildCaption(FCurrentDate);
    Invalidate();
}

void TStyCalendar::BuildCaption(TDateTime Date) {
    int Y, M, D;
    Split(Date, Y, M, D);
    // The caption is cut to 20 bytes. A month name of up to 15 bytes leaves room for the space and
    // a four-digit year: 15 + 1 + 4 = 20.
    FCaptionText = (FNameOfMonths->Name(M) + " " + std::to_string(Y)).substr(0, 20);
}

// Decoded from the current date and not read from FStreamedDay, which browsing by month or year
// does not update.
uint16_t TStyCalendar::Day() const {
    int Y, M, D;
    Split(FCurrentDate, Y, M, D);
    return static_cast<uint16_t>(D);
}

uint16_t TStyCalendar::Month() const {
    int Y, M, D;
    Split(FCurrentDate, Y, M, D);
    return static_cast<uint16_t>(M);
}

uint16_t TStyCalendar::Year() const {
    int Y, M, D;
    Split(FCurrentDate, Y, M, D);
    return static_cast<uint16_t>(Y);
}

void TStyCalendar::SetPart(int ADay, int AMonth, int AYear, uint16_t& Streamed, uint16_t Value) {
    try {
        SetDate(ADay, AMonth, AYear);
        // Stored after SetDate has accepted the combination, so the three streamed parts together
        // always form a possible date and Loaded can encode them.
        Streamed = Value;
        Invalidate();
    } catch (const Exception&) {
        if (!HasState(csLoading)) throw InvalidDate(ADay, AMonth, AYear);
        Invalidate();
    }
}

void TStyCalendar::SetDay(uint16_t Value) { SetPart(Value, FStreamedMonth, FStreamedYear, FStreamedDay, Value); }

void TStyCalendar::SetMonth(uint16_t Value) { SetPart(FStreamedDay, Value, FStreamedYear, FStreamedMonth, Value); }

void TStyCalendar::SetYear(uint16_t Value) { SetPart(FStreamedDay, FStreamedMonth, Value, FStreamedYear, Value); }

void TStyCalendar::SetDate(int ADay, int AMonth, int AYear) {
    // The old cell must be measured before FDisplayDate changes, because DateToRect works in the
    // grid of the displayed month.
    const TRect Old = DateToRect(FCurrentDate);
    // Encoding comes before any assignment, so an impossible date raises with the dates, caption
    // and selection untouched.
    const TDateTime New = EncodeDate(AYear, AMonth, ADay);
    FDisplayDate = New;
    FCurrentDate = New;
    if (HandleAllocated()) InvalidateRect(Handle(), &Old, false);
    BuildCaption(New);
    FSavedDate = FCurrentDate;
    FSelectedDates->Clear();
    FSelectedDates->AddDate()->SetDate(New);
    Invalidate();
}

void TStyCalendar::SetDateTime(TDateTime Value) {
    int Y, M, D;
    Split(Value, Y, M, D);
    FStreamedDay = static_cast<uint16_t>(D);
    FStreamedMonth = static_cast<uint16_t>(M);
    FStreamedYear = static_cast<uint16_t>(Y);
    // SetDate encodes the parts again, so the time of day in Value is dropped.
    SetDate(D, M, Y);
}

void TStyCalendar::Loaded() {
    TCustomCalendarPanel::Loaded();
    FCurrentDate = EncodeDate(FStreamedYear, FStreamedMonth, FStreamedDay);
    FDisplayDate = FCurrentDate;
    // Names typed into the form give way to the locale's while UseIntlNames is on.
    FNameOfDays->SetUseIntlNames(FNameOfDays->UseIntlNames());
    FNameOfMonths->SetUseIntlNames(FNameOfMonths->UseIntlNames());
    BuildCaption(FCurrentDate);
    FSavedCursor = Cursor();
    if (FAutoThemeAdapt && !HasState(csDesigning)) ThemeAdapt();
}

// AMonth must be 1 to 12, as it indexes the table directly. February gives 29 for 2024 and 28 for
// 2023.
int TStyCalendar::DaysInMonth(int AMonth, int AYear) {
    static constexpr uint16_t Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth == 2 && IsLeapYear(AYear)) return 29;
    return Lengths[AMonth - 1];
}

// Both bounds are inclusive and fall on midnight, so Value should be a whole day: with a maximum
// of 45000, 45000 passes but 45000.5 does not.
bool TStyCalendar::DateInRange(TDateTime Value) const {
    if (FMinDate->Use() && FMinDate->Date() > Value) return false;
    if (FMaxDate->Use() && FMaxDate->Date() < Value) return false;
    return true;
}

// Widens the bounds to whole months. With a minimum of 15/3/2024, 1/3/2024 passes here although
// DateInRange refuses it.
bool TStyCalendar::MonthInRange(TDateTime Value) const {
    if (FMinDate->Use() && EncodeDate(FMinDate->Year(), FMinDate->Month(), 1) > Value) return false;
    if (FMaxDate->Use() &&
        EncodeDate(FMaxDate->Year(), FMaxDate->Month(), DaysInMonth(FMaxDate->Month(), FMaxDate->Year())) < Value)
        return false;
    return true;
}

void TStyCalendar::ChangeMonth(int Delta) {
    int Y, M, D;
    Split(FDisplayDate, Y, M, D);
    M += Delta;
    // Carries whole years forward: November plus 14 is 25, then 13, then 1, which is January two
    // years on.
    while (M > 12) {
        ++Y;
        M -= 12;
    }
    if (M == 0) {
        M = 12;
        --Y;
    }
    // Must follow the year carry, since the length of February depends on the year. One month
    // after 31/1/2024 is 29/2/2024.
    D = std::min(D, DaysInMonth(M, Y));
    TDateTime New = EncodeDate(Y, M, D);
    if (!DateInRange(New)) {
        // Stops at the bound instead of refusing the move: with a maximum of 10/6, going on from
        // 20/5 lands on 10/6.
        if (FMinDate->Use() && FMinDate->Date() > New) New = FMinDate->Date();
        if (FMaxDate->Use() && FMaxDate->Date() < New) New = FMaxDate->Date();
    }
    FDisplayDate = New;
    FCurrentDate = New;
    BuildCaption(New);
    Invalidate();
}

void TStyCalendar::ChangeYear(int Delta) {
    int Y, M, D;
    Split(FDisplayDate, Y, M, D);
    Y += Delta;
    // Cutting the day keeps 29/2/2024 plus one year possible, as 28/2/2025. Unlike ChangeMonth, a
    // result outside the bounds leaves everything as it was.
    const TDateTime New = EncodeDate(Y, M, std::min(D, DaysInMonth(M, Y)));
    if (!DateInRange(New)) return;
    FDisplayDate = New;
    FCurrentDate = New;
    BuildCaption(New);
    RefreshCalendar();
}

TDateTime TStyCalendar::StepMonthDate(int Direction) const {
    int Y, M, D;
    Split(FDisplayDate, Y, M, D);
    const TDateTime First = EncodeDate(Y, M, 1);
    // Counting in days from the first of the month needs no year carry: from December 2023, adding
    // 31 days to 1/12 gives 1/1/2024.
    if (Direction < 0) return First - 1;
    return First + DaysInMonth(M, Y);
}

TDateTime TStyCalendar::StepYearDate(int Direction) {
    int Y, M, D;
    Split(FDisplayDate, Y, M, D);
    Y += Direction;
    // This side effect on the week numbering is why the method is not const.
    FYearStartAt->UpdateISOYearStart(Year());
    return EncodeDate(Y, M, std::min(D, DaysInMonth(M, Y)));
}

void TStyCalendar::FireDateChanges(TDateTime Previous, TDateTime New) {
    int PY, PM, PD, NY, NM, ND;
    Split(Previous, PY, PM, PD);
    Split(New, NY, NM, ND);
    // Compares the parts, not the dates. From 15/3 to 15/4 just the month event fires, while
    // 31/12/2023 to 1/1/2024 fires day, month and year in that order.
    if (PD != ND && OnDayChange) OnDayChange(this, Previous, New);
    if (PM != NM) DoMonthChange(Previous, New);
    if (PY != NY) DoYearChange(Previous, New);
}

void TStyCalendar::DoMonthChange(TDateTime Previous, TDateTime New) {
    if (OnMonthChange) OnMonthChange(this, Previous, New);
}

void TStyCalendar::DoYearChange(TDateTime Previous, TDateTime New) {
    if (OnYearChange) OnYearChange(this, Previous, New);
}

void TStyCalendar::SetMultiSelect(bool Value) {
    FMultiSelect = Value;
    if (!Value) FSelectedDates->Clear();
    RefreshCalendar();
}

void TStyCalendar::RefreshCalendar() {
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, false);
}

void TStyCalendar::InvalidateDate(TDateTime Date) {
    if (!HandleAllocated()) return;
    const TRect R = DateToRect(Date);
    InvalidateRect(Handle(), &R, true);
}

bool TStyCalendar::IsEventDate(TDateTime Date, TSelDateItem*& Item) {
    Item = nullptr;
    bool Answer = false;
    FDateHintText.clear();
    // Hiding the event collection also silences the handlers, not just the stored items.
    if (!FEventDates->Visible()) return false;
    if (OnGetDateHint) OnGetDateHint(this, Date, Answer);
    // The text is requested once OnGetDateHint has said yes, and this handler can still withdraw
    // that answer through the reference.
    if (FEventHints && Answer && OnGetDateHintString) OnGetDateHintString(this, Date, Answer, FDateHintText);
    // A stored item makes the day an event whatever the handlers answered. When they alone said
    // yes, Item stays null unless OnGetEventProp supplies one, so callers must test it.
    if (TSelDateItem* Found = FEventDates->FindDate(Date)) {
        Answer = true;
        Item = Found;
    }
    if (Answer) {
        // The handler may recolour the item for this painting without causing a repaint.
        FEventDates->SetHandingOut(true);
        if (OnGetEventProp) {
            // The cast holds because the collection creates its items as TEventProp. The handler
            // receives the pointer by reference and may replace it.
            auto* Prop = static_cast<TEventProp*>(Item);
            OnGetEventProp(this, Date, Prop);
            Item = Prop;
        }
        FEventDates->SetHandingOut(false);
    }
    return Answer;
}
