// The program's end: the end of the user's session writes the user's files and ends the program;
// once the program's end is decided, the claim on the user folder goes at once and the process
// ends within seconds, whatever it still waits for.
#include "LaterStartSupport.h"
#include "ProgramStartSupport.h"
#include "../support/StartPrinters.h"
#include "app/LumivexM.h"
#include "app/WorkProgress.h"
#include "imaging/PixMain.h"
#include "collections/EMailFolders.h"
#include "program/ProgramEnd.h"
#include "rtl/FileUtils.h"
#include "rtl/ProgramFolders.h"
#include "rtl/SessionBus.h"

#include <QDBusConnection>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// This test program started afresh on one of the halves below, which says on the descriptor
// LUMIVEX_END_READY when it is ready (read from Ready afterwards) and takes the user folder
// LUMIVEX_END_HOME, with Env added to this one's environment less Drop: a child forked from a
// test program with threads may do nothing but exec or exit, and the test program's start names
// a user folder of its own. The half's scratch folders are made inside Home, which the test
// removes: a half ends as the program ends, without the destructors that would remove them.
pid_t StartHalfProcess(const std::string& Name, int (&Ready)[2], const std::string& Home, std::vector<std::string> Env = {},
                       std::vector<std::string_view> Drop = {}) {
    EXPECT_EQ(::pipe(Ready), 0);
    const std::string Scratch = Home + "/.half-scratch";
    std::filesystem::create_directories(Scratch);
    Env.push_back("TMPDIR=" + Scratch);
    Drop.push_back("TMPDIR=");
    Env.push_back("LUMIVEX_END_READY=" + std::to_string(Ready[1]));
    Env.push_back("LUMIVEX_END_HOME=" + Home);
    Drop.push_back("GTEST_");
    const pid_t Half = ChildProcess::Start({std::filesystem::read_symlink("/proc/self/exe").string(),
                                            "--gtest_filter=ProgramEndChild.DISABLED_" + Name, "--gtest_also_run_disabled_tests"},
                                           Env, Drop, "", true);
    ::close(Ready[1]);
    return Half;
}
TChild StartHalf(const std::string& Name, int (&Ready)[2], const std::string& Home) {
    return TChild(StartHalfProcess(Name, Ready, Home));
}

// The half's side of StartHalf: the user folder taken; Ready() tells the test.
class THalf {
public:
    THalf() {
        const char* Fd = std::getenv("LUMIVEX_END_READY");
        const char* Home = std::getenv("LUMIVEX_END_HOME");
        EXPECT_TRUE(Fd && Home) << "not started by StartHalf";
        FReady = Fd ? std::atoi(Fd) : -1;
        if (Home) setenv("LUMIVEX_HOME", Home, 1);
    }
    void Ready() const {
        const char Byte = 1;
        EXPECT_EQ(::write(FReady, &Byte, 1), 1);
    }

private:
    int FReady;
};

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
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT}) {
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
    TChild Program(StartHalf("WaitsForEverOnAPipe", Ready, Home.path().toStdString()));
    char Byte = 0;
    ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "the ending program did not claim the user folder";
    const TStartClaim Claim = ClaimUserFolder(Home.path().toStdString(), {"/", {}}, std::chrono::seconds(1));
    EXPECT_EQ(Claim.Outcome, TStartClaim::First) << "the ending program still holds the claim";
    const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
    EXPECT_TRUE(End.Succeeded()) << "the ending program " << End.Words();
    ::close(Ready[0]);
}

// The half above: it claims the user folder, decides its end, says so, and waits for ever.
TEST(ProgramEndChild, DISABLED_WaitsForEverOnAPipe) {
    const THalf Half;
    int Never[2];
    ASSERT_EQ(::pipe(Never), 0);
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    EndProcessSoon();
    Half.Ready();
    char Byte = 0;
    for (;;) {
        [[maybe_unused]] const ssize_t Got = ::read(Never[0], &Byte, 1);
    }
}

