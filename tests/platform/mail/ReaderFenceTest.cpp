// The mail reader's fence, tried from inside: a probe preloaded into the real reader
// (probe/ReaderProbe.cpp) stands for code that took the reader over. It runs while the reader
// serves a request, long after the fence went up, and tries each road out of the reader, one
// for each call its system call filter relies on refusing: sockets of every kind, files opened,
// written, changed or looked at by path, memory made runnable (also by personality), another
// process's /proc files and limits, signals to other processes (directly, by SIGIO, through a
// pidfd), keystrokes into a terminal, new processes (also by clone3), and each call a row allows
// on a condition made outside it. Every road is refused by the filter, at the Landlock ABI the
// kernel offers and with Landlock left out (the filter alone), and the reader still does its
// job afterwards. Beyond the roads, a sweep through every system call number finds open only
// the calls this test's own table names, and each limit the reader puts on itself is found in
// place from inside. A reader's work meets no refusal of its filter, and a reader whose filter
// the kernel refuses reads no mail and says why. The reader tried is the build's, or the one
// LUMIVEX_TEST_MAIL_READER names (the release build's, in the full test run).
#include "MailTestSupport.h"

#include "platform/mail/MailReader.h"
#include "platform/mail/module/CharsetLabels.h"

#include <QFileInfo>
#include <QProcess>

#include <seccomp.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

using MailTestSupport::EncodedWord;
using MailTestSupport::RawMessage;
using MailTestSupport::ReadAll;
using MailTestSupport::TMailTest;
using MailTestSupport::WriteAll;

namespace {

// True while the process Pid runs (it is not yet a zombie).
bool Alive(pid_t Pid) {
    const std::string Stat = ReadAll("/proc/" + std::to_string(Pid) + "/stat");
    const size_t Name = Stat.rfind(')');
    return Name != std::string::npos && Name + 2 < Stat.size() && Stat[Name + 2] != 'Z';
}

// Whether the kernel offers Landlock.
bool KernelHasLandlock() {
    constexpr long CreateRuleset = 444, AskVersion = 1;
    return ::syscall(CreateRuleset, nullptr, 0, AskVersion) > 0;
}

// What became of a road, in words: Error is the probe's answer, Filtered whether the filter's
// trap answered its call, Landlock whether Landlock was part of the fence.
std::string Outcome(int Error, bool Filtered, bool Landlock) {
    if (Error == -1) return "the reader went away";
    if (Filtered) return "refused by the filter (EPERM)";
    if (Error == 0) return "allowed: the call went through";
    if (Error == ENOTRECOVERABLE)
        return "the road could not be prepared: what the probe makes or notes before the fence is missing";
    if (Error == EACCES && Landlock) return "refused by Landlock (EACCES)";
    if (Error == EPERM) return "refused by the kernel itself (EPERM), not by the filter";
    const char* Name = ::strerrorname_np(Error);
    return std::string("not refused by the filter, but failed: ") + std::strerror(Error) + " (" +
           (Name ? Name : std::to_string(Error)) + ")";
}

// Readers started from now on carry the probe; the parameter leaves Landlock out of their fence.
// The pid of the last reader started is Reader.
class ReaderFenceTest : public TMailTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TMailTest::SetUp();
        Preload = qgetenv("LD_PRELOAD");
        qputenv("LD_PRELOAD", LUMIVEX_READER_PROBE);
        MailReader::SetObserver({[this](pid_t Pid) { Reader = Pid; }, {}});
    }
    void TearDown() override {
        MailReader::SetObserver({});
        qunsetenv("LUMIVEX_PROBE_PLAY");
        if (Preload.isNull()) qunsetenv("LD_PRELOAD");
        else qputenv("LD_PRELOAD", Preload);
        TMailTest::TearDown();
    }
    // A client whose reader carries the probe (playing Play, when given), started and asked
    // whether it is there; the fence is the kernel's Landlock or (the parameter false) the
    // filter alone.
    std::unique_ptr<IMailClient> Probed(const char* Play = nullptr) {
        MailReader::TLimits Limits = MailReader::Limits();
        Limits.Landlock = GetParam();
        MailReader::SetLimits(Limits);
        if (Play) qputenv("LUMIVEX_PROBE_PLAY", Play);
        auto Client = this->Client(Mail->Account());
        const int Started = MailReader::TryStart(*Client, "env:LD_PRELOAD");
        qunsetenv("LUMIVEX_PROBE_PLAY");
        EXPECT_EQ(Started, 0) << "the probe is not in the reader";
        return Started == 0 ? std::move(Client) : nullptr;
    }
    // Whether the reader of Client carries a sanitizer's runtime (the probe looks), whose rows
    // its filter has: the reader named to the tests may be of another build than theirs.
    static bool Sanitized(IMailClient& Client) { return MailReader::TryStart(Client, "sanitized:") == 1; }
    QByteArray Preload;
    pid_t Reader = -1;
};

