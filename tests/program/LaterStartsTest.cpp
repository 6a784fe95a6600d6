// One program per user folder, whatever the session: a later start hands its command line to the
// running program and ends once the program has said that it took it; a running program that does
// not answer, that no longer answers, or that runs out of reach, is named; a file system without
// locks is no lock held; a start that gave up is not acted on; connections that never send keep no
// start waiting for long, nor does a shortage of descriptors keep the answering busy; a program of
// another user folder runs beside.
#include "../support/RunEvents.h"
#include "LaterStartSupport.h"
#include "ProgramStartSupport.h"
#include "../support/StartPrinters.h"
#include "app/LaterStart.h"
#include "rtl/OutcomeLines.h"
#include "platform/win/Input.h"
#include "platform/win/Menu.h"
#include "shell/UNavShellControlsList.h"
#include "styled/StyPageControl.h"
#include "ui/OutsideModal.h"
#include "ui/StdCtrlsListBox.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A process that claims the user folder Folder as a program does, tells Ready, and waits.
// With Die it ends at once instead, as a program killed leaves its socket file.
pid_t ClaimingChild(const std::string& Folder, bool Die) {
    int Pipe[2];
    EXPECT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ChildProcess::ForkEndingWithParent();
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

// A connection to the socket at Path (-1 when nobody listens there).
int Connect(const std::string& Path) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::snprintf(Address.sun_path, sizeof Address.sun_path, "%s", Path.c_str());
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0) return Fd;
    ::close(Fd);
    return -1;
}

// The socket the program of this test listens on, in its runtime folder Runtime.
std::string SocketOf(const std::string& Runtime) {
    for (const auto& Entry : fs::directory_iterator(Runtime + "/lumivex"))
        if (Entry.path().extension() == ".sock") return Entry.path().string();
    return {};
}

// Whether the other end has closed the connection Fd.
bool ClosedByPeer(int Fd) {
    pollfd Poll{Fd, POLLIN, 0};
    if (::poll(&Poll, 1, 0) <= 0) return false;
    char Byte;
    return ::recv(Fd, &Byte, 1, MSG_DONTWAIT) == 0;
}

// What the other end has sent on the connection Fd by now.
std::string SentBy(int Fd) {
    char Buffer[64];
    const ssize_t Got = ::recv(Fd, Buffer, sizeof Buffer, MSG_DONTWAIT);
    return Got > 0 ? std::string(Buffer, static_cast<size_t>(Got)) : std::string();
}

// A start's connection to the socket at Path that has sent Request and been answered "ok" (-1 when
// it could not).
int AnsweredStart(const std::string& Path, const TStartRequest& Request) {
    const int Fd = Connect(Path);
    const std::string Bytes = EncodeStartRequest(Request);
    char Answer[3] = {};
    if (Fd >= 0 && ::send(Fd, Bytes.data(), Bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Bytes.size()) &&
        ::recv(Fd, Answer, sizeof Answer, MSG_WAITALL) == 3 && std::string(Answer, 3) == "ok\n")
        return Fd;
    ADD_FAILURE() << "the start was not answered \"ok\"";
    if (Fd >= 0) ::close(Fd);
    return -1;
}

// The answering thread's poll, which fails (ENOMEM) once where the test says, for as long as the
// object lives; made before the answering threads it is for and gone after them.
class TFailingPoll {
public:
    explicit TFailingPoll(bool FailFirst) : FFailing(std::make_shared<std::atomic<bool>>(FailFirst)) {
        SetPollCall([Failing = FFailing](pollfd* Fds, nfds_t Count, int TimeoutMs) {
            if (Failing->exchange(false)) {
                errno = ENOMEM;
                return -1;
            }
            return ::poll(Fds, Count, TimeoutMs);
        });
    }
    ~TFailingPoll() { SetPollCall(nullptr); }
    TFailingPoll(const TFailingPoll&) = delete;
    TFailingPoll& operator=(const TFailingPoll&) = delete;

    // The next poll fails: where the thread waits now, the one after it.
    void FailNext() { *FFailing = true; }

private:
    std::shared_ptr<std::atomic<bool>> FFailing;
};

// The answering thread's accept4, which fails with Code the first time and counts its calls, for
// as long as the object lives; made before the answering thread it is for and gone after it.
class TFailingAccept {
public:
    explicit TFailingAccept(int Code) : FCalls(std::make_shared<std::atomic<int>>(0)) {
        SetAcceptCall([Calls = FCalls, Code](int Fd, sockaddr* Address, socklen_t* Size, int Flags) {
            if (Calls->fetch_add(1) == 0) {
                errno = Code;
                return -1;
            }
            return ::accept4(Fd, Address, Size, Flags);
        });
    }
    ~TFailingAccept() { SetAcceptCall(nullptr); }
    TFailingAccept(const TFailingAccept&) = delete;
    TFailingAccept& operator=(const TFailingAccept&) = delete;

    int Calls() const { return *FCalls; }

private:
    std::shared_ptr<std::atomic<int>> FCalls;
};

