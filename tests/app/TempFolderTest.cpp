#include "app/TempFolder.h"

#include "AppTestSupport.h"
#include "../support/ChildProcess.h"
#include "rtl/FileUtils.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Each running copy writes into Temp/<pid>, made private; the folders of copies that are gone
// go, those of running copies and anything else stay.
TEST_F(TempFolder, EachCopyHasAPrivateFolderAndTheFoldersOfEndedCopiesGo) {
    const std::string Ended = std::to_string(EndedProcess());
    const std::string Running = std::to_string(::getppid());
    const std::string Own = std::to_string(::getpid());
    for (const std::string& Name : {Ended, Running, Own, std::string("notes")}) {
        MakeFolder("Temp/" + Name);
        WriteBytes(Path("Temp/" + Name + "/a@1.jpg"), "x");
    }
    const std::string Folder = MakeOwnTempFolder(Path("Temp/"));
    EXPECT_EQ(Folder, Path("Temp/" + Own + "/"));
    struct stat St {};
    ASSERT_EQ(::lstat(Folder.c_str(), &St), 0);
    EXPECT_TRUE(S_ISDIR(St.st_mode));
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    // The earlier folder of this process's id went with what it held.
    EXPECT_FALSE(Exists("Temp/" + Own + "/a@1.jpg"));
    EXPECT_FALSE(Exists("Temp/" + Ended));
    EXPECT_TRUE(Exists("Temp/" + Running + "/a@1.jpg"));
    EXPECT_TRUE(Exists("Temp/notes/a@1.jpg"));

    WriteBytes(Folder + "b@1.jpg", "x");
    RemoveOwnTempFolder(Folder);
    EXPECT_FALSE(Exists("Temp/" + Own));
    EXPECT_TRUE(Exists("Temp/" + Running));
    RemoveOwnTempFolder("");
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