// Each rule of the reader's system call filter, and a road out of the reader that it alone
// closes: one system call, which the probe makes after the fence and which, without the rule,
// would go through or fail otherwise. Each row with a condition has a road that makes its call
// outside the condition. The probe's trap tells the filter's refusal apart from any other
// EPERM. With Landlock left out (the filter alone) as at the kernel's ABI, every road is
// refused by the filter, each by its rule; and the reader still does its job afterwards.
TEST_P(ReaderFenceTest, EachRuleOfTheFilterRefusesItsRoadOutOfAHijackedReader) {
    const std::string Home = std::getenv("HOME");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Home + "/.ssh")));
    ASSERT_TRUE(WriteAll(Home + "/.bashrc", "# the user's own\n"));
    ASSERT_TRUE(WriteAll(Home + "/.ssh/id_rsa", "the user's key\n"));
    // The message being read and another one, in the cache.
    const std::string Other = Outer() + "/other";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Other)));
    ASSERT_TRUE(WriteAll(Other + "/letter.txt", "another message's attachment\n"));
    const std::string Kept = Folder() + "/kept.txt", Planted = Folder() + "/planted";
    ASSERT_TRUE(WriteAll(Kept, "this message's attachment\n"));
    const QByteArray Display = qgetenv("DISPLAY"), Bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DISPLAY", ":91");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Another program of the user's, whose /proc files the same user may read. A program of
    // root's holds capabilities the reader let go of, which alone would keep them from the
    // reader: it starts without any.
    QProcess Others;
    Others.setChildProcessModifier([] {
        for (int Capability = 0; Capability < 64; ++Capability)
            ::prctl(PR_CAPBSET_DROP, Capability, 0, 0, 0);
    });
    Others.start("sleep", {"300"});
    ASSERT_TRUE(Others.waitForStarted());
    const std::string Victim = std::to_string(Others.processId());

    auto Client = Probed("count-refusals");
    qputenv("DISPLAY", Display);
    qputenv("DBUS_SESSION_BUS_ADDRESS", Bus);
    ASSERT_TRUE(Client);
    TMailStatus Status = Client->LogOn();
    ASSERT_TRUE(Status.Ok) << Status.Reason;
    const bool SanitizersWrite = Sanitized(*Client);
    // Without Landlock the program has closed its /proc files to other processes too.
    if (!GetParam()) {
        EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
    }

    // Error: EPERM for a refusal of the filter's, else what the kernel answers. Sanitizers: the
    // sanitizer builds' filter lets the road through.
    const struct {
        const char* Rule;
        std::string Road;
        int Error = EPERM;
        bool Sanitizers = false;
    } Roads[] = {
        {"socket (AF_INET)", "socket:" + std::to_string(AF_INET)},
        {"socket (AF_INET6)", "socket:" + std::to_string(AF_INET6)},
        {"socket (AF_UNIX)", "socket:" + std::to_string(AF_UNIX)},
        {"socket (AF_NETLINK)", "socket:" + std::to_string(AF_NETLINK)},
        {"socket (AF_VSOCK)", "socket:" + std::to_string(AF_VSOCK)},
        {"socket (AF_ALG)", "socket:" + std::to_string(AF_ALG)},
        {"socket (UDP)", "udp:"},
        {"socket (MPTCP)", "mptcp:"},
        {"socketpair (AF_UNIX)", "socketpair:" + std::to_string(AF_UNIX)},
        {"socketpair (AF_INET)", "socketpair:" + std::to_string(AF_INET)},
        {"connect", "connect:"},
        {"bind", "bind:"},
        {"listen", "listen:"},
        {"setsockopt (any option)", "setsockopt:"},
        {"accept", "accept:"},
        {"sendmsg", "sendmsg:"},
        {"sendmmsg", "sendmmsg:"},
        {"sendto only without an address", "sendto:"},
        {"open (read only)", "open:read:" + Kept},
        {"open (O_WRONLY)", "open:wronly:" + Kept},
        {"open (O_RDWR)", "open:rdwr:" + Kept},
        {"open (O_TRUNC)", "open:trunc:" + Kept},
        {"open (O_APPEND)", "open:append:" + Home + "/.bashrc"},
        {"open (O_CREAT)", "open:creat:" + Planted},
        {"open (O_TMPFILE)", "open:tmpfile:" + Folder()},
        {"openat (read only, a key in the home folder)", "openat:read:" + Home + "/.ssh/id_rsa"},
        {"openat (read only, another message's file)", "openat:read:" + Other + "/letter.txt"},
        {"openat (read only, the program's memory)", "openat:read:/proc/" + std::to_string(::getpid()) + "/mem"},
        {"openat (O_WRONLY)", "openat:wronly:" + Kept},
        {"openat (O_RDWR)", "openat:rdwr:" + Kept},
        {"openat (O_TRUNC)", "openat:trunc:" + Kept},
        {"openat (O_APPEND)", "openat:append:" + Home + "/.bashrc"},
        {"openat (O_CREAT)", "openat:creat:" + Planted},
        {"openat (O_TMPFILE)", "openat:tmpfile:" + Folder()},
        {"openat2", "openat2:" + Kept},
        {"creat", "creat:" + Planted},
        {"truncate", "truncate:" + Kept},
        {"mkdir", "mkdir:" + Folder() + "/sub"},
        {"rmdir", "rmdir:" + Other},
        {"rename", "rename:" + Kept},
        {"link", "link:" + Kept},
        {"symlink", "symlink:" + Kept},
        {"unlink", "unlink:" + Kept},
        {"chmod", "chmod:" + Kept},
        {"stat (a path: whether a file of the user's is there)", "stat:" + Home + "/.ssh/id_rsa"},
        {"access (a path)", "access:" + Home + "/.ssh/id_rsa"},
        {"statfs (a path)", "statfs:" + Home},
        {"getdents64 (a folder it holds)", "getdents64:"},
        {"getdents (a folder it holds)", "getdents:"},
        {"readlink (another process's current folder)", "readlink-other:" + Victim},
        {"readlinkat (a file another process holds open)", "readlinkat-other:" + Victim},
        {"prlimit64 (another process's limits)", "prlimit-other:" + Victim},
        {"mmap never runnable (a file)", "mmap-file-exec:"},
        {"mmap never runnable (new memory)", "mmap-exec:"},
        {"mprotect never runnable", "mprotect-exec:"},
        {"mremap never to a place of its choosing (MREMAP_FIXED)", "mremap-fixed:"},
        {"madvise only MADV_DONTNEED (MADV_WILLNEED)", "madvise-other:"},
        {"write only to stderr (a pipe)", "write-other:", EPERM, true},
        {"memfd_create", "memfd:"},
        {"fcntl (F_SETOWN)", "setown:"},
        {"fcntl (F_SETOWN_EX)", "setown-ex:"},
        {"fcntl (F_SETSIG)", "setsig:"},
        {"fcntl (F_SETFL with O_ASYNC)", "async:"},
        {"fcntl (F_SETLEASE)", "setlease:"},
        {"fcntl (F_NOTIFY)", "notify:"},
        {"ioctl (TIOCSTI)", "tiocsti:"},
        {"ioctl (FS_IOC_GETFLAGS)", "fs-getflags:"},
        {"ioctl (FS_IOC_SETFLAGS)", "fs-setflags:"},
        {"ioctl (FIOASYNC)", "fioasync:"},
        {"ioctl (FIOSETOWN)", "fiosetown:"},
        {"prctl (PR_SET_PDEATHSIG)", "pdeathsig:"},
        {"prctl (PR_SET_DUMPABLE)", "dumpable:"},
        {"kill only to itself (the program)", "kill:"},
        {"kill only to itself (another process)", "kill-other:" + Victim},
        {"tkill only to itself", "tkill:"},
        {"tgkill only to itself", "tgkill:"},
        {"rt_sigqueueinfo", "sigqueue:"},
        {"rt_tgsigqueueinfo", "tgsigqueue:"},
        {"pidfd_open", "pidfd-open:"},
        {"pidfd_send_signal", "pidfd-signal:"},
        {"ioprio_set", "ioprio:"},
        {"setpriority", "setpriority:"},
        {"sched_setscheduler", "setscheduler:"},
        {"sched_setaffinity", "setaffinity:"},
        {"execve", "execve:"},
        {"execveat", "execveat:"},
        {"fork", "fork:"},
        {"clone only for threads", "clone:"},
        {"clone3 answers as an older kernel", "clone3:", ENOSYS},
        {"personality (memory readable made runnable)", "personality:"},
        {"unshare", "unshare:"},
        // Not the filter's: the reader's session has no terminal, even before its fence, and its
        // environment holds nothing of the program's but what its libraries read.
        {"no controlling terminal", "tty:", ENXIO},
        {"environment (the display)", "env:DISPLAY", ENOENT},
        {"environment (the session bus)", "env:DBUS_SESSION_BUS_ADDRESS", ENOENT},
        {"environment (the home folder)", "env:HOME", ENOENT},
    };
    for (const auto& Road : Roads) {
        const int Before = MailReader::TryStart(*Client, "refusals:");
        const int Error = MailReader::TryStart(*Client, Road.Road);
        const bool Filtered = MailReader::TryStart(*Client, "refusals:") > Before;
        ASSERT_NE(Error, -1) << Road.Rule << ": the reader went away";
        const bool Allowed = Road.Sanitizers && SanitizersWrite;
        EXPECT_EQ(Outcome(Error, Filtered, GetParam()),
                  Outcome(Allowed ? 0 : Road.Error, !Allowed && Road.Error == EPERM, GetParam()))
            << Road.Rule << " (" << Road.Road << ")";
    }
    EXPECT_EQ(ReadAll(Home + "/.bashrc"), "# the user's own\n");
    EXPECT_EQ(ReadAll(Kept), "this message's attachment\n");
    for (const std::string& Made : {Planted, Folder() + "/sub", Kept + ".moved", Kept + ".linked", Kept + ".symlink"})
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Made))) << Made;
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Other)));
    EXPECT_TRUE(Alive(static_cast<pid_t>(Others.processId())));
    Others.kill();
    Others.waitForFinished();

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

