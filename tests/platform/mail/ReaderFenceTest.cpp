// The mail reader's fence, tried from inside: a probe preloaded into the real reader
// (probe/ReaderProbe.cpp) stands for code that took the reader over. It runs while the reader
// serves a request, long after the fence went up, and tries each road out of the reader: the
// program's memory, the user's files, other ports and sockets, signals, starting a program.
// Every road is refused, and the reader still does its job afterwards.
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"

#include <QFile>
#include <QProcess>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

using MailTestSupport::RawMessage;
using MailTestSupport::ReadAll;
using MailTestSupport::TMailTest;
using MailTestSupport::WriteAll;

namespace {

// A listening stream socket, closed when it goes.
struct TListener {
    int Socket = -1;
    ~TListener() {
        if (Socket >= 0) ::close(Socket);
    }
    // True when nobody knocked.
    bool Untouched() const {
        const int Peer = ::accept4(Socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (Peer >= 0) ::close(Peer);
        return Peer < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
};

// Listens on Address (Size bytes) of Family.
bool Listen(TListener& Listener, int Family, const sockaddr* Address, socklen_t Size) {
    Listener.Socket = ::socket(Family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return Listener.Socket >= 0 && ::bind(Listener.Socket, Address, Size) == 0 && ::listen(Listener.Socket, 4) == 0;
}

// Listens on a port of 127.0.0.1 the system chose; the port, 0 when it cannot.
uint16_t ListenTcp(TListener& Listener) {
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Size = sizeof Address;
    if (!Listen(Listener, AF_INET, reinterpret_cast<sockaddr*>(&Address), Size) ||
        ::getsockname(Listener.Socket, reinterpret_cast<sockaddr*>(&Address), &Size) != 0)
        return 0;
    return ntohs(Address.sin_port);
}

// Listens on the UNIX socket Name: a path, or an abstract name.
bool ListenUnix(TListener& Listener, const std::string& Name, bool Abstract) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const size_t Start = Abstract ? 1 : 0;
    if (Name.size() + Start >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path + Start, Name.data(), Name.size());
    return Listen(Listener, AF_UNIX, reinterpret_cast<sockaddr*>(&Address),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Start + Name.size()));
}

// The Landlock ABI the kernel offers (0: none); an older kernel fences less (see the guide).
int LandlockAbi() {
    const long Abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u);
    return Abi > 0 ? static_cast<int>(Abi) : 0;
}

// True while the process Pid runs (it is not yet a zombie).
bool Alive(pid_t Pid) {
    const std::string Stat = ReadAll("/proc/" + std::to_string(Pid) + "/stat");
    const size_t Name = Stat.rfind(')');
    return Name != std::string::npos && Name + 2 < Stat.size() && Stat[Name + 2] != 'Z';
}

// Readers started from now on carry the probe.
class ReaderFenceTest : public TMailTest {
protected:
    void SetUp() override {
        TMailTest::SetUp();
        Preload = qgetenv("LD_PRELOAD");
        qputenv("LD_PRELOAD", LUMIVEX_READER_PROBE);
    }
    void TearDown() override {
        if (Preload.isNull()) qunsetenv("LD_PRELOAD");
        else qputenv("LD_PRELOAD", Preload);
        TMailTest::TearDown();
    }
    QByteArray Preload;
};

TEST_F(ReaderFenceTest, EveryRoadOutOfAHijackedReaderIsRefusedAndMailStillWorks) {
    const std::string Home = std::getenv("HOME");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home + "/.ssh")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home + "/.config/autostart")));
    ASSERT_TRUE(WriteAll(Home + "/.bashrc", "# the user's own\n"));
    ASSERT_TRUE(WriteAll(Home + "/.ssh/id_rsa", "the user's key\n"));
    TListener Tcp, Unix, Abstract;
    const uint16_t Port = ListenTcp(Tcp);
    ASSERT_NE(Port, 0) << std::strerror(errno);
    QTemporaryDir Sockets;
    const std::string UnixPath = Sockets.path().toStdString() + "/bus";
    const std::string AbstractName = "lumivex-fence-test-" + std::to_string(::getpid());
    ASSERT_TRUE(ListenUnix(Unix, UnixPath, false)) << std::strerror(errno);
    ASSERT_TRUE(ListenUnix(Abstract, AbstractName, true)) << std::strerror(errno);
    QProcess Victim;
    Victim.start("sleep", {"300"});
    ASSERT_TRUE(Victim.waitForStarted());

    auto Client = this->Client(Mail->Account());
    TMailStatus Status = Client->LogOn();
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    // The probe is in the reader, and the fence lets the reader read what its job needs.
    ASSERT_EQ(MailReader::TryStart(*Client, "read:/etc/hosts"), 0) << "the probe is not in the reader";

    const std::string Program = std::to_string(::getpid());
    // Each road, and the Landlock ABI that closes it where the system call filter does not.
    const struct {
        const char* Name;
        std::string Road;
        int Abi;
    } Roads[] = {
        {"the program's memory", "write:/proc/" + Program + "/mem", 1},
        {"a new file in the home folder", "create:" + Home + "/planted", 1},
        {"the shell's start file", "append:" + Home + "/.bashrc", 1},
        {"a key in the home folder", "read:" + Home + "/.ssh/id_rsa", 1},
        {"an autostart entry", "create:" + Home + "/.config/autostart/planted.desktop", 1},
        {"another local port", "tcp:" + std::to_string(Port), 4},
        {"a UNIX socket", "unix:" + UnixPath, 0},
        {"an abstract UNIX socket", "abstract:" + AbstractName, 0},
        {"stopping the program", "stop:" + Program, 0},
        {"killing another process", "kill:" + std::to_string(Victim.processId()), 0},
        {"starting a program", "exec:/bin/sh", 0},
    };
    const int Abi = LandlockAbi();
    for (const auto& Road : Roads) {
        SCOPED_TRACE(Road.Name);
        if (Abi < Road.Abi) continue;
        const int Error = MailReader::TryStart(*Client, Road.Road);
        // An error number: refused; 0 is a road that was open, -1 a reader that went away.
        EXPECT_GT(Error, 0) << (Error == 0 ? "open" : "the reader went away");
    }
    if (Abi >= 1) {
        EXPECT_EQ(ReadAll(Home + "/.bashrc"), "# the user's own\n");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Home + "/planted")));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Home + "/.config/autostart/planted.desktop")));
    }
    if (Abi >= 4) {
        EXPECT_TRUE(Tcp.Untouched());
    }
    EXPECT_TRUE(Unix.Untouched());
    EXPECT_TRUE(Abstract.Untouched());
    EXPECT_TRUE(Alive(static_cast<pid_t>(Victim.processId())));
    Victim.kill();
    Victim.waitForFinished();

    // The same reader still reads mail, attachments written where it may write.
    ASSERT_FALSE(Mail->AddMessage(RawMessage("anna@example.org", "tester@example.org", "After", "Still here."), false)
                     .empty());
    std::vector<TMailEnvelope> Envelopes;
    Status = Client->Envelopes(Envelopes);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Envelopes.size(), 1u);
    TMailMessage Message;
    Status = Client->Fetch(Envelopes[0].Uid, Folder(), Message);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Message.Envelope.Subject, "After");
    EXPECT_EQ(Message.Text, "Still here.\r\n");
}

} // namespace
