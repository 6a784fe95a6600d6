// The program started as a user starts it, beside a test that may itself run the program (its
// main form and its claim on the user folder): a runtime folder of the test's own, the program
// started and always ended with the test, and claims made in a child process.
#pragma once

#include "../support/ChildProcess.h"
#include "../support/RunEvents.h"
#include "program/LaterStarts.h"
#include "ui/OutsideModal.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How long a test waits for a later start that should hand over in well under a second: ample
// for a loaded machine and the checking builds, and far below the test's own time limit.
inline constexpr int HandOverSeconds = 20;

// Sets an environment variable (unsets it with no Value) for the life of the object.
class TEnvVar {
public:
    TEnvVar(const char* Name, const std::optional<std::string>& Value) : FName(Name) {
        if (const char* Old = std::getenv(Name)) FOld = Old;
        if (Value) setenv(Name, Value->c_str(), 1);
        else unsetenv(Name);
    }
    ~TEnvVar() {
        if (FOld) setenv(FName, FOld->c_str(), 1);
        else unsetenv(FName);
    }
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};

// A private runtime folder (0700) of the test's own.
class TRuntimeFolder {
public:
    TRuntimeFolder() { ::chmod(FDir.path().toUtf8().constData(), 0700); }
    std::string Path() const { return FDir.path().toStdString(); }

private:
    // Short, as the system's runtime folders are, whatever TMPDIR is: the sockets in it must fit a
    // socket's address (107 bytes).
    QTemporaryDir FDir{"/tmp/lumivex-runtime-XXXXXX"};
};

// Runs the event loop until what the later starts that have ended handed over has been done (each
// opened once nothing modal is up), at most Seconds: a start that handed over has ended after its
// files were queued to the window.
inline void RunHandOvers(int Seconds = HandOverSeconds) {
    const auto Done = std::make_shared<bool>(false);
    // Queued behind the hand-overs, and run outside modal windows after them.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [Done] { RunOutsideModal([Done] { *Done = true; }); }, Qt::QueuedConnection);
    RunEventsFor(Seconds * 1000, [Done] { return *Done; });
}

// A child process of the test: reaped when the object goes, killed first if it has not ended by
// then (and killed with the test process however that ends, see ChildProcess::Start).
class TChild {
public:
    explicit TChild(pid_t Pid) : FPid(Pid) {}
    ~TChild() {
        if (!FReaped) ChildProcess::Wait(FPid, 0);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    pid_t Pid() const { return FPid; }
    // Runs this process's event loop (where the running program may be this test) until the
    // child has ended, at most Seconds; then reaps it, killing it when it had not ended.
    ChildProcess::TEnd RunEventsUntilEnded(int Seconds = HandOverSeconds) {
        const int Ended = static_cast<int>(::syscall(SYS_pidfd_open, FPid, 0));
        if (Ended >= 0) {
            QEventLoop Loop;
            QSocketNotifier Notifier(Ended, QSocketNotifier::Read);
            QObject::connect(&Notifier, &QSocketNotifier::activated, &Loop, &QEventLoop::quit);
            QTimer::singleShot(Seconds * 1000, &Loop, &QEventLoop::quit);
            if (!ChildProcess::HasEnded(FPid)) Loop.exec();
            ::close(Ended);
        }
        const ChildProcess::TEnd End = Wait(1);
        RunHandOvers();
        return End;
    }
    // Waits for the child to end, at most Seconds, without running this process's events.
    ChildProcess::TEnd Wait(int Seconds = HandOverSeconds) {
        FReaped = true;
        return ChildProcess::Wait(FPid, Seconds);
    }

private:
    pid_t FPid;
    bool FReaped = false;
};

// Starts the program (the build's executable) with Arguments in the folder Cwd, on the offscreen
// platform, with this process's environment (its user folder and runtime folder) changed by Env
// ("NAME=value", or "NAME" to leave it out).
inline pid_t StartProgramProcess(const std::vector<std::string>& Arguments, const std::string& Cwd,
                                 const std::vector<std::string>& Env = {}) {
    std::vector<std::string> Args = {std::string(LUMIVEX_RESOURCE_FOLDER) + "/lumivex"};
    Args.insert(Args.end(), Arguments.begin(), Arguments.end());
    std::vector<std::string> Vars = {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<std::string> Dropped = {"QT_QPA_PLATFORM=", "ASAN_OPTIONS="};
    for (const std::string& Var : Env) {
        const size_t Equals = Var.find('=');
        Dropped.push_back(Var.substr(0, Equals) + "=");
        if (Equals != std::string::npos) Vars.push_back(Var);
    }
    return ChildProcess::Start(Args, Vars, std::vector<std::string_view>(Dropped.begin(), Dropped.end()), Cwd);
}

// A child process that claims the user folder Folder as a start does, sending Request and waiting
// at most Wait for an answer, and exits with the claim's outcome.
inline pid_t ClaimInChild(const std::string& Folder, const TStartRequest& Request, std::chrono::milliseconds Wait) {
    const pid_t Child = ChildProcess::ForkEndingWithParent();
    if (Child == 0) ::_exit(ClaimUserFolder(Folder, Request, Wait).Outcome);
    return Child;
}
