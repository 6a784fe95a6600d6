#include "rtl/OneProgram.h"

#include "rtl/SystemErrors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace OneProgramImpl {

constexpr std::string_view Header{"lumivex-start 3\0", 16};
// The header is followed by the length of the rest, 8 bytes, lowest first.
constexpr size_t LengthBytes = 8;
constexpr std::string_view OkAnswer = "ok\n";
constexpr std::string_view RefusedAnswer = "refused\n";
// The later start's confirmation that it still waits.
constexpr char Confirmation = 'y';
// The running program's word that it took the confirmed request.
constexpr std::string_view TakenAnswer = "taken\n";
// How often a start looks again while the lock holder is not listening yet.
constexpr int RetryMs = 50;
// What the lock file holds in place of the socket's path once the program no longer answers.
constexpr std::string_view UnansweredRecord = "no longer answers";

TLockCall& LockCall() {
    static TLockCall Call;
    return Call;
}

TPollCall& PollCall() {
    static TPollCall Call;
    return Call;
}

TAcceptCall& AcceptCall() {
    static TAcceptCall Call;
    return Call;
}

// Whether accept4 failed with Code for want of descriptors or memory: the start stays queued.
bool ShortOfResources(int Code) { return Code == EMFILE || Code == ENFILE || Code == ENOBUFS || Code == ENOMEM; }

// Why Path is no private folder of the user's own ("" when it is).
std::string FolderProblem(const std::string& Path) {
    struct stat St {};
    if (::lstat(Path.c_str(), &St) != 0) return Path + ": " + SystemErrorWords(errno);
    if (S_ISLNK(St.st_mode)) return Path + " is a symbolic link";
    if (!S_ISDIR(St.st_mode)) return Path + " is not a folder";
    if (St.st_uid != ::geteuid()) return Path + " belongs to another user";
    if (St.st_mode & 077) return "other users may enter " + Path;
    return {};
}

// Adds Problem to the reasons in Problems.
void Note(std::string& Problems, const std::string& Problem) {
    if (!Problem.empty()) Problems += (Problems.empty() ? "" : "; ") + Problem;
}

// The private runtime folders that can be used, $XDG_RUNTIME_DIR/lumivex first, each made when
// missing; why the others cannot in Problems.
std::vector<std::string> RuntimeFolders(std::string& Problems) {
    std::vector<std::string> Folders;
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime && Runtime[0] == '/' && FolderProblem(Runtime).empty()) Folders.push_back(std::string(Runtime) + "/lumivex");
    const char* Temp = std::getenv("TMPDIR");
    Folders.push_back((Temp && Temp[0] == '/' ? std::string(Temp) : std::string("/tmp")) + "/lumivex-" +
                      std::to_string(::geteuid()));
    std::erase_if(Folders, [&](const std::string& Folder) {
        if (::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string Why = SystemErrorWords(errno);
            Note(Problems, Folder + ": " + Why);
            return true;
        }
        const std::string Problem = FolderProblem(Folder);
        Note(Problems, Problem);
        return !Problem.empty();
    });
    return Folders;
}

// Where a claim may lock and listen for the user folder UserFolder: the runtime folders are
// looked at (and made) only once a lock or a socket is needed beyond the user folder.
class TPlaces {
public:
    explicit TPlaces(const std::string& UserFolder) : FUserFolder(UserFolder) {}
    std::string Problems;  // why places could not be used

    std::string UserFolderLock() const { return FUserFolder + "/Lumivex.lock"; }
    // Without locks in the user folder, the runtime folder every session of this machine shares
    // comes first.
    std::vector<std::string> RuntimeLocks() {
        std::vector<std::string> Paths;
        for (const std::string& Folder : Runtime()) Paths.insert(Paths.begin(), Folder + "/" + Key() + ".lock");
        return Paths;
    }
    std::vector<std::string> Sockets() {
        std::vector<std::string> Paths;
        for (const std::string& Folder : Runtime()) Paths.push_back(Folder + "/" + Key() + ".sock");
        Paths.push_back(FUserFolder + "/Lumivex.sock");
        return Paths;
    }

private:
    std::string Key() const;
    const std::vector<std::string>& Runtime() {
        if (!FRuntime) FRuntime = RuntimeFolders(Problems);
        return *FRuntime;
    }

    std::string FUserFolder;
    std::optional<std::vector<std::string>> FRuntime;
};

