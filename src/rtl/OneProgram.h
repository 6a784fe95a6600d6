// One running program per user folder, whatever the session it was started from. The first start
// takes an exclusive lock (flock) on Lumivex.lock in the user folder, listens on a local socket and
// writes that socket's path into the lock file, for as long as it runs. A later start with the same
// user folder finds the lock taken, reads where the program listens, hands its command line to the
// socket and ends once the running program has said that it took it. The kernel drops the lock when its
// process ends, however it ends.
//
// Where the user folder's file system has no locks (some network and FUSE file systems refuse
// flock), the lock is taken in a private runtime folder instead, under a hash of the user folder's
// canonical path: $TMPDIR/lumivex-<uid> (TMPDIR defaults to /tmp), which the sessions of one
// machine share, then $XDG_RUNTIME_DIR/lumivex. A runtime folder is used only when it is a folder
// of the user's own (no link) that nobody else may enter; it is made 0700 when it is needed. The
// socket lies in the first runtime folder that can be used ($XDG_RUNTIME_DIR/lumivex, then
// $TMPDIR/lumivex-<uid>), else in the user folder itself (Lumivex.sock).
//
// The exchange: the later start sends a fixed header, the length of what follows, then its working
// folder and each argument, each ended by a zero byte. The running program answers "ok\n" (or
// "refused\n" when what came is no request it takes); the later start, still waiting, confirms with
// one byte; the running program, once it has read the confirmation, hands the request on and
// answers "taken\n". Only that answer has the later start end as one that handed over (status 0).
// The header names the exchange: a start and a program that exchange otherwise refuse each other.
// The running program answers on a thread of its own, which never waits for its window (the
// request is queued to it), so that a later start is answered at once whatever its window is
// doing, and the last answer follows the confirmation at once.
//
// The running program decides: it takes a request when it reads the confirmation on a connection
// that is still open -- not closed by the program because the connection's time was up
// (TStartAnswering::SendTimeMs; what came on it is read once more before, so that a confirmation
// that came in time is taken however late the program looks), nor by the start, which closes when
// it gives up (a confirmation followed by the connection's end is one taken back). The start
// follows the program's word: it waits for the last answer until its own deadline and TakenGrace
// more, and takes nothing else for it. So in each race:
// - The confirmation reaches the program once it has closed the connection, its time up, or the
//   program ends before reading it: the connection closes without the last answer, the start ends
//   as one not answered (the user reads that the program does not answer, and starts again), and
//   nothing opens.
// - The program is stopped (SIGSTOP, a debugger) before it has read the confirmation: the start
//   waits out its time and says that the program is stopped; the confirmation, read once the
//   program continues, is followed by the connection's end and is not taken.
// - The start gives up, or is killed, after it has confirmed: as above, unless the program had
//   read the confirmation before the start went. Then the files open although the start said
//   that the program does not answer; for that the answering thread must be held up, between
//   reading the confirmation and writing its answer (a queued call and one write), until the
//   start's deadline and the grace have passed.
// A start that gave up waiting therefore never has its files opened afterwards, but for that last
// case.
//
// The places the program reads at once are few (TStartAnswering::MostConnections). Where all are
// held by connections from which nothing has come for TStartAnswering::QuietTimeMs (another
// program of the user's that connected and waits, or a flood of them), the quietest gives its
// place to the next start waiting: a start, which sends its request as soon as it is connected,
// is thus answered within that time, and one that keeps sending, however slowly, keeps its place
// until its own time is up.
//
// Where the answering thread cannot go on (its wake pipe cannot be made, poll fails), it says why
// (TStartAnswering::Failed), writes into the lock file that later starts are no longer answered,
// and closes its socket and the connections it reads: a later start reads that record, or finds
// its connection closed and the record then, and says that the program must be ended and started
// again, rather than that it does not answer.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What a later start asks of the running program.
struct TStartRequest {
    std::string WorkingFolder;           // absolute: relative arguments are relative to it
    std::vector<std::string> Arguments;  // the command line without the program's name

    bool operator==(const TStartRequest&) const = default;
};

// A command line holds at most 6 MiB of arguments and environment on Linux; with the working
// folder every command line fits.
inline constexpr size_t MostRequestBytes = 8u << 20;

std::string EncodeStartRequest(const TStartRequest& Request);
// How many bytes the request that Start begins with has in all, once Start holds its header and
// length; 0 while it holds less; nothing when it is no request (wrong header, too long).
std::optional<size_t> StartRequestSize(std::string_view Start);
// The request Bytes hold; nothing when they are not one (wrong header or length, a field not
// ended, a working folder that is not absolute).
std::optional<TStartRequest> DecodeStartRequest(std::string_view Bytes);
// The arguments as the running program takes them: a relative one joined to the working folder
// with its folders resolved as the file system resolves them (a symbolic link, then ".."), so that
// it names the file the same argument names in a start of its own. One that comes out PATH_MAX
// long or more names nothing, as there, and is left joined.
std::vector<std::string> AbsoluteArguments(const TStartRequest& Request);

