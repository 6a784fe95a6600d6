// What bounds a mail reader's life: its address-space limit ends a call that allocates past it,
// not the program; it dies with the program that started it, even in the middle of a call; a
// request that did not arrive whole ends it as an error; and
// the spare reader kept for the next client is used only when it was started as a new one would
// be (the same limits, the same environment).
#include "../../support/LocalPorts.h"

#include "platform/mail/MailReader.h"
#include "platform/mail/MailWire.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The running (not ended) processes whose parent is Parent and whose name is the reader's.
std::vector<pid_t> ReadersOf(pid_t Parent) {
    std::vector<pid_t> Found;
    std::error_code Ec;
    for (const auto& Entry : fs::directory_iterator("/proc", Ec)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream In(Entry.path() / "stat");
        const std::string Stat{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
        // "pid (name) state ppid ...": the name may hold blanks and brackets.
        const size_t Open = Stat.find('('), Close = Stat.rfind(')');
        if (Open == std::string::npos || Close == std::string::npos) continue;
        std::istringstream Rest(Stat.substr(Close + 1));
        char State = 0;
        long Ppid = 0;
        Rest >> State >> Ppid;
        if (Ppid == Parent && State != 'Z' &&
            std::string(MailReader::ProgramName).rfind(Stat.substr(Open + 1, Close - Open - 1), 0) == 0)
            Found.push_back(static_cast<pid_t>(std::stol(Name)));
    }
    return Found;
}

// The arguments the process Pid was started with.
std::vector<std::string> ArgumentsOf(pid_t Pid) {
    std::ifstream In("/proc/" + std::to_string(Pid) + "/cmdline");
    std::vector<std::string> Arguments;
    for (std::string Argument; std::getline(In, Argument, '\0');)
        Arguments.push_back(Argument);
    return Arguments;
}

// A field of /proc/<Pid>/status in bytes ("VmPeak" and the like are given in kB); 0 unknown.
uint64_t MemoryOf(pid_t Pid, const std::string& Field) {
    std::ifstream In("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(In, Line);)
        if (Line.rfind(Field + ":", 0) == 0) return std::strtoull(Line.c_str() + Field.size() + 1, nullptr, 10) << 10;
    return 0;
}

// Waits up to Seconds for the process Pid (not necessarily ours) to end, by its pidfd: true
// when it ended.
bool EndsWithin(int PidFd, int Seconds) {
    pollfd Wait{PidFd, POLLIN, 0};
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    for (;;) {
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Until - std::chrono::steady_clock::now());
        if (Left.count() <= 0) return false;
        const int Ready = ::poll(&Wait, 1, static_cast<int>(Left.count()));
        if (Ready > 0) return true;
        if (Ready < 0 && errno != EINTR) return false;
    }
}

// A plain message with the text Text.
std::string SizedMessage(const std::string& Text) {
    return "From: anna@example.org\r\nTo: tester@example.org\r\nSubject: Sizes\r\n\r\n" + Text;
}

class ReaderLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Before = MailReader::Limits();
        MailReader::SetObserver({[this](pid_t Pid) {
                                     std::lock_guard Hold(Lock);
                                     Readers.push_back(Pid);
                                 },
                                 {}});
        // No spare of an earlier test: the first client here starts its own reader.
        MailReader::EndSpare();
        ASSERT_TRUE(Work.isValid());
    }
    void TearDown() override {
        MailReader::SetObserver({});
        MailReader::SetLimits(Before);
        MailReader::EndSpare();
    }
    // The reader the last call began in.
    pid_t LastReader() {
        std::lock_guard Hold(Lock);
        return Readers.empty() ? -1 : Readers.back();
    }
    // A client that reaches no server; its calls that need none (TryStart) run in its reader.
    static std::unique_ptr<IMailClient> Offline() {
        TMailAccount Account;
        Account.Incoming = {"127.0.0.1", 1, TMailSecurity::Tls};
        Account.Outgoing = Account.Incoming;
        Account.User = "tester";
        return NewMailClient(Account, "secret");
    }

    MailReader::TLimits Before;
    std::mutex Lock;
    std::vector<pid_t> Readers;
    QTemporaryDir Work;
};

