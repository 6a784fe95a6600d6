// The shape of a received message's MIME structure, found by a reader of our own that walks the
// raw text once, line by line, without recursion: how deep its parts nest, how many there are,
// how large a part's header grows and how deep a header field nests its comments. A MIME parser
// that recurses into every nested part is handed only messages within the bounds, so no message
// can exhaust the stack or the time of a fetch.
// A part's kind and boundary are read by the parser's own reader of Content-Type (libetpan's), so
// the walk splits the text where the parser will.
#pragma once

#include <cstddef>
#include <string>

namespace MimeShape {

// The deepest nesting of parts taken apart (multiparts and enclosed messages count a level each).
inline constexpr int MaxDepth = 24;
// The most parts of one message: the parts begun by a delimiter of a multipart, and enclosed
// messages (lines of a text that look like a part's header are text).
inline constexpr size_t MaxParts = 512;
// The largest header of the message or of one of its parts.
inline constexpr size_t MaxHeader = size_t(256) << 10;
// The deepest nesting of comments ("(a (b))") in one header field: the parser reads each level by
// recursion, so a header of MaxHeader could otherwise hold enough levels to exhaust the stack.
inline constexpr int MaxComments = 64;

// Empty when the message Data lies within the bounds; otherwise why not, in words.
std::string Excess(const char* Data, size_t Size);

// The length of the message's own header: up to and with the blank line ending it (all of Data
// when none does).
size_t HeaderLength(const char* Data, size_t Size);

// The length of the first fields of the header Data that nest their comments no deeper than
// MaxComments: up to the first field that does (all of Size when none does). Only so much of a
// header is handed to a header parser.
size_t ShallowFields(const char* Data, size_t Size);

} // namespace MimeShape
