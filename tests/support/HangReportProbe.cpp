// The hang report's check of itself: a test program that hangs in the one stage that
// LUMIVEX_HANG_PROBE names (main, environment_setup, suite_setup, test, suite_teardown,
// environment_teardown, end), so that each stage's report can be seen to name it. A stage that is
// not reported ends after 20 seconds and the program exits 0, which its test takes for a failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void HangIn(const char* Stage) {
    const char* Chosen = std::getenv("LUMIVEX_HANG_PROBE");
    if (!Chosen || std::strcmp(Chosen, Stage) != 0) return;
    // The report's alarm ends the wait long before it would end by itself.
    for (unsigned Left = 20; Left > 0;) Left = sleep(Left);
}

class TProbeEnvironment : public testing::Environment {
public:
    void SetUp() override { HangIn("environment_setup"); }
    void TearDown() override { HangIn("environment_teardown"); }
};

class HangProbe : public testing::Test {
protected:
    static void SetUpTestSuite() { HangIn("suite_setup"); }
    static void TearDownTestSuite() { HangIn("suite_teardown"); }
};

TEST_F(HangProbe, First) {}

TEST_F(HangProbe, Second) { HangIn("test"); }

}  // namespace

int main(int argc, char** argv) {
    HangIn("main");
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new TProbeEnvironment);
    const int Result = RUN_ALL_TESTS();
    HangIn("end");
    return Result;
}
