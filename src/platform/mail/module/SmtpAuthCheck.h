// libetpan's reader of an EHLO reply loops for ever on a tab among the log-on mechanisms of its
// AUTH line ("250-AUTH PLAIN<tab>"), and the EHLO before STARTTLS needs no more than a stranger on
// the way. The check breaks the connection at a tab after "AUTH" in a reply line, wherever the
// word stands (a reply code of another length put it past a fixed head).
#pragma once

#include "platform/mail/module/MailConnection.h"

#include <memory>

std::unique_ptr<TReplyCheck> NewSmtpAuthCheck();
