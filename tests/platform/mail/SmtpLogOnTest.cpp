// The SMTP greeting and log-on the module writes itself (SmtpCommands.h): an SMTP server of the
// test's own (aiosmtpd, implicit TLS with the tests' authority) that offers the mechanisms a case
// names reports the name the client greeted it with and the mechanism it logged on by.
#include "MailTestSupport.h"

#include "platform/mail/MailModule.h"

#include <QProcess>

namespace {

using MailTestSupport::TMailTest;

constexpr char LogOnServerScript[] = R"PY(
import socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult
cert, key, user, password, excluded = sys.argv[1:6]
probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()

class Accept:
    async def handle_DATA(self, server, session, envelope):
        return "250 2.0.0 accepted"

def check(server, session, envelope, mechanism, data):
    ok = data.login == user.encode() and data.password == password.encode()
    print("logon", mechanism, session.host_name, "ok" if ok else "refused", flush=True)
    return AuthResult(success=ok, handled=False)

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
Controller(Accept(), hostname="127.0.0.1", port=port, ssl_context=context, authenticator=check,
           auth_required=True, auth_require_tls=False,
           auth_exclude_mechanism=[m for m in excluded.split(",") if m]).start()
print(port, flush=True)
while True:
    time.sleep(60)
)PY";

struct TLogOnCase {
    const char* Name;
    const char* Excluded; // the mechanisms the server does not offer, by commas
    const char* Used;     // the mechanism the client must log on by
};

class SmtpLogOnTest : public TMailTest, public ::testing::WithParamInterface<TLogOnCase> {
protected:
    void TearDown() override {
        Server.kill();
        Server.waitForFinished(10000);
        TMailTest::TearDown();
    }
    // Starts the server; its port, 0 when it does not run.
    int Start(const char* Excluded) {
        Server.start("/usr/bin/python3", {"-c", LogOnServerScript, QString::fromStdString(Mail->Folder() + "/server.pem"),
                                          QString::fromStdString(Mail->Folder() + "/server.key"),
                                          MailTest::TMailServers::User, MailTest::TMailServers::Password, Excluded});
        if (!Server.waitForStarted(10000)) return 0;
        while (!Server.canReadLine() && Server.waitForReadyRead(20000)) {
        }
        return Server.readLine().trimmed().toInt();
    }
    // The server's report of the log-on: "logon MECHANISM NAME ok".
    std::string Reported() {
        while (!Server.canReadLine() && Server.waitForReadyRead(20000)) {
        }
        return Server.readLine().trimmed().toStdString();
    }
    QProcess Server;
};

TEST_P(SmtpLogOnTest, GreetsWithTheComputersNameAndLogsOnByAnOfferedMechanism) {
    const int Port = Start(GetParam().Excluded);
    ASSERT_NE(Port, 0) << Server.readAllStandardError().toStdString();
    TMailAccount Account = Mail->Account();
    Account.Outgoing = {"127.0.0.1", static_cast<uint16_t>(Port), TMailSecurity::Tls};
    TMailOutgoing Outbound;
    Outbound.From = "tester@example.org";
    Outbound.To = {"first@example.org"};
    Outbound.Subject = "Logged on";
    Outbound.Text = "Hello.\n";
    std::vector<TMailDelivery> Deliveries;
    const TMailStatus Status = Client(Account)->Send(Outbound, Deliveries);
    ASSERT_TRUE(Status.Ok) << Status.Reason << Server.readAllStandardError().toStdString();
    ASSERT_EQ(Deliveries.size(), 1u);
    EXPECT_TRUE(Deliveries[0].Ok) << Deliveries[0].Reason;
    EXPECT_EQ(Reported(), std::string("logon ") + GetParam().Used + " " + MailComputerName() + " ok");
}

const TLogOnCase LogOnCases[] = {
    {"PlainAndLogin", "", "PLAIN"},
    {"LoginOnly", "PLAIN", "LOGIN"},
};

INSTANTIATE_TEST_SUITE_P(Mechanisms, SmtpLogOnTest, ::testing::ValuesIn(LogOnCases),
                         [](const ::testing::TestParamInfo<TLogOnCase>& Info) { return Info.param.Name; });

} // namespace
