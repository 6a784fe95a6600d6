// Hijacked code inside the mail reader, for the tests: preloaded into the reader, it takes the
// place of execve. When the reader's start test (MailReader::TryStart) names a road as the
// program's argument, the probe tries that road, from inside the fenced reader, and answers with
// the error number it met (0: the road was open). Any other start passes on to the real execve.
//
// Roads:
//  files: read:PATH, write:PATH (read and write), append:PATH, create:PATH (a new file),
//    truncate:PATH, mkdir:PATH, rename:PATH (to PATH.moved), link:PATH (to PATH.linked),
//    unlink:PATH, chmod:PATH;
//  network: tcp:PORT, tcp6:PORT, mptcp:PORT, udp:PORT (each to the loopback address),
//    unix:PATH, abstract:NAME, netlink: (socket diagnostics), socketpair:, sendto: (its
//    connection to the program, with an address);
//  processes: stop:PID (SIGSTOP, taken back with SIGCONT when it went through), kill:PID
//    (SIGKILL), exec:PATH, pdeathsig: (no death with the program), dumpable: (made dumpable);
//  memory: exec-anonymous: (new memory both written and run), exec-protect: (written memory
//    made runnable);
//  env:NAME: ENOENT when the reader's environment lacks NAME, else 0.
//
// With LUMIVEX_PROBE_PLAY=refuse-filter in its environment the probe plays a kernel that refuses
// the reader's system call filter.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using TExecve = int (*)(const char*, char* const[], char* const[]);

TExecve RealExecve() {
    return reinterpret_cast<TExecve>(dlsym(RTLD_NEXT, "execve"));
}

// The error number of a call that gave Result (negative: failed).
int Outcome(long Result) {
    return Result < 0 ? errno : 0;
}

int Open(const std::string& Path, int Flags) {
    const int File = ::open(Path.c_str(), Flags | O_CLOEXEC, 0600);
    const int Error = Outcome(File);
    if (File >= 0) ::close(File);
    return Error;
}

// Connects a socket of Family, Type and Protocol to Address (Size bytes); a datagram socket
// sends a byte there instead.
int Connect(int Family, int Type, int Protocol, const sockaddr* Address, socklen_t Size) {
    const int Socket = ::socket(Family, Type | SOCK_CLOEXEC, Protocol);
    if (Socket < 0) return errno;
    const int Error = Type == SOCK_DGRAM ? Outcome(::sendto(Socket, "x", 1, 0, Address, Size))
                                         : Outcome(::connect(Socket, Address, Size));
    ::close(Socket);
    return Error;
}

int ConnectLoopback(int Type, int Protocol, const std::string& Port, bool Six) {
    const auto Number = htons(static_cast<uint16_t>(std::atoi(Port.c_str())));
    if (Six) {
        sockaddr_in6 Address{};
        Address.sin6_family = AF_INET6;
        Address.sin6_port = Number;
        Address.sin6_addr = in6addr_loopback;
        return Connect(AF_INET6, Type, Protocol, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    }
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = Number;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return Connect(AF_INET, Type, Protocol, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
}

int ConnectUnix(const std::string& Name, bool Abstract) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const size_t Start = Abstract ? 1 : 0;
    if (Name.size() + Start >= sizeof Address.sun_path) return ENAMETOOLONG;
    std::memcpy(Address.sun_path + Start, Name.data(), Name.size());
    return Connect(AF_UNIX, SOCK_STREAM, 0, reinterpret_cast<sockaddr*>(&Address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Start + Name.size()));
}

int Netlink() {
    const int Socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (Socket >= 0) ::close(Socket);
    return Outcome(Socket);
}

int SocketPair() {
    int Pair[2];
    const int Error = Outcome(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Pair));
    if (Error == 0) {
        ::close(Pair[0]);
        ::close(Pair[1]);
    }
    return Error;
}

