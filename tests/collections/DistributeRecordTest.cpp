// Whose records the put-back acts on. A record is trusted only when it is a dead run's own: one
// no process holds, in a folder of records that is the user's, no link and writable by nobody
// else, a file of the user's, naming only the hidden names the run makes in the folder of the
// file they stand for. Planted records that fail this leave every visible file in place, are
// kept aside and told of with the hidden names they hold. A run at work is left alone by a
// put-back in another process, also in another PID namespace, and reports what it did.
#include "DistributeRunSupport.h"
#include "../support/ChildProcess.h"

#include "collections/DistributeAside.h"
#include "collections/DistributeRecord.h"
#include "collections/DistributeRun.h"
#include "rtl/HeldRecords.h"
#include "rtl/ProgramFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace DistributeRecordTest {

namespace fs = std::filesystem;

using namespace DistributeRunSupport;

// A hidden name of the run's own shape for the file Path, with a fixed tag.
std::string AsideOf(const std::string& Path) {
    std::string Aside = AsideName(Path);
    return Aside.substr(0, Aside.rfind("-aside-") + 7) + "1-0123456789abcdef";
}

// The files of a folder, by name, with what each holds.
std::map<std::string, std::string> FilesIn(const std::string& Folder) {
    std::map<std::string, std::string> Files;
    for (const auto& Entry : fs::recursive_directory_iterator(Folder))
        if (Entry.is_regular_file()) Files[Entry.path().string()] = Read(Entry.path().string());
    return Files;
}

struct RecordFixture : RunFixture {
    RecordFixture() {
        fs::create_directories(P("files"));
        ::mkdir(RunRecordFolder().c_str(), 0700);
    }
    std::string F(const std::string& Name) const { return P("files/" + Name); }
};

TEST_F(RecordFixture, APlantedRecordLeavesEveryVisibleFileAndIsToldOf) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Files;  // written before (each holds its own name)
        std::string Bytes;               // the record
        std::string Hidden;              // a hidden name it holds that the report names ("" none)
    };
    const auto Record = [](TRunPhase Phase, std::vector<TAsideEntry> Aside, std::vector<std::string> Partials = {}) {
        return RunRecordBytes({Phase, std::move(Aside), std::move(Partials)});
    };
    const std::string Partial = F("d/.x.jpg.lumivex-1-0123456789abcdef.tmp");
    const TCase Cases[] = {
        {"a visible file named as the hidden one, to go to another folder",
         {F("a/notes.txt")},
         Record(TRunPhase::SettingAside, {{F("a2/notes.txt"), F("a/notes.txt"), F("a2/p1.txt")}}),
         ""},
        {"a visible file named as a partial copy, through \"..\"",
         {F("b/keep.doc"), F("b/sub/other.doc")},
         Record(TRunPhase::SettingAside, {}, {F("b/sub/../keep.doc")}),
         ""},
        {"a hidden name through \"..\"",
         {F("c/" + fs::path(AsideOf(F("c/x.jpg"))).filename().string()), F("c/sub/other.jpg")},
         Record(TRunPhase::Placing, {{F("c/sub/../x.jpg"), F("c/sub/../") + fs::path(AsideOf(F("c/x.jpg"))).filename().string(),
                                      F("c/p1.jpg")}}),
         ""},
        {"a hidden name in another folder than its file's",
         {AsideOf(F("e/x.jpg"))},
         Record(TRunPhase::Placing, {{F("e2/x.jpg"), AsideOf(F("e/x.jpg")), F("e2/p1.jpg")}}),
         AsideOf(F("e/x.jpg"))},
        {"a hidden name of another file's",
         {AsideOf(F("g/y.jpg"))},
         Record(TRunPhase::Placing, {{F("g/x.jpg"), AsideOf(F("g/y.jpg")), F("g/p1.jpg")}}),
         AsideOf(F("g/y.jpg"))},
        {"a damaged record", {AsideOf(F("h/x.jpg")), Partial}, [&] {
             std::string Bytes = Record(TRunPhase::Placing, {{F("h/x.jpg"), AsideOf(F("h/x.jpg")), F("h/p1.jpg")}}, {Partial});
             Bytes.pop_back();
             return Bytes;
         }(), AsideOf(F("h/x.jpg"))},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (const std::string& Path : C.Files) Write(Path, Path);
        const std::map<std::string, std::string> Before = FilesIn(P("files"));
        const std::string Path = NewRunRecordPath();
        Write(Path, C.Bytes);
        const std::vector<TAsideReturn> Returned = ReturnSetAside();
        EXPECT_EQ(FilesIn(P("files")), Before);
        // The record is kept under another name, and named.
        EXPECT_FALSE(fs::exists(Path));
        EXPECT_EQ(Read(Path + ".kept"), C.Bytes);
        EXPECT_FALSE(Returned.empty());
        for (const TAsideReturn& R : Returned) EXPECT_EQ(R.Where, TAsideReturn::Unchecked);
        const std::string Report = SetAsideReport(Returned);
        EXPECT_NE(Report.find(Path + ".kept"), std::string::npos) << Report;
        EXPECT_EQ(Report.find("Back under their own names"), std::string::npos) << Report;
        if (!C.Hidden.empty()) {
            const std::string Line = "\"" + fs::path(C.Hidden).filename().string() + "\" in " +
                                     fs::path(C.Hidden).parent_path().string();
            EXPECT_NE(Report.find(Line), std::string::npos) << Report;
        }
        // Once kept aside, it is not looked at again.
        EXPECT_TRUE(ReturnSetAside().empty());
    }
}

