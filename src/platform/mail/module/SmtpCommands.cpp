#include "platform/mail/module/SmtpCommands.h"

#include "platform/mail/module/MailConnection.h"
#include "platform/mail/module/MailMimeWrite.h"
#include "platform/mail/module/MailReasons.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The server's reply to a line sent: its code (0 when the connection broke, -1 when the reply
// was not SMTP's), its last line whole, and each line's words after the code.
struct TReply {
    int Code = 0;
    std::string Said;
    std::vector<std::string> Lines;
};

// Sends Line and reads the reply, all its lines ("250-..." goes on, "250 ..." ends it).
TReply Ask(mailsmtp* Smtp, std::string Line) {
    Line += "\r\n";
    const bool Sent = mailstream_write(Smtp->stream, Line.data(), Line.size()) == static_cast<ssize_t>(Line.size()) &&
                      mailstream_flush(Smtp->stream) == 0;
    std::fill(Line.begin(), Line.end(), '\0');
    TReply Reply;
    if (!Sent) return Reply;
    for (;;) {
        const char* Got = mailstream_read_line_remove_eol(Smtp->stream, Smtp->line_buffer);
        if (!Got) return {};
        const size_t Size = std::strlen(Got);
        if (Size < 3 || !std::all_of(Got, Got + 3, [](char Digit) { return Digit >= '0' && Digit <= '9'; }))
            return {-1, Got, {}};
        Reply.Lines.emplace_back(Size > 4 ? Got + 4 : "");
        if (Size > 3 && Got[3] == '-') continue;
        Reply.Code = std::atoi(std::string(Got, 3).c_str());
        Reply.Said = Got;
        return Reply;
    }
}

// Why What failed after Reply.
std::string Failed(mailsmtp* Smtp, const std::string& What, const TReply& Reply) {
    if (Reply.Code == 0) return MailReasons::Broke(What, MailConnection::Cut(Smtp->stream));
    return What + " The server said: " + Reply.Said;
}

// Line names the extension Name ("STARTTLS", "AUTH PLAIN LOGIN", "AUTH=LOGIN").
bool Names(const std::string& Line, const char* Name) {
    const size_t Size = std::strlen(Name);
    return Line.size() >= Size && ::strncasecmp(Line.c_str(), Name, Size) == 0 &&
           (Line.size() == Size || Line[Size] == ' ' || Line[Size] == '=');
}

// The log-on mechanisms an AUTH line names, as libetpan's flags.
int Mechanisms(const std::string& Line) {
    int Flags = 0;
    size_t At = 5;
    while (At < Line.size()) {
        const size_t End = std::min(Line.find_first_of(" =", At), Line.size());
        const std::string Word = Line.substr(At, End - At);
        if (::strcasecmp(Word.c_str(), "PLAIN") == 0) Flags |= MAILSMTP_AUTH_PLAIN;
        if (::strcasecmp(Word.c_str(), "LOGIN") == 0) Flags |= MAILSMTP_AUTH_LOGIN;
        At = End + 1;
    }
    return Flags;
}

} // namespace

namespace SmtpCommands {

std::string Ehlo(mailsmtp* Smtp, const std::string& Name) {
    const TReply Reply = Ask(Smtp, "EHLO " + Name);
    if (Reply.Code != 250) return Failed(Smtp, "The mail server does not take part in extended SMTP.", Reply);
    Smtp->esmtp = MAILSMTP_ESMTP;
    Smtp->auth = MAILSMTP_AUTH_CHECKED;
    // The first line greets; each after it names an extension.
    for (size_t At = 1; At < Reply.Lines.size(); ++At) {
        if (Names(Reply.Lines[At], "STARTTLS")) Smtp->esmtp |= MAILSMTP_ESMTP_STARTTLS;
        if (Names(Reply.Lines[At], "AUTH")) Smtp->auth |= Mechanisms(Reply.Lines[At]);
    }
    return {};
}

std::string LogOn(mailsmtp* Smtp, const std::string& User, const std::string& Password) {
    TReply Reply;
    if (Smtp->auth & MAILSMTP_AUTH_PLAIN) {
        std::string Credentials = std::string(1, '\0') + User + '\0' + Password;
        Reply = Ask(Smtp, "AUTH PLAIN " + MailMimeWrite::Base64(Credentials));
        std::fill(Credentials.begin(), Credentials.end(), '\0');
    } else {
        Reply = Ask(Smtp, "AUTH LOGIN");
        if (Reply.Code == 334) Reply = Ask(Smtp, MailMimeWrite::Base64(User));
        if (Reply.Code == 334) Reply = Ask(Smtp, MailMimeWrite::Base64(Password));
    }
    return Reply.Code == 235 ? std::string() : Failed(Smtp, "The log-on as " + User + " failed.", Reply);
}

} // namespace SmtpCommands
