#include "platform/mail/reader/ReaderFence.h"

#include <seccomp.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>

namespace {

// Landlock as the kernel's documented interface defines it (ABI 1 to 7); the system's header may
// know only the first versions, so the numbers are our own here.
namespace Landlock {

constexpr long CreateRuleset = 444, AddRule = 445, RestrictSelf = 446;
constexpr uint32_t AskVersion = 1u << 0;
constexpr int RulePathBeneath = 1, RuleNetPort = 2;

struct TRuleset {
    uint64_t HandledFs = 0;
    uint64_t HandledNet = 0; // ABI 4
    uint64_t Scoped = 0;     // ABI 6
};
struct __attribute__((packed)) TPathBeneath {
    uint64_t Allowed;
    int32_t Parent;
};
struct TNetPort {
    uint64_t Allowed;
    uint64_t Port;
};

// File rights: ABI 1 has bits 0 (execute) to 12; refer came with ABI 2, truncate with 3, ioctl
// on devices with 5.
constexpr uint64_t Execute = 1u << 0, WriteFile = 1u << 1, ReadFile = 1u << 2, ReadDir = 1u << 3;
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

// The folders holding what the process has mapped (its program and libraries, the loader's
// paths as they came out): the files of a library opened later lie there too.
std::set<std::string> MappedFolders() {
    std::set<std::string> Folders;
    std::ifstream Maps("/proc/self/maps");
    for (std::string Line; std::getline(Maps, Line);) {
        const size_t Path = Line.find(" /");
        if (Path == std::string::npos) continue;
        const std::string File = Line.substr(Path + 1);
        const size_t Slash = File.rfind('/');
        if (Slash > 0 && File.find(" (deleted)") == std::string::npos) Folders.insert(File.substr(0, Slash));
    }
    return Folders;
}

// What the reader reads: libraries, certificate authorities, the resolver's and TLS's settings,
// the time zone, its own process's files and the system's random devices.
const char* const ReadOnly[] = {
    "/usr/lib", "/lib", "/lib64", "/usr/lib64", "/usr/local/lib",
    "/etc/ssl", "/usr/share/ca-certificates", "/etc/pki", "/etc/ca-certificates", "/etc/pkcs11",
    "/usr/share/p11-kit", "/etc/gnutls", "/etc/crypto-policies",
    "/etc/resolv.conf", "/etc/hosts", "/etc/nsswitch.conf", "/etc/gai.conf", "/etc/host.conf",
    "/etc/services", "/etc/protocols", "/etc/ld.so.cache", "/etc/localtime", "/usr/share/zoneinfo",
    "/proc/self", "/sys/devices/system/cpu", "/dev/urandom", "/dev/random",
};

// Adds a rule letting Rights (those a file takes, when Path is no folder) beneath Path; a path
// that does not exist is passed over. False when the kernel refused the rule.
bool Admit(int Ruleset, const std::string& Path, uint64_t Rights) {
    const int Parent = ::open(Path.c_str(), O_PATH | O_CLOEXEC);
    if (Parent < 0) return true;
    struct stat Kind {};
    if (::fstat(Parent, &Kind) == 0 && !S_ISDIR(Kind.st_mode))
        Rights &= Landlock::Execute | Landlock::WriteFile | Landlock::ReadFile | Landlock::Truncate |
                  Landlock::IoctlDev;
    const Landlock::TPathBeneath Rule{Rights, Parent};
    const bool Done = ::syscall(Landlock::AddRule, Ruleset, Landlock::RulePathBeneath, &Rule, 0) == 0;
    ::close(Parent);
    return Done;
}

// The first Landlock layer: files, binding ports and the scopes.
bool FenceFiles(int Abi, const std::string& WriteRoot) {
    const uint64_t All = Landlock::FsRights(Abi);
    Landlock::TRuleset Handled{All, Abi >= 4 ? Landlock::BindTcp : 0,
                               Abi >= 6 ? Landlock::ScopeAbstractUnix | Landlock::ScopeSignal : 0};
    const int Ruleset = Landlock::Create(Handled);
    if (Ruleset < 0) return false;
    const uint64_t Read = Landlock::Execute | Landlock::ReadFile | Landlock::ReadDir;
    bool Done = true;
    for (const std::string& Folder : MappedFolders())
        Done = Done && Admit(Ruleset, Folder, Read);
    for (const char* Path : ReadOnly)
        Done = Done && Admit(Ruleset, Path, Read);
    Done = Done && Admit(Ruleset, "/dev/null", Landlock::ReadFile | Landlock::WriteFile);
    Done = Done && (WriteRoot.empty() || Admit(Ruleset, WriteRoot, All));
    if (!Done) {
        ::close(Ruleset);
        return false;
    }
    return Landlock::Restrict(Ruleset);
}

// The system calls the reader makes (its own, glibc's resolver, GnuTLS, libetpan, the
// sanitizers' runtimes); socket, kill, tkill, tgkill, clone and prlimit64 are allowed with
// conditions below.
const char* const Allowed[] = {
    "read", "write", "readv", "writev", "pread64", "pwrite64", "preadv", "pwritev", "preadv2", "pwritev2",
    "open", "openat", "openat2", "close", "close_range", "stat", "fstat", "lstat", "newfstatat", "statx",
    "statfs", "fstatfs", "lseek", "access", "faccessat", "faccessat2", "readlink", "readlinkat", "getcwd",
    "getdents", "getdents64", "fcntl", "flock", "fsync", "fdatasync", "ftruncate", "truncate", "fallocate",
    "fadvise64", "rename", "renameat", "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat", "rmdir", "link",
    "linkat", "chmod", "fchmod", "fchmodat", "utimensat", "umask", "ioctl", "dup", "dup2", "dup3", "pipe",
    "pipe2", "eventfd2",
    "mmap", "mprotect", "munmap", "mremap", "madvise", "brk", "msync", "mincore", "membarrier",
    "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "rt_sigpending", "rt_sigtimedwait", "rt_sigsuspend",
    "sigaltstack", "restart_syscall",
    "select", "pselect6", "poll", "ppoll", "epoll_create", "epoll_create1", "epoll_ctl", "epoll_wait",
    "epoll_pwait", "epoll_pwait2",
    "connect", "bind", "sendto", "recvfrom", "sendmsg", "recvmsg", "sendmmsg", "recvmmsg", "shutdown",
    "getsockname", "getpeername", "setsockopt", "getsockopt",
    "futex", "set_robust_list", "get_robust_list", "rseq", "set_tid_address", "arch_prctl", "prctl",
    "sched_yield", "sched_getaffinity", "sched_getparam", "sched_getscheduler", "nanosleep",
    "clock_nanosleep", "clock_gettime", "clock_getres", "gettimeofday", "time", "getitimer", "setitimer",
    "alarm", "getrandom", "uname", "sysinfo", "times", "getrusage", "getrlimit",
    "getpid", "gettid", "getppid", "getuid", "geteuid", "getgid", "getegid", "getgroups", "getresuid",
    "getresgid", "getpgrp", "getpgid", "getsid",
    "exit", "exit_group",
    "landlock_create_ruleset", "landlock_add_rule", "landlock_restrict_self",
};

// A condition on a call's first argument: Op compares it, masked by Mask when Op is masked.
scmp_arg_cmp First(scmp_compare Op, scmp_datum_t Value, scmp_datum_t Mask = 0) {
    return Op == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{0, Op, Mask, Value} : scmp_arg_cmp{0, Op, Value, 0};
}

bool FilterCalls() {
    scmp_filter_ctx Filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!Filter) return false;
    const auto Allow = [&](int Call, std::initializer_list<scmp_arg_cmp> If = {}) {
        return seccomp_rule_add_array(Filter, SCMP_ACT_ALLOW, Call, static_cast<unsigned>(If.size()),
                                      If.size() ? If.begin() : nullptr) == 0;
    };
    bool Done = true;
    for (const char* Name : Allowed)
        if (const int Call = seccomp_syscall_resolve_name(Name); Call != __NR_SCMP_ERROR) Done = Done && Allow(Call);
    for (const int Family : {AF_INET, AF_INET6, AF_NETLINK})
        Done = Done && Allow(SCMP_SYS(socket), {First(SCMP_CMP_EQ, static_cast<scmp_datum_t>(Family))});
    // Signals only to itself (abort raises one); no pidfd signals at all.
    const auto Self = static_cast<scmp_datum_t>(::getpid());
    for (const int Call : {SCMP_SYS(kill), SCMP_SYS(tkill), SCMP_SYS(tgkill)})
        Done = Done && Allow(Call, {First(SCMP_CMP_EQ, Self)});
    Done = Done && Allow(SCMP_SYS(prlimit64), {First(SCMP_CMP_EQ, 0)}) &&
         Allow(SCMP_SYS(prlimit64), {First(SCMP_CMP_EQ, Self)});
    // Threads, never a new process; clone3's arguments lie in memory the filter cannot read, so
    // it answers as an old kernel would and the C library falls back to clone.
    Done = Done && Allow(SCMP_SYS(clone), {First(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)});
    Done = Done && seccomp_rule_add(Filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    Done = Done && seccomp_load(Filter) == 0;
    seccomp_release(Filter);
    return Done;
}

} // namespace

namespace ReaderFence {

int LandlockAbi() {
    const long Abi = ::syscall(Landlock::CreateRuleset, nullptr, 0, Landlock::AskVersion);
    return Abi > 0 ? static_cast<int>(Abi) : 0;
}

bool Close(const std::string& WriteRoot) {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    const int Abi = LandlockAbi();
    if (Abi > 0 && !FenceFiles(Abi, WriteRoot)) return false;
    return FilterCalls();
}

bool AllowConnections(const std::vector<uint16_t>& Ports) {
    if (LandlockAbi() < 4) return true;
    const int Ruleset = Landlock::Create({0, Landlock::ConnectTcp, 0});
    if (Ruleset < 0) return false;
    bool Done = true;
    for (const uint16_t Port : Ports) {
        const Landlock::TNetPort Rule{Landlock::ConnectTcp, Port};
        Done = Done && ::syscall(Landlock::AddRule, Ruleset, Landlock::RuleNetPort, &Rule, 0) == 0;
    }
    if (!Done) {
        ::close(Ruleset);
        return false;
    }
    return Landlock::Restrict(Ruleset);
}

} // namespace ReaderFence