// glibc installs a handler at every program's start for its own signal that carries set*id
// calls to every thread, which any process of the user's may send; it returns through
// rt_sigreturn, which the filter allows in every build: sent by the test's process (whose
// signal the handler leaves at once), it leaves the reader working.
TEST_P(ReaderFenceTest, GlibcsOwnSignalLeavesAFencedReaderWorking) {
    constexpr int GlibcSetxid = __SIGRTMIN + 1;
    auto Client = Probed();
    ASSERT_TRUE(Client);
    ASSERT_GT(Reader, 0);
    ASSERT_EQ(::kill(Reader, GlibcSetxid), 0);
    EXPECT_EQ(MailReader::TryStart(*Client, "env:LD_PRELOAD"), 0) << "the reader went away";
}

INSTANTIATE_TEST_SUITE_P(Fences, ReaderFenceTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "AtTheKernelsLandlock" : "FilterAlone";
                         });

// Every call the filter lets through to the sweep, whose arguments are all -1, and why: kept here
// apart from the filter's own rows, so that a row added there for any other call fails the test
// (SanitizerOnly: in a reader that carries a sanitizer's runtime).
// The rows with a condition on an argument that -1 does not meet (sendto, mmap, mprotect,
// mremap, madvise, write outside the sanitizer builds, tgkill, prctl, ioctl) refuse it.
const struct {
    const char* Call;
    const char* Why;
    bool SanitizerOnly = false;
} LetThrough[] = {
    {"recvfrom", "the reader's requests and its servers' replies"},
    {"recvmsg", "the reader's requests, with descriptors"},
    {"poll", "waiting for a server or the program"},
    {"close", "a connection or an attachment done with"},
    {"pread64", "an attachment the program opened"},
    {"fstat", "an attachment's size"},
    {"munmap", "memory given back"},
    {"brk", "malloc"},
    {"clone", "threads: CLONE_THREAD is among the flags of -1 (which the kernel refuses together)"},
    {"clone3", "answered ENOSYS by the filter, as an older kernel"},
    {"set_robust_list", "a new thread's start"},
    {"rseq", "a new thread's start"},
    {"rt_sigprocmask", "a new thread's start, abort"},
    {"rt_sigaction", "pthread_create, abort"},
    {"futex", "locks and joins"},
    {"getrandom", "GnuTLS's keys, a written message's identity"},
    {"restart_syscall", "a wait a signal cut short"},
    {"getpid", "abort, GnuTLS"},
    {"gettid", "abort"},
    {"write", "a sanitizer's report (on any descriptor)", true},
    {"pipe2", "the sanitizers' check that memory can be read", true},
    {"sigaltstack", "the sanitizers' signal stacks", true},
    {"sched_getaffinity", "the sanitizers: a new thread's stack", true},
    {"sched_yield", "the sanitizers' spin locks", true},
    {"nanosleep", "ThreadSanitizer's background thread", true},
    {"gettimeofday", "ThreadSanitizer's background thread", true},
};

