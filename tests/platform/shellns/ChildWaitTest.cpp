// The tests' waits on their child processes (support/ChildProcess.h): a wait ends when the
// child does, however early and whatever the test waited for, and says how the child ended;
// a child that does not end is ended at the limit.
#include "../../support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>

namespace {

TEST(ChildWait, SaysHowTheChildEnded) {
    const struct {
        const char* Name;
        std::function<void()> Child;
        int Seconds;
        const char* Words;
        bool Succeeded;
    } Cases[] = {
        {"Succeeds", [] { ::_exit(0); }, ChildProcess::LimitSeconds, "exited with status 0", true},
        {"Fails", [] { ::_exit(3); }, ChildProcess::LimitSeconds, "exited with status 3", false},
        {"Killed", [] { ::kill(::getpid(), SIGKILL); }, ChildProcess::LimitSeconds, "was ended by signal 9 (Killed)",
         false},
        {"Hangs", [] { ::pause(); }, 0, "had not ended in time and was killed", false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            Case.Child();
            ::_exit(100);
        }
        const ChildProcess::TEnd End = ChildProcess::Wait(Child, Case.Seconds);
        EXPECT_EQ(End.Words(), Case.Words);
        EXPECT_EQ(static_cast<bool>(End.Succeeded()), Case.Succeeded);
        // Reaped: the process is gone.
        EXPECT_NE(::kill(Child, 0), 0);
    }
}

// A test waiting for its child's work to show (here: bytes on a pipe the test itself also holds
// open, so it never closes) stops waiting when the child ends without doing it.
TEST(ChildWait, AWaitForTheChildsWorkEndsWithTheChild) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) ::kill(::getpid(), SIGKILL);
    const ChildProcess::TReady Ready =
        ChildProcess::WaitFor(Pipe[0], Child, ChildProcess::NowMs() + ChildProcess::LimitSeconds * 1000LL);
    const ChildProcess::TEnd End = ChildProcess::Wait(Child);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    EXPECT_EQ(Ready, ChildProcess::ChildEnded);
    EXPECT_EQ(End.Words(), "was ended by signal 9 (Killed)");
}

} // namespace
