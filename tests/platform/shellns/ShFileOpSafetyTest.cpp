// File operations under hostile and unlucky conditions: copies by another user, a kill in the
// middle of a folder copy, very deep trees, files that change during a move, mounts below an
// item, relative items.
#include "ShTestHome.h"
#include "../../support/SystemTestSupport.h"

#include "platform/shellns/ShFileOperation.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ShFileOpSafetyTest {

namespace fs = std::filesystem;

// ChildProcess::ChildMayNotStartThreads once the idle threads that an earlier test's work left in
// Qt's global pool have ended: they count as the program's own threads for half a minute.
bool ChildMayNotStartThreadsNow() {
    QThreadPool::globalInstance()->waitForDone();
    return ChildProcess::ChildMayNotStartThreads();
}

// Runs the operation on a thread of its own, as a worker would (no progress dialog).
TShFileOpResult RunOffGuiThread(const TShFileOperation& Op) {
    TShFileOpResult R;
    std::thread([&] { R = ShRunFileOperation(Op); }).join();
    return R;
}

// Reads the first event of an inotify descriptor (blocking); its name.
std::string NextEventName(int Notify) {
    alignas(inotify_event) char Buffer[4096];
    const ssize_t N = ::read(Notify, Buffer, sizeof Buffer);
    if (N < static_cast<ssize_t>(sizeof(inotify_event))) return {};
    const auto* Event = reinterpret_cast<const inotify_event*>(Buffer);
    return Event->len ? std::string(Event->name) : std::string();
}

