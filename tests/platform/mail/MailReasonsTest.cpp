// The mail's reasons in the program's words: GnuTLS's errors and certificate status and
// libetpan's SMTP results each have their words, never the library's own text.
#include "platform/mail/module/MailReasons.h"

#include <gnutls/gnutls.h>
#include <libetpan/mailsmtp_types.h>

#include <gtest/gtest.h>

// Calls the functions that turn library codes into words directly, with no server or client, and
// compares each result with a table. The three tests are independent: one for GnuTLS errors, one
// for the certificate status, one for libetpan's SMTP results. The words for the first two are
// fragments without a capital or full stop, to be set into a longer sentence, while those for SMTP
// are whole sentences. The comparison is of the whole text, so a changed full stop fails here.
TEST(MailReasons, EachTlsErrorHasTheProgramsWords) {
    // Several codes share one phrase: the first four rows, for example, all read as a connection
    // that broke. A new code that should read the same needs its own row, as nothing here covers
    // codes that are not listed.
    const std::pair<int, const char*> Table[] = {
        {GNUTLS_E_PREMATURE_TERMINATION, "the connection broke during the greeting"},
        {GNUTLS_E_UNEXPECTED_PACKET_LENGTH, "the connection broke during the greeting"},
        {GNUTLS_E_PUSH_ERROR, "the connection broke during the greeting"},
        {GNUTLS_E_PULL_ERROR, "the connection broke during the greeting"},
        {GNUTLS_E_FATAL_ALERT_RECEIVED, "the server broke off the greeting"},
        {GNUTLS_E_UNSUPPORTED_VERSION_PACKET, "the server offers no private connection safe enough"},
        {GNUTLS_E_NO_CIPHER_SUITES, "the server offers no private connection safe enough"},
        {GNUTLS_E_UNKNOWN_CIPHER_SUITE, "the server offers no private connection safe enough"},
        {GNUTLS_E_INSUFFICIENT_SECURITY, "the server offers no private connection safe enough"},
        {GNUTLS_E_NO_COMMON_KEY_SHARE, "the server offers no private connection safe enough"},
        {GNUTLS_E_TIMEDOUT, "the server did not answer in time"},
        {GNUTLS_E_MEMORY_ERROR, "there is not enough memory"},
        {GNUTLS_E_UNEXPECTED_PACKET, "the server's answers were not understood"},
        {GNUTLS_E_DECRYPTION_FAILED, "the server's answers were not understood"},
    };
    // The number is printed on failure because the words alone do not tell which of the codes
    // sharing them went wrong.
    for (const auto& [Error, Words] : Table) EXPECT_EQ(MailReasons::TlsFailure(Error), Words) << Error;
}

TEST(MailReasons, AnUntrustedCertificateSaysWhy) {
    // The status is a set of bits, not a single code. GNUTLS_CERT_INVALID is in every row and says
    // only that the check failed; the other bits give the cause. With no other bit set, the last
    // row expects the general words. Where two causes are set, the order in which they are looked
    // at decides the answer, which the row with three flags pins down.
    const std::pair<unsigned, const char*> Table[] = {
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_UNEXPECTED_OWNER, "it belongs to another server"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_EXPIRED, "it has expired"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_NOT_ACTIVATED, "it is not valid yet"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_REVOKED, "it was revoked"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_INSECURE_ALGORITHM, "it is signed in a way that is no longer safe"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_SIGNER_NOT_FOUND, "no authority the program trusts vouches for it"},
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_SIGNER_NOT_CA, "no authority the program trusts vouches for it"},
        // The server's name is told before the authority.
        {GNUTLS_CERT_INVALID | GNUTLS_CERT_SIGNER_NOT_FOUND | GNUTLS_CERT_UNEXPECTED_OWNER,
         "it belongs to another server"},
        {GNUTLS_CERT_INVALID, "it is not trusted"},
    };
    // A failure prints the bits as one decimal number: 16450 is INVALID (2) with SIGNER_NOT_FOUND
    // (64) and UNEXPECTED_OWNER (16384).
    for (const auto& [Status, Words] : Table) EXPECT_EQ(MailReasons::Untrusted(Status), Words) << Status;
}

TEST(MailReasons, EachSmtpResultHasTheProgramsWords) {
    // Results that come to the same thing for the user share a sentence: three different log-on
    // troubles all say that the server takes no log-on the program can give, and three passing
    // failures all say to try again later. The last two rows get the least specific sentence, "The
    // server refused it."
    const std::pair<int, const char*> Table[] = {
        {MAILSMTP_ERROR_SERVICE_NOT_AVAILABLE, "The server is not taking mail now."},
        {MAILSMTP_ERROR_MAILBOX_UNAVAILABLE, "The server has no such mailbox."},
        {MAILSMTP_ERROR_USER_NOT_LOCAL, "The server has no such mailbox."},
        {MAILSMTP_ERROR_MAILBOX_NAME_NOT_ALLOWED, "The server does not take that address."},
        {MAILSMTP_ERROR_EXCEED_STORAGE_ALLOCATION, "The server has no room for the message."},
        {MAILSMTP_ERROR_INSUFFICIENT_SYSTEM_STORAGE, "The server has no room for the message."},
        {MAILSMTP_ERROR_AUTH_LOGIN, "The server did not accept the user name or password."},
        {MAILSMTP_ERROR_AUTH_AUTHENTICATION_FAILED, "The server did not accept the user name or password."},
        {MAILSMTP_ERROR_AUTH_NOT_SUPPORTED, "The server does not take a log-on the program can give."},
        {MAILSMTP_ERROR_AUTH_TOO_WEAK, "The server does not take a log-on the program can give."},
        {MAILSMTP_ERROR_AUTH_ENCRYPTION_REQUIRED, "The server does not take a log-on the program can give."},
        {MAILSMTP_ERROR_AUTH_REQUIRED, "The server wants a log-on first."},
        {MAILSMTP_ERROR_AUTH_TEMPORARY_FAILTURE, "The server failed for a while; try again later."},
        {MAILSMTP_ERROR_STARTTLS_TEMPORARY_FAILURE, "The server failed for a while; try again later."},
        {MAILSMTP_ERROR_IN_PROCESSING, "The server failed for a while; try again later."},
        {MAILSMTP_ERROR_CONNECTION_REFUSED, "The server refused the connection."},
        {MAILSMTP_ERROR_MEMORY, "There is not enough memory."},
        {MAILSMTP_ERROR_UNEXPECTED_CODE, "The server refused it."},
        {MAILSMTP_ERROR_ACTION_NOT_TAKEN, "The server refused it."},
    };
    // The result's number is what tells rows with the same sentence apart when one fails.
    for (const auto& [Result, Words] : Table) EXPECT_EQ(MailReasons::SmtpFailure(Result), Words) << Result;
}
