/*
 * Converts between TDateTime, a count of days with the time of day as its fraction, and calendar
 * fields or text. Decoding goes through SplitDateTime, which rounds to the millisecond, and then
 * CivilFromDays; encoding goes through TryEncodeDate and TryEncodeTime, whose results Compose
 * joins. Formatting decodes the value once in a TDateFormatter and then walks the format,
 * expanding the formats named by the settings by recursion. The real clock is here too, while Now,
 * Date and Time read whichever clock is in use.
 */
#include "rtl/DateTime.h"

#include "rtl/Clock.h"
#include "rtl/Exceptions.h"

#include <chrono>
#include <cmath>

namespace DateTimeImpl {

// Day numbers of 0001-01-01 and 9999-12-31.
constexpr int64_t MinDay = -693593;
constexpr int64_t MaxDay = 2958465;
// Days from 1899-12-30 (day 0 of TDateTime) to 1970-01-01.
constexpr int64_t UnixDayOffset = 25569;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t Y, int M, int D) {
    // Years are counted from March, so that a leap day is the last day of its year: 2024-02-29
    // falls in year 2023 here.
    Y -= M <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down. An era is
    // 400 years, always 146097 days.
    const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64_t YearOfEra = Y - Era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: May is
    // month 2, and 308 / 5 gives 61, the days of March and April.
    const int64_t DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // 719468 is the day count from 0000-03-01 to 1970-01-01: for the latter, 4 * 146097 + 135080 -
    // 719468 gives 0.
    return Era * 146097 + DayOfEra - 719468;
}

// The inverse of DaysFromCivil, with the same eras and years starting in March.
void CivilFromDays(int64_t Z, int& Year, int& Month, int& Day) {
    Z += 719468;
    const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64_t DayOfEra = Z - Era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on an era's last day
    // only: 146096 - 100 + 4 - 1 is 145999, which gives year 399, where 146000 would give 400.
    const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    // Inverts the month formula: day 60 gives 302 / 153 = 1 (April), day 61 gives 307 / 153 = 2
    // (May).
    const int64_t MonthIndex = (5 * DayOfYear + 2) / 153;
    Day = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
    // Indexes 0 to 9 are March to December. 10 and 11 are January and February, which belong to
    // the next calendar year, so the year below gains one.
    Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
    Year = static_cast<int>(YearOfEra + Era * 400 + (Month <= 2));
}

// The day number and the milliseconds into the day, rounded to the millisecond (a time that rounds
// up to midnight belongs to the next day). EConvertError outside years 1..9999.
void SplitDateTime(TDateTime Value, int64_t& Days, int64_t& MSecs) {
    // Stated as a negated range so that NaN, for which both comparisons are false, is refused too.
    if (!(Value > static_cast<double>(MinDay - 1) && Value < static_cast<double>(MaxDay + 1)))
        throw EConvertError("'" + FloatToStr(Value) + "' is not a valid date and time");
    // Truncates rather than rounding down, because the fraction counts forward on negative days
    // too: -1.25 is day -1 at 06:00.
    const double Whole = std::trunc(Value);
    Days = static_cast<int64_t>(Whole);
    MSecs = std::llround(std::fabs(Value - Whole) * MSecsPerDay);
    // One day forward is right for either sign: -1.9999999999 rounds up to a full day and becomes
    // day 0 at midnight.
    if (MSecs >= MSecsPerDay) {
        MSecs -= MSecsPerDay;
        ++Days;
    }
}

// A day number and a time of day as one value (the time counts forward also for negative days).
TDateTime Compose(TDateTime Day, TDateTime TimeOfDay) { return Day >= 0 ? Day + TimeOfDay : Day - TimeOfDay; }

// std::tm counts years from 1900 and months from 0. A leap second (60) is held at 59, since
// EncodeTime throws for anything above.
TDateTime FromBrokenDown(const std::tm& Tm, int MSec) {
    return Compose(EncodeDate(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday),
                   EncodeTime(Tm.tm_hour, Tm.tm_min, std::min(Tm.tm_sec, 59), MSec));
}

// Pads but never shortens: 7 with two digits is "07", while 2024 stays "2024", so a two-digit year
// needs % 100 first.
std::string Padded(int Value, size_t Digits) {
    std::string Text = std::to_string(Value);
    if (Text.size() < Digits) Text.insert(0, Digits - Text.size(), '0');
    return Text;
}

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 characters pass unchanged.
char Upper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - ('a' - 'A')) : C; }

