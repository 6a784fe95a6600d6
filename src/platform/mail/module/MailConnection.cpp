#include "platform/mail/module/MailConnection.h"

#include "platform/mail/module/MailHost.h"
#include "platform/mail/module/MailReasons.h"
#include "platform/mail/module/MailSteps.h"
#include "platform/mail/module/StreamDriverParts.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

void TMailCancel::Cancel() {
    FRequested = true;
    std::lock_guard Hold(FLock);
    for (int Socket : FSockets)
        ::shutdown(Socket, SHUT_RDWR);
}

void TMailCancel::Add(int Socket) {
    std::lock_guard Hold(FLock);
    FSockets.insert(Socket);
    if (FRequested) ::shutdown(Socket, SHUT_RDWR);
}

void TMailCancel::Remove(int Socket) {
    std::lock_guard Hold(FLock);
    FSockets.erase(Socket);
}

namespace {

// The seconds a read or write may take to make progress.
constexpr int TransferSeconds = static_cast<int>(MailConnection::SilenceTime / 1000);
// A wait for the server's bytes is made of slices, in milliseconds; the peer's clock is read
// between them once the wait has lasted LookAfter, and at least every LookEvery while a call
// waits (real time both; a test's clock may advance at each reading).
constexpr int WaitSlice = 200;
constexpr uint64_t LookAfter = 1000;
constexpr uint64_t LookEvery = 5000;

// The state behind one stream.
struct TLine {
    int Socket = -1;
    std::string Host;
    std::string Authorities;
    TMailCancel* Cancel = nullptr;
    gnutls_certificate_credentials_t Credentials = nullptr;
    gnutls_session_t Session = nullptr; // null while plain
    uint64_t Received = 0;              // bytes of the reply being read
    bool Overrun = false;               // a reply passed MailConnection::MaxReply
    TMailTicks Ticks = nullptr;         // the clock of the time limit
    uint64_t Deadline = 0;              // when the transfer running must have ended, or 0
    uint64_t Allowed = 0;               // the milliseconds it was given
    bool Late = false;                  // a transfer ran past its time
    TMailCallTime* CallTime = nullptr;  // the running call's, or null
    bool Slow = false;                  // the call ran past its time
    bool Silent = false;                // the server sent nothing for SilenceTime
    bool LoggedOn = false;              // the server answered the log-on
    uint64_t Looked = 0;                // when the peer's clock was last read in a wait (real time)
};

TLine* LineOf(mailstream_low* Low) {
    return static_cast<TLine*>(Low->data);
}

// Waits until Socket can be written; false after TransferSeconds.
bool AwaitWriting(int Socket) {
    pollfd Wait{Socket, POLLOUT, 0};
    int Ready;
    do
        Ready = ::poll(&Wait, 1, TransferSeconds * 1000);
    while (Ready < 0 && errno == EINTR);
    return Ready > 0;
}

// Milliseconds of real time.
uint64_t RealNow() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<uint64_t>(Now.tv_sec) * 1000 + static_cast<uint64_t>(Now.tv_nsec) / 1000000;
}

// Waits until the server's bytes can be read from Line; false once the transfer or else the call
// running has used its time (Late, Slow), or the server has sent nothing for SilenceTime (Silent).
// The times are kept on the peer's clock (the system's when it has none), so that a test's clock
// drives them.
bool AwaitServer(TLine* Line) {
    if (Line->Session && gnutls_record_check_pending(Line->Session) > 0) return true;
    const uint64_t Began = RealNow();
    uint64_t Quiet = 0; // on the peer's clock: the wait's first reading
    bool Looked = false;
    for (;;) {
        pollfd Wait{Line->Socket, POLLIN, 0};
        const int Ready = ::poll(&Wait, 1, WaitSlice);
        if (Ready < 0 && errno != EINTR) return false;
        const uint64_t Real = RealNow();
        const bool Look =
            (Real - Began >= LookAfter && Real - Line->Looked >= LookAfter) || Real - Line->Looked >= LookEvery;
        if (!Look) {
            if (Ready > 0) return true;
            continue;
        }
        Line->Looked = Real;
        const uint64_t Now = Line->Ticks ? Line->Ticks() : Real;
        const TMailCallTime* Call = Line->CallTime;
        if (Line->Deadline) Line->Late = Now >= Line->Deadline;
        else Line->Slow = Call && Call->Deadline && Now >= Call->Deadline;
        if (Line->Late || Line->Slow) return false;
        if (Ready > 0) return true;
        if (Looked && Now - Quiet >= MailConnection::SilenceTime) {
            Line->Silent = true;
            if (Line->LoggedOn && Line->CallTime) Line->CallTime->Stalled = true;
            return false;
        }
        if (!Looked) Quiet = Now;
        Looked = true;
    }
}

