// The copy, move and rename run on real folders: what each file becomes when its target is
// itself, is a stranger's (and the user keeps or replaces it), is a name the run gives twice or
// a listed file holds, appears after the plan or is swapped in after the question, or when its
// source vanished; renames that swap or go round in a circle; failures counted and listed, never
// as done; a stop between files; the status line of each outcome; the free-space arithmetic; the
// run's record of its hidden names, and the files a run that died left set aside put back by its
// record only (a run still at work keeps its files, and a file merely shaped like a hidden name
// stays as it is).
#include "DistributeRunSupport.h"
#include "GoneProcess.h"

#include "collections/DistributeAside.h"
#include "collections/DistributeRecord.h"
#include "collections/DistributeRun.h"
#include "collections/DistributionSpace.h"
#include "rtl/Exceptions.h"
#include "rtl/FileUtils.h"
#include "rtl/HeldRecords.h"
#include "rtl/OutcomeLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DistributeRunTest {

namespace fs = std::filesystem;

using namespace DistributeRunSupport;

TEST_F(RunFixture, EachFileEndsAsItsTargetAllows) {
    enum TAnswer { None, Keep, Replace };
    struct TCase {
        const char* Name;
        char Op;
        TAnswer Answer;
        bool TargetThere;    // the target holds "old" before the run
        bool SourceVanishes; // the source goes between plan and run
        size_t Done, Declined, Failed;
        const char* TargetAfter;  // "" when there must be none
        bool SourceStays;
        const char* Status;
    };
    const TCase Cases[] = {
        {"plain copy", 'C', None, false, false, 1, 0, 0, "new", true, "Successfully Copied 1 Files"},
        {"copy kept", 'C', Keep, true, false, 0, 1, 0, "old", true, "Copied 0 of 1 Files, 1 Kept"},
        {"copy replaced", 'C', Replace, true, false, 1, 0, 0, "new", true, "Successfully Copied 1 Files"},
        {"move kept", 'M', Keep, true, false, 0, 1, 0, "old", true, "Moved 0 of 1 Files, 1 Kept"},
        {"move replaced", 'M', Replace, true, false, 1, 0, 0, "new", false, "Successfully Moved 1 Files"},
        {"copy of a vanished file", 'C', None, false, true, 0, 0, 1, "", false, "Copied 0 of 1 Files, 1 Failed"},
        {"move of a vanished file", 'M', None, false, true, 0, 0, 1, "", false, "Moved 0 of 1 Files, 1 Failed"},
    };
    int N = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Dir = "case" + std::to_string(N++);
        const std::string Source = P(Dir + "/in/photo.jpg"), Out = P(Dir + "/out"), Target = Out + "/photo.jpg";
        Write(Source, "new");
        fs::create_directories(Out);
        if (C.TargetThere) Write(Target, "old");
        TDistributeJob Job = PlanDistribution(C.Op, Out, {Source});
        ASSERT_EQ(TakenTargets(Job), C.TargetThere ? 1u : 0u);
        if (C.Answer != None) SettleTakenTargets(Job, C.Answer == Replace);
        if (C.SourceVanishes) fs::remove(Source);

        const TDistributeOutcome Outcome = Run(Job);
        EXPECT_EQ(Outcome.Done, C.Done);
        EXPECT_EQ(Outcome.Kept.size(), C.Declined);
        ASSERT_EQ(Outcome.Failures.size(), C.Failed);
        if (C.Failed) {
            EXPECT_EQ(Outcome.Failures[0].Source, Source);
        }
        if (*C.TargetAfter) {
            EXPECT_EQ(Read(Target), C.TargetAfter);
        } else {
            EXPECT_FALSE(fs::exists(Target));
        }
        EXPECT_EQ(fs::exists(Source), C.SourceStays);
        EXPECT_EQ(DistributeStatus(C.Op, Outcome), C.Status);
        EXPECT_EQ(DistributeReport(C.Op, Outcome).empty(), C.Failed + C.Declined == 0);
    }
}

