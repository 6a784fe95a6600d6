// Header texts of received mail made readable: encoded words decoded to UTF-8, dates turned into
// times, the envelope read from a message's header.
#pragma once

#include "platform/mail/MailClient.h"

#include <libetpan/libetpan.h>

#include <string>

namespace MailText {

// Text (a header value, possibly holding encoded words) in UTF-8, one line: unfolded (a line
// break before a blank goes) and then decoded, each control character left (a line break, a tab,
// one an encoded word held, or one of a word kept as written) a blank; empty for null.
std::string Decoded(const char* Text);
// The moment of Date (null: 0).
std::time_t TimeOf(const mailimf_date_time* Date);
// The moment a header date text names; 0 when it names none (or nests comments deeper than
// MimeShape::MaxComments).
std::time_t ParseTime(const char* Text);
// From, To, Subject, Date, Message-ID and References of a message header into Envelope.
void ReadEnvelope(const mailimf_fields* Fields, TMailEnvelope& Envelope);
// The header texts of a message (raw, as received) into Envelope: its fields up to the first that
// nests comments deeper than MimeShape::MaxComments.
void ReadEnvelope(const char* Header, size_t Size, TMailEnvelope& Envelope);

} // namespace MailText
