// The names a message may give its character set, and the converter each stands for: the labels
// of the WHATWG Encoding Standard (those browsers and mail clients accept), written out as data.
// A name outside this table is looked up in ICU's own table of names (the IANA names and their
// vendors' aliases); MailCharsets converts with either. Two differences from the standard: the
// labels it sends to its "replacement" encoding (ISO-2022-KR, ISO-2022-CN, HZ, which browsers
// refuse for their script risks) are converted, as mail in them was converted before; and a text
// labelled UTF-16 or UCS-2 without a byte order mark is read big-endian, as MIME's registrations
// of those names say (RFC 2781, and IANA's ISO-10646-UCS-2 in network byte order), where web
// pages read it little-endian. Microsoft's own names, "unicode" and "unicodefeff", stay
// little-endian, as its programs write them.
#pragma once

#include <cstdint>

namespace CharsetLabels {

enum class TKind : uint8_t {
    // One of ICU's converters, whose tables are in its data library, read ahead of the mail
    // reader's fence and from nowhere else (MailCharsets::ReadAhead): converting opens no file.
    Icu,
    // ICU's KOI8-U with the standard's two letters where it has box drawings (0xAE, 0xBE: ў, Ў).
    Koi8U,
    // One of glibc's iconv modules, which only a conversion opened before the mail reader's fence
    // loads (MailCharsets::ReadAhead): ICU has no table of it.
    Iconv,
    // The standard's x-user-defined: ASCII, and 0x80 to 0xFF as U+F780 to U+F7FF.
    UserDefined,
    // The standard's "replacement": a text of one U+FFFD.
    Replacement,
};

struct TEncoding {
    TKind Kind;
    const char* Converter;
    // Its labels, each followed by one blank.
    const char* Labels;
};

inline constexpr TEncoding Encodings[] = {
    {TKind::Icu, "UTF-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8 "},
    {TKind::Icu, "ibm-866", "866 cp866 csibm866 ibm866 "},
    {TKind::Icu, "ISO-8859-2",
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2 "},
    {TKind::Icu, "ISO-8859-3",
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3 "},
    {TKind::Icu, "ISO-8859-4",
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4 "},
    {TKind::Icu, "ISO-8859-5",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988 "},
    {TKind::Icu, "ISO-8859-6",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987 "},
    {TKind::Icu, "ISO-8859-7",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 iso_8859-7 "
     "iso_8859-7:1987 sun_eu_greek "},
    // ISO-8859-8-I (logical order) has the same letters as ISO-8859-8.
    {TKind::Icu, "ISO-8859-8",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 iso_8859-8 "
     "iso_8859-8:1988 visual csiso88598i iso-8859-8-i logical "},
    {TKind::Icu, "ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6 "},
    {TKind::Icu, "ISO-8859-13", "iso-8859-13 iso8859-13 iso885913 "},
    {TKind::Icu, "ISO-8859-14", "iso-8859-14 iso8859-14 iso885914 "},
    {TKind::Icu, "ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9 "},
    {TKind::Iconv, "ISO-8859-16", "iso-8859-16 "},
    {TKind::Icu, "KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r "},
    {TKind::Koi8U, "KOI8-U", "koi8-ru koi8-u "},
    {TKind::Icu, "macintosh", "csmacintosh mac macintosh x-mac-roman "},
    {TKind::Icu, "windows-874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874 "},
    {TKind::Icu, "windows-1250", "cp1250 windows-1250 x-cp1250 "},
    {TKind::Icu, "windows-1251", "cp1251 windows-1251 x-cp1251 "},
    {TKind::Icu, "windows-1252",
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 "
     "iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252 "},
    {TKind::Icu, "windows-1253", "cp1253 windows-1253 x-cp1253 "},
    {TKind::Icu, "windows-1254",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5 "
     "windows-1254 x-cp1254 "},
    {TKind::Icu, "windows-1255", "cp1255 windows-1255 x-cp1255 "},
    {TKind::Icu, "windows-1256", "cp1256 windows-1256 x-cp1256 "},
    {TKind::Icu, "windows-1257", "cp1257 windows-1257 x-cp1257 "},
    {TKind::Icu, "windows-1258", "cp1258 windows-1258 x-cp1258 "},
    {TKind::Icu, "x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian "},
    // The standard reads GBK with its GB18030 decoder.
    {TKind::Icu, "GB18030",
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk gb18030 "},
    // The standard's Big5 holds the Hong Kong additions.
    {TKind::Icu, "Big5-HKSCS", "big5 big5-hkscs cn-big5 csbig5 x-x-big5 "},
    {TKind::Icu, "EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp "},
    {TKind::Icu, "ISO-2022-JP", "csiso2022jp iso-2022-jp "},
    {TKind::Icu, "windows-31j", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis "},
    {TKind::Icu, "windows-949",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 "
     "windows-949 "},
    {TKind::Icu, "ISO-2022-KR", "csiso2022kr iso-2022-kr "},
    {TKind::Icu, "ISO-2022-CN", "iso-2022-cn "},
    {TKind::Icu, "ISO-2022-CN-EXT", "iso-2022-cn-ext "},
    {TKind::Icu, "HZ", "hz-gb-2312 "},
    {TKind::Replacement, "", "replacement "},
    {TKind::Icu, "UTF-16BE", "csunicode iso-10646-ucs-2 ucs-2 unicodefffe utf-16 utf-16be "},
    {TKind::Icu, "UTF-16LE", "unicode unicodefeff utf-16le "},
    {TKind::UserDefined, "", "x-user-defined "},
};

} // namespace CharsetLabels