// Makes a chain of Depth folders "d" below Root, a file at the bottom; the bottom folder's path.
void MakeDeepChain(const std::string& Root, int Depth) {
    int Fd = ::open(Root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int I = 0; I < Depth && Fd >= 0; ++I) {
        ::mkdirat(Fd, "d", 0755);
        const int Next = ::openat(Fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(Fd);
        Fd = Next;
    }
    ASSERT_GE(Fd, 0);
    const int File = ::openat(Fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(File, "deep", 4), 4);
    ::close(File);
    ::close(Fd);
}

// The contents of the file at the bottom of such a chain, or "" when the chain is shorter.
std::string ReadDeepChain(const std::string& Root, int Depth) {
    int Fd = ::open(Root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int I = 0; I < Depth && Fd >= 0; ++I) {
        const int Next = ::openat(Fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(Fd);
        Fd = Next;
    }
    if (Fd < 0) return {};
    char Text[16] = {};
    const int File = ::openat(Fd, "bottom.txt", O_RDONLY);
    const ssize_t N = File >= 0 ? ::read(File, Text, sizeof Text) : -1;
    if (File >= 0) ::close(File);
    ::close(Fd);
    return N > 0 ? std::string(Text, static_cast<size_t>(N)) : std::string();
}

// The soft limit of open files lowered for the test.
class TOpenFilesLimit {
public:
    explicit TOpenFilesLimit(rlim_t Limit) {
        ::getrlimit(RLIMIT_NOFILE, &FOld);
        struct rlimit New = FOld;
        New.rlim_cur = std::min<rlim_t>(Limit, FOld.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &New);
    }
    ~TOpenFilesLimit() { ::setrlimit(RLIMIT_NOFILE, &FOld); }

private:
    struct rlimit FOld {};
};

TEST(ShFileOpSafety, CopyBySomeoneElseDropsSetIdBits) {
    SKIP_UNLESS_ROOT();
    TShTestFolder T;
    Write(T / "tool", "#!/bin/sh\n");
    Write(T / "tools/inner", "#!/bin/sh\n");
    for (const char* Name : {"tool", "tools/inner"}) {
        ASSERT_EQ(::chown((T / Name).c_str(), OtherUid + 1, OtherGid + 1), 0);
        ASSERT_EQ(::chmod((T / Name).c_str(), 06755), 0);
    }
    T.MakeFolder("mine");
    ASSERT_EQ(::chown((T / "mine").c_str(), OtherUid, OtherGid), 0);
    ASSERT_EQ(::chmod(GTestHome.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(T.Path().c_str(), 0755), 0);
    if (ChildMayNotStartThreadsNow())
        GTEST_SKIP() << "the thread check ends a forked child that starts a thread once this program has threads";
    EXPECT_TRUE(RunAsUser(OtherUid, OtherGid, [&] {
                    ::umask(022);
                    const auto R = RunOffGuiThread({TShFileOpKind::Copy, {T / "tool", T / "tools"}, T / "mine"});
                    return R.Result == S_OK ? 0 : 1;
                }).Succeeded());
    for (const char* Name : {"mine/tool", "mine/tools/inner"}) {
        struct stat St {};
        ASSERT_EQ(::lstat((T / Name).c_str(), &St), 0) << Name;
        EXPECT_EQ(St.st_uid, OtherUid) << Name;
        EXPECT_EQ(St.st_mode & 07777, 0755u) << Name;
    }
}

TEST(ShFileOpSafety, KilledFolderCopyLeavesNoFolderUnderTheFinalName) {
    TShTestFolder T;
    for (int I = 0; I < 200; ++I) Write(T / ("album/" + std::to_string(I) + ".jpg"), std::string(4096, 'x'));
    T.MakeFolder("dest");
    if (ChildMayNotStartThreadsNow())
        GTEST_SKIP() << "the thread check ends a forked child that starts a thread once this program has threads";
    const int Notify = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(Notify, (T / "dest").c_str(), IN_CREATE), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        const auto R = RunOffGuiThread({TShFileOpKind::Copy, {T / "album"}, T / "dest"});
        ::_exit(R.Result == S_OK ? 0 : 1);
    }
    // The copy has begun once a name shows in the destination; a child that ends first says how.
    const bool Began = ChildProcess::WaitFor(Notify, Child, ChildProcess::NowMs() + ChildProcess::LimitSeconds * 1000LL) ==
                       ChildProcess::Readable;
    const std::string First = Began ? NextEventName(Notify) : std::string();
    ::kill(Child, SIGKILL);
    const ChildProcess::TEnd End = ChildProcess::Wait(Child);
    ::close(Notify);
    ASSERT_TRUE(Began) << "the copy in the child process never began; the child " << End.Words();
    EXPECT_FALSE(First.empty());
    EXPECT_FALSE(fs::exists(T / "dest/album"));
    for (const auto& E : fs::directory_iterator(T / "dest"))
        EXPECT_EQ(E.path().filename().string()[0], '.') << E.path();
}

TEST(ShFileOpSafety, DeepTreesCopyAndGoWithinTheOpenFilesLimit) {
    constexpr int Depth = 1500;
    // Thousands of folders are made and removed: in memory where the system offers it.
    std::string Folder = "/dev/shm/lumivex-deep-XXXXXX";
    if (!::mkdtemp(Folder.data())) Folder.clear();
    TShTestFolder T;
    const std::string Root = Folder.empty() ? T.Path() : Folder;
    fs::create_directories(Root + "/deep");
    fs::create_directories(Root + "/dest");
    MakeDeepChain(Root + "/deep", Depth);
    {
        const TOpenFilesLimit Limit(1024);
        const auto Copied = RunOffGuiThread({TShFileOpKind::Copy, {Root + "/deep"}, Root + "/dest"});
        EXPECT_EQ(Copied.Result, S_OK);
        EXPECT_EQ(ReadDeepChain(Root + "/dest/deep", Depth), "deep");
        const auto Deleted = RunOffGuiThread({TShFileOpKind::Delete, {Root + "/deep", Root + "/dest/deep"}, {}});
        EXPECT_EQ(Deleted.Result, S_OK);
    }
    EXPECT_FALSE(fs::exists(Root + "/deep"));
    EXPECT_FALSE(fs::exists(Root + "/dest/deep"));
    if (!Folder.empty()) fs::remove_all(Folder);
}

TEST(ShFileOpSafety, MountBelowAnItemIsNeverEntered) {
    SKIP_UNLESS_ROOT();
    TShTestFolder T;
    Write(T / "album/a.jpg", "a");
    const TTmpfsMount Volume(T / "album");
    if (!Volume.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    Write(Volume.Path() + "/on-the-volume.jpg", "keep");
    T.MakeFolder("dest");
    for (const TShFileOpKind Kind : {TShFileOpKind::Delete, TShFileOpKind::Copy}) {
        const auto R = ShRunFileOperation({Kind, {T / "album"}, T / "dest"});
        EXPECT_EQ(R.Result, SH_E_MOUNTBELOW);
        EXPECT_FALSE(ShellErrorText(R.Result).empty());
        EXPECT_EQ(Slurp(Volume.Path() + "/on-the-volume.jpg"), "keep");
        EXPECT_EQ(Slurp(T / "album/a.jpg"), "a");
        EXPECT_TRUE(fs::is_empty(T / "dest"));
    }
    // Deleting the mount point itself would empty the volume.
    EXPECT_EQ(ShRunFileOperation({TShFileOpKind::Delete, {Volume.Path()}, {}}).Result, SH_E_MOUNTBELOW);
    EXPECT_EQ(Slurp(Volume.Path() + "/on-the-volume.jpg"), "keep");
}

TEST(ShFileOpSafety, MoveAcrossFileSystemsKeepsWhatChangedDuringTheCopy) {
    SKIP_UNLESS_ROOT();
    TShTestFolder T;
    const TTmpfsMount Volume(T.Path());
    if (!Volume.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string Album = Volume.Path() + "/album";
    Write(Album + "/big.raw", std::string(8 << 20, 'r'));
    Write(Album + "/small.jpg", "s");
    T.MakeFolder("dest");
    const int Notify = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(Notify, (Album + "/big.raw").c_str(), IN_OPEN), 0);
    TShFileOpResult R;
    std::thread Mover([&] { R = ShRunFileOperation({TShFileOpKind::Move, {Album}, T / "dest"}); });
    NextEventName(Notify); // the copy reads the folder's names before it opens a file
    std::ofstream(Album + "/late.jpg") << "written during the move";
    Mover.join();
    ::close(Notify);
    EXPECT_EQ(R.Result, SH_E_SOURCECHANGED);
    EXPECT_EQ(R.Made, std::vector<std::string>{T / "dest/album"});
    EXPECT_EQ(Slurp(Album + "/late.jpg"), "written during the move");
    EXPECT_FALSE(fs::exists(Album + "/big.raw"));
    EXPECT_EQ(Slurp(T / "dest/album/small.jpg"), "s");
}

TEST(ShFileOpSafety, RelativeItemsAreRefused) {
    TShTestFolder T;
    Write(T / "here.jpg", "h");
    T.MakeFolder("dest");
    const fs::path Old = fs::current_path();
    fs::current_path(T.Path());
    const auto Copied = RunOffGuiThread({TShFileOpKind::Copy, {"here.jpg"}, T / "dest"});
    const auto Deleted = RunOffGuiThread({TShFileOpKind::Delete, {"here.jpg"}, {}});
    const auto IntoRelative = RunOffGuiThread({TShFileOpKind::Copy, {T / "here.jpg"}, "dest"});
    fs::current_path(Old);
    EXPECT_EQ(Copied.Result, HResultFromErrno(EINVAL));
    EXPECT_EQ(Deleted.Result, HResultFromErrno(EINVAL));
    EXPECT_EQ(IntoRelative.Result, HResultFromErrno(EINVAL));
    EXPECT_TRUE(fs::exists(T / "here.jpg"));
    EXPECT_TRUE(fs::is_empty(T / "dest"));
}

} // namespace ShFileOpSafetyTest
