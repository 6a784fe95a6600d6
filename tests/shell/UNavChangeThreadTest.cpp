#include "shell/UNavChangeThread.h"
#include "shell/UNavShConsts.h"

#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

namespace {

// A window that records the messages it gets.
struct TRecorder {
    std::vector<TMessage> Got;
    HWND Wnd = 0;
    explicit TRecorder(UINT Wanted) {
        TCreateWindowParams Params;
        Params.ClassName = "TRecorder";
        Params.WndProc = [this, Wanted](TMessage& M) {
            if (M.Msg == Wanted) Got.push_back(M);
            else DefWindowProc(Wnd, M);
        };
        Params.HandleCreated = [this](HWND H) { Wnd = H; };
        CreateWindowEx(Params);
    }
    ~TRecorder() { DestroyWindow(Wnd); }
};

// Runs the event loop until Done holds, for at most a generous time.
template <class F> bool PumpUntil(F Done) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done() && Timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

} // namespace

TEST(NavChangeThread, PostsChangeNoticesWithTheSlot) {
    QTemporaryDir Dir;
    TRecorder Owner(NAVWM_CHANGENOTIFY);
    ASSERT_NE(Owner.Wnd, 0u);
    TChangeHandlerThreadPtr Thread(new TChangeHandlerThread(Owner.Wnd, NAVWM_CHANGENOTIFY));
    Thread->Start();
    int Slot = -1;
    ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 0);
    std::ofstream(Dir.path().toStdString() + "/new.txt") << "x";
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Got.empty(); }));
    EXPECT_EQ(Owner.Got[0].WParam, 0u);
    EXPECT_EQ(Owner.Got[0].LParam, 0);
    // Watching another folder after removing all: slot 0 again.
    Thread->RemoveAllChangeHandlers();
    QTemporaryDir Other;
    ASSERT_TRUE(Thread->AddChangeHandler(Other.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 0);
    EXPECT_FALSE(Thread->AddChangeHandler("", FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_FALSE(Thread->AddChangeHandler(Dir.path().toStdString() + "/missing", FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
}

// A control's thread starts its worker only with its first handle, which the caller puts in its
// slot itself: watching a folder at start never waits for a new thread to be scheduled. From
// then on the worker takes the actions and posts the notices as before.
TEST(NavChangeThread, AControlsThreadStartsWithItsFirstHandle) {
    QTemporaryDir Dir;
    TRecorder Owner(NAVWM_CHANGENOTIFY);
    TChangeHandlerThreadPtr Thread;
    TChangeHandlerThread& Made = NavChangeThread(Thread, Owner.Wnd);
    Made.RemoveAllChangeHandlers();
    EXPECT_TRUE(Made.Suspended());
    int Slot = -1;
    ASSERT_TRUE(Made.AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 0);
    EXPECT_FALSE(Made.Suspended());
    EXPECT_EQ(&NavChangeThread(Thread, Owner.Wnd), &Made);
    std::ofstream(Dir.path().toStdString() + "/new.txt") << "x";
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Got.empty(); }));
    EXPECT_EQ(Owner.Got[0].WParam, 0u);
    int Next = -1;
    QTemporaryDir Other;
    ASSERT_TRUE(Made.AddChangeHandler(Other.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Next, false));
    EXPECT_EQ(Next, 1);
}

TEST(NavChangeThread, SixtyFourthHandleIsRefused) {
    QTemporaryDir Dir;
    TChangeHandlerThreadPtr Thread(new TChangeHandlerThread(0, NAVWM_CHANGENOTIFY));
    Thread->Start();
    int Slot = -1;
    for (int I = 0; I < TChangeHandlerThread::SlotCount; ++I) {
        ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false)) << I;
        EXPECT_EQ(Slot, I);
    }
    EXPECT_FALSE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    Thread->RemoveChangeHandler(5);
    ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    EXPECT_EQ(Slot, 5);
}

