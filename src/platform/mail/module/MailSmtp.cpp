/*
 * Sends one mail over a single SMTP connection, with a separate transaction for each valid
 * recipient. Open prepares the session in a fixed order: connect, EHLO, STARTTLS with a second
 * EHLO where asked for, then the log-on. Send then makes a copy of the mail per recipient and
 * records a TMailDelivery for an accepted or refused one. A refused recipient does not stop the
 * others, but a refused sender, a broken connection or a cancel ends the call with a failure.
 */
#include "platform/mail/module/MailSmtp.h"

#include "platform/mail/module/MailHost.h"
#include "platform/mail/module/MailMimeWrite.h"
#include "platform/mail/module/MailReasons.h"
#include "platform/mail/module/SmtpCommands.h"

#include <memory>

namespace {

// Lets TSmtp free the session on every return path. The session holds the stream once connected,
// so freeing it closes the connection too.
struct TFreeSmtp {
    void operator()(mailsmtp* Smtp) const { mailsmtp_free(Smtp); }
};
using TSmtp = std::unique_ptr<mailsmtp, TFreeSmtp>;

// The server's last answer: its code and words.
std::string Answer(const mailsmtp* Smtp) {
    // Empty when the server sent no words, even if a code is there, so callers can test for it.
    // Code 550 with "No such user" gives "550 No such user"; a zero code is left out.
    if (!Smtp->response || !*Smtp->response) return {};
    return (Smtp->response_code ? std::to_string(Smtp->response_code) + " " : std::string()) + Smtp->response;
}

// Why Result ended the conversation, with the server's answer when it gave one.
std::string Reason(const mailsmtp* Smtp, const std::string& What, int Result) {
    // On a stream error the session may still hold the answer to an earlier command, so the reason
    // is taken from the connection instead.
    if (Result == MAILSMTP_ERROR_STREAM) return MailReasons::Broke(What, MailConnection::Cut(Smtp->stream));
    const std::string Said = Answer(Smtp);
    return What + " " + (Said.empty() ? MailReasons::SmtpFailure(Result) : "The server said: " + Said);
}

// Connects, makes the connection private and logs on; the session, or null with the reason.
TSmtp Open(const TMailPeer& Peer, const std::string& User, const std::string& Password, std::string& Why) {
    const bool StartTls = Peer.Server.Security == TMailSecurity::StartTls;
    // With STARTTLS the stream must begin without TLS, because the switch is negotiated later
    // inside the SMTP conversation.
    mailstream* Stream = MailConnection::Open(Peer, !StartTls, Why);
    if (!Stream) return nullptr;
    TSmtp Smtp(mailsmtp_new(0, nullptr));
    int Result = mailsmtp_connect(Smtp.get(), Stream);
    if (Result != MAILSMTP_NO_ERROR) {
        Why = Reason(Smtp.get(), "The mail server does not answer as an SMTP server.", Result);
        return nullptr;
    }
    const std::string Name = MailHost::ComputerName();
    if (Why = SmtpCommands::Ehlo(Smtp.get(), Name); !Why.empty()) return nullptr;
    if (StartTls) {
        // The flag comes from the EHLO answer above. Without it the session is given up, not
        // continued in clear text, and this happens before the log-on.
        if (!(Smtp->esmtp & MAILSMTP_ESMTP_STARTTLS)) {
            Why = "The mail server does not offer STARTTLS, so the password and the mail would travel "
                  "unprotected: nothing was sent.";
            return nullptr;
        }
        if ((Result = mailesmtp_starttls(Smtp.get())) != MAILSMTP_NO_ERROR) {
            Why = Reason(Smtp.get(), "The mail server refused to start TLS.", Result);
            return nullptr;
        }
        if (!MailConnection::StartTls(Smtp->stream, Why)) return nullptr;
        // EHLO is repeated because what the server said before TLS does not count afterwards. The
        // log-on methods tested below must come from this protected answer.
        if (Why = SmtpCommands::Ehlo(Smtp.get(), Name); !Why.empty()) return nullptr;
    }
    // An empty user means a server that needs no log-on, so the methods it offers are not looked
    // at.
    if (User.empty()) return Smtp;
    if (!(Smtp->auth & (MAILSMTP_AUTH_PLAIN | MAILSMTP_AUTH_LOGIN))) {
        Why = "The mail server offers no log-on by password.";
        return nullptr;
    }
    if (Why = SmtpCommands::LogOn(Smtp.get(), User, Password); !Why.empty()) return nullptr;
    return Smtp;
}

bool Broken(int Result) {
    return Result == MAILSMTP_ERROR_STREAM || Result == MAILSMTP_ERROR_SSL;
}

} // namespace

