// One running program per user folder, whatever the session it was started from. The first start
// takes an exclusive lock (flock) on Lumivex.lock in the user folder, listens on a local socket and
// writes that socket's path into the lock file, for as long as it runs. A later start with the same
// user folder finds the lock taken, reads where the program listens, hands its command line to the
// socket and ends once the running program has answered. The kernel drops the lock when its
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
// one byte, and only then does the running program act on the request. A later start that gave up
// waiting therefore never has its files opened afterwards.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
// it names the file the same argument names in a start of its own.
std::vector<std::string> AbsoluteArguments(const TStartRequest& Request);

// The running program's side: the lock held and the socket listened on while the object lives.
// Destroying it removes the socket file (still under the lock), then lets go of both.
class TStartListener {
public:
    TStartListener(int LockFd, int ListenFd, std::string SocketPath);
    ~TStartListener();
    TStartListener(const TStartListener&) = delete;
    TStartListener& operator=(const TStartListener&) = delete;

    // Non-blocking; readable when a start waits to be accepted (-1 when there is no socket).
    int Fd() const { return FListenFd; }
    const std::string& SocketPath() const { return FSocketPath; }
    // A waiting start's connection (non-blocking), when it is the same user's; -1 when none.
    int Accept() const;

private:
    int FLockFd;
    int FListenFd;
    std::string FSocketPath;
};

// One later start's connection, read a piece at a time as it becomes readable.
class TStartConnection {
public:
    explicit TStartConnection(int Fd) : FFd(Fd) {}
    ~TStartConnection();
    TStartConnection(const TStartConnection&) = delete;
    TStartConnection& operator=(const TStartConnection&) = delete;

    enum TState {
        More,   // more is to come
        Taken,  // the start sent its request, was answered and confirmed: act on Request
        Ended,  // the start went, or what came was refused: nothing to do
    };
    int Fd() const { return FFd; }
    // Reads what is there now and answers the request once all of it is there.
    TState Read();
    const TStartRequest& Request() const { return FRequest; }

private:
    TState Answer(std::string_view Bytes);

    int FFd;
    std::string FBytes;
    bool FAnswered = false;
    TStartRequest FRequest;
};

// How a start's claim on its user folder ended.
struct TStartClaim {
    enum TOutcome {
        First,         // this start runs the program holding the lock (Listener); when it found no
                       // socket to listen on, Listener's Fd is -1 and Error says why
        HandedOver,    // the running program took the command line: this start ends
        Refused,       // the running program refused the command line
        NoAnswer,      // a program runs with the user folder and did not answer in time
        OtherSession,  // a program runs with the user folder where this start cannot reach it
        Alone,         // no lock could be taken anywhere (Error): this start runs without one
    };
    TOutcome Outcome = Alone;
    std::unique_ptr<TStartListener> Listener;
    std::string Error;
};

// Claims the user folder UserFolder (an existing folder) for this start, or hands Request to the
// program that runs with it, waiting at most AnswerWait for its answer.
TStartClaim ClaimUserFolder(const std::string& UserFolder, const TStartRequest& Request,
                            std::chrono::milliseconds AnswerWait);

// The lock call the claim makes, flock(Fd, Operation) for the lock file Path; tests put in one
// that fails as a file system without locks does. Nothing puts flock back.
using TLockCall = std::function<int(const std::string& Path, int Fd, int Operation)>;
void SetLockCall(TLockCall Call);
