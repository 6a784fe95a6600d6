/*
 * Makes one running program serve a user folder. A start tries to take a file lock named after the
 * folder; the winner listens on a Unix socket beside it, and a later start sends its working
 * folder and arguments there and waits for a short answer. On the listening side, connections
 * accepted by the listener are read until the sender closes its writing half, then decoded and
 * answered. The lock, not the socket file, decides who is first, so a socket file left by a dead
 * program does no harm.
 */
#include "platform/win/OneProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace OneProgramImpl {

// The explicit length keeps the closing NUL in the view: 15 visible characters and the NUL make
// 16.
constexpr std::string_view Header{"lumivex-start 1\0", 16};
constexpr std::string_view AnswerBytes = "ok\n";
// How often a start looks again while the lock holder is not listening yet.
constexpr int RetryMs = 50;

// Why Path is no private folder of the user's own ("" when it is).
std::string FolderProblem(const std::string& Path) {
    struct stat St {};
    // lstat looks at the link itself; stat would follow it, and the link test below could never
    // match.
    if (::lstat(Path.c_str(), &St) != 0) return Path + ": " + std::strerror(errno);
    if (S_ISLNK(St.st_mode)) return Path + " is a symbolic link";
    if (!S_ISDIR(St.st_mode)) return Path + " is not a folder";
    if (St.st_uid != ::geteuid()) return Path + " belongs to another user";
    // Any group or other permission bit disqualifies the folder: 0750 & 077 leaves 050, while 0700
    // leaves 0.
    if (St.st_mode & 077) return "other users may enter " + Path;
    return {};
}

// The user folder's key: a hash (FNV-1a) of its canonical path, the same in every process.
std::string KeyOf(const std::string& UserFolder) {
    // Both starts must arrive at the same text to meet at the same lock, so links, dots and
    // trailing slashes are resolved first. A path that cannot be resolved is hashed as given.
    std::error_code Error;
    std::string Path = std::filesystem::weakly_canonical(UserFolder, Error).string();
    if (Error || Path.empty()) Path = UserFolder;
    while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
    uint64_t Hash = 14695981039346656037ull;
    for (const unsigned char C : Path) {
        Hash ^= C;
        Hash *= 1099511628211ull;
    }
    // 64 bits print as 16 hexadecimal digits, plus the terminating NUL.
    char Key[17];
    std::snprintf(Key, sizeof Key, "%016llx", static_cast<unsigned long long>(Hash));
    return Key;
}

// Monotonic time, so setting the system clock neither shortens nor prolongs a deadline.
long long NowMs() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

// Waits until Fd is ready for Events or DeadlineMs passes: false then.
bool WaitReady(int Fd, short Events, long long DeadlineMs) {
    for (;;) {
        // The remaining time is worked out anew each round, so a poll interrupted by a signal does
        // not restart the full wait.
        const long long Left = DeadlineMs - NowMs();
        if (Left <= 0) return false;
        pollfd Poll{Fd, Events, 0};
        const int Ready = ::poll(&Poll, 1, static_cast<int>(Left));
        // An error or hang-up also counts as ready; the caller's next send or recv then reports
        // it.
        if (Ready > 0) return true;
        if (Ready < 0 && errno != EINTR) return false;
    }
}

bool AddressOf(const std::string& Path, sockaddr_un& Address) {
    Address = {};
    Address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, which leaves room for the NUL that the
    // zeroed address supplies.
    if (Path.size() >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path, Path.data(), Path.size());
    return true;
}

