// libetpan's IMAP parser follows a null pointer on some response codes: one in a greeting that
// holds more than atoms ("* OK [PERMANENTFLAGS ()] ...", however well formed), one whose list is not
// closed within it, and a PERMANENTFLAGS list holding anything but flags, in any status reply;
// a greeting before STARTTLS needs no more than a stranger on the way. It also reads lines as C
// strings, so a zero byte hides what follows it, and makes room for a literal's announced size
// before any of it arrives. The check reads every line outside literals (a message's bytes) and
// breaks the connection at a zero byte, at such a code wherever blanks put it in the line, at
// literal-like text ending a line where no literal may stand (the parser reads the bytes after it
// as lines) or followed by anything on its line (the parser may take it for a literal all the
// same), and at a line or literal longer than a reply may be (MailConnection::MaxReply).
#pragma once

#include "platform/mail/module/MailConnection.h"

#include <memory>

std::unique_ptr<TReplyCheck> NewImapCodeCheck();
