/*
 * Logs a user on to an SMTP server by password and turns the outcome into text, empty for success.
 * LogOn picks the mechanism from Smtp->auth, which must be filled beforehand, and passes each line
 * to Ask, which makes one round trip over the session's stream. The last reply alone decides the
 * result.
 */
#include "platform/mail/module/SmtpLogOn.h"

#include "platform/mail/module/MailConnection.h"
#include "platform/mail/module/MailMimeWrite.h"
#include "platform/mail/module/MailReasons.h"

#include <algorithm>
#include <cstring>

namespace {

// The server's reply to a line sent: its code (0 when the connection broke) and the words of
// its last line.
struct TReply {
    int Code = 0;
    std::string Said;
};

// Sends Line and reads the reply, all its lines ("334-..." goes on, "334 ..." ends it).
TReply Ask(mailsmtp* Smtp, std::string Line) {
    Line += "\r\n";
    const bool Sent = mailstream_write(Smtp->stream, Line.data(), Line.size()) == static_cast<ssize_t>(Line.size()) &&
                      mailstream_flush(Smtp->stream) == 0;
    // Line may carry the encoded password, so this copy is overwritten whether or not the send
    // worked.
    std::fill(Line.begin(), Line.end(), '\0');
    if (!Sent) return {};
    for (;;) {
        const char* Got = mailstream_read_line_remove_eol(Smtp->stream, Smtp->line_buffer);
        if (!Got) return {};
        const size_t Size = std::strlen(Got);
        // Code -1 keeps a malformed line apart from a broken connection, so LogOn still quotes it.
        if (Size < 3 || !std::all_of(Got, Got + 3, [](char Digit) { return Digit >= '0' && Digit <= '9'; }))
            return {-1, Got};
        if (Size > 3 && Got[3] == '-') continue;
        return {std::atoi(std::string(Got, 3).c_str()), Got};
    }
}

} // namespace

namespace SmtpLogOn {

std::string LogOn(mailsmtp* Smtp, const std::string& User, const std::string& Password) {
    const std::string What = "The log-on as " + User + " failed.";
    TReply Reply;
    if (Smtp->auth & MAILSMTP_AUTH_PLAIN) {
        // User "ann" with password "pw" gives 7 bytes: NUL, "ann", NUL, "pw".
        std::string Credentials = std::string(1, '\0') + User + '\0' + Password;
        Reply = Ask(Smtp, "AUTH PLAIN " + MailMimeWrite::Base64(Credentials));
        std::fill(Credentials.begin(), Credentials.end(), '\0');
    } else {
        Reply = Ask(Smtp, "AUTH LOGIN");
        // Anything but 334 skips the remaining steps, so a refused name never sends the password.
        if (Reply.Code == 334) Reply = Ask(Smtp, MailMimeWrite::Base64(User));
        if (Reply.Code == 334) Reply = Ask(Smtp, MailMimeWrite::Base64(Password));
    }
    if (Reply.Code == 235) return {};
    if (Reply.Code == 0) return MailReasons::Broke(What, MailConnection::Cut(Smtp->stream));
    return What + " The server said: " + Reply.Said;
}

} // namespace SmtpLogOn
