// The inbox behind a mail client, over IMAP or POP3: one logged-on connection, held until
// LogOff or a broken connection.
#pragma once

#include "platform/mail/module/MailConnection.h"

#include <memory>
#include <string>
#include <vector>

class IMailIncoming {
public:
    virtual ~IMailIncoming() = default;
    virtual TMailStatus LogOn() = 0;
    virtual void LogOff() = 0;
    virtual bool LoggedOn() const = 0;
    virtual TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) = 0;
    // Message Uid's whole text, as kept on the server, without marking it read; at most
    // IMailClient::MaxMessageSize bytes.
    virtual TMailStatus Message(const std::string& Uid, std::string& Data, TMailEnvelope& Envelope) = 0;
    virtual TMailStatus Delete(const std::string& Uid) = 0;
};

// The inbox of User with Password at Peer.
std::unique_ptr<IMailIncoming> NewImapIncoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);
std::unique_ptr<IMailIncoming> NewPop3Incoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);

namespace MailReasons {

// Why a call failed: the server's words when it gave any, else What.
std::string ServerSaid(const std::string& What, const char* Response);
// The reason a message too large to read is refused.
std::string TooLarge(uint64_t Size);

} // namespace MailReasons