TEST_F(RunFixture, AFileOntoItselfIsLeftOutAndNotCounted) {
    for (const char* Name : {"a.jpg", "b.jpg"}) Write(P(std::string("here/") + Name), Name);
    Write(P("there/c.jpg"), "c");
    // The location is the first two files' own folder, once with a trailing "/".
    for (const std::string& L : {P("here"), P("here") + "/"}) {
        SCOPED_TRACE(L);
        TDistributeJob Job = PlanDistribution('C', L, {P("here/a.jpg"), P("there/c.jpg"), P("here/b.jpg")});
        EXPECT_EQ(Job.Items[0].Step, TDistributeStep::Same);
        EXPECT_EQ(Job.Items[2].Step, TDistributeStep::Same);
        EXPECT_EQ(TakenTargets(Job), L.back() == '/' ? 1u : 0u);  // the first round wrote c.jpg
        SettleTakenTargets(Job, true);
        const TDistributeOutcome Outcome = Run(Job);
        EXPECT_EQ(DistributeStatus('C', Outcome), "Successfully Copied 1 Files");
        EXPECT_EQ(Read(P("here/a.jpg")), "a.jpg");
    }
}

TEST_F(RunFixture, WhenEveryFileIsItsOwnTargetTheStatusSaysSo) {
    for (const char* Name : {"here/a.jpg", "here/b.jpg", "here/Pic1.jpg", "here/Pic2.jpg"}) Write(P(Name), Name);
    const struct {
        char Op;
        std::vector<std::string> List;
        std::string Location;
        const char* Status;
    } Cases[] = {
        {'C', {P("here/a.jpg"), P("here/b.jpg")}, P("here"), "The Files are in that Folder already - None Copied"},
        {'M', {P("here/a.jpg"), P("here/b.jpg")}, P("here"), "The Files are in that Folder already - None Moved"},
        {'R', {P("here/Pic1.jpg"), P("here/Pic2.jpg")}, P("here/Pic"),
         "The Files have those Names already - None Renamed"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Status);
        const TDistributeOutcome Outcome = Run(PlanDistribution(C.Op, C.Location, C.List));
        EXPECT_EQ(Outcome.Done, 0u);
        EXPECT_EQ(Outcome.InPlace, C.List.size());
        EXPECT_EQ(DistributeStatus(C.Op, Outcome), C.Status);
        EXPECT_EQ(DistributeReport(C.Op, Outcome), "");
        for (const std::string& Path : C.List) EXPECT_EQ(Read(Path), Path.substr(Root.path().size() + 1));
    }
}

TEST_F(RunFixture, ANameTheRunGivesOrAListedFileKeepsIsNeverWrittenOver) {
    // Two files of one name from two folders, and a listed file that is there already and stays;
    // a stranger's "x (2).jpg" is there too. Yes to every question.
    struct TCase {
        const char* Name;
        char Op;
        std::vector<std::string> List;                 // relative to the case's folder
        std::vector<std::pair<std::string, std::string>> After;  // file, contents
    };
    const TCase Cases[] = {
        {"move two of one name", 'M', {"one/x.jpg", "two/x.jpg"},
         {{"out/x.jpg", "one"}, {"out/x (2).jpg", "theirs"}, {"out/x (3).jpg", "two"}}},
        {"copy two of one name", 'C', {"one/x.jpg", "two/x.jpg"},
         {{"out/x.jpg", "one"}, {"out/x (3).jpg", "two"}, {"one/x.jpg", "one"}, {"two/x.jpg", "two"}}},
        {"copy beside a listed file", 'C', {"one/x.jpg", "out/x.jpg"},
         {{"out/x.jpg", "out"}, {"out/x (3).jpg", "one"}}},
        {"move beside a listed file", 'M', {"one/x.jpg", "out/x.jpg"},
         {{"out/x.jpg", "out"}, {"out/x (3).jpg", "one"}}},
    };
    int N = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Dir = "case" + std::to_string(N++) + "/";
        std::vector<std::string> Paths;
        for (const std::string& F : C.List) {
            Paths.push_back(P(Dir + F));
            Write(Paths.back(), F.substr(0, F.find('/')));
        }
        Write(P(Dir + "out/x (2).jpg"), "theirs");
        TDistributeJob Job = PlanDistribution(C.Op, P(Dir + "out"), Paths);
        EXPECT_EQ(TakenTargets(Job), 0u);
        SettleTakenTargets(Job, true);
        const TDistributeOutcome Outcome = Run(Job);
        for (const auto& [File, Bytes] : C.After) EXPECT_EQ(Read(P(Dir + File)), Bytes) << File;
        EXPECT_EQ(Read(P(Dir + "out/x (2).jpg")), "theirs");
        const size_t Moved = C.Op == 'M' ? Paths.size() - (C.List.back().starts_with("out/") ? 1 : 0) : 0;
        EXPECT_EQ(Outcome.Done, C.List.back().starts_with("out/") ? 1u : 2u);
        EXPECT_EQ(Outcome.Failures.size(), 0u);
        for (size_t I = 0; I < Moved; ++I) EXPECT_FALSE(fs::exists(Paths[I])) << Paths[I];
        // The closing message names the file that got a new name.
        ASSERT_EQ(Outcome.NewNames.size(), 1u);
        EXPECT_NE(DistributeReport(C.Op, Outcome).find("as x (3).jpg"), std::string::npos);
    }
}