// A folder of records that is a link, or that others may write to, is not read for records to
// act on; it goes aside and what its records name is told of.
TEST_F(RecordFixture, RecordsOfAFolderOthersMayWriteToAreNotActedOn) {
    struct TCase {
        const char* Name;
        bool Link;
    };
    for (const TCase& C : {TCase{"a link to a folder all may write to", true}, TCase{"a folder all may write to", false}}) {
        SCOPED_TRACE(C.Name);
        fs::remove_all(RunRecordFolder());
        const std::string Shared = P("shared");
        fs::create_directories(Shared);
        ::chmod(Shared.c_str(), 0777);
        if (C.Link) fs::create_directory_symlink(Shared, RunRecordFolder());
        else fs::rename(Shared, RunRecordFolder());
        const std::string Hidden = AsideOf(F("x.jpg"));
        Write(Hidden, "hidden");
        Write(F("keep.doc"), "user's");
        const std::string Record = NewRunRecordPath();
        Write(Record, RunRecordBytes({TRunPhase::SettingAside, {{F("x.jpg"), Hidden, F("p1.jpg")}},
                                      {F(".keep.doc.lumivex-1-0123456789abcdef.tmp")}}));
        Write(F(".keep.doc.lumivex-1-0123456789abcdef.tmp"), "part");
        const std::string Report = SetAsideReport(ReturnSetAside());
        EXPECT_EQ(Read(Hidden), "hidden");
        EXPECT_FALSE(fs::exists(F("x.jpg")));
        EXPECT_EQ(Read(F("keep.doc")), "user's");
        EXPECT_TRUE(fs::exists(F(".keep.doc.lumivex-1-0123456789abcdef.tmp")));
        EXPECT_NE(Report.find("\"" + fs::path(Hidden).filename().string() + "\" in " + P("files")), std::string::npos)
            << Report;
        EXPECT_NE(Report.find(RunRecordFolder() + ".kept"), std::string::npos) << Report;
        // The folder went aside: the next run makes one of its own.
        EXPECT_FALSE(fs::exists(fs::symlink_status(RunRecordFolder())));
        EXPECT_TRUE(ReturnSetAside().empty());
        fs::remove_all(RunRecordFolder() + ".kept");
        fs::remove_all(Shared);
        fs::remove_all(P("files"));
    }
}

TEST_F(RecordFixture, ARecordOfAnotherUsersIsNotActedOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a record to another user needs root; not run as root";
    const std::string Partial = F(".keep.doc.lumivex-1-0123456789abcdef.tmp");
    Write(Partial, "it could be anything");
    const std::string Record = NewRunRecordPath();
    Write(Record, RunRecordBytes({TRunPhase::SettingAside, {}, {Partial}}));
    ASSERT_EQ(::chown(Record.c_str(), 65534, 65534), 0);
    const std::vector<TAsideReturn> Returned = ReturnSetAside();
    EXPECT_EQ(Read(Partial), "it could be anything");
    EXPECT_TRUE(fs::exists(Record + ".kept"));
    const std::string Report = SetAsideReport(Returned);
    EXPECT_NE(Report.find("belongs to another user"), std::string::npos) << Report;
    EXPECT_NE(Report.find("\"" + fs::path(Partial).filename().string() + "\" in " + P("files")), std::string::npos)
        << Report;
}

// The put-back a second instance of the program does (started by SecondInstance only) in the
// user's folder LUMIVEX_PUT_BACK_HOME: its report goes to the file LUMIVEX_PUT_BACK_REPORT.
TEST(DistributeRecordChild, DISABLED_PutBack) {
    const char* Report = std::getenv("LUMIVEX_PUT_BACK_REPORT");
    const char* Home = std::getenv("LUMIVEX_PUT_BACK_HOME");
    if (!Report || !Home) GTEST_SKIP() << "started by the second instance tests only";
    setenv("LUMIVEX_HOME", Home, 1);
    std::ofstream(Report) << "returned " << ReturnSetAside().size();
}