// The user folder's key: a hash (FNV-1a) of its canonical path, the same in every process.
std::string TPlaces::Key() const {
    std::error_code Error;
    std::string Path = std::filesystem::weakly_canonical(FUserFolder, Error).string();
    if (Error || Path.empty()) Path = FUserFolder;
    while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
    uint64_t Hash = 14695981039346656037ull;
    for (const unsigned char C : Path) {
        Hash ^= C;
        Hash *= 1099511628211ull;
    }
    char Key[17];
    std::snprintf(Key, sizeof Key, "%016llx", static_cast<unsigned long long>(Hash));
    return Key;
}

long long NowMs() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

// Waits until Fd is ready for Events or DeadlineMs passes: false then.
bool WaitReady(int Fd, short Events, long long DeadlineMs) {
    for (;;) {
        const long long Left = DeadlineMs - NowMs();
        if (Left <= 0) return false;
        pollfd Poll{Fd, Events, 0};
        const int Ready = ::poll(&Poll, 1, static_cast<int>(Left));
        if (Ready > 0) return true;
        if (Ready < 0 && errno != EINTR) return false;
    }
}

bool AddressOf(const std::string& Path, sockaddr_un& Address) {
    Address = {};
    Address.sun_family = AF_UNIX;
    if (Path.empty() || Path.size() >= sizeof Address.sun_path) return false;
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
    if (::bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 || ::listen(Fd, 64) != 0) {
        const int Code = errno;
        ::close(Fd);
        errno = Code;
        return -1;
    }
    return Fd;
}

// Sends Bytes on Fd until all went, the peer closed, or DeadlineMs passed: false unless all went.
bool SendAll(int Fd, std::string_view Bytes, long long DeadlineMs) {
    while (!Bytes.empty() && WaitReady(Fd, POLLOUT, DeadlineMs)) {
        const ssize_t Sent = ::send(Fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL);
        if (Sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Sent <= 0) return false;
        Bytes.remove_prefix(static_cast<size_t>(Sent));
    }
    return Bytes.empty();
}

// The answer on Fd up to its line's end; what came when the peer closed or DeadlineMs passed.
std::string ReadAnswer(int Fd, long long DeadlineMs) {
    std::string Reply;
    while (!Reply.ends_with('\n') && Reply.size() < RefusedAnswer.size() && WaitReady(Fd, POLLIN, DeadlineMs)) {
        char Byte;
        const ssize_t Got = ::recv(Fd, &Byte, 1, 0);
        if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (Got <= 0) break;
        Reply += Byte;
    }
    return Reply;
}

enum THandOver {
    Taken,
    Refused,
    NotListening,  // nobody listens there (yet)
    Busy,          // the program's queue is full: it does not accept (yet)
    NotAnswered,
    Halted,        // not answered, and the program is stopped
    GaveUp,        // the program's record says that it no longer answers later starts
};

// Whether the process Pid is stopped (by SIGSTOP, Ctrl+Z or a debugger).
bool ProcessStopped(pid_t Pid) {
    char Path[64];
    std::snprintf(Path, sizeof Path, "/proc/%d/stat", static_cast<int>(Pid));
    FILE* Stat = std::fopen(Path, "re");
    if (!Stat) return false;
    char Line[512] = {};
    const bool Read = std::fgets(Line, sizeof Line, Stat) != nullptr;
    std::fclose(Stat);
    // "pid (name) state ...": the name may hold anything but ends at the last ')'.
    const char* End = Read ? std::strrchr(Line, ')') : nullptr;
    return End && End[1] == ' ' && (End[2] == 'T' || End[2] == 't');
}