TEST_F(RunFixture, RenamesThatSwapOrGoRoundKeepEveryPicture) {
    // Listed names, in list order; sequence-renamed to "p1.jpg", "p2.jpg", ... in the same folder.
    struct TCase {
        const char* Name;
        std::vector<std::string> List;
        size_t StopAt;  // the run is stopped before this file (past the end: not stopped)
    };
    const TCase Cases[] = {
        {"swap", {"p2.jpg", "p1.jpg"}, 9},
        {"circle of three", {"p2.jpg", "p3.jpg", "p1.jpg"}, 9},
        {"chain into a new name", {"p2.jpg", "p3.jpg", "other.jpg"}, 9},
        {"swap stopped halfway", {"p2.jpg", "p1.jpg"}, 1},
        {"circle stopped halfway", {"p2.jpg", "p3.jpg", "p1.jpg"}, 1},
    };
    int N = 0;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Dir = P("case" + std::to_string(N++));
        std::vector<std::string> Paths;
        for (const std::string& Name : C.List) {
            Paths.push_back(Dir + "/" + Name);
            Write(Paths.back(), "was " + Name);
        }
        TDistributeJob Job = PlanDistribution('R', Dir + "/p", Paths);
        EXPECT_EQ(TakenTargets(Job), 0u);
        SettleTakenTargets(Job, true);
        std::atomic<bool> Stop = false;
        const TDistributeOutcome Outcome = DistributeFiles(
            Job, [&] { return Stop.load(); },
            [&](size_t Index) {
                if (Index == C.StopAt) Stop = true;
            });
        // Every picture is there, each once: under its new name, or (not reached) under its own.
        std::multiset<std::string> Contents;
        for (const auto& Entry : fs::directory_iterator(Dir)) Contents.insert(Read(Entry.path().string()));
        std::multiset<std::string> Expected;
        for (const std::string& Name : C.List) Expected.insert("was " + Name);
        EXPECT_EQ(Contents, Expected);
        for (size_t I = 0; I < Outcome.Done; ++I)
            EXPECT_EQ(Read(Dir + "/p" + std::to_string(I + 1) + ".jpg"), "was " + C.List[I]) << I;
        EXPECT_EQ(Outcome.Failures.size(), 0u);
        EXPECT_EQ(Outcome.Cancelled, C.StopAt < C.List.size());
        if (!Outcome.Cancelled) {
            EXPECT_EQ(DistributeStatus('R', Outcome), "Successfully Renamed " + std::to_string(C.List.size()) + " Files");
        }
    }
}

