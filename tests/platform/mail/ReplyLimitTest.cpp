// A server that announces a small message and then sends without end is cut off after
// MaxMessageSize and a little more, on every protocol: the client never reads, or holds, what
// the server sends past that.
#include "MailTestSupport.h"

#include <QProcess>

using MailTestSupport::TMailTest;

namespace {

// A lying server with implicit TLS: POP3 lists the message as 100 bytes, IMAP gives its size as
// 100 bytes; asked for the text, either sends Flood bytes, then prints how many it could send.
constexpr char LyingServer[] = R"PY(
import socket, ssl, sys
protocol, cert, key, flood = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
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

class ReplyLimitTest : public TMailTest, public ::testing::WithParamInterface<TLyingCase> {};

TEST_P(ReplyLimitTest, AServerSendingPastItsWordIsCutOff) {
    const TLyingCase& Case = GetParam();
    const uint64_t Flood = uint64_t(400) << 20;
    QProcess Server;
    Server.start("/usr/bin/python3",
                 {"-c", LyingServer, Case.Protocol == TMailProtocol::Pop3 ? "pop3" : "imap",
                  QString::fromStdString(Mail->Folder() + "/server.pem"),
                  QString::fromStdString(Mail->Folder() + "/server.key"), QString::number(Flood)});
    ASSERT_TRUE(Server.waitForStarted(10000));
    // The server's next line of output, once whole.
    auto NextLine = [&Server] {
        while (!Server.canReadLine() && Server.waitForReadyRead(60000)) {
        }
        return Server.readLine().trimmed();
    };
    const int Port = NextLine().toInt();
    ASSERT_GT(Port, 0) << Server.readAllStandardError().toStdString();

    TMailAccount Account = Mail->Account(Case.Protocol);
    Account.Incoming.Port = static_cast<uint16_t>(Port);
    auto Client = this->Client(Account);
    TMailMessage Message;
    TMailStatus Status = Client->Fetch(Case.Uid, Folder(), Message);
    Client.reset();
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find("MB"), std::string::npos) << Status.Reason;

    // What the server could send before the client let go: the reply's limit and what the
    // connection's buffers hold, far from all it had.
    const uint64_t Sent = NextLine().toULongLong();
    EXPECT_GT(Sent, IMailClient::MaxMessageSize);
    EXPECT_LT(Sent, IMailClient::MaxMessageSize * 3 / 2) << "the client read on past its limit";
    Server.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Protocols, ReplyLimitTest,
                         ::testing::Values(TLyingCase{"Pop3", TMailProtocol::Pop3, "lie"},
                                           TLyingCase{"Imap", TMailProtocol::Imap, "7"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
