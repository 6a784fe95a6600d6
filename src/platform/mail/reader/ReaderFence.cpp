#include "platform/mail/reader/ReaderFence.h"

#include <seccomp.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Landlock as the kernel's documented interface defines it (ABI 1 to 7); the system's header may
// know only the first versions, so the numbers are our own here.
namespace Landlock {

constexpr long CreateRuleset = 444, RestrictSelf = 446;
constexpr uint32_t AskVersion = 1u << 0;

struct TRuleset {
    uint64_t HandledFs = 0;
    uint64_t HandledNet = 0; // ABI 4
    uint64_t Scoped = 0;     // ABI 6
};

// File rights: ABI 1 has bits 0 (execute) to 12; refer came with ABI 2, truncate with 3, ioctl
// on devices with 5. Every right the kernel knows is handled and none granted.
constexpr uint64_t Refer = 1u << 13, Truncate = 1u << 14, IoctlDev = 1u << 15;
// Network rights (ABI 4) and scopes (ABI 6).
constexpr uint64_t BindTcp = 1u << 0, ConnectTcp = 1u << 1;
constexpr uint64_t ScopeAbstractUnix = 1u << 0, ScopeSignal = 1u << 1;

uint64_t FsRights(int Abi) {
    uint64_t Rights = (uint64_t(1) << 13) - 1;
    if (Abi >= 2) Rights |= Refer;
    if (Abi >= 3) Rights |= Truncate;
    if (Abi >= 5) Rights |= IoctlDev;
    return Rights;
}

int Create(const TRuleset& Ruleset) {
    return static_cast<int>(::syscall(CreateRuleset, &Ruleset, sizeof Ruleset, 0));
}

// Restricts the process by Ruleset (closed here); false when the kernel refused.
bool Restrict(int Ruleset) {
    const bool Done = ::syscall(RestrictSelf, Ruleset, 0) == 0;
    ::close(Ruleset);
    return Done;
}

} // namespace Landlock

// The Landlock layer: no file is read, written or run (the reader opens none after its fence),
// no TCP port is connected to or bound (the reader's connections come from the program), and
// signals and abstract UNIX sockets stay inside the reader. Empty when in place, else the step
// the kernel refused.
std::string FenceFiles(int Abi) {
    Landlock::TRuleset Handled{Landlock::FsRights(Abi), Abi >= 4 ? Landlock::BindTcp | Landlock::ConnectTcp : 0,
                               Abi >= 6 ? Landlock::ScopeAbstractUnix | Landlock::ScopeSignal : 0};
    const std::string Named = "Landlock (ABI " + std::to_string(Abi) + "): ";
    const int Ruleset = Landlock::Create(Handled);
    if (Ruleset < 0) return Named + "the rule set, " + std::strerror(errno);
    return Landlock::Restrict(Ruleset) ? std::string() : Named + "the restriction, " + std::strerror(errno);
}

// The system calls the reader makes (its own, GnuTLS, libetpan, the sanitizers' runtimes) that
// are allowed whatever their arguments. None opens a file or a network of its own (open, openat,
// socket, connect, ... are refused), creates, writes, renames, links, removes or changes a file,
// starts a process or signals one outside the reader; fcntl, ioctl, sendto, mmap, mprotect,
// prctl, kill, tkill, tgkill, clone and prlimit64 are allowed with conditions below.
const char* const Allowed[] = {
    "read", "write", "readv", "writev", "pread64", "preadv", "preadv2",
    "close", "close_range", "stat", "fstat", "lstat", "newfstatat", "statx",
    "statfs", "fstatfs", "lseek", "access", "faccessat", "faccessat2", "readlink", "readlinkat", "getcwd",
    "getdents", "getdents64", "fadvise64", "dup", "dup2", "dup3", "pipe", "pipe2", "eventfd2",
    "munmap", "mremap", "madvise", "brk", "mincore", "membarrier",
    "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "rt_sigpending", "rt_sigtimedwait", "rt_sigsuspend",
    "sigaltstack", "restart_syscall",
    "select", "pselect6", "poll", "ppoll", "epoll_create", "epoll_create1", "epoll_ctl", "epoll_wait",
    "epoll_pwait", "epoll_pwait2",
    "recvfrom", "recvmsg", "shutdown", "getsockname", "getpeername", "setsockopt", "getsockopt",
    "futex", "set_robust_list", "get_robust_list", "rseq", "set_tid_address", "arch_prctl",
    "sched_yield", "sched_getaffinity", "sched_getparam", "sched_getscheduler", "nanosleep",
    "clock_nanosleep", "clock_gettime", "clock_getres", "gettimeofday", "time", "getitimer", "setitimer",
    "alarm", "getrandom", "uname", "sysinfo", "times", "getrusage", "getrlimit",
    "getpid", "gettid", "getppid", "getuid", "geteuid", "getgid", "getegid", "getgroups", "getresuid",
    "getresgid", "getpgrp", "getpgid", "getsid",
    "exit", "exit_group",
};