// The answering thread's clock, moved by hand, which can also hold that thread where it looks at
// the clock at the top of a round, before it looks at its connections.
class THandClock {
public:
    uint64_t Now() {
        std::unique_lock Lock(FLock);
        FWaiting = FHolding;
        FChanged.notify_all();
        FChanged.wait(Lock, [this] { return !FHolding; });
        FWaiting = false;
        return FNow;
    }
    void Add(uint64_t Ms) {
        const std::lock_guard Guard(FLock);
        FNow += Ms;
    }
    // Has the answering thread of Listener stop where it next looks at the clock, which Settle has
    // it do at once; returns once it waits there.
    void Hold(TStartListener& Listener) {
        std::unique_lock Lock(FLock);
        FHolding = true;
        FSettling = std::thread([&Listener] { Listener.Settle(); });
        FChanged.wait(Lock, [this] { return FWaiting; });
    }
    // Lets the thread go on, and returns once it has looked at what had come meanwhile.
    void Free() {
        {
            const std::lock_guard Guard(FLock);
            FHolding = false;
        }
        FChanged.notify_all();
        FSettling.join();
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    uint64_t FNow = 1000;
    bool FHolding = false;
    bool FWaiting = false;
    std::thread FSettling;
};

// A running program's claim on a user folder, made in this test process, whose answering thread
// runs on a clock moved by hand and keeps what it takes.
class THandAnswered {
    std::mutex FLock;
    std::vector<TStartRequest> FTaken;  // under FLock
    uint64_t FHandOverMs = 0;           // under FLock

public:
    THandAnswered(const std::string& Folder, size_t MostConnections = TStartAnswering{}.MostConnections)
        : Running(ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1))) {
        if (!Running.Listener) return;
        TStartAnswering Answering;
        Answering.Taken = [this](TStartRequest Request) {
            const std::lock_guard Guard(FLock);
            FTaken.push_back(std::move(Request));
            Clock.Add(FHandOverMs);
        };
        Answering.MostConnections = MostConnections;
        Answering.Ticks = [this] { return Clock.Now(); };
        Running.Listener->AnswerLaterStarts(std::move(Answering));
    }
    std::vector<TStartRequest> Taken() {
        const std::lock_guard Guard(FLock);
        return FTaken;
    }
    // Each hand-over from now on takes Ms on the clock, as one to a window slow to take it would.
    void SetHandOverMs(uint64_t Ms) {
        const std::lock_guard Guard(FLock);
        FHandOverMs = Ms;
    }

    THandClock Clock;
    // Last, so that its answering thread ends before what it uses goes.
    TStartClaim Running;
};

// Stands on the socket path of a running program in its place and passes on what a later start
// and the program send each other, but for the start's confirmation, which it holds until
// Release: the test decides what happens between the start's confirming and the program's
// reading the confirmation. One exchange.
class TConfirmationHold {
public:
    // Takes the socket path Path over from the program listening there, which keeps listening
    // under a name as long.
    explicit TConfirmationHold(const std::string& Path) : FProgramPath(Path.substr(0, Path.size() - 5) + ".held") {
        EXPECT_EQ(::rename(Path.c_str(), FProgramPath.c_str()), 0) << Path;
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::snprintf(Address.sun_path, sizeof Address.sun_path, "%s", Path.c_str());
        FListening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(FListening, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
        EXPECT_EQ(::listen(FListening, 1), 0);
    }
    ~TConfirmationHold() {
        for (const int Fd : {FListening, FStart, FProgram})
            if (Fd >= 0) ::close(Fd);
    }
    TConfirmationHold(const TConfirmationHold&) = delete;
    TConfirmationHold& operator=(const TConfirmationHold&) = delete;

    // Takes the next start's connection and passes on what comes, both ways, until the start has
    // confirmed the program's answer (true) or either has ended the exchange (false).
    bool PassUntilConfirmed() {
        pollfd Poll{FListening, POLLIN, 0};
        if (::poll(&Poll, 1, HandOverSeconds * 1000) != 1) {
            ADD_FAILURE() << "no start came";
            return false;
        }
        FStart = ::accept4(FListening, nullptr, nullptr, SOCK_CLOEXEC);
        FProgram = Connect(FProgramPath);
        if (FStart < 0 || FProgram < 0) {
            ADD_FAILURE() << "the start's or the program's end could not be reached";
            return false;
        }
        return Pass(true);
    }
    // Passes the confirmation on (to a program that may have closed the connection or ended by
    // now), then what comes, until the exchange has ended.
    void Release() {
        [[maybe_unused]] const ssize_t Sent = ::send(FProgram, FHeld.data(), FHeld.size(), MSG_NOSIGNAL);
        Pass(false);
    }

private:
    // Passes on what comes until either side ends the exchange, which the other is then told by
    // the connection's end; with Hold, until the start sends once the program has answered.
    bool Pass(bool Hold) {
        for (bool Answered = false;;) {
            pollfd Polls[] = {{FStart, POLLIN, 0}, {FProgram, POLLIN, 0}};
            if (::poll(Polls, 2, HandOverSeconds * 1000) <= 0) {
                ADD_FAILURE() << "the exchange stalled";
                return false;
            }
            for (int Side = 1; Side >= 0; --Side) {
                if (!Polls[Side].revents) continue;
                int& From = Side ? FProgram : FStart;
                int& To = Side ? FStart : FProgram;
                char Buffer[65536];
                const ssize_t Got = ::recv(From, Buffer, sizeof Buffer, 0);
                if (Got <= 0) {
                    ::close(From);
                    ::close(To);
                    From = To = -1;
                    return false;
                }
                if (!Side && Hold && Answered) {
                    FHeld.assign(Buffer, static_cast<size_t>(Got));
                    return true;
                }
                Answered = Answered || Side;
                EXPECT_EQ(::send(To, Buffer, static_cast<size_t>(Got), MSG_NOSIGNAL), Got);
            }
        }
    }

    std::string FProgramPath;
    int FListening = -1, FStart = -1, FProgram = -1;
    std::string FHeld;
};

// The running program is this test process: its main form, and the claim on its user folder;
// the runtime folders are the test's own.
class LaterStarts : public ProgramStart {
protected:
    void SetUp() override {
        ProgramStart::SetUp();
        Runtime.emplace();
        Temp.emplace();
        RuntimeVar.emplace("XDG_RUNTIME_DIR", Runtime->Path());
        TempVar.emplace("TMPDIR", Temp->Path());
        QImage Picture(6, 3, QImage::Format_RGB32);
        Picture.fill(Qt::blue);
        ASSERT_TRUE(QDir().mkpath(Home.filePath("pics")));
        ASSERT_TRUE(QDir().mkpath(Home.filePath("deep/inner")));
        for (const char* Name : {"pics/a.jpg", "pics/b.png", "deep/c.png"}) ASSERT_TRUE(Picture.save(Home.filePath(Name)));
        if (!fs::is_symlink(Path("pics/lnk"))) fs::create_directory_symlink("../deep/inner", Path("pics/lnk"));
    }
    void TearDown() override {
        ReleaseThisStartsClaim();
        SetLockCall(nullptr);
        SetPollCall(nullptr);
        TempVar.reset();
        RuntimeVar.reset();
        Temp.reset();
        Runtime.reset();
        ProgramStart::TearDown();
    }
    // The program of this test, running and taking later starts.
    void StartRunning() {
        Start();
        ASSERT_EQ(ClaimThisStart({}), TStartClaim::First);
        ListenForLaterStarts();
    }