ssize_t Receive(TLine* Line, void* Buffer, size_t Size) {
    if (!AwaitServer(Line)) return -1;
    for (;;) {
        if (!Line->Session) {
            const ssize_t Got = ::recv(Line->Socket, Buffer, Size, 0);
            if (Got < 0 && errno == EINTR) continue;
            return Got;
        }
        const ssize_t Got = gnutls_record_recv(Line->Session, Buffer, Size);
        if (Got == GNUTLS_E_INTERRUPTED) continue;
        // GnuTLS answers "again" after a message of its own (a TLS 1.3 session ticket) as well
        // as after a time-out: wait for more, within the times.
        if (Got == GNUTLS_E_AGAIN && AwaitServer(Line)) continue;
        return Got < 0 ? -1 : Got;
    }
}

// Reads what the server sent, within MaxReply bytes for each reply and within the time of the
// transfer running: past either the stream breaks for good (and remembers why), so a server that
// sends more than it announced, or sends it ever so slowly, costs no more memory or time.
ssize_t LineRead(mailstream_low* Low, void* Buffer, size_t Size) {
    TLine* Line = LineOf(Low);
    if (Line->Overrun || Line->Received >= MailConnection::MaxReply) {
        Line->Overrun = true;
        return -1;
    }
    if (Line->Late || (Line->Deadline && Line->Ticks() >= Line->Deadline)) {
        Line->Late = true;
        return -1;
    }
    if (Line->Slow || Line->Silent) return -1;
    const ssize_t Got =
        Receive(Line, Buffer, static_cast<size_t>(std::min<uint64_t>(Size, MailConnection::MaxReply - Line->Received)));
    // A connection the server closed is a broken one: libetpan reads the end of a stream (0) in
    // the middle of a multi-line reply as an empty line and waits for the next for ever.
    if (Got <= 0) return -1;
    Line->Received += static_cast<uint64_t>(Got);
    return Got;
}

// Writes a command: the reply read next is counted from nothing.
ssize_t LineWrite(mailstream_low* Low, const void* Buffer, size_t Size) {
    TLine* Line = LineOf(Low);
    Line->Received = 0;
    for (;;) {
        if (!Line->Session) {
            const ssize_t Sent = ::send(Line->Socket, Buffer, Size, MSG_NOSIGNAL);
            if (Sent < 0 && errno == EINTR) continue;
            return Sent;
        }
        const ssize_t Sent = gnutls_record_send(Line->Session, Buffer, Size);
        if (Sent == GNUTLS_E_INTERRUPTED) continue;
        if (Sent == GNUTLS_E_AGAIN && AwaitWriting(Line->Socket)) continue;
        return Sent < 0 ? -1 : Sent;
    }
}

void CloseLine(TLine* Line) {
    if (Line->Session) {
        gnutls_deinit(Line->Session);
        Line->Session = nullptr;
    }
    if (Line->Credentials) {
        gnutls_certificate_free_credentials(Line->Credentials);
        Line->Credentials = nullptr;
    }
    if (Line->Socket >= 0) {
        if (Line->Cancel) Line->Cancel->Remove(Line->Socket);
        ::close(Line->Socket);
        Line->Socket = -1;
    }
}

