// One connection to a mail server as libetpan's protocols see it: a stream whose bytes travel
// over our own socket and, once private, over GnuTLS with the server's certificate verified
// against the trusted authorities and the server's name (libetpan's own TLS checks nothing).
#pragma once

#include "platform/mail/MailClient.h"

#include <libetpan/libetpan.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

// Lets another thread end the running call: Cancel shuts the open sockets down, so a waiting
// read or write returns at once.
class TMailCancel {
public:
    void Cancel();
    bool Requested() const { return FRequested.load(); }
    void Reset() { FRequested = false; }
    void Add(int Socket);
    void Remove(int Socket);

private:
    std::atomic<bool> FRequested{false};
    std::mutex FLock;
    std::set<int> FSockets;
};

// Where to connect and whom to trust.
struct TMailPeer {
    TMailServer Server;
    std::string Authorities; // a PEM file, or empty for the system's store
    TMailCancel* Cancel = nullptr;
};

namespace MailConnection {

// The most bytes read of one reply (all a server sends after a command, or before the first):
// a whole message of IMailClient::MaxMessageSize with room for the protocol's own framing and
// escaping. A longer reply breaks the connection (see Overrun).
inline constexpr uint64_t MaxReply = IMailClient::MaxMessageSize + IMailClient::MaxMessageSize / 4;

// A stream to Peer for libetpan, private from the start when Private (implicit TLS), else plain
// until StartTls; null with the reason in Why.
mailstream* Open(const TMailPeer& Peer, bool Private, std::string& Why);
// Makes the plain Stream private (after the server agreed to STARTTLS); false with the reason.
bool StartTls(mailstream* Stream, std::string& Why);
// True when a reply on Stream was longer than MaxReply (and the connection broken for it).
bool Overrun(mailstream* Stream);

} // namespace MailConnection