namespace {

// A worker that stays stuck in its first notice until the test lets it go.
class TStuckThread : public TChangeHandlerThread {
public:
    TStuckThread(std::atomic<bool>& Stuck, std::atomic<bool>& Freed, std::promise<void>& Release)
        : TChangeHandlerThread(0, NAVWM_CHANGENOTIFY), FStuck(Stuck), FFreed(Freed), FRelease(Release.get_future()) {}

protected:
    ~TStuckThread() override { FFreed = true; }
    void Notify(int) override {
        FStuck = true;
        FRelease.wait();
    }

private:
    std::atomic<bool>& FStuck;
    std::atomic<bool>& FFreed;
    std::future<void> FRelease;
};

} // namespace

TEST(NavChangeThread, EndingAStuckWorkerWaitsNoLongerThanTheTimeout) {
    QTemporaryDir Dir;
    std::atomic<bool> Stuck{false}, Freed{false};
    std::promise<void> Release;
    auto* Thread = new TStuckThread(Stuck, Freed, Release);
    Thread->Start();
    int Slot = -1;
    ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    std::ofstream(Dir.path().toStdString() + "/new.txt") << "x";
    ASSERT_TRUE(PumpUntil([&] { return Stuck.load(); }));
    QElapsedTimer Timer;
    Timer.start();
    TChangeHandlerThread::Free(Thread, 100);
    EXPECT_LT(Timer.elapsed(), 2000);
    EXPECT_FALSE(Freed);
    // Once the system lets it go, the worker quits and frees itself.
    Release.set_value();
    EXPECT_TRUE(PumpUntil([&] { return Freed.load(); }));
}

TEST(NavChangeThread, EndingAnIdleWorkerFreesItAtOnce) {
    std::atomic<bool> Stuck{false}, Freed{false};
    std::promise<void> Release;
    auto* Thread = new TStuckThread(Stuck, Freed, Release);
    Thread->Start();
    TChangeHandlerThread::Free(Thread, 30000);
    EXPECT_TRUE(Freed);
}

namespace {

// A worker whose freeing the test can see.
class TFreedThread : public TChangeHandlerThread {
public:
    explicit TFreedThread(std::atomic<bool>& Freed) : TChangeHandlerThread(0, NAVWM_CHANGENOTIFY), FFreed(Freed) {}

protected:
    ~TFreedThread() override { FFreed = true; }

private:
    std::atomic<bool>& FFreed;
};

// Ways the worker's wait can break under it; Break gets the number of the action event.
struct TBrokenWait {
    const char* Name;
    void (*Break)(int ActionFd);
    void (*Mend)();
};

rlimit GSavedFileLimit{};

const TBrokenWait BrokenWaits[] = {
    {"the action event hangs up",
     [](int ActionFd) {
         // The number stays open (the thread closes it as its own) but now polls as hung up.
         int Pipe[2];
         ASSERT_EQ(pipe(Pipe), 0);
         close(Pipe[1]);
         ASSERT_EQ(dup2(Pipe[0], ActionFd), ActionFd);
         close(Pipe[0]);
     },
     [] {}},
    {"poll fails",
     [](int) {
         // poll refuses more descriptors than the process may open.
         ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &GSavedFileLimit), 0);
         rlimit One = GSavedFileLimit;
         One.rlim_cur = 1;
         ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &One), 0);
     },
     [] { setrlimit(RLIMIT_NOFILE, &GSavedFileLimit); }},
};

} // namespace