    std::optional<TRuntimeFolder> Runtime, Temp;
    std::optional<TEnvVar> RuntimeVar, TempVar;
};

TEST_F(LaterStarts, ALaterStartHandsItsFilesToTheRunningProgramAndEnds) {
    const TRuntimeFolder OtherSession, OtherTemp;
    std::vector<std::string> Many;
    for (int I = 0; I < 4999; ++I) Many.push_back(Path("pics/missing-" + std::to_string(I) + ".jpg"));
    Many.push_back(Path("pics/b.png"));
    // The missing ones of the 5 000 are told in one message: the first few, and how many more.
    std::string ManyTold;
    for (size_t I = 0; I < OutcomeLinesShown; ++I)
        ManyTold += (I ? "\n" : "") +
                    ShownLine(Path("pics/missing-" + std::to_string(I) + ".jpg") + " cannot be read: it does not exist.");
    ManyTold += "\n... and " + std::to_string(4999 - OutcomeLinesShown) + " more";
    // Fourteen names of 130 000 bytes each are told by their starts and ends, ten of them.
    std::vector<std::string> Long;
    std::string LongTold;
    for (int I = 0; I < 14; ++I) {
        Long.push_back(Path("pics/") + std::string(130000, 'n') + "-" + std::to_string(I) + ".jpg");
        if (static_cast<size_t>(I) < OutcomeLinesShown)
            LongTold += (I ? "\n" : "") + ShownLine(Long.back() + " cannot be read: its name is too long.");
    }
    LongTold += "\n... and " + std::to_string(14 - OutcomeLinesShown) + " more";
    ASSERT_EQ(::mkfifo(Path("pics/pipe.jpg").c_str(), 0600), 0);
    const struct {
        const char* What;
        std::vector<std::string> Arguments;
        std::string Opened;  // LastFile afterwards
        std::string Folder;  // the file list's folder afterwards ("" when the start's one stays)
        std::vector<std::string> Env;
        std::vector<std::string> Told = {};
    } Cases[] = {
        {"one file", {Path("pics/a.jpg")}, Path("pics/a.jpg"), "", {}},
        {"several files: the last, as a start opens", {Path("pics/b.png"), Path("pics/a.jpg")}, Path("pics/a.jpg"), "", {}},
        {"several files, two of them unreadable: the last that can be read opens, both are told",
         {Path("pics/none.jpg"), Path("pics/a.jpg"), Path("pics/pipe.jpg")}, Path("pics/a.jpg"), "", {},
         {ShownLine(Path("pics/none.jpg") + " cannot be read: it does not exist.") + "\n" +
          ShownLine(Path("pics/pipe.jpg") + " is a named pipe, not a file.")}},
        {"a name relative to the later start's folder", {"b.png"}, Path("pics/b.png"), "", {}},
        {"none", {}, "", "", {}},
        {"a folder", {Path("pics")}, "", Path("pics"), {}},
        {"from another session", {Path("pics/a.jpg")}, Path("pics/a.jpg"), "",
         {"XDG_RUNTIME_DIR=" + OtherSession.Path(), "TMPDIR=" + OtherTemp.Path()}},
        {"from a session without a runtime folder", {Path("pics/a.jpg")}, Path("pics/a.jpg"), "",
         {"XDG_RUNTIME_DIR", "TMPDIR=" + OtherTemp.Path()}},
        {"5 000 files", Many, Path("pics/b.png"), "", {}, {ManyTold}},
        {"14 names of 130 000 bytes", Long, "", "", {}, {LongTold}},
        {"\"..\" after a symbolic link, as the file system resolves it", {"lnk/../c.png"},
         fs::canonical(Path("deep")).string() + "/c.png", "", {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Boxes.clear();
        StartRunning();
        const std::string FolderBefore = Lumivex1->NavShList1->Folder()->GetPathName();
        TChild Later(StartProgramProcess(C.Arguments, Path("pics"), C.Env));
        const ChildProcess::TEnd End = Later.RunEventsUntilEnded();
        ASSERT_TRUE(End.Succeeded()) << "the later start " << End.Words();
        EXPECT_EQ(Lumivex1->LastFile, C.Opened);
        if (!C.Opened.empty()) {
            EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->TabSheet1);
        }
        EXPECT_EQ(Lumivex1->NavShList1->Folder()->GetPathName(), C.Folder.empty() ? FolderBefore : C.Folder);
        EXPECT_EQ(Boxes, C.Told);
        TearDown();
        SetUp();
    }
}

// A file handed over while the File menu is down opens once the menu has closed, however it
// closed (Escape leaves the menu bar's item lit, which the hand-over ends as a click would); the
// files of several starts open each in turn, in the order they came.
TEST_F(LaterStarts, FilesHandedOverWhileTheMenuIsDownOpenInTurnOnceItHasClosed) {
    const auto Escape = [] { PostMessage(Lumivex1->Handle(), WM_KEYDOWN, VK_ESCAPE, 0); };
    const auto ClickOutside = [] {
        PostMessage(Lumivex1->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(Lumivex1->ClientWidth() - 10, Lumivex1->ClientHeight() - 10));
    };
    const struct {
        const char* What;
        std::vector<std::string> Handed;  // a start each
        std::function<void()> Close;
    } Cases[] = {
        {"Escape", {Path("pics/a.jpg")}, Escape},
        {"a click outside", {Path("pics/a.jpg")}, ClickOutside},
        {"two starts, then Escape", {Path("pics/a.jpg"), Path("pics/b.png")}, Escape},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Start();
        const HWND Owner = Lumivex1->Handle();
        const HWND Bar = GetMenuBarWindow(Owner);
        TRect File;
        ASSERT_TRUE(GetMenuItemRect(Owner, GetMenu(Owner), 0, File));
        TPoint At(File.Left + 5, File.Top + 5);
        ScreenToClient(Bar, At);
        bool Dropped = false;
        std::string OpenedWhileDown = "none";
        std::function<void()> WhileDown = [&] {
            if (!IsMenuDropped()) {
                QTimer::singleShot(10, WhileDown);
                return;
            }
            Dropped = true;
            for (const std::string& Handed : C.Handed) OpenLaterStart(*Lumivex1, {Handed});
            RunEventsFor(200);
            OpenedWhileDown = Lumivex1->LastFile;
            C.Close();
        };
        QTimer::singleShot(0, WhileDown);
        // A menu loop still running by then is ended, so that the test goes on to say so.
        bool StillUp = false;
        QTimer Limit;
        Limit.setSingleShot(true);
        QObject::connect(&Limit, &QTimer::timeout, [&StillUp] { StillUp = EndMenu(); });
        Limit.start(HandOverSeconds * 1000);
        PostMessage(Bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At.X, At.Y));
        RunEventsFor(HandOverSeconds * 1000,
                     [&] { return Dropped && !IsMenuLoopActive() && Lumivex1->LastFile == C.Handed.back(); });
        EXPECT_TRUE(Dropped) << "the File menu did not drop";
        EXPECT_EQ(OpenedWhileDown, "");
        EXPECT_FALSE(StillUp) << "the menu loop still ran with the hand-over waiting";
        EXPECT_EQ(Lumivex1->LastFile, C.Handed.back());
        // Each one opened: the history of opened pictures ends with them, in their order.
        const TStrings& History = *Lumivex1->ListBox1->Items();
        std::vector<std::string> Latest;
        for (int I = std::max(0, History.Count() - static_cast<int>(C.Handed.size())); I < History.Count(); ++I)
            Latest.push_back(History[I]);
        EXPECT_EQ(Latest, C.Handed);
        EXPECT_TRUE(Boxes.empty());
        TearDown();
        SetUp();
    }
}

// A later start's file is checked as a first start's: the running window says what a first start
// naming the same file says.
TEST_F(LaterStarts, ALaterStartsFileThatCannotBeOpenedIsToldAsAFirstStartTellsIt) {
    ASSERT_EQ(::mkfifo(Path("pics/pipe.jpg").c_str(), 0600), 0);
    const struct {
        const char* What;
        std::string Named;
        std::string Told;
    } Cases[] = {
        {"a missing file", Path("pics/missing.jpg"), Path("pics/missing.jpg") + " cannot be read: it does not exist."},
        {"a named pipe", Path("pics/pipe.jpg"), Path("pics/pipe.jpg") + " is a named pipe, not a file."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Start({C.Named});
        RunEventsFor(HandOverSeconds * 1000, [&] { return !Boxes.empty(); });
        const std::vector<std::string> FirstStart = std::exchange(Boxes, {});
        TearDown();
        SetUp();
        StartRunning();
        TChild Later(StartProgramProcess({C.Named}, Path("pics")));
        const ChildProcess::TEnd End = Later.RunEventsUntilEnded();
        EXPECT_TRUE(End.Succeeded()) << "the later start " << End.Words();
        RunEventsFor(HandOverSeconds * 1000, [&] { return !Boxes.empty(); });
        EXPECT_EQ(FirstStart, std::vector<std::string>{C.Told});
        EXPECT_EQ(Boxes, FirstStart) << "something modal up: " << SomethingModalIsUp();
        EXPECT_EQ(Lumivex1->LastFile, "");
        Boxes.clear();
        TearDown();
        SetUp();
    }
}

// A running program that is stopped (SIGSTOP, Ctrl+Z) takes no command line: the later start
// says so in words that tell the user what to do, and does not run beside it.
TEST_F(LaterStarts, AStoppedProgramIsNamedAndTheLaterStartEnds) {
    TChild Running(ClaimingChild(Home.path().toStdString(), false));
    ASSERT_EQ(::kill(Running.Pid(), SIGSTOP), 0);
    EXPECT_EQ(ClaimThisStart({Path("pics/a.jpg")}), TStartClaim::Stopped);
    EXPECT_FALSE(ChildProcess::HasEnded(Running.Pid())) << "the stopped program ended meanwhile";
    TellWhyThisStartEnds(TStartClaim::Stopped);
    EXPECT_EQ(Boxes, std::vector<std::string>{
                         "Lumivex is already running with this user folder, but it is stopped (suspended), so it cannot "
                         "open what this start names. Let it continue (in its terminal: fg, or kill -CONT), or end it, "
                         "and start again."});
    ::kill(Running.Pid(), SIGKILL);
    ::kill(Running.Pid(), SIGCONT);
}

// A program that holds the user folder but answers nobody (here: one that never answers later
// starts) is named as one that does not answer.
TEST_F(LaterStarts, AProgramThatDoesNotAnswerIsNamedAndTheLaterStartEnds) {
    const TStartClaim Running = ClaimUserFolder(Home.path().toStdString(), {"/", {}}, std::chrono::seconds(1));
    ASSERT_EQ(Running.Outcome, TStartClaim::First) << Running.Error;
    EXPECT_EQ(ClaimUserFolder(Home.path().toStdString(), {"/", {}}, std::chrono::milliseconds(300)).Outcome,
              TStartClaim::NoAnswer);
    TellWhyThisStartEnds(TStartClaim::NoAnswer);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Lumivex is already running with this user folder and does not answer."});
}

// The later starts are answered on a thread of their own: while the window is busy (this test
// holds the GUI thread still), a later start is taken and ends; its files open once the window is
// free, in the order the starts came.
TEST_F(LaterStarts, ALaterStartIsAnsweredWhileTheWindowIsBusyAndItsFilesOpenOnceItIsFree) {
    StartRunning();
    const std::string History = Lumivex1->ListBox1->Items()->Text();
    for (const char* Name : {"pics/a.jpg", "pics/b.png"}) {
        TChild Later(StartProgramProcess({Path(Name)}, Path("pics")));
        // No event of this process runs while it waits.
        const ChildProcess::TEnd End = Later.Wait();
        ASSERT_TRUE(End.Succeeded()) << Name << ": the later start " << End.Words();
    }
    EXPECT_EQ(Lumivex1->LastFile, "") << "a file opened while the window was busy";
    RunHandOvers();
    EXPECT_EQ(Lumivex1->LastFile, Path("pics/b.png"));
    const TStrings& Opened = *Lumivex1->ListBox1->Items();
    ASSERT_GE(Opened.Count(), 2);
    EXPECT_EQ((std::vector<std::string>{Opened[Opened.Count() - 2], Opened[Opened.Count() - 1]}),
              (std::vector<std::string>{Path("pics/a.jpg"), Path("pics/b.png")}))
        << "before: " << History;
    EXPECT_TRUE(Boxes.empty());
}

// The claim belongs to the user folder: a start of another session (another runtime folder, or
// none) finds the program and is never a second one; where the program's socket cannot be
// reached from where the start runs, it says so.
TEST_F(LaterStarts, AStartOfAnotherSessionIsNeverASecondProgram) {
    const std::string Folder = Home.path().toStdString();
    const TStartClaim Running = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1));
    ASSERT_EQ(Running.Outcome, TStartClaim::First) << Running.Error;
    const TRuntimeFolder OtherSession, OtherTemp;
    const TEnvVar TempVar("TMPDIR", OtherTemp.Path());
    const struct {
        const char* What;
        std::optional<std::string> RuntimeFolder;
    } Cases[] = {{"another runtime folder", OtherSession.Path()}, {"no runtime folder", std::nullopt}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const TEnvVar Var("XDG_RUNTIME_DIR", C.RuntimeFolder);
        // Nobody runs this test's event loop meanwhile: the program found does not answer.
        EXPECT_EQ(ClaimUserFolder(Folder, {"/", {}}, std::chrono::milliseconds(300)).Outcome, TStartClaim::NoAnswer);
    }
    // Where the program says it listens is out of this start's reach (another machine's or
    // namespace's runtime folder).
    ASSERT_EQ(::unlink(Running.Listener->SocketPath().c_str()), 0);
    EXPECT_EQ(ClaimUserFolder(Folder, {"/", {}}, std::chrono::milliseconds(300)).Outcome, TStartClaim::OtherSession);
    TellWhyThisStartEnds(TStartClaim::OtherSession);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Lumivex is already running with this user folder in another session."});
}