// The window closes while a worker given up on is still in its step (a drawing's decode that
// MagickCore renders for long, a picture's change): the worker has been told to stop, and the
// end does not wait for its step: the process ends at once, cleanly, its record of temporaries
// gone and the user's files written, not at the forced end after ProgramEndSeconds.
TEST_F(ProgramEnd, TheEndDoesNotWaitForWorkGivenUp) {
    std::filesystem::remove(Path("Window.Ini"));
    int Ready[2];
    TChild Program(StartHalf("ClosesWithAWorkGivenUp", Ready, Home.path().toStdString()));
    char Byte = 0;
    ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "the worker was not told to stop";
    ::close(Ready[0]);
    const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
    EXPECT_TRUE(End.Succeeded()) << "the program " << End.Words();
    const std::string Record = std::to_string(Program.Pid()) + "-";
    std::vector<std::string> Left;
    for (const auto& Entry : std::filesystem::directory_iterator(Path("Temporaries")))
        if (Entry.path().filename().string().starts_with(Record)) Left.push_back(Entry.path().filename());
    EXPECT_EQ(Left, std::vector<std::string>{}) << "the end waited for the worker's step";
    EXPECT_TRUE(std::filesystem::exists(Path("Window.Ini"))) << "the main window's close did not run";
}

// The half above: the program started, a work whose step never ends given up on in its progress
// window (Cancel), then the main window closed and the program run to its end.
TEST(ProgramEndChild, DISABLED_ClosesWithAWorkGivenUp) {
    const THalf Half;
    const TResourceHome Resources;
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    StartProgram({});
    Lumivex1->Show();
    EndProgramWhenTerminated();
    // A file written as the program writes the user's files: the run keeps a record of its
    // temporaries, which only a clean end removes.
    AtomicWriteFile(JoinPath(UserFolder(), "Written.txt"), "written");
    QTimer::singleShot(0, [] {
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (Screen->Forms(I)->Name() == "EndTestWork")
                static_cast<TButton*>(Screen->Forms(I)->FindComponent("CancelBtn"))->Click();
    });
    int Never[2];
    ASSERT_EQ(::pipe(Never), 0);
    const bool Ended = RunWithProgress({"EndTestWork", "Working", "Working on it", 0}, [&Half, Never](const std::atomic<bool>& Stop) {
        Stop.wait(false);
        Half.Ready();
        // Its step goes on however long the end would wait.
        char Byte = 0;
        [[maybe_unused]] const ssize_t Got = ::read(Never[0], &Byte, 1);
    });
    ASSERT_FALSE(Ended);
    Lumivex1->Close();
    RunProgram();
    EndProcessNow();
    ADD_FAILURE() << "the program's end returned";
}

// A file of /proc/<pid>, empty once the process has gone: a process of the machine that ends
// while its file is read fails the read (ESRCH), which the stream raises.
std::string ReadOfProcess(const std::filesystem::path& File) {
    try {
        return ReadFile(File);
    } catch (const std::exception&) {
        return {};
    }
}

