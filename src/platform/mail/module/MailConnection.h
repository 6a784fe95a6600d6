// One connection to a mail server as libetpan's protocols see it: a stream whose bytes travel
// over our own socket and, once private, over GnuTLS with the server's certificate verified
// against the trusted authorities and the server's name (libetpan's own TLS checks nothing).
#pragma once

#include "platform/mail/MailClient.h"
#include "platform/mail/MailModule.h"

#include <libetpan/libetpan.h>

#include <atomic>
#include <functional>
#include <memory>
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

// Reads what a server sends before libetpan does, for a protocol whose replies libetpan's parser
// cannot be trusted with in some shape: Read sees every byte in order and answers false to break
// the connection before libetpan reads them.
class TReplyCheck {
public:
    virtual ~TReplyCheck() = default;
    virtual bool Read(const char* Bytes, size_t Size) = 0;
    // Whether Read broke the connection at a line or literal longer than MaxReply (said as a
    // reply past its limit, see Cut).
    virtual bool Overran() const { return false; }
};

// Makes the stream of one new connection in place of a socket to the server, taken as private
// from the start (no TLS of ours runs over it); null when none can be made.
using TMailConnect = std::function<mailstream*()>;

// The time the running call gives the server (MailServerTime, and a transfer's own time), on
// the peer's clock; set by the session as each call begins.
struct TMailCallTime {
    uint64_t Allowed = 0;  // milliseconds
    uint64_t Deadline = 0; // 0: none
    bool Stalled = false;  // a server that had logged the call on fell silent (see LoggedOn)
};

// Where to connect, whom to trust and the clock that times a transfer.
struct TMailPeer {
    TMailServer Server;
    std::string Authorities; // PEM text, or empty for the system's store
    TMailCancel* Cancel = nullptr;
    TMailTicks Ticks = nullptr; // null: no transfer has a time limit
    TMailConnect Connect;       // empty: the host connects to Server (MailModuleHost)
    TMailCallTime* CallTime = nullptr; // null: a call has no time limit
};

namespace MailConnection {

// The most bytes read of one reply (all a server sends after a command, or before the first):
// a whole message of IMailClient::MaxMessageSize with room for the protocol's own framing and
// escaping. A longer reply breaks the connection (see Cut).
inline constexpr uint64_t MaxReply = IMailClient::MaxMessageSize + IMailClient::MaxMessageSize / 4;

// A stream to Peer for libetpan over the socket the module's host connected (MailModuleHost),
// private from the start when Private (implicit TLS), else plain until StartTls; null with the
// reason in Why. Peer.Connect, when set, makes it instead. Check,
// when given, reads every byte the server sends first (TReplyCheck).
mailstream* Open(const TMailPeer& Peer, bool Private, std::string& Why, std::unique_ptr<TReplyCheck> Check = {});
// Makes the plain Stream private (after the server agreed to STARTTLS); false with the reason,
// also when Stream is not one Open made over a socket.
bool StartTls(mailstream* Stream, std::string& Why);
// How long a wait for the server may last without a byte, in milliseconds (on the peer's clock).
inline constexpr uint64_t SilenceTime = 60000;
// The time a transfer of Size bytes (as the server declared them) may take from its command to
// its last byte (MailTransferTime). Each wait for the server is bounded too (a minute), but a server that sends a byte now and then
// would hold a transfer for ever without this.
inline uint64_t TransferTime(uint64_t Size) {
    return MailTransferTime(Size);
}
// The time one message may take to arrive, shared by every try of its fetch: a try on a new
// connection (after the one held broke) gets what is left, not a time of its own.
struct TTransferLimit {
    uint64_t Allowed = 0;  // milliseconds, fixed when the first try begins its transfer
    uint64_t Deadline = 0; // on the peer's clock; 0 before the first try
};
// Puts Check between Stream and its connection, until TakeCheck; false when there is no memory.
bool PutCheck(mailstream* Stream, std::unique_ptr<TReplyCheck> Check);
// Takes the check PutCheck put over Stream away again; whether it broke the connection.
bool TakeCheck(mailstream* Stream);
// Bounds the transfer of a message of Size bytes (as the server declared them) that begins on
// Stream by Limit, started now (TransferTime(Size)) when no try has begun it: once its deadline
// has passed on the peer's clock, reading from Stream fails for good (see Cut).
void LimitTime(mailstream* Stream, TTransferLimit& Limit, uint64_t Size);
// Lifts the bound of LimitTime from Stream.
void Unlimit(mailstream* Stream);
// Marks the connection of Stream as logged on: a server silent from here on stopped answering
// after it answered the log-on, which Cut says so (and the call's time notes, Stalled).
void LoggedOn(mailstream* Stream);
// Why the connection of Stream was broken from our side, in words: a reply longer than MaxReply
// (also when its check refused one announced so), a transfer or a call past its time, or a
// server silent for SilenceTime (before or after the log-on, see LoggedOn); empty when it was not.
std::string Cut(mailstream* Stream);

} // namespace MailConnection