// True when Text at I starts with Word, ignoring ASCII case.
bool StartsWithText(std::string_view Text, size_t I, std::string_view Word) {
    if (Text.size() - I < Word.size()) return false;
    for (size_t K = 0; K < Word.size(); ++K)
        if (Upper(Text[I + K]) != Upper(Word[K])) return false;
    return true;
}

// Serves one formatting: the settings are held by reference and must outlive it, and a second Run
// would append to the first one's text.
class TDateFormatter {
public:
    TDateFormatter(TDateTime Value, const TFormatSettings& Settings) : FSettings(Settings) {
        int64_t Days = 0, MSecs = 0;
        SplitDateTime(Value, Days, MSecs);
        CivilFromDays(Days - UnixDayOffset, FYear, FMonth, FDay);
        // Adding 7 lifts the negative remainder of days before day 0: day -1 gives (-1 + 13) % 7 =
        // 5, a Friday.
        FDayOfWeek = static_cast<int>(((Days % 7) + 7 + 6) % 7);  // 0 = Sunday; day 0 was a Saturday
        // Tested after rounding, so a value less than half a millisecond past midnight has no
        // time.
        FHasTime = MSecs != 0;
        FMSec = static_cast<int>(MSecs % 1000);
        FSec = static_cast<int>(MSecs / 1000 % 60);
        FMin = static_cast<int>(MSecs / 60000 % 60);
        FHour = static_cast<int>(MSecs / 3600000);
    }

    std::string Run(std::string_view Format) {
        Append(Format.empty() ? std::string_view("c") : Format, 0);
        return FOut;
    }

private:
    // The formats of the settings may name other formats ("c" holds the short date format); the
    // nesting stops after a few levels so that a format naming itself cannot loop.
    void Append(std::string_view Format, int Depth);
    bool TwelveHourFrom(std::string_view Format, size_t I) const;

    const TFormatSettings& FSettings;
    int FYear = 0, FMonth = 0, FDay = 0, FDayOfWeek = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
    bool FHasTime = false;
    std::string FOut;
};

// True when an am/pm specifier follows position I, so that the hour is shown on the 12-hour clock.
bool TDateFormatter::TwelveHourFrom(std::string_view Format, size_t I) const {
    // Searches this format string only, not the formats it names. Quoted text is skipped, so an
    // "a/p" inside quotes does not switch the clock.
    while (I < Format.size()) {
        char C = Format[I];
        if (C == '"' || C == '\'') {
            size_t Close = Format.find(C, I + 1);
            I = Close == std::string_view::npos ? Format.size() : Close + 1;
            continue;
        }
        if (StartsWithText(Format, I, "am/pm") || StartsWithText(Format, I, "a/p") || StartsWithText(Format, I, "ampm"))
            return true;
        ++I;
    }
    return false;
}

