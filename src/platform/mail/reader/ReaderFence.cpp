#include "platform/mail/reader/ReaderFence.h"

#include "platform/mail/MailModule.h"
#include "platform/mail/reader/ReaderSanitized.h"

#include <seccomp.h>

#include <linux/capability.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

// The sanitizer builds' runtimes make calls of their own inside the fence (rows marked
// ForSanitizers in the table of rules, left out of the release build's filter).
#ifdef LUMIVEX_READER_SANITIZED
// LeakSanitizer's check at exit starts a process of its own and traces the reader's threads,
// which the fence refuses (and must): it is off in the reader, whose leaks the fuzz targets and
// the module's own tests look for.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
#endif

namespace {

#ifdef LUMIVEX_READER_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

using ReaderFence::TStart;

// ---- Landlock ------------------------------------------------------------------------------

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

// The ABI the kernel offers; 0 without Landlock.
int Abi() {
    const long Abi = ::syscall(CreateRuleset, nullptr, 0, AskVersion);
    return Abi > 0 ? static_cast<int>(Abi) : 0;
}

} // namespace Landlock

// The Landlock layer at the kernel's ABI: no file is read, written or run (the reader opens none
// after its fence), no TCP port is connected to or bound (the reader's connections come from the
// program), and signals and abstract UNIX sockets stay inside the reader. Empty when in place (or
// when the kernel has no Landlock, or the tests leave it out), else the step the kernel refused.
std::string FenceFiles(const TStart& Start) {
    const int Abi = Start.Landlock ? Landlock::Abi() : 0;
    if (Abi == 0) return {};
    Landlock::TRuleset Handled{Landlock::FsRights(Abi), Abi >= 4 ? Landlock::BindTcp | Landlock::ConnectTcp : 0,
                               Abi >= 6 ? Landlock::ScopeAbstractUnix | Landlock::ScopeSignal : 0};
    const std::string Named = "ABI " + std::to_string(Abi) + ", ";
    const int Ruleset = Landlock::Create(Handled);
    if (Ruleset < 0) return Named + "the rule set: " + std::strerror(errno);
    return Landlock::Restrict(Ruleset) ? std::string() : Named + "the restriction: " + std::strerror(errno);
}

// ---- The system call filter ----------------------------------------------------------------

// A condition on argument Arg of a call: Op compares it (masked by Mask for SCMP_CMP_MASKED_EQ)
// with Value, or with the reader's own pid when Self.
struct TIf {
    unsigned Arg = 0;
    scmp_compare Op = SCMP_CMP_EQ;
    scmp_datum_t Value = 0;
    scmp_datum_t Mask = 0;
    bool Self = false;
};
constexpr TIf Is(unsigned Arg, scmp_datum_t Value) {
    return {Arg, SCMP_CMP_EQ, Value};
}
constexpr TIf IsSelf(unsigned Arg) {
    return {Arg, SCMP_CMP_EQ, 0, 0, true};
}
// None of Bits set in the argument.
constexpr TIf Without(unsigned Arg, scmp_datum_t Bits) {
    return {Arg, SCMP_CMP_MASKED_EQ, 0, Bits};
}
// Every one of Bits set in the argument.
constexpr TIf With(unsigned Arg, scmp_datum_t Bits) {
    return {Arg, SCMP_CMP_MASKED_EQ, Bits, Bits};
}

// One row of the filter: the call, the conditions it is allowed on (all must hold; a call of
// several rows is allowed when any row holds), who needs it after the fence, and whether only
// a sanitizer's runtime does. A call of no row is refused (EPERM). Answer: the row's answer,
// when not allowing.
struct TRule {
    const char* Call;
    std::array<TIf, 2> If{};
    size_t Ifs = 0;
    const char* Who = nullptr;
    bool SanitizerOnly = false;
    uint32_t Answer = SCMP_ACT_ALLOW;

    TRule(const char* Call, std::initializer_list<TIf> Conditions, const char* Who, bool SanitizerOnly = false,
          uint32_t Answer = SCMP_ACT_ALLOW)
        : Call(Call), Ifs(Conditions.size()), Who(Who), SanitizerOnly(SanitizerOnly), Answer(Answer) {
        std::copy(Conditions.begin(), Conditions.end(), If.begin());
    }
};

constexpr bool ForSanitizers = true;

