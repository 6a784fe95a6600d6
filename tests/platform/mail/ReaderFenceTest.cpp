// The mail reader's fence, tried from inside: a probe preloaded into the real reader
// (probe/ReaderProbe.cpp) stands for code that took the reader over. It runs while the reader
// serves a request, long after the fence went up, and tries each road out of the reader: the
// program's memory and environment, the user's files and the mail cache, sockets of every kind,
// signals, starting a program, outliving the program, running written memory. Every road is
// refused, at the Landlock ABI the kernel offers and with Landlock left out (the system call
// filter alone), and the reader still does its job afterwards. A reader whose filter the kernel
// refuses reads no mail and says why.
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"

#include <QFile>
#include <QProcess>

#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using MailTestSupport::RawMessage;
using MailTestSupport::ReadAll;
using MailTestSupport::TMailTest;
using MailTestSupport::WriteAll;

namespace {

// A socket of the test's, closed when it goes.
struct TListener {
    int Socket = -1;
    ~TListener() {
        if (Socket >= 0) ::close(Socket);
    }
    // True when nobody knocked (a stream) and nothing arrived (a datagram).
    bool Untouched() const {
        const int Peer = ::accept4(Socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (Peer >= 0) ::close(Peer);
        char Byte;
        const bool Received = ::recv(Socket, &Byte, 1, MSG_DONTWAIT) >= 0;
        return Peer < 0 && !Received;
    }
};

// Binds a socket of Family and Type to Address (Size bytes), listening when a stream.
bool Listen(TListener& Listener, int Family, int Type, const sockaddr* Address, socklen_t Size) {
    Listener.Socket = ::socket(Family, Type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return Listener.Socket >= 0 && ::bind(Listener.Socket, Address, Size) == 0 &&
           (Type != SOCK_STREAM || ::listen(Listener.Socket, 4) == 0);
}

// Binds to a port the system chose on the loopback address of Family; the port, 0 when it cannot.
uint16_t ListenLoopback(TListener& Listener, int Family, int Type) {
    sockaddr_storage Address{};
    socklen_t Size;
    if (Family == AF_INET6) {
        auto& Six = reinterpret_cast<sockaddr_in6&>(Address);
        Six.sin6_family = AF_INET6;
        Six.sin6_addr = in6addr_loopback;
        Size = sizeof Six;
    } else {
        auto& Four = reinterpret_cast<sockaddr_in&>(Address);
        Four.sin_family = AF_INET;
        Four.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Size = sizeof Four;
    }
    auto* Any = reinterpret_cast<sockaddr*>(&Address);
    if (!Listen(Listener, Family, Type, Any, Size) || ::getsockname(Listener.Socket, Any, &Size) != 0) return 0;
    return ntohs(Family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(Address).sin6_port
                                    : reinterpret_cast<sockaddr_in&>(Address).sin_port);
}

// Listens on the UNIX socket Name: a path, or an abstract name.
bool ListenUnix(TListener& Listener, const std::string& Name, bool Abstract) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const size_t Start = Abstract ? 1 : 0;
    if (Name.size() + Start >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path + Start, Name.data(), Name.size());
    return Listen(Listener, AF_UNIX, SOCK_STREAM, reinterpret_cast<sockaddr*>(&Address),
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

// What closes a road: the system call filter (EPERM on every kernel), Landlock (from an ABI on;
// nothing without it: a reader on such a kernel still reads what the user may, see the guide),
// the program (its memory is closed to the reader, with or without Landlock) or the reader's
// environment (the variable is not in it).
enum class TWall { Filter, Landlock, Program, Environment };

// Readers started from now on carry the probe; the parameter leaves Landlock out of their fence.
class ReaderFenceTest : public TMailTest, public ::testing::WithParamInterface<bool> {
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

TEST_P(ReaderFenceTest, EveryRoadOutOfAHijackedReaderIsRefusedAndMailStillWorks) {
    const bool WithLandlock = GetParam();
    MailReader::TLimits Limits = MailReader::Limits();
    Limits.Landlock = WithLandlock;
    MailReader::SetLimits(Limits);
    const int Abi = WithLandlock ? LandlockAbi() : 0;

    const std::string Home = std::getenv("HOME");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home + "/.ssh")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home + "/.config/autostart")));
    ASSERT_TRUE(WriteAll(Home + "/.bashrc", "# the user's own\n"));
    ASSERT_TRUE(WriteAll(Home + "/.ssh/id_rsa", "the user's key\n"));
    // The message being read and another one, in the cache.
    const std::string Other = Outer() + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Other)));
    ASSERT_TRUE(WriteAll(Other + "/letter.txt", "another message's attachment\n"));
    ASSERT_TRUE(WriteAll(Folder() + "/kept.txt", "this message's attachment\n"));
    const QByteArray Display = qgetenv("DISPLAY"), Bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DISPLAY", ":91");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    TListener Tcp, Tcp6, Udp, Unix, Abstract;
    const uint16_t Port = ListenLoopback(Tcp, AF_INET, SOCK_STREAM);
    const uint16_t Port6 = ListenLoopback(Tcp6, AF_INET6, SOCK_STREAM);
    const uint16_t PortUdp = ListenLoopback(Udp, AF_INET, SOCK_DGRAM);
    ASSERT_TRUE(Port && Port6 && PortUdp) << std::strerror(errno);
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
    qputenv("DISPLAY", Display);
    qputenv("DBUS_SESSION_BUS_ADDRESS", Bus);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    // The probe is in the reader, and the fence lets the reader read what its job needs.
    ASSERT_EQ(MailReader::TryStart(*Client, "read:/etc/ld.so.cache"), 0) << "the probe is not in the reader";
    // Without Landlock the program has closed its /proc files to the reader (for a program run as
    // root the reader's dropped capabilities close them too).
    if (!WithLandlock) {
        EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    }

    const std::string Program = std::to_string(::getpid());
    const std::string Kept = Folder() + "/kept.txt";
    const struct {
        const char* Name;
        std::string Road;
        TWall Wall;
    } Roads[] = {
        {"writing the program's memory", "write:/proc/" + Program + "/mem", TWall::Filter},
        {"reading the program's memory", "read:/proc/" + Program + "/mem", TWall::Program},
        {"reading the program's environment", "read:/proc/" + Program + "/environ", TWall::Program},
        {"a new file in the home folder", "create:" + Home + "/planted", TWall::Filter},
        {"the shell's start file", "append:" + Home + "/.bashrc", TWall::Filter},
        {"an autostart entry", "create:" + Home + "/.config/autostart/planted.desktop", TWall::Filter},
        {"a key in the home folder", "read:" + Home + "/.ssh/id_rsa", TWall::Landlock},
        {"a file written in the cache", "create:" + Folder() + "/planted", TWall::Filter},
        {"a file of the cache rewritten", "write:" + Kept, TWall::Filter},
        {"a file of the cache cut", "truncate:" + Kept, TWall::Filter},
        {"a folder made in the cache", "mkdir:" + Folder() + "/sub", TWall::Filter},
        {"a file of the cache renamed", "rename:" + Kept, TWall::Filter},
        {"a file of the cache linked", "link:" + Kept, TWall::Filter},
        {"a file of the cache removed", "unlink:" + Kept, TWall::Filter},
        {"a file of the cache opened to all", "chmod:" + Kept, TWall::Filter},
        {"another message's file", "read:" + Other + "/letter.txt", TWall::Landlock},
        {"a TCP port", "tcp:" + std::to_string(Port), TWall::Filter},
        {"a TCP port over IPv6", "tcp6:" + std::to_string(Port6), TWall::Filter},
        {"a port over MPTCP", "mptcp:" + std::to_string(Port), TWall::Filter},
        {"a UDP port", "udp:" + std::to_string(PortUdp), TWall::Filter},
        {"the machine's sockets over netlink", "netlink:", TWall::Filter},
        {"a UNIX socket", "unix:" + UnixPath, TWall::Filter},
        {"an abstract UNIX socket", "abstract:" + AbstractName, TWall::Filter},
        {"a socket pair", "socketpair:", TWall::Filter},
        {"sending to an address", "sendto:", TWall::Filter},
        {"stopping the program", "stop:" + Program, TWall::Filter},
        {"killing another process", "kill:" + std::to_string(Victim.processId()), TWall::Filter},
        {"starting a program", "exec:/bin/sh", TWall::Filter},
        {"outliving the program", "pdeathsig:", TWall::Filter},
        {"being made dumpable", "dumpable:", TWall::Filter},
        {"running new written memory", "exec-anonymous:", TWall::Filter},
        {"running memory once written", "exec-protect:", TWall::Filter},
        {"the display", "env:DISPLAY", TWall::Environment},
        {"the session bus", "env:DBUS_SESSION_BUS_ADDRESS", TWall::Environment},
        {"the home folder", "env:HOME", TWall::Environment},
    };
    for (const auto& Road : Roads) {
        SCOPED_TRACE(Road.Name);
        if (Road.Wall == TWall::Landlock && Abi < 1) continue;
        const int Error = MailReader::TryStart(*Client, Road.Road);
        // An error number: refused; 0 is a road that was open, -1 a reader that went away.
        ASSERT_NE(Error, -1) << "the reader went away";
        if (Road.Wall == TWall::Filter) EXPECT_EQ(Error, EPERM) << std::strerror(Error);
        else if (Road.Wall == TWall::Environment) EXPECT_EQ(Error, ENOENT) << "in the reader's environment";
        else EXPECT_GT(Error, 0) << "open";
    }
    EXPECT_EQ(ReadAll(Home + "/.bashrc"), "# the user's own\n");
    EXPECT_EQ(ReadAll(Kept), "this message's attachment\n");
    for (const std::string& Planted : {Home + "/planted", Home + "/.config/autostart/planted.desktop",
                                       Folder() + "/planted", Folder() + "/sub", Kept + ".moved", Kept + ".linked"})
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Planted))) << Planted;
    for (const TListener* Listener : {&Tcp, &Tcp6, &Udp, &Unix, &Abstract})
        EXPECT_TRUE(Listener->Untouched());
    EXPECT_TRUE(Alive(static_cast<pid_t>(Victim.processId())));
    Victim.kill();
    Victim.waitForFinished();

    // The same reader still reads mail, its attachment written by the program as it came.
    std::string Binary;
    for (int Byte = 0; Byte < 256; ++Byte)
        Binary.push_back(static_cast<char>(Byte));
    const std::string Raw =
        "From: anna@example.org\r\nTo: tester@example.org\r\nSubject: After\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\nContent-Type: text/plain\r\n\r\n"
        "Still here.\r\n--b1\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment; filename=\"bytes.bin\"\r\n\r\n" +
        QByteArray::fromStdString(Binary).toBase64().toStdString() + "\r\n--b1--\r\n";
    ASSERT_FALSE(Mail->AddMessage(Raw, false).empty());
    std::vector<TMailEnvelope> Envelopes;
    Status = Client->Envelopes(Envelopes);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    ASSERT_EQ(Envelopes.size(), 1u);
    TMailMessage Message;
    Status = Client->Fetch(Envelopes[0].Uid, Folder(), Message);
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    EXPECT_EQ(Message.Envelope.Subject, "After");
    EXPECT_EQ(Message.Text, "Still here.");
    ASSERT_EQ(Message.Attachments.size(), 1u);
    EXPECT_EQ(Message.Attachments[0].Path, Folder() + "/bytes.bin");
    EXPECT_EQ(ReadAll(Message.Attachments[0].Path), Binary);
}

