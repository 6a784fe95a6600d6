// Cancel, from another thread, ends a call that waits for a silent server at once, and a call
// whose connection is still being made (the program makes it for the mail reader).
#include "platform/mail/MailClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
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

// True once a connection to Port of 127.0.0.1 waits for the server's first answer (SYN_SENT in
// the kernel's table); false when none did within 20 s.
bool AwaitConnecting(uint16_t Port) {
    char Remote[32];
    std::snprintf(Remote, sizeof Remote, "0100007F:%04X 02", Port);
    for (int Look = 0; Look < 2000; ++Look) {
        std::ifstream Table("/proc/net/tcp");
        for (std::string Line; std::getline(Table, Line);)
            if (Line.find(Remote) != std::string::npos) return true;
        ::poll(nullptr, 0, 10);
    }
    return false;
}

TEST(CancelConnecting, EndsAConnectionBeingMadeAtOnce) {
    // A server whose queue of connections is full: the kernel drops the next one's first word,
    // and the caller waits for an answer that does not come.
    const int Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Size = sizeof A;
    ASSERT_EQ(::bind(Listener, reinterpret_cast<sockaddr*>(&A), sizeof A), 0);
    ASSERT_EQ(::listen(Listener, 0), 0);
    ASSERT_EQ(::getsockname(Listener, reinterpret_cast<sockaddr*>(&A), &Size), 0);
    const int Queued = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(Queued, reinterpret_cast<sockaddr*>(&A), sizeof A), 0);
    TMailAccount Account;
    Account.Incoming = Account.Outgoing = {"127.0.0.1", ntohs(A.sin_port), TMailSecurity::Tls};
    Account.User = "tester";
    auto Client = NewMailClient(Account, "pw");
    TMailStatus Status;
    const auto Start = std::chrono::steady_clock::now();
    std::thread Worker([&] { Status = Client->LogOn(); });
    const bool Connecting = AwaitConnecting(ntohs(A.sin_port));
    Client->Cancel();
    Worker.join();
    ::close(Queued);
    ::close(Listener);
    ASSERT_TRUE(Connecting);
    EXPECT_EQ(Status.Reason, IMailClient::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(15));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CancelTest,
    ::testing::Values(TCancelCase{"GreetingAwaited", TMailSecurity::StartTls, false},
                      TCancelCase{"HandshakeAwaited", TMailSecurity::Tls, false},
                      TCancelCase{"Pop3GreetingAwaited", TMailSecurity::StartTls, false, TMailProtocol::Pop3},
                      TCancelCase{"SendingAwaitsTheGreeting", TMailSecurity::StartTls, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