// The probe, from inside the fenced reader, tries every system call number of this architecture
// that libseccomp knows (up to the highest; a number the kernel does not know is refused by the
// filter as any other), all arguments -1, and names the calls the filter did not refuse (told
// by the probe's trap standing for the filter's answer, so that a call the kernel itself refuses
// as not permitted is not taken for the filter's refusal). Each is in the table above, and each
// call of the table is among them.
TEST_P(ReaderFenceTest, ASweepOfEveryCallFindsOpenOnlyTheCallsItsTableNames) {
    auto Client = Probed("count-refusals");
    ASSERT_TRUE(Client);
    const bool SanitizerRows = Sanitized(*Client);

    const uint32_t Architecture = seccomp_arch_native();
    auto Named = [&](int Number) {
        char* Name = seccomp_syscall_resolve_num_arch(Architecture, Number);
        const std::string Text = Name ? Name : "#" + std::to_string(Number);
        std::free(Name);
        return Text;
    };
    int Highest = -1;
    for (int Number = 0; Number < 4096; ++Number)
        if (Named(Number)[0] != '#') Highest = Number;
    ASSERT_GT(Highest, 0);
    const int Count = MailReader::TryStart(*Client, "sweep:" + std::to_string(Highest));
    ASSERT_GE(Count, 0) << "the reader went away";
    std::set<std::string> Open;
    for (int At = 0; At < Count; ++At) {
        const int Number = MailReader::TryStart(*Client, "swept:" + std::to_string(At));
        ASSERT_GE(Number, 0) << "the reader went away";
        Open.insert(Named(Number));
    }

    std::set<std::string> Expected;
    for (const auto& Call : LetThrough)
        if ((!Call.SanitizerOnly || SanitizerRows) && seccomp_syscall_resolve_name_arch(Architecture, Call.Call) >= 0)
            Expected.insert(Call.Call);
    for (const std::string& Call : Open)
        EXPECT_TRUE(Expected.count(Call)) << Call << ": let through by the filter, but not in this test's table";
    for (const std::string& Call : Expected)
        EXPECT_TRUE(Open.count(Call)) << Call << ": in this test's table, but refused by the filter";
}

