// The SMTP log-on by password (AUTH PLAIN or LOGIN), written over the session's stream rather
// than through libetpan's SASL log-on: the SASL client's start looks the computer's own name up
// (the hosts file, the resolver's settings, a DNS query), which the mail reader's fence refuses.
#pragma once

#include <libetpan/libetpan.h>

#include <string>

namespace SmtpLogOn {

// Logs on to Smtp's server (after its EHLO) as User with Password: by PLAIN when the server
// offers it, else by LOGIN. Empty when logged on, else why not, in the server's words when it
// gave any.
std::string LogOn(mailsmtp* Smtp, const std::string& User, const std::string& Password);

} // namespace SmtpLogOn
