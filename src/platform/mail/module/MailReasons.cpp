#include "platform/mail/module/MailReasons.h"

#include "platform/mail/MailClient.h"
#include "platform/mail/module/MailConnection.h"

namespace MailReasons {

std::string ServerSaid(const std::string& What, const char* Response) {
    if (!Response || !*Response) return What;
    return What + " The server said: " + Response;
}

std::string Broke(const std::string& What, bool Overrun) {
    if (!Overrun) return What + " The connection to the server broke.";
    return What + " The server sent more than " + std::to_string(MailConnection::MaxReply >> 20) +
           " MB in one reply, so the connection was closed.";
}

std::string CommandFailed(const std::string& What, bool Cancelled, bool Broken, bool Overrun,
                          const char* Response) {
    if (Cancelled) return IMailClient::Stopped;
    return Broken || Overrun ? Broke(What, Overrun) : ServerSaid(What, Response);
}

std::string TooLarge(uint64_t Size) {
    return "The message is too large to read here (" + std::to_string(Size >> 20) + " MB; at most " +
           std::to_string(IMailClient::MaxMessageSize >> 20) + " MB).";
}

} // namespace MailReasons