// Listens on Path (a dead program's socket file there is replaced); -1 with errno.
int Listen(const std::string& Path) {
    sockaddr_un Address;
    if (!AddressOf(Path, Address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    ::unlink(Path.c_str());
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0) return -1;
    if (::bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 || ::listen(Fd, 16) != 0) {
        // close may overwrite errno, and the caller builds its message from it.
        const int Code = errno;
        ::close(Fd);
        errno = Code;
        return -1;
    }
    return Fd;
}

// NotListening is worth another try; Taken and NotAnswered end the attempt.
enum THandOver { Taken, NotListening, NotAnswered };

// Sends Bytes to the program listening on Path and waits for its answer until DeadlineMs.
THandOver HandOver(const std::string& Path, std::string_view Bytes, long long DeadlineMs) {
    sockaddr_un Address;
    if (!AddressOf(Path, Address)) return NotListening;
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0) return NotListening;
    // A full queue of a program that does not accept (EAGAIN) is one that does not answer yet.
    if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
        const int Code = errno;
        ::close(Fd);
        return Code == EAGAIN ? NotAnswered : NotListening;
    }
    THandOver Result = NotAnswered;
    while (!Bytes.empty() && WaitReady(Fd, POLLOUT, DeadlineMs)) {
        const ssize_t Sent = ::send(Fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
        if (Sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Sent <= 0) break;
        // A stream socket may take only part of the bytes; the rest goes out in the next round.
        Bytes.remove_prefix(static_cast<size_t>(Sent));
    }
    if (Bytes.empty()) {
        ::shutdown(Fd, SHUT_WR);
        std::string Reply;
        // The shutdown above gives the receiver the end of stream at which it decodes the request.
        // The reply may come in pieces, so it is gathered until it is as long as the expected
        // answer.
        while (Reply.size() < AnswerBytes.size() && WaitReady(Fd, POLLIN, DeadlineMs)) {
            char Buffer[8];
            const ssize_t Got = ::recv(Fd, Buffer, sizeof Buffer, 0);
            if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (Got <= 0) break;
            Reply.append(Buffer, static_cast<size_t>(Got));
        }
        if (Reply == AnswerBytes) Result = Taken;
    }
    ::close(Fd);
    return Result;
}

}  // namespace OneProgramImpl

using namespace OneProgramImpl;

// Each field ends with a NUL, so folder /a with arguments x and an empty one becomes the header,
// then /a, NUL, x, NUL, NUL. The empty argument survives as a lone NUL.
std::string EncodeStartRequest(const TStartRequest& Request) {
    std::string Bytes(Header);
    Bytes += Request.WorkingFolder + '\0';
    for (const std::string& Argument : Request.Arguments) Bytes += Argument + '\0';
    return Bytes;
}

std::optional<TStartRequest> DecodeStartRequest(std::string_view Bytes) {
    // The required final NUL guarantees that every find below succeeds, so End is never npos.
    if (Bytes.size() > MostRequestBytes || !Bytes.starts_with(Header) || !Bytes.ends_with('\0')) return {};
    Bytes.remove_prefix(Header.size());
    std::vector<std::string> Fields;
    while (!Bytes.empty()) {
        const size_t End = Bytes.find('\0');
        Fields.emplace_back(Bytes.substr(0, End));
        Bytes.remove_prefix(End + 1);
        // The extra one is the working folder, which comes before the arguments.
        if (Fields.size() > MostRequestArguments + 1) return {};
    }
    if (Fields.empty() || !Fields.front().starts_with('/')) return {};
    TStartRequest Request;
    Request.WorkingFolder = std::move(Fields.front());
    Request.Arguments.assign(std::make_move_iterator(Fields.begin() + 1), std::make_move_iterator(Fields.end()));
    return Request;
}

// Resolves against the sender's working folder, as the receiving process may run in another. The
// work is purely textual: ../b.txt in /home/a gives /home/b.txt, whether or not it exists.
std::vector<std::string> AbsoluteArguments(const TStartRequest& Request) {
    std::vector<std::string> Arguments;
    for (const std::string& Argument : Request.Arguments)
        Arguments.push_back(Argument.empty() || Argument.starts_with('/')
                                ? Argument
                                : (std::filesystem::path(Request.WorkingFolder) / Argument).lexically_normal().string());
    return Arguments;
}

std::string PrivateRuntimeFolder(std::string& Error) {
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    const bool UseRuntime = Runtime && Runtime[0] == '/' && FolderProblem(Runtime).empty();
    const std::string Folder =
        UseRuntime ? std::string(Runtime) + "/lumivex" : "/tmp/lumivex-" + std::to_string(::geteuid());
    if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Error = Folder + ": " + std::strerror(errno);
        return {};
    }
    // Checked after mkdir because EEXIST is accepted: a folder that was already there must pass
    // the same test as a new one.
    Error = FolderProblem(Folder);
    return Error.empty() ? Folder : std::string();
}