// A reader that is made to allocate past its address-space limit ends that call as out of
// memory (or, where the sanitizers' allocator ends the process itself, as crashed); the next
// call runs in a fresh reader under the same limit. The sanitizer builds set no limit of their
// own, so the limit here is the reader's own peak plus a margin the call passes.
TEST_F(ReaderLifeTest, AReaderPastItsAddressSpaceEndsItsCallOnly) {
    MailReader::TLimits Limits = MailReader::Limits();
    Limits.AddressSpace = 0;
    MailReader::SetLimits(Limits);
    uint64_t Peak = 0;
    {
        const auto Client = Offline();
        MailReader::TryStart(*Client);
        ASSERT_GT(LastReader(), 0);
        Peak = MemoryOf(LastReader(), "VmPeak");
    }
    ASSERT_GT(Peak, 0u);
    constexpr uint64_t Margin = uint64_t(48) << 20;
    Limits.AddressSpace = Peak + Margin;
    MailReader::SetLimits(Limits);

    const std::string Large = SizedMessage(std::string(IMailClient::MaxMessageSize - 4096, 'x'));
    TMailMessage Read;
    TMailStatus Status =
        MailReader::Module()->ReadMessage(Large.data(), Large.size(), Work.path().toStdString(), Read);
    EXPECT_FALSE(Status.Ok);
    EXPECT_TRUE(Status.ReaderEnd == TReaderEnd::OutOfMemory || Status.ReaderEnd == TReaderEnd::Crashed)
        << "ended as " << static_cast<int>(Status.ReaderEnd) << ": " << Status.Reason;
    const pid_t Ended = LastReader();
    EXPECT_EQ(ArgumentsOf(Ended).size(), 0u) << "the reader past its limit is gone";

    const std::string Small = SizedMessage("Hello.\r\n");
    Status = MailReader::Module()->ReadMessage(Small.data(), Small.size(), Work.path().toStdString(), Read);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Read.Text, "Hello.\r\n");
    EXPECT_NE(LastReader(), Ended);
}

