// One program per user folder: a later start hands its command line to the running program and
// ends; a running program that does not answer is named; a dead program's socket is replaced; a
// program of another user folder runs beside.
#include "ProgramStartSupport.h"
#include "../support/ChildProcess.h"
#include "program/LaterStarts.h"
#include "shell/UNavShellControlsList.h"
#include "styled/StyPageControl.h"

#include <QEventLoop>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class TEnvVar {
public:
    TEnvVar(const char* Name, const std::string& Value) : FName(Name) {
        if (const char* Old = std::getenv(Name)) FOld = Old;
        setenv(Name, Value.c_str(), 1);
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

// A private runtime folder of the test's own, so that no other test's program is found.
class TRuntime {
public:
    TRuntime() : FVar("XDG_RUNTIME_DIR", FDir.path().toStdString()) { ::chmod(FDir.path().toUtf8().constData(), 0700); }
    std::string Folder() const { return FDir.path().toStdString() + "/lumivex"; }

private:
    QTemporaryDir FDir;
    TEnvVar FVar;
};

// Starts the program (the build's executable) with Arguments in the folder Cwd, on the offscreen
// platform, with this process's environment (its user folder and runtime folder).
pid_t StartProgramProcess(const std::vector<std::string>& Arguments, const std::string& Cwd) {
    std::vector<std::string> Args = {std::string(LUMIVEX_RESOURCE_FOLDER) + "/lumivex"};
    Args.insert(Args.end(), Arguments.begin(), Arguments.end());
    return ChildProcess::Start(Args, {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
                               {"QT_QPA_PLATFORM=", "ASAN_OPTIONS="}, Cwd);
}

// Runs this process's event loop until Child has ended (at most the children's time limit).
void RunEventsUntilEnded(pid_t Child) {
    const int Ended = static_cast<int>(::syscall(SYS_pidfd_open, Child, 0));
    ASSERT_GE(Ended, 0);
    QEventLoop Loop;
    QSocketNotifier Notifier(Ended, QSocketNotifier::Read);
    QObject::connect(&Notifier, &QSocketNotifier::activated, &Loop, &QEventLoop::quit);
    QTimer::singleShot(ChildProcess::LimitSeconds * 1000, &Loop, &QEventLoop::quit);
    if (!ChildProcess::HasEnded(Child)) Loop.exec();
    ::close(Ended);
}

// A process that claims the user folder Folder as a program does, tells Ready, and waits.
// With Die it ends at once instead, as a program killed leaves its socket file.
pid_t ClaimingChild(const std::string& Folder, bool Die) {
    int Pipe[2];
    EXPECT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        const TStartClaim Claim = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1));
        const char Ready = Claim.Outcome == TStartClaim::First ? '1' : '0';
        if (::write(Pipe[1], &Ready, 1) != 1 || Die) ::_exit(0);
        for (;;) ::pause();
    }
    ::close(Pipe[1]);
    char Ready = 0;
    EXPECT_EQ(::read(Pipe[0], &Ready, 1), 1);
    EXPECT_EQ(Ready, '1') << "the child did not claim the user folder";
    ::close(Pipe[0]);
    return Child;
}

// Whether a program listens on the socket at Path.
bool Listening(const std::string& Path) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::snprintf(Address.sun_path, sizeof Address.sun_path, "%s", Path.c_str());
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool Connected = ::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    ::close(Fd);
    return Connected;
}

// The running program is this test process: its main form, and the claim on its user folder.
class LaterStarts : public ProgramStart {
protected:
    void SetUp() override {
        ProgramStart::SetUp();
        Runtime.emplace();
        QImage Picture(6, 3, QImage::Format_RGB32);
        Picture.fill(Qt::blue);
        ASSERT_TRUE(QDir().mkpath(Home.filePath("pics")));
        for (const char* Name : {"pics/a.jpg", "pics/b.png"}) ASSERT_TRUE(Picture.save(Home.filePath(Name)));
    }
    void TearDown() override {
        ReleaseThisStartsClaim();
        Runtime.reset();
        ProgramStart::TearDown();
    }

    std::optional<TRuntime> Runtime;
};