// Sends Bytes to the program listening on Path and waits for its answer until DeadlineMs; once it
// has confirmed, for the program's word that it took the request until TakenGrace past that.
THandOver HandOver(const std::string& Path, std::string_view Bytes, long long DeadlineMs) {
    sockaddr_un Address;
    if (!AddressOf(Path, Address)) return NotListening;
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Fd < 0) return NotListening;
    if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
        const int Code = errno;
        ::close(Fd);
        return Code == EAGAIN ? Busy : NotListening;
    }
    // The command line goes only to a program of the same user.
    ucred Peer{};
    socklen_t Size = sizeof Peer;
    if (::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) != 0 || Peer.uid != ::geteuid()) {
        ::close(Fd);
        return NotListening;
    }
    // A program that refuses may close before all was sent: its answer is read all the same.
    SendAll(Fd, Bytes, DeadlineMs);
    const std::string Reply = ReadAnswer(Fd, DeadlineMs);
    THandOver Result = NotAnswered;
    if (Reply == RefusedAnswer) Result = Refused;
    // The program acts only on the confirmation, which past the deadline this start no longer
    // sends, and it has acted only once it says so. Closing without that word takes the
    // confirmation back from a program that has not read it yet.
    else if (Reply == OkAnswer && NowMs() < DeadlineMs && ::send(Fd, &Confirmation, 1, MSG_NOSIGNAL) == 1 &&
             ReadAnswer(Fd, DeadlineMs + TakenGrace.count()) == TakenAnswer)
        Result = Taken;
    if (Result == NotAnswered && ProcessStopped(Peer.pid)) Result = Halted;
    ::close(Fd);
    return Result;
}

enum TLock { LockTaken, LockHeld, NoLock };

// Takes the lock on Fd (the lock file Path), or tells that another process holds it, or that the
// file system cannot lock it (errno).
TLock TakeLock(const std::string& Path, int Fd) {
    const int Result = LockCall() ? LockCall()(Path, Fd, LOCK_EX | LOCK_NB) : ::flock(Fd, LOCK_EX | LOCK_NB);
    if (Result == 0) return LockTaken;
    return errno == EWOULDBLOCK ? LockHeld : NoLock;
}

// The socket path the holder of the lock on Fd wrote ("" when it listens nowhere, UnansweredRecord
// once it no longer answers); nothing while it has written none.
std::optional<std::string> ReadRecord(int Fd) {
    char Buffer[4200];
    const ssize_t Got = ::pread(Fd, Buffer, sizeof Buffer, 0);
    if (Got <= 0 || Buffer[Got - 1] != '\n') return {};
    return std::string(Buffer, static_cast<size_t>(Got) - 1);
}

// Writes Record as the whole of the lock file Fd; false with errno when it cannot.
bool WriteRecord(int Fd, std::string_view Record) {
    const std::string Line = std::string(Record) + "\n";
    return ::ftruncate(Fd, 0) == 0 && ::pwrite(Fd, Line.data(), Line.size(), 0) == static_cast<ssize_t>(Line.size());
}

// Listens on the first socket path that works and records it in the lock file Lock.
TStartClaim ListenUnderLock(int Lock, TPlaces& Places) {
    TStartClaim Claim;
    Claim.Outcome = TStartClaim::First;
    for (const std::string& Path : Places.Sockets()) {
        const int Listening = Listen(Path);
        if (Listening >= 0) {
            Claim.Listener = std::make_unique<TStartListener>(Lock, Listening, Path);
            break;
        }
        const std::string Why = SystemErrorWords(errno);
        Note(Places.Problems, Path + ": " + Why);
    }
    // Without a socket the lock is still held: a later start never runs beside this one.
    if (!Claim.Listener) {
        Claim.Listener = std::make_unique<TStartListener>(Lock, -1, "");
        Claim.Error = Places.Problems;
    }
    if (!WriteRecord(Lock, Claim.Listener->SocketPath()))
        Claim.Error = "the lock file cannot be written: " + SystemErrorWords(errno);
    return Claim;
}

// The lock on Lock (the lock file LockPath) is held: hands Bytes to its holder, where its record
// says it listens, until DeadlineMs. A holder that ends meanwhile leaves the lock to this start.
TStartClaim HandToHolder(int Lock, const std::string& LockPath, TPlaces& Places, std::string_view Bytes,
                         long long DeadlineMs) {
    for (;;) {
        const std::optional<std::string> Record = ReadRecord(Lock);
        THandOver Result = Record == UnansweredRecord ? GaveUp : NotListening;
        if (Result != GaveUp && Record && !Record->empty()) Result = HandOver(*Record, Bytes, DeadlineMs);
        // A holder that closed the connection unanswered may have closed it because it gave up.
        if (Result == NotAnswered && ReadRecord(Lock) == UnansweredRecord) Result = GaveUp;
        const bool ListensNowhere = Record && Record->empty();
        if (Result == Taken || Result == Refused || Result == NotAnswered || Result == Halted || Result == GaveUp ||
            ListensNowhere || NowMs() >= DeadlineMs) {
            ::close(Lock);
            TStartClaim Claim;
            // A holder found busy, or still without a record, runs here and does not answer; one
            // whose socket cannot be reached where it says it listens runs in another session.
            Claim.Outcome = Result == Taken                                   ? TStartClaim::HandedOver
                            : Result == Refused                               ? TStartClaim::Refused
                            : Result == Halted                                ? TStartClaim::Stopped
                            : Result == GaveUp                                ? TStartClaim::Unanswered
                            : Result == NotAnswered || Result == Busy || !Record ? TStartClaim::NoAnswer
                                                                              : TStartClaim::OtherSession;
            return Claim;
        }
        // The holder is still on its way to listening, or has just ended, or listens where this
        // start cannot reach it.
        ::poll(nullptr, 0, RetryMs);
        if (TakeLock(LockPath, Lock) == LockTaken) return ListenUnderLock(Lock, Places);
    }
}

