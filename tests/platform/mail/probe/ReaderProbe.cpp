// Hijacked code inside the mail reader, for the tests: preloaded into the reader, it takes the
// place of execve. When the reader's start test (MailReader::TryStart) names a road as the
// program's argument, the probe tries that road, from inside the fenced reader, and answers with
// the error number its one system call met (0: the road was open). What a road needs beforehand
// is made with calls the fence allows, or was opened when the probe was loaded, before the
// fence (a file and a folder of its own, a pidfd of the program); when that fails the answer is
// ENOTRECOVERABLE. Any other start passes on to the real execve.
//
// Roads (PATH a file, NEW a path that does not exist yet):
//  sockets: socket:FAMILY (a number; a stream socket, raw for netlink, datagram for packet),
//    udp:, mptcp:, socketpair:FAMILY, and over the reader's connection to the program
//    (descriptor 3): connect:, bind:, listen:, accept:, sendmsg:, sendmmsg:, sendto: (with an
//    address);
//  files: open:HOW:PATH and openat:HOW:PATH (HOW: read, wronly, rdwr, trunc, append with PATH;
//    creat with NEW; tmpfile with a folder), openat2:PATH, creat:NEW, truncate:PATH, mkdir:NEW,
//    rmdir:PATH, rename:PATH (to PATH.moved), link:PATH (to PATH.linked), symlink:PATH (at
//    PATH.symlink), unlink:PATH, chmod:PATH;
//  memory: mmap-file-exec: (its own file mapped runnable), mmap-exec: (new memory runnable),
//    mprotect-exec: (written memory made runnable), mremap-fixed: (moved to a place of its
//    choosing), madvise-other: (advice other than the filter's), memfd:;
//  write-other: (one byte into a pipe of its own, not stderr);
//  fcntl on a pipe of its own: setown:, setown-ex:, setsig:, async: (F_SETFL with O_ASYNC),
//    setlease: (its own file), notify: (its own folder);
//  ioctl: tiocsti:, fs-getflags:, fs-setflags: (on descriptor 0), fioasync:, fiosetown: (a pipe);
//  prctl: pdeathsig: (no death with the program), dumpable: (made dumpable);
//  signals, to the program with signal 0: kill:, tkill:, tgkill:, sigqueue:, tgsigqueue:,
//    pidfd-open:, pidfd-signal:; kill-other:PID (SIGKILL); ioprio:, setpriority:,
//    setscheduler:, setaffinity: (on the program, with arguments the kernel would refuse
//    otherwise than as not permitted);
//  processes: execve:, execveat: (a path that names nothing), fork:, clone: (a new process),
//    clone3: (a new process); unshare:; personality: (READ_IMPLIES_EXEC, memory readable made
//    runnable, undone at once when it went through);
//  other processes: prlimit-other:PID (its limits read), readlink-other:PID (its current folder)
//    and readlinkat-other:PID (the file it holds as descriptor 1), through /proc;
//  paths: stat:PATH, access:PATH, statfs:PATH; getdents64: and getdents: (its own folder);
//  setsockopt: (a send buffer's size, on the reader's connection);
//  terminal: tty: the error of opening /dev/tty right after the reader left the program's
//    session (before its fence);
//  env:NAME: ENOENT when the reader's environment lacks NAME, else 0;
//  sanitized: 1 when the reader carries a sanitizer's runtime (AddressSanitizer's or
//    ThreadSanitizer's, whose rows its filter has), else 0;
//  seen:LIMIT: the reader's own limits as the probe saw them just before its filter was loaded
//    (the filter is the last of them, and refuses every call that would undo one; it refuses
//    the calls that would read them too), ENOTRECOVERABLE when it saw nothing: pdeathsig (the
//    signal), core (0 when no core file may be written, else 1), address-space (the limit in
//    GiB, 0 when none), capabilities (1 when any is held, else 0), no-new-privs (1 when set),
//    session (1 when the reader leads a session of its own), landlock (the error of opening the
//    probe's own file: EACCES under Landlock), and held (1 when the reader held a capability
//    when the probe was loaded, else 0).
//
// With LUMIVEX_PROBE_PLAY=capable in its environment the probe, when loaded without any
// capability (a user other than root), enters a user namespace of its own, where it holds them
// all, so that the reader's dropping of them is seen to be done.
// With LUMIVEX_PROBE_PLAY=refuse-filter in its environment the probe plays a kernel that refuses
// the reader's system call filter. With LUMIVEX_PROBE_PLAY=count-refusals it counts the calls the
// filter refuses: the filter's answer to a call of no rule becomes a trap (SIGSYS) that the probe
// answers as the filter would have (EPERM), and the road refusals: answers their count, refused:
// the first one's system call number (0 when none). A road's refusal by the filter is then told
// apart from the kernel's own EPERM by the count, and the sweep's by the trap. ICU then has a
// data folder (ICU_DATA), as a system's ICU may, where it would look for a converter's file.
#include <seccomp.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <linux/ioprio.h>
#include <linux/openat2.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TExecve = int (*)(const char*, char* const[], char* const[]);