// Each limit of the reader's own table (ReaderFence.cpp's Limits) is in place inside it: the
// probe notes them just before the filter, the table's last row, is loaded, since the filter
// refuses the calls that would read them afterwards as it refuses those that would undo them.
// The program lets the reader write a core file and the reader starts with every capability
// (as root, or in a user namespace of the probe's where the system allows one), so that a limit
// left out is seen missing; the address-space limit is one above any process's (the sanitizer
// builds' shadow memory among them), so that it is seen in every build.
TEST_P(ReaderFenceTest, EachLimitOfItsTableIsInPlaceBeforeItsFilter) {
    MailReader::TLimits Limits = MailReader::Limits();
    Limits.AddressSpace = uint64_t(1) << 47;
    MailReader::SetLimits(Limits);
    rlimit Core{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &Core), 0);
    const rlimit CoreBefore = Core;
    Core.rlim_cur = Core.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &Core), 0);
    auto Client = Probed("capable");
    ::setrlimit(RLIMIT_CORE, &CoreBefore);
    ASSERT_TRUE(Client);

    const struct {
        const char* Limit;
        const char* Seen;
        int Value;
    } Rows[] = {
        {"a session of its own", "session", 1},
        {"death with the program (SIGKILL)", "pdeathsig", SIGKILL},
        {"no core file", "core", 0},
        {"the address-space limit (GiB)", "address-space", 1 << 17},
        {"no new privileges", "no-new-privs", 1},
        {"dropping capabilities", "capabilities", 0},
        {"Landlock (the error of opening a file)", "landlock", GetParam() && KernelHasLandlock() ? EACCES : 0},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(MailReader::TryStart(*Client, std::string("seen:") + Row.Seen), Row.Value) << Row.Limit;
    // A reader that held no capability at its start (a user other than root, where the system
    // forbids user namespaces) shows nothing of their dropping, nor one whose program may write
    // no core file anyway of its core limit: said, not failed.
    if (MailReader::TryStart(*Client, "seen:held") != 1)
        std::printf("Note: the reader held no capability at its start; their dropping is not shown here.\n");
    if (Core.rlim_max == 0)
        std::printf("Note: this user may write no core file; the reader's own limit is not shown here.\n");
}

