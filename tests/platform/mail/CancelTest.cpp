// Cancel, from another thread, ends a call that waits for a silent server at once.
#include "platform/mail/MailClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// A server on 127.0.0.1 that takes connections (into the kernel's queue) and never says a word.
class TSilentServer {
public:
    TSilentServer() {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in A{};
        A.sin_family = AF_INET;
        A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof A;
        if (::bind(FSocket, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0 && ::listen(FSocket, 4) == 0 &&
            ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&A), &Size) == 0)
            Port = ntohs(A.sin_port);
    }
    ~TSilentServer() { ::close(FSocket); }
    // Waits until a connection arrives; false when none came.
    bool AwaitConnection() const {
        pollfd Wait{FSocket, POLLIN, 0};
        return ::poll(&Wait, 1, 20000) == 1;
    }
    uint16_t Port = 0;

private:
    int FSocket;
};

struct TCancelCase {
    const char* Name;
    TMailSecurity Security;
    bool Sending;
    TMailProtocol Protocol = TMailProtocol::Imap;
};

class CancelTest : public ::testing::TestWithParam<TCancelCase> {};

TEST_P(CancelTest, EndsAWaitingCallAtOnce) {
    TSilentServer Server;
    ASSERT_NE(Server.Port, 0);
    TMailAccount Account;
    Account.Incoming = Account.Outgoing = {"127.0.0.1", Server.Port, GetParam().Security};
    Account.User = "tester";
    Account.Protocol = GetParam().Protocol;
    auto Client = NewMailClient(Account, "pw");
    TMailStatus Status;
    const auto Start = std::chrono::steady_clock::now();
    std::thread Worker([&] {
        if (GetParam().Sending) {
            std::vector<TMailDelivery> Deliveries;
            Status = Client->Send({"tester@example.org", {"a@example.org"}, "s", "t", {}, {}, {}, {}}, Deliveries);
        } else {
            Status = Client->LogOn();
        }
    });
    ASSERT_TRUE(Server.AwaitConnection());
    Client->Cancel();
    Worker.join();
    EXPECT_FALSE(Status.Ok);
    EXPECT_EQ(Status.Reason, IMailClient::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(15));
    EXPECT_FALSE(Client->LoggedOn());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CancelTest,
    ::testing::Values(TCancelCase{"GreetingAwaited", TMailSecurity::StartTls, false},
                      TCancelCase{"HandshakeAwaited", TMailSecurity::Tls, false},
                      TCancelCase{"Pop3GreetingAwaited", TMailSecurity::StartTls, false, TMailProtocol::Pop3},
                      TCancelCase{"SendingAwaitsTheGreeting", TMailSecurity::StartTls, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