int LineClose(mailstream_low* Low) {
    CloseLine(LineOf(Low));
    return 0;
}

int LineSocket(mailstream_low* Low) {
    return LineOf(Low)->Socket;
}

void LineFree(mailstream_low* Low) {
    TLine* Line = LineOf(Low);
    CloseLine(Line);
    delete Line;
    free(Low);
}

void LineCancel(mailstream_low* Low) {
    if (LineOf(Low)->Socket >= 0) ::shutdown(LineOf(Low)->Socket, SHUT_RDWR);
}

using namespace StreamDriverParts;
mailstream_low_driver LineDriver = {LineRead, LineWrite, LineClose, LineSocket, LineFree, LineCancel,
                                    NoCancel, NoChain,   NoIdle,    NoIdle,     NoIdle};

bool IsAddress(const std::string& Host) {
    unsigned char Bytes[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, Host.c_str(), Bytes) == 1 || ::inet_pton(AF_INET6, Host.c_str(), Bytes) == 1;
}

// Why the handshake of Line failed, in words.
std::string HandshakeFailure(TLine* Line, int Error) {
    const std::string Start = "A private connection to " + Line->Host + " cannot be made: ";
    if (Error != GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) return Start + MailReasons::TlsFailure(Error) + ".";
    const std::string Detail = MailReasons::Untrusted(gnutls_session_get_verify_cert_status(Line->Session));
    return "The mail server " + Line->Host + " showed a certificate that cannot be trusted (" + Detail + ").";
}

// GnuTLS's writing: a connection the server (or Cancel) closed must not end the program with
// SIGPIPE.
ssize_t Push(gnutls_transport_ptr_t Socket, const void* Data, size_t Size) {
    return ::send(static_cast<int>(reinterpret_cast<intptr_t>(Socket)), Data, Size, MSG_NOSIGNAL);
}

// The system's authorities read once beforehand (MailModuleLoadSystemTrust), shared by every
// connection that trusts the system's store; null: each connection reads them itself.
gnutls_certificate_credentials_t SystemTrust = nullptr;

// New credentials in Credentials trusting Authorities (PEM text), or the system's store when
// empty; false with the reason.
bool Trust(const std::string& Authorities, gnutls_certificate_credentials_t& Credentials, std::string& Why) {
    if (gnutls_certificate_allocate_credentials(&Credentials) < 0) {
        Why = "TLS cannot be started.";
        return false;
    }
    const gnutls_datum_t Pem{reinterpret_cast<unsigned char*>(const_cast<char*>(Authorities.data())),
                             static_cast<unsigned>(Authorities.size())};
    const int Trusted = Authorities.empty()
                            ? gnutls_certificate_set_x509_system_trust(Credentials)
                            : gnutls_certificate_set_x509_trust_mem(Credentials, &Pem, GNUTLS_X509_FMT_PEM);
    if (Trusted <= 0) Why = "No trusted certificate authorities can be read, so no server can be trusted.";
    return Trusted > 0;
}

// Makes Line private over TLS: the certificate must chain up to a trusted authority and name
// the host. False with the reason.
bool Handshake(TLine* Line, std::string& Why) {
    gnutls_certificate_credentials_t Credentials = Line->Authorities.empty() ? SystemTrust : nullptr;
    if (!Credentials) {
        if (!Trust(Line->Authorities, Line->Credentials, Why)) return false;
        Credentials = Line->Credentials;
    }
    if (gnutls_init(&Line->Session, GNUTLS_CLIENT) < 0 || gnutls_set_default_priority(Line->Session) < 0 ||
        gnutls_credentials_set(Line->Session, GNUTLS_CRD_CERTIFICATE, Credentials) < 0) {
        Why = "TLS cannot be started.";
        return false;
    }
    if (!IsAddress(Line->Host))
        gnutls_server_name_set(Line->Session, GNUTLS_NAME_DNS, Line->Host.data(), Line->Host.size());
    gnutls_session_set_verify_cert(Line->Session, Line->Host.c_str(), 0);
    gnutls_transport_set_int(Line->Session, Line->Socket);
    gnutls_transport_set_push_function(Line->Session, Push);
    gnutls_handshake_set_timeout(Line->Session, TransferSeconds * 1000);
    int Result;
    do
        Result = gnutls_handshake(Line->Session);
    while (Result < 0 && !gnutls_error_is_fatal(Result));
    if (Result < 0) {
        Why =
            Line->Cancel && Line->Cancel->Requested() ? IMailClient::Stopped : HandshakeFailure(Line, Result);
        return false;
    }
    return true;
}