TEST(NavChangeThread, AWorkerWhoseWaitBreaksEndsInsteadOfSpinning) {
    for (const TBrokenWait& Case : BrokenWaits) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Dir;
        const std::string Old = Dir.path().toStdString() + "/old.txt", New = Dir.path().toStdString() + "/new.txt";
        std::ofstream(Old) << "x";
        // The action event is the first descriptor the thread makes: the lowest free number
        // above the standard streams'.
        const int ActionFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ASSERT_GE(ActionFd, 0);
        close(ActionFd);
        std::atomic<bool> Freed{false};
        auto* Thread = new TFreedThread(Freed);
        Thread->Start();
        int Slot = -1;
        ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
        const TChangeHandle Spare = FindFirstChangeNotificationSet(FILE_NOTIFY_CHANGE_FILE_NAME);
        ASSERT_NE(Spare, INVALID_CHANGE_HANDLE);
        char Link[64] = {};
        ASSERT_GT(readlink(("/proc/self/fd/" + std::to_string(ActionFd)).c_str(), Link, sizeof Link - 1), 0);
        ASSERT_NE(std::string(Link).find("eventfd"), std::string::npos);

        Case.Break(ActionFd);
        std::filesystem::rename(Old, New); // wakes a worker already waiting: it waits again, and fails
        // It ends. Waited for without running the event loop, and the break mended at once: with
        // one descriptor allowed, nothing else in the process could work meanwhile.
        QDeadlineTimer Deadline(10000);
        while (!Thread->Finished() && !Deadline.hasExpired()) std::this_thread::yield();
        Case.Mend();
        EXPECT_TRUE(Thread->Finished());
        // (Asked before it woke, it would first take the handle on.)
        EXPECT_FALSE(Thread->AddChangeHandle(Spare, Slot)); // the thread owns Spare now

        TChangeHandlerThread::Free(Thread, 10000);
        EXPECT_TRUE(Freed);
        // Spare went with the thread.
        EXPECT_FALSE(FindCloseChangeNotification(Spare));
    }
}

TEST(NavChangeThread, AClosedStandardInputLendsItsNumberToNoHandle) {
    // Standard input closed: 0 is the lowest free number.
    const int SavedInput = fcntl(0, F_DUPFD_CLOEXEC, 3);
    close(0);
    QTemporaryDir Dir;
    std::atomic<bool> Freed{false};
    auto* Thread = new TFreedThread(Freed);
    Thread->Start();
    int Slot = -1;
    ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    const TChangeHandle Set = FindFirstChangeNotificationSet(FILE_NOTIFY_CHANGE_FILE_NAME);
    EXPECT_GT(Set, 2);
    // Code that takes 0 for standard input closes it (a media player's video output does when
    // its start fails): the thread still answers.
    close(0);
    // Only an answer from the thread gives a slot: a wait that timed out gives none.
    EXPECT_TRUE(Thread->AddChangeHandle(Set, Slot));
    EXPECT_EQ(Slot, 1);
    TChangeHandlerThread::Free(Thread, 10000);
    EXPECT_TRUE(Freed);
    if (SavedInput >= 0) {
        dup2(SavedInput, 0);
        close(SavedInput);
    }
}

TEST(NavChangeThread, OnlyNameChangesWakeANameWatch) {
    QTemporaryDir Dir;
    const std::string File = Dir.path().toStdString() + "/a.txt";
    std::ofstream(File) << "x";
    const TChangeHandle Handle =
        FindFirstChangeNotification(Dir.path().toStdString(), false, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(Handle, INVALID_CHANGE_HANDLE);
    // The kernel queues an event before the writing call returns: no waiting is needed.
    std::ofstream(File, std::ios::app) << "more content";
    EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), WAIT_TIMEOUT);
    std::ofstream(Dir.path().toStdString() + "/b.txt") << "x";
    EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(Handle));
}