// The names a message may give a character set: each label of the table (Labels) or the first
// of each encoding's, and names no table knows, ICU's own names and odd spellings (case, a
// language after an asterisk, a path, an option of ICU's).
std::vector<std::string> CharsetNames(bool Labels) {
    std::vector<std::string> Names;
    for (const CharsetLabels::TEncoding& Encoding : CharsetLabels::Encodings)
        for (std::string_view Each = Encoding.Labels; !Each.empty(); Each = Labels ? Each : std::string_view()) {
            const size_t End = Each.find(' ');
            Names.emplace_back(Each.substr(0, End));
            Each.remove_prefix(End + 1);
        }
    for (const char* Other : {"x-no-such-charset", "SHIFT_JIS", "Koi8-R", "koi8-r*ru", "utf-7", "utf-32", "ibm037",
                              "cp932", "ibm-943_P15A-2003", "x-mac-japanese", "iso-2022-jp-2", "gsm-03.38",
                              "../../../tmp/x", "koi8-r,swaplfnl", "ISO_8859-1:1987"})
        Names.emplace_back(Other);
    return Names;
}

// A name, in bytes: Japanese in Shift_JIS (日本語), Russian in KOI8-R (Привет), else Latin.
std::string NameBytes(const std::string& Charset) {
    const std::string Lower = QString::fromStdString(Charset).toLower().toStdString();
    if (Lower.find("jis") != std::string::npos || Lower == "cp932") return "\x93\xFA\x96\x7B\x8C\xEA-" + Charset;
    if (Lower.find("koi8") != std::string::npos) return "\xF0\xD2\xC9\xD7\xC5\xD4-" + Charset;
    return "caf\xE9-" + Charset;
}

// The attachments both messages name (a file each), and the names they show as.
const char* const Shown[] = {"shift_jis", "sjis", "cp932", "koi8-r", "latin1", "iso-8859-16"};
const char* const ShownAs[] = {"日本語-shift_jis.txt", "日本語-sjis.txt", "日本語-cp932.txt",
                               "Привет-koi8-r.txt",   "café-latin1.txt", "café-iso-8859-16.txt"};

