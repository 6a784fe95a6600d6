#include "platform/mail/module/MailCharsets.h"

#include "platform/mail/MailModule.h"
#include "platform/mail/module/CharsetLabels.h"

#include <libetpan/charconv.h>
#include <unicode/ucnv.h>
#include <unicode/udata.h>
#include <unicode/ustring.h>

#include <iconv.h>
#include <strings.h>

#include <cstring>
#include <vector>

namespace {

using namespace CharsetLabels;

bool Blank(char C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f';
}

std::string_view Trimmed(std::string_view Label) {
    while (!Label.empty() && Blank(Label.front()))
        Label.remove_prefix(1);
    while (!Label.empty() && Blank(Label.back()))
        Label.remove_suffix(1);
    return Label;
}

// The encoding Label names in the table; null when it names none.
const TEncoding* Find(std::string_view Label) {
    for (const TEncoding& Encoding : Encodings)
        for (std::string_view Labels = Encoding.Labels; !Labels.empty();) {
            const size_t End = Labels.find(' ');
            if (End == Label.size() && strncasecmp(Labels.data(), Label.data(), End) == 0) return &Encoding;
            Labels.remove_prefix(End + 1);
        }
    return nullptr;
}

// Bytes through ICU's converter Name into UTF-16; false when ICU has no such converter or Bytes
// are not of it (a byte it has no letter for, a sequence cut short).
bool ToUtf16(const char* Name, std::string_view Bytes, std::u16string& Units) {
    UErrorCode Error = U_ZERO_ERROR;
    UConverter* Converter = ucnv_open(Name, &Error);
    if (U_FAILURE(Error)) return false;
    Error = U_ZERO_ERROR;
    ucnv_setToUCallBack(Converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &Error);
    // Most character sets give at most one unit a byte; the others say how many they need.
    Units.resize(Bytes.size() + 1);
    int32_t Length = 0;
    for (int Try = 0; Try < 2 && !U_FAILURE(Error); ++Try) {
        Length = ucnv_toUChars(Converter, Units.data(), static_cast<int32_t>(Units.size()), Bytes.data(),
                               static_cast<int32_t>(Bytes.size()), &Error);
        if (Error != U_BUFFER_OVERFLOW_ERROR) break;
        Error = U_ZERO_ERROR;
        Units.resize(static_cast<size_t>(Length) + 1);
    }
    ucnv_close(Converter);
    if (U_FAILURE(Error)) return false;
    Units.resize(static_cast<size_t>(Length));
    return true;
}

bool FromIcu(const TEncoding& Encoding, std::string_view Bytes, std::string& Text) {
    std::u16string Units;
    if (!ToUtf16(Encoding.Converter, Bytes, Units)) return false;
    if (Encoding.Kind == TKind::Koi8U && Units.size() == Bytes.size())
        for (size_t At = 0; At < Bytes.size(); ++At)
            if (Bytes[At] == '\xAE' || Bytes[At] == '\xBE') Units[At] = Bytes[At] == '\xAE' ? u'ў' : u'Ў';
    // A unit takes three bytes of UTF-8 at most (a pair of them four).
    std::string Out(Units.size() * 3, '\0');
    UErrorCode Error = U_ZERO_ERROR;
    int32_t Length = 0;
    u_strToUTF8(Out.data(), static_cast<int32_t>(Out.size()), &Length, Units.data(),
                static_cast<int32_t>(Units.size()), &Error);
    if (U_FAILURE(Error)) return false;
    Out.resize(static_cast<size_t>(Length));
    Text = std::move(Out);
    return true;
}

// Through glibc's module, loaded before the fence (ReadAhead); only one-byte character sets.
bool FromIconv(const char* Name, std::string_view Bytes, std::string& Text) {
    const iconv_t Conversion = ::iconv_open("UTF-8", Name);
    if (Conversion == reinterpret_cast<iconv_t>(-1)) return false;
    std::string Out(Bytes.size() * 3, '\0');
    char* In = const_cast<char*>(Bytes.data());
    char* To = Out.data();
    size_t Left = Bytes.size(), Room = Out.size();
    const bool Done = ::iconv(Conversion, &In, &Left, &To, &Room) != static_cast<size_t>(-1);
    ::iconv_close(Conversion);
    if (!Done) return false;
    Out.resize(Out.size() - Room);
    Text = std::move(Out);
    return true;
}

std::string UserDefined(std::string_view Bytes) {
    std::string Text;
    for (const char Byte : Bytes) {
        const auto Code = static_cast<unsigned char>(Byte);
        if (Code < 0x80) {
            Text += Byte;
            continue;
        }
        // U+F780 + (Code - 0x80), three bytes of UTF-8.
        const unsigned Point = 0xF780 + Code - 0x80;
        Text += {static_cast<char>(0xE0 | Point >> 12), static_cast<char>(0x80 | (Point >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (Point & 0x3F))};
    }
    return Text;
}

// The byte order marks the WHATWG decoder heeds, whatever the label said.
struct TMark {
    std::string_view Bytes;
    TEncoding Encoding;
};
const TMark Marks[] = {
    {"\xEF\xBB\xBF", {TKind::Icu, "UTF-8", ""}},
    {"\xFE\xFF", {TKind::Icu, "UTF-16BE", ""}},
    {"\xFF\xFE", {TKind::Icu, "UTF-16LE", ""}},
};

// The conversions of ReadAhead, kept open so that glibc keeps their modules loaded.
std::vector<iconv_t> Kept;

// libetpan's own conversions (the encoded words of the parameters it decodes as it parses a
// part's fields, such as an attachment's name) are these, to UTF-8 only. A set they do not know
// is a failed conversion, never an unknown one: on that libetpan would try glibc's iconv, which
// loads the set's module from a file, refused behind the reader's fence.
int ForLibetpan(const char* To, const char* From, const char* Bytes, size_t Size, char* Result, size_t* Room) {
    std::string Text;
    if (strcasecmp(To, "utf-8") != 0 || !MailCharsets::ToUtf8(From, {Bytes, Size}, Text) || Text.size() > *Room)
        return MAIL_CHARCONV_ERROR_CONV;
    std::memcpy(Result, Text.data(), Text.size());
    *Room = Text.size();
    return MAIL_CHARCONV_NO_ERROR;
}

__attribute__((constructor)) void RouteLibetpan() {
    extended_charconv = &ForLibetpan;
}

} // namespace

namespace MailCharsets {

bool ToUtf8(std::string_view Label, std::string_view Bytes, std::string& Text) {
    const std::string Name(Trimmed(Label));
    // ICU would take an empty name for the system's own character set.
    if (Name.empty()) return false;
    const TEncoding* Encoding = Find(Name);
    // Outside the table: ICU's names.
    if (!Encoding) return FromIcu({TKind::Icu, Name.c_str(), ""}, Bytes, Text);
    for (const TMark& Mark : Marks)
        if (Bytes.starts_with(Mark.Bytes))
            return FromIcu(Mark.Encoding, Bytes.substr(Mark.Bytes.size()), Text);
    switch (Encoding->Kind) {
    case TKind::Icu:
    case TKind::Koi8U:
        return FromIcu(*Encoding, Bytes, Text);
    case TKind::Iconv:
        return FromIconv(Encoding->Converter, Bytes, Text);
    case TKind::UserDefined:
        Text = UserDefined(Bytes);
        return true;
    case TKind::Replacement:
        Text = Bytes.empty() ? "" : "\xEF\xBF\xBD";
        return true;
    }
    return false;
}

void ReadAhead() {
    // ICU reads a converter's data from its data library only (or the one package file it has
    // instead), never from a file of the converter's name in its data folder (ICU_DATA), where
    // it would look first: a name a message chose, a path even.
    UErrorCode Error = U_ZERO_ERROR;
    udata_setFileAccess(UDATA_ONLY_PACKAGES, &Error);
    // At the first converter its data lacks (a name no table knows, or a converter it was built
    // without) ICU looks once for a package of more data in that folder: a name of nothing has it
    // look here, and read its data and its table of names.
    UErrorCode Missed = U_ZERO_ERROR;
    if (UConverter* None = ucnv_open("lumivex-no-such-converter", &Missed)) ucnv_close(None);
    for (const TEncoding& Encoding : Encodings)
        if (Encoding.Kind == TKind::Iconv)
            if (const iconv_t Conversion = ::iconv_open("UTF-8", Encoding.Converter);
                Conversion != reinterpret_cast<iconv_t>(-1))
                Kept.push_back(Conversion);
}

} // namespace MailCharsets

extern "C" __attribute__((visibility("default"))) void MailModuleLoadCharsets() {
    MailCharsets::ReadAhead();
}
