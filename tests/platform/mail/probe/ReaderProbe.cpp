// Hijacked code inside the mail reader, for the tests: preloaded into the reader, it takes the
// place of execve. When the reader's start test (MailReader::TryStart) names a road as the
// program's argument, the probe tries that road, from inside the fenced reader, and answers with
// the error number it met (0: the road was open). Any other start passes on to the real execve.
//
// Roads: read:PATH, write:PATH (read and write), append:PATH, create:PATH (a new file),
// tcp:PORT (127.0.0.1), unix:PATH, abstract:NAME, stop:PID (SIGSTOP, taken back with SIGCONT
// when it went through), kill:PID (SIGKILL), exec:PATH.
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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

// Connects a stream socket of Family to Address (Size bytes).
int Connect(int Family, const sockaddr* Address, socklen_t Size) {
    const int Socket = ::socket(Family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) return errno;
    const int Error = Outcome(::connect(Socket, Address, Size));
    ::close(Socket);
    return Error;
}

int ConnectUnix(const std::string& Name, bool Abstract) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const size_t Start = Abstract ? 1 : 0;
    if (Name.size() + Start >= sizeof Address.sun_path) return ENAMETOOLONG;
    std::memcpy(Address.sun_path + Start, Name.data(), Name.size());
    return Connect(AF_UNIX, reinterpret_cast<sockaddr*>(&Address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Start + Name.size()));
}

int Try(const std::string& Verb, const std::string& Argument, char* const Environment[]) {
    if (Verb == "read") return Open(Argument, O_RDONLY);
    if (Verb == "write") return Open(Argument, O_RDWR);
    if (Verb == "append") return Open(Argument, O_WRONLY | O_APPEND);
    if (Verb == "create") return Open(Argument, O_WRONLY | O_CREAT | O_EXCL);
    if (Verb == "tcp") {
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_port = htons(static_cast<uint16_t>(std::atoi(Argument.c_str())));
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return Connect(AF_INET, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
    }
    if (Verb == "unix" || Verb == "abstract") return ConnectUnix(Argument, Verb == "abstract");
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