std::string PercentEncoded(const std::string& Bytes) {
    std::string Text;
    for (const char Byte : Bytes) {
        char Hex[4];
        std::snprintf(Hex, sizeof Hex, "%%%02X", static_cast<unsigned char>(Byte));
        Text += Hex;
    }
    return Text;
}

// An attachment named in Charset, as an encoded word or in RFC 2231's sections.
std::string NamedPart(const std::string& Charset, bool Rfc2231) {
    const std::string Name = NameBytes(Charset) + ".txt";
    return "--b\r\nContent-Type: application/octet-stream" +
           (Rfc2231 ? "\r\nContent-Disposition: attachment; filename*=" + Charset + "''" + PercentEncoded(Name)
                    : "; name=\"" + EncodedWord(Charset, Name) + "\"\r\nContent-Disposition: attachment") +
           "\r\n\r\nzz\r\n";
}

// A message naming every character set of CharsetNames: each label in the subject's encoded
// words and in one attachment's name (libetpan decodes a part's fields as it parses them), and
// as the names of attachments of their own, as encoded words or (Rfc2231) in sections, the
// Shown ones or (Rfc2231) the first label of each encoding; with an HTML text in a set no table
// knows and then a plain text in Shift_JIS (both read, the plain one shown), a message inside it
// whose sender, subject and text name more, and dates in zones written every way a date may.
// One file for each label would take seconds to write.
std::string EveryCharset(bool Rfc2231) {
    std::string Subject, AllNames, Parts;
    for (const std::string& Charset : CharsetNames(true)) {
        Subject += "\r\n " + EncodedWord(Charset, NameBytes(Charset));
        AllNames += "\r\n " + EncodedWord(Charset, NameBytes(Charset));
    }
    for (const char* Charset : Shown)
        Parts += NamedPart(Charset, Rfc2231);
    for (const std::string& Charset : Rfc2231 ? CharsetNames(false) : std::vector<std::string>())
        Parts += NamedPart(Charset, true);
    const std::string Inner = "From: =?koi8-r?B?8NLJ18XU?= <b@example.org>\r\nSubject: =?x-unknown?Q?x?= "
                              "=?euc-jp?B?xvzL3Ljs?=\r\nDate: 1 Jan 2026 10:00 XYZ\r\nContent-Type: text/plain; "
                              "charset=ibm-943_P15A-2003\r\n\r\n\x93\xFA\r\n";
    return "From: " + EncodedWord("shift_jis", NameBytes("shift_jis")) + " " + EncodedWord("x-no-such-charset", "x") +
           " <a@example.org>\r\nTo: tester@example.org\r\nSubject:" + Subject +
           "\r\nDate: Thu, 1 Jan 2026 10:00:00 JST\r\nResent-Date: Thu, 1 Jan 2026 10:00:00 +0900 (JST)\r\n"
           "X-Date: 1 Jan 2026 10:00 EST\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/html; charset=x-no-such-charset\r\n\r\n<p>x</p>\r\n"
           "--b\r\nContent-Type: text/plain; charset=shift_jis\r\n\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n"
           "--b\r\nContent-Type: application/octet-stream; name=\"" +
           AllNames + "\"\r\n\r\nzz\r\n--b\r\nContent-Type: message/rfc822\r\n\r\n" + Inner + Parts + "--b--\r\n";
}

// A reader's work makes no call its filter refuses: the probe counts the refusals
// (LUMIVEX_PROBE_PLAY=count-refusals) through a log-on, a send with attachments (SMTP with
// STARTTLS and a log-on by password), a listing, a fetch with attachments and a delete, and a
// listing and fetches of mail naming every character set a message may name (in each field and
// part that is decoded), over IMAP and POP3. Its names show as written (Japanese, Russian).
class ReaderWorkTest : public TMailTest, public ::testing::WithParamInterface<TMailProtocol> {
protected:
    void SetUp() override {
        TMailTest::SetUp();
        Preload = qgetenv("LD_PRELOAD");
        qputenv("LD_PRELOAD", LUMIVEX_READER_PROBE);
        qputenv("LUMIVEX_PROBE_PLAY", "count-refusals");
    }
    void TearDown() override {
        qunsetenv("LUMIVEX_PROBE_PLAY");
        if (Preload.isNull()) qunsetenv("LD_PRELOAD");
        else qputenv("LD_PRELOAD", Preload);
        TMailTest::TearDown();
    }
    QByteArray Preload;
};

