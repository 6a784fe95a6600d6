// The SMTP commands the module writes itself over the session's stream rather than through
// libetpan, whose own look the computer's name up: EHLO, with the name the program gave
// (libetpan's asks the system for it), and the log-on by password (AUTH PLAIN or LOGIN; libetpan's
// goes through SASL, whose client start looks the name up in the hosts file, the resolver's
// settings and a DNS query, which the mail reader's fence refuses).
#pragma once

#include <libetpan/libetpan.h>

#include <string>

namespace SmtpCommands {

// Greets Smtp's server with EHLO Name and notes what it offers (STARTTLS, AUTH PLAIN and LOGIN)
// in Smtp->esmtp and Smtp->auth. Empty when the server took part, else why not, in the server's
// words when it gave any.
std::string Ehlo(mailsmtp* Smtp, const std::string& Name);

// Logs on to Smtp's server (after its EHLO) as User with Password: by PLAIN when the server
// offers it, else by LOGIN. Empty when logged on, else why not, in the server's words when it
// gave any.
std::string LogOn(mailsmtp* Smtp, const std::string& User, const std::string& Password);

} // namespace SmtpCommands