// A check over the stream of a connection: it owns that stream.
struct TChecked {
    mailstream_low* Inner = nullptr;
    std::unique_ptr<TReplyCheck> Check;
    bool Broken = false;
};

TChecked* CheckedOf(mailstream_low* Low) {
    return static_cast<TChecked*>(Low->data);
}

ssize_t CheckedRead(mailstream_low* Low, void* Buffer, size_t Size) {
    TChecked* Checked = CheckedOf(Low);
    if (Checked->Broken) return -1;
    const ssize_t Got = mailstream_low_read(Checked->Inner, Buffer, Size);
    if (Got > 0 && !Checked->Check->Read(static_cast<const char*>(Buffer), static_cast<size_t>(Got)))
        Checked->Broken = true;
    return Checked->Broken ? -1 : Got;
}

ssize_t CheckedWrite(mailstream_low* Low, const void* Buffer, size_t Size) {
    return mailstream_low_write(CheckedOf(Low)->Inner, Buffer, Size);
}

int CheckedClose(mailstream_low* Low) {
    return mailstream_low_close(CheckedOf(Low)->Inner);
}

int CheckedSocket(mailstream_low* Low) {
    return mailstream_low_get_fd(CheckedOf(Low)->Inner);
}

void CheckedFree(mailstream_low* Low) {
    TChecked* Checked = CheckedOf(Low);
    mailstream_low_free(Checked->Inner);
    delete Checked;
    free(Low);
}

void CheckedCancel(mailstream_low* Low) {
    mailstream_low_cancel(CheckedOf(Low)->Inner);
}

mailstream_low_driver CheckedDriver = {CheckedRead, CheckedWrite, CheckedClose, CheckedSocket, CheckedFree, CheckedCancel,
                                       NoCancel,    NoChain,      NoIdle,       NoIdle,        NoIdle};

// The line under Stream, beneath a check; null when Stream is none of ours.
TLine* LineOfStream(mailstream* Stream) {
    mailstream_low* Low = Stream ? mailstream_get_low(Stream) : nullptr;
    if (Low && Low->driver == &CheckedDriver) Low = CheckedOf(Low)->Inner;
    return Low && Low->driver == &LineDriver ? LineOf(Low) : nullptr;
}

// A stream over a socket connected to Peer's server by the module's host, private from the
// start when Private.
mailstream* Dialled(const TMailPeer& Peer, bool Private, std::string& Why) {
    const int Socket = MailHost::Connect(Peer.Server, Why);
    if (Socket < 0) return nullptr;
    if (Peer.Cancel) Peer.Cancel->Add(Socket);
    auto* Line = new TLine{Socket, Peer.Server.Host, Peer.Authorities, Peer.Cancel};
    Line->Ticks = Peer.Ticks;
    Line->CallTime = Peer.CallTime;
    Line->Looked = RealNow();
    mailstream_low* Low = mailstream_low_new(Line, &LineDriver);
    if (!Low) {
        CloseLine(Line);
        delete Line;
        Why = "Out of memory.";
        return nullptr;
    }
    if (Private && !Handshake(Line, Why)) {
        mailstream_low_free(Low);
        return nullptr;
    }
    mailstream* Stream = mailstream_new(Low, 64 * 1024);
    if (!Stream) {
        mailstream_low_free(Low);
        Why = "Out of memory.";
    }
    return Stream;
}

} // namespace