TEST(NavChangeThread, AWatchFiresOnlyForTheKindsOfNamesItAsksFor) {
    struct TCase {
        uint32_t Filter;
        bool FilesFire;
        bool FoldersFire;
    };
    const TCase Cases[] = {
        {FILE_NOTIFY_CHANGE_DIR_NAME, false, true},
        {FILE_NOTIFY_CHANGE_FILE_NAME, true, false},
        {FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME, true, true},
    };
    for (const TCase& C : Cases)
        for (const bool Set : {false, true}) {
            SCOPED_TRACE(std::to_string(C.Filter) + (Set ? " set" : " folder"));
            QTemporaryDir Dir;
            const std::string Path = Dir.path().toStdString();
            const TChangeHandle Handle =
                Set ? FindFirstChangeNotificationSet(C.Filter) : FindFirstChangeNotification(Path, false, C.Filter);
            ASSERT_NE(Handle, INVALID_CHANGE_HANDLE);
            if (Set) {
                ASSERT_EQ(AddChangeNotificationFolder(Handle, Path), 0);
            }
            // Files come, are renamed and go: nothing else happens in the folder.
            std::ofstream(Path + "/a.txt") << "x";
            std::filesystem::rename(Path + "/a.txt", Path + "/b.txt");
            std::filesystem::remove(Path + "/b.txt");
            EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), C.FilesFire ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
            EXPECT_TRUE(FindNextChangeNotification(Handle));
            EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), WAIT_TIMEOUT);
            // A folder comes after the files: it is seen, however many file events came first.
            for (int I = 0; I < 50; ++I) std::ofstream(Path + "/f" + std::to_string(I)) << "x";
            std::filesystem::create_directory(Path + "/sub");
            EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), WAIT_OBJECT_0);
            EXPECT_TRUE(FindNextChangeNotification(Handle));
            std::filesystem::remove(Path + "/sub");
            EXPECT_EQ(WaitForMultipleObjects(1, &Handle, 0), C.FoldersFire ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
            EXPECT_TRUE(FindCloseChangeNotification(Handle));
        }
}

TEST(NavChangeThread, AWatchOfFoldersWakesItsThreadForNoFile) {
    QTemporaryDir Dir;
    const std::string Path = Dir.path().toStdString();
    TRecorder Owner(NAVWM_CHANGENOTIFY);
    TChangeHandlerThreadPtr Thread(new TChangeHandlerThread(Owner.Wnd, NAVWM_CHANGENOTIFY));
    Thread->Start();
    int Slot = -1;
    ASSERT_TRUE(Thread->AddChangeHandler(Path, FILE_NOTIFY_CHANGE_DIR_NAME, Slot, false));
    for (int I = 0; I < 20; ++I) std::ofstream(Path + "/f" + std::to_string(I)) << "x";
    std::filesystem::create_directory(Path + "/sub");
    ASSERT_TRUE(PumpUntil([&] { return !Owner.Got.empty(); }));
    // The worker took every file event with the folder's; a notice per file would still come.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(Owner.Got.size(), 1u);
}

namespace {

// A worker that takes its time to end after it has left its loop, and tells whether it had
// ended when the freeing reached its own part of the object.
class TSlowEndingThread : public TChangeHandlerThread {
public:
    TSlowEndingThread(std::atomic<int>& EndedAtFree, TSimpleEvent& Never)
        : TChangeHandlerThread(0, NAVWM_CHANGENOTIFY), FEndedAtFree(EndedAtFree), FNever(Never) {}

protected:
    ~TSlowEndingThread() override { FEndedAtFree = Finished() ? 1 : 0; }
    void DoTerminate() override {
        FNever.WaitFor(100); // the end takes 100 ms
        TChangeHandlerThread::DoTerminate();
    }

private:
    std::atomic<int>& FEndedAtFree;
    TSimpleEvent& FNever;
};

} // namespace

TEST(NavChangeThread, FreeingWaitsForTheWorkersEndBeforeAnyMemberGoes) {
    QTemporaryDir Dir;
    std::atomic<int> EndedAtFree{-1};
    TSimpleEvent Never;
    auto* Thread = new TSlowEndingThread(EndedAtFree, Never);
    Thread->Start();
    int Slot = -1;
    ASSERT_TRUE(Thread->AddChangeHandler(Dir.path().toStdString(), FILE_NOTIFY_CHANGE_FILE_NAME, Slot, false));
    std::ofstream(Dir.path().toStdString() + "/busy.txt") << "x";
    TChangeHandlerThread::Free(Thread, 10000);
    EXPECT_EQ(EndedAtFree, 1);
}

