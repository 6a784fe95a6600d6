/*
 * Relays TCP connections on the loopback address and holds the bytes of each direction for a fixed
 * delay. The constructor opens the listening socket and starts the acceptor thread; Accept
 * connects to the server for each client and starts two threads running Pass, one per direction.
 * These threads share FStop and look at it at least every 100 ms while they wait for data. The
 * destructor sets it, ends the acceptor first and then each connection.
 */
#include "DelayedLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>

namespace BenchSupport {

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting thread looks whether the relay is being taken down.
constexpr auto LookEvery = std::chrono::milliseconds(100);

sockaddr_in Loopback(uint16_t Port) {
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    A.sin_port = htons(Port);
    return A;
}

// Without this, Nagle's algorithm could hold back small pieces and add a wait of its own to the
// delay.
void NoDelay(int Socket) {
    const int On = 1;
    ::setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &On, sizeof On);
}

// Waits up to Within for Socket to have bytes; true when it has (or has ended).
bool AwaitBytes(int Socket, Clock::duration Within) {
    // An overdue piece gives a negative wait, which ppoll refuses, so it becomes zero. Nanoseconds
    // keep waits below a millisecond exact, where poll counts whole milliseconds.
    const auto Ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(Within, Clock::duration::zero()));
    const timespec Time{static_cast<time_t>(Ns.count() / 1000000000), static_cast<long>(Ns.count() % 1000000000)};
    pollfd Wait{Socket, POLLIN, 0};
    return ::ppoll(&Wait, 1, &Time, nullptr) > 0;
}

bool WriteAll(int Socket, const std::string& Bytes) {
    for (size_t Done = 0; Done < Bytes.size();) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error result instead of a SIGPIPE that would end the process.
        const ssize_t Sent = ::send(Socket, Bytes.data() + Done, Bytes.size() - Done, MSG_NOSIGNAL);
        if (Sent < 0 && errno == EINTR) continue;
        if (Sent <= 0) return false;
        Done += static_cast<size_t>(Sent);
    }
    return true;
}

// Passes what arrives on From to To, each piece Delay after it arrived, until From ends (then To
// is told no more comes), To fails or Stop is set.
void Pass(int From, int To, std::chrono::milliseconds Delay, const std::atomic<bool>& Stop) {
    struct TPiece {
        Clock::time_point Due;
        std::string Bytes;
    };
    std::deque<TPiece> Held;
    bool Ended = false;
    std::string Buffer(64 * 1024, '\0');
    while (!Stop) {
        // With a delay of 20 ms and a front piece that came 5 ms ago, the wait is 15 ms. The front
        // is the next one due, since every piece gets the same delay.
        const Clock::duration Wait = Held.empty() ? LookEvery : std::min<Clock::duration>(LookEvery, Held.front().Due - Clock::now());
        // An ended socket polls as ready at once, so polling it again would spin; from here on
        // only the held pieces are waited for.
        if (Ended) std::this_thread::sleep_for(std::max(Wait, Clock::duration::zero()));
        else if (AwaitBytes(From, Wait)) {
            const ssize_t Got = ::recv(From, Buffer.data(), Buffer.size(), 0);
            if (Got > 0) Held.push_back({Clock::now() + Delay, Buffer.substr(0, static_cast<size_t>(Got))});
            else if (Got == 0 || errno != EINTR) Ended = true;
        }
        while (!Held.empty() && Held.front().Due <= Clock::now()) {
            if (!WriteAll(To, Held.front().Bytes)) return;
            Held.pop_front();
        }
        if (Ended && Held.empty()) break;
    }
    ::shutdown(To, SHUT_WR);
}

} // namespace

// One relayed connection: the client's socket, the one to the server, and a thread for each
// direction.
struct TDelayedLink::TConnection {
    int Client = -1, Server = -1;
    std::thread ToServer, ToClient;
};

TDelayedLink::TDelayedLink(uint16_t Target, std::chrono::milliseconds Delay) : FTarget(Target), FDelay(Delay) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    sockaddr_in A = Loopback(0);
    socklen_t Size = sizeof A;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 ||
        ::listen(FListener, 16) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&A), &Size) != 0)
        return;
    FPort = ntohs(A.sin_port);
    FAcceptor = std::thread([this] { Accept(); });
}

TDelayedLink::~TDelayedLink() {
    FStop = true;
    // The acceptor adds to FConnections without a lock, so it must have ended before the list is
    // walked.
    if (FAcceptor.joinable()) FAcceptor.join();
    for (const auto& C : FConnections) {
        ::shutdown(C->Client, SHUT_RDWR);
        ::shutdown(C->Server, SHUT_RDWR);
        // The shutdowns release a thread blocked in send, where it cannot see FStop. Closing waits
        // for both joins, so that no thread uses a descriptor number that has been given out
        // again.
        C->ToServer.join();
        C->ToClient.join();
        ::close(C->Client);
        ::close(C->Server);
    }
    if (FListener >= 0) ::close(FListener);
}

void TDelayedLink::Accept() {
    while (!FStop) {
        if (!AwaitBytes(FListener, LookEvery)) continue;
        const int Client = ::accept(FListener, nullptr, nullptr);
        if (Client < 0) continue;
        const int Server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in To = Loopback(FTarget);
        if (Server < 0 || ::connect(Server, reinterpret_cast<const sockaddr*>(&To), sizeof To) != 0) {
            ::close(Client);
            if (Server >= 0) ::close(Server);
            continue;
        }
        NoDelay(Client);
        NoDelay(Server);
        auto C = std::make_unique<TConnection>();
        C->Client = Client;
        C->Server = Server;
        C->ToServer = std::thread(Pass, Client, Server, FDelay, std::cref(FStop));
        C->ToClient = std::thread(Pass, Server, Client, FDelay, std::cref(FStop));
        FConnections.push_back(std::move(C));
    }
}

} // namespace BenchSupport