void TDateFormatter::Append(std::string_view Format, int Depth) {
    // The caller's format is depth 0, so four levels are expanded at most; deeper ones add
    // nothing.
    if (Depth > 3) return;
    // Tells minutes from months: the "mm" in "hh:mm" is minutes, the one in "mm/dd" the month.
    // Each nested format starts afresh.
    bool AfterHour = false;
    size_t I = 0;
    while (I < Format.size()) {
        const char C = Format[I];
        const char U = Upper(C);
        if (C == '"' || C == '\'') {
            size_t Close = Format.find(C, I + 1);
            if (Close == std::string_view::npos) Close = Format.size();
            FOut.append(Format.substr(I + 1, Close - I - 1));
            I = Close + 1;
            continue;
        }
        // Handled before the counting of equal letters, since these specifiers mix several
        // letters. Any other "a" is copied as it stands.
        if (U == 'A') {
            const bool Morning = FHour < 12;
            if (StartsWithText(Format, I, "am/pm")) {
                FOut.append(Format.substr(Morning ? I : I + 3, 2));  // in the case the format uses
                I += 5;
            } else if (StartsWithText(Format, I, "a/p")) {
                FOut += Format[Morning ? I : I + 2];
                I += 3;
            } else if (StartsWithText(Format, I, "ampm")) {
                FOut += Morning ? FSettings.TimeAMString : FSettings.TimePMString;
                I += 4;
            } else {
                FOut += C;
                ++I;
            }
            continue;
        }
        // Run counts equal letters in either case; Take is how many of them this specifier uses
        // up. What is left starts a new specifier: "hhh" is read as "hh" and then "h".
        size_t Run = 1;
        while (I + Run < Format.size() && Upper(Format[I + Run]) == U) ++Run;
        size_t Take = 1;
        bool Specifier = true;
        switch (U) {
        case 'C':
            Append(FSettings.ShortDateFormat, Depth + 1);
            // Midnight shows as the date alone.
            if (FHasTime) {
                FOut += ' ';
                Append(FSettings.LongTimeFormat, Depth + 1);
            }
            break;
        case 'D':
            Take = std::min<size_t>(Run, 6);
            switch (Take) {
            case 1: FOut += std::to_string(FDay); break;
            case 2: FOut += Padded(FDay, 2); break;
            case 3: FOut += FSettings.ShortDayNames[static_cast<size_t>(FDayOfWeek)]; break;
            case 4: FOut += FSettings.LongDayNames[static_cast<size_t>(FDayOfWeek)]; break;
            case 5: Append(FSettings.ShortDateFormat, Depth + 1); break;
            default: Append(FSettings.LongDateFormat, Depth + 1); break;
            }
            break;
        case 'M':
            Take = std::min<size_t>(Run, 4);
            // Only one or two letters can mean minutes; "mmm" and "mmmm" are month names even
            // after an hour.
            if (AfterHour && Take <= 2) FOut += Take == 1 ? std::to_string(FMin) : Padded(FMin, 2);
            else if (Take == 1) FOut += std::to_string(FMonth);
            else if (Take == 2) FOut += Padded(FMonth, 2);
            else if (Take == 3) FOut += FSettings.ShortMonthNames[static_cast<size_t>(FMonth - 1)];
            else FOut += FSettings.LongMonthNames[static_cast<size_t>(FMonth - 1)];
            break;
        case 'Y':
            // Takes the whole run, however long: up to two letters give 24 for 2024, more give
            // 2024.
            Take = Run;
            FOut += Run <= 2 ? Padded(FYear % 100, 2) : Padded(FYear, 4);
            break;
        case 'H': {
            Take = std::min<size_t>(Run, 2);
            int Hour = FHour;
            // Looks on from behind the hour's own letters. On the 12-hour clock 0 and 12 both show
            // as 12, and 15 as 3.
            if (TwelveHourFrom(Format, I + Take)) Hour = Hour % 12 == 0 ? 12 : Hour % 12;
            FOut += Take == 1 ? std::to_string(Hour) : Padded(Hour, 2);
            break;
        }
        case 'N':
            Take = std::min<size_t>(Run, 2);
            FOut += Take == 1 ? std::to_string(FMin) : Padded(FMin, 2);
            break;
        case 'S':
            Take = std::min<size_t>(Run, 2);
            FOut += Take == 1 ? std::to_string(FSec) : Padded(FSec, 2);
            break;
        case 'Z':
            // Only three letters pad: 7 milliseconds are "007" with "zzz" and "7" with "z".
            Take = Run >= 3 ? 3 : 1;
            FOut += Take == 1 ? std::to_string(FMSec) : Padded(FMSec, 3);
            break;
        case 'T':
            Take = std::min<size_t>(Run, 2);
            Append(Take == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Depth + 1);
            break;
        case '/':
            FOut += FSettings.DateSeparator;
            Specifier = false;
            break;
        case ':':
            FOut += FSettings.TimeSeparator;
            Specifier = false;
            break;
        default:
            FOut += C;
            Specifier = false;
            break;
        }
        // Separators, literals and quoted text leave the flag alone, so the colon in "hh:mm" does
        // not part the minutes from their hour.
        if (Specifier) AfterHour = U == 'H';
        I += Take;
    }
}

}  // namespace DateTimeImpl

namespace {

// Ticks uses the steady clock, which setting the system's time does not move; Now uses the system
// clock, which follows it.
class TRealClock : public TClock {
public:
    uint64_t Ticks() const override {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - FStart).count());
    }

    TDateTime Now() const override {
        using namespace std::chrono;
        // Seconds and milliseconds are both taken from this one reading; two readings could fall
        // on either side of a second's change.
        const system_clock::time_point Clock = system_clock::now();
        const time_t Seconds = system_clock::to_time_t(Clock);
        std::tm Tm{};
        localtime_r(&Seconds, &Tm);
        const auto MSec = duration_cast<milliseconds>(Clock.time_since_epoch()).count() % 1000;
        return DateTimeImpl::FromBrokenDown(Tm, static_cast<int>(MSec < 0 ? MSec + 1000 : MSec));
    }

private:
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

}  // namespace

const TClock& RealClock() {
    // Made at the first call, which makes it usable during static initialization as well; its
    // ticks count from then.
    static const TRealClock Real;
    return Real;
}

