// A move or rename run killed (SIGKILL) at random moments in a copy of this program, and the
// start of the next run: every file ends under its own full name or the one the run gave it,
// nothing is left hidden, and files of the user's shaped like the run's hidden names stay as
// they are. A circular rename (every file waits under a hidden name) and a move of files of the
// same name from another volume (partial copies) are each killed LUMIVEX_KILL_LOOPS times (6
// when unset).
#include "DistributeRunSupport.h"
#include "GoneProcess.h"

#include "collections/DistributeAside.h"
#include "collections/DistributeRecord.h"
#include "collections/DistributeRun.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace DistributeKillTest {

namespace fs = std::filesystem;

// The descriptor the killed run reports its progress on: a byte when it starts, one per file.
constexpr int ProgressFd = 3;

using namespace DistributeRunSupport;

// The run the killed copy does: operation, location and the listed files, a line each, in the
// file LUMIVEX_KILL_RUN; its records in LUMIVEX_KILL_HOME.
TEST(DistributeKillChild, DISABLED_Run) {
    const char* Spec = std::getenv("LUMIVEX_KILL_RUN");
    const char* Home = std::getenv("LUMIVEX_KILL_HOME");
    if (!Spec || !Home) GTEST_SKIP() << "started by DistributeKill only";
    setenv("LUMIVEX_HOME", Home, 1);
    std::ifstream In(Spec);
    std::string Op, Location, Path;
    std::getline(In, Op);
    std::getline(In, Location);
    std::vector<std::string> Paths;
    while (std::getline(In, Path)) Paths.push_back(Path);
    const TDistributeJob Job = PlanDistribution(Op[0], Location, Paths);
    const auto Report = [] { return ::write(ProgressFd, "-", 1) == 1; };
    ASSERT_TRUE(Report());
    const TDistributeOutcome Outcome = DistributeFiles(Job, [] { return false; }, [&](size_t) { Report(); });
    EXPECT_EQ(Outcome.Done, Paths.size());
}

struct KillFixture : RunFixture {
    std::mt19937 Random{std::random_device()()};
    const int Loops = std::getenv("LUMIVEX_KILL_LOOPS") ? std::atoi(std::getenv("LUMIVEX_KILL_LOOPS")) : 6;
    std::string Dead = std::to_string(GoneProcessId());

    KillFixture() { fs::create_directories(P("tmp")); }

    // Runs Op of Paths into Location in a copy of this program and kills it once it has reported
    // Progress bytes and then Until holds (it may end first).
    void RunKilled(char Op, const std::string& Location, const std::vector<std::string>& Paths, int Progress,
                   const std::function<bool()>& Until = nullptr) {
        std::ofstream(P("run.txt")) << Op << "\n" << Location << "\n";
        for (const std::string& Path : Paths) std::ofstream(P("run.txt"), std::ios::app) << Path << "\n";
        // Everything the child needs is made before the fork.
        std::string Self = fs::read_symlink("/proc/self/exe").string();
        std::vector<std::string> Env;
        for (char** E = environ; *E; ++E)
            if (std::strncmp(*E, "GTEST_", 6) != 0 && std::strncmp(*E, "TMPDIR=", 7) != 0) Env.emplace_back(*E);
        Env.push_back("LUMIVEX_KILL_RUN=" + P("run.txt"));
        Env.push_back("LUMIVEX_KILL_HOME=" + P("home"));
        Env.push_back("TMPDIR=" + P("tmp"));  // what the copy leaves when killed goes with the test
        std::vector<char*> EnvP;
        for (std::string& E : Env) EnvP.push_back(E.data());
        EnvP.push_back(nullptr);
        std::string Filter = "--gtest_filter=DistributeKillChild.DISABLED_Run", Disabled = "--gtest_also_run_disabled_tests";
        char* Argv[] = {Self.data(), Filter.data(), Disabled.data(), nullptr};
        int Pipe[2];
        ASSERT_EQ(::pipe2(Pipe, O_CLOEXEC), 0);
        const int Null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t Child = ::fork();
        if (Child == 0) {
            ::dup2(Pipe[1], ProgressFd);
            ::dup2(Null, 1);
            ::dup2(Null, 2);
            ::execve(Self.c_str(), Argv, EnvP.data());
            ::_exit(127);
        }
        ::close(Pipe[1]);
        ::close(Null);
        const long long Deadline = ChildProcess::NowMs() + ChildProcess::LimitSeconds * 1000LL;
        bool InTime = true;
        int Got = 0;
        char Byte;
        while (Got < Progress && (InTime = ChildProcess::WaitFor(Pipe[0], Child, Deadline) != ChildProcess::TimeUp) &&
               ::read(Pipe[0], &Byte, 1) == 1)
            ++Got;
        while (InTime && Until && !Until() && (InTime = ChildProcess::NowMs() < Deadline) &&
               !ChildProcess::HasEnded(Child)) {
        }
        ::kill(Child, SIGKILL);
        const ChildProcess::TEnd End = ChildProcess::Wait(Child);
        ::close(Pipe[0]);
        EXPECT_TRUE(InTime) << "the run in a copy of this program neither got so far nor ended in time; it "
                            << End.Words();
    }

