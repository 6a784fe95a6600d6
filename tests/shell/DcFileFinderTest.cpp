/*
 * Runs the file finder over small folder trees built on disk and compares the paths it reports.
 * Each call of Next advances the walk to the next hit; between calls the finder is paused with its
 * search open and the parent folders on a stack, and after Next returns false a further call
 * starts again. The tests cover the filters, leaving a folder early, links and loops, folders that
 * cannot be read or that vanish, and releasing the open searches. Directory order is up to the
 * file system, so results are sorted or collected in sets wherever more than one order is
 * possible.
 */
#include "shell/DcFileFinder.h"

#include "../support/ChildProcess.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Gives each test its own folder and removes it afterwards. Paths are compared relative to that
// folder, so the expected lists do not depend on where the temporary directory is.
class DcFileFinderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time apart. The
        // folder is removed first in case an earlier process with the same id left one behind.
        Root = fs::temp_directory_path() / ("dcfinder-" + std::to_string(getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Root);
        fs::create_directories(Root);
        // The closing slash makes Rel cut off the separator too, and keeps a sibling whose name
        // merely begins like the root from matching.
        RootPath = Root.string() + "/";
    }
    void TearDown() override {
        std::error_code Ec;
        // A folder without permissions could not be emptied by an ordinary user. The iterator
        // enters a folder when it advances, after the loop body has run, so each folder is opened
        // up just before it is entered.
        for (const auto& Entry : fs::recursive_directory_iterator(Root, Ec))
            chmod(Entry.path().c_str(), 0755);
        fs::remove_all(Root, Ec);
    }
    void File(const std::string& Rel) {
        // Missing parent folders are created as well, so File("walk/a/b/c/1.jpg") builds the whole
        // chain.
        fs::create_directories((Root / Rel).parent_path());
        std::ofstream(Root / Rel) << "x";
    }
    void Dir(const std::string& Rel) { fs::create_directories(Root / Rel); }

    // Every hit of the walk, relative to the root, in the order found.
    Paths Walk(TDcWildFileFinder& F) {
        // Runs until Next returns false, which leaves the finder ready to begin a new walk. After
        // a pause it collects just the remaining hits.
        Paths Hits;
        while (F.Next())
            Hits.push_back(Rel(F.CurrentPath()));
        return Hits;
    }
    std::string Rel(const std::string& Path) const {
        // A path outside the root is returned whole, so a stray hit shows up in full in the
        // failure message. Hits from an empty search folder are already relative and pass through
        // unchanged.
        return Path.compare(0, RootPath.size(), RootPath) == 0 ? Path.substr(RootPath.size()) : Path;
    }
    static Paths Sorted(Paths P) {
        // Sorts by byte value: a dot comes before capitals and capitals before small letters,
        // hence ".hidden.jpg", "B.JPG", "a.jpg" in the expected lists.
        std::sort(P.begin(), P.end());
        return P;
    }

    fs::path Root;
    std::string RootPath;
};

// Works on the finder's own list through the reference it hands out. Clearing first means the
// patterns replace what was there.
void Fill(TDcAnsiStringVector& V, std::initializer_list<const char*> Patterns) {
    V.Clear();
    for (const char* P : Patterns)
        V.Add(P);
}

int OpenFdCount() {
    int N = 0;
    // The iterator's own descriptor is counted too. It adds the same one to each call, so counts
    // can be compared with each other but are not exact by themselves.
    for ([[maybe_unused]] const auto& E : fs::directory_iterator("/proc/self/fd"))
        ++N;
    return N;
}