TEST_F(LaterStarts, ALaterStartHandsItsFilesToTheRunningProgramAndEnds) {
    const struct {
        const char* What;
        std::vector<std::string> Arguments;
        std::string Opened;  // LastFile afterwards
        std::string Folder;  // the file list's folder afterwards ("" when the start's one stays)
    } Cases[] = {
        {"one file", {Path("pics/a.jpg")}, Path("pics/a.jpg"), ""},
        {"several files: the last, as a start opens", {Path("pics/b.png"), Path("pics/a.jpg")}, Path("pics/a.jpg"), ""},
        {"a name relative to the later start's folder", {"b.png"}, Path("pics/b.png"), ""},
        {"none", {}, "", ""},
        {"a folder", {Path("pics")}, "", Path("pics")},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Start();
        ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
        ListenForLaterStarts();
        const std::string FolderBefore = Lumivex1->NavShList1->Folder()->GetPathName();
        const pid_t Later = StartProgramProcess(C.Arguments, Path("pics"));
        RunEventsUntilEnded(Later);
        const ChildProcess::TEnd End = ChildProcess::Wait(Later, 1);
        EXPECT_TRUE(End.Succeeded()) << "the later start " << End.Words();
        EXPECT_EQ(Lumivex1->LastFile, C.Opened);
        if (!C.Opened.empty()) EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->TabSheet1);
        EXPECT_EQ(Lumivex1->NavShList1->Folder()->GetPathName(), C.Folder.empty() ? FolderBefore : C.Folder);
        EXPECT_TRUE(Boxes.empty());
        TearDown();
        SetUp();
    }
}

// A running program that is stopped (SIGSTOP) takes no command line: the later start says so
// and does not run beside it.
TEST_F(LaterStarts, AProgramThatDoesNotAnswerIsNamedAndTheLaterStartEnds) {
    const pid_t Running = ClaimingChild(Home.path().toStdString(), false);
    ASSERT_EQ(::kill(Running, SIGSTOP), 0);
    const long long Began = ChildProcess::NowMs();
    EXPECT_EQ(ClaimThisStart({Path("pics/a.jpg")}), TStartClaim::NoAnswer);
    // It waited for an answer rather than giving up at once (the bound leaves room for a loaded
    // machine's clock steps; a run once measured 4.6 s of the 5).
    EXPECT_GE(ChildProcess::NowMs() - Began, LaterStartAnswerWait.count() / 2);
    EXPECT_FALSE(ChildProcess::HasEnded(Running)) << "the stopped program ended meanwhile";
    TellRunningProgramDoesNotAnswer();
    EXPECT_EQ(Boxes, std::vector<std::string>{"Lumivex is already running with this user folder and does not answer."});
    ::kill(Running, SIGKILL);
    ::kill(Running, SIGCONT);
    ChildProcess::Wait(Running);
}

TEST_F(LaterStarts, TheSocketOfAProgramThatDiedIsReplaced) {
    const std::string Folder = Home.path().toStdString();
    EXPECT_TRUE(ChildProcess::Wait(ClaimingChild(Folder, true)).Succeeded());
    const TStartClaim Claim = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(2));
    ASSERT_EQ(Claim.Outcome, TStartClaim::First) << Claim.Error;
    EXPECT_TRUE(Listening(Claim.Listener->SocketPath()));
}

// Another user folder is another program; the same folder by another path is the same one.
TEST_F(LaterStarts, AProgramOfAnotherUserFolderRunsBeside) {
    const std::string Folder = Home.path().toStdString();
    ASSERT_TRUE(QDir().mkpath(Home.filePath("other")));
    ASSERT_EQ(::symlink(Folder.c_str(), Path("link").c_str()), 0);
    const TStartClaim Running = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1));
    ASSERT_EQ(Running.Outcome, TStartClaim::First) << Running.Error;
    const struct {
        std::string Folder;
        TStartClaim::TOutcome Outcome;
    } Cases[] = {
        {Path("other"), TStartClaim::First},
        {Path("link") + "/", TStartClaim::NoAnswer},  // nobody here answers
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Folder);
        EXPECT_EQ(ClaimUserFolder(C.Folder, {"/", {}}, std::chrono::milliseconds(200)).Outcome, C.Outcome);
    }
}

TEST(StartRequest, WhatALaterStartSendsIsTakenOnlyWhenWellFormed) {
    const TStartRequest Request{"/home/u/pics", {"a.jpg", "/abs/b.png", "", "../c d.gif"}};
    const std::string Bytes = EncodeStartRequest(Request);
    ASSERT_EQ(DecodeStartRequest(Bytes), Request);
    EXPECT_EQ(AbsoluteArguments(Request),
              (std::vector<std::string>{"/home/u/pics/a.jpg", "/abs/b.png", "", "/home/u/c d.gif"}));
    std::string TooMany = EncodeStartRequest({"/", {}});
    for (size_t I = 0; I <= MostRequestArguments; ++I) TooMany += "x" + std::string(1, '\0');
    const std::string Bad[] = {
        "",
        Bytes.substr(0, Bytes.size() - 1),                   // the last field not ended
        "lumivex-start 2" + Bytes.substr(15),                // another header
        EncodeStartRequest({"relative", {"a.jpg"}}),         // a working folder that is not absolute
        EncodeStartRequest({"/", {std::string(MostRequestBytes, 'x')}}),
        TooMany,
    };
    for (const std::string& B : Bad) EXPECT_FALSE(DecodeStartRequest(B)) << B.substr(0, 40);
}

}  // namespace
