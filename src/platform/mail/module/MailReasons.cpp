/*
 * Builds the English text that tells why a mail call failed, from the server's last words, a cut
 * connection, a byte or time limit, or a GnuTLS or libetpan code. The functions keep no state and
 * return new strings. CommandFailed picks between cancellation, a broken connection and a plain
 * refusal, leaning on Broke and ServerSaid for the last two. The code translators give either a
 * clause, to be set inside a longer sentence, or a whole sentence, so the two kinds are not
 * interchangeable.
 */
#include "platform/mail/module/MailReasons.h"

#include "platform/mail/MailClient.h"
#include "platform/mail/module/MailConnection.h"

#include <gnutls/gnutls.h>
#include <libetpan/mailsmtp_types.h>

namespace MailReasons {

// A null and an empty Response count alike as silence, and What then stands alone. What must be a
// finished sentence, as the server's words follow it as a second one.
std::string ServerSaid(const std::string& What, const char* Response) {
    if (!Response || !*Response) return What;
    return What + " The server said: " + Response;
}

// An empty Cut means the connection was not closed from this side, so the general sentence is
// used; otherwise Cut holds the more exact reason.
std::string Broke(const std::string& What, const std::string& Cut) {
    return What + " " + (Cut.empty() ? "The connection to the server broke." : Cut);
}

std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, const std::string& Cut,
                          const char* Response) {
    // Cancellation is tested first: a cancelled call may also have a broken connection, and the
    // user's own stop must not be reported as a server fault.
    if (Cancelled) return IMailClient::Stopped;
    // A filled Cut counts as a broken connection even when Broken is false. Response is left out
    // then, since it may belong to an earlier command.
    return Broken || !Cut.empty() ? Broke(What, Cut) : ServerSaid(What, Response);
}

std::string Overrun() {
    // Shifting right by 20 divides by 1048576, turning bytes into whole megabytes.
    return "The server sent more than " + std::to_string(MailConnection::MaxReply >> 20) +
           " MB in one reply, so the connection was closed.";
}

namespace {

std::string InMinutes(uint64_t Milliseconds) {
    // Rounds up, so that a limit is not stated shorter than it is: 60000 gives 119999 / 60000 = 1,
    // while 60001 gives 120000 / 60000 = 2. Zero stays 0.
    const uint64_t Minutes = (Milliseconds + 59999) / 60000;
    return std::to_string(Minutes) + (Minutes == 1 ? " minute" : " minutes");
}

} // namespace

std::string Late(uint64_t Allowed) {
    return "The server sent so slowly that its answer did not end within " + InMinutes(Allowed) +
           ", so the connection was closed.";
}

std::string Silent() {
    return "The server did not answer within " + InMinutes(MailConnection::SilenceTime) +
           ", so the connection was closed.";
}

std::string Stalled() {
    return "The mail server stopped answering after logging on: it sent nothing for " +
           InMinutes(MailConnection::SilenceTime) + ", so the connection was closed.";
}

std::string TooLarge(uint64_t Size) {
    // Both sizes are rounded down to whole megabytes: 5767168 bytes (5.5 MB) reads as 5.
    return "The message is too large to read here (" + std::to_string(Size >> 20) + " MB; at most " +
           std::to_string(IMailClient::MaxMessageSize >> 20) + " MB).";
}

// The results are clauses without a capital or a full stop, for the caller to place in its own
// sentence. Codes with the same meaning for a user share one text, and a code not listed falls to
// the default.
std::string TlsFailure(int Error) {
    switch (Error) {
    case GNUTLS_E_PREMATURE_TERMINATION:
    case GNUTLS_E_UNEXPECTED_PACKET_LENGTH:
    case GNUTLS_E_PUSH_ERROR:
    case GNUTLS_E_PULL_ERROR: return "the connection broke during the greeting";
    case GNUTLS_E_FATAL_ALERT_RECEIVED: return "the server broke off the greeting";
    case GNUTLS_E_UNSUPPORTED_VERSION_PACKET:
    case GNUTLS_E_NO_CIPHER_SUITES:
    case GNUTLS_E_UNKNOWN_CIPHER_SUITE:
    case GNUTLS_E_INSUFFICIENT_SECURITY:
    case GNUTLS_E_NO_COMMON_KEY_SHARE: return "the server offers no private connection safe enough";
    case GNUTLS_E_TIMEDOUT: return "the server did not answer in time";
    case GNUTLS_E_MEMORY_ERROR: return "there is not enough memory";
    default: return "the server's answers were not understood";
    }
}

// Status is a set of bits, and several may be set at once, so the order of the tests decides which
// reason is told. A certificate both expired and from an unknown signer gives "it has expired".
// The last return serves a Status with none of the tested bits.
std::string Untrusted(unsigned Status) {
    if (Status & GNUTLS_CERT_UNEXPECTED_OWNER) return "it belongs to another server";
    if (Status & GNUTLS_CERT_EXPIRED) return "it has expired";
    if (Status & GNUTLS_CERT_NOT_ACTIVATED) return "it is not valid yet";
    if (Status & GNUTLS_CERT_REVOKED) return "it was revoked";
    if (Status & GNUTLS_CERT_INSECURE_ALGORITHM) return "it is signed in a way that is no longer safe";
    if (Status & (GNUTLS_CERT_SIGNER_NOT_FOUND | GNUTLS_CERT_SIGNER_NOT_CA))
        return "no authority the program trusts vouches for it";
    return "it is not trusted";
}

// Gives whole sentences, unlike TlsFailure. MailSmtp uses them when the server sent no words of
// its own; a code without a case gets the general refusal.
std::string SmtpFailure(int Result) {
    switch (Result) {
    case MAILSMTP_ERROR_SERVICE_NOT_AVAILABLE: return "The server is not taking mail now.";
    case MAILSMTP_ERROR_MAILBOX_UNAVAILABLE:
    case MAILSMTP_ERROR_USER_NOT_LOCAL: return "The server has no such mailbox.";
    case MAILSMTP_ERROR_MAILBOX_NAME_NOT_ALLOWED: return "The server does not take that address.";
    case MAILSMTP_ERROR_EXCEED_STORAGE_ALLOCATION:
    case MAILSMTP_ERROR_INSUFFICIENT_SYSTEM_STORAGE: return "The server has no room for the message.";
    case MAILSMTP_ERROR_AUTH_LOGIN:
    case MAILSMTP_ERROR_AUTH_AUTHENTICATION_FAILED: return "The server did not accept the user name or password.";
    case MAILSMTP_ERROR_AUTH_NOT_SUPPORTED:
    case MAILSMTP_ERROR_AUTH_TOO_WEAK:
    case MAILSMTP_ERROR_AUTH_ENCRYPTION_REQUIRED: return "The server does not take a log-on the program can give.";
    case MAILSMTP_ERROR_AUTH_REQUIRED: return "The server wants a log-on first.";
    case MAILSMTP_ERROR_AUTH_TEMPORARY_FAILTURE:
    case MAILSMTP_ERROR_STARTTLS_TEMPORARY_FAILURE:
    case MAILSMTP_ERROR_IN_PROCESSING: return "The server failed for a while; try again later.";
    case MAILSMTP_ERROR_CONNECTION_REFUSED: return "The server refused the connection.";
    case MAILSMTP_ERROR_MEMORY: return "There is not enough memory.";
    default: return "The server refused it.";
    }
}

} // namespace MailReasons
