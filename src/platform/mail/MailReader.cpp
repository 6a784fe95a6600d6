#include "platform/mail/MailReader.h"

#include "platform/mail/MailDial.h"
#include "platform/mail/MailParts.h"
#include "platform/mail/MailWire.h"

#include "rtl/Clock.h"
#include "rtl/ProgramFolders.h"
#include "rtl/UserFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>


namespace {

using namespace MailWire;

std::mutex SettingsLock;
MailReader::TLimits CurrentLimits = MailReader::DefaultLimits();
MailReader::TObserver Observer;
std::string ProgramInstead; // SetProgram's

// The sanitizer builds hand the reader the program's stderr, so that a report from inside it is
// seen (and fails its test); elsewhere it writes to /dev/null.
#ifdef LUMIVEX_MAIL_READER_REPORTS
constexpr bool ReportsShown = true;
#else
constexpr bool ReportsShown = false;
#endif

MailReader::TObserver Observing() {
    std::lock_guard Hold(SettingsLock);
    return Observer;
}

uint64_t Now() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Runs work on one thread that lives as long as the program. A reader asks the kernel to end it
// when the thread that started it ends (PR_SET_PDEATHSIG goes by thread, not by process), and the
// calls come from worker threads that come and go.
class TSpawner {
public:
    static TSpawner& Get() {
        // Never destroyed: the thread may still wait on it while the program exits.
        static TSpawner* One = new TSpawner;
        return *One;
    }
    void Run(const std::function<void()>& Work) {
        std::unique_lock Hold(FLock);
        if (!FThread.joinable()) FThread = std::thread([this] { Serve(); });
        // Set by the spawner's thread outside the lock, read here under it.
        std::atomic<bool> Done{false};
        FJobs.push_back([&] {
            Work();
            Done = true;
        });
        FWake.notify_all();
        FWake.wait(Hold, [&] { return Done.load(); });
    }

private:
    void Serve() {
        std::unique_lock Hold(FLock);
        for (;;) {
            FWake.wait(Hold, [this] { return !FJobs.empty(); });
            const std::function<void()> Job = std::move(FJobs.front());
            FJobs.pop_front();
            Hold.unlock();
            Job();
            Hold.lock();
            FWake.notify_all();
        }
    }
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FJobs;
    std::thread FThread;
};

// Where the reader's executable lies: in the module folder, or (in the tests, which link the
// module) beside the module this process loaded.
std::string ReaderProgram() {
    {
        std::lock_guard Hold(SettingsLock);
        if (!ProgramInstead.empty()) return ProgramInstead;
    }
    namespace fs = std::filesystem;
    std::error_code Ec;
    const fs::path Installed = fs::path(ModuleFolder()) / MailReader::ProgramName;
    if (fs::is_regular_file(Installed, Ec)) return Installed.string();
    if (void* Module = dlopen(MailModuleName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        Dl_info Info{};
        void* Factory = dlsym(Module, MailModuleObjectName);
        const bool Found = Factory && dladdr(Factory, &Info) && Info.dli_fname;
        dlclose(Module);
        if (Found) return (fs::path(Info.dli_fname).parent_path() / MailReader::ProgramName).string();
    }
    return Installed.string();
}

// A reader started: its pid and the program's end of its socket.
struct TStarted {
    pid_t Pid = -1;
    int Socket = -1;
    std::string Why;
};

// The variables a reader's environment holds, when the program's has them: what its libraries
// read (the locale, the time zone) and the tests' switches (a probe preloaded into it, the part
// a stand-in plays, the sanitizers' options). Nothing else of the program's environment (its
// display, session bus, home folder) reaches a reader.
constexpr const char* ReaderVariables[] = {
    "LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_TIME", "TZ",
    "LD_PRELOAD", "LUMIVEX_STANDIN_PLAY", "LUMIVEX_PROBE_PLAY",
    "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS",
};

// A reader's environment, from the program's: NAME=value entries, each ended by a zero byte.
std::string ReaderEnvironment() {
    std::string Kept;
    for (const char* Name : ReaderVariables)
        if (const char* Value = std::getenv(Name)) Kept.append(Name).append("=").append(Value).push_back('\0');
    return Kept;
}

// Without Landlock a reader could open the program's memory through /proc as the same user may:
// the program stops being dumpable first (it stays so), which closes /proc/<program>/mem,
// environ and the like to every other process.
void CloseProgramToReader(const MailReader::TLimits& Limits) {
    if (!Limits.Landlock || ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u) <= 0)
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

// Starts a reader (on the spawner's thread). It gets the socket as descriptor 3, /dev/null as 0
// to 2 (2 is the program's own where ReportsShown), nothing else, default signal handling, no
// blocked signal and the environment Environment (ReaderEnvironment). SystemTrust: it reads the
// system's certificate authorities before its fence (its account trusts no others).
TStarted Start(const MailReader::TLimits& Limits, bool SystemTrust, const std::string& Environment) {
    TStarted Started;
    int Pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair) != 0) {
        Started.Why = std::strerror(errno);
        return Started;
    }
    // The reader's end moves out of the way of the descriptor it becomes, so that the move
    // clears its close-on-exec flag.
    const int Child = ::fcntl(Pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(Pair[1]);
    const std::string Program = ReaderProgram();
    const std::string Parent = std::to_string(::getpid());
    const std::string Memory = std::to_string(Limits.AddressSpace);
    const std::string Guard = Limits.ShapeGuard ? "guard" : "noguard";
    const std::string Fence = Limits.Landlock ? "landlock" : "nolandlock";
    const std::string Trust = SystemTrust ? "system-trust" : "own-trust";
    char* Arguments[] = {const_cast<char*>(Program.c_str()), const_cast<char*>(Parent.c_str()),
                         const_cast<char*>(Memory.c_str()), const_cast<char*>(Guard.c_str()),
                         const_cast<char*>(Fence.c_str()), const_cast<char*>(Trust.c_str()), nullptr};
    std::vector<char*> Variables;
    for (size_t At = 0; At < Environment.size(); At = Environment.find('\0', At) + 1)
        Variables.push_back(const_cast<char*>(Environment.data() + At));
    Variables.push_back(nullptr);
    CloseProgramToReader(Limits);
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    ::posix_spawn_file_actions_init(&Actions);
    ::posix_spawnattr_init(&Attributes);
    ::posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    if (!ReportsShown) ::posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&Actions, Child, 3);
    ::posix_spawn_file_actions_addclosefrom_np(&Actions, 4);
    sigset_t None, All;
    sigemptyset(&None);
    sigfillset(&All);
    ::posix_spawnattr_setsigmask(&Attributes, &None);
    ::posix_spawnattr_setsigdefault(&Attributes, &All);
    ::posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int Error =
        Child < 0 ? errno : ::posix_spawn(&Started.Pid, Program.c_str(), &Actions, &Attributes, Arguments, Variables.data());
    ::posix_spawn_file_actions_destroy(&Actions);
    ::posix_spawnattr_destroy(&Attributes);
    if (Child >= 0) ::close(Child);
    if (Error != 0) {
        ::close(Pair[0]);
        Started.Pid = -1;
        Started.Why = Program + ": " + std::strerror(Error);
        return Started;
    }
    ::fcntl(Pair[0], F_SETFL, ::fcntl(Pair[0], F_GETFL) | O_NONBLOCK);
    Started.Socket = Pair[0];
    return Started;
}