namespace MailConnection {

bool PutCheck(mailstream* Stream, std::unique_ptr<TReplyCheck> Check) {
    auto* Checked = new TChecked{mailstream_get_low(Stream), std::move(Check)};
    mailstream_low* Low = mailstream_low_new(Checked, &CheckedDriver);
    if (!Low) {
        delete Checked;
        return false;
    }
    mailstream_set_low(Stream, Low);
    return true;
}

bool TakeCheck(mailstream* Stream) {
    mailstream_low* Low = mailstream_get_low(Stream);
    if (!Low || Low->driver != &CheckedDriver) return false;
    TChecked* Checked = CheckedOf(Low);
    const bool Broken = Checked->Broken;
    mailstream_set_low(Stream, Checked->Inner);
    delete Checked;
    free(Low);
    return Broken;
}

mailstream* Open(const TMailPeer& Peer, bool Private, std::string& Why, std::unique_ptr<TReplyCheck> Check) {
    mailstream* Stream = Peer.Connect ? Peer.Connect() : Dialled(Peer, Private, Why);
    if (Stream && Check && !PutCheck(Stream, std::move(Check))) {
        mailstream_close(Stream);
        Stream = nullptr;
        Why = "Out of memory.";
    } else if (!Stream && Why.empty()) {
        Why = "Cannot connect to the mail server " + Peer.Server.Host + ".";
    }
    return Stream;
}


bool StartTls(mailstream* Stream, std::string& Why) {
    TLine* Line = LineOfStream(Stream);
    if (!Line) {
        Why = "TLS cannot be started.";
        return false;
    }
    return Handshake(Line, Why);
}

void LimitTime(mailstream* Stream, TTransferLimit& Limit, uint64_t Size) {
    MailSteps::Begin(TMailStep::Transfer, Size);
    TLine* Line = LineOfStream(Stream);
    if (!Line || !Line->Ticks) return;
    if (!Limit.Deadline) {
        Limit.Allowed = TransferTime(Size);
        Limit.Deadline = Line->Ticks() + Limit.Allowed;
        // The call's time grows by the transfer's, as the program's limit of it does.
        if (Line->CallTime && Line->CallTime->Deadline) {
            Line->CallTime->Allowed += Limit.Allowed;
            Line->CallTime->Deadline += Limit.Allowed;
        }
    }
    Line->Allowed = Limit.Allowed;
    Line->Deadline = Limit.Deadline;
}

void Unlimit(mailstream* Stream) {
    if (TLine* Line = LineOfStream(Stream)) Line->Deadline = 0;
}

void LoggedOn(mailstream* Stream) {
    if (TLine* Line = LineOfStream(Stream)) Line->LoggedOn = true;
}

std::string Cut(mailstream* Stream) {
    const TLine* Line = LineOfStream(Stream);
    if (!Line) return {};
    mailstream_low* Low = mailstream_get_low(Stream);
    const bool Refused = Low->driver == &CheckedDriver && CheckedOf(Low)->Check->Overran();
    if (Line->Overrun || Refused) return MailReasons::Overrun();
    if (Line->Late) return MailReasons::Late(Line->Allowed);
    if (Line->Slow) return MailReasons::Late(Line->CallTime->Allowed);
    if (!Line->Silent) return {};
    return Line->LoggedOn ? MailReasons::Stalled() : MailReasons::Silent();
}

} // namespace MailConnection

extern "C" __attribute__((visibility("default"))) void MailModuleLoadSystemTrust() {
    std::string Ignored; // a store that cannot be read is said at the first connection
    gnutls_certificate_credentials_t Credentials = nullptr;
    if (!SystemTrust && Trust({}, Credentials, Ignored)) SystemTrust = Credentials;
    else if (Credentials) gnutls_certificate_free_credentials(Credentials);
}
