#include "app/TempFolder.h"

#include "AppTestSupport.h"
#include "../support/ChildProcess.h"
#include "../support/PidNamespaceChild.h"
#include "rtl/FileUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class TempFolder : public ::testing::Test {
protected:
    std::string Path(const std::string& Name) const { return Dir.path().toStdString() + "/" + Name; }
    void MakeFolder(const std::string& Name) const { ASSERT_TRUE(QDir().mkpath(Dir.filePath(QString::fromStdString(Name)))); }
    void Link(const std::string& Target, const std::string& Name) const {
        ASSERT_EQ(::symlink(Target.c_str(), Path(Name).c_str()), 0);
    }
    bool Exists(const std::string& Name) const {
        struct stat St;
        return ::lstat(Path(Name).c_str(), &St) == 0;
    }

    QTemporaryDir Dir;
};

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t Child = ::fork();
    if (Child == 0) ::_exit(0);
    EXPECT_TRUE(ChildProcess::Wait(Child).Succeeded());
    return Child;
}

TEST_F(TempFolder, OnlyRegularFilesDirectlyInsideAreDeleted) {
    MakeFolder("Temp/sub");
    MakeFolder("work");
    MakeFolder("outside");
    for (const char* Name : {"Temp/a@1.jpg", "Temp/b@2.png", "Temp/.hidden", "Temp/sub/c.jpg", "work/a@1.jpg",
                             "outside/kept.jpg"})
        WriteBytes(Path(Name), "x");
    Link(Path("outside/kept.jpg"), "Temp/link@1.jpg");
    Link(Path("outside"), "Temp/folder-link");
    const std::string Before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Path("work")));
    DeleteTempFiles(Path("Temp/"));
    EXPECT_EQ(GetCurrentDir(), Path("work"));
    ASSERT_TRUE(SetCurrentDir(Before));
    const std::pair<const char*, bool> Kept[] = {
        {"Temp/a@1.jpg", false},    {"Temp/b@2.png", false},    {"Temp/.hidden", true},
        {"Temp/sub/c.jpg", true},   {"Temp/link@1.jpg", true},  {"Temp/folder-link", true},
        {"outside/kept.jpg", true}, {"work/a@1.jpg", true},
    };
    for (const auto& [Name, Stays] : Kept) EXPECT_EQ(Exists(Name), Stays) << Name;
    DeleteTempFiles(Path("NoSuchFolder/"));
}

// A Temp that is a symbolic link is not emptied, with or without a trailing "/".
TEST_F(TempFolder, ATempThatIsALinkIsNotEmptied) {
    MakeFolder("elsewhere");
    WriteBytes(Path("elsewhere/precious.jpg"), "x");
    Link(Path("elsewhere"), "Temp");
    for (const std::string& Name : {Path("Temp"), Path("Temp/")}) {
        DeleteTempFiles(Name);
        EXPECT_TRUE(Exists("elsewhere/precious.jpg")) << Name;
        EXPECT_EQ(MakeOwnTempFolder(Name), "") << Name;
    }
}

// A lock file held as a running copy holds its own (another open file of it, so that even this
// process's own look at it finds it taken).
class THeldLock {
public:
    explicit THeldLock(const std::string& Path) : FFd(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(FFd, LOCK_EX | LOCK_NB), 0) << Path;
    }
    ~THeldLock() { ::close(FFd); }
    THeldLock(const THeldLock&) = delete;
    THeldLock& operator=(const THeldLock&) = delete;

private:
    int FFd;
};