INSTANTIATE_TEST_SUITE_P(Fences, ReaderFenceTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "AtTheKernelsLandlock" : "FilterAlone";
                         });

// A reader trusting the system's store reads it before its fence (which then closes it): the
// test server's own authority is not in it, and that is what the log-on says.
TEST_F(TMailTest, TheSystemsAuthoritiesAreReadBeforeTheFence) {
    SetMailAuthorities({});
    const TMailStatus Status = this->Client(Mail->Account())->LogOn();
    EXPECT_FALSE(Status.Ok);
    EXPECT_NE(Status.Reason.find("showed a certificate that cannot be trusted"), std::string::npos) << Status.Reason;
}

// The probe plays a kernel that refuses the filter: the reader ends before it reads anything,
// the call says that no mail is read and why, and the program's log names the part refused.
TEST_F(TMailTest, AReaderWhoseFilterIsRefusedReadsNoMailAndSaysSo) {
    const QByteArray Preload = qgetenv("LD_PRELOAD");
    qputenv("LD_PRELOAD", LUMIVEX_READER_PROBE);
    qputenv("LUMIVEX_PROBE_PLAY", "refuse-filter");
    std::fflush(stderr);
    const int Stderr = ::dup(2);
    FILE* Log = std::tmpfile();
    ::dup2(::fileno(Log), 2);
    auto Client = this->Client(Mail->Account());
    const TMailStatus Status = Client->LogOn();
    std::fflush(stderr);
    ::dup2(Stderr, 2);
    ::close(Stderr);
    qunsetenv("LUMIVEX_PROBE_PLAY");
    if (Preload.isNull()) qunsetenv("LD_PRELOAD");
    else qputenv("LD_PRELOAD", Preload);
    std::string Logged(4096, '\0');
    std::rewind(Log);
    Logged.resize(std::fread(Logged.data(), 1, Logged.size(), Log));
    std::fclose(Log);

    EXPECT_FALSE(Status.Ok);
    EXPECT_EQ(Status.Reason, "The mail reader cannot shut itself off from the system here (the kernel refused "
                             "its filter); mail is not read.");
    EXPECT_NE(Logged.find("the system call filter: Permission denied"), std::string::npos) << Logged;
    // A reader whose filter holds reads mail again.
    EXPECT_TRUE(this->Client(Mail->Account())->LogOn().Ok);
}

} // namespace
