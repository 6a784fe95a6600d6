#include "platform/mail/module/MailReasons.h"

#include "platform/mail/MailClient.h"
#include "platform/mail/module/MailConnection.h"

namespace MailReasons {

std::string ServerSaid(const std::string& What, const char* Response) {
    if (!Response || !*Response) return What;
    return What + " The server said: " + Response;
}

std::string Broke(const std::string& What, const std::string& Cut) {
    return What + " " + (Cut.empty() ? "The connection to the server broke." : Cut);
}

std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, const std::string& Cut,
                          const char* Response) {
    if (Cancelled) return IMailClient::Stopped;
    return Broken || !Cut.empty() ? Broke(What, Cut) : ServerSaid(What, Response);
}

std::string Overrun() {
    return "The server sent more than " + std::to_string(MailConnection::MaxReply >> 20) +
           " MB in one reply, so the connection was closed.";
}

namespace {

std::string InMinutes(uint64_t Milliseconds) {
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
    return "The message is too large to read here (" + std::to_string(Size >> 20) + " MB; at most " +
           std::to_string(IMailClient::MaxMessageSize >> 20) + " MB).";
}

} // namespace MailReasons