// Takes over both descriptors. ListenFd may be -1, in which case the object merely holds the lock.
TStartListener::TStartListener(int LockFd, int ListenFd, std::string SocketPath)
    : FLockFd(LockFd), FListenFd(ListenFd), FSocketPath(std::move(SocketPath)) {}

// The socket file goes before the lock is released; otherwise the next holder could already be
// listening there and lose its new file.
TStartListener::~TStartListener() {
    ::unlink(FSocketPath.c_str());
    if (FListenFd >= 0) ::close(FListenFd);
    ::close(FLockFd);
}

// Returns the next connection from the same user, closing those of others, or -1 when none is
// waiting. The caller owns the descriptor, which is non-blocking as Read needs.
int TStartListener::Accept() const {
    while (FListenFd >= 0) {
        const int Fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (Fd < 0) return -1;
        ucred Peer{};
        socklen_t Size = sizeof Peer;
        if (::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Peer.uid == ::geteuid()) return Fd;
        ::close(Fd);
    }
    return -1;
}

TStartConnection::~TStartConnection() { ::close(FFd); }

// Call again after More once the socket is readable; bytes gathered so far stay in FBytes. Only
// the end of stream completes a request.
TStartConnection::TState TStartConnection::Read() {
    for (;;) {
        char Buffer[16384];
        const ssize_t Got = ::recv(FFd, Buffer, sizeof Buffer, 0);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) return errno == EAGAIN ? More : Broken;
        if (Got == 0) {
            std::optional<TStartRequest> Request = DecodeStartRequest(FBytes);
            if (!Request) return Broken;
            FRequest = std::move(*Request);
            return Complete;
        }
        FBytes.append(Buffer, static_cast<size_t>(Got));
        if (FBytes.size() > MostRequestBytes) return Broken;
    }
}

void TStartConnection::Answer() { ::send(FFd, AnswerBytes.data(), AnswerBytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT); }

// One deadline covers all retries and the wait for the answer. The lock is tried again each round,
// so if its holder ends meanwhile, this start becomes the first.
TStartClaim ClaimUserFolder(const std::string& UserFolder, const TStartRequest& Request,
                            std::chrono::milliseconds AnswerWait) {
    TStartClaim Claim;
    const std::string Folder = PrivateRuntimeFolder(Claim.Error);
    if (Folder.empty()) return Claim;
    const std::string Key = KeyOf(UserFolder);
    const std::string LockPath = Folder + "/" + Key + ".lock";
    const std::string SocketPath = Folder + "/" + Key + ".sock";
    // The kernel drops the lock when its holder dies, so a leftover lock file blocks nobody.
    const int Lock = ::open(LockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Lock < 0) {
        Claim.Error = LockPath + ": " + std::strerror(errno);
        return Claim;
    }
    const std::string Bytes = EncodeStartRequest(Request);
    const long long Deadline = NowMs() + AnswerWait.count();
    for (;;) {
        if (::flock(Lock, LOCK_EX | LOCK_NB) == 0) {
            // Without a socket the lock is still held: a later start never runs beside this one.
            const int Listening = Listen(SocketPath);
            if (Listening < 0) Claim.Error = SocketPath + ": " + std::strerror(errno);
            Claim.Outcome = Listening < 0 ? TStartClaim::Alone : TStartClaim::First;
            Claim.Listener = std::make_unique<TStartListener>(Lock, Listening, SocketPath);
            return Claim;
        }
        const THandOver Result = HandOver(SocketPath, Bytes, Deadline);
        // A holder that never began listening by the deadline is reported as NoAnswer too.
        if (Result != NotListening || NowMs() >= Deadline) {
            ::close(Lock);
            Claim.Outcome = Result == Taken ? TStartClaim::HandedOver : TStartClaim::NoAnswer;
            return Claim;
        }
        // The program holding the lock is still on its way to listening, or has just ended.
        ::poll(nullptr, 0, RetryMs);
    }
}
