// Held folders: the sweep removes the folders no live run holds, and never one a run holds, also
// when a new run takes a folder's name while the sweep is at it.
#include "rtl/HeldFolders.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class THeldFoldersTest : public TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(Fd, 0);
    }
    void TearDown() override {
        HeldFolderSweepSeam = nullptr;
        for (const std::string& Folder : Mine) {
            fs::remove_all(Folder);
            ReleaseHeldFolder(Folder);
        }
        ::close(Fd);
        TTempFolderTest::TearDown();
    }

    // A folder held by this process, as a live run holds its own, with a file in it.
    std::string Hold(const std::string& Name) {
        std::string Folder;
        EXPECT_EQ(0, MakeHeldFolder(Fd, Dir, [&Name](int) { return Name; }, Folder));
        Mine.push_back(Folder);
        std::ofstream(Folder + "/step").put('x');
        return Folder;
    }
    // A folder of a run that ended: its lock file free, or none.
    void Leave(const std::string& Name, bool WithLock) {
        fs::create_directories(Path(Name) + "/inner");
        if (WithLock) std::ofstream(Path(Name) + ".lock").put('\n');
    }
    void Sweep() {
        const std::atomic<bool> Stop{false};
        RemoveUnheldFolders(
            Fd, [](const std::string& Name) { return Name.starts_with("run-"); },
            [this](const std::string& Name) { fs::remove_all(Path(Name)); }, Stop);
    }

    int Fd = -1;
    std::vector<std::string> Mine;
};

TEST_F(THeldFoldersTest, SweepRemovesTheFoldersOfEndedRunsOnly) {
    Hold("run-live");
    Leave("run-ended", true);
    Leave("run-nolock", false);
    std::ofstream(Path("run-gone.lock")).put('\n');
    Leave("other", true);
    Sweep();
    for (const char* Gone : {"run-ended", "run-ended.lock", "run-nolock", "run-nolock.lock", "run-gone.lock"})
        EXPECT_FALSE(fs::exists(Path(Gone))) << Gone;
    for (const char* Kept : {"run-live/step", "run-live.lock", "other/inner", "other.lock"})
        EXPECT_TRUE(fs::exists(Path(Kept))) << Kept;
}

// The ended run's lock file is found free; before the sweep removes, the name changes hands: the
// old lock file goes (as its run's release or another sweep takes it away) and a new run makes
// the folder anew under its own lock. The sweep holds a lock on a file no longer at the name.
TEST_F(THeldFoldersTest, SweepKeepsAFolderANewRunTookOnceTheLockWasFoundFree) {
    Leave("run-1", true);
    int Calls = 0;
    HeldFolderSweepSeam = [this, &Calls](const std::string& Name) {
        if (Calls++ > 0) return;
        EXPECT_EQ("run-1", Name);
        fs::remove_all(Path(Name));
        fs::remove(Path(Name) + ".lock");
        Hold(Name);
    };
    Sweep();
    EXPECT_EQ(1, Calls);
    EXPECT_TRUE(fs::exists(Path("run-1/step")));
    EXPECT_TRUE(fs::exists(Path("run-1.lock")));
    // The new run's folder is still held: a second sweep leaves it too.
    Sweep();
    EXPECT_TRUE(fs::exists(Path("run-1/step")));
}

}  // namespace
