// A server that announces a small message and then sends without end is cut off after
// MaxMessageSize and a little more, on every protocol: the client never reads, or holds, what
// the server sends past that. One that sends it a byte at a time is cut off once the time the
// message's size allows has passed. A server that says nothing, or sends its listing too slowly,
// is told as such.
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"
#include "rtl/Clock.h"

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cstdint>

using MailTestSupport::TMailTest;

namespace {

// A lying server with implicit TLS: POP3 lists the message as 100 bytes, IMAP gives its size as
// 100 bytes; asked for the text, either sends Flood bytes (lines of "x", a byte at a time when
// trickling), then prints how many it could send. It serves a connection for each of its ways
// (comma-separated: "trickle,pour" pours the message at once to a second connection). "silent"
// makes the connection private and says nothing; "stall" answers the log-on and then nothing;
// "slow-list" sends its listing a byte every 100 ms.
constexpr char LyingServer[] = R"PY(
import socket, ssl, sys, time
protocol, cert, key, flood = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(2)
print(listener.getsockname()[1], flush=True)
def pour(tls, trickle, ending):
    sent = 0
    chunk = (b"x" * 998 + b"\r\n") * 64
    try:
        if trickle:
            text = (b"x" * 38 + b"\r\n") * (flood // 40)
            for at in range(len(text)):
                tls.sendall(text[at:at + 1])
                sent += 1
        while sent < flood:
            piece = chunk[:flood - sent]
            tls.sendall(piece)
            sent += len(piece)
        tls.sendall(ending)
    except OSError:
        pass
    return sent
def crawl(tls, text):
    try:
        for at in range(len(text)):
            tls.sendall(text[at:at + 1])
            time.sleep(0.1)
    except OSError:
        pass
    return 0
def stall(lines):
    for line in lines:
        pass
    return 0
def serve_pop3(tls, lines, trickle):
    tls.sendall(b"+OK ready\r\n")
    for line in lines:
        command = (line.split() or [b""])[0].upper()
        if command == b"LIST" and way == "stall":
            return stall(lines)
        if command == b"LIST" and way == "slow-list":
            return crawl(tls, b"+OK\r\n" + b"".join(b"%d 100\r\n" % n for n in range(1, 10000)))
        if command == b"LIST":
            tls.sendall(b"+OK\r\n1 100\r\n.\r\n")
        elif command == b"UIDL":
            tls.sendall(b"+OK\r\n1 lie\r\n.\r\n")
        elif command == b"TOP":
            tls.sendall(b"+OK\r\n")
            return pour(tls, trickle, b".\r\n")
        elif command == b"QUIT":
            return tls.sendall(b"+OK bye\r\n")
        else:
            tls.sendall(b"+OK\r\n")
def serve_imap(tls, lines, trickle):
    tls.sendall(b"* OK [CAPABILITY IMAP4rev1] ready\r\n")
    for line in lines:
        words = line.split()
        if len(words) < 2:
            continue
        tag, command = words[0], words[1].upper()
        if command == b"NOOP" and way == "stall":
            return stall(lines)
        if command == b"FETCH" and way == "slow-list":
            return crawl(tls, b"".join(b"* %d FETCH (UID %d FLAGS () RFC822.SIZE 100)\r\n" % (n, n) for n in range(1, 10000)))
        if command == b"SELECT":
            tls.sendall(b"* 1 EXISTS\r\n* FLAGS ()\r\n* OK [UIDVALIDITY 1] v\r\n" + tag + b" OK [READ-WRITE] done\r\n")
        elif command == b"UID" and b"BODY" in line.upper():
            tls.sendall(b"* 1 FETCH (UID 7 BODY[] {%d}\r\n" % flood)
            return pour(tls, trickle, b")\r\n" + tag + b" OK done\r\n")
        elif command == b"UID":
            tls.sendall(b"* 1 FETCH (UID 7 FLAGS () RFC822.SIZE 100)\r\n" + tag + b" OK done\r\n")
        elif command == b"LOGOUT":
            return tls.sendall(b"* BYE bye\r\n" + tag + b" OK done\r\n")
        else:
            tls.sendall(tag + b" OK done\r\n")
for way in sys.argv[5].split(","):
    sent = 0
    try:
        connection, _ = listener.accept()
        tls = context.wrap_socket(connection, server_side=True)
        if way == "silent":
            while tls.recv(1024):
                pass
            raise OSError()
        serve = serve_pop3 if protocol == "pop3" else serve_imap
        sent = serve(tls, tls.makefile("rb"), way == "trickle")
    except OSError:
        pass
    print(sent or 0, flush=True)
)PY";

struct TLyingCase {
    const char* Name;
    TMailProtocol Protocol;
    const char* Uid;
};

class ReplyLimitTest : public TMailTest, public ::testing::WithParamInterface<TLyingCase> {
protected:
    // Starts the lying server sending Flood bytes in each of its Ways ("pour", "trickle", ...);
    // false when it does not run.
    bool StartServer(uint64_t Flood, const QString& Ways) {
        Server.start("/usr/bin/python3",
                     {"-c", LyingServer, GetParam().Protocol == TMailProtocol::Pop3 ? "pop3" : "imap",
                      QString::fromStdString(Mail->Folder() + "/server.pem"),
                      QString::fromStdString(Mail->Folder() + "/server.key"), QString::number(Flood), Ways});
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
    ASSERT_TRUE(StartServer(Flood, "pour")) << Server.readAllStandardError().toStdString();
    TMailStatus Status = Fetch();
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find("MB"), std::string::npos) << Status.Reason;