// A reader started ahead, on the spawner's thread only, so that a client's first call need not
// wait for a reader to load: once the program has started one, it keeps one more waiting, idle,
// for the next client (a new window, or a call after a reader ended).
struct TSpare {
    TStarted Reader;
    std::string Program;
    uint64_t AddressSpace = 0;
    bool ShapeGuard = true;
    bool Landlock = true;
    bool SystemTrust = false;
    std::string Environment; // the environment it was given
};
TSpare* Spare = nullptr;

void EndReader(const TStarted& Reader) {
    ::kill(Reader.Pid, SIGKILL);
    while (::waitpid(Reader.Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(Reader.Socket);
}

// Ends the spare reader, if any (on the spawner's thread).
void DropSpare() {
    if (!Spare) return;
    EndReader(Spare->Reader);
    delete Spare;
    Spare = nullptr;
}

// A reader for a client: the spare when it was started with Limits and still runs, else a new
// one; then a new spare is started behind it. Both are started while the caller waits, so that
// the spawner reads the environment and the program's folders only while a call is in hand,
// never while the program changes its environment or ends (posix_spawn returns once the reader
// runs; loading its libraries goes on in the reader).
TStarted TakeReader(const MailReader::TLimits& Limits, bool SystemTrust) {
    TStarted Taken;
    TSpawner::Get().Run([&] {
        const std::string Environment = ReaderEnvironment();
        if (Spare && Spare->Program == ReaderProgram() && Spare->AddressSpace == Limits.AddressSpace &&
            Spare->ShapeGuard == Limits.ShapeGuard && Spare->Landlock == Limits.Landlock &&
            Spare->SystemTrust == SystemTrust && Spare->Environment == Environment && ::waitpid(Spare->Reader.Pid, nullptr, WNOHANG) == 0) {
            Taken = Spare->Reader;
            delete Spare;
            Spare = nullptr;
        } else {
            DropSpare();
            Taken = Start(Limits, SystemTrust, Environment);
        }
        if (Taken.Pid <= 0) return;
        const TStarted Next = Start(Limits, SystemTrust, Environment);
        if (Next.Pid > 0)
            Spare = new TSpare{Next,           ReaderProgram(), Limits.AddressSpace, Limits.ShapeGuard,
                               Limits.Landlock, SystemTrust,     Environment};
    });
    return Taken;
}

// The words for a reader that could not fence itself in (MailWire's Unfenced), and what the
// program's log says of it.
constexpr char ReaderUnfenced[] =
    "The mail reader cannot shut itself off from the system here (the kernel refused its filter); mail is not read.";
void LogUnfenced(const std::string& Refused) {
    std::fprintf(stderr, "lumivex: the mail reader cannot fence itself in: the kernel refused %s\n", Refused.c_str());
}

// The words for a server's reply the reader could not read (it says so in its status).
constexpr char ServerReplyUnreadable[] = "The server sent a reply that the program cannot read; the connection was closed.";

// The words for a reader's end during a call.
std::string EndReason(TReaderEnd End, bool MessageAtFault) {
    const char* Cause = End == TReaderEnd::OutOfMemory   ? "ran out of memory"
                        : End == TReaderEnd::TookTooLong ? "took too long"
                        : End == TReaderEnd::Unreadable  ? "sent an answer the program cannot read"
                                                         : "crashed";
    if (MessageAtFault)
        return std::string("This message could not be read safely: the mail reader stopped on it (it ") + Cause +
               ").";
    return std::string("The mail reader stopped while talking to the server (it ") + Cause +
           "); the connection was closed.";
}

// Whether the call Kind takes a step of its own: a transfer only in a fetch, a parse in a fetch
// or when a message is taken apart. A step another call announces would lengthen its time.
bool MakesStep(TKind Kind, TMailStep Step) {
    if (Step == TMailStep::Transfer) return Kind == TKind::Fetch;
    return Kind == TKind::Fetch || Kind == TKind::ReadMessage;
}

// One reader and the calls made in it: a client's, or the module's own (no account).
class TReaderClient : public IMailClient {
public:
    TReaderClient(const TMailAccount& Account, const std::string& Password, const std::string& Authorities,
                  TMailTicks Ticks, bool Opens)
        : FAccount(Account), FPassword(Password), FAuthorities(Authorities), FTicks(Ticks), FOpens(Opens) {}
    ~TReaderClient() override {
        End(true);
        std::fill(FPassword.begin(), FPassword.end(), '\0');
    }

    TMailStatus LogOn() override { return Call(TKind::LogOn, {}); }
    void LogOff() override {
        if (Running()) Call(TKind::LogOff, {});
    }
    bool LoggedOn() const override { return FLoggedOn.load(); }
    TMailStatus Envelopes(std::vector<TMailEnvelope>& Result) override {
        Result.clear();
        const TMailStatus Status = Call(TKind::Envelopes, {}, [&](TReply& Reply) {
            if (Reply.Kind != TKind::Envelope) return false;
            Result.push_back(std::move(Reply.Envelope));
            return true;
        });
        // A listing cut short holds no memory past its call.
        if (!Status) Result = {};
        return Status;
    }
    TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) override {
        Result = {};
        TMailParts Parts(Folder);
        return Call(
            TKind::Fetch, [&](TWriter& Out) { Out.Str(Uid); }, TakeMessage(Result, Parts), {}, &Parts);
    }
    TMailStatus Delete(const std::string& Uid) override {
        return Call(TKind::Delete, [&](TWriter& Out) { Out.Str(Uid); });
    }
    TMailStatus Send(const TMailOutgoing& Mail, std::vector<TMailDelivery>& Result) override {
        Result.clear();
        // The reader opens no file of the user's: the attachments go to it as descriptors.
        TFiles Files;
        for (const std::string& Path : Mail.Attachments) {
            TUserFile File(Path);
            if (!File.Ok()) return TMailStatus::Failed("The attachment " + File.Problem() + ".");
            Files.All.push_back(File.Release());
        }
        return Call(
            TKind::Send, [&](TWriter& Out) { PutOutgoing(Out, Mail); },
            [&](TReply& Reply) {
                if (Reply.Kind != TKind::Delivery || Result.size() >= Mail.To.size()) return false;
                Result.push_back(std::move(Reply.Delivery));
                return true;
            },
            Files.All);
    }
    // Ends the reader by its pid: the call in hand ends at once, whatever the reader is doing.
    void Cancel() override {
        std::lock_guard Hold(FLock);
        if (!FCalling) return;
        FCancelled = true;
        FStop.Stop();
        if (FPid > 0) ::kill(FPid, SIGKILL);
    }

    TMailStatus ReadMessage(const char* Data, size_t Size, const std::string& Folder, TMailMessage& Message) {
        Message = {};
        if (Size > IMailClient::MaxMessageSize) return TMailStatus::Failed("The message is too large to read.");
        TMailParts Parts(Folder);
        return Call(
            TKind::ReadMessage, [&](TWriter& Out) { Out.Bytes(Data, Size); }, TakeMessage(Message, Parts), {}, &Parts);
    }
    int TryStart(const std::string& Argument) {
        int Error = -1;
        Call(TKind::TryStart, [&](TWriter& Out) { Out.Str(Argument); }, [&](TReply& Reply) {
            if (Reply.Kind != TKind::Tried) return false;
            Error = static_cast<int>(std::min<uint64_t>(Reply.Size, INT_MAX));
            return true;
        });
        return Error;
    }

private:
    using TFields = std::function<void(TWriter&)>;
    // Descriptors closed when it goes.
    struct TFiles {
        std::vector<int> All;
        ~TFiles() {
            for (const int File : All)
                ::close(File);
        }
    };
    // Takes a reply other than a step, a clock question or the status; false: none it expects.
    using TTake = std::function<bool(TReply&)>;

    // Takes the message, whose attachments Parts wrote.
    static TTake TakeMessage(TMailMessage& Result, const TMailParts& Parts) {
        return [&Result, &Parts, Taken = false](TReply& Reply) mutable {
            if (Reply.Kind != TKind::Message || Taken || !Parts.Place(Reply.Message.Attachments)) return false;
            Result = std::move(Reply.Message);
            Taken = true;
            return true;
        };
    }

    bool Running() {
        std::lock_guard Hold(FLock);
        return FPid > 0;
    }

    // True when the reader has ended by now (it stays unreaped, so its pid names no other
    // process until End reaps it).
    bool HasEnded() {
        std::lock_guard Hold(FLock);
        siginfo_t Info{};
        return FPid > 0 && ::waitid(P_PID, static_cast<id_t>(FPid), &Info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               Info.si_pid != 0;
    }

    // Writes Frame whole, passing Files with its first bytes (MaxPassed with each byte); false
    // when the reader ended or the time ran out.
    bool Write(const std::string& Frame, const std::vector<int>& Files = {}) {
        size_t Done = 0, Passed = 0;
        while (Done < Frame.size()) {
            const size_t Count = std::min(Files.size() - Passed, MaxPassed);
            const ssize_t Sent = Count ? SendFiles(FSocket, Frame[Done], &Files[Passed], Count)
                                       : ::send(FSocket, Frame.data() + Done, Frame.size() - Done, MSG_NOSIGNAL);
            if (Sent > 0) {
                Passed += Count;
                Done += static_cast<size_t>(Sent);
                continue;
            }
            if (Sent < 0 && errno == EINTR) continue;
            if (Sent < 0 && errno != EAGAIN) return false;
            if (Wait(POLLOUT) <= 0) return false;
        }
        return true;
    }

    // Waits for Event on the socket until the deadline: 1 ready, 0 time out, -1 failed.
    int Wait(short Event) {
        for (;;) {
            const uint64_t At = Now();
            if (At >= FDeadline) return 0;
            pollfd Socket{FSocket, Event, 0};
            const int Ready = ::poll(&Socket, 1, static_cast<int>(std::min<uint64_t>(FDeadline - At, INT_MAX)));
            if (Ready < 0 && errno == EINTR) continue;
            if (Ready == 0) continue;
            return Ready > 0 ? 1 : -1;
        }
    }

    enum class TNext { Frame, Ended, Unreadable, Late };
    TNext Next(std::string& Body) {
        for (;;) {
            switch (FFrames.Next(Body)) {
            case TFrameReader::TResult::Frame:
                return TNext::Frame;
            case TFrameReader::TResult::Bad:
                return TNext::Unreadable;
            case TFrameReader::TResult::More:
                break;
            }
            const int Ready = Wait(POLLIN);
            if (Ready == 0) return TNext::Late;
            if (Ready < 0) return TNext::Ended;
            char Buffer[256 * 1024];
            const ssize_t Got = ::recv(FSocket, Buffer, sizeof Buffer, 0);
            if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (Got <= 0) return TNext::Ended;
            FFrames.Feed(Buffer, static_cast<size_t>(Got));
        }
    }

    // Starts the reader and hands it the account; empty when done, else the reason.
    std::string Begin() {
        const MailReader::TLimits Limits = MailReader::Limits();
        const TStarted Started = TakeReader(Limits, FOpens && FAuthorities.empty());
        if (Started.Pid < 0) return "The mail reader cannot be started (" + Started.Why + ").";
        {
            std::lock_guard Hold(FLock);
            FPid = Started.Pid;
            FSocket = Started.Socket;
            FGreeted = false;
            if (FCancelled) ::kill(FPid, SIGKILL);
        }
        if (const auto Tell = Observing(); Tell.Started) Tell.Started(Started.Pid);
        return {};
    }

    // Ends the reader: asks it to end (it logs off) when Gently, then ends it by its pid and
    // reaps it, so that no process is left behind.
    void End(bool Gently) {
        pid_t Pid;
        {
            std::lock_guard Hold(FLock);
            Pid = FPid;
        }
        if (Pid <= 0) return;
        if (Gently) {
            // Closing our side ends its loop; it logs off and exits, or is ended after a while.
            ::shutdown(FSocket, SHUT_WR);
            FDeadline = Now() + 2000;
            std::string Body;
            while (Next(Body) == TNext::Frame) {
            }
        }
        std::lock_guard Hold(FLock);
        ::kill(FPid, SIGKILL);
        int Status = 0;
        while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
        }
        FPid = 0;
        ::close(FSocket);
        FSocket = -1;
        FFrames = {};
        FLoggedOn = false;
    }

    // Makes one call in the reader: sends the request Kind with its Fields, passes the replies
    // to Take and gives the status that ends the call, or how the reader ended. Files go with the
    // request; Parts writes the attachments of a message taken apart.
    TMailStatus Call(TKind Kind, const TFields& Fields, const TTake& Take = {}, const std::vector<int>& Files = {},
                     TMailParts* Parts = nullptr) {
        {
            std::lock_guard Hold(FLock);
            FCalling = true;
            FCancelled = false;
            FStop.Reset();
        }
        TMailStatus Status = Exchange(Kind, Fields, Take, Files, Parts);
        if (Status.Ok && Parts && !Parts->Failure().empty()) Status = TMailStatus::Failed(Parts->Failure());
        std::lock_guard Hold(FLock);
        FCalling = false;
        return Status;
    }

    // Connects to the account's server the reader asks for and passes it the socket, or the
    // reason there is none; false when the reader ended meanwhile.
    bool Connect(bool Outgoing, bool AskTicks) {
        std::string Why;
        const uint64_t At = Now();
        const int Socket = MailDial::Dial(Outgoing ? FAccount.Outgoing : FAccount.Incoming,
                                          FDeadline > At ? FDeadline - At : 0, FStop, Why);
        TWriter Out(TKind::Connection);
        Out.U8(AskTicks).Str(Why);
        const bool Passed = Write(Out.Frame(), Socket >= 0 ? std::vector<int>{Socket} : std::vector<int>{});
        if (Socket >= 0) ::close(Socket);
        return Passed;
    }

    TMailStatus Exchange(TKind Kind, const TFields& Fields, const TTake& Take, const std::vector<int>& Files,
                         TMailParts* Parts) {
        const MailReader::TLimits Limits = MailReader::Limits();
        // The call's time counts from its start, whatever the reader announces: the first transfer
        // and the first parse each add their allowance once.
        uint64_t Limit = Now() + Limits.CallTime;
        FDeadline = Limit;
        bool AtParse = false, Transferring = false, NoMemory = false, OtherBuild = false, TooMuch = false,
             Unfenced = false;
        uint64_t Listed = 0, ListedBytes = 0;
        TReaderEnd Ending = TReaderEnd::Crashed;
        const bool AskTicks = &Clock() != &RealClock();
        const auto Request = [&](TKind What, const TFields& With, const std::vector<int>& Passing = {}) {
            TWriter Out(What);
            Out.U8(AskTicks);
            if (With) With(Out);
            return Write(Out.Frame(), Passing);
        };
        // A reader that ended between calls (killed from outside, say) did not end this call: it
        // is replaced, and the call runs in a new one.
        if (HasEnded()) End(false);
        // A new reader is handed the account first: the answer to that comes before the call's.
        bool Sent = true, Opening = false;
        if (!Running()) {
            if (std::string Why = Begin(); !Why.empty()) return TMailStatus::Failed(Why);
            if (FOpens) {
                Opening = true;
                Sent = Request(TKind::Open, [&](TWriter& Out) {
                    PutAccount(Out, FAccount);
                    Out.Str(FPassword).Str(FAuthorities);
                });
            }
        }
        Sent = Sent && Request(Kind, Fields, Files);
        std::string Body;
        TReply Reply;
        for (;;) {
            const TNext Got = Sent ? Next(Body) : TNext::Ended;
            // A reader's first frame states its protocol's version: one of another build speaks
            // another protocol, so nothing else it sends is read.
            if (Got == TNext::Frame && !FGreeted) {
                OtherBuild = !ReadReply(Body, Reply) || Reply.Kind != TKind::Hello || Reply.Version != Version;
                if (OtherBuild) break;
                FGreeted = true;
                continue;
            }
            if (Got == TNext::Late) Ending = TReaderEnd::TookTooLong;
            if (Got == TNext::Unreadable || (Got == TNext::Frame && !ReadReply(Body, Reply)))
                Ending = TReaderEnd::Unreadable;
            if (Got != TNext::Frame || Ending == TReaderEnd::Unreadable) break;
            if (Reply.Kind == TKind::Status && Opening) {
                Opening = false;
                continue;
            }
            if (Reply.Kind == TKind::Status) {
                FLoggedOn = Reply.LoggedOn;
                if (Reply.Status.ServerUnreadable) Reply.Status.Reason = ServerReplyUnreadable;
                return Reply.Status;
            }
            if (Reply.Kind == TKind::Unfenced) {
                LogUnfenced(Reply.Name);
                Unfenced = true;
                break;
            }
            // Only a client's reader connects, and only to its account's servers.
            if (Reply.Kind == TKind::ConnectAsked && FOpens) {
                if (!Connect(Reply.Outgoing, AskTicks)) break;
                continue;
            }
            if (Reply.Kind == TKind::Part && Parts) {
                if (!Parts->Take(Reply.Name, Reply.Piece, Reply.Last)) {
                    Ending = TReaderEnd::Unreadable;
                    break;
                }
                continue;
            }
            if (Reply.Kind == TKind::TicksAsked) {
                TWriter Out(TKind::Ticks);
                Out.U8(AskTicks).U64(FTicks ? FTicks() : GetTickCount64());
                if (!Write(Out.Frame())) break;
                continue;
            }
            if (Reply.Kind == TKind::Step && !MakesStep(Kind, Reply.Step)) {
                Ending = TReaderEnd::Unreadable;
                break;
            }
            if (Reply.Kind == TKind::Step) {
                const uint64_t Size = std::min<uint64_t>(Reply.Size, IMailClient::MaxMessageSize);
                if (Reply.Step == TMailStep::Parse && !AtParse) {
                    AtParse = true;
                    Limit += MailReader::ParseTime(Limits, Size);
                    FDeadline = std::min(Limit, Now() + MailReader::ParseTime(Limits, Size));
                } else if (Reply.Step == TMailStep::Transfer && !Transferring) {
                    Transferring = true;
                    Limit += MailTransferTime(Size);
                    if (!AtParse) FDeadline = Limit;
                }
                if (const auto Tell = Observing(); Tell.Stepped) Tell.Stepped(FPid, Reply.Step, Reply.Size);
                continue;
            }
            if (Reply.Kind == TKind::NoMemory) {
                NoMemory = true;
                continue;
            }
            if (Reply.Kind == TKind::Envelope &&
                (++Listed > MaxEnvelopes || (ListedBytes += HeldBytes(Reply.Envelope)) > MaxListing)) {
                TooMuch = true;
                break;
            }
            if (!Take || !Take(Reply)) {
                Ending = TReaderEnd::Unreadable;
                break;
            }
        }
        End(false);
        bool Cancelled;
        {
            std::lock_guard Hold(FLock);
            Cancelled = FCancelled;
        }
        if (Cancelled) return TMailStatus::Failed(IMailClient::Stopped);
        if (OtherBuild) return TMailStatus::Failed(OtherVersion);
        if (Unfenced) return TMailStatus::Failed(ReaderUnfenced);
        if (TooMuch) return TMailStatus::Failed(TooMuchListed);
        if (NoMemory && Ending == TReaderEnd::Crashed) Ending = TReaderEnd::OutOfMemory;
        TMailStatus Status = TMailStatus::Failed(EndReason(Ending, AtParse));
        Status.ReaderEnd = Ending;
        Status.MessageAtFault = AtParse;
        return Status;
    }

    const TMailAccount FAccount;
    std::string FPassword;
    const std::string FAuthorities;
    const TMailTicks FTicks;
    const bool FOpens; // a client's reader, handed the account first

    // FPid and the call's state, which Cancel reads from another thread.
    std::mutex FLock;
    pid_t FPid = 0;
    bool FCalling = false;
    bool FCancelled = false;

    int FSocket = -1;
    MailDial::TStop FStop; // ends a connection being made when the call is cancelled
    TFrameReader FFrames;
    bool FGreeted = false; // the reader stated the protocol's version
    uint64_t FDeadline = 0; // on the steady clock
    std::atomic<bool> FLoggedOn{false};
};

class TReaderModule : public IMailModule {
public:
    std::unique_ptr<IMailClient> NewClient(const TMailAccount& Account, const std::string& Password,
                                           const std::string& Authorities, TMailTicks Ticks) const override {
        return std::make_unique<TReaderClient>(Account, Password, Authorities, Ticks, true);
    }
    TMailStatus ReadMessage(const char* Data, size_t Size, const std::string& Folder,
                            TMailMessage& Message) const override {
        return Reader().ReadMessage(Data, Size, Folder, Message);
    }

private:
    // A reader of its own for each of these calls, which are rare: none outlives its call.
    static TReaderClient Reader() { return TReaderClient({}, {}, {}, nullptr, false); }
};

} // namespace