namespace MailSmtp {

TMailStatus Send(const TMailPeer& Peer, const std::string& User, const std::string& Password,
                 const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) {
    Result.clear();
    // Checked before connecting, so a bad sender costs no connection and leaves Result empty.
    if (!MailMimeWrite::IsAddress(Mail.From))
        return TMailStatus::Failed("The sender's address \"" + Mail.From + "\" is not a valid address.");
    std::string Why;
    TSmtp Smtp = Open(Peer, User, Password, Why);
    // Read after Open returns, so that a cancel during connecting or logging on replaces the
    // reason Open gave.
    const bool Stopped = Peer.Cancel && Peer.Cancel->Requested();
    if (!Smtp) return TMailStatus::Failed(Stopped ? IMailClient::Stopped : Why);
    // Reached with an empty User as well, when no log-on took place.
    MailConnection::LoggedOn(Smtp->stream);
    MailMimeWrite::TCopies Copies(Mail);
    for (const std::string& Recipient : Mail.To) {
        if (Peer.Cancel && Peer.Cancel->Requested()) return TMailStatus::Failed(IMailClient::Stopped);
        TMailDelivery Delivery{Recipient, false, {}};
        // A malformed address becomes a failed delivery without reaching the server, and the loop
        // goes on.
        if (!MailMimeWrite::IsAddress(Recipient)) {
            Delivery.Reason = "\"" + Recipient + "\" is not a valid address.";
            Result.push_back(std::move(Delivery));
            continue;
        }
        // Failing to make a copy ends the whole call; deliveries already in Result stay there.
        if (!Copies.Make(Recipient, Why)) return TMailStatus::Failed(Why);
        int Answered = mailsmtp_mail(Smtp.get(), Mail.From.c_str());
        if (Answered != MAILSMTP_NO_ERROR) {
            // A refused sender ends the call, as the remaining recipients would use the same
            // address.
            Why = Reason(Smtp.get(), "The server refused the sender " + Mail.From + ".", Answered);
            return TMailStatus::Failed(Peer.Cancel && Peer.Cancel->Requested() ? IMailClient::Stopped : Why);
        }
        // The chain stops at the first step that fails, and Answered keeps that step's code. The
        // message text is sent once both RCPT and DATA were accepted.
        if ((Answered = mailsmtp_rcpt(Smtp.get(), Recipient.c_str())) == MAILSMTP_NO_ERROR &&
            (Answered = mailsmtp_data(Smtp.get())) == MAILSMTP_NO_ERROR)
            Answered = mailsmtp_data_message(Smtp.get(), Copies.Text().str, Copies.Text().len);
        if (Answered == MAILSMTP_NO_ERROR) {
            Delivery.Ok = true;
        } else {
            // After a broken connection or a cancel the session cannot serve the next recipient,
            // so the call ends here. Other errors concern this recipient alone.
            if (Broken(Answered) || (Peer.Cancel && Peer.Cancel->Requested()))
                return TMailStatus::Failed(
                    Peer.Cancel && Peer.Cancel->Requested()
                        ? IMailClient::Stopped
                        : Reason(Smtp.get(), "Sending to " + Recipient + " failed.", Answered));
            Delivery.Reason = Answer(Smtp.get());
            if (Delivery.Reason.empty()) Delivery.Reason = MailReasons::SmtpFailure(Answered);
            // Drops the half-finished transaction; otherwise the next MAIL command would meet one
            // still open.
            mailsmtp_reset(Smtp.get());
        }
        Result.push_back(std::move(Delivery));
    }
    // The result is ignored, since the deliveries were settled before QUIT.
    mailsmtp_quit(Smtp.get());
    return {};
}

} // namespace MailSmtp
