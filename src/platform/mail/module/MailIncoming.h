// The inbox behind a mail client, over IMAP or POP3: one logged-on connection, held until
// LogOff or a broken connection.
#pragma once

#include "platform/mail/module/MailConnection.h"
#include "platform/mail/module/MailMessageFile.h"

#include <string.h>

#include <memory>
#include <string>
#include <vector>

// Overwrites a password held in memory before its memory is given back (a write the compiler
// keeps).
inline void Wipe(std::string& Password) {
    ::explicit_bzero(Password.data(), Password.size());
}

class IMailIncoming {
public:
    virtual ~IMailIncoming() = default;
    virtual TMailStatus LogOn() = 0;
    virtual void LogOff() = 0;
    virtual bool LoggedOn() const = 0;
    virtual TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) = 0;
    // Message Uid's whole text, as kept on the server, into Into (emptied first) without
    // marking it read; at most IMailClient::MaxMessageSize bytes, within Limit (every try of one
    // fetch passes the same).
    virtual TMailStatus Message(const std::string& Uid, TMessageFile& Into, TMailEnvelope& Envelope,
                                MailConnection::TTransferLimit& Limit) = 0;
    virtual TMailStatus Delete(const std::string& Uid) = 0;
};

// An IMAP listing asks for its envelopes this many messages at a time: libetpan parses a reply
// whole and keeps every string of it registered until the reply is freed, which costs more per
// string the more a reply holds (a listing of 5 000 took half as long again in one reply as in
// ranges of 100). Each range costs a round trip to the server: 50 for 5 000 messages.
inline constexpr uint32_t ImapListingBatch = 100;

// The inbox of User with Password at Peer.
std::unique_ptr<IMailIncoming> NewImapIncoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);
std::unique_ptr<IMailIncoming> NewPop3Incoming(const TMailPeer& Peer, const std::string& User,
                                               const std::string& Password);
