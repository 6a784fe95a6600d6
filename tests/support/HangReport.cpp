// Compiled into every test program. A test that runs longer than LUMIVEX_TEST_HANG_SECONDS (set by
// the build to half a test program's time limit) has hung: the program says which test it is,
// prints every thread's stack when gdb is installed, and aborts. Without this, the test runner's
// time limit kills the program silently and nothing tells where it stood. The program's other
// stages have the same limit each and are named the same way: its start before the first test
// (static set-up, a folder's TestMain), the global environments' set-up and tear-down, a suite's
// SetUpTestSuite and TearDownTestSuite, and its end after the last test.
//
// The clock is an alarm, not a watching thread, so that the tests' forked children (death tests)
// are left as they were: a fork does not inherit the alarm. The report runs in the signal handler
// and uses only calls that are safe there.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the program is doing: the running test's name, or the stage between tests.
char Stage[512];
char PidText[16];
unsigned HangSeconds = 0;

void Write(const char* Text) {
    for (size_t Left = std::strlen(Text); Left > 0;) {
        const ssize_t N = write(STDERR_FILENO, Text, Left);
        if (N <= 0) return;
        Text += N;
        Left -= static_cast<size_t>(N);
    }
}

void ReportHang(int) {
    Write("\n*** hung: ");
    Write(Stage);
    Write(" did not end in time; the threads' stacks follow when gdb is installed\n");
    // Lets the child attach to this process where the kernel restricts tracing to ancestors.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t Gdb = fork();
    if (Gdb == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "-p", PidText, "-batch", "-nx", "-ex", "thread apply all bt", nullptr);
        _exit(127);
    }
    int Status = 0;
    if (Gdb > 0 && !ChildProcess::Reap(Gdb, ChildProcess::LimitSeconds, Status))
        Write("*** gdb had not ended in time and was killed\n");
    signal(SIGABRT, SIG_DFL);
    abort();
}

// Names the stage the program enters and gives it the full time again.
[[gnu::format(printf, 1, 2)]] void Enter(const char* Format, ...) {
    alarm(0);  // no report of a half-written name
    va_list Args;
    va_start(Args, Format);
    std::vsnprintf(Stage, sizeof Stage, Format, Args);
    va_end(Args);
    alarm(HangSeconds);
}

class THangReport final : public testing::EmptyTestEventListener {
public:
    void OnEnvironmentsSetUpStart(const testing::UnitTest&) override {
        Enter("the set-up of the global test environments");
    }
    void OnTestSuiteStart(const testing::TestSuite& Suite) override {
        Enter("test suite %s's set-up (SetUpTestSuite), before its first test", Suite.name());
    }
    void OnTestStart(const testing::TestInfo& Test) override {
        Enter("%s.%s", Test.test_suite_name(), Test.name());
    }
    // Between a suite's tests nothing runs; after its last, its TearDownTestSuite.
    void OnTestEnd(const testing::TestInfo& Test) override {
        Enter("test suite %s's tear-down (TearDownTestSuite), after its test %s", Test.test_suite_name(),
              Test.name());
    }
    void OnEnvironmentsTearDownStart(const testing::UnitTest&) override {
        Enter("the tear-down of the global test environments");
    }
    void OnTestProgramEnd(const testing::UnitTest&) override {
        Enter("the program's end, after its last test (its main after the tests, the destructors)");
    }
};

[[maybe_unused]] const bool Installed = [] {
    const char* Limit = std::getenv("LUMIVEX_TEST_HANG_SECONDS");
    HangSeconds = Limit ? static_cast<unsigned>(std::strtoul(Limit, nullptr, 10)) : 0;
    if (HangSeconds == 0) return false;
    std::snprintf(PidText, sizeof PidText, "%d", static_cast<int>(getpid()));
    struct sigaction Action {};
    Action.sa_handler = ReportHang;
    sigaction(SIGALRM, &Action, nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new THangReport);
    // From here to the first test: the program's static set-up and its main (a folder's TestMain
    // makes its application, fixtures and servers there).
    Enter("the program's start, before its first test (its static set-up and main)");
    return true;
}();

}  // namespace
