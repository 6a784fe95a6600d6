// The format settings of the environment's locale.
#include "rtl/SysUtils.h"

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace FormatSettingsImpl {

// A date or time format written for strftime, turned into the FormatDateTime form: "%d.%m.%Y"
// becomes "dd/mm/yyyy" with "." as the date separator. Two-digit years become four-digit ones,
// so that a date shown can be read back without doubt.
struct TConverted {
    std::string Format;
    char Separator = 0;
};

// The format with the composite fields (%D %F %T %R %r) spelt out.
std::string ExpandComposites(std::string_view In) {
    std::string Out;
    for (size_t I = 0; I < In.size(); ++I) {
        if (In[I] != '%' || I + 1 >= In.size()) {
            Out += In[I];
            continue;
        }
        switch (In[++I]) {
        case 'D': Out += "%m/%d/%y"; break;
        case 'F': Out += "%Y-%m-%d"; break;
        case 'T': Out += "%H:%M:%S"; break;
        case 'R': Out += "%H:%M"; break;
        case 'r': Out += "%I:%M:%S %p"; break;
        default: Out += In.substr(I - 1, 2);
        }
    }
    return Out;
}

TConverted ConvertStrftime(std::string_view Format, char SeparatorSlot) {
    const std::string In = ExpandComposites(Format);
    TConverted Out;
    bool InQuote = false;
    auto Literal = [&](char C) {
        // Letters would read as specifiers: quote them.
        bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
        if (Letter != InQuote) {
            Out.Format += '"';
            InQuote = Letter;
        }
        Out.Format += C;
    };
    auto Specifier = [&](std::string_view Text) {
        if (InQuote) {
            Out.Format += '"';
            InQuote = false;
        }
        Out.Format += Text;
    };
    for (size_t I = 0; I < In.size(); ++I) {
        char C = In[I];
        if (C != '%' || I + 1 >= In.size()) {
            // The first punctuation between fields is the separator; it is written as its slot.
            bool Punctuation = C == '/' || C == '.' || C == '-' || C == ':';
            if (Punctuation && (Out.Separator == 0 || Out.Separator == C)) {
                Out.Separator = C;
                Specifier(std::string_view(&SeparatorSlot, 1));
            } else {
                Literal(C);
            }
            continue;
        }
        char S = In[++I];
        // The GNU flags: "-" drops the leading zero ("%-d"); the others do not change the field.
        bool NoPad = false;
        while ((S == '-' || S == '_' || S == '0' || S == '^' || S == '#') && I + 1 < In.size()) {
            NoPad = NoPad || S == '-';
            S = In[++I];
        }
        auto Padded = [&](std::string_view Field) { Specifier(NoPad ? Field.substr(1) : Field); };
        switch (S) {
        case 'd': Padded("dd"); break;
        case 'e': Specifier("d"); break;
        case 'm': Padded("mm"); break;
        case 'b': case 'h': Specifier("mmm"); break;
        case 'B': Specifier("mmmm"); break;
        case 'a': Specifier("ddd"); break;
        case 'A': Specifier("dddd"); break;
        case 'y': case 'Y': Specifier("yyyy"); break;
        case 'H': case 'I': Padded("hh"); break;
        case 'k': case 'l': Specifier("h"); break;
        case 'M': Padded("nn"); break;
        case 'S': Padded("ss"); break;
        case 'p': case 'P': Specifier("ampm"); break;
        case 'n': case 't': Literal(' '); break;
        case '%': Literal('%'); break;
        default: break;  // fields the runtime does not show (week numbers, time zones, eras)
        }
    }
    if (InQuote) Out.Format += '"';
    return Out;
}

// A long date in the order of the short one: day-month-year, month-day-year or year-month-day.
std::string LongDateFor(const std::string& ShortDate) {
    size_t Day = ShortDate.find('d'), Month = ShortDate.find('m'), Year = ShortDate.find('y');
    if (Day == std::string::npos || Month == std::string::npos || Year == std::string::npos) return {};
    if (Year < Month && Year < Day) return "dddd, yyyy mmmm d";
    if (Month < Day) return "dddd, mmmm d, yyyy";
    return "dddd, d mmmm yyyy";
}

// The time format without its seconds field.
std::string WithoutSeconds(std::string Format) {
    size_t At = Format.find("ss");
    if (At == std::string::npos) return Format;
    size_t From = At;
    while (From > 0 && Format[From - 1] == ':') --From;
    return Format.erase(From, At + 2 - From);
}

// NegCurrFormat from the locale's placement of symbol, space and sign for negative amounts.
uint8_t NegativeCurrencyFormat(bool Precedes, bool Space, int SignPosition) {
    // [precedes][space][sign position 0..4]
    static constexpr uint8_t Table[2][2][5] = {
        {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},
        {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},
    };
    return Table[Precedes][Space][SignPosition < 0 || SignPosition > 4 ? 1 : SignPosition];
}

TFormatSettings Load(locale_t Locale) {
    TFormatSettings S;
    auto Text = [&](nl_item Item) { return std::string(nl_langinfo_l(Item, Locale)); };
    // A one-byte numeric item; CHAR_MAX means the locale does not say.
    auto Number = [&](nl_item Item, int Default) {
        int Value = static_cast<unsigned char>(*nl_langinfo_l(Item, Locale));
        return Value == CHAR_MAX ? Default : Value;
    };

    if (std::string Radix = Text(RADIXCHAR); Radix.size() == 1) S.DecimalSeparator = Radix[0];
    if (std::string Thousands = Text(THOUSEP); !Thousands.empty()) S.ThousandSeparator = Thousands;
    else if (std::string Money = Text(MON_THOUSANDS_SEP); !Money.empty()) S.ThousandSeparator = Money;
    if (std::string Symbol = Text(CURRENCY_SYMBOL); !Symbol.empty()) S.CurrencyString = Symbol;
    S.CurrencyDecimals = static_cast<uint8_t>(Number(FRAC_DIGITS, S.CurrencyDecimals));
    bool Precedes = Number(P_CS_PRECEDES, 1) != 0, Space = Number(P_SEP_BY_SPACE, 0) != 0;
    S.CurrencyFormat = static_cast<uint8_t>((Precedes ? 0 : 1) + (Space ? 2 : 0));
    S.NegCurrFormat = NegativeCurrencyFormat(Number(N_CS_PRECEDES, 1) != 0, Number(N_SEP_BY_SPACE, 0) != 0,
                                             Number(N_SIGN_POSN, 1));

    TConverted Date = ConvertStrftime(Text(D_FMT), '/');
    if (!Date.Format.empty()) {
        S.ShortDateFormat = Date.Format;
        if (Date.Separator != 0) S.DateSeparator = Date.Separator;
        if (std::string Long = LongDateFor(Date.Format); !Long.empty()) S.LongDateFormat = Long;
    }
    TConverted Time = ConvertStrftime(Text(T_FMT), ':');
    if (!Time.Format.empty()) {
        S.LongTimeFormat = Time.Format;
        S.ShortTimeFormat = WithoutSeconds(Time.Format);
        if (Time.Separator != 0) S.TimeSeparator = Time.Separator;
    }
    if (std::string Am = Text(AM_STR); !Am.empty()) S.TimeAMString = Am;
    if (std::string Pm = Text(PM_STR); !Pm.empty()) S.TimePMString = Pm;
    for (int I = 0; I < 12; ++I) {
        S.ShortMonthNames[static_cast<size_t>(I)] = Text(static_cast<nl_item>(ABMON_1 + I));
        S.LongMonthNames[static_cast<size_t>(I)] = Text(static_cast<nl_item>(MON_1 + I));
    }
    for (int I = 0; I < 7; ++I) {
        S.ShortDayNames[static_cast<size_t>(I)] = Text(static_cast<nl_item>(ABDAY_1 + I));
        S.LongDayNames[static_cast<size_t>(I)] = Text(static_cast<nl_item>(DAY_1 + I));
    }
    return S;
}

}  // namespace FormatSettingsImpl

TFormatSettings LocaleFormatSettings() {
    locale_t Locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
    // An unknown locale name in the environment: the C locale's settings.
    if (Locale == static_cast<locale_t>(0)) Locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (Locale == static_cast<locale_t>(0)) return TFormatSettings();
    TFormatSettings Result = FormatSettingsImpl::Load(Locale);
    freelocale(Locale);
    return Result;
}

TFormatSettings FormatSettings = LocaleFormatSettings();
