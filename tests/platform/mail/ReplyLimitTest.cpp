// A server that announces a small message and then sends without end is cut off after
// MaxMessageSize and a little more, on every protocol: the client never reads, or holds, what
// the server sends past that. One that sends it a byte at a time is cut off once the time the
// message's size allows has passed.
#include "MailTestSupport.h"

#include "rtl/Clock.h"

#include <QProcess>

#include <atomic>

using MailTestSupport::TMailTest;

namespace {

// A lying server with implicit TLS: POP3 lists the message as 100 bytes, IMAP gives its size as
// 100 bytes; asked for the text, either sends Flood bytes (lines of "x", a byte at a time when
// trickling), then prints how many it could send.
constexpr char LyingServer[] = R"PY(
import socket, ssl, sys
protocol, cert, key, flood = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
trickle = sys.argv[5] == "trickle"
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(1)
print(listener.getsockname()[1], flush=True)
connection, _ = listener.accept()
tls = context.wrap_socket(connection, server_side=True)
lines = tls.makefile("rb")
sent = 0
def pour(ending):
    global sent
    chunk = (b"x" * 998 + b"\r\n") * 64
    try:
        if trickle:
            text = (b"x" * 38 + b"\r\n") * (flood // 40)
            for at in range(len(text)):
                tls.sendall(text[at:at + 1])
                sent += 1
        while sent < flood:
            tls.sendall(chunk)
            sent += len(chunk)
        tls.sendall(ending)
    except OSError:
        pass
def serve_pop3():
    tls.sendall(b"+OK ready\r\n")
    for line in lines:
        command = (line.split() or [b""])[0].upper()
        if command == b"LIST":
            tls.sendall(b"+OK\r\n1 100\r\n.\r\n")
        elif command == b"UIDL":
            tls.sendall(b"+OK\r\n1 lie\r\n.\r\n")
        elif command == b"TOP":
            tls.sendall(b"+OK\r\n")
            return pour(b".\r\n")
        elif command == b"QUIT":
            return tls.sendall(b"+OK bye\r\n")
        else:
            tls.sendall(b"+OK\r\n")
def serve_imap():
    tls.sendall(b"* OK [CAPABILITY IMAP4rev1] ready\r\n")
    for line in lines:
        words = line.split()
        if len(words) < 2:
            continue
        tag, command = words[0], words[1].upper()
        if command == b"SELECT":
            tls.sendall(b"* 1 EXISTS\r\n* FLAGS ()\r\n* OK [UIDVALIDITY 1] v\r\n" + tag + b" OK [READ-WRITE] done\r\n")
        elif command == b"UID" and b"BODY" in line.upper():
            tls.sendall(b"* 1 FETCH (UID 7 BODY[] {%d}\r\n" % flood)
            return pour(b")\r\n" + tag + b" OK done\r\n")
        elif command == b"UID":
            tls.sendall(b"* 1 FETCH (UID 7 FLAGS () RFC822.SIZE 100)\r\n" + tag + b" OK done\r\n")
        elif command == b"LOGOUT":
            return tls.sendall(b"* BYE bye\r\n" + tag + b" OK done\r\n")
        else:
            tls.sendall(tag + b" OK done\r\n")
try:
    serve_pop3() if protocol == "pop3" else serve_imap()
except OSError:
    pass
print(sent, flush=True)
)PY";

struct TLyingCase {
    const char* Name;
    TMailProtocol Protocol;
    const char* Uid;
};

class ReplyLimitTest : public TMailTest, public ::testing::WithParamInterface<TLyingCase> {
protected:
    // Starts the lying server sending Flood bytes (trickling them when Trickle); false when it
    // does not run.
    bool StartServer(uint64_t Flood, bool Trickle) {
        Server.start("/usr/bin/python3",
                     {"-c", LyingServer, GetParam().Protocol == TMailProtocol::Pop3 ? "pop3" : "imap",
                      QString::fromStdString(Mail->Folder() + "/server.pem"),
                      QString::fromStdString(Mail->Folder() + "/server.key"), QString::number(Flood),
                      Trickle ? "trickle" : "pour"});
        const int Port = Server.waitForStarted(10000) ? NextLine().toInt() : 0;
        Account = Mail->Account(GetParam().Protocol);
        Account.Incoming.Port = static_cast<uint16_t>(Port);
        return Port > 0;
    }
    // The server's next line of output, once whole.
    QByteArray NextLine() {
        while (!Server.canReadLine() && Server.waitForReadyRead(60000)) {
        }
        return Server.readLine().trimmed();
    }
    // Fetches the lying server's message.
    TMailStatus Fetch() {
        auto Client = this->Client(Account);
        TMailMessage Message;
        return Client->Fetch(GetParam().Uid, Folder(), Message);
    }

    QProcess Server;
    TMailAccount Account;
};

TEST_P(ReplyLimitTest, AServerSendingPastItsWordIsCutOff) {
    const uint64_t Flood = uint64_t(400) << 20;
    ASSERT_TRUE(StartServer(Flood, false)) << Server.readAllStandardError().toStdString();
    TMailStatus Status = Fetch();
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find("MB"), std::string::npos) << Status.Reason;

    // What the server could send before the client let go: the reply's limit and what the
    // connection's buffers hold, far from all it had.
    const uint64_t Sent = NextLine().toULongLong();
    EXPECT_GT(Sent, IMailClient::MaxMessageSize);
    EXPECT_LT(Sent, IMailClient::MaxMessageSize * 3 / 2) << "the client read on past its limit";
    Server.waitForFinished(10000);
}

// A clock on which each reading comes 59 seconds after the one before: a server that sends its
// message a byte at a time is, to the client, one that sends a byte every 59 seconds, always
// just within the wait for the next byte.
class TCrawlingClock : public TClock {
public:
    TCrawlingClock() : FBefore(SetClock(this)) {}
    ~TCrawlingClock() override { SetClock(FBefore); }
    uint64_t Ticks() const override { return FTicks += 59000; }
    TDateTime Now() const override { return RealClock().Now(); }

private:
    const TClock* FBefore;
    mutable std::atomic<uint64_t> FTicks{1000};
};

TEST_P(ReplyLimitTest, AServerTricklingItsMessageIsCutOffWhenItsTimeIsUp) {
    ASSERT_TRUE(StartServer(400, true)) << Server.readAllStandardError().toStdString();
    TMailStatus Status;
    {
        const TCrawlingClock Clock;
        Status = Fetch();
    }
    EXPECT_FALSE(Status.Ok);
    // A message of 100 bytes, as the server declared it, has two minutes.
    EXPECT_NE(Status.Reason.find("did not end within 2 minutes"), std::string::npos) << Status.Reason;
    Server.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Protocols, ReplyLimitTest,
                         ::testing::Values(TLyingCase{"Pop3", TMailProtocol::Pop3, "lie"},
                                           TLyingCase{"Imap", TMailProtocol::Imap, "7"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