// The tree has one entry for each property the filters test: a dot name for hidden, mode 0444 for
// read-only and a named pipe for system. The regular files count as archive and the pipe does not,
// so excluding archive leaves the pipe alone.
TEST_F(DcFileFinderTest, FiltersTable) {
    File("a.jpg");
    File("B.JPG");
    File("c.png");
    File(".hidden.jpg");
    File("ro.jpg");
    chmod((Root / "ro.jpg").c_str(), 0444);
    File("sub/d.jpg");
    File("sub/e.txt");
    Dir("sub2");
    ASSERT_EQ(mkfifo((Root / "pipe").c_str(), 0644), 0);

    const struct {
        std::initializer_list<const char*> Include, Exclude;
        TDcAttributeFilter Archive = afIgnore, Hidden = afIgnore, ReadOnly = afIgnore, System = afIgnore,
                           Compressed = afIgnore;
        bool Files = true, Folders = false, Recurse = true;
        Paths Expected;
    } Cases[] = {
        {{},
         {},
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         true,
         false,
         true,
         {".hidden.jpg", "B.JPG", "a.jpg", "c.png", "pipe", "ro.jpg", "sub/d.jpg", "sub/e.txt"}},
        {{"*.jpg"},
         {},
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         true,
         false,
         true,
         {".hidden.jpg", "B.JPG", "a.jpg", "ro.jpg", "sub/d.jpg"}},
        {{"*.jpg"}, {"*.JPG"}, afIgnore, afIgnore, afIgnore, afIgnore, afIgnore, true, false, true, {}},
        {{"*.jpg", "*.png"},
         {"*/sub/*"},
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         true,
         false,
         true,
         {".hidden.jpg", "B.JPG", "a.jpg", "c.png", "ro.jpg"}},
        {{"*.jpg"},
         {},
         afIgnore,
         afExclude,
         afIgnore,
         afIgnore,
         afIgnore,
         true,
         false,
         true,
         {"B.JPG", "a.jpg", "ro.jpg", "sub/d.jpg"}},
        {{}, {}, afIgnore, afInclude, afIgnore, afIgnore, afIgnore, true, false, true, {".hidden.jpg"}},
        {{}, {}, afIgnore, afIgnore, afInclude, afIgnore, afIgnore, true, false, true, {"ro.jpg"}},
        {{"*.jpg"},
         {},
         afIgnore,
         afIgnore,
         afExclude,
         afIgnore,
         afIgnore,
         true,
         false,
         true,
         {".hidden.jpg", "B.JPG", "a.jpg", "sub/d.jpg"}},
        {{}, {}, afIgnore, afIgnore, afIgnore, afInclude, afIgnore, true, false, true, {"pipe"}},
        {{}, {}, afExclude, afIgnore, afIgnore, afIgnore, afIgnore, true, false, true, {"pipe"}},
        {{"*.txt"}, {}, afInclude, afIgnore, afIgnore, afIgnore, afExclude, true, false, true, {"sub/e.txt"}},
        {{}, {}, afIgnore, afIgnore, afIgnore, afIgnore, afIgnore, false, true, true, {"sub/", "sub2/"}},
        {{"*/SUB/"}, {}, afIgnore, afIgnore, afIgnore, afIgnore, afIgnore, true, true, true, {"sub/"}},
        {{"*.jpg"},
         {},
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         afIgnore,
         true,
         false,
         false,
         {".hidden.jpg", "B.JPG", "a.jpg", "ro.jpg"}},
        {{}, {}, afIgnore, afIgnore, afIgnore, afIgnore, afIgnore, false, true, false, {"sub/", "sub2/"}},
        {{}, {}, afIgnore, afIgnore, afIgnore, afIgnore, afIgnore, false, false, true, {}},
    };
    int Row = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(Row++);
        // A new finder for each row, so no filter or walk state carries over.
        TDcWildFileFinder F(nullptr);
        F.SetSearchFolder(Root.string());
        Fill(F.IncludeFilters(), C.Include);
        Fill(F.ExcludeFilters(), C.Exclude);
        F.SetArchiveFilter(C.Archive);
        F.SetHiddenFilter(C.Hidden);
        F.SetReadOnlyFilter(C.ReadOnly);
        F.SetSystemFilter(C.System);
        F.SetCompressedFilter(C.Compressed);
        F.SetFileFilter(C.Files);
        F.SetFolderFilter(C.Folders);
        F.SetRecurse(C.Recurse);
        EXPECT_EQ(Sorted(Walk(F)), C.Expected);
    }
}

