// Filling the shell list in report view with a folder of 10 000 and of 100 000 files, next to
// plain `ls` on the same folder (which also reads and sorts every name). The two run
// interleaved: one warm-up round, then 11 measured rounds of ls and the list. Printed for each
// folder: min/median/max of ls, of the list's first screen (its first items in and painted),
// of all items in, and of the longest time the window did not answer (the fill call, or one
// turn of the event loop); then the ratios of the medians. Goals: the first screen at most
// 2 x ls, all items at most 3 x ls, the window never stalled more than 50 ms.
#include "BenchSupport.h"
#include "shell/UNavShellControlsList.h"
#include "ui/Application.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ShellListBench {

const int Rounds = BenchSupport::Size(11, 1);

// A folder of Count small files, made once per run.
std::string Folder(int Count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> Made;
    auto& Temp = Made[Count];
    if (!Temp) {
        Temp = std::make_unique<QTemporaryDir>();
        for (int I = 0; I < Count; ++I)
            std::ofstream(Temp->path().toStdString() + "/file" + std::to_string(I) + ".jpg") << I;
    }
    return Temp->path().toStdString();
}

double Ms(const QElapsedTimer& T) { return static_cast<double>(T.nsecsElapsed()) / 1e6; }

double TimeLs(const std::string& Dir) {
    // The folder is a temporary path made by the benchmark itself (no outside text in the command).
    const std::string Command = "ls '" + Dir + "' > /dev/null";
    QElapsedTimer T;
    T.start();
    benchmark::DoNotOptimize(std::system(Command.c_str()));
    return Ms(T);
}

struct TListRound {
    double FirstScreen = 0, AllIn = 0, LongestStall = 0;
    bool Complete = false;
};

TListRound TimeList(const std::string& Dir, int Count) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 640, 480);
    auto* List = new TNavShellList(Form.get());
    List->SetParent(Form.get());
    List->SetAlign(alClient);
    List->SetViewStyle(vsReport);
    Form->Show();
    QCoreApplication::processEvents();
    TListRound R;
    QElapsedTimer Total, Turn;
    Total.start();
    Turn.start();
    List->Folder()->SetPathName(Dir);
    R.LongestStall = Ms(Turn);
    const auto Pump = [&] {
        Turn.restart();
        QCoreApplication::processEvents();
        R.LongestStall = std::max(R.LongestStall, Ms(Turn));
    };
    while (List->Items()->Count() == 0 && List->FillPending()) Pump();
    Turn.restart();
    benchmark::DoNotOptimize(Form->Widget()->grab());
    R.LongestStall = std::max(R.LongestStall, Ms(Turn));
    R.FirstScreen = Ms(Total);
    while (List->FillPending()) Pump();
    R.AllIn = Ms(Total);
    R.Complete = List->Items()->Count() == Count;
    return R;
}

struct TStats {
    double Min, Median, Max;
};

TStats StatsOf(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return {V.front(), V[V.size() / 2], V.back()};
}

void Print(const char* What, const TStats& S) {
    std::printf("  %-28s min %8.1f  median %8.1f  max %8.1f ms\n", What, S.Min, S.Median, S.Max);
}

void BM_ShellList_AgainstLs(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    const int Count = static_cast<int>(State.range(0));
    const std::string Dir = Folder(Count);
    std::vector<double> Ls, First, All, Stall;
    for (auto _ : State) {
        TimeLs(Dir); // warm-up: the folder in the cache, the list's icons and types loaded
        TimeList(Dir, Count);
        for (int I = 0; I < Rounds; ++I) {
            Ls.push_back(TimeLs(Dir));
            const TListRound R = TimeList(Dir, Count);
            if (!R.Complete) State.SkipWithError("the list did not show the whole folder");
            First.push_back(R.FirstScreen);
            All.push_back(R.AllIn);
            Stall.push_back(R.LongestStall);
        }
    }
    const TStats L = StatsOf(Ls), F = StatsOf(First), A = StatsOf(All), S = StatsOf(Stall);
    std::printf("\nShell list, folder of %d files, %d interleaved rounds:\n", Count, Rounds);
    Print("ls (names sorted)", L);
    Print("list: first screen", F);
    Print("list: all items in", A);
    Print("list: longest stall", S);
    const std::string Files = std::to_string(Count) + " files: ";
    BenchSupport::PrintGoal(Files + "first screen / ls", F.Median / L.Median, 2);
    BenchSupport::PrintGoal(Files + "all in / ls", A.Median / L.Median, 3);
    BenchSupport::PrintGoal(Files + "longest stall, ms", S.Max, 50);
    std::printf("\n");
    State.counters["first_screen_ratio"] = F.Median / L.Median;
    State.counters["all_in_ratio"] = A.Median / L.Median;
    State.counters["max_stall_ms"] = S.Max;
}
BENCHMARK(BM_ShellList_AgainstLs)->Arg(BenchSupport::Size(10000, 100))->Arg(BenchSupport::Size(100000, 300))->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace ShellListBench