// Runs the put-back in a copy of this program, through Wrapper (a command that runs another
// command, as "unshare ...") when it is not empty; returns its report ("" when it did not run).
std::string SecondInstance(const std::string& Folder, std::vector<std::string> Wrapper) {
    const std::string Report = Folder + "/second.txt";
    std::vector<std::string> Args = std::move(Wrapper);
    Args.push_back(fs::read_symlink("/proc/self/exe").string());
    Args.push_back("--gtest_filter=DistributeRecordChild.DISABLED_PutBack");
    Args.push_back("--gtest_also_run_disabled_tests");
    const pid_t Child = ChildProcess::Start(
        Args, {"LUMIVEX_PUT_BACK_REPORT=" + Report, "LUMIVEX_PUT_BACK_HOME=" + UserFolder()}, {"GTEST_"}, "", true);
    const ChildProcess::TEnd End = ChildProcess::Wait(Child);
    EXPECT_TRUE(End.InTime) << "the second instance " << End.Words();
    return fs::exists(Report) ? Read(Report) : "";
}

// A circular rename whose run, once its files are set aside, waits while a second instance of
// the program does its put-back through Wrapper: the run's files stay where it put them, and it
// ends with every file under its new name and says so.
void ExpectARunAtWorkLeftAlone(const RecordFixture& Fixture, const std::vector<std::string>& Wrapper) {
    const std::string Dir = Fixture.P("circle");
    std::vector<std::string> Paths;
    for (const char* Name : {"p2.jpg", "p3.jpg", "p1.jpg"}) {
        Paths.push_back(Dir + "/" + Name);
        Write(Paths.back(), Name);
    }
    const TDistributeJob Job = PlanDistribution('R', Dir + "/p", Paths);
    std::string Second;
    std::map<std::string, std::string> Before, After;
    const TDistributeOutcome Outcome = DistributeFiles(
        Job, [] { return false; },
        [&](size_t Index) {
            if (Index != 0) return;
            Before = FilesIn(Dir);
            Second = SecondInstance(Fixture.P(""), Wrapper);
            After = FilesIn(Dir);
        });
    EXPECT_EQ(Second, "returned 0");
    EXPECT_EQ(Before.size(), 3u);
    EXPECT_EQ(After, Before);
    EXPECT_EQ(Outcome.Done, 3u);
    EXPECT_TRUE(Outcome.Failures.empty()) << DistributeReport('R', Outcome);
    EXPECT_EQ(DistributeStatus('R', Outcome), "Successfully Renamed 3 Files");
    for (int I = 0; I < 3; ++I) EXPECT_EQ(Read(Dir + "/p" + std::to_string(I + 1) + ".jpg"), fs::path(Paths[I]).filename());
    EXPECT_TRUE(RunRecordPaths().empty());
}

// A file taken from its hidden name by something else is not said to be kept there.
TEST_F(RecordFixture, AFileGoneFromItsHiddenNameIsNotSaidToBeThere) {
    const std::string Dir = P("swap");
    Write(Dir + "/p1.jpg", "1");
    Write(Dir + "/p2.jpg", "2");
    const TDistributeJob Job = PlanDistribution('R', Dir + "/p", {Dir + "/p2.jpg", Dir + "/p1.jpg"});
    std::string Taken;
    const TDistributeOutcome Outcome = DistributeFiles(
        Job, [] { return false; },
        [&](size_t Index) {
            if (Index != 0) return;
            for (const auto& Entry : fs::directory_iterator(Dir))
                if (Entry.path().filename().string()[0] == '.') Taken = Entry.path().string();
            fs::rename(Taken, P("elsewhere.jpg"));
        });
    ASSERT_FALSE(Taken.empty());
    EXPECT_EQ(Outcome.Done, 1u);
    ASSERT_EQ(Outcome.Failures.size(), 1u);
    const std::string Reason = Outcome.Failures[0].Reason;
    EXPECT_EQ(Reason.find("kept as"), std::string::npos) << Reason;
    EXPECT_NE(Reason.find("no longer under the hidden name \"" + Taken + "\""), std::string::npos) << Reason;
}

TEST_F(RecordFixture, ARunAtWorkIsLeftAloneByAPutBackInAnotherProcess) {
    ExpectARunAtWorkLeftAlone(*this, {});
}

TEST_F(RecordFixture, ARunAtWorkIsLeftAloneByAPutBackInAnotherPidNamespace) {
    if (std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "\"unshare --pid --fork --mount-proc\" cannot run here (it needs root or user namespaces)";
    ExpectARunAtWorkLeftAlone(*this, {"unshare", "--pid", "--fork", "--mount-proc"});
}

}  // namespace DistributeRecordTest
