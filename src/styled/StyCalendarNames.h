// The month calendar's companion settings: day and month names (typed in or the locale's), the
// week-one settings with the week number of every grid row, the week days shown as inactive and
// which browse arrows exist with their pictures. Each object notifies its calendar through OnChange (OnChanged for
// the week days).
#pragma once

#include "ui/Persistent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TBitmap;
class TCustomControl;

using TDateTime = double;

class TNameOfDays : public TPersistent {
public:
    // Takes the locale's names.
    TNameOfDays();
    const char* ClassName() const override { return "TNameOfDays"; }

    // Day 1 Monday .. 7 Sunday; 8..14 repeat them; any other number gives "".
    std::string Name(int Day) const;
    // Day 1 Monday .. 7 Sunday; stores and fires OnChange.
    void SetName(int Day, const std::string& Value);
    bool UseIntlNames() const { return FUseIntlNames; }
    // True loads the locale's names and fires OnChange; false keeps the names as they are.
    void SetUseIntlNames(bool Value);

    TNotifyEvent OnChange;

private:
    void LoadIntlNames();
    void Change();
    std::array<std::string, 7> FNames;  // Monday first
    bool FUseIntlNames = true;
};

class TNameOfMonths : public TPersistent {
public:
    TNameOfMonths();
    const char* ClassName() const override { return "TNameOfMonths"; }

    // Month 1..12; any other number gives "".
    std::string Name(int Month) const;
    void SetName(int Month, const std::string& Value);
    bool UseIntlNames() const { return FUseIntlNames; }
    void SetUseIntlNames(bool Value);

    TNotifyEvent OnChange;

private:
    void LoadIntlNames();
    void Change();
    std::array<std::string, 12> FNames;
    bool FUseIntlNames = true;
};

// The dates on which week 1 of this, the previous and the next year start (day, month).
class TYearStartAt : public TPersistent {
public:
    const char* ClassName() const override { return "TYearStartAt"; }

    // Day writers take 1..31 and month writers 1..12; a value outside is refused with an error
    // message box and the old value stays.
    int32_t StartDay() const { return FStartDay; }
    void SetStartDay(int32_t Value) { SetDay(FStartDay, Value); }
    int32_t StartMonth() const { return FStartMonth; }
    void SetStartMonth(int32_t Value) { SetMonth(FStartMonth, Value); }
    int32_t PrevYearStartDay() const { return FPrevYearStartDay; }
    void SetPrevYearStartDay(int32_t Value) { SetDay(FPrevYearStartDay, Value); }
    int32_t PrevYearStartMonth() const { return FPrevYearStartMonth; }
    void SetPrevYearStartMonth(int32_t Value) { SetMonth(FPrevYearStartMonth, Value); }
    int32_t NextYearStartDay() const { return FNextYearStartDay; }
    void SetNextYearStartDay(int32_t Value) { SetDay(FNextYearStartDay, Value); }
    int32_t NextYearStartMonth() const { return FNextYearStartMonth; }
    void SetNextYearStartMonth(int32_t Value) { SetMonth(FNextYearStartMonth, Value); }
    bool ISOWeekNumber() const { return FISOWeekNumber; }
    void SetISOWeekNumber(bool Value);

    // With ISOWeekNumber on, sets the three starts from the week days of 1 January of Year and
    // its neighbours (no range check, no OnChange); does nothing otherwise.
    void UpdateISOYearStart(int Year);

    // The week number of grid row Row (1..6) of Month in Year, with FirstColumn the calendar's
    // first column (1 Monday .. 7 Sunday).
    int WeekNumber(int Year, int Month, int Row, int FirstColumn) const;

    TNotifyEvent OnChange;

private:
    void SetDay(int32_t& Field, int32_t Value);
    void SetMonth(int32_t& Field, int32_t Value);
    void Change();
    int32_t FStartDay = 1;
    int32_t FStartMonth = 1;
    int32_t FPrevYearStartDay = 1;
    int32_t FPrevYearStartMonth = 1;
    int32_t FNextYearStartDay = 1;
    int32_t FNextYearStartMonth = 1;
    bool FISOWeekNumber = false;
};

// The week days painted as inactive, in the field order Sat, Sun, Mon .. Fri.
class TWeekDays : public TPersistent {
public:
    enum TDay : uint8_t { Sat, Sun, Mon, Tue, Wed, Thu, Fri };
    const char* ClassName() const override { return "TWeekDays"; }

    bool Day(TDay Which) const { return FDays[Which]; }
    void SetDay(TDay Which, bool Value);
    // Whether the week day of Date is marked.
    bool Contains(TDateTime Date) const;

    TNotifyEvent OnChanged;

private:
    std::array<bool, 7> FDays = {true, true, false, false, false, false, false};
};

class TCalendarBrowsers : public TPersistent {
public:
    enum TBrowser : uint8_t { PrevMonth, NextMonth, PrevYear, NextYear };
    const char* ClassName() const override { return "TCalendarBrowsers"; }

    bool Browser(TBrowser Which) const { return FBrowsers[Which]; }
    void SetBrowser(TBrowser Which, bool Value);

    TNotifyEvent OnChange;

private:
    std::array<bool, 4> FBrowsers = {true, true, true, true};
};

// Pictures for the browse arrows; an empty one leaves its arrow drawn as triangles.
class TCalGlyphs : public TPersistent {
public:
    explicit TCalGlyphs(TCustomControl* Calendar);
    ~TCalGlyphs() override;
    const char* ClassName() const override { return "TCalGlyphs"; }
    // From another TCalGlyphs copies all four pictures; from anything else nothing.
    void Assign(TPersistent* Source) override;

    TBitmap* Glyph(TCalendarBrowsers::TBrowser Which) const { return FGlyphs[Which].get(); }
    // Copies Value into the arrow's picture and repaints the calendar.
    void SetGlyph(TCalendarBrowsers::TBrowser Which, TBitmap* Value);

    // A change inside any of the pictures.
    TNotifyEvent OnChange;

private:
    void SeeThrough();
    TCustomControl* FCalendar;
    std::array<std::unique_ptr<TBitmap>, 4> FGlyphs;
};
