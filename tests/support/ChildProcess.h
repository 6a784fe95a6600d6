// Waiting on a test's child processes, never without end: every wait has a time limit, and what
// it found is told in words (how the child ended, or that it had not by the limit). A child may
// end early for reasons of its own: under the thread check a child that starts a thread after a
// fork of a program with threads of its own is ended by the checker.
// The waits themselves (WaitFor, Reap) are safe in a signal handler.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace ChildProcess {

// How long a test gives a child before it takes it for hung: ample on a loaded machine and
// under the thread check, which runs a program many times slower.
inline constexpr int LimitSeconds = 120;

// Milliseconds on the monotonic clock.
inline long long NowMs() {
    timespec Now{};
    ::clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<long long>(Now.tv_sec) * 1000 + Now.tv_nsec / 1000000;
}

enum TReady { Readable, ChildEnded, TimeUp };

// True once Child has ended (reaped or not); the child is not reaped.
inline bool HasEnded(pid_t Child) {
    siginfo_t Info{};
    if (::waitid(P_PID, static_cast<id_t>(Child), &Info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
    return Info.si_pid == Child;
}

// Waits until Fd can be read (Fd -1: never) or Child has ended, at most until DeadlineMs (on
// NowMs' clock). The child is not reaped.
inline TReady WaitFor(int Fd, pid_t Child, long long DeadlineMs) {
    // A process descriptor becomes readable once the child has ended; without one (an old
    // kernel) the child is looked at every 50 ms.
    const int Ended = static_cast<int>(::syscall(SYS_pidfd_open, Child, 0));
    TReady Result = TimeUp;
    for (;;) {
        const long long Left = DeadlineMs - NowMs();
        if (Left <= 0) break;
        pollfd Fds[2] = {{Fd, POLLIN, 0}, {Ended, POLLIN, 0}};
        const int Ready = ::poll(Fds, 2, static_cast<int>(Ended >= 0 || Left < 50 ? Left : 50));
        if (Ready < 0 && errno != EINTR) break;
        if (Fd >= 0 && Fds[0].revents) {
            Result = Readable;
            break;
        }
        if ((Ended >= 0 && Fds[1].revents) || HasEnded(Child)) {
            Result = ChildEnded;
            break;
        }
    }
    if (Ended >= 0) ::close(Ended);
    return Result;
}

// Waits up to Seconds for Child to end and reaps it; a child still running then is killed and
// reaped. Status is waitpid's; true when the child ended by itself in time.
inline bool Reap(pid_t Child, int Seconds, int& Status) {
    const bool InTime = WaitFor(-1, Child, NowMs() + Seconds * 1000LL) == ChildEnded;
    if (!InTime) ::kill(Child, SIGKILL);
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    return InTime;
}

// How a child ended, told by waitpid's Status.
inline std::string EndWords(int Status) {
    if (WIFEXITED(Status)) return "exited with status " + std::to_string(WEXITSTATUS(Status));
    if (WIFSIGNALED(Status))
        return "was ended by signal " + std::to_string(WTERMSIG(Status)) + " (" + ::strsignal(WTERMSIG(Status)) + ")";
    return "ended with wait status " + std::to_string(Status);
}

// How a child's wait ended.
struct TEnd {
    bool InTime = false; // the child ended by itself within the limit
    int Status = 0;      // waitpid's

    bool ExitedWith(int Code) const { return InTime && WIFEXITED(Status) && WEXITSTATUS(Status) == Code; }
    std::string Words() const {
        return InTime ? EndWords(Status) : "had not ended in time and was killed";
    }
    // Success when the child exited with status 0; otherwise a failure saying how it ended.
    testing::AssertionResult Succeeded() const {
        if (ExitedWith(0)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the child process " << Words();
    }
};

// Waits for Child to end and reaps it, at most Seconds (then kills it).
inline TEnd Wait(pid_t Child, int Seconds = LimitSeconds) {
    TEnd End;
    End.InTime = Reap(Child, Seconds, End.Status);
    return End;
}

// Reads Fd into Out until every writer has closed it, at most Seconds: true when it was closed
// in time.
inline bool ReadAll(int Fd, std::string& Out, int Seconds = LimitSeconds) {
    const long long Deadline = NowMs() + Seconds * 1000LL;
    for (;;) {
        const long long Left = Deadline - NowMs();
        if (Left <= 0) return false;
        pollfd Poll{Fd, POLLIN, 0};
        const int Ready = ::poll(&Poll, 1, static_cast<int>(Left));
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready <= 0) return false;
        char Buffer[4096];
        const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) return N == 0;
        Out.append(Buffer, static_cast<size_t>(N));
    }
}

// fork(), with the child killed when this thread ends, however the test ends (a crash, its time
// limit): a child left running would hold the test runner's output pipe.
inline pid_t ForkEndingWithParent() {
    const pid_t Parent = ::getpid();
    const pid_t Child = ::fork();
    if (Child == 0 && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != Parent)) ::_exit(125);
    return Child;
}

// Starts the program Args[0] (looked for on PATH when it has no "/") with Args, in the folder Cwd
// ("": this one), with this process's environment less the variables starting with one of Drop,
// plus Env ("NAME=value"); with Quiet its standard output and error go to /dev/null. The child is
// killed when this thread ends (ForkEndingWithParent).
inline pid_t Start(std::vector<std::string> Args, const std::vector<std::string>& Env,
                   const std::vector<std::string_view>& Drop, const std::string& Cwd = "", bool Quiet = false) {
    std::vector<std::string> Vars;
    for (char** E = environ; *E; ++E) {
        const std::string_view Var = *E;
        bool Dropped = false;
        for (const std::string_view Prefix : Drop) Dropped = Dropped || Var.starts_with(Prefix);
        if (!Dropped) Vars.emplace_back(Var);
    }
    Vars.insert(Vars.end(), Env.begin(), Env.end());
    std::vector<char*> ArgP, EnvP;
    for (std::string& A : Args) ArgP.push_back(A.data());
    for (std::string& V : Vars) EnvP.push_back(V.data());
    ArgP.push_back(nullptr);
    EnvP.push_back(nullptr);
    const pid_t Child = ForkEndingWithParent();
    if (Child == 0) {
        if (!Cwd.empty() && ::chdir(Cwd.c_str()) != 0) ::_exit(126);
        if (Quiet) {
            const int Null = ::open("/dev/null", O_WRONLY);
            ::dup2(Null, 1);
            ::dup2(Null, 2);
        }
        ::execvpe(ArgP[0], ArgP.data(), EnvP.data());
        ::_exit(127);
    }
    return Child;
}

// True when a child forked now may not start a thread: under the thread check, a child forked
// while a thread of this program's own runs (a test before may have left one) is ended by the
// checker at its first thread. Threads that have ended, and the checker's own background thread
// (which /proc/self/task lists once any thread has been started), do not count. The checker is
// asked: a child forked now starts a thread and says whether it could. A test whose child needs
// threads skips when it could not; the ordinary build runs it in every order.
inline bool ChildMayNotStartThreads() {
#if defined(__SANITIZE_THREAD__)
    // The checker's words on the refused thread are not the test's: the child writes them nowhere.
    const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t Child = ::fork();
    if (Child == 0) {
        if (Null >= 0) ::dup2(Null, STDERR_FILENO);
        pthread_t Thread;
        if (::pthread_create(&Thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0) ::_exit(1);
        ::pthread_join(Thread, nullptr);
        ::_exit(0);
    }
    if (Null >= 0) ::close(Null);
    return Child < 0 || !Wait(Child).ExitedWith(0);
#else
    return false;
#endif
}

} // namespace ChildProcess
