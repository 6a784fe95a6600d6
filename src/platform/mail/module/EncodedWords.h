// The encoded words of a header text (RFC 2047: =?charset?B?...?= and =?charset?Q?...?=) decoded
// to UTF-8, in every character set a message's text converts from (MailCharsets).
#pragma once

#include <string>
#include <string_view>

namespace EncodedWords {

// Text with its encoded words decoded. The blanks between two encoded words go; adjacent words
// in one character set are converted together (a letter may be split between them); a blank
// around the character set's name and a language after it (RFC 2231, "*en") are passed over.
// Words whose character set no table knows, or whose bytes are not of it, stay as written; the
// rest of the text is kept as it is.
std::string Decoded(std::string_view Text);

} // namespace EncodedWords
