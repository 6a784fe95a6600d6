// Process numbers for tests of what a process leaves behind: one whose process has ended, and
// one whose process (a copy of this test program) stays until the object goes.
#pragma once

#include "../support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The number of a process that has ended (and been waited for).
inline pid_t GoneProcessId() {
    const pid_t Gone = ::fork();
    if (Gone == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Gone).Succeeded());
    return Gone;
}

// A running process: this program when Program is null, else Program run with Argument.
class TLiveProcess {
public:
    explicit TLiveProcess(const char* Program = nullptr, const char* Argument = nullptr) {
        int Pipe[2];
        if (::pipe2(Pipe, O_CLOEXEC) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(Pipe[0]);
            if (Program)
                ::execlp(Program, Program, Argument, static_cast<char*>(nullptr));
            else
                ::pause();
            ::_exit(127);
        }
        // The child has left this program (exec closes its end of the pipe) or stays in it.
        ::close(Pipe[1]);
        if (Program) {
            std::string Ignored;
            ChildProcess::ReadAll(Pipe[0], Ignored);
        }
        ::close(Pipe[0]);
    }
    ~TLiveProcess() {
        if (FPid <= 0) return;
        ::kill(FPid, SIGKILL);
        ChildProcess::Wait(FPid);
    }
    TLiveProcess(const TLiveProcess&) = delete;
    TLiveProcess& operator=(const TLiveProcess&) = delete;
    pid_t Id() const { return FPid; }

private:
    pid_t FPid = -1;
};
