// The character sets the mail reader converts a message's text from. Their conversions (glibc's
// iconv modules) are loaded before the reader's fence, which then lets no file be opened or
// mapped runnable; a text in a character set outside this list is shown as its bytes, and says
// so (MailMimeRead).
#pragma once

namespace ReaderCharsets {

inline constexpr const char* Names[] = {
    "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7",
    "ISO-8859-8", "ISO-8859-9", "ISO-8859-10", "ISO-8859-11", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15",
    "ISO-8859-16",
    "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1255",
    "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258",
    "KOI8-R", "KOI8-U",
    "ISO-2022-JP", "EUC-JP", "SHIFT_JIS", "CP932",
    "GB2312", "GBK", "GB18030", "BIG5",
    "EUC-KR", "CP949", "ISO-2022-KR",
    "UTF-7", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE", "UTF-32LE",
};

} // namespace ReaderCharsets