// The processes whose parent is this one, with their command lines; the ended ones are reaped.
std::map<pid_t, std::string> ChildrenRunning() {
    std::map<pid_t, std::string> Found;
    for (const auto& Entry : std::filesystem::directory_iterator("/proc")) {
        const std::string Name = Entry.path().filename();
        if (Name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string Stat = ReadOfProcess(Entry.path() / "stat");
        // After the command's parenthesis: the state, then the parent.
        const size_t Close = Stat.rfind(')');
        if (Close == std::string::npos) continue;
        char State = 0;
        int Parent = 0;
        if (std::sscanf(Stat.c_str() + Close + 1, " %c %d", &State, &Parent) != 2 || Parent != ::getpid()) continue;
        const pid_t Pid = std::stoi(Name);
        if (State == 'Z') {
            ::waitpid(Pid, nullptr, WNOHANG);
            continue;
        }
        std::string Command = ReadOfProcess(Entry.path() / "cmdline");
        std::replace(Command.begin(), Command.end(), '\0', ' ');
        Found[Pid] = Command;
    }
    return Found;
}

// Fails for every process whose parent is this one (a subreaper) that was not running Before,
// and ends it.
void ExpectNoneLeftRunning(const std::map<pid_t, std::string>& Before) {
    std::map<pid_t, std::string> Left = ChildrenRunning();
    for (const auto& [Pid, Command] : Before) Left.erase(Pid);
    for (const auto& [Pid, Command] : Left) {
        ADD_FAILURE() << "left running: " << Pid << " " << Command;
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
    }
}

// A session that names no message bus: whatever the program starts ends with it. The program
// (the built one, ended by the session's end) and a half that asks for the session bus as Qt's
// accessibility bridge does when the first window shows run as children of this process, which
// takes in the processes they leave behind (a subreaper); a dbus-launch of the test's own comes
// first on PATH and leaves a process behind as the real one leaves its bus. Once each has ended,
// no process it started is left.
TEST_F(ProgramEnd, NothingItStartedOutlivesTheProgram) {
    const std::string Bin = Path("bin");
    std::filesystem::create_directories(Bin);
    std::ofstream(Bin + "/dbus-launch") << "#!/bin/sh\nsleep 3600 </dev/null >/dev/null 2>&1 &\nexit 1\n";
    std::filesystem::permissions(Bin + "/dbus-launch", std::filesystem::perms::owner_all);
    const char* Search = std::getenv("PATH");
    const std::vector<std::string> Env = {"PATH=" + Bin + ":" + (Search ? Search : "/usr/bin:/bin"), "DISPLAY=:0"};
    const std::vector<std::string_view> Drop = {"DBUS_SESSION_BUS_ADDRESS=", "PATH=", "DISPLAY="};
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::map<pid_t, std::string> Before = ChildrenRunning();
    for (const bool Built : {true, false}) {
        SCOPED_TRACE(Built ? "the built program" : "a half asking for the session bus");
        std::filesystem::remove(Path("Lumivex.lock"));
        std::vector<std::string> ProgramEnv = Env;
        ProgramEnv.push_back("DBUS_SESSION_BUS_ADDRESS");
        int Ready[2];
        TChild Program(Built ? StartProgramProcess({}, Home.path().toStdString(), ProgramEnv)
                             : StartHalfProcess("AsksForTheSessionBus", Ready, Home.path().toStdString(), Env, Drop));
        if (Built) {
            // Its window is up and its loop runs once it takes a later start.
            const long long Deadline = ChildProcess::NowMs() + HandOverSeconds * 1000LL;
            while (!ReadFile(Path("Lumivex.lock")).ends_with('\n') && ChildProcess::NowMs() < Deadline)
                ChildProcess::WaitFor(-1, Program.Pid(), ChildProcess::NowMs() + 20);
            ASSERT_EQ(ClaimUserFolder(Home.path().toStdString(), {"/", {}}, std::chrono::seconds(HandOverSeconds)).Outcome,
                      TStartClaim::HandedOver);
            ASSERT_EQ(::kill(Program.Pid(), SIGTERM), 0);
        } else {
            ::close(Ready[0]);
        }
        const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
        EXPECT_TRUE(End.Succeeded()) << "the program " << End.Words();
        ExpectNoneLeftRunning(Before);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The half above: the program's start as main makes it in a session without a bus, a request for
// the session bus as Qt's accessibility bridge makes one, then the main window's close and the
// program's end.
TEST(ProgramEndChild, DISABLED_AsksForTheSessionBus) {
    const THalf Half;
    KeepSessionBusUnlaunched();
    const TResourceHome Resources;
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    StartProgram({});
    Lumivex1->Show();
    EndProgramWhenTerminated();
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
    Lumivex1->Close();
    RunProgram();
    EndProcessNow();
    ADD_FAILURE() << "the program's end returned";
}

// The session ends while a picture is being saved over its file, its write held for good just
// before its temporary would take the file's place: the process does not wait for the save beyond
// its bound and ends cleanly, the user's files written; the file is as it was, nothing is left
// half-written, and the save's temporary is gone (the forced end after ProgramEndSeconds would
// have left it). Nothing the program started outlives it (this process is their subreaper).
TEST_F(ProgramEnd, TheEndDuringASaveLeavesTheFileWholeAndNoTemporary) {
    std::filesystem::remove(Path("Window.Ini"));
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::map<pid_t, std::string> Before = ChildrenRunning();
    const std::string Picture = Path("Picture.bmp");
    std::ofstream(Picture) << "the picture before";
    int Ready[2];
    TChild Program(StartHalf("SavesAPicture", Ready, Home.path().toStdString()));
    char Byte = 0;
    ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "the save did not come to its write";
    ::close(Ready[0]);
    ASSERT_EQ(::kill(Program.Pid(), SIGTERM), 0);
    const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
    EXPECT_TRUE(End.Succeeded()) << "the program " << End.Words();
    EXPECT_EQ(ReadFile(Picture), "the picture before");
    std::vector<std::string> Left;
    for (const auto& Entry : std::filesystem::directory_iterator(Home.path().toStdString()))
        if (Entry.path().filename().string().starts_with(".Picture")) Left.push_back(Entry.path().filename());
    EXPECT_EQ(Left, std::vector<std::string>{}) << "the save's temporary was left";
    EXPECT_TRUE(std::filesystem::exists(Path("Window.Ini"))) << "the main window's close did not run";
    ExpectNoneLeftRunning(Before);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The half above: the program started, a picture large enough to be saved on a worker, modified
// and belonging to Picture.bmp in the user folder, saved as the save question's Yes saves it; the
// worker's write stays just before its temporary takes the file's place.
TEST(ProgramEndChild, DISABLED_SavesAPicture) {
    const THalf Half;
    const TResourceHome Resources;
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    StartProgram({});
    Lumivex1->Show();
    EndProgramWhenTerminated();
    const std::string File = JoinPath(UserFolder(), "Picture.bmp");
    TBitmapHandleRecord Page;
    ASSERT_EQ(Pix_CreateBitmap(&Page, PIX_BITMAP_RECORD_SIZE, 1, 1024, 1024, 24, ORDER_BGR, nullptr, TOP_LEFT, nullptr, 0),
              PIX_SUCCESS);
    ASSERT_EQ(Lumivex1->Image1->SetBitmap(&Page), PIX_SUCCESS);
    Pix_FreeBitmap(&Page);
    Lumivex1->SetPictureFile(File, File);
    Lumivex1->PictureModified = true;
    ReplaceSeam = [&Half, File](const std::string& Name) {
        if (Name != File) return;
        Half.Ready();
        for (;;) ::pause();
    };
    Lumivex1->SaveModifiedPicture();
    ADD_FAILURE() << "the save returned";
}

// The session ends (each of its signals) while a message box is up over the mail window's
// message: the box never gives its loop back, yet the user's files are written, the message's
// folder goes, and the process ends at once, its record of temporaries gone as at a clean exit.
TEST_F(ProgramEnd, TheEndUnderAMessageBoxIsCleanAndAtOnce) {
    const std::string Cache = Path("cache") + "/lumivex/mail";
    const auto Names = [](const std::string& Folder, const std::string& Start) {
        std::vector<std::string> Found;
        std::error_code Error;
        for (const auto& Entry : std::filesystem::directory_iterator(Folder, Error))
            if (Entry.path().filename().string().starts_with(Start)) Found.push_back(Entry.path().filename());
        return Found;
    };
    for (const int Signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(Signal));
        std::filesystem::remove(Path("Window.Ini"));
        int Ready[2];
        TChild Program(StartHalf("ShowsAMessageBoxOverAMessageFolder", Ready, Home.path().toStdString()));
        char Byte = 0;
        ASSERT_EQ(::read(Ready[0], &Byte, 1), 1) << "the program did not come to its message box";
        ::close(Ready[0]);
        ASSERT_FALSE(Names(Cache, "").empty()) << "the program made no message folder";
        const std::string Record = std::to_string(Program.Pid()) + "-";
        ASSERT_FALSE(Names(Path("Temporaries"), Record).empty()) << "the program keeps no record of temporaries";
        ASSERT_EQ(::kill(Program.Pid(), Signal), 0);
        const long long Began = ChildProcess::NowMs();
        const ChildProcess::TEnd End = Program.Wait(ProgramEndSeconds + HandOverSeconds);
        EXPECT_TRUE(End.Succeeded()) << "the program " << End.Words();
        // The forced end after ProgramEndSeconds would have left the record.
        EXPECT_EQ(Names(Path("Temporaries"), Record), std::vector<std::string>{})
            << "ended after " << ChildProcess::NowMs() - Began << " ms, not by the session's end";
        EXPECT_TRUE(std::filesystem::exists(Path("Window.Ini"))) << "the main window's close did not run";
        EXPECT_EQ(Names(Cache, ""), std::vector<std::string>{});
    }
}

// The half above: the program started in the user folder, a message's folder made as the mail
// window makes it, and a message box up until the process ends.
TEST(ProgramEndChild, DISABLED_ShowsAMessageBoxOverAMessageFolder) {
    const THalf Half;
    const TResourceHome Resources;
    ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
    StartProgram({});
    Lumivex1->Show();
    EndProgramWhenTerminated();
    std::string Error;
    const std::string Folder = NewMailFolder("msg-", Error);
    ASSERT_FALSE(Folder.empty()) << Error;
    std::ofstream(Folder + "/note.txt") << "attached";
    // A file written as the program writes the user's files: the run now keeps a record of its
    // temporaries, which a clean end removes.
    AtomicWriteFile(JoinPath(UserFolder(), "Written.txt"), "written");
    QTimer::singleShot(0, [&Half] { Half.Ready(); });
    Application->MessageBox("The message cannot be shown.", "Lumivex", MB_OK);
    ADD_FAILURE() << "the message box closed";
}

}  // namespace
