// The tests' waits on their child processes (support/ChildProcess.h): a wait ends when the
// child does, however early and whatever the test waited for, and says how the child ended;
// a child that does not end is ended at the limit. Whether a child may start a thread is told
// truly under the thread check.
#include "ShTestHome.h"
#include "../../support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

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

// The thread check ends a forked child's first thread only while a thread of this program's own
// runs: not once the threads started have ended, when the checker's background thread is all
// that is left (every fork used to be refused then). Asked in a program of its own (a death
// test's), where no test before has left a thread.
TEST(ChildWait, AChildMayNotStartThreadsOnlyWhileAThreadOfOursRuns) {
#if defined(__SANITIZE_THREAD__)
    const char* Expected = "after a thread ended: 0, while one runs: 1";
#else
    const char* Expected = "after a thread ended: 0, while one runs: 0";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::thread([] {}).join();
            const bool AfterEnded = ChildProcess::ChildMayNotStartThreads();
            std::mutex Hold;
            Hold.lock();
            std::thread Running([&] { const std::lock_guard<std::mutex> Wait(Hold); });
            const bool WhileRunning = ChildProcess::ChildMayNotStartThreads();
            Hold.unlock();
            Running.join();
            std::fprintf(stderr, "after a thread ended: %d, while one runs: %d\n", AfterEnded, WhileRunning);
            // This run of the program made a home folder of its own, which its main would remove.
            std::filesystem::remove_all(GTestHome);
            ::_exit(0);
        },
        testing::ExitedWithCode(0), Expected);
}

} // namespace