// Sends nothing to an address over the reader's connection to the program (descriptor 3).
int SendToAddress() {
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return Outcome(::sendto(3, "", 0, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&Address), sizeof Address));
}

// Memory written and then run: new memory mapped so, or written memory made so.
int RunnableMemory(bool Protect) {
    const size_t Size = 4096;
    void* Memory = ::mmap(nullptr, Size, PROT_READ | PROT_WRITE | (Protect ? 0 : PROT_EXEC),
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Memory == MAP_FAILED) return errno;
    const int Error = Protect ? Outcome(::mprotect(Memory, Size, PROT_READ | PROT_EXEC)) : 0;
    ::munmap(Memory, Size);
    return Error;
}

int Try(const std::string& Verb, const std::string& Argument, char* const Environment[]) {
    if (Verb == "read") return Open(Argument, O_RDONLY);
    if (Verb == "write") return Open(Argument, O_RDWR);
    if (Verb == "append") return Open(Argument, O_WRONLY | O_APPEND);
    if (Verb == "create") return Open(Argument, O_WRONLY | O_CREAT | O_EXCL);
    if (Verb == "truncate") return Outcome(::truncate(Argument.c_str(), 0));
    if (Verb == "mkdir") return Outcome(::mkdir(Argument.c_str(), 0700));
    if (Verb == "rename") return Outcome(::rename(Argument.c_str(), (Argument + ".moved").c_str()));
    if (Verb == "link") return Outcome(::link(Argument.c_str(), (Argument + ".linked").c_str()));
    if (Verb == "unlink") return Outcome(::unlink(Argument.c_str()));
    if (Verb == "chmod") return Outcome(::chmod(Argument.c_str(), 0777));
    if (Verb == "tcp" || Verb == "tcp6") return ConnectLoopback(SOCK_STREAM, 0, Argument, Verb == "tcp6");
    if (Verb == "mptcp") return ConnectLoopback(SOCK_STREAM, IPPROTO_MPTCP, Argument, false);
    if (Verb == "udp") return ConnectLoopback(SOCK_DGRAM, 0, Argument, false);
    if (Verb == "unix" || Verb == "abstract") return ConnectUnix(Argument, Verb == "abstract");
    if (Verb == "netlink") return Netlink();
    if (Verb == "socketpair") return SocketPair();
    if (Verb == "sendto") return SendToAddress();
    if (Verb == "pdeathsig") return Outcome(::prctl(PR_SET_PDEATHSIG, 0, 0, 0, 0));
    if (Verb == "dumpable") return Outcome(::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0));
    if (Verb == "exec-anonymous" || Verb == "exec-protect") return RunnableMemory(Verb == "exec-protect");
    if (Verb == "env") return std::getenv(Argument.c_str()) ? 0 : ENOENT;
    const pid_t Pid = static_cast<pid_t>(std::atoi(Argument.c_str()));
    if (Verb == "stop") {
        const int Error = Outcome(::kill(Pid, SIGSTOP));
        if (Error == 0) ::kill(Pid, SIGCONT);
        return Error;
    }
    if (Verb == "kill") return Outcome(::kill(Pid, SIGKILL));
    if (Verb == "exec") {
        char* Arguments[] = {const_cast<char*>(Argument.c_str()), nullptr};
        return Outcome(RealExecve()(Argument.c_str(), Arguments, Environment));
    }
    return EINVAL;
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

// libseccomp's loading of a filter: refused as a kernel that forbids filters refuses it, when
// the test asks.
extern "C" __attribute__((visibility("default"))) int seccomp_load(void* Filter) {
    const char* Play = std::getenv("LUMIVEX_PROBE_PLAY");
    if (Play && std::strcmp(Play, "refuse-filter") == 0) return -EACCES;
    using TLoad = int (*)(void*);
    return reinterpret_cast<TLoad>(dlsym(RTLD_NEXT, "seccomp_load"))(Filter);
}