    // What the server could send before the client let go: the reply's limit and what the
    // connection's buffers hold, far from all it had. An IMAP server announces its flood as a
    // literal's size, which is refused before any of it is read.
    const uint64_t Sent = NextLine().toULongLong();
    if (GetParam().Protocol == TMailProtocol::Pop3) {
        EXPECT_GT(Sent, IMailClient::MaxMessageSize);
    }
    EXPECT_LT(Sent, IMailClient::MaxMessageSize * 3 / 2) << "the client read on past its limit";
    Server.waitForFinished(10000);
}

// A clock on which each reading comes 59 seconds after the one before: a server that sends its
// message a byte at a time is, to the client, one that sends a byte every 59 seconds, always
// just within the wait for the next byte. It stands once it reads Until.
class TCrawlingClock : public TClock {
public:
    explicit TCrawlingClock(uint64_t Until = UINT64_MAX) : FBefore(SetClock(this)), FUntil(Until) {}
    ~TCrawlingClock() override { SetClock(FBefore); }
    uint64_t Ticks() const override {
        uint64_t Now = FTicks.load();
        while (Now < FUntil && !FTicks.compare_exchange_weak(Now, std::min(Now + 59000, FUntil))) {
        }
        return FTicks.load();
    }
    TDateTime Now() const override { return RealClock().Now(); }

private:
    const TClock* FBefore;
    const uint64_t FUntil;
    mutable std::atomic<uint64_t> FTicks{1000};
};

TEST_P(ReplyLimitTest, AServerTricklingItsMessageIsCutOffWhenItsTimeIsUp) {
    ASSERT_TRUE(StartServer(400, "trickle")) << Server.readAllStandardError().toStdString();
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

// A fetch cut off on a connection held from before runs once more on a new one (as after a
// server ended an idle session), but within the time its message had from the first try, not a
// time of its own: the second connection pours the message at once, yet the message's two
// minutes have passed. The clock crawls for five minutes (the log-on's and the fetch's starts read
// it too) and then stands, so a try with a time of its own would end in time.
TEST_P(ReplyLimitTest, ATryOnANewConnectionHasNoTimeOfItsOwn) {
    ASSERT_TRUE(StartServer(400, "trickle,pour")) << Server.readAllStandardError().toStdString();
    TMailStatus Status;
    {
        const TCrawlingClock Clock(1000 + 5 * 60000);
        auto Client = this->Client(Account);
        ASSERT_TRUE(Client->LogOn().Ok);
        TMailMessage Message;
        Status = Client->Fetch(GetParam().Uid, Folder(), Message);
    }
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find("did not end within 2 minutes"), std::string::npos) << Status.Reason;
    // The server ends once it served both connections: the fetch did run once more.
    EXPECT_TRUE(Server.waitForFinished(10000)) << "no second try";
}

// A clock that runs fifty times as fast as the real one: a minute passes in 1.2 seconds.
class TFastClock : public TClock {
public:
    TFastClock() : FBefore(SetClock(this)), FStart(RealClock().Ticks()) {}
    ~TFastClock() override { SetClock(FBefore); }
    uint64_t Ticks() const override { return FStart + (RealClock().Ticks() - FStart) * 50; }
    TDateTime Now() const override { return RealClock().Now(); }

private:
    const TClock* FBefore;
    const uint64_t FStart;
};

// A server that makes the connection private and then says nothing is told as silent for the
// minute a wait lasts, not as a broken connection; one that answers the log-on and then nothing
// as one that stopped answering (not tried again on a new connection, whose greeting's silence
// would be told instead); one that sends its listing a byte every few seconds as too slow for
// the four minutes a call gives it, before the program's own limit of the call ends the reader.
// Held: the client logs on and then lists, as the e-mail window does; over POP3 the listing
// logs on anew (a connection more), and a try on a new connection would meet a silent greeting.
TEST_P(ReplyLimitTest, AServerSilentOrTooSlowIsToldSo) {
    const struct {
        const char* Way;
        bool Held;
        const char* Told;
    } Cases[] = {
        {"silent", false, "The server did not answer within 1 minute, so the connection was closed."},
        {"stall", true,
         "The mail server stopped answering after logging on: it sent nothing for 1 minute, so the connection was "
         "closed."},
        {"slow-list", false,
         "The server sent so slowly that its answer did not end within 4 minutes, so the connection was closed."},
    };
    // The program's own limit of a call, in real time, long past the server's times here (the
    // fixture puts the limits back).
    MailReader::TLimits Limits = MailReader::Limits();
    Limits.CallTime = 30000;
    MailReader::SetLimits(Limits);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Way);
        const bool Pop3 = GetParam().Protocol == TMailProtocol::Pop3;
        const QString Ways = C.Held ? QString(Pop3 ? "log-on,%1,silent" : "%1,silent").arg(C.Way) : C.Way;
        ASSERT_TRUE(StartServer(0, Ways)) << Server.readAllStandardError().toStdString();
        TMailStatus Status;
        std::vector<TMailEnvelope> Envelopes;
        {
            const TFastClock Clock;
            auto Client = this->Client(Account);
            if (C.Held) Status = Client->LogOn();
            if (Status) Status = Client->Envelopes(Envelopes);
        }
        EXPECT_FALSE(Status.Ok);
        EXPECT_EQ(Status.ReaderEnd, TReaderEnd::None) << Status.Reason;
        EXPECT_NE(Status.Reason.find(C.Told), std::string::npos) << Status.Reason;
        EXPECT_EQ(Status.Reason.find("broke"), std::string::npos) << Status.Reason;
        Server.kill();
        Server.waitForFinished(10000);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, ReplyLimitTest,
                         ::testing::Values(TLyingCase{"Pop3", TMailProtocol::Pop3, "lie"},
                                           TLyingCase{"Imap", TMailProtocol::Imap, "7"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
