// A server that closes the connection in the middle of a reply (with TLS's own closing words)
// ends the call at once as a broken connection: the client does not wait for the rest for ever.
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"

#include <QProcess>

using MailTestSupport::TMailTest;

namespace {

// A POP3 server with implicit TLS that answers LIST with the start of a listing and closes.
constexpr char ClosingServer[] = R"PY(
import socket, ssl, sys
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
while True:
    connection, _ = listener.accept()
    tls = None
    try:
        tls = context.wrap_socket(connection, server_side=True)
        tls.sendall(b"+OK ready\r\n")
        for line in tls.makefile("rb"):
            command = (line.split() or [b""])[0].upper()
            if command == b"LIST":
                tls.sendall(b"+OK 2 messages\r\n1 100\r\n")
                tls = tls.unwrap()
                break
            tls.sendall(b"+OK\r\n")
    except (OSError, ValueError):
        pass
    finally:
        (tls or connection).close()
)PY";

class ClosedConnectionTest : public TMailTest {
protected:
    void TearDown() override {
        MailReader::SetLimits(Before);
        TMailTest::TearDown();
    }
    MailReader::TLimits Before = MailReader::Limits();
};

TEST_F(ClosedConnectionTest, EndsTheListingAsBroken) {
    QProcess Server;
    Server.start("/usr/bin/python3", {"-c", ClosingServer, QString::fromStdString(Mail->Folder() + "/server.pem"),
                                      QString::fromStdString(Mail->Folder() + "/server.key")});
    ASSERT_TRUE(Server.waitForStarted(10000));
    while (!Server.canReadLine() && Server.waitForReadyRead(60000)) {
    }
    const int Port = Server.readLine().trimmed().toInt();
    ASSERT_GT(Port, 0) << Server.readAllStandardError().toStdString();
    // A call still waiting after this long would wait for ever.
    MailReader::TLimits Limits = Before;
    Limits.CallTime = 20000;
    MailReader::SetLimits(Limits);

    TMailAccount Account = Mail->Account(TMailProtocol::Pop3);
    Account.Incoming.Port = static_cast<uint16_t>(Port);
    auto Client = this->Client(Account);
    std::vector<TMailEnvelope> Envelopes;
    const TMailStatus Status = Client->Envelopes(Envelopes);
    EXPECT_FALSE(Status.Ok);
    EXPECT_EQ(Status.ReaderEnd, TReaderEnd::None) << Status.Reason;
    EXPECT_NE(Status.Reason.find("broke"), std::string::npos) << Status.Reason;
    EXPECT_TRUE(Envelopes.empty());
    Server.kill();
    Server.waitForFinished(5000);
}

} // namespace