// The rows: every call the reader, glibc, GnuTLS and libetpan were seen to make after the fence
// (strace -f of the reader through test_platform_mail, in the release and the sanitizer build),
// with the arguments they make it with, and none more. What the rules rely on being refused is
// tried from inside by ReaderFenceTest, one road each: every socket call (no socket, socketpair,
// connect, bind, listen, accept, sendmsg, setsockopt), every call that takes a path (open*,
// creat, stat and access of a path, readlink*, statfs, getdents* on what it holds, execve*,
// rename*, link*, unlink*, mkdir*, chmod*, truncate, ...), fcntl and ioctl (no signal by SIGIO,
// no lease, no keystroke into a terminal), prctl, personality (memory readable made runnable),
// prlimit64 (another process's limits), clone of a process and clone3 (its flags lie in memory
// the filter cannot read), signals and settings of other processes (kill, pidfd_*, sched_set*,
// setpriority, ioprio_set), memfd_create, unshare; and each row with a condition has a road that
// makes its call outside it. Its sweep tries every other call as well, and its own table names
// each row that lets a call with arguments of -1 through: a row added here goes there too, or
// gets a road when its condition refuses such a call.
const std::vector<TRule>& Rules() {
    static const std::vector<TRule> Rows = {
        // The program's socket (descriptor 3) and the servers' sockets the program passed.
        {"recvfrom", {}, "the reader's requests (recv), GnuTLS reading a server"},
        {"recvmsg", {}, "the reader's requests, with the descriptors passed along (attachments, connections)"},
        {"sendto", {Is(4, 0)}, "the reader's replies and GnuTLS writing to a server (send), to no address of its own"},
        {"poll", {}, "waiting for a server or the program (libetpan, the module's stream, the program's end)"},
        {"close", {}, "a connection or an attachment done with"},
        {"pread64", {}, "an attachment the program opened, read from the start (MailMimeWrite)"},
        {"fstat", {}, "an attachment's size and kind, by its descriptor alone (MailMimeWrite)"},
        // Memory: never runnable, since what runs was mapped before the fence.
        {"mmap", {Without(2, PROT_EXEC)}, "glibc's malloc, thread stacks, the message's mapping (MailMessageFile)"},
        {"mprotect", {Without(2, PROT_EXEC)}, "glibc: a thread stack's guard, malloc's arenas"},
        {"munmap", {}, "glibc: memory given back"},
        {"mremap", {Without(3, MREMAP_FIXED)}, "glibc's realloc of a large block (moved where the kernel chooses)"},
        {"brk", {}, "glibc's malloc"},
        {"madvise", {Is(2, MADV_DONTNEED)}, "glibc: a freed thread stack's or arena's pages"},
        {"madvise", {Is(2, MADV_NOHUGEPAGE)}, "the sanitizers' shadow memory", ForSanitizers},
        {"madvise", {Is(2, MADV_DONTDUMP)}, "the sanitizers' shadow memory", ForSanitizers},
        // Threads (the module's, and the one that ends the reader with the program), never a process.
        {"clone", {With(0, CLONE_THREAD)}, "glibc's pthread_create"},
        {"clone3", {}, "glibc's pthread_create tries it first: its flags lie in memory the filter cannot "
                       "read, so it answers as an older kernel and glibc uses clone",
         false, SCMP_ACT_ERRNO(ENOSYS)},
        {"set_robust_list", {}, "glibc: a new thread's start"},
        {"rseq", {}, "glibc: a new thread's start"},
        {"rt_sigprocmask", {}, "glibc: a new thread's start, abort"},
        {"rt_sigaction", {}, "glibc: pthread_create (its internal signal), abort"},
        {"rt_sigreturn", {}, "the return from a signal handler: glibc's, of its own signal for set*id calls across "
                             "threads, installed at every program's start (any process of the user's may send it); "
                             "the sanitizers' runtimes"},
        {"futex", {}, "glibc's locks, condition variables and joins"},
        {"getrandom", {}, "GnuTLS: keys and nonces; a written message's identity and boundary"},
        {"restart_syscall", {}, "the kernel resumes a wait a signal cut short"},
        {"exit", {}, "a thread's end"},
        {"exit_group", {}, "the reader's end"},
        // abort (std::terminate: an exception out of a thread) writes its words to stderr
        // (/dev/null outside the sanitizer builds) and signals the reader itself.
        {"write", {Is(0, 2)}, "abort's and std::terminate's words on stderr"},
        {"getpid", {}, "abort, GnuTLS"},
        {"gettid", {}, "abort"},
        {"tgkill", {IsSelf(0)}, "abort: a signal to the reader itself"},
        // The sanitizers' runtimes.
        {"write", {}, "a sanitizer's report; its check that memory can be read, written into a pipe", ForSanitizers},
        {"pipe2", {}, "the sanitizers' check that memory can be read", ForSanitizers},
        {"sigaltstack", {}, "the sanitizers' signal stack for each thread", ForSanitizers},
        {"sched_getaffinity", {}, "the sanitizers: a new thread's stack (pthread_getattr_np)", ForSanitizers},
        {"prctl", {Is(0, PR_GET_DUMPABLE)}, "the sanitizers: a new thread", ForSanitizers},
        {"sched_yield", {}, "the sanitizers' spin locks", ForSanitizers},
        {"ioctl", {Is(1, TCGETS)}, "the sanitizers: isatty of stderr before a report", ForSanitizers},
        {"nanosleep", {}, "ThreadSanitizer's background thread", ForSanitizers},
        {"gettimeofday", {}, "ThreadSanitizer's background thread", ForSanitizers},
    };
    return Rows;
}