// Each running copy writes into Temp/<pid>, made private; the folders of copies that are gone (no
// lock file, or a free one) go, those of running copies (their lock held) and anything else stay.
TEST_F(TempFolder, EachCopyHasAPrivateFolderAndTheFoldersOfEndedCopiesGo) {
    const std::string Ended = std::to_string(EndedProcess());
    const std::string Unlocked = "41-2";
    const std::string Running = "42";
    const std::string Own = std::to_string(::getpid());
    for (const std::string& Name : {Ended, Unlocked, Running, Own, std::string("notes")}) {
        MakeFolder("Temp/" + Name);
        WriteBytes(Path("Temp/" + Name + "/a@1.jpg"), "x");
    }
    WriteBytes(Path("Temp/" + Ended + ".lock"), "");
    WriteBytes(Path("Temp/43.lock"), "");
    const THeldLock Live(Path("Temp/" + Running + ".lock"));
    const std::string Folder = MakeOwnTempFolder(Path("Temp/"));
    EXPECT_EQ(Folder, Path("Temp/" + Own + "/"));
    struct stat St {};
    ASSERT_EQ(::lstat(Folder.c_str(), &St), 0);
    EXPECT_TRUE(S_ISDIR(St.st_mode));
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    EXPECT_TRUE(Exists("Temp/" + Own + ".lock"));
    // The earlier folder of this process's id, left without a lock, went with what it held.
    EXPECT_FALSE(Exists("Temp/" + Own + "/a@1.jpg"));
    for (const std::string& Gone : {Ended, Ended + ".lock", Unlocked, std::string("43.lock")})
        EXPECT_FALSE(Exists("Temp/" + Gone)) << Gone;
    EXPECT_TRUE(Exists("Temp/" + Running + "/a@1.jpg"));
    EXPECT_TRUE(Exists("Temp/notes/a@1.jpg"));

    // A second copy of this id (as in another PID namespace) takes a name of its own beside it.
    const std::string Second = MakeOwnTempFolder(Path("Temp/"));
    EXPECT_EQ(Second, Path("Temp/" + Own + "-1/"));
    EXPECT_TRUE(Exists("Temp/" + Own));
    RemoveOwnTempFolder(Second);

    WriteBytes(Folder + "b@1.jpg", "x");
    RemoveOwnTempFolder(Folder);
    EXPECT_FALSE(Exists("Temp/" + Own));
    EXPECT_FALSE(Exists("Temp/" + Own + ".lock"));
    EXPECT_TRUE(Exists("Temp/" + Running));
    RemoveOwnTempFolder("");
}

// A copy running in another PID namespace, where this process's id names no process, leaves this
// live copy's folder alone.
TEST_F(TempFolder, ALiveCopysFolderStaysForACopyInAnotherPidNamespace) {
    if (!PidNamespaceChild::Available()) GTEST_SKIP() << "\"unshare --pid --fork --mount-proc\" cannot run here";
    MakeFolder("Temp");
    const std::string Folder = MakeOwnTempFolder(Path("Temp"));
    ASSERT_NE(Folder, "");
    WriteBytes(Folder + "step@1.jpg", "x");
    EXPECT_TRUE(PidNamespaceChild::Run("TempFolderChild.DISABLED_StartsAndEnds",
                                       {"LUMIVEX_TEST_TEMP=" + Path("Temp")})
                    .Succeeded());
    EXPECT_EQ(ReadBytes(Folder + "step@1.jpg"), "x");
    RemoveOwnTempFolder(Folder);
}

// The other copy of the test above: it makes its folder in the Temp it is given, and removes it.
TEST(TempFolderChild, DISABLED_StartsAndEnds) {
    const char* Temp = std::getenv("LUMIVEX_TEST_TEMP");
    ASSERT_TRUE(Temp);
    const std::string Folder = MakeOwnTempFolder(Temp);
    ASSERT_NE(Folder, "");
    RemoveOwnTempFolder(Folder);
}

// A folder of an ended copy's id that is a link is not followed.
TEST_F(TempFolder, ALinkNamedLikeAnEndedCopysFolderIsNotFollowed) {
    MakeFolder("Temp");
    MakeFolder("elsewhere");
    WriteBytes(Path("elsewhere/precious.jpg"), "x");
    const std::string Ended = std::to_string(EndedProcess());
    Link(Path("elsewhere"), "Temp/" + Ended);
    EXPECT_NE(MakeOwnTempFolder(Path("Temp")), "");
    EXPECT_TRUE(Exists("elsewhere/precious.jpg"));
}

TEST_F(TempFolder, NoFolderWhereTempIsAFileOrMissing) {
    WriteBytes(Path("Temp"), "in the way");
    EXPECT_EQ(MakeOwnTempFolder(Path("Temp/")), "");
    EXPECT_EQ(MakeOwnTempFolder(Path("Missing/")), "");
    EXPECT_EQ(ReadBytes(Path("Temp")), "in the way");
}

}  // namespace