TEST_F(RunFixture, ATargetThatAppearsAfterThePlanIsNeverReplaced) {
    Write(P("in/x.jpg"), "new");
    Write(P("in/y.jpg"), "new");
    fs::create_directories(P("out"));
    for (char Op : {'C', 'M'}) {
        SCOPED_TRACE(Op);
        const TDistributeJob Job = PlanDistribution(Op, P("out"), {P("in/x.jpg")});
        ASSERT_EQ(TakenTargets(Job), 0u);
        Write(P("out/x.jpg"), "theirs");
        const TDistributeOutcome Outcome = Run(Job);
        EXPECT_EQ(Read(P("out/x.jpg")), "theirs");
        EXPECT_EQ(Read(P("in/x.jpg")), "new");
        ASSERT_EQ(Outcome.Failures.size(), 1u);
        EXPECT_EQ(Outcome.Done, 0u);
        EXPECT_NE(Outcome.Failures[0].Reason.find(P("in/x.jpg")), std::string::npos);
        EXPECT_NE(DistributeReport(Op, Outcome).find(ShownLine(Outcome.Failures[0].Reason)), std::string::npos);
        fs::remove(P("out/x.jpg"));
    }
}

// A stranger's file the user agreed to replace is replaced only while it is the one the plan looked
// at: another put in its place after the question stays, and the listed file stays where it was.
TEST_F(RunFixture, AFileSwappedInAfterTheQuestionIsNeverReplaced) {
    Write(P("in/x.jpg"), "new");
    fs::create_directories(P("out"));
    for (char Op : {'C', 'M'}) {
        SCOPED_TRACE(Op);
        Write(P("out/x.jpg"), "old");
        TDistributeJob Job = PlanDistribution(Op, P("out"), {P("in/x.jpg")});
        ASSERT_EQ(TakenTargets(Job), 1u);
        SettleTakenTargets(Job, true);
        Write(P("out/theirs"), "theirs");
        fs::rename(P("out/theirs"), P("out/x.jpg"));
        const TDistributeOutcome Outcome = Run(Job);
        EXPECT_EQ(Read(P("out/x.jpg")), "theirs");
        EXPECT_EQ(Read(P("in/x.jpg")), "new");
        ASSERT_EQ(Outcome.Failures.size(), 1u);
        EXPECT_EQ(Outcome.Done, 0u);
    }
}

TEST_F(RunFixture, RenameGivesSequenceNumbersAndMovesTheFiles) {
    std::vector<std::string> Paths;
    for (int I = 0; I < 10; ++I) {
        Paths.push_back(P("cam/IMG_" + std::to_string(I) + (I == 4 ? ".tar.gz" : ".JPG")));
        Write(Paths.back(), std::to_string(I));
    }
    fs::create_directories(P("trip"));
    const TDistributeOutcome Outcome = Run(PlanDistribution('R', P("trip/Holiday*"), Paths));
    EXPECT_EQ(DistributeStatus('R', Outcome), "Successfully Renamed 10 Files");
    EXPECT_EQ(Read(P("trip/Holiday01.JPG")), "0");
    EXPECT_EQ(Read(P("trip/Holiday05.tar.gz")), "4");
    EXPECT_EQ(Read(P("trip/Holiday10.JPG")), "9");
    EXPECT_TRUE(fs::is_empty(P("cam")));
}

TEST_F(RunFixture, AStopEndsTheRunBeforeTheNextFile) {
    std::vector<std::string> Paths;
    for (int I = 0; I < 5; ++I) {
        Paths.push_back(P("in/f" + std::to_string(I) + ".jpg"));
        Write(Paths.back(), "x");
    }
    fs::create_directories(P("out"));
    std::atomic<bool> Stop = false;
    const TDistributeOutcome Outcome = DistributeFiles(
        PlanDistribution('C', P("out"), Paths), [&] { return Stop.load(); },
        [&](size_t Index) {
            if (Index == 2) Stop = true;
        });
    EXPECT_TRUE(Outcome.Cancelled);
    EXPECT_EQ(Outcome.Done, 2u);
    EXPECT_TRUE(fs::exists(P("out/f1.jpg")));
    EXPECT_FALSE(fs::exists(P("out/f2.jpg")));
    EXPECT_EQ(DistributeStatus('C', Outcome), "Cancelled - Copied 2 of 5 Files");
}

