// The program's end: the end of the user's session writes the user's files and ends the program;
// once the program's end is decided, the claim on the user folder goes at once and the process
// ends within seconds, whatever it still waits for.
#include "LaterStartSupport.h"
#include "ProgramStartSupport.h"

#include "../support/StartPrinters.h"

#include "program/ProgramEnd.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

class ProgramEnd : public ProgramStart {
protected:
    void SetUp() override {
        ProgramStart::SetUp();
        RuntimeVar.emplace("XDG_RUNTIME_DIR", Runtime.Path());
    }
    void TearDown() override {
        RuntimeVar.reset();
        ProgramStart::TearDown();
    }

    TRuntimeFolder Runtime;
    std::optional<TEnvVar> RuntimeVar;
};

TEST_F(ProgramEnd, TheSessionsEndWritesTheUserFilesAndEndsTheProgram) {
    const std::string Folder = Home.path().toStdString();
    for (const int Signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(Signal));
        // The lock file keeps the record of the program before: nobody holds it now.
        for (const char* Name : {"Window.Ini", "Lumivex.lock"}) std::filesystem::remove(Path(Name));
        TChild Program(StartProgramProcess({}, Folder));
        // The program has claimed the user folder once its lock file says where it listens; once
        // it takes a later start, its window is up and its loop runs.
        const long long Deadline = ChildProcess::NowMs() + HandOverSeconds * 1000LL;
        while (!ReadFile(Path("Lumivex.lock")).ends_with('\n') && ChildProcess::NowMs() < Deadline)
            ChildProcess::WaitFor(-1, Program.Pid(), ChildProcess::NowMs() + 20);
        ASSERT_EQ(ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(HandOverSeconds)).Outcome,
                  TStartClaim::HandedOver);
        ASSERT_EQ(::kill(Program.Pid(), Signal), 0);
        const ChildProcess::TEnd End = Program.Wait();
        EXPECT_TRUE(End.Succeeded()) << "the program " << End.Words();
        EXPECT_TRUE(std::filesystem::exists(Path("Window.Ini"))) << "the main window's close did not run";
        EXPECT_EQ(ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1)).Outcome, TStartClaim::First);
    }
}

// A worker the program's end would wait for without end (here: a read of a pipe nobody writes)
// keeps neither the process nor its claim. The ending program is this test program started
// afresh on the half below: a child forked from a test program with threads may do nothing but
// exec or exit.
TEST_F(ProgramEnd, TheProcessEndsSoonWhateverItStillWaitsFor) {
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    TChild Program(ChildProcess::Start({std::filesystem::read_symlink("/proc/self/exe").string(),
                                        "--gtest_filter=ProgramEndChild.DISABLED_WaitsForEverOnAPipe",
                                        "--gtest_also_run_disabled_tests"},
                                       {"LUMIVEX_END_READY=" + std::to_string(Ready[1])}, {"GTEST_"}, "", true));
    ::close(Ready[1]);
    char Byte = 0;
    ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "the ending program did not claim the user folder";
    const TStartClaim Claim = ClaimUserFolder(Home.path().toStdString(), {"/", {}}, std::chrono::seconds(1));
    EXPECT_EQ(Claim.Outcome, TStartClaim::First) << "the ending program still holds the claim";
    const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
    EXPECT_TRUE(End.Succeeded()) << "the ending program " << End.Words();
    ::close(Ready[0]);
}

// The half above, in a process of its own: it claims the user folder the environment names,
// decides its end, says so on the descriptor LUMIVEX_END_READY names, and waits for ever.
TEST(ProgramEndChild, DISABLED_WaitsForEverOnAPipe) {
    const char* ReadyFd = std::getenv("LUMIVEX_END_READY");
    ASSERT_NE(ReadyFd, nullptr);
    int Never[2];
    ASSERT_EQ(::pipe(Never), 0);
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    EndProcessSoon();
    char Byte = 1;
    ASSERT_EQ(::write(std::atoi(ReadyFd), &Byte, 1), 1);
    for (;;) {
        [[maybe_unused]] const ssize_t Got = ::read(Never[0], &Byte, 1);
    }
}

}  // namespace
