// A message's text converted to UTF-8 from the character set it names (CharsetLabels.h): in the
// mail reader after its fence as well, where no file can be opened.
#pragma once

#include <string>
#include <string_view>

namespace MailCharsets {

// Bytes in the character set Label names (blanks around it and case do not count) into Text, in
// UTF-8; false when no table knows the label or Bytes are not of it. Like the WHATWG decoder, a
// byte order mark of UTF-8 or UTF-16 at the start of a labelled text stands for its encoding.
bool ToUtf8(std::string_view Label, std::string_view Bytes, std::string& Text);

// Makes ready the conversions that would open a file (ICU's data, read from its library or
// package only, and glibc's modules of the few character sets ICU has no table of): the mail
// reader calls it before its fence, once.
void ReadAhead();

} // namespace MailCharsets