TEST_F(RunFixture, AStopBreaksOffALongCopyAndLeavesNothingHalfWritten) {
    // 40 MiB: three blocks. The stop comes after the first block.
    Write(P("in/big.jpg"), std::string(40 << 20, 'b'));
    fs::create_directories(P("out"));
    int Asked = 0;
    const TDistributeOutcome Outcome =
        DistributeFiles(PlanDistribution('C', P("out"), {P("in/big.jpg")}), [&] { return ++Asked > 2; });
    EXPECT_TRUE(Outcome.Cancelled);
    EXPECT_EQ(Asked, 3);
    EXPECT_EQ(Outcome.Done, 0u);
    EXPECT_TRUE(Outcome.Failures.empty());
    EXPECT_TRUE(fs::is_empty(P("out")));  // no copy, no temporary
    EXPECT_EQ(DistributeStatus('C', Outcome), "Cancelled - Copied 0 of 1 Files");
}

TEST_F(RunFixture, TheRunNeedsItsBytesAndTheMarginOnTheTargetVolume) {
    Write(P("in/a.jpg"), std::string(1000, 'a'));
    Write(P("in/b.jpg"), std::string(234, 'b'));
    fs::create_directories(P("out"));
    const std::vector<std::string> Paths = {P("in/a.jpg"), P("in/b.jpg")};
    EXPECT_EQ(BytesToWrite('C', Paths, P("out")), 1234);
    EXPECT_EQ(BytesToWrite('V', Paths, P("out")), 1234);
    // A move within one volume renames in place and writes nothing.
    EXPECT_EQ(BytesToWrite('M', Paths, P("out")), 0);
    EXPECT_EQ(BytesToWrite('R', Paths, P("out")), 0);
    EXPECT_TRUE(EnoughSpace(1234 + DistributeSpaceMargin, 1234));
    EXPECT_FALSE(EnoughSpace(1234 + DistributeSpaceMargin - 1, 1234));
    EXPECT_FALSE(EnoughSpace(-1, 0));
    // A listed file that cannot be read is named.
    try {
        BytesToWrite('C', {P("in/gone.jpg")}, P("out"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& E) {
        EXPECT_NE(std::string(E.what()).find("gone.jpg"), std::string::npos);
    }
    // The volume's own figure, and the seam that replaces it.
    EXPECT_GT(FreeSpaceOf(P("out")), 0);
    EXPECT_EQ(FreeSpaceOf(P("no/such/folder")), -1);
    SetFreeSpaceQuery([](const std::string&) { return int64_t{77}; });
    EXPECT_EQ(FreeSpaceOf(P("out")), 77);
    SetFreeSpaceQuery(nullptr);
}

// Plants a record that names Aside and Partials. Held, it is a run's at work (this process holds
// it while the object lives); else a dead run's.
std::unique_ptr<THeldRecord> PlantRecord(bool Held, TRunPhase Phase, std::vector<TAsideEntry> Aside,
                                         std::vector<std::string> Partials = {}) {
    auto Record = std::make_unique<THeldRecord>(NewRunRecordPath());
    Record->Save(RunRecordBytes({Phase, std::move(Aside), std::move(Partials)}));
    if (!Held) Record->Release();
    return Record;
}

TEST_F(RunFixture, OnlyWhatADeadRunsRecordNamesIsPutBack) {
    const bool Dead = false, AtWork = true;
    const std::string Long = std::string(240, 'L') + ".jpg";  // 244 bytes: more than the hidden name keeps
    using enum TAsideReturn::TWhere;
    struct TCase {
        const char* Name;
        bool Held;
        TRunPhase Phase;
        std::string Own;                 // the file's own name (its target is "p1.jpg")
        std::vector<std::string> Taken;  // names another file holds
        std::string After;               // where the file is afterwards ("" : still hidden)
        TAsideReturn::TWhere Where;
    };
    const TCase Cases[] = {
        {"a long name comes back whole", Dead, TRunPhase::SettingAside, Long, {}, Long, Own},
        {"a run at work", AtWork, TRunPhase::SettingAside, "a.jpg", {}, "", Stuck},
        {"a run at work, files moving", AtWork, TRunPhase::Placing, "b.jpg", {}, "", Stuck},
        {"a run that died", Dead, TRunPhase::SettingAside, "c.jpg", {}, "c.jpg", Own},
        {"a run that died, a hidden name", Dead, TRunPhase::SettingAside, ".d.jpg", {}, ".d.jpg", Own},
        {"files had started to move", Dead, TRunPhase::Placing, "e.jpg", {"e.jpg"}, "p1.jpg", Target},
        {"the target taken", Dead, TRunPhase::Placing, "f.jpg", {"p1.jpg"}, "f.jpg", Own},
        {"both names taken", Dead, TRunPhase::Placing, "g.jpg", {"g.jpg", "p1.jpg"}, "g (2).jpg", NewName},
        {"its own name taken while setting aside", Dead, TRunPhase::SettingAside, "h.jpg", {"h.jpg"}, "h (2).jpg", NewName},
    };
    std::vector<std::string> Aside;
    std::vector<std::unique_ptr<THeldRecord>> Records;
    for (size_t N = 0; N < std::size(Cases); ++N) {
        const TCase& C = Cases[N];
        const std::string Dir = P("case" + std::to_string(N)) + "/";
        Aside.push_back(AsideName(Dir + C.Own));
        Write(Aside.back(), C.Name);
        for (const std::string& Name : C.Taken) Write(Dir + Name, "theirs");
        Records.push_back(PlantRecord(C.Held, C.Phase, {{Dir + C.Own, Aside.back(), Dir + "p1.jpg"}}));
    }
    // A file of the user's shaped like a hidden name of a run that died, in a folder a dead run's
    // record names, and one beside it under the name it would get.
    const std::string Shaped = P("case0/..bashrc.lumivex-aside-" + std::to_string(GoneProcessId()) + "-0123456789abcdef");
    Write(Shaped, "user's");

    const std::vector<TAsideReturn> Returned = ReturnSetAside();
    for (size_t N = 0; N < std::size(Cases); ++N) {
        const TCase& C = Cases[N];
        SCOPED_TRACE(C.Name);
        const std::string Dir = P("case" + std::to_string(N)) + "/";
        EXPECT_EQ(Read(C.After.empty() ? Aside[N] : Dir + C.After), C.Name);
        EXPECT_EQ(fs::exists(Aside[N]), C.After.empty());
        for (const std::string& Name : C.Taken) EXPECT_EQ(Read(Dir + Name), "theirs");
        const auto Told = std::find_if(Returned.begin(), Returned.end(),
                                       [&](const TAsideReturn& R) { return R.Aside == Aside[N]; });
        ASSERT_EQ(Told != Returned.end(), !C.After.empty());
        if (Told != Returned.end()) {
            EXPECT_EQ(Told->Where, C.Where);
        }
        // A dead run's record goes; a live run's stays.
        EXPECT_EQ(fs::exists(Records[N]->Path()), C.After.empty());
    }
    EXPECT_EQ(Read(Shaped), "user's");
    EXPECT_FALSE(fs::exists(P("case0/.bashrc")));

    // One message says where each is (a long name by its start and its end).
    const std::string Report = SetAsideReport(Returned);
    EXPECT_NE(Report.find(ShownLine(P("case0/" + Long))), std::string::npos) << Report;
    EXPECT_LT(Report.find(ShownLine(P("case0/" + Long))), Report.find("Under the names the run was giving them"));
    EXPECT_GT(Report.find(P("case5/p1.jpg")), Report.find("Under the names the run was giving them"));
    EXPECT_GT(Report.find(P("case7/g (2).jpg")), Report.find("Under new names"));
    EXPECT_EQ(SetAsideReport({}), "");
    // A second look finds nothing more to put back.
    EXPECT_TRUE(ReturnSetAside().empty());
}

TEST_F(RunFixture, ADeadRunsPartialCopyGoesAndALiveRunsStays) {
    const std::string Gone = std::to_string(GoneProcessId());
    const std::string DeadRuns = P("out/.x.jpg.lumivex-" + Gone + "-0123456789abcdef.tmp");
    const std::string LiveRuns = P("out/.y.jpg.lumivex-" + std::to_string(::getpid()) + "-0123456789abcdef.tmp");
    const std::string Unnamed = P("out/.z.jpg.lumivex-" + Gone + "-0123456789abcdef.tmp");
    for (const std::string& Path : {DeadRuns, LiveRuns, Unnamed}) Write(Path, "part");
    const std::string DeadRecord = PlantRecord(false, TRunPhase::SettingAside, {}, {DeadRuns})->Path();
    const auto LiveRecord = PlantRecord(true, TRunPhase::SettingAside, {}, {LiveRuns});
    EXPECT_TRUE(ReturnSetAside().empty());  // nothing to tell
    EXPECT_FALSE(fs::exists(DeadRuns));
    EXPECT_FALSE(fs::exists(DeadRecord));
    EXPECT_TRUE(fs::exists(LiveRuns));
    EXPECT_TRUE(fs::exists(LiveRecord->Path()));
    EXPECT_TRUE(fs::exists(Unnamed));
}

TEST_F(RunFixture, TheRecordNamesTheHiddenFilesWhileTheRunWorks) {
    const std::string Dir = P("circle");
    std::vector<std::string> Paths;
    for (const char* Name : {"p2.jpg", "p3.jpg", "p1.jpg", "other.jpg"}) {
        Paths.push_back(Dir + "/" + Name);
        Write(Paths.back(), Name);
    }
    const TDistributeJob Job = PlanDistribution('R', Dir + "/p", Paths);
    std::optional<TRunRecord> During;
    std::set<std::string> HiddenDuring;
    const TDistributeOutcome Outcome = DistributeFiles(
        Job, [] { return false; },
        [&](size_t Index) {
            if (Index != 0) return;
            ASSERT_EQ(RunRecordPaths().size(), 1u);
            During = LoadRunRecord(RunRecordPaths()[0]);
            for (const auto& Entry : fs::directory_iterator(Dir))
                if (Entry.path().filename().string()[0] == '.') HiddenDuring.insert(Entry.path().string());
        });
    EXPECT_EQ(Outcome.Done, 4u);
    ASSERT_TRUE(During);
    EXPECT_EQ(During->Phase, TRunPhase::Placing);
    // The three files of the circle wait under the hidden names the record gives, "other.jpg" moves
    // straight to "p4.jpg".
    std::set<std::string> Named;
    for (const TAsideEntry& E : During->Aside) {
        Named.insert(E.Aside);
        EXPECT_EQ(E.Target, Job.Items[std::find(Paths.begin(), Paths.end(), E.Original) - Paths.begin()].Target);
    }
    EXPECT_EQ(Named, HiddenDuring);
    EXPECT_EQ(Named.size(), 3u);
    EXPECT_TRUE(RunRecordPaths().empty());
    for (int I = 0; I < 3; ++I) EXPECT_EQ(Read(Dir + "/p" + std::to_string(I + 1) + ".jpg"), ExtractFileName(Paths[I]));
}

TEST(DistributeAside, TheHiddenNameKeepsTheFilesNameWithinTheLimit) {
    EXPECT_TRUE(AsideName("/p/photo.jpg").starts_with("/p/.photo.jpg.lumivex-aside-"));
    const std::string Long = "/p/" + std::string(199, 'x') + "\xc3\xa9.jpg";
    const std::string Aside = AsideName(Long);
    EXPECT_LT(Aside.size() - 3, 255u);
    EXPECT_TRUE(Aside.starts_with("/p/." + std::string(199, 'x') + ".lumivex-aside-"));  // no half character
}

}  // namespace DistributeRunTest