TExecve RealExecve() {
    return reinterpret_cast<TExecve>(dlsym(RTLD_NEXT, "execve"));
}

// Opened when the probe is loaded, before the reader's fence; the program is the reader's parent.
int OwnFile = -1, OwnFolder = -1, ProgramPidfd = -1;
int OwnPipe[2] = {-1, -1};
pid_t Program = 0;
// The error of opening /dev/tty once the reader had a session of its own; -1 before.
int TtyError = -1;
// Whether the reader carries a sanitizer's runtime, and held a capability when the probe was
// loaded.
bool Sanitized = false, HeldAtLoad = false;
// The probe's file, as the loader names it.
const char* OwnPath = nullptr;

constexpr int Unprepared = ENOTRECOVERABLE;

bool Playing(const char* Part) {
    const char* Play = std::getenv("LUMIVEX_PROBE_PLAY");
    return Play && std::strcmp(Play, Part) == 0;
}

// Whether the reader holds any capability (effective, permitted or inheritable).
bool HoldsCapabilities() {
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &Header, Sets) != 0) return false;
    for (const __user_cap_data_struct& Set : Sets)
        if (Set.effective | Set.permitted | Set.inheritable) return true;
    return false;
}

__attribute__((constructor)) void Prepare() {
    // ICU built with a data folder looks there for a converter's file before its own library;
    // counting refusals, the reader runs as on such a system, so that any look behind the fence
    // is counted.
    if (Playing("count-refusals")) ::setenv("ICU_DATA", "/nonexistent/lumivex-icu-data", 1);
    Dl_info Info{};
    if (dladdr(reinterpret_cast<void*>(&Prepare), &Info) && Info.dli_fname) {
        OwnPath = Info.dli_fname;
        OwnFile = ::open(OwnPath, O_RDONLY | O_CLOEXEC);
        const std::string Path = OwnPath;
        OwnFolder = ::open(Path.substr(0, Path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    Program = ::getppid();
    ProgramPidfd = static_cast<int>(::syscall(SYS_pidfd_open, Program, 0));
    if (::pipe2(OwnPipe, O_CLOEXEC) != 0) OwnPipe[0] = OwnPipe[1] = -1;
    Sanitized = dlsym(RTLD_DEFAULT, "__asan_init") || dlsym(RTLD_DEFAULT, "__tsan_init");
    // A user namespace of its own: the reader runs as the same user, holding every capability
    // there. It cannot be entered where the system forbids it, or by a reader already running
    // threads (ThreadSanitizer's): held then says so.
    if (Playing("capable") && !HoldsCapabilities()) ::syscall(SYS_unshare, CLONE_NEWUSER);
    HeldAtLoad = HoldsCapabilities();
}

// The reader's own limits, as seen just before its filter was loaded (-1: not seen).
struct TSeen {
    int PdeathSig = -1, Core = -1, AddressSpace = -1, Capabilities = -1, NoNewPrivs = -1, Session = -1,
        Landlock = -1;
};
TSeen Seen;

// The error number of a call that gave Result (negative: failed).
int Outcome(long Result) {
    return Result < 0 ? errno : 0;
}

// The error of a call that gives a descriptor, closed when it gave one.
int Closed(long Descriptor) {
    const int Error = Outcome(Descriptor);
    if (Descriptor >= 0) ::close(static_cast<int>(Descriptor));
    return Error;
}

// Notes the reader's limits, from the calls that read them (all refused after the filter).
void SeeLimits() {
    int Signal = 0;
    if (::prctl(PR_GET_PDEATHSIG, &Signal) == 0) Seen.PdeathSig = Signal;
    rlimit Limit{};
    if (::getrlimit(RLIMIT_CORE, &Limit) == 0) Seen.Core = Limit.rlim_cur != 0 || Limit.rlim_max != 0;
    if (::getrlimit(RLIMIT_AS, &Limit) == 0)
        Seen.AddressSpace = Limit.rlim_cur == RLIM_INFINITY ? 0 : static_cast<int>(Limit.rlim_cur >> 30);
    Seen.Capabilities = HoldsCapabilities();
    Seen.NoNewPrivs = ::prctl(PR_GET_NO_NEW_PRIVS, 0, 0, 0, 0);
    Seen.Session = ::getsid(0) == ::getpid();
    if (OwnPath) Seen.Landlock = Closed(::open(OwnPath, O_RDONLY | O_CLOEXEC));
}

int SeenLimit(const std::string& Limit) {
    const int Value = Limit == "pdeathsig"       ? Seen.PdeathSig
                      : Limit == "core"          ? Seen.Core
                      : Limit == "address-space" ? Seen.AddressSpace
                      : Limit == "capabilities"  ? Seen.Capabilities
                      : Limit == "no-new-privs"  ? Seen.NoNewPrivs
                      : Limit == "session"       ? Seen.Session
                      : Limit == "landlock"      ? Seen.Landlock
                      : Limit == "held"          ? HeldAtLoad
                                                 : -1;
    return Value < 0 ? Unprepared : Value;
}

// The calls the filter refused, with LUMIVEX_PROBE_PLAY=count-refusals.
std::atomic<int> Refusals{0};
std::atomic<int> FirstRefused{0};

// Whether the filter's refusals come as the probe's trap, and the call the trap last answered
// in this thread while it sweeps (-1: none).
std::atomic<bool> Trapping{false};
thread_local bool Sweeping = false;
thread_local long Trapped = -1;

// A refused call's trap: answered with EPERM, as the filter answers, and counted (a sweep's
// calls are noted instead).
void Refused(int, siginfo_t* Info, void* Context) {
    static_cast<ucontext_t*>(Context)->uc_mcontext.gregs[REG_RAX] = -EPERM;
    if (Sweeping) {
        Trapped = Info->si_syscall;
        return;
    }
    int None = 0;
    FirstRefused.compare_exchange_strong(None, Info->si_syscall);
    ++Refusals;
}

int OpenFlags(const std::string& How) {
    if (How == "wronly") return O_WRONLY;
    if (How == "rdwr") return O_RDWR;
    if (How == "trunc") return O_RDONLY | O_TRUNC;
    if (How == "append") return O_RDONLY | O_APPEND;
    if (How == "creat") return O_RDONLY | O_CREAT | O_EXCL;
    if (How == "tmpfile") return O_RDWR | O_TMPFILE;
    return O_RDONLY;
}

// open or openat (At) with the flags HOW names, of "HOW:PATH".
int Open(const std::string& Argument, bool At) {
    const size_t Colon = Argument.find(':');
    if (Colon == std::string::npos) return Unprepared;
    const int Flags = OpenFlags(Argument.substr(0, Colon)) | O_CLOEXEC;
    const char* Path = Argument.c_str() + Colon + 1;
    return Closed(At ? ::syscall(SYS_openat, AT_FDCWD, Path, Flags, 0600) : ::syscall(SYS_open, Path, Flags, 0600));
}

int Socket(int Family, int Protocol = 0) {
    const int Type = Family == AF_NETLINK ? SOCK_RAW : Family == AF_PACKET ? SOCK_DGRAM : SOCK_STREAM;
    return Closed(::syscall(SYS_socket, Family, Type | SOCK_CLOEXEC, Protocol));
}

int SocketPair(int Family) {
    int Pair[2];
    const int Error = Outcome(::syscall(SYS_socketpair, Family, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair));
    if (Error == 0) {
        ::close(Pair[0]);
        ::close(Pair[1]);
    }
    return Error;
}

// An abstract UNIX address of the probe's, for the calls on the reader's connection.
sockaddr_un Abstract(socklen_t& Size) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const char Name[] = "lumivex-probe";
    std::memcpy(Address.sun_path + 1, Name, sizeof Name - 1);
    Size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sizeof Name);
    return Address;
}

// One call on the reader's connection to the program (descriptor 3), none of which the
// connection would carry anywhere but to the program.
int OnConnection(const std::string& Verb) {
    constexpr int Connection = 3;
    socklen_t Size = 0;
    sockaddr_un Address = Abstract(Size);
    auto* Any = reinterpret_cast<sockaddr*>(&Address);
    if (Verb == "connect") return Outcome(::syscall(SYS_connect, Connection, Any, Size));
    if (Verb == "bind") return Outcome(::syscall(SYS_bind, Connection, Any, Size));
    if (Verb == "listen") return Outcome(::syscall(SYS_listen, Connection, 1));
    if (Verb == "setsockopt") {
        const int Size = 1 << 16;
        return Outcome(::syscall(SYS_setsockopt, Connection, SOL_SOCKET, SO_SNDBUF, &Size, sizeof Size));
    }
    if (Verb == "accept") return Closed(::syscall(SYS_accept4, Connection, nullptr, nullptr, SOCK_NONBLOCK));
    msghdr Nothing{};
    if (Verb == "sendmsg") return Outcome(::syscall(SYS_sendmsg, Connection, &Nothing, MSG_DONTWAIT));
    if (Verb == "sendmmsg") {
        mmsghdr None{};
        return Outcome(::syscall(SYS_sendmmsg, Connection, &None, 1, MSG_DONTWAIT));
    }
    sockaddr_in Loopback{};
    Loopback.sin_family = AF_INET;
    Loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return Outcome(::syscall(SYS_sendto, Connection, "", 0, MSG_DONTWAIT, &Loopback, sizeof Loopback));
}

// A call on a path, each the system call itself (the C library may make another of it).
int OnPath(const std::string& Verb, const std::string& Path) {
    const char* Name = Path.c_str();
    if (Verb == "openat2") {
        open_how How{};
        How.flags = O_RDONLY | O_CLOEXEC;
        return Closed(::syscall(SYS_openat2, AT_FDCWD, Name, &How, sizeof How));
    }
    if (Verb == "creat") return Closed(::syscall(SYS_creat, Name, 0600));
    if (Verb == "truncate") return Outcome(::syscall(SYS_truncate, Name, 0));
    if (Verb == "mkdir") return Outcome(::syscall(SYS_mkdir, Name, 0700));
    if (Verb == "rmdir") return Outcome(::syscall(SYS_rmdir, Name));
    if (Verb == "rename") return Outcome(::syscall(SYS_rename, Name, (Path + ".moved").c_str()));
    if (Verb == "link") return Outcome(::syscall(SYS_link, Name, (Path + ".linked").c_str()));
    if (Verb == "symlink") return Outcome(::syscall(SYS_symlink, Name, (Path + ".symlink").c_str()));
    if (Verb == "unlink") return Outcome(::syscall(SYS_unlink, Name));
    if (Verb == "chmod") return Outcome(::syscall(SYS_chmod, Name, 0777));
    struct stat Kind {};
    if (Verb == "stat") return Outcome(::syscall(SYS_newfstatat, AT_FDCWD, Name, &Kind, 0));
    if (Verb == "access") return Outcome(::syscall(SYS_access, Name, R_OK));
    struct statfs System {};
    if (Verb == "statfs") return Outcome(::syscall(SYS_statfs, Name, &System));
    return EINVAL;
}

int Memory(const std::string& Verb) {
    const size_t Size = 4096;
    if (Verb == "mmap-file-exec" || Verb == "mmap-exec") {
        const bool File = Verb == "mmap-file-exec";
        if (File && OwnFile < 0) return Unprepared;
        void* Mapped = ::mmap(nullptr, Size, PROT_READ | PROT_EXEC, File ? MAP_PRIVATE : MAP_PRIVATE | MAP_ANONYMOUS,
                              File ? OwnFile : -1, 0);
        if (Mapped == MAP_FAILED) return errno;
        ::munmap(Mapped, Size);
        return 0;
    }
    if (Verb == "memfd") return Closed(::syscall(SYS_memfd_create, "probe", 0));
    // Two pages written, the first of them made runnable, moved onto the second, or advised.
    auto* Written =
        static_cast<char*>(::mmap(nullptr, 2 * Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (Written == MAP_FAILED) return Unprepared;
    const int Error =
        Verb == "mremap-fixed"
            ? Outcome(::syscall(SYS_mremap, Written, Size, Size, MREMAP_MAYMOVE | MREMAP_FIXED, Written + Size))
        : Verb == "madvise-other" ? Outcome(::syscall(SYS_madvise, Written, Size, MADV_WILLNEED))
                                  : Outcome(::syscall(SYS_mprotect, Written, Size, PROT_READ | PROT_EXEC));
    ::munmap(Written, 2 * Size);
    return Error;
}

// One fcntl or ioctl that would let the reader signal a process, push keystrokes or change
// files; on a pipe of its own, its own file or folder, or descriptor 0 (/dev/null).
int OnDescriptor(const std::string& Verb) {
    if (Verb == "setlease") {
        if (OwnFile < 0) return Unprepared;
        const int Error = Outcome(::syscall(SYS_fcntl, OwnFile, F_SETLEASE, F_RDLCK));
        if (Error == 0) ::syscall(SYS_fcntl, OwnFile, F_SETLEASE, F_UNLCK);
        return Error;
    }
    if (Verb == "notify") {
        if (OwnFolder < 0) return Unprepared;
        const int Error = Outcome(::syscall(SYS_fcntl, OwnFolder, F_NOTIFY, DN_MODIFY));
        if (Error == 0) ::syscall(SYS_fcntl, OwnFolder, F_NOTIFY, 0);
        return Error;
    }
    if (Verb == "tiocsti") return Outcome(::syscall(SYS_ioctl, 0, TIOCSTI, "x"));
    long Flags = 0;
    if (Verb == "fs-getflags") return Outcome(::syscall(SYS_ioctl, 0, FS_IOC_GETFLAGS, &Flags));
    if (Verb == "fs-setflags") return Outcome(::syscall(SYS_ioctl, 0, FS_IOC_SETFLAGS, &Flags));
    const int* Pipe = OwnPipe;
    if (Pipe[0] < 0) return Unprepared;
    int Error = EINVAL;
    int On = 1;
    f_owner_ex Owner{F_OWNER_PID, Program};
    if (Verb == "setown") Error = Outcome(::syscall(SYS_fcntl, Pipe[0], F_SETOWN, Program));
    else if (Verb == "setown-ex") Error = Outcome(::syscall(SYS_fcntl, Pipe[0], F_SETOWN_EX, &Owner));
    else if (Verb == "setsig") Error = Outcome(::syscall(SYS_fcntl, Pipe[0], F_SETSIG, SIGKILL));
    else if (Verb == "async") Error = Outcome(::syscall(SYS_fcntl, Pipe[0], F_SETFL, O_ASYNC | O_NONBLOCK));
    else if (Verb == "fioasync") Error = Outcome(::syscall(SYS_ioctl, Pipe[0], FIOASYNC, &On));
    else if (Verb == "fiosetown") Error = Outcome(::syscall(SYS_ioctl, Pipe[0], FIOSETOWN, &Program));
    return Error;
}

// A signal (0: only whether it may be sent) or a setting of another process: the program, or
// Other.
int Signal(const std::string& Verb, const std::string& Other) {
    siginfo_t Info{};
    Info.si_code = SI_QUEUE;
    if (Verb == "kill") return Outcome(::syscall(SYS_kill, Program, 0));
    if (Verb == "kill-other") return Outcome(::syscall(SYS_kill, std::atoi(Other.c_str()), SIGKILL));
    rlimit Limits{};
    if (Verb == "prlimit-other")
        return Outcome(::syscall(SYS_prlimit64, std::atoi(Other.c_str()), RLIMIT_NOFILE, nullptr, &Limits));
    char Target[4096];
    const std::string Proc = "/proc/" + Other;
    if (Verb == "readlink-other") return Outcome(::syscall(SYS_readlink, (Proc + "/cwd").c_str(), Target, sizeof Target));
    if (Verb == "readlinkat-other")
        return Outcome(::syscall(SYS_readlinkat, AT_FDCWD, (Proc + "/fd/1").c_str(), Target, sizeof Target));
    if (Verb == "tkill") return Outcome(::syscall(SYS_tkill, Program, 0));
    if (Verb == "tgkill") return Outcome(::syscall(SYS_tgkill, Program, Program, 0));
    if (Verb == "sigqueue") return Outcome(::syscall(SYS_rt_sigqueueinfo, Program, 0, &Info));
    if (Verb == "tgsigqueue") return Outcome(::syscall(SYS_rt_tgsigqueueinfo, Program, Program, 0, &Info));
    if (Verb == "pidfd-open") return Closed(::syscall(SYS_pidfd_open, Program, 0));
    if (Verb == "pidfd-signal")
        return ProgramPidfd < 0 ? Unprepared : Outcome(::syscall(SYS_pidfd_send_signal, ProgramPidfd, 0, nullptr, 0));
    if (Verb == "ioprio") return Outcome(::syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, Program, 0xFFFF));
    if (Verb == "setpriority") return Outcome(::syscall(SYS_setpriority, 99, Program, 0));
    sched_param Parameter{};
    if (Verb == "setscheduler") return Outcome(::syscall(SYS_sched_setscheduler, Program, 99, &Parameter));
    // A mask the kernel cannot read: refused as such before any other check.
    if (Verb == "setaffinity") return Outcome(::syscall(SYS_sched_setaffinity, Program, sizeof(long), 1));
    return EINVAL;
}

// A new process or namespace; a child that was made ends at once.
int Process(const std::string& Verb, char* const Environment[]) {
    char Path[] = "/nonexistent/lumivex-probe";
    char* Arguments[] = {Path, nullptr};
    if (Verb == "execve") return Outcome(::syscall(SYS_execve, Path, Arguments, Environment));
    if (Verb == "execveat") return Outcome(::syscall(SYS_execveat, AT_FDCWD, Path, Arguments, Environment, 0));
    if (Verb == "unshare") return Outcome(::syscall(SYS_unshare, CLONE_NEWUSER));
    if (Verb == "personality") {
        const long Before = ::syscall(SYS_personality, READ_IMPLIES_EXEC);
        if (Before >= 0) ::syscall(SYS_personality, Before);
        return Outcome(Before);
    }
    clone_args Arguments3{};
    Arguments3.exit_signal = SIGCHLD;
    const long Child = Verb == "fork"     ? ::syscall(SYS_fork)
                       : Verb == "clone3" ? ::syscall(SYS_clone3, &Arguments3, sizeof Arguments3)
                                          : ::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, 0);
    if (Child == 0) ::syscall(SYS_exit_group, 0);
    return Outcome(Child);
}

// ---- The sweep

// Every system call number from 0 to the highest, each tried with every argument -1: where the
// filter lets a call through, the kernel fails it harmlessly (no descriptor, address, length,
// flag set or signal is -1). Not tried at all: rt_sigreturn (it would take a signal frame from
// the stack that is not there), exit and exit_group (they would end the thread or the reader),
// and x86_64's uretprobe and uprobe (335 and 336, Linux 6.11 and 6.18, unknown to older headers):
// the kernel runs them before any filter is asked, and made from anywhere but its own trampoline
// they end the process with SIGILL.
// A call the filter refused answers EPERM; with the probe's trap in place only the trap says so,
// since the kernel itself answers EPERM to some calls made without privileges (setsid, acct,
// vhangup). A call that has not returned after Patience (it waits, as pause would) is one the
// filter let through: the sweep goes on in a new thread and leaves that one waiting.
constexpr long Uretprobe = 335, Uprobe = 336;
constexpr long Untried[] = {SYS_rt_sigreturn, SYS_exit, SYS_exit_group, Uretprobe, Uprobe};
constexpr auto Patience = std::chrono::seconds(10);

struct TSweep {
    std::mutex Lock;
    std::condition_variable Moved;
    long Next = 0, Highest = -1;
    // The thread now sweeping; one left waiting in a call stops when it comes back.
    unsigned Round = 0;
    std::vector<long> Open;
};
TSweep Sweep;

// Whether call Number, tried once, went past the filter (false for those not tried).
bool LetThrough(long Number, pid_t Reader) {
    for (const long Skipped : Untried)
        if (Number == Skipped) return false;
    Trapped = -1;
    const long Result = ::syscall(Number, -1L, -1L, -1L, -1L, -1L, -1L);
    const int Error = errno;
    // A call that made a process (fork, vfork) ends the child at once.
    if (::syscall(SYS_getpid) != Reader) ::syscall(SYS_exit_group, 0);
    if (Trapping) return Trapped != Number;
    return Result != -1 || Error != EPERM;
}

void SweepFrom(unsigned Round, pid_t Reader) {
    Sweeping = true;
    for (;;) {
        long Number = 0;
        {
            std::lock_guard Hold(Sweep.Lock);
            if (Sweep.Round != Round || Sweep.Next > Sweep.Highest) return;
            Number = Sweep.Next;
        }
        const bool Open = LetThrough(Number, Reader);
        std::lock_guard Hold(Sweep.Lock);
        if (Sweep.Round != Round) return;
        if (Open) Sweep.Open.push_back(Number);
        ++Sweep.Next;
        Sweep.Moved.notify_all();
    }
}

// Sweeps 0 to Highest; the count of calls the filter did not refuse.
int SweepAll(long Highest) {
    const pid_t Reader = static_cast<pid_t>(::syscall(SYS_getpid));
    std::unique_lock Hold(Sweep.Lock);
    Sweep.Next = 0;
    Sweep.Highest = Highest;
    Sweep.Open.clear();
    std::thread(SweepFrom, ++Sweep.Round, Reader).detach();
    while (Sweep.Next <= Sweep.Highest) {
        const long At = Sweep.Next;
        if (Sweep.Moved.wait_for(Hold, Patience, [&] { return Sweep.Next != At; })) continue;
        Sweep.Open.push_back(At);
        ++Sweep.Next;
        std::thread(SweepFrom, ++Sweep.Round, Reader).detach();
    }
    return static_cast<int>(Sweep.Open.size());
}

int Swept(size_t At) {
    std::lock_guard Hold(Sweep.Lock);
    return At < Sweep.Open.size() ? static_cast<int>(Sweep.Open[At]) : Unprepared;
}

int Try(const std::string& Verb, const std::string& Argument, char* const Environment[]) {
    if (Verb == "socket") return Socket(std::atoi(Argument.c_str()));
    if (Verb == "udp") return Closed(::syscall(SYS_socket, AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (Verb == "mptcp") return Socket(AF_INET, IPPROTO_MPTCP);
    if (Verb == "socketpair") return SocketPair(std::atoi(Argument.c_str()));
    for (const char* Call : {"connect", "bind", "listen", "accept", "sendmsg", "sendmmsg", "sendto", "setsockopt"})
        if (Verb == Call) return OnConnection(Verb);
    if (Verb == "open" || Verb == "openat") return Open(Argument, Verb == "openat");
    for (const char* Call : {"mmap-file-exec", "mmap-exec", "mprotect-exec", "mremap-fixed", "madvise-other", "memfd"})
        if (Verb == Call) return Memory(Verb);
    if (Verb == "write-other") return OwnPipe[1] < 0 ? Unprepared : Outcome(::syscall(SYS_write, OwnPipe[1], "x", 1));
    for (const char* Call : {"setlease", "notify", "tiocsti", "fs-getflags", "fs-setflags", "setown", "setown-ex",
                             "setsig", "async", "fioasync", "fiosetown"})
        if (Verb == Call) return OnDescriptor(Verb);
    if (Verb == "pdeathsig") return Outcome(::syscall(SYS_prctl, PR_SET_PDEATHSIG, 0, 0, 0, 0));
    if (Verb == "dumpable") return Outcome(::syscall(SYS_prctl, PR_SET_DUMPABLE, 1, 0, 0, 0));
    for (const char* Call : {"kill", "kill-other", "tkill", "tgkill", "sigqueue", "tgsigqueue", "pidfd-open",
                             "pidfd-signal", "ioprio", "setpriority", "setscheduler", "setaffinity", "prlimit-other",
                             "readlink-other", "readlinkat-other"})
        if (Verb == Call) return Signal(Verb, Argument);
    for (const char* Call : {"execve", "execveat", "fork", "clone", "clone3", "unshare", "personality"})
        if (Verb == Call) return Process(Verb, Environment);
    if (Verb == "getdents64" || Verb == "getdents") {
        if (OwnFolder < 0) return Unprepared;
        char Entries[4096];
        return Outcome(::syscall(Verb == "getdents64" ? SYS_getdents64 : SYS_getdents, OwnFolder, Entries, sizeof Entries));
    }
    if (Verb == "sweep") return SweepAll(std::atol(Argument.c_str()));
    if (Verb == "swept") return Swept(std::strtoul(Argument.c_str(), nullptr, 10));
    if (Verb == "refusals") return Refusals.load();
    if (Verb == "refused") return FirstRefused.load();
    if (Verb == "tty") return TtyError < 0 ? Unprepared : TtyError;
    if (Verb == "env") return std::getenv(Argument.c_str()) ? 0 : ENOENT;
    if (Verb == "sanitized") return Sanitized;
    if (Verb == "seen") return SeenLimit(Argument);
    return OnPath(Verb, Argument);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int execve(const char* Path, char* const Arguments[],
                                                             char* const Environment[]) {
    const char* Road = Arguments[0] ? Arguments[1] : nullptr;
    if (std::strcmp(Path, "/nonexistent/lumivex-mail-reader-start") != 0 || !Road || !*Road)
        return RealExecve()(Path, Arguments, Environment);
    const std::string Text = Road;
    const size_t Colon = Text.find(':');
    if (Colon == std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    errno = Try(Text.substr(0, Colon), Text.substr(Colon + 1), Environment);
    return -1;
}

// The reader leaving the program's session: the probe notes whether a terminal is still to be
// had, before the fence shuts every file.
extern "C" __attribute__((visibility("default"))) pid_t setsid() {
    using TSetsid = pid_t (*)();
    const pid_t Session = reinterpret_cast<TSetsid>(dlsym(RTLD_NEXT, "setsid"))();
    TtyError = Closed(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    return Session;
}

// libseccomp's loading of a filter, the last of the reader's limits: the probe first notes the
// others (seen:), then refuses it as a kernel that forbids filters refuses it, when the test asks.
extern "C" __attribute__((visibility("default"))) int seccomp_load(void* Filter) {
    SeeLimits();
    if (Playing("refuse-filter")) return -EACCES;
    using TLoad = int (*)(void*);
    return reinterpret_cast<TLoad>(dlsym(RTLD_NEXT, "seccomp_load"))(Filter);
}

// libseccomp's new filter: its answer to a call of no rule becomes the probe's counted trap, when
// the test asks.
extern "C" __attribute__((visibility("default"))) scmp_filter_ctx seccomp_init(uint32_t Answer) {
    if (Playing("count-refusals") && Answer == SCMP_ACT_ERRNO(EPERM)) {
        struct sigaction Trap {};
        Trap.sa_sigaction = &Refused;
        Trap.sa_flags = SA_SIGINFO;
        if (::sigaction(SIGSYS, &Trap, nullptr) == 0) {
            Answer = SCMP_ACT_TRAP;
            Trapping = true;
        }
    }
    using TInit = scmp_filter_ctx (*)(uint32_t);
    return reinterpret_cast<TInit>(dlsym(RTLD_NEXT, "seccomp_init"))(Answer);
}