TEST(NavChangeThread, AWatchSetFollowsTheFoldersAddedToItUpToTheLimit) {
    QTemporaryDir Dir;
    const std::string A = Dir.path().toStdString() + "/a", B = Dir.path().toStdString() + "/b";
    std::filesystem::create_directory(A);
    std::filesystem::create_directory(B);
    const TChangeHandle Set = FindFirstChangeNotificationSet(FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(Set, INVALID_CHANGE_HANDLE);
    EXPECT_EQ(AddChangeNotificationFolder(Set, A), 0);
    EXPECT_EQ(AddChangeNotificationFolder(Set, Dir.path().toStdString() + "/missing"), ENOENT);
    std::filesystem::create_directory(B + "/unwatched");
    EXPECT_EQ(WaitForMultipleObjects(1, &Set, 0), WAIT_TIMEOUT);
    std::filesystem::create_directory(A + "/seen");
    EXPECT_EQ(WaitForMultipleObjects(1, &Set, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindNextChangeNotification(Set));
    // A watched folder that goes away leaves the set usable.
    std::filesystem::remove_all(A);
    EXPECT_TRUE(FindNextChangeNotification(Set));
    RemoveChangeNotificationFolder(Set, A);
    // At the limit of watches the set refuses with ENOSPC, as at the system's limit.
    SetChangeNotificationWatchLimit(1);
    EXPECT_EQ(ChangeNotificationWatchLimit(), 1);
    EXPECT_EQ(AddChangeNotificationFolder(Set, B), 0);
    EXPECT_EQ(AddChangeNotificationFolder(Set, Dir.path().toStdString()), ENOSPC);
    RemoveChangeNotificationFolder(Set, B);
    EXPECT_EQ(AddChangeNotificationFolder(Set, Dir.path().toStdString()), 0);
    SetChangeNotificationWatchLimit(0);
    EXPECT_TRUE(FindCloseChangeNotification(Set));
}

namespace {

std::vector<std::pair<int, WPARAM>> GRelayCalls;

void FirstHandler(void* Control, TMessage& M) {
    GRelayCalls.push_back({*static_cast<int*>(Control), M.WParam});
    throw Exception("first failed");
}

void SecondHandler(void* Control, TMessage& M) { GRelayCalls.push_back({*static_cast<int*>(Control), M.WParam}); }

} // namespace

TEST(NavChangeThread, DeviceRelayCallsEveryRegisteredControl) {
    auto* Relay = TNavDeviceChangeHandler::Instance();
    EXPECT_EQ(Relay, TNavDeviceChangeHandler::Instance());
    int A = 1, B = 2;
    Relay->Register(FirstHandler, &A);
    Relay->Register(SecondHandler, &B);
    Relay->Unregister(SecondHandler, &A); // no such entry
    EXPECT_EQ(Relay->Count(), 2);
    std::vector<std::string> Reported;
    const auto Saved = ApplicationExceptionHandler;
    ApplicationExceptionHandler = [&](const std::exception& E) { Reported.push_back(E.what()); };
    GRelayCalls.clear();
    PostMessage(Relay->Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_TRUE(PumpUntil([] { return GRelayCalls.size() == 2; }));
    EXPECT_EQ(GRelayCalls, (std::vector<std::pair<int, WPARAM>>{{1, DBT_DEVICEARRIVAL}, {2, DBT_DEVICEARRIVAL}}));
    EXPECT_EQ(Reported, (std::vector<std::string>{"first failed"}));
    Relay->Unregister(FirstHandler, &A);
    Relay->Unregister(SecondHandler, &B);
    EXPECT_EQ(Relay->Count(), 0);
    ApplicationExceptionHandler = Saved;
    TNavDeviceChangeHandler::FreeInstance();
}