    // How many loops left hidden names of the run's to put back (while it set files aside or
    // copied, while they moved), and how many names in all.
    int Broken[2] = {}, Hidden = 0;
    static size_t HiddenNames(const std::string& Folder) {
        size_t Found = 0;
        for (const auto& Entry : fs::directory_iterator(Folder)) Found += Entry.path().filename().string()[0] == '.';
        return Found;
    }
    // Counts what the killed run left in Folder; whether it was still setting files aside.
    bool CountHidden(const std::string& Folder, size_t Shaped) {
        const size_t Found = HiddenNames(Folder);
        const std::vector<std::string> Records = RunRecordPaths();
        if (Found <= Shaped || Records.empty()) return false;
        const bool Placing = LoadRunRecord(Records[0])->Phase == TRunPhase::Placing;
        ++Broken[Placing];
        Hidden += static_cast<int>(Found - Shaped);
        return !Placing;
    }
    ~KillFixture() override {
        std::printf("%d loops: killed with hidden names of the run left %d times while files were set aside or "
                    "copied, %d times while they moved; %d such names in all\n",
                    Loops, Broken[0], Broken[1], Hidden);
    }

    // Files of the user's shaped like the hidden names a run gives, in Folder.
    std::vector<std::string> PlantShaped(const std::string& Folder) {
        const std::vector<std::string> Shaped = {Folder + "/..bashrc.lumivex-aside-" + Dead + "-0123456789abcdef",
                                                 Folder + "/.q1.jpg.lumivex-" + Dead + "-0123456789abcdef.tmp"};
        for (const std::string& Path : Shaped) Write(Path, "user's");
        return Shaped;
    }
};

// Whether the files of Job are each once under their own or (unless OwnOnly) their target's name
// and nothing else is in Folder but Also (a moved file may be under both, as a move across volumes
// copies first).
void ExpectEachUnderItsName(const TDistributeJob& Job, const std::map<std::string, std::string>& Bytes,
                            const std::string& Folder, const std::vector<std::string>& Also, bool OwnOnly = false) {
    std::map<std::string, int> Where;  // every file seen in Folder
    for (const auto& Entry : fs::directory_iterator(Folder)) Where[Entry.path().string()] = 0;
    for (const std::string& Path : Also) {
        EXPECT_EQ(Read(Path), "user's");
        Where.erase(Path);
    }
    for (const TDistributeItem& Item : Job.Items) {
        const bool AtSource = fs::exists(Item.Source) && Read(Item.Source) == Bytes.at(Item.Source);
        const bool AtTarget = fs::exists(Item.Target) && Read(Item.Target) == Bytes.at(Item.Source);
        EXPECT_TRUE(AtSource || (AtTarget && !OwnOnly)) << Item.Source;
        EXPECT_FALSE(AtSource && AtTarget && Item.Source.starts_with(Folder)) << Item.Source;
        Where.erase(AtTarget ? Item.Target : Item.Source);
        if (AtSource && AtTarget) Where.erase(Item.Source);
    }
    for (const auto& [Path, Unused] : Where) ADD_FAILURE() << "left over: " << Path;
}

