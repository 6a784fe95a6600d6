// Compiled into every test program. A test that runs longer than LUMIVEX_TEST_HANG_SECONDS (set by
// the build to half a test program's time limit) has hung: the program says which test it is,
// prints every thread's stack when gdb is installed, and aborts. Without this, the test runner's
// time limit kills the program silently and nothing tells where it stood.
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

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char RunningTest[512];
char PidText[16];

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
    Write(RunningTest);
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

class THangReport final : public testing::EmptyTestEventListener {
public:
    explicit THangReport(unsigned Seconds) : Seconds(Seconds) {}

    void OnTestStart(const testing::TestInfo& Test) override {
        std::snprintf(RunningTest, sizeof RunningTest, "%s.%s", Test.test_suite_name(), Test.name());
        alarm(Seconds);
    }
    void OnTestEnd(const testing::TestInfo&) override { alarm(0); }

private:
    unsigned Seconds;
};

[[maybe_unused]] const bool Installed = [] {
    const char* Limit = std::getenv("LUMIVEX_TEST_HANG_SECONDS");
    const unsigned Seconds = Limit ? static_cast<unsigned>(std::strtoul(Limit, nullptr, 10)) : 0;
    if (Seconds == 0) return false;
    std::snprintf(PidText, sizeof PidText, "%d", static_cast<int>(getpid()));
    struct sigaction Action {};
    Action.sa_handler = ReportHang;
    sigaction(SIGALRM, &Action, nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new THangReport(Seconds));
    return true;
}();

}  // namespace