// How the running program answers later starts (TStartListener::AnswerLaterStarts).
struct TStartAnswering {
    // Each confirmed request, called on the answering thread in the order the starts confirmed;
    // the start is told that it was taken once this returns, so it must hand the request on
    // without waiting for anything that may be busy (the window).
    std::function<void(TStartRequest)> Taken;
    // Later starts read at once; more wait in the socket's queue, until a place is given up.
    size_t MostConnections = 64;
    // A connection that has not sent its request and confirmed the answer within this many
    // milliseconds (whole ones after the one it came in) is closed, once what came in time has
    // been read, so that connections that never send hold no place.
    uint64_t SendTimeMs = 3000;
    // While every place is held, a connection from which nothing has come for this many
    // milliseconds gives its place to a start waiting (the quietest first), so that connections
    // held open elsewhere keep a start waiting no longer than this.
    uint64_t QuietTimeMs = 500;
    // Where a start cannot be accepted because the process or the system is out of descriptors or
    // memory, the socket is not looked at for this many milliseconds: the start stays in its queue,
    // and the thread, which would otherwise find it there again at once, waits for the shortage to
    // pass instead of trying without end. The connections it reads are read meanwhile.
    uint64_t ShortagePauseMs = 100;
    // The clock SendTimeMs, QuietTimeMs and ShortagePauseMs are measured on (monotonic
    // milliseconds); the system's when empty.
    std::function<uint64_t()> Ticks;
    // Called once, on the answering thread (in AnswerLaterStarts where the thread or its wake pipe
    // cannot be made), when later starts can no longer be answered, with why ("poll failed:
    // <reason>"); from then on later starts are told so.
    std::function<void(const std::string& Why)> Failed;
};

// The running program's side: the lock held and the socket listened on while the object lives.
// Destroying it stops the answering, removes the socket file (still under the lock), then lets go
// of both.
class TStartListener {
public:
    TStartListener(int LockFd, int ListenFd, std::string SocketPath);
    ~TStartListener();
    TStartListener(const TStartListener&) = delete;
    TStartListener& operator=(const TStartListener&) = delete;

    const std::string& SocketPath() const { return FSocketPath; }
    // Accepts, reads, checks and answers later starts from now on, on a thread of its own. Once.
    // Nothing happens without a socket.
    void AnswerLaterStarts(TStartAnswering Answering);
    // Returns once the answering thread has read what had come by the call, answered it and looked
    // at its clock again (closing the connections whose time is up): for tests, which then know
    // what was handed on, and may move the clock by hand.
    void Settle();

private:
    // The answering thread's loop, until FStop.
    void Answer();
    // Has the answering thread look again at once.
    void Wake() const;
    // A waiting start's connection (non-blocking), when it is the same user's; -1 with errno when
    // none can be taken (EAGAIN when none waits).
    int Accept() const;
    // Later starts are no longer answered, for Why: says so (FAnswering.Failed), records it in the
    // lock file for later starts, and closes the socket.
    void GiveUp(const std::string& Why);

    int FLockFd;
    int FListenFd;
    std::string FSocketPath;
    TStartAnswering FAnswering;
    int FWake[2] = {-1, -1};
    std::mutex FLooked;
    std::condition_variable FLookedAgain;
    uint64_t FLooksAsked = 0;  // under FLooked
    uint64_t FLooksDone = 0;   // under FLooked
    bool FRunning = false;     // under FLooked: the answering thread runs
    bool FStop = false;        // under FLooked
    std::thread FThread;
};

// How a start's claim on its user folder ended.
struct TStartClaim {
    enum TOutcome {
        First,         // this start runs the program holding the lock (Listener); when it found no
                       // socket to listen on, Listener's Fd is -1 and Error says why
        HandedOver,    // the running program said it took the command line: this start ends
        Refused,       // the running program refused the command line
        NoAnswer,      // a program runs with the user folder and did not answer in time, or closed
                       // the connection without saying that it took the command line
        Stopped,       // the program running with the user folder is stopped (suspended)
        OtherSession,  // a program runs with the user folder where this start cannot reach it
        Unanswered,    // the program running with the user folder no longer answers later starts
        Alone,         // no lock could be taken anywhere (Error): this start runs without one
    };
    TOutcome Outcome = Alone;
    std::unique_ptr<TStartListener> Listener;
    std::string Error;
};

// How long past its deadline a start that confirmed waits for the running program's word that it
// took the request. The program says so in the round in which it reads the confirmation, which it
// reads at once: the grace is for a confirmation sent at the deadline's last moment, on a loaded
// machine, and is ample for that, while a start whose program answers ends within milliseconds.
// The start's whole wait stays bounded, whatever the program's window is doing.
inline constexpr std::chrono::milliseconds TakenGrace{1000};

// Claims the user folder UserFolder (an existing folder) for this start, or hands Request to the
// program that runs with it, waiting at most AnswerWait for its answer, and TakenGrace more for
// its word that it took the request.
TStartClaim ClaimUserFolder(const std::string& UserFolder, const TStartRequest& Request,
                            std::chrono::milliseconds AnswerWait);

// The lock call the claim makes, flock(Fd, Operation) for the lock file Path; tests put in one
// that fails as a file system without locks does. Nothing puts flock back.
using TLockCall = std::function<int(const std::string& Path, int Fd, int Operation)>;
void SetLockCall(TLockCall Call);

// The poll the answering thread waits with; tests put in one that fails. Nothing puts poll back.
using TPollCall = std::function<int(pollfd* Fds, nfds_t Count, int TimeoutMs)>;
void SetPollCall(TPollCall Call);

// The accept4 the answering thread takes a waiting start with; tests put in one that fails. Nothing
// puts accept4 back.
using TAcceptCall = std::function<int(int Fd, sockaddr* Address, socklen_t* Size, int Flags)>;
void SetAcceptCall(TAcceptCall Call);