TEST_F(DcFileFinderTest, DefaultsAndSearchFolderForms) {
    TDcWildFileFinder F(nullptr);
    EXPECT_EQ(F.WildChar(), '*');
    EXPECT_EQ(F.MaskChar(), '?');
    EXPECT_TRUE(F.FileFilter());
    EXPECT_FALSE(F.FolderFilter());
    EXPECT_FALSE(F.Recurse());
    EXPECT_EQ(F.FindHandle(), TDcCustomFileFinder::InvalidHandle);
    EXPECT_TRUE(F.IncludeFilters().IsEmpty());
    // The search folder is stored with slashes and one closing slash. The empty string stays
    // empty, since turning it into "/" would make the current directory mean the root.
    const std::pair<const char*, const char*> Forms[] = {
        {"/pics", "/pics/"}, {"/pics/", "/pics/"}, {"", ""}, {"\\", "/"}, {"/", "/"}};
    for (const auto& [In, Out] : Forms) {
        F.SetSearchFolder(In);
        EXPECT_EQ(F.SearchFolder(), Out);
    }
    TDcAnsiStringVector Patterns;
    Patterns.Add("*.gif");
    F.SetIncludeFilters(&Patterns);
    // Added after the list was handed over; the finder's count stays 1 because it took a copy.
    Patterns.Add("*.bmp");
    EXPECT_EQ(F.IncludeFilters().Count(), 1);
    TDcAnsiStringCardinalVector Pairs;
    // The pair vector uses a different item handler, so it cannot be assigned to a list of
    // patterns.
    EXPECT_THROW(F.SetExcludeFilters(&Pairs), EDcContainerError);
}

TEST_F(DcFileFinderTest, EmptySearchFolderWalksTheCurrentDirectory) {
    File("here.jpg");
    const std::string Saved = fs::current_path();
    // The current directory belongs to the whole process. It is set back before the check and
    // before TearDown removes the folder it points to.
    fs::current_path(Root);
    TDcWildFileFinder F(nullptr);
    Fill(F.IncludeFilters(), {"*.jpg"});
    const Paths Hits = Walk(F);
    fs::current_path(Saved);
    EXPECT_EQ(Hits, Paths{"here.jpg"});
}

TEST_F(DcFileFinderTest, FolderIsReportedBeforeItsContentsAndTheWalkRestartsWhenExhausted) {
    File("only/x.jpg");
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    F.SetFolderFilter(true);
    // Compared unsorted on purpose: with one folder holding one file, the order is fixed by the
    // finder and not by the file system.
    EXPECT_EQ(Walk(F), (Paths{"only/", "only/x.jpg"}));
    EXPECT_EQ(F.FindHandle(), TDcCustomFileFinder::InvalidHandle);
    EXPECT_TRUE(F.FolderStack().IsEmpty());
    EXPECT_EQ(Walk(F), (Paths{"only/", "only/x.jpg"}));
}

// PopFolder gives up the rest of the current folder and goes on in its parent. Since top.jpg and
// t/5.jpg may come before or after s/, the checks look at both halves of the walk together.
TEST_F(DcFileFinderTest, PauseAtAHitPopFolderAndResumeToTheEnd) {
    for (const char* Name :
         {"s/1.jpg", "s/2.jpg", "s/3.jpg", "s/4.jpg", "t/5.jpg", "top.jpg", "s/deep/6.jpg"})
        File(Name);
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    Fill(F.IncludeFilters(), {"*.jpg"});
    Paths Before;
    while (F.Next()) {
        Before.push_back(Rel(F.CurrentPath()));
        // Stops at a file directly in s/. For "s/deep/6.jpg" the search from position 2 finds
        // another slash, so a hit in the deeper folder does not end the loop.
        if (Before.back().rfind("s/", 0) == 0 && Before.back().find('/', 2) == std::string::npos) break;
    }
    ASSERT_FALSE(Before.empty());
    ASSERT_EQ(Before.back().substr(0, 2), "s/");
    const std::string Hit = Before.back();
    EXPECT_EQ(F.GetFileName(), Hit.substr(2));
    // The stack holds the folders waiting above the current one: here the root, not s/ itself.
    EXPECT_EQ(F.FolderStack().Count(), 1);
    EXPECT_TRUE(F.PopFolder());
    EXPECT_EQ(F.SearchFolder(), RootPath);
    const Paths After = Walk(F);
    for (const auto& P : After)
        EXPECT_NE(P.substr(0, 2), "s/") << P;
    std::set<std::string> All(Before.begin(), Before.end());
    All.insert(After.begin(), After.end());
    EXPECT_TRUE(All.count("top.jpg"));
    EXPECT_TRUE(All.count("t/5.jpg"));
    // The walk stopped at the first file directly in s/, so the other three were skipped.
    EXPECT_EQ(std::count_if(All.begin(), All.end(),
                            [](const std::string& P) {
                                return P.rfind("s/", 0) == 0 && P.find('/', 2) == std::string::npos;
                            }),
              1);
    // The set drops duplicates, so equal sizes prove that no path was reported both before and
    // after the pop.
    EXPECT_EQ(All.size(), Before.size() + After.size());
}