TDateTime Now() { return Clock().Now(); }

TDateTime Date() { return std::trunc(Now()); }

// Date and Time each read the clock, so adding their results around midnight can mix two days; one
// Now gives a matching pair.
TDateTime Time() {
    const TDateTime Value = Now();
    return Value - std::trunc(Value);
}

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A length of 0 makes TryEncodeDate refuse every day of an invalid month, which it does not
    // check itself.
    if (Month < 1 || Month > 12) return 0;
    return Days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

// Value is left untouched when the date is refused.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value) {
    if (Year < 1 || Year > 9999 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    Value = static_cast<TDateTime>(DateTimeImpl::DaysFromCivil(Year, Month, Day) + DateTimeImpl::UnixDayOffset);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime Value = 0;
    if (!TryEncodeDate(Year, Month, Day, Value)) throw EConvertError("Invalid argument to date encode");
    return Value;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Value) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999) return false;
    // The largest sum, 86399999 for 23:59:59.999, fits an int. The cast makes the division a
    // fractional one: 12:00 is 43200000 / 86400000 = 0.5.
    Value = (((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / static_cast<double>(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime Value = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, Value)) throw EConvertError("Invalid argument to time encode");
    return Value;
}

// Rounds through SplitDateTime as DecodeTime does, so the two agree: just before midnight one
// gives the next day and the other 0:00.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
    int64_t Days = 0, MSecs = 0;
    DateTimeImpl::SplitDateTime(Value, Days, MSecs);
    DateTimeImpl::CivilFromDays(Days - DateTimeImpl::UnixDayOffset, Year, Month, Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
    int64_t Days = 0, MSecs = 0;
    DateTimeImpl::SplitDateTime(Value, Days, MSecs);
    MSec = static_cast<int>(MSecs % 1000);
    Sec = static_cast<int>(MSecs / 1000 % 60);
    Min = static_cast<int>(MSecs / 60000 % 60);
    Hour = static_cast<int>(MSecs / 3600000);
}

// Counts from 1 for Sunday, one more than the formatter's index: day 0 gives 6 + 1 = 7, a
// Saturday.
int DayOfWeek(TDateTime Value) {
    int64_t Days = 0, MSecs = 0;
    DateTimeImpl::SplitDateTime(Value, Days, MSecs);
    return static_cast<int>(((Days % 7) + 7 + 6) % 7) + 1;
}

std::string FormatDateTime(std::string_view Format, TDateTime Value, const TFormatSettings& Settings) {
    return DateTimeImpl::TDateFormatter(Value, Settings).Run(Format);
}

// The overloads without settings use the global FormatSettings as it is at the call.
std::string FormatDateTime(std::string_view Format, TDateTime Value) { return FormatDateTime(Format, Value, FormatSettings); }
std::string DateToStr(TDateTime Value, const TFormatSettings& Settings) { return FormatDateTime("ddddd", Value, Settings); }
std::string DateToStr(TDateTime Value) { return DateToStr(Value, FormatSettings); }
std::string TimeToStr(TDateTime Value, const TFormatSettings& Settings) { return FormatDateTime("tt", Value, Settings); }
std::string TimeToStr(TDateTime Value) { return TimeToStr(Value, FormatSettings); }
std::string DateTimeToStr(TDateTime Value, const TFormatSettings& Settings) { return FormatDateTime("c", Value, Settings); }
std::string DateTimeToStr(TDateTime Value) { return DateTimeToStr(Value, FormatSettings); }

// Gives local time in whole seconds; a year beyond 9999 ends in EncodeDate's EConvertError.
TDateTime FileDateToDateTime(time_t FileDate) {
    std::tm Tm{};
    if (localtime_r(&FileDate, &Tm) == nullptr) throw EConvertError("Invalid file date");
    return DateTimeImpl::FromBrokenDown(Tm, 0);
}

time_t DateTimeToFileDate(TDateTime Value) {
    int Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0;
    DecodeDate(Value, Year, Month, Day);
    DecodeTime(Value, Hour, Min, Sec, MSec);
    std::tm Tm{};
    Tm.tm_year = Year - 1900;
    Tm.tm_mon = Month - 1;
    Tm.tm_mday = Day;
    Tm.tm_hour = Hour;
    Tm.tm_min = Min;
    Tm.tm_sec = Sec + (MSec >= 500 ? 1 : 0);  // to the nearest second; mktime carries over
    // A negative value has mktime work out whether summer time applies on that date.
    Tm.tm_isdst = -1;
    return mktime(&Tm);
}
