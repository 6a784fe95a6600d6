#include "platform/mail/MailDial.h"

#include "rtl/SystemErrors.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// The seconds one address may take to answer, and a read or write to make progress.
constexpr uint64_t ConnectMilliseconds = 20000;
constexpr int TransferSeconds = 60;

using TDialClock = std::chrono::steady_clock;

// Milliseconds left until Deadline, 0 when it passed.
int Left(TDialClock::time_point Deadline) {
    const auto Rest = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TDialClock::now()).count();
    return static_cast<int>(std::clamp<int64_t>(Rest, 0, INT_MAX));
}

// Waits for Event on File, or for Stop, until Deadline: 1 ready, 0 time out, -1 stopped.
int Await(int File, short Event, const MailDial::TStop& Stop, TDialClock::time_point Deadline) {
    for (;;) {
        pollfd Waits[] = {{File, Event, 0}, {Stop.Wake(), POLLIN, 0}};
        const int Ready = ::poll(Waits, 2, Left(Deadline));
        if (Ready < 0 && errno == EINTR) continue;
        if (Waits[1].revents) return -1;
        return Ready > 0 ? 1 : 0;
    }
}

// A name resolved on a thread of its own (getaddrinfo cannot be ended from outside): a dial that
// stops or runs out of time lets go of it, and the thread frees it when the answer comes.
struct TLookup {
    std::mutex Lock;
    addrinfo* Found = nullptr;
    int Error = EAI_AGAIN;
    const int Ready = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~TLookup() {
        if (Found) ::freeaddrinfo(Found);
        if (Ready >= 0) ::close(Ready);
    }
};

addrinfo Hints(int Flags) {
    addrinfo Hints{};
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    Hints.ai_flags = Flags;
    return Hints;
}

// Why a name was not found, after "cannot be found", in the program's words: getaddrinfo's
// texts ("Name or service not known") are never shown.
std::string ResolveFailure(int Error) {
    switch (Error) {
    case EAI_NONAME:
    case EAI_NODATA: return ": no server has that name";
    case EAI_AGAIN: return ": the name servers did not answer in time";
    case EAI_FAIL: return ": the name servers failed";
    case EAI_MEMORY: return ": there is not enough memory";
    default: return "";
    }
}

// The addresses of Server into Found: an address written as one at once, a name on a thread
// until Deadline. 0, or getaddrinfo's error; -1 stopped.
int Resolve(const TMailServer& Server, const MailDial::TStop& Stop, TDialClock::time_point Deadline, addrinfo*& Found) {
    const std::string Port = std::to_string(Server.Port);
    const addrinfo Numeric = Hints(AI_NUMERICHOST | AI_NUMERICSERV);
    if (::getaddrinfo(Server.Host.c_str(), Port.c_str(), &Numeric, &Found) == 0) return 0;
    auto Lookup = std::make_shared<TLookup>();
    if (Lookup->Ready < 0) return EAI_SYSTEM;
    std::thread([Lookup, Host = Server.Host, Port] {
        const addrinfo Any = Hints(AI_ADDRCONFIG);
        addrinfo* Answer = nullptr;
        const int Error = ::getaddrinfo(Host.c_str(), Port.c_str(), &Any, &Answer);
        std::lock_guard Hold(Lookup->Lock);
        Lookup->Found = Answer;
        Lookup->Error = Error;
        const uint64_t One = 1;
        (void)!::write(Lookup->Ready, &One, sizeof One);
    }).detach();
    const int Waited = Await(Lookup->Ready, POLLIN, Stop, Deadline);
    if (Waited < 0) return -1;
    std::lock_guard Hold(Lookup->Lock);
    if (Waited == 0) return EAI_AGAIN;
    Found = std::exchange(Lookup->Found, nullptr);
    return Lookup->Error;
}

// Connects a new socket to Address within Deadline: the socket, or -1 with the reason.
int ConnectTo(const addrinfo& Address, const MailDial::TStop& Stop, TDialClock::time_point Deadline, std::string& Reason) {
    const int Socket = ::socket(Address.ai_family, Address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                Address.ai_protocol);
    if (Socket < 0) {
        Reason = SystemErrorWords(errno);
        return -1;
    }
    int Error = ::connect(Socket, Address.ai_addr, Address.ai_addrlen) == 0 ? 0 : errno;
    if (Error == EINPROGRESS) {
        const int Waited =
            Await(Socket, POLLOUT, Stop, std::min(Deadline, TDialClock::now() + std::chrono::milliseconds(ConnectMilliseconds)));
        socklen_t Size = sizeof Error;
        if (Waited < 0) Reason = IMailClient::Stopped;
        else if (Waited == 0) Reason = "no answer";
        else if (::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &Error, &Size) != 0) Error = errno;
        if (Waited <= 0) Error = ETIMEDOUT;
    }
    if (Error != 0) {
        if (Reason.empty()) Reason = SystemErrorWords(Error);
        ::close(Socket);
        return -1;
    }
    ::fcntl(Socket, F_SETFL, ::fcntl(Socket, F_GETFL) & ~O_NONBLOCK);
    const timeval Limit{TransferSeconds, 0};
    ::setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Limit, sizeof Limit);
    ::setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Limit, sizeof Limit);
    return Socket;
}

} // namespace

namespace MailDial {

TStop::TStop() : FFile(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TStop::~TStop() {
    if (FFile >= 0) ::close(FFile);
}

void TStop::Stop() {
    const uint64_t One = 1;
    (void)!::write(FFile, &One, sizeof One);
}

void TStop::Reset() {
    uint64_t Count;
    (void)!::read(FFile, &Count, sizeof Count);
}

int Dial(const TMailServer& Server, uint64_t Milliseconds, const TStop& Stop, std::string& Why) {
    const TDialClock::time_point Deadline = TDialClock::now() + std::chrono::milliseconds(std::min<uint64_t>(Milliseconds, INT_MAX));
    addrinfo* Found = nullptr;
    if (const int Error = Resolve(Server, Stop, Deadline, Found)) {
        Why = Error < 0 ? IMailClient::Stopped
                        : "The mail server " + Server.Host + " cannot be found" + ResolveFailure(Error) + ".";
        return -1;
    }
    std::string Reason = "no address";
    int Socket = -1;
    for (const addrinfo* At = Found; At && Socket < 0 && Reason != IMailClient::Stopped; At = At->ai_next) {
        Reason.clear();
        Socket = ConnectTo(*At, Stop, Deadline, Reason);
    }
    ::freeaddrinfo(Found);
    if (Socket < 0)
        Why = Reason == IMailClient::Stopped ? Reason
                                             : "Cannot connect to the mail server " + Server.Host + ":" +
                                                   std::to_string(Server.Port) + ": " + Reason + ".";
    return Socket;
}

} // namespace MailDial