TEST_F(KillFixture, ACircularRenameKilledAnywhereLeavesEveryFileUnderItsOwnFullName) {
    const std::string Dir = P("circle");
    const std::vector<std::string> Shaped = PlantShaped(Dir);
    // Names of 244 bytes, more than a hidden name keeps: "LL...L002.jpg" ... "LL...L400.jpg",
    // "LL...L001.jpg", each renamed to the name before it.
    constexpr int Count = 400;
    const std::string Base = Dir + "/" + std::string(237, 'L');
    for (int Loop = 0; Loop < Loops; ++Loop) {
        std::vector<std::string> Paths;
        std::map<std::string, std::string> Bytes;
        for (int I = 1; I <= Count; ++I) {
            const std::string Number = std::to_string(I % Count + 1);
            Paths.push_back(Base + std::string(3 - Number.size(), '0') + Number + ".jpg");
            Write(Paths.back(), Bytes[Paths.back()] = "was " + Number);
        }
        const TDistributeJob Job = PlanDistribution('R', Base, Paths);
        // A third of the runs are killed while they set files aside, once some of them are hidden.
        const bool SettingAside = Loop % 3 == 0;
        const int Progress = SettingAside ? 1 : std::uniform_int_distribution<int>(2, Count + 1)(Random);
        const size_t HiddenAtKill = std::uniform_int_distribution<size_t>(1, Count)(Random) + Shaped.size();
        SCOPED_TRACE("killed after " + std::to_string(Progress) + (SettingAside ? " and hidden names" : ""));
        RunKilled('R', Base, Paths, Progress, [&] { return !SettingAside || HiddenNames(Dir) >= HiddenAtKill; });
        // Broken off before any file moved, the run leaves every file under its own name.
        const bool BeforeAnyMoved = CountHidden(Dir, Shaped.size());
        ReturnSetAside();
        ExpectEachUnderItsName(Job, Bytes, Dir, Shaped, BeforeAnyMoved);
        for (const auto& Entry : fs::directory_iterator(Dir))
            if (!Entry.path().filename().string().starts_with('.')) fs::remove(Entry.path());
    }
}

TEST_F(KillFixture, AMoveOfSameNamesFromAnotherVolumeKilledAnywhereLeavesNoPartialCopy) {
    // The sources on another volume where there is one, so that the move copies.
    std::string Source = P("src");
    char Shm[] = "/dev/shm/lumivex-kill-XXXXXX";
    struct stat A, B;
    if (::stat("/dev/shm", &A) == 0 && ::stat(P("").c_str(), &B) == 0 && A.st_dev != B.st_dev && ::mkdtemp(Shm))
        Source = Shm;
    const std::string Into = P("into");
    const std::vector<std::string> Shaped = PlantShaped(Into);
    constexpr int Count = 4;
    for (int Loop = 0; Loop < Loops; ++Loop) {
        std::vector<std::string> Paths;
        std::map<std::string, std::string> Bytes;
        for (const char* Folder : {"/a/", "/b/"})
            for (int I = 1; I <= Count; ++I) {
                Paths.push_back(Source + Folder + "q" + std::to_string(I) + ".jpg");
                Write(Paths.back(), Bytes[Paths.back()] = Paths.back() + std::string(4 << 20, 'x'));
            }
        const TDistributeJob Job = PlanDistribution('M', Into, Paths);
        const int Progress = std::uniform_int_distribution<int>(1, 2 * Count)(Random);
        SCOPED_TRACE("killed after " + std::to_string(Progress));
        RunKilled('M', Into, Paths, Progress);
        CountHidden(Into, Shaped.size());
        ReturnSetAside();
        ExpectEachUnderItsName(Job, Bytes, Into, Shaped);
        for (const std::string& Folder : {Source + "/a", Source + "/b"}) fs::remove_all(Folder);
        for (const auto& Entry : fs::directory_iterator(Into))
            if (!Entry.path().filename().string().starts_with('.')) fs::remove(Entry.path());
    }
    if (Source != P("src")) fs::remove_all(Source);
}

}  // namespace DistributeKillTest