// One later start's connection, read a piece at a time as it becomes readable.
class TStartConnection {
public:
    explicit TStartConnection(int Fd) : FFd(Fd) {}
    ~TStartConnection() { ::close(FFd); }
    TStartConnection(const TStartConnection&) = delete;
    TStartConnection& operator=(const TStartConnection&) = delete;

    enum TState {
        More,       // more is to come
        Confirmed,  // the start sent its request, was answered and confirmed: act on Request, then Tell
        Ended,      // the start went, or what came was refused: nothing to do
    };
    int Fd() const { return FFd; }
    // How many bytes have come on the connection.
    size_t Heard() const { return FHeard; }
    // Reads what is there now and answers the request once all of it is there. A confirmation
    // counts once all that came has been read: followed by the connection's end, it is one the
    // start took back by going.
    TState Read() {
        for (;;) {
            char Buffer[65536];
            const ssize_t Got = ::recv(FFd, Buffer, sizeof Buffer, 0);
            if (Got < 0 && errno == EINTR) continue;
            if (Got < 0 && errno == EAGAIN)
                return FAnswered && FBytes == std::string_view(&Confirmation, 1) ? Confirmed : More;
            if (Got <= 0) return Ended;
            FHeard += static_cast<size_t>(Got);
            FBytes.append(Buffer, static_cast<size_t>(Got));
            if (FAnswered) {
                if (FBytes.size() > 1 || FBytes[0] != Confirmation) return Ended;
                continue;
            }
            const std::optional<size_t> Size = StartRequestSize(FBytes);
            if (!Size || (*Size != 0 && FBytes.size() > *Size)) return Answer(RefusedAnswer);
            if (*Size != 0 && FBytes.size() == *Size) {
                std::optional<TStartRequest> Request = DecodeStartRequest(FBytes);
                if (!Request) return Answer(RefusedAnswer);
                FRequest = std::move(*Request);
                if (Answer(OkAnswer) == Ended) return Ended;
            }
        }
    }
    const TStartRequest& Request() const { return FRequest; }
    // Tells the start that its confirmed request was taken. A start that has gone by now has
    // ended as one not answered.
    void Tell() const {
        [[maybe_unused]] const ssize_t Sent =
            ::send(FFd, TakenAnswer.data(), TakenAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

private:
    TState Answer(std::string_view Bytes) {
        const ssize_t Sent = ::send(FFd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (Bytes == RefusedAnswer || Sent != static_cast<ssize_t>(Bytes.size())) return Ended;
        FAnswered = true;
        FBytes.clear();
        return More;
    }

    int FFd;
    size_t FHeard = 0;
    std::string FBytes;
    bool FAnswered = false;
    TStartRequest FRequest;
};

}  // namespace OneProgramImpl

using namespace OneProgramImpl;

std::string EncodeStartRequest(const TStartRequest& Request) {
    std::string Body = Request.WorkingFolder + '\0';
    for (const std::string& Argument : Request.Arguments) Body += Argument + '\0';
    std::string Bytes(Header);
    for (size_t I = 0; I < LengthBytes; ++I) Bytes += static_cast<char>((Body.size() >> (8 * I)) & 0xff);
    return Bytes + Body;
}

std::optional<size_t> StartRequestSize(std::string_view Start) {
    if (!Header.starts_with(Start.substr(0, Header.size()))) return {};
    if (Start.size() < Header.size() + LengthBytes) return 0;
    uint64_t Length = 0;
    for (size_t I = 0; I < LengthBytes; ++I)
        Length |= static_cast<uint64_t>(static_cast<unsigned char>(Start[Header.size() + I])) << (8 * I);
    if (Length > MostRequestBytes - Header.size() - LengthBytes) return {};
    return Header.size() + LengthBytes + Length;
}

std::optional<TStartRequest> DecodeStartRequest(std::string_view Bytes) {
    const std::optional<size_t> Size = StartRequestSize(Bytes);
    if (!Size || *Size != Bytes.size() || !Bytes.ends_with('\0')) return {};
    Bytes.remove_prefix(Header.size() + LengthBytes);
    std::vector<std::string> Fields;
    while (!Bytes.empty()) {
        const size_t End = Bytes.find('\0');
        Fields.emplace_back(Bytes.substr(0, End));
        Bytes.remove_prefix(End + 1);
    }
    if (Fields.empty() || !Fields.front().starts_with('/')) return {};
    TStartRequest Request;
    Request.WorkingFolder = std::move(Fields.front());
    Request.Arguments.assign(std::make_move_iterator(Fields.begin() + 1), std::make_move_iterator(Fields.end()));
    return Request;
}

std::vector<std::string> AbsoluteArguments(const TStartRequest& Request) {
    namespace fs = std::filesystem;
    std::vector<std::string> Arguments;
    for (const std::string& Argument : Request.Arguments) {
        if (Argument.empty() || Argument.starts_with('/')) {
            Arguments.push_back(Argument);
            continue;
        }
        // A path the system refuses as too long names nothing: it is left joined, without the
        // work of taking apart what may be megabytes.
        if (Request.WorkingFolder.size() + 1 + Argument.size() >= PATH_MAX) {
            Arguments.push_back(Request.WorkingFolder + (Request.WorkingFolder.ends_with('/') ? "" : "/") + Argument);
            continue;
        }
        // The folders are resolved by the file system; the name itself stays as the user gave it
        // (a link named opens as the link). A folder that is not there is left joined.
        const fs::path Joined = fs::path(Request.WorkingFolder) / Argument;
        const bool NameIsFolder = !Joined.has_filename() || Joined.filename() == "." || Joined.filename() == "..";
        std::error_code Error;
        const fs::path Resolved = NameIsFolder ? fs::canonical(Joined, Error)
                                               : fs::canonical(Joined.parent_path(), Error) / Joined.filename();
        Arguments.push_back(Error ? Joined.string() : Resolved.string());
    }
    return Arguments;
}

void SetLockCall(TLockCall Call) { LockCall() = std::move(Call); }

void SetPollCall(TPollCall Call) { PollCall() = std::move(Call); }

void SetAcceptCall(TAcceptCall Call) { AcceptCall() = std::move(Call); }

TStartListener::TStartListener(int LockFd, int ListenFd, std::string SocketPath)
    : FLockFd(LockFd), FListenFd(ListenFd), FSocketPath(std::move(SocketPath)) {}

TStartListener::~TStartListener() {
    if (FThread.joinable()) {
        {
            const std::lock_guard Guard(FLooked);
            FStop = true;
        }
        Wake();
        FThread.join();
        ::close(FWake[0]);
        ::close(FWake[1]);
    }
    if (FListenFd >= 0) {
        ::unlink(FSocketPath.c_str());
        ::close(FListenFd);
    }
    ::close(FLockFd);
}

void TStartListener::AnswerLaterStarts(TStartAnswering Answering) {
    if (FListenFd < 0 || FThread.joinable()) return;
    FAnswering = std::move(Answering);
    if (!FAnswering.Ticks) FAnswering.Ticks = [] { return static_cast<uint64_t>(NowMs()); };
    if (::pipe2(FWake, O_CLOEXEC | O_NONBLOCK) != 0) {
        GiveUp("its wake pipe cannot be made: " + SystemErrorWords(errno));
        return;
    }
    FRunning = true;
    try {
        FThread = std::thread([this] { Answer(); });
    } catch (const std::system_error& Error) {
        FRunning = false;
        for (int& Fd : FWake) ::close(std::exchange(Fd, -1));
        GiveUp("its thread cannot be started: " + SystemErrorWords(Error.code().value()));
    }
}

void TStartListener::GiveUp(const std::string& Why) {
    if (FAnswering.Failed) FAnswering.Failed(Why);
    // Before the connections close: a start that finds its connection closed reads the record then.
    WriteRecord(FLockFd, UnansweredRecord);
    ::unlink(FSocketPath.c_str());
    ::close(std::exchange(FListenFd, -1));
}

void TStartListener::Settle() {
    std::unique_lock Lock(FLooked);
    if (!FRunning) return;
    const uint64_t Asked = ++FLooksAsked;
    Wake();
    FLookedAgain.wait(Lock, [&] { return FLooksDone >= Asked || !FRunning; });
}

void TStartListener::Wake() const {
    const char Byte = 1;
    // A full pipe already holds a wake on its way.
    [[maybe_unused]] const ssize_t Written = ::write(FWake[1], &Byte, 1);
}

int TStartListener::Accept() const {
    for (;;) {
        constexpr int Flags = SOCK_CLOEXEC | SOCK_NONBLOCK;
        const int Fd = AcceptCall() ? AcceptCall()(FListenFd, nullptr, nullptr, Flags)
                                    : ::accept4(FListenFd, nullptr, nullptr, Flags);
        // A signal, or a start that went before it was taken, is no reason to stop looking.
        if (Fd < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
        if (Fd < 0) return -1;
        ucred Peer{};
        socklen_t Size = sizeof Peer;
        if (::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Peer.uid == ::geteuid()) return Fd;
        ::close(Fd);
    }
}

void TStartListener::Answer() {
    // A connection being read: its time is up at Deadline; nothing has come on it since QuietSince.
    struct TReading {
        std::unique_ptr<TStartConnection> Connection;
        uint64_t Deadline;
        uint64_t QuietSince;
        bool Done = false;
    };
    std::vector<TReading> Readings;
    std::vector<pollfd> Polls;
    // The socket is not looked at before this time, after a start could not be accepted for want
    // of descriptors or memory.
    uint64_t AcceptAgain = 0;
    // The clock as last read. It is read again only once something came or a start waits, and
    // after each hand-over, which may take a while: a round in which nothing happens looks at it
    // once, at its top, where a test may hold the thread, and a start accepted after another's
    // hand-over has its whole SendTimeMs.
    std::optional<uint64_t> Reading;
    const auto Clock = [&] {
        if (!Reading) Reading = FAnswering.Ticks();
        return *Reading;
    };
    // Reads what came on R, hands a confirmed request on and tells its start so as soon as it has
    // been.
    const auto ReadFrom = [&](TReading& R) {
        const size_t Heard = R.Connection->Heard();
        const TStartConnection::TState State = R.Connection->Read();
        if (State == TStartConnection::Confirmed) {
            if (FAnswering.Taken) FAnswering.Taken(R.Connection->Request());
            Reading.reset();
            R.Connection->Tell();
        }
        if (R.Connection->Heard() != Heard) R.QuietSince = Clock();
        R.Done = State != TStartConnection::More;
    };
    for (;;) {
        // A round: the connections whose time is up go, then what has come is read. Settle waits
        // for a whole round begun after it asked, so the round looks without waiting.
        uint64_t Asked;
        bool Waited;
        {
            const std::lock_guard Guard(FLooked);
            if (FStop) break;
            Asked = FLooksAsked;
            Waited = FLooksAsked > FLooksDone;
        }
        Reading.reset();
        // A connection whose time is up is read once more before it goes: a confirmation that came
        // in time is taken, however late the thread comes to it (a hand-over that took a while, a
        // loaded machine), and its start, which waits for the answer past its own deadline, told.
        const uint64_t Now = Clock();
        for (TReading& R : Readings)
            if (Now >= R.Deadline) {
                ReadFrom(R);
                R.Done = true;
            }
        std::erase_if(Readings, [](const TReading& R) { return R.Done; });
        // The socket is looked at while a place is free or can be given up, and no shortage pauses
        // it; the round ends at the latest when a connection's time is up, or, with every place
        // held, when one has been quiet long enough to give its place up, or when the pause ends.
        const bool Full = Readings.size() >= FAnswering.MostConnections;
        const bool Paused = Now < AcceptAgain;
        bool Room = !Full;
        long long Wait = Waited ? 0 : -1;
        const auto WaitUntil = [&](uint64_t When) {
            if (Wait < 0 || static_cast<long long>(When - Now) < Wait) Wait = static_cast<long long>(When - Now);
        };
        for (const TReading& R : Readings) {
            WaitUntil(R.Deadline);
            const uint64_t QuietEnough = R.QuietSince + FAnswering.QuietTimeMs;
            if (Full && QuietEnough > Now) WaitUntil(QuietEnough);
            Room = Room || QuietEnough <= Now;
        }
        if (Paused) WaitUntil(AcceptAgain);
        Polls.assign({{FWake[0], POLLIN, 0}, {Room && !Paused ? FListenFd : -1, POLLIN, 0}});
        for (const TReading& R : Readings) Polls.push_back({R.Connection->Fd(), POLLIN, 0});
        const int TimeoutMs = Wait < 0 ? -1 : static_cast<int>(std::min(Wait, 60000LL));
        const int Ready = PollCall() ? PollCall()(Polls.data(), Polls.size(), TimeoutMs)
                                     : ::poll(Polls.data(), Polls.size(), TimeoutMs);
        if (Ready < 0) {
            const int Code = errno;
            if (Code == EINTR) continue;
            GiveUp("poll failed: " + SystemErrorWords(Code));
            break;
        }
        if (Polls[0].revents) {
            char Drain[64];
            while (::read(FWake[0], Drain, sizeof Drain) > 0) {}
        }
        // The poll may have waited: the clock is read again once something came or a start waits.
        Reading.reset();
        // Confirmed requests are handed on in the order the connections came.
        for (size_t I = 0; I < Readings.size(); ++I)
            if (Polls[I + 2].revents) ReadFrom(Readings[I]);
        std::erase_if(Readings, [](const TReading& R) { return R.Done; });
        // A start waiting takes a free place, else the place of the connection quiet longest, once
        // that has been quiet for QuietTimeMs; what it sent with its connection is read at once. A
        // start that cannot be taken for a shortage waits in the queue until the pause ends.
        while (Polls[1].revents) {
            const auto Quietest = std::min_element(Readings.begin(), Readings.end(), [](const TReading& A, const TReading& B) {
                return A.QuietSince < B.QuietSince;
            });
            const bool Free = Readings.size() < FAnswering.MostConnections;
            if (!Free && (Quietest == Readings.end() || Quietest->QuietSince + FAnswering.QuietTimeMs > Clock())) break;
            const int Fd = Accept();
            if (Fd < 0) {
                if (ShortOfResources(errno)) AcceptAgain = Clock() + FAnswering.ShortagePauseMs;
                break;
            }
            if (!Free) Readings.erase(Quietest);
            // The clock counts whole milliseconds, and the one the connection came in may be
            // almost over: it is closed only once SendTimeMs whole ones have passed after it.
            TReading Accepted{std::make_unique<TStartConnection>(Fd), Clock() + FAnswering.SendTimeMs + 1, Clock()};
            ReadFrom(Accepted);
            if (!Accepted.Done) Readings.push_back(std::move(Accepted));
        }
        {
            const std::lock_guard Guard(FLooked);
            FLooksDone = Asked;
        }
        FLookedAgain.notify_all();
    }
    {
        const std::lock_guard Guard(FLooked);
        FRunning = false;
    }
    FLookedAgain.notify_all();
}

TStartClaim ClaimUserFolder(const std::string& UserFolder, const TStartRequest& Request,
                            std::chrono::milliseconds AnswerWait) {
    TPlaces Places(UserFolder);
    const std::string Bytes = EncodeStartRequest(Request);
    const long long Deadline = NowMs() + AnswerWait.count();
    // The claim made with the lock file LockPath; nothing when the lock cannot be taken there.
    const auto ClaimWith = [&](const std::string& LockPath) -> std::optional<TStartClaim> {
        const int Lock = ::open(LockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Lock < 0) {
            const std::string Why = SystemErrorWords(errno);
            Note(Places.Problems, LockPath + ": " + Why);
            return {};
        }
        switch (TakeLock(LockPath, Lock)) {
        case LockTaken: return ListenUnderLock(Lock, Places);
        case LockHeld: return HandToHolder(Lock, LockPath, Places, Bytes, Deadline);
        case NoLock: break;
        }
        // Not a lock held: this file system cannot lock, so the next place is tried.
        const std::string Why = SystemErrorWords(errno);
        Note(Places.Problems, LockPath + " cannot be locked: " + Why);
        ::close(Lock);
        return {};
    };
    if (std::optional<TStartClaim> Claim = ClaimWith(Places.UserFolderLock())) return std::move(*Claim);
    for (const std::string& LockPath : Places.RuntimeLocks())
        if (std::optional<TStartClaim> Claim = ClaimWith(LockPath)) return std::move(*Claim);
    TStartClaim Claim;
    Claim.Error = Places.Problems;
    return Claim;
}
