#include "platform/mail/MailReader.h"

#include "platform/mail/MailDial.h"
#include "platform/mail/MailParts.h"
#include "platform/mail/MailWire.h"
#include "platform/mail/ReaderCall.h"

#include "rtl/Clock.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SystemErrors.h"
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
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>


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
        Started.Why = SystemErrorWords(errno);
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
        Started.Why = Program + ": " + SystemErrorWords(Error);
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

// What the program's log says of a reader that could not fence itself in (MailWire's Unfenced).
void LogUnfenced(const std::string& Refused) {
    std::fprintf(stderr, "lumivex: the mail reader cannot fence itself in: the kernel refused %s\n", Refused.c_str());
}

// One reader and the calls made in it: a client's, or the module's own (no account).
class TReaderClient : public IMailClient, private TReaderCall::THost {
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
        const TMailStatus Status = Call(TKind::Envelopes, {}, TReaderCall::Envelopes(Result));
        // A listing cut short holds no memory past its call.
        if (!Status) Result = {};
        return Status;
    }
    TMailStatus Fetch(const std::string& Uid, const std::string& Folder, TMailMessage& Result) override {
        return TakeMessage(
            TKind::Fetch, [&](TWriter& Out) { Out.Str(Uid); }, Folder, Result);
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
            TReaderCall::Deliveries(Result, Mail.To.size()), Files.All);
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
        if (Size > IMailClient::MaxMessageSize) {
            Message = {};
            return TMailStatus::Failed("The message is too large to read.");
        }
        return TakeMessage(
            TKind::ReadMessage, [&](TWriter& Out) { Out.Bytes(Data, Size); }, Folder, Message);
    }
    int TryStart(const std::string& Argument) {
        int Error = -1;
        Call(
            TKind::TryStart, [&](TWriter& Out) { Out.Str(Argument); }, TReaderCall::Tried(Error));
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

    // The call Kind that brings a message into Result, its attachments written into Folder; a
    // call that fails shows nothing of it.
    TMailStatus TakeMessage(TKind Kind, const TFields& Fields, const std::string& Folder,
                            TMailMessage& Result) {
        Result = {};
        TMailParts Parts(Folder);
        const TMailStatus Status = Call(Kind, Fields, TReaderCall::Message(Result, Parts), {}, &Parts);
        if (!Status) Result = {};
        return Status;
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

    enum class TReceived { Bytes, Ended, Late };
    // Waits for the reader's next bytes until the deadline and takes them in.
    TReceived Receive() {
        for (;;) {
            const int Ready = Wait(POLLIN);
            if (Ready == 0) return TReceived::Late;
            if (Ready < 0) return TReceived::Ended;
            char Buffer[256 * 1024];
            const ssize_t Got = ::recv(FSocket, Buffer, sizeof Buffer, 0);
            if (Got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (Got <= 0) return TReceived::Ended;
            FFrames.Feed(Buffer, static_cast<size_t>(Got));
            return TReceived::Bytes;
        }
    }

    // Takes in what the reader has sent by now, without waiting; true when bytes of a frame not
    // yet read are held.
    bool Arrived() {
        char Buffer[64 * 1024];
        ssize_t Got;
        while ((Got = ::recv(FSocket, Buffer, sizeof Buffer, MSG_DONTWAIT)) < 0 && errno == EINTR) {
        }
        if (Got > 0) FFrames.Feed(Buffer, static_cast<size_t>(Got));
        return FFrames.Holds();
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
            // Closing our side ends its loop; it logs off and exits, or is ended once a log-off
            // would have had its answer from a server that answers at all: the window, or the
            // program, that ends does not wait on a slow server.
            ::shutdown(FSocket, SHUT_WR);
            FDeadline = Now() + 300;
            while (Receive() == TReceived::Bytes)
                FFrames = {};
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
    TMailStatus Call(TKind Kind, const TFields& Fields, const TReaderCall::TTake& Take = {},
                     const std::vector<int>& Files = {}, TMailParts* Parts = nullptr) {
        {
            std::lock_guard Hold(FLock);
            FCalling = true;
            FCancelled = false;
            FStop.Reset();
        }
        const TMailStatus Status = Exchange(Kind, Fields, Take, Files, Parts);
        std::lock_guard Hold(FLock);
        FCalling = false;
        return Status;
    }

    // Connects to the account's server the reader asks for and passes it the socket, or the
    // reason there is none; false when the reader ended meanwhile.
    bool Connect(bool Outgoing) override {
        std::string Why;
        const uint64_t At = Now();
        const int Socket = MailDial::Dial(Outgoing ? FAccount.Outgoing : FAccount.Incoming,
                                          FDeadline > At ? FDeadline - At : 0, FStop, Why);
        TWriter Out(TKind::Connection);
        Out.U8(FAskTicks).Str(Why);
        const bool Passed = Write(Out.Frame(), Socket >= 0 ? std::vector<int>{Socket} : std::vector<int>{});
        if (Socket >= 0) ::close(Socket);
        return Passed;
    }
    bool Ticks() override {
        TWriter Out(TKind::Ticks);
        Out.U8(FAskTicks).U64(FTicks ? FTicks() : GetTickCount64());
        return Write(Out.Frame());
    }
    void Stepped(TMailStep Step, uint64_t Size) override {
        if (const auto Tell = Observing(); Tell.Stepped) Tell.Stepped(FPid, Step, Size);
    }

    TMailStatus Exchange(TKind Kind, const TFields& Fields, const TReaderCall::TTake& Take,
                         const std::vector<int>& Files, TMailParts* Parts) {
        FAskTicks = &Clock() != &RealClock();
        const auto Request = [&](TKind What, const TFields& With, const std::vector<int>& Passing = {}) {
            TWriter Out(What);
            Out.U8(FAskTicks);
            if (With) With(Out);
            return Write(Out.Frame(), Passing);
        };
        // A reader that ended between calls (killed from outside, say) did not end this call, nor
        // did one that sent anything between them (what it sent is no call's, and a reader that
        // sends it is not to be trusted with another): it is ended, and the call runs in a new one.
        if (HasEnded() || (Running() && Arrived())) End(false);
        // A new reader is handed the account first: the answer to that comes before the call's.
        bool Opening = false;
        if (!Running()) {
            if (std::string Why = Begin(); !Why.empty()) return TMailStatus::Failed(Why);
            Opening = FOpens;
        }
        TReaderCall Call(Kind, FOpens, FGreeted, Opening, Take, Parts, *this, MailReader::Limits(), Now());
        FDeadline = Call.Deadline();
        // What the reader sent before the request is no part of the call: only its greeting and
        // its word that it cannot fence itself in may come before it.
        Arrived();
        Call.Take(FFrames, Now());
        if (!Call.Over()) {
            Call.Sent();
            const bool Sent = (!Opening || Request(TKind::Open,
                                                   [&](TWriter& Out) {
                                                       PutAccount(Out, FAccount);
                                                       Out.Str(FPassword).Str(FAuthorities).Str(MailComputerName());
                                                   })) &&
                              Request(Kind, Fields, Files);
            if (!Sent) Call.Fail(TReaderEnd::Crashed);
        }
        while (!Call.Over()) {
            const TReceived Got = Receive();
            if (Got != TReceived::Bytes) {
                Call.Fail(Got == TReceived::Late ? TReaderEnd::TookTooLong : TReaderEnd::Crashed);
                break;
            }
            Call.Take(FFrames, Now());
            FDeadline = Call.Deadline();
        }
        FGreeted = Call.Greeted();
        if (Call.Answered()) {
            FLoggedOn = Call.LoggedOn();
            // Nothing may follow the call's status: it would be taken for the next call's. The
            // reader that sends it is ended (its call stands), and the next call runs in a new one.
            if (Arrived()) End(false);
            return Call.Status();
        }
        if (Call.Unfenced()) LogUnfenced(*Call.Unfenced());
        End(false);
        bool Cancelled;
        {
            std::lock_guard Hold(FLock);
            Cancelled = FCancelled;
        }
        if (Cancelled) return TMailStatus::Failed(IMailClient::Stopped);
        return Call.Status();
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
    bool FGreeted = false;  // the reader stated the protocol's version
    bool FAskTicks = false; // the reader is to ask for the program's clock (a test's own runs)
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

std::string SetProgram(const std::string& Path) {
    std::lock_guard Hold(SettingsLock);
    return std::exchange(ProgramInstead, Path);
}

bool ReaderReportsShown() {
    return ReportsShown;
}

int TryStart(IMailClient& Client, const std::string& Argument) {
    auto* Reader = dynamic_cast<TReaderClient*>(&Client);
    return Reader ? Reader->TryStart(Argument) : -1;
}

} // namespace MailReader
