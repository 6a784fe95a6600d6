// One running program per user folder. The first start takes an exclusive lock (flock) on a lock
// file in the user's private runtime folder, named after a hash of the user folder's canonical
// path, and listens on a local socket beside it for as long as it runs. A later start with the
// same user folder finds the lock taken, hands its command line to the socket and ends once the
// running program has answered. The kernel drops the lock when its process ends, however it ends:
// a socket file nobody holds the lock for is a dead program's and is replaced.
//
// The runtime folder is $XDG_RUNTIME_DIR/lumivex, or /tmp/lumivex-<uid> when XDG_RUNTIME_DIR is
// unset or not the user's private folder; either is made 0700 and used only when it is a folder
// of the user's own (no link) that nobody else may enter.
//
// What a start hands over: a fixed header, then its working folder and each argument, each ended
// by a zero byte; at most MostRequestBytes in all. The running program answers "ok\n" once it has
// taken the request.
#pragma once

#include <chrono>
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

inline constexpr size_t MostRequestBytes = 1u << 20;
inline constexpr size_t MostRequestArguments = 4096;

std::string EncodeStartRequest(const TStartRequest& Request);
// The request Bytes hold; nothing when they are not one (wrong header, a field not ended, too
// long, too many arguments, a working folder that is not absolute).
std::optional<TStartRequest> DecodeStartRequest(std::string_view Bytes);
// The arguments as the running program takes them: a relative one joined to the working folder.
std::vector<std::string> AbsoluteArguments(const TStartRequest& Request);

// The user's private runtime folder (made when missing); "" with the reason in Error.
std::string PrivateRuntimeFolder(std::string& Error);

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

    enum TState { More, Complete, Broken };
    int Fd() const { return FFd; }
    // Reads what is there now: Complete once the start has sent everything (its request is in
    // Request), Broken when the connection failed or what came is no request.
    TState Read();
    const TStartRequest& Request() const { return FRequest; }
    // Tells the start its request was taken.
    void Answer();

private:
    int FFd;
    std::string FBytes;
    TStartRequest FRequest;
};

// How a start's claim on its user folder ended.
struct TStartClaim {
    enum TOutcome {
        First,       // this start runs the program; Listener holds the lock and the socket
        HandedOver,  // the running program took the command line: this start ends
        NoAnswer,    // a program runs with the user folder and did not answer in time
        Alone,       // the runtime folder or the socket cannot be used (Error): this start runs,
                     // holding the lock when it could take it (Listener, whose Fd is -1 then)
    };
    TOutcome Outcome = Alone;
    std::unique_ptr<TStartListener> Listener;
    std::string Error;
};

// Claims the user folder UserFolder for this start, or hands Request to the program that runs
// with it, waiting at most AnswerWait for its answer.
TStartClaim ClaimUserFolder(const std::string& UserFolder, const TStartRequest& Request,
                            std::chrono::milliseconds AnswerWait);