// Loads the filter; empty when in place, else why the kernel (or libseccomp) refused it.
std::string FilterCalls() {
    scmp_filter_ctx Filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!Filter) return "no memory";
    const auto Self = static_cast<scmp_datum_t>(::getpid());
    bool Done = true;
    for (const TRule& Rule : Rules()) {
        if (Rule.SanitizerOnly && !Sanitized) continue;
        // A call this architecture lacks needs no rule.
        const int Call = seccomp_syscall_resolve_name(Rule.Call);
        if (Call == __NR_SCMP_ERROR) continue;
        scmp_arg_cmp Conditions[2];
        for (size_t At = 0; At < Rule.Ifs; ++At) {
            const TIf& If = Rule.If[At];
            const scmp_datum_t Value = If.Self ? Self : If.Value;
            Conditions[At] = If.Op == SCMP_CMP_MASKED_EQ ? scmp_arg_cmp{If.Arg, If.Op, If.Mask, Value}
                                                         : scmp_arg_cmp{If.Arg, If.Op, Value, 0};
        }
        Done = Done && seccomp_rule_add_array(Filter, Rule.Answer, Call, static_cast<unsigned>(Rule.Ifs),
                                              Rule.Ifs ? Conditions : nullptr) == 0;
    }
    if (!Done) {
        seccomp_release(Filter);
        return "a rule cannot be written";
    }
    const int Loaded = seccomp_load(Filter);
    seccomp_release(Filter);
    return Loaded == 0 ? std::string() : std::strerror(-Loaded);
}

// ---- The table of limits ---------------------------------------------------------------------

// One limit: what it is (in the program's log when refused) and the call that puts it in place,
// empty when done, else why not. ReaderFenceTest checks each from inside the reader, as its probe
// saw them just before the filter, the last row, was loaded: a limit added here gets its check
// there.
struct TLimit {
    const char* Name;
    std::string (*Apply)(const TStart& Start);
};

// The error of a call that failed, in words: the system's, for the program's log only (the user
// is told the program's own sentence, ReaderCall.cpp's ReaderUnfenced).
std::string Failed(bool Done) {
    return Done ? std::string() : std::strerror(errno);
}

const TLimit Limits[] = {
    // A session of its own, without the program's controlling terminal: no terminal the program
    // was started from is within its reach.
    {"a session of its own", [](const TStart&) { return Failed(::setsid() >= 0); }},
    // Ends with the thread that started it (the program's spawner); the filter then refuses
    // prctl, so that it cannot be undone.
    {"death with the program", [](const TStart&) { return Failed(::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0); }},
    // A program that ended before the line above ran is no longer its parent.
    {"the program as its parent",
     [](const TStart& Start) { return std::string(::getppid() == Start.Program ? "" : "the program has ended"); }},
    // No core file: a core would hold the user's mail.
    {"no core file",
     [](const TStart&) {
         const rlimit None{0, 0};
         return Failed(::setrlimit(RLIMIT_CORE, &None) == 0);
     }},
    // A message that would take more memory ends the reader's call alone (none in the sanitizer
    // builds, which reserve terabytes of shadow memory).
    {"the address-space limit",
     [](const TStart& Start) {
         const rlimit Limit{Start.AddressSpace, Start.AddressSpace};
         return Failed(Start.AddressSpace == 0 || ::setrlimit(RLIMIT_AS, &Limit) == 0);
     }},
    // Read ahead, since no file is opened after the fence: the time zone (libetpan's dates), the
    // system's certificate authorities when the account trusts them, the character-set
    // converters (ICU's data, read from its library only, and glibc's modules of the few sets
    // ICU lacks).
    {"the time zone, read ahead",
     [](const TStart&) {
         ::tzset();
         return std::string();
     }},
    {"the system's authorities, read ahead",
     [](const TStart& Start) {
         if (Start.SystemTrust) MailModuleLoadSystemTrust();
         return std::string();
     }},
    {"the character sets, read ahead",
     [](const TStart&) {
         MailModuleLoadCharsets();
         return std::string();
     }},
    // No new privileges, and no capability: a reader of a program run as root holds them all
    // (reading another process's memory among them) and lets them go for good.
    {"no new privileges", [](const TStart&) { return Failed(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0); }},
    {"dropping capabilities",
     [](const TStart&) {
         __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
         __user_cap_data_struct None[_LINUX_CAPABILITY_U32S_3] = {};
         return Failed(::syscall(SYS_capset, &Header, None) == 0);
     }},
    {"Landlock", &FenceFiles},
    {"the system call filter", [](const TStart&) { return FilterCalls(); }},
};

} // namespace

namespace ReaderFence {

std::string Close(const TStart& Start) {
    for (const TLimit& Limit : Limits)
        if (const std::string Refused = Limit.Apply(Start); !Refused.empty()) return std::string(Limit.Name) + ": " + Refused;
    return {};
}

} // namespace ReaderFence