// A file system that cannot lock (flock fails otherwise than "held") is no lock held: the claim
// is made in the next place, and without any place the start runs alone at once rather than
// waiting for a program that is not there.
TEST_F(LaterStarts, AFileSystemWithoutLocksIsNoLockHeld) {
    const std::string Folder = Home.path().toStdString();
    const struct {
        const char* What;
        std::vector<std::string> Failing;  // the lock files whose path starts so cannot be locked
        int Error;
        TStartClaim::TOutcome First, Second;
    } Cases[] = {
        {"the user folder's", {Folder}, ENOLCK, TStartClaim::First, TStartClaim::NoAnswer},
        {"the user folder's and the shared runtime folder's", {Folder, Temp->Path()}, EINVAL, TStartClaim::First,
         TStartClaim::NoAnswer},
        {"every one", {"/"}, ENOLCK, TStartClaim::Alone, TStartClaim::Alone},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        SetLockCall([&](const std::string& Path, int Fd, int Operation) {
            for (const std::string& Failing : C.Failing)
                if (Path.starts_with(Failing)) {
                    errno = C.Error;
                    return -1;
                }
            return ::flock(Fd, Operation);
        });
        const TStartClaim First = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(1));
        EXPECT_EQ(First.Outcome, C.First) << First.Error;
        // Nobody runs this test's event loop: a program found does not answer. Without a lock
        // there is no program to wait for.
        const std::chrono::milliseconds Wait = C.Second == TStartClaim::Alone ? LaterStartAnswerWait : std::chrono::milliseconds(300);
        const long long Began = ChildProcess::NowMs();
        const TStartClaim Second = ClaimUserFolder(Folder, {"/", {}}, Wait);
        EXPECT_EQ(Second.Outcome, C.Second) << Second.Error;
        if (C.Second == TStartClaim::Alone) {
            EXPECT_LT(ChildProcess::NowMs() - Began, static_cast<long long>(LaterStartAnswerWait.count() / 2));
            EXPECT_NE(Second.Error.find("cannot be locked"), std::string::npos) << Second.Error;
        }
    }
}