TEST_F(DcFileFinderTest, PopFolderOnTheTopFolderEndsTheWalk) {
    File("a.jpg");
    File("b.jpg");
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    ASSERT_TRUE(F.Next());
    // With no parent to return to, PopFolder returns false and closes the search. The next walk
    // begins afresh, so it also finds the file already reported.
    EXPECT_FALSE(F.PopFolder());
    EXPECT_EQ(F.FindHandle(), TDcCustomFileFinder::InvalidHandle);
    EXPECT_EQ(Sorted(Walk(F)), (Paths{"a.jpg", "b.jpg"}));
}

TEST_F(DcFileFinderTest, ProgressFiresForEveryEntryNotReported) {
    File("a");
    File("b");
    File("d/c");
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    F.SetFileFilter(false);
    int Progress = 0;
    F.OnProgress = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &F);
        ++Progress;
    };
    // Neither files nor folders are wanted, so a single call runs through the whole tree, firing
    // the event on the way, before it returns false.
    EXPECT_FALSE(F.Next());
    EXPECT_EQ(Progress, 8); // ".", "..", a, b, d in the root; ".", "..", c in d
}

// A link to a folder is reported like a folder, with a closing slash, but "link/f.jpg" must not
// appear. "real/loop" leads back to the root, so following it would go round in circles. The
// dangling link has nothing to lead to and is listed as a file.
TEST_F(DcFileFinderTest, SymlinkedFoldersAreReportedButNeverFollowed) {
    File("real/f.jpg");
    fs::create_directory_symlink("..", Root / "real/loop");
    fs::create_directory_symlink(Root / "real", Root / "link");
    fs::create_symlink("missing", Root / "dangling.jpg");
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    F.SetFolderFilter(true);
    EXPECT_EQ(Sorted(Walk(F)), (Paths{"dangling.jpg", "link/", "real/", "real/f.jpg", "real/loop/"}));
}