// The fcntl commands the reader's libraries use: descriptor flags, status flags (O_ASYNC, which
// signals the descriptor's owner, is refused below) and duplication. Refused among others:
// F_SETOWN(_EX) and F_SETSIG (a signal to any process of the user), F_SETLEASE, F_NOTIFY and locks.
constexpr int FcntlCommands[] = {F_GETFD, F_SETFD, F_GETFL, F_DUPFD, F_DUPFD_CLOEXEC};
// The ioctl requests the reader's libraries make: TCGETS only, isatty (the sanitizers' runtimes
// ask it of their stderr before a report). Refused among others: TIOCSTI (keystrokes into a
// terminal), FIOSETOWN/SIOCSPGRP and FIOASYNC (signals, as fcntl's), every FS_IOC_* (inode
// flags, a file's attributes).
constexpr unsigned long IoctlRequests[] = {TCGETS};
// The prctl options the reader's libraries use: glibc names threads, the sanitizers' runtimes
// name their mappings and ask whether the process may be dumped.
constexpr int PrctlOptions[] = {PR_SET_NAME, PR_GET_NAME, PR_GET_DUMPABLE, PR_SET_VMA};

// A condition on a call's argument Index: Op compares it, masked by Mask when Op is masked.
scmp_arg_cmp Argument(unsigned Index, scmp_compare Op, scmp_datum_t Value, scmp_datum_t Mask = 0) {
    return Op == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{Index, Op, Mask, Value} : scmp_arg_cmp{Index, Op, Value, 0};
}

// Loads the filter; empty when in place, else what the kernel (or libseccomp) refused.
std::string FilterCalls() {
    scmp_filter_ctx Filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!Filter) return "the system call filter: no memory";
    const auto Allow = [&](int Call, std::initializer_list<scmp_arg_cmp> If = {}) {
        return seccomp_rule_add_array(Filter, SCMP_ACT_ALLOW, Call, static_cast<unsigned>(If.size()),
                                      If.size() ? If.begin() : nullptr) == 0;
    };
    bool Done = true;
    for (const char* Name : Allowed)
        if (const int Call = seccomp_syscall_resolve_name(Name); Call != __NR_SCMP_ERROR) Done = Done && Allow(Call);
    for (const int Command : FcntlCommands)
        Done = Done && Allow(SCMP_SYS(fcntl), {Argument(1, SCMP_CMP_EQ, static_cast<scmp_datum_t>(Command))});
    Done = Done && Allow(SCMP_SYS(fcntl), {Argument(1, SCMP_CMP_EQ, F_SETFL), Argument(2, SCMP_CMP_MASKED_EQ, 0, O_ASYNC)});
    for (const unsigned long Request : IoctlRequests)
        Done = Done && Allow(SCMP_SYS(ioctl), {Argument(1, SCMP_CMP_EQ, Request)});
    // Sending goes over the sockets the reader holds, to no address of its choosing (sendmsg's
    // address lies in memory: it is refused).
    Done = Done && Allow(SCMP_SYS(sendto), {Argument(4, SCMP_CMP_EQ, 0)});
    // No memory is made runnable: what runs was mapped before the fence (the program, its
    // libraries, the character-set modules read ahead).
    Done = Done && Allow(SCMP_SYS(mmap), {Argument(2, SCMP_CMP_MASKED_EQ, 0, PROT_EXEC)}) &&
           Allow(SCMP_SYS(mprotect), {Argument(2, SCMP_CMP_MASKED_EQ, 0, PROT_EXEC)});
    for (const int Option : PrctlOptions)
        Done = Done && Allow(SCMP_SYS(prctl), {Argument(0, SCMP_CMP_EQ, static_cast<scmp_datum_t>(Option))});
    // Signals only to itself (abort raises one); none through a pidfd or with a queued value.
    const auto Self = static_cast<scmp_datum_t>(::getpid());
    for (const int Call : {SCMP_SYS(kill), SCMP_SYS(tkill), SCMP_SYS(tgkill)})
        Done = Done && Allow(Call, {Argument(0, SCMP_CMP_EQ, Self)});
    Done = Done && Allow(SCMP_SYS(prlimit64), {Argument(0, SCMP_CMP_EQ, 0)}) &&
           Allow(SCMP_SYS(prlimit64), {Argument(0, SCMP_CMP_EQ, Self)});
    // Threads, never a new process; clone3's arguments lie in memory the filter cannot read, so
    // it answers as an old kernel would and the C library falls back to clone.
    Done = Done && Allow(SCMP_SYS(clone), {Argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)});
    Done = Done && seccomp_rule_add(Filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    if (!Done) {
        seccomp_release(Filter);
        return "the system call filter: a rule cannot be written";
    }
    const int Loaded = seccomp_load(Filter);
    seccomp_release(Filter);
    return Loaded == 0 ? std::string() : std::string("the system call filter: ") + std::strerror(-Loaded);
}

} // namespace

namespace ReaderFence {

int LandlockAbi() {
    const long Abi = ::syscall(Landlock::CreateRuleset, nullptr, 0, Landlock::AskVersion);
    return Abi > 0 ? static_cast<int>(Abi) : 0;
}

std::string Close(bool WithLandlock) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return std::string("no new privileges: ") + std::strerror(errno);
    // A reader of a program run as root holds every capability: it lets them all go (reading
    // another process's memory among them) and cannot take them back.
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct None[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capset, &Header, None) != 0) return std::string("dropping capabilities: ") + std::strerror(errno);
    if (const int Abi = WithLandlock ? LandlockAbi() : 0; Abi > 0)
        if (std::string Refused = FenceFiles(Abi); !Refused.empty()) return Refused;
    return FilterCalls();
}

} // namespace ReaderFence
