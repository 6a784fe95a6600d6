// The words of the reasons the mail calls give.
#pragma once

#include <cstdint>
#include <string>

namespace MailReasons {

// Why a call failed: the server's words when it gave any, else What.
std::string ServerSaid(const std::string& What, const char* Response);
// Why the connection broke while doing What: Cut, when we broke it (see MailConnection::Cut).
std::string Broke(const std::string& What, const std::string& Cut);
// Why a command failed: Stopped when the call was cancelled, a broken connection (or one we cut,
// Cut saying why), or else What with the server's words.
std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, const std::string& Cut,
                          const char* Response);
// Why a connection was cut: a reply longer than MailConnection::MaxReply; a transfer or a call
// whose replies did not end within Allowed milliseconds; a server silent for
// MailConnection::SilenceTime before it answered the log-on (Silent) or after (Stalled).
std::string Overrun();
std::string Late(uint64_t Allowed);
std::string Silent();
std::string Stalled();
// The reason a message too large to read (Size bytes at least) is refused.
std::string TooLarge(uint64_t Size);
// Why the private connection's greeting ended with GnuTLS's Error, as a clause ("the server broke
// off the greeting"); GnuTLS's own texts are never shown.
std::string TlsFailure(int Error);
// Why a certificate with GnuTLS's verification Status is not trusted, as a clause ("it has
// expired").
std::string Untrusted(unsigned Status);
// Why an SMTP command ended with libetpan's Result when the server said nothing, as a sentence.
std::string SmtpFailure(int Result);

} // namespace MailReasons