// A request the running program does not take is answered as refused, and the start says so.
TEST_F(LaterStarts, ARefusedRequestIsToldAsRefused) {
    StartRunning();
    TChild Later(ClaimInChild(Home.path().toStdString(), {"relative", {Path("pics/a.jpg")}}, std::chrono::seconds(HandOverSeconds)));
    EXPECT_TRUE(Later.RunEventsUntilEnded().ExitedWith(TStartClaim::Refused));
    EXPECT_EQ(Lumivex1->LastFile, "");
    TellWhyThisStartEnds(TStartClaim::Refused);
    EXPECT_EQ(Boxes, std::vector<std::string>{
                         "Lumivex is already running with this user folder and refused this start's command line."});
}

// A start that gave up waiting (it was answered too late, or went) never has its request acted on:
// the running program acts only on a confirmed one.
TEST_F(LaterStarts, AStartThatGaveUpIsNotActedOn) {
    StartRunning();
    const int GaveUp = Connect(SocketOf(Runtime->Path()));
    ASSERT_GE(GaveUp, 0);
    const std::string Request = EncodeStartRequest({Path("pics"), {"a.jpg"}});
    ASSERT_EQ(::send(GaveUp, Request.data(), Request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(Request.size()));
    char Answer[3] = {};
    ASSERT_EQ(::recv(GaveUp, Answer, sizeof Answer, MSG_WAITALL), 3);
    EXPECT_EQ(std::string(Answer, 3), "ok\n");
    ::close(GaveUp);
    TChild Next(ClaimInChild(Home.path().toStdString(), {"/", {}}, std::chrono::seconds(HandOverSeconds)));
    ASSERT_TRUE(Next.RunEventsUntilEnded().ExitedWith(TStartClaim::HandedOver));
    EXPECT_EQ(Lumivex1->LastFile, "") << "the start that gave up had its file opened";
}

// A start says that it handed over only once the running program has said that it took the
// request, which it does once it has read the start's confirmation on a connection it still holds:
// a confirmation that comes once the connection has been closed, its time up, to a program that
// has ended meanwhile, or to one whose answering has failed (which the start then names), is neither taken
// nor told as handed over.
TEST_F(LaterStarts, AStartHandsOverOnlyOnceTheProgramSaysItTookTheRequest) {
    const std::string Folder = Home.path().toStdString();
    TFailingPoll Poll(false);
    const TStartRequest Request{Path("pics"), {"a.jpg"}};
    using TBetween = std::function<void(THandAnswered& Program)>;
    const struct {
        const char* What;
        TStartRequest Request;
        TBetween Between;  // between the start's confirming and the program's reading
        TStartClaim::TOutcome Outcome;
    } Cases[] = {
        {"read at once", Request, nullptr, TStartClaim::HandedOver},
        {"read at the connection's last moment", Request,
         [](THandAnswered& Program) {
             Program.Clock.Add(TStartAnswering{}.SendTimeMs);
             Program.Running.Listener->Settle();
         },
         TStartClaim::HandedOver},
        {"sent once the connection's time is up and it was closed", Request,
         [](THandAnswered& Program) {
             Program.Clock.Add(TStartAnswering{}.SendTimeMs + 1);
             Program.Running.Listener->Settle();
         },
         TStartClaim::NoAnswer},
        {"the program ends first", Request, [](THandAnswered& Program) { Program.Running.Listener.reset(); },
         TStartClaim::NoAnswer},
        {"the program's answering fails first", Request,
         [&Poll](THandAnswered& Program) {
             Poll.FailNext();
             Program.Running.Listener->Settle();
         },
         TStartClaim::Unanswered},
        {"refused: nothing to confirm", {"relative", {"a.jpg"}}, nullptr, TStartClaim::Refused},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        THandAnswered Program(Folder);
        ASSERT_EQ(Program.Running.Outcome, TStartClaim::First) << Program.Running.Error;
        TConfirmationHold Hold(Program.Running.Listener->SocketPath());
        TChild Later(ClaimInChild(Folder, C.Request, std::chrono::seconds(HandOverSeconds)));
        const bool Confirmed = Hold.PassUntilConfirmed();
        EXPECT_EQ(Confirmed, C.Outcome != TStartClaim::Refused);
        if (Confirmed && C.Between) C.Between(Program);
        if (Confirmed) Hold.Release();
        const ChildProcess::TEnd End = Later.Wait();
        EXPECT_TRUE(End.ExitedWith(C.Outcome))
            << "the later start " << End.Words() << ", not with " << testing::PrintToString(C.Outcome) << " ("
            << static_cast<int>(C.Outcome) << ")";
        // A start that has ended as handed over was taken before it ended.
        EXPECT_EQ(Program.Taken(), C.Outcome == TStartClaim::HandedOver ? std::vector<TStartRequest>{C.Request}
                                                              : std::vector<TStartRequest>{});
    }
}

// The program takes a confirmed request once it has read all that came: a start that has gone
// after confirming, before the program read the confirmation (it gave up waiting, or was killed),
// has taken it back. A start that stays is told that its request was taken.
TEST_F(LaterStarts, AConfirmationFollowedByTheStartsEndIsNotTaken) {
    const TStartRequest Request{Path("pics"), {"a.jpg"}};
    for (const bool Goes : {false, true}) {
        SCOPED_TRACE(Goes ? "the start goes" : "the start stays");
        THandAnswered Program(Home.path().toStdString());
        ASSERT_EQ(Program.Running.Outcome, TStartClaim::First) << Program.Running.Error;
        const int Start = AnsweredStart(Program.Running.Listener->SocketPath(), Request);
        ASSERT_GE(Start, 0);
        // The confirmation, and with Goes the connection's end, are all there when the program looks.
        Program.Clock.Hold(*Program.Running.Listener);
        EXPECT_EQ(::send(Start, "y", 1, MSG_NOSIGNAL), 1);
        if (Goes) ::close(Start);
        Program.Clock.Free();
        EXPECT_EQ(Program.Taken(), Goes ? std::vector<TStartRequest>{} : std::vector<TStartRequest>{Request});
        if (Goes) continue;
        char Answer[6] = {};
        EXPECT_EQ(::recv(Start, Answer, sizeof Answer, MSG_WAITALL), 6);
        EXPECT_EQ(std::string(Answer, sizeof Answer), "taken\n");
        ::close(Start);
    }
}

// A start is taken exactly when its confirmation came before its connection's time was up,
// however late the answering thread looks (a hand-over before took a while, a loaded machine):
// a connection whose time is up is read once more before it is closed, and its start, still
// waiting, is told. A confirmation sent once the connection has been closed is not taken.
TEST_F(LaterStarts, AConfirmationThatCameInTimeIsTakenHoweverLateTheProgramLooks) {
    const TStartAnswering Times;
    const TStartRequest Request{Path("pics"), {"a.jpg"}};
    for (const bool InTime : {true, false}) {
        SCOPED_TRACE(InTime ? "confirmed at the connection's last moment" : "confirmed once it was closed");
        THandAnswered Program(Home.path().toStdString());
        ASSERT_EQ(Program.Running.Outcome, TStartClaim::First) << Program.Running.Error;
        TStartListener& Listener = *Program.Running.Listener;
        const int Start = AnsweredStart(Listener.SocketPath(), Request);
        ASSERT_GE(Start, 0);
        Program.Clock.Add(Times.SendTimeMs - 1);
        Listener.Settle();
        // The thread next looks 4 ms past the connection's time.
        Program.Clock.Hold(Listener);
        if (InTime) {
            EXPECT_EQ(::send(Start, "y", 1, MSG_NOSIGNAL), 1);
        }
        Program.Clock.Add(5);
        Program.Clock.Free();
        if (!InTime) {
            [[maybe_unused]] const ssize_t Sent = ::send(Start, "y", 1, MSG_NOSIGNAL);
            Listener.Settle();
        }
        EXPECT_EQ(Program.Taken(), InTime ? std::vector<TStartRequest>{Request} : std::vector<TStartRequest>{});
        EXPECT_EQ(SentBy(Start), InTime ? "taken\n" : "");
        EXPECT_TRUE(ClosedByPeer(Start)) << "still open after its time";
        ::close(Start);
    }
}

// A hand-over may take a while: a start accepted after it, in the same round of the answering
// thread, still has the whole SendTimeMs from the clock as it is once the hand-over is done, and is
// taken when it confirms at its connection's last moment.
TEST_F(LaterStarts, AStartAcceptedAfterASlowHandOverHasItsWholeTime) {
    const TStartAnswering Times;
    const TStartRequest First{Path("pics"), {"a.jpg"}}, Second{Path("pics"), {"b.png"}};
    THandAnswered Program(Home.path().toStdString());
    ASSERT_EQ(Program.Running.Outcome, TStartClaim::First) << Program.Running.Error;
    TStartListener& Listener = *Program.Running.Listener;
    Program.SetHandOverMs(5);
    // A connection read before the first start's confirmation, so that the round has looked at its
    // clock before the hand-over.
    const int Sending = Connect(Listener.SocketPath());
    ASSERT_GE(Sending, 0);
    Listener.Settle();
    const int Start = AnsweredStart(Listener.SocketPath(), First);
    ASSERT_GE(Start, 0);
    Listener.Settle();
    // All of it is there when the thread next looks: the first part of a request, the first start's
    // confirmation, and the second start with its request, waiting to be accepted.
    Program.Clock.Hold(Listener);
    ASSERT_EQ(::send(Sending, "lumivex", 7, MSG_NOSIGNAL), 7);
    ASSERT_EQ(::send(Start, "y", 1, MSG_NOSIGNAL), 1);
    const int Later = Connect(Listener.SocketPath());
    ASSERT_GE(Later, 0);
    const std::string Bytes = EncodeStartRequest(Second);
    ASSERT_EQ(::send(Later, Bytes.data(), Bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(Bytes.size()));
    Program.Clock.Free();
    EXPECT_EQ(SentBy(Start), "taken\n");
    EXPECT_EQ(SentBy(Later), "ok\n");
    Program.Clock.Add(Times.SendTimeMs - 1);
    Listener.Settle();
    EXPECT_FALSE(ClosedByPeer(Later)) << "closed before its time";
    ASSERT_EQ(::send(Later, "y", 1, MSG_NOSIGNAL), 1);
    Listener.Settle();
    EXPECT_EQ(SentBy(Later), "taken\n");
    EXPECT_EQ(Program.Taken(), (std::vector<TStartRequest>{First, Second}));
    for (const int Fd : {Sending, Start, Later}) ::close(Fd);
}

// Connections that never send (a hung start, any local program) keep no start waiting for longer
// than QuietTimeMs: while every place is held, the connection quiet longest gives its place to a
// start waiting once nothing has come on it for that long, and one that keeps sending keeps its
// place; each is closed once its time is up, and not before.
TEST_F(LaterStarts, ConnectionsThatNeverSendKeepNoStartWaitingAndAreClosedInTime) {
    const TStartAnswering Times;
    THandAnswered Program(Home.path().toStdString(), 4);
    TStartListener& Listener = *Program.Running.Listener;
    // The first sends the start of a request a piece at a time, three more never send.
    const int Slow = Connect(Listener.SocketPath());
    ASSERT_EQ(::send(Slow, "lumivex", 7, MSG_NOSIGNAL), 7);
    Listener.Settle();
    std::vector<int> Idle;
    for (int I = 0; I < 3; ++I) Idle.push_back(Connect(Listener.SocketPath()));
    for (const int Fd : Idle) ASSERT_GE(Fd, 0);
    ASSERT_GE(Slow, 0);
    Listener.Settle();
    Program.Clock.Add(Times.QuietTimeMs - 1);
    // Every place is held: a start waits in the socket's queue, its request sent.
    const TStartRequest Request{Path("pics"), {"a.jpg"}};
    const std::string Bytes = EncodeStartRequest(Request);
    const int Start = Connect(Listener.SocketPath());
    ASSERT_GE(Start, 0);
    ASSERT_EQ(::send(Start, Bytes.data(), Bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(Bytes.size()));
    ASSERT_EQ(::send(Slow, "-", 1, MSG_NOSIGNAL), 1);
    Listener.Settle();
    EXPECT_EQ(SentBy(Start), "") << "answered while no place was free";
    // The first idle connection has been quiet for QuietTimeMs: it gives its place up, the others
    // keep theirs, and the start is answered at once.
    Program.Clock.Add(1);
    Listener.Settle();
    EXPECT_EQ(SentBy(Start), "ok\n");
    EXPECT_TRUE(ClosedByPeer(Idle[0])) << "the quietest kept its place";
    for (const int Fd : {Idle[1], Idle[2], Slow}) EXPECT_FALSE(ClosedByPeer(Fd)) << "closed before its time";
    ASSERT_EQ(::send(Start, "y", 1, MSG_NOSIGNAL), 1);
    Listener.Settle();
    EXPECT_EQ(SentBy(Start), "taken\n");
    EXPECT_EQ(Program.Taken(), std::vector<TStartRequest>{Request});
    // Without a start waiting, the others keep their places until their time is up: SendTimeMs
    // whole milliseconds after the one they came in.
    Program.Clock.Add(Times.SendTimeMs - Times.QuietTimeMs);
    Listener.Settle();
    for (const int Fd : {Idle[1], Idle[2], Slow}) EXPECT_FALSE(ClosedByPeer(Fd)) << "closed before its time";
    Program.Clock.Add(1);
    Listener.Settle();
    for (const int Fd : {Idle[1], Idle[2], Slow}) EXPECT_TRUE(ClosedByPeer(Fd)) << "still open after its time";
    for (const int Fd : Idle) ::close(Fd);
    for (const int Fd : {Slow, Start}) ::close(Fd);
}

// A start that cannot be accepted because the program or the system is out of descriptors or
// memory stays in the socket's queue: the answering thread leaves the socket alone for
// ShortagePauseMs rather than find it ready again at once and try without end, then takes the
// start. A start that went meanwhile, or a signal, has it try again at once.
TEST_F(LaterStarts, AStartThatCannotBeAcceptedForAShortageIsTakenAfterAPause) {
    const uint64_t PauseMs = TStartAnswering{}.ShortagePauseMs;
    const struct {
        int Code;
        bool Pauses;
    } Cases[] = {
        {EMFILE, true}, {ENFILE, true}, {ENOBUFS, true}, {ENOMEM, true}, {ECONNABORTED, false}, {EINTR, false},
    };
    const TStartRequest Request{Path("pics"), {"a.jpg"}};
    const std::string Bytes = EncodeStartRequest(Request);
    for (const auto& C : Cases) {
        SCOPED_TRACE(::strerrorname_np(C.Code));
        const TFailingAccept Accepting(C.Code);
        THandAnswered Program(Home.path().toStdString());
        ASSERT_EQ(Program.Running.Outcome, TStartClaim::First) << Program.Running.Error;
        TStartListener& Listener = *Program.Running.Listener;
        const int Start = Connect(Listener.SocketPath());
        ASSERT_GE(Start, 0);
        ASSERT_EQ(::send(Start, Bytes.data(), Bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(Bytes.size()));
        for (int Round = 0; Round < 3; ++Round) Listener.Settle();
        // After a shortage, the rounds leave the queued start alone until the clock has moved on by
        // the pause.
        if (C.Pauses) {
            EXPECT_EQ(Accepting.Calls(), 1) << "tried again while the clock stood still";
            Program.Clock.Add(PauseMs - 1);
            Listener.Settle();
            EXPECT_EQ(Accepting.Calls(), 1) << "tried again before the pause ended";
            Program.Clock.Add(1);
            Listener.Settle();
        }
        EXPECT_EQ(SentBy(Start), "ok\n");
        ASSERT_EQ(::send(Start, "y", 1, MSG_NOSIGNAL), 1);
        Listener.Settle();
        EXPECT_EQ(SentBy(Start), "taken\n");
        EXPECT_EQ(Program.Taken(), std::vector<TStartRequest>{Request});
        ::close(Start);
    }
}

// Where the running program's answering fails (here its poll), it says so on the standard error,
// and later starts name it as a program that no longer answers, at once, rather than wait for it.
TEST_F(LaterStarts, AFailureOfTheAnsweringIsToldThereAndToLaterStarts) {
    const TFailingPoll Poll(true);
    testing::internal::CaptureStderr();
    StartRunning();
    // Once it has given up its socket (a start forked before would hold the socket open).
    RunEventsFor(HandOverSeconds * 1000, [&] { return SocketOf(Runtime->Path()).empty(); });
    TChild Later(ClaimInChild(Home.path().toStdString(), {Path("pics"), {"a.jpg"}}, std::chrono::seconds(HandOverSeconds)));
    const ChildProcess::TEnd End = Later.RunEventsUntilEnded();
    const std::string Told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(End.ExitedWith(TStartClaim::Unanswered)) << "the later start " << End.Words();
    EXPECT_NE(Told.find("lumivex: Lumivex is running but no longer answers later starts (poll failed: "), std::string::npos)
        << Told;
    EXPECT_EQ(Lumivex1->LastFile, "");
    TellWhyThisStartEnds(TStartClaim::Unanswered);
    EXPECT_EQ(Boxes, std::vector<std::string>{"Lumivex is already running with this user folder, but it no longer "
                                              "answers later starts, so it cannot open what this start names. End it "
                                              "and start again."});
    ReleaseThisStartsClaim();
}

TEST_F(LaterStarts, TheSocketOfAProgramThatDiedIsReplaced) {
    const std::string Folder = Home.path().toStdString();
    TChild Died(ClaimingChild(Folder, true));
    EXPECT_TRUE(Died.Wait().Succeeded());
    const TStartClaim Claim = ClaimUserFolder(Folder, {"/", {}}, std::chrono::seconds(2));
    ASSERT_EQ(Claim.Outcome, TStartClaim::First) << Claim.Error;
    const int Fd = Connect(Claim.Listener->SocketPath());
    EXPECT_GE(Fd, 0);
    ::close(Fd);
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
    EXPECT_EQ(StartRequestSize(Bytes), Bytes.size());
    EXPECT_EQ(StartRequestSize(Bytes.substr(0, 10)), 0u);
    // As many arguments as a command line holds.
    const TStartRequest Large{"/", std::vector<std::string>(300000, "file-name.jpg")};
    EXPECT_EQ(DecodeStartRequest(EncodeStartRequest(Large)), Large);
    const std::string Bad[] = {
        "",
        Bytes.substr(0, Bytes.size() - 1),                   // the last field not ended
        "lumivex-start 9" + Bytes.substr(15),                // another header
        EncodeStartRequest({"relative", {"a.jpg"}}),         // a working folder that is not absolute
        EncodeStartRequest({"/", {std::string(MostRequestBytes, 'x')}}),
        Bytes + "x",                                         // more than its length says
    };
    for (const std::string& B : Bad) EXPECT_FALSE(DecodeStartRequest(B)) << B.substr(0, 40);
    EXPECT_FALSE(StartRequestSize("lumivex-stop"));
    EXPECT_FALSE(StartRequestSize(EncodeStartRequest({"/", {std::string(MostRequestBytes, 'x')}})));
}

// A relative argument names what it names in a start of its own: the working folder joined, the
// folders resolved by the file system (a link, then ".."), the name left as given. A name longer
// than the system takes names nothing, however short what it runs through comes out.
TEST(StartRequest, ARelativeArgumentIsResolvedAsTheFileSystemDoes) {
    QTemporaryDir Dir;
    const fs::path Root = fs::canonical(Dir.path().toStdString());
    fs::create_directories(Root / "real/sub");
    fs::create_directories(Root / "cwd/sub");
    fs::create_directory_symlink(Root / "real/sub", Root / "cwd/link");
    fs::create_symlink("elsewhere.jpg", Root / "real/named.jpg");
    std::string TooLong;
    while (TooLong.size() < PATH_MAX) TooLong += "sub/../";
    TooLong += "pic.jpg";
    const TStartRequest Request{(Root / "cwd").string(),
                                {"link/../pic.jpg", "link/..", "link/../named.jpg", "none/../x.jpg", TooLong}};
    EXPECT_EQ(AbsoluteArguments(Request), (std::vector<std::string>{
                                              (Root / "real/pic.jpg").string(),
                                              (Root / "real").string(),
                                              (Root / "real/named.jpg").string(),
                                              (Root / "cwd/none/../x.jpg").string(),
                                              (Root / "cwd").string() + "/" + TooLong,
                                          }));
}

}  // namespace