// A reader whose program is killed in the middle of a call (the reader waits for a server that
// never answers, up to a minute) ends with it, and so does the spare waiting beside it.
TEST_F(ReaderLifeTest, ReadersEndWithTheirProgram) {
    int Port = 0;
    const int Silent = LocalPorts::ListenOnAnyPort(Port);
    ASSERT_GE(Silent, 0);

    QProcess Parent;
    Parent.start(LUMIVEX_MAIL_READER_PARENT, {QString::number(Port)});
    ASSERT_TRUE(Parent.waitForStarted(10000));
    // The reader has connected and waits for the server's first word.
    pollfd Knock{Silent, POLLIN, 0};
    ASSERT_EQ(::poll(&Knock, 1, 60000), 1) << "the reader did not connect";
    const int Connection = ::accept4(Silent, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(Connection, 0);
    ASSERT_TRUE(Parent.canReadLine() || Parent.waitForReadyRead(60000));
    const pid_t Reader = static_cast<pid_t>(Parent.readLine().trimmed().toLong());
    const std::vector<pid_t> Started = ReadersOf(static_cast<pid_t>(Parent.processId()));
    EXPECT_NE(std::find(Started.begin(), Started.end(), Reader), Started.end());
    EXPECT_EQ(Started.size(), 2u) << "the reader in the call and the spare";
    std::vector<int> Ends;
    for (const pid_t Pid : Started) {
        Ends.push_back(static_cast<int>(::syscall(SYS_pidfd_open, Pid, 0)));
        ASSERT_GE(Ends.back(), 0);
    }

    ::kill(static_cast<pid_t>(Parent.processId()), SIGKILL);
    ASSERT_TRUE(Parent.waitForFinished(10000));
    for (size_t I = 0; I < Ends.size(); ++I) {
        EXPECT_TRUE(EndsWithin(Ends[I], 20)) << "the reader " << Started[I] << " outlived its program";
        ::close(Ends[I]);
    }
    ::close(Connection);
    ::close(Silent);
}

// What differs between the spare and the reader the next call needs.
struct TChange {
    const char* Name;
    void (*Make)(MailReader::TLimits& Limits); // on the limits; null: the environment changes
};

void PrintTo(const TChange& Change, std::ostream* Out) {
    *Out << Change.Name;
}

class SpareTest : public ReaderLifeTest, public ::testing::WithParamInterface<TChange> {};

// A variable of the reader's environment (the time zone) set to a value of its own.
constexpr char SpareMark[] = "TZ";

// The spare is taken when nothing differs; otherwise it is ended, and the call runs in a new
// reader started with the new limits and environment.
TEST_P(SpareTest, IsUsedOnlyWhenStartedAsTheCallNeeds) {
    const TChange Change = GetParam();
    const auto First = Offline();
    MailReader::TryStart(*First);
    const pid_t Taken = LastReader();
    std::vector<pid_t> Spares = ReadersOf(::getpid());
    Spares.erase(std::remove(Spares.begin(), Spares.end(), Taken), Spares.end());
    ASSERT_EQ(Spares.size(), 1u) << "one spare beside the first client's reader";
    const pid_t Spare = Spares[0];

    MailReader::TLimits Limits = MailReader::Limits();
    if (Change.Make) Change.Make(Limits);
    MailReader::SetLimits(Limits);
    const char* Zone = std::getenv(SpareMark);
    const std::string Before = Zone ? Zone : "";
    if (!Change.Make) ::setenv(SpareMark, (Before + "-other").c_str(), 1);
    const auto Second = Offline();
    MailReader::TryStart(*Second);
    const pid_t Next = LastReader();
    if (!Zone) ::unsetenv(SpareMark);
    else ::setenv(SpareMark, Before.c_str(), 1);

    const std::vector<std::string> Arguments = ArgumentsOf(Next);
    ASSERT_EQ(Arguments.size(), 6u);
    EXPECT_EQ(Arguments[2], std::to_string(Limits.AddressSpace));
    EXPECT_EQ(Arguments[3], Limits.ShapeGuard ? "guard" : "noguard");
    EXPECT_EQ(Arguments[4], Limits.Landlock ? "landlock" : "nolandlock");
    if (std::string(Change.Name) == "nothing") {
        EXPECT_EQ(Next, Spare) << "the spare started as the call needs is used";
    } else {
        EXPECT_NE(Next, Spare) << "a spare started with other " << Change.Name << " is used";
        EXPECT_TRUE(ArgumentsOf(Spare).empty()) << "the spare that does not match is ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpareTest,
    ::testing::Values(TChange{"nothing", [](MailReader::TLimits&) {}},
                      // Far past what any process maps, so the sanitizer builds start under it.
                      TChange{"address space", [](MailReader::TLimits& L) { L.AddressSpace = uint64_t(1) << 52; }},
                      TChange{"shape guard", [](MailReader::TLimits& L) { L.ShapeGuard = !L.ShapeGuard; }},
                      TChange{"fence", [](MailReader::TLimits& L) { L.Landlock = !L.Landlock; }},
                      TChange{"environment", nullptr}),
    [](const ::testing::TestParamInfo<TChange>& Info) {
        std::string Name = Info.param.Name;
        std::replace(Name.begin(), Name.end(), ' ', '_');
        return Name;
    });

// The reader acts only on a request read whole: started here on one end of a socket pair, it
// is sent Bytes and the end is shut; a frame cut short, or whose fields do not fill its body
// exactly, ends it with 2 before it answers, where a whole request is answered and the shut
// socket ends it with 0.
TEST(ReaderRequestTest, IsActedOnOnlyWhenReadWhole) {
    using MailWire::TKind;
    using MailWire::TWriter;
    const std::string LogOff = TWriter(TKind::LogOff).U8(0).Frame();
    const struct {
        const char* Name;
        std::string Bytes;
        int Exit;
        bool Answered;
    } Cases[] = {
        {"a whole request", LogOff, 0, true},
        {"a frame's length cut", LogOff.substr(0, 3), 2, false},
        {"a frame's body cut", LogOff.substr(0, LogOff.size() - 1), 2, false},
        {"a byte left over in the body", TWriter(TKind::LogOff).U8(0).U8(7).Frame(), 2, false},
        {"a field missing", TWriter(TKind::Fetch).U8(0).Frame(), 2, false},
        {"a field cut", TWriter(TKind::Delete).U8(0).U64(40).Frame(), 2, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        int Pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair), 0);
        posix_spawn_file_actions_t Actions;
        ::posix_spawn_file_actions_init(&Actions);
        ::posix_spawn_file_actions_adddup2(&Actions, Pair[1], 3);
        const std::string Program = std::to_string(::getpid());
        char Path[] = LUMIVEX_MAIL_READER;
        std::string Arguments[] = {Program, "0", "noguard", "nolandlock", "own-trust"};
        char* Argv[] = {Path, Arguments[0].data(), Arguments[1].data(), Arguments[2].data(), Arguments[3].data(),
                        Arguments[4].data(), nullptr};
        pid_t Reader = -1;
        const int Spawned = ::posix_spawn(&Reader, Path, &Actions, nullptr, Argv, environ);
        ::posix_spawn_file_actions_destroy(&Actions);
        ::close(Pair[1]);
        ASSERT_EQ(Spawned, 0);
        ASSERT_EQ(::send(Pair[0], Case.Bytes.data(), Case.Bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(Case.Bytes.size()));
        ::shutdown(Pair[0], SHUT_WR);
        std::string Replies;
        char Buffer[4096];
        for (ssize_t Got; (Got = ::recv(Pair[0], Buffer, sizeof Buffer, 0)) > 0;)
            Replies.append(Buffer, static_cast<size_t>(Got));
        ::close(Pair[0]);
        int Status = 0;
        ASSERT_EQ(::waitpid(Reader, &Status, 0), Reader);
        ASSERT_TRUE(WIFEXITED(Status)) << Status;
        EXPECT_EQ(WEXITSTATUS(Status), Case.Exit);
        // The reader's Hello, and a Status when it answered.
        MailWire::TFrameReader Frames;
        Frames.Feed(Replies.data(), Replies.size());
        std::vector<TKind> Kinds;
        for (std::string Body; Frames.Next(Body) == MailWire::TFrameReader::TResult::Frame;)
            Kinds.push_back(static_cast<TKind>(Body[0]));
        std::vector<TKind> Expected{TKind::Hello};
        if (Case.Answered) Expected.push_back(TKind::Status);
        EXPECT_EQ(Kinds, Expected);
    }
}

} // namespace