namespace MailReader {

TLimits DefaultLimits() {
    TLimits Value;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    Value.AddressSpace = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    Value.AddressSpace = 0;
#else
    Value.AddressSpace = uint64_t(4) << 30;
#endif
#else
    Value.AddressSpace = uint64_t(4) << 30;
#endif
    return Value;
}

TLimits Limits() {
    std::lock_guard Hold(SettingsLock);
    return CurrentLimits;
}

void SetLimits(const TLimits& Value) {
    std::lock_guard Hold(SettingsLock);
    CurrentLimits = Value;
}

uint64_t ParseTime(const TLimits& Limits, uint64_t Size) {
    return Limits.ParseTime + Limits.ParseTimePerMB * (Size >> 20);
}

const IMailModule* Module() {
    static const TReaderModule One;
    return &One;
}

void SetObserver(TObserver Value) {
    std::lock_guard Hold(SettingsLock);
    Observer = std::move(Value);
}

void EndSpare() {
    TSpawner::Get().Run([] { DropSpare(); });
}

void SetProgram(const std::string& Path) {
    std::lock_guard Hold(SettingsLock);
    ProgramInstead = Path;
}

bool ReaderReportsShown() {
    return ReportsShown;
}

int TryStart(IMailClient& Client, const std::string& Argument) {
    auto* Reader = dynamic_cast<TReaderClient*>(&Client);
    return Reader ? Reader->TryStart(Argument) : -1;
}

} // namespace MailReader