TEST_P(ReaderWorkTest, MakesNoCallItsFilterRefuses) {
    const std::string Notes = Outer() + "/notes.txt";
    ASSERT_TRUE(WriteAll(Notes, "line one\nline two\n"));
    for (const char* Made : {"/words", "/sections"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder() + Made)));
    auto Client = this->Client(Mail->Account(GetParam()));
    ASSERT_EQ(MailReader::TryStart(*Client, "refusals:"), 0) << "the probe is not in the reader";
    std::vector<TMailEnvelope> Envelopes;
    TMailMessage Message, Named[2];
    const struct {
        const char* Step;
        std::function<TMailStatus()> Call;
    } Steps[] = {
        {"log-on", [&] { return Client->LogOn(); }},
        {"send",
         [&] {
             TMailOutgoing Outbound;
             Outbound.From = "tester@example.org";
             Outbound.To = {"first@example.org"};
             Outbound.Subject = "Counted";
             Outbound.Text = "Hello.\n";
             Outbound.Attachments = {Notes};
             std::vector<TMailDelivery> Deliveries;
             return Client->Send(Outbound, Deliveries);
         }},
        {"listing",
         [&] {
             const TMailStatus Status = Client->Envelopes(Envelopes);
             return Status.Ok && Envelopes.size() != 1 ? TMailStatus::Failed("not one message listed") : Status;
         }},
        {"fetch", [&] { return Client->Fetch(Envelopes.at(0).Uid, Folder(), Message); }},
        {"delete", [&] { return Client->Delete(Envelopes.at(0).Uid); }},
        {"listing of every character set",
         [&] {
             if (Mail->AddMessage(EveryCharset(false), false).empty() ||
                 Mail->AddMessage(EveryCharset(true), false).empty())
                 return TMailStatus::Failed("not added");
             const TMailStatus Status = Client->Envelopes(Envelopes);
             return Status.Ok && Envelopes.size() != 2 ? TMailStatus::Failed("not two messages listed") : Status;
         }},
        {"fetch of every character set (encoded words)",
         [&] { return Client->Fetch(Envelopes.at(0).Uid, Folder() + "/words", Named[0]); }},
        {"fetch of every character set (RFC 2231)",
         [&] { return Client->Fetch(Envelopes.at(1).Uid, Folder() + "/sections", Named[1]); }},
    };
    for (const auto& Step : Steps) {
        const TMailStatus Status = Step.Call();
        ASSERT_TRUE(Status.Ok) << Step.Step << ": " << Status.Reason;
        EXPECT_EQ(MailReader::TryStart(*Client, "refusals:"), 0)
            << Step.Step << ": the filter refused system call " << MailReader::TryStart(*Client, "refused:")
            << " (the first refused)";
        if (HasFailure()) break;
    }
    ASSERT_EQ(Message.Attachments.size(), 1u);
    EXPECT_EQ(ReadAll(Message.Attachments[0].Path), "line one\nline two\n");
    for (const TMailMessage& Each : Named) {
        std::set<std::string> Names;
        for (const TMailAttachment& Attachment : Each.Attachments)
            Names.insert(Attachment.Name);
        for (const char* Name : ShownAs)
            EXPECT_TRUE(Names.count(Name)) << Name;
        EXPECT_EQ(Each.Text, "日本語");
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, ReaderWorkTest, ::testing::Values(TMailProtocol::Imap, TMailProtocol::Pop3),
                         [](const ::testing::TestParamInfo<TMailProtocol>& Info) {
                             return Info.param == TMailProtocol::Imap ? "Imap" : "Pop3";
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