TEST_F(DcFileFinderTest, BindMountLoopIsNotEnteredAgain) {
    File("a/f.jpg");
    Dir("a/m");
    // Mounts the folder a on a folder inside itself, which is a loop without any symbolic link.
    // Mounting needs privileges, so the test is skipped where it is refused.
    if (mount((Root / "a").c_str(), (Root / "a/m").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mounts are not allowed here";
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    F.SetFolderFilter(true);
    const Paths Hits = Sorted(Walk(F));
    // Undone before the check and before TearDown, whose removal would otherwise reach the files
    // of a through the mount. MNT_DETACH detaches it even if something still uses it.
    umount2((Root / "a/m").c_str(), MNT_DETACH);
    EXPECT_EQ(Hits, (Paths{"a/", "a/f.jpg", "a/m/"}));
}

TEST_F(DcFileFinderTest, UnreadableFolderIsSkipped) {
    File("ok.jpg");
    File("locked/in.jpg");
    File("locked/inner/deep.jpg");
    File("after/z.jpg");
    chmod((Root / "locked").c_str(), 0);
    // Root reads every folder, so the walk runs in a child that has dropped to "nobody".
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        close(Pipe[0]);
        // The group is changed first, because after setuid the process no longer has the right to
        // do so. The exit codes 2 and 3 tell a failed drop of rights from a failed write.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        TDcWildFileFinder F(nullptr);
        F.SetSearchFolder(Root.string());
        F.SetRecurse(true);
        F.SetFolderFilter(true);
        std::string Out;
        while (F.Next())
            Out += Rel(F.CurrentPath()) + "\n";
        if (write(Pipe[1], Out.data(), Out.size()) != static_cast<ssize_t>(Out.size())) _exit(3);
        // _exit leaves without running the exit handlers and static destructors copied from the
        // parent, so the child does not act as a second test run.
        _exit(0);
    }
    // The parent must close its own copy of the write end, or reading would not see the end of the
    // data after the child has gone.
    close(Pipe[1]);
    // A child that hangs (a lock some other thread held at the fork) is ended after a while.
    std::string Out;
    const bool Ended = ChildProcess::ReadAll(Pipe[0], Out);
    close(Pipe[0]);
    const ChildProcess::TEnd End = ChildProcess::Wait(Child, Ended ? ChildProcess::LimitSeconds : 0);
    ASSERT_TRUE(Ended) << "the walk in the child did not end; it " << End.Words();
    ASSERT_TRUE(End.Succeeded());
    Paths Hits;
    // Each path was written with a line feed behind it, so the text is cut at those. The End
    // declared here is a position and hides the child's result of the same name.
    for (size_t Start = 0, End; (End = Out.find('\n', Start)) != std::string::npos; Start = End + 1)
        Hits.push_back(Out.substr(Start, End - Start));
    // The locked folder itself is reported, as its parent can be read, but nothing below it is,
    // and the rest of the tree is still walked.
    EXPECT_EQ(Sorted(Hits), (Paths{"after/", "after/z.jpg", "locked/", "ok.jpg"}));
}

TEST_F(DcFileFinderTest, FolderThatVanishesMidWalkIsSkipped) {
    File("gone/x.jpg");
    File("keep/y.jpg");
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder(Root.string());
    F.SetRecurse(true);
    F.SetFolderFilter(true);
    Paths Hits;
    while (F.Next()) {
        Hits.push_back(Rel(F.CurrentPath()));
        // The folder is reported before it is entered, so it is removed in exactly that gap and
        // the next call finds it missing.
        if (Hits.back() == "gone/") fs::remove_all(Root / "gone");
    }
    EXPECT_EQ(Sorted(Hits), (Paths{"gone/", "keep/", "keep/y.jpg"}));
}

TEST_F(DcFileFinderTest, ResetFromAnotherThreadWhilePausedLeavesNoOpenSearch) {
    File("walk/a/b/c/1.jpg");
    File("walk/a/b/c/2.jpg");
    File("other/o.jpg");
    // Counted before the finder exists, so later counts show what the finder holds open.
    const int FdsBefore = OpenFdCount();
    TDcWildFileFinder F(nullptr);
    F.SetSearchFolder((Root / "walk").string());
    F.SetRecurse(true);
    ASSERT_TRUE(F.Next());
    // The first hit lies in c, so walk, a and b are waiting on the stack.
    EXPECT_EQ(F.FolderStack().Count(), 3);
    EXPECT_GT(OpenFdCount(), FdsBefore);
    // Joined at once, so the two threads do not use the finder at the same time; the point is that
    // a search opened on one thread can be closed from another.
    std::thread([&] { F.SetSearchFolder((Root / "other").string()); }).join();
    EXPECT_EQ(F.FindHandle(), TDcCustomFileFinder::InvalidHandle);
    EXPECT_TRUE(F.FolderStack().IsEmpty());
    EXPECT_EQ(OpenFdCount(), FdsBefore);
    EXPECT_EQ(Walk(F), Paths{"other/o.jpg"});
    // The previous walk ran to its end, so this starts a new one and pauses it at its hit. After
    // CloseAll the file is found again, because the walk starts over instead of resuming.
    ASSERT_TRUE(F.Next());
    std::thread([&] { F.CloseAll(); }).join();
    EXPECT_EQ(OpenFdCount(), FdsBefore);
    EXPECT_EQ(Walk(F), Paths{"other/o.jpg"});
}

TEST(DcFileFinderRoot, WalkOfTheRootLeavesOutVirtualFileSystems) {
    TDcWildFileFinder F(nullptr);
    // The backslash becomes "/", as in the forms above. Recurse is off by default, so just the top
    // level is listed and the test does not read the whole disk.
    F.SetSearchFolder("\\");
    F.SetFileFilter(false);
    F.SetFolderFilter(true);
    std::set<std::string> Hits;
    while (F.Next())
        Hits.insert(F.CurrentPath());
    EXPECT_TRUE(Hits.count("/usr/"));
    EXPECT_TRUE(Hits.count("/tmp/"));
    for (const char* Virtual : {"/proc/", "/sys/", "/dev/", "/run/"})
        EXPECT_FALSE(Hits.count(Virtual)) << Virtual;
}

} // namespace
