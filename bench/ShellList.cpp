// Filling the shell list with a folder of 10 000 (and of 100 000) files in report view until it
// has painted its first screen, next to `ls -la` on the same folder in the same run (the goal: at
// most 5 times the time of ls; and a large folder must not keep the window from answering for
// longer than one screen's fill).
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
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace ShellListBench {

// The application lives to the end of the process: the framework's own objects still use it
// while the program exits.
void EnsureApplication() {
    static QApplication* App = nullptr;
    if (App) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int Argc = 1;
    static char Name[] = "bench_ShellList";
    static char* Argv[] = {Name, nullptr};
    App = new QApplication(Argc, Argv);
    Application->Initialize();
}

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

void BM_LsLa(benchmark::State& State) {
    // The folder is a temporary path made by the benchmark itself (no outside text in the command).
    const std::string Command = "ls -la '" + Folder(static_cast<int>(State.range(0))) + "' > /dev/null";
    for (auto _ : State) benchmark::DoNotOptimize(std::system(Command.c_str()));
}
BENCHMARK(BM_LsLa)->Arg(BenchSupport::Size(10000, 100))->Arg(BenchSupport::Size(100000, 300))->Unit(benchmark::kMillisecond);

// A large folder is sorted on a worker and added in slices: the first screen shows once the
// first slice is in. Besides the time to the first screen, the counter "max_freeze_ms" is the
// longest the window went without answering (the fill call, or one turn of the event loop),
// and "all_in_ms" the time until the last slice is in, both of the last run.
void BM_ShellList_FillFirstScreen(benchmark::State& State) {
    EnsureApplication();
    const int Count = static_cast<int>(State.range(0));
    const std::string Dir = Folder(Count);
    double MaxFreeze = 0, AllIn = 0;
    for (auto _ : State) {
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        Form->SetBounds(0, 0, 640, 480);
        auto* List = new TNavShellList(Form.get());
        List->SetParent(Form.get());
        List->SetAlign(alClient);
        List->SetViewStyle(vsReport);
        Form->Show();
        QElapsedTimer Total, Turn;
        Total.start();
        Turn.start();
        List->Folder()->SetPathName(Dir);
        double Longest = static_cast<double>(Turn.nsecsElapsed()) / 1e6;
        const auto Pump = [&] {
            Turn.restart();
            QCoreApplication::processEvents();
            Longest = std::max(Longest, static_cast<double>(Turn.nsecsElapsed()) / 1e6);
        };
        while (List->Items()->Count() == 0 && List->FillPending()) Pump();
        benchmark::DoNotOptimize(Form->Widget()->grab());
        State.PauseTiming();
        while (List->FillPending()) Pump();
        AllIn = static_cast<double>(Total.nsecsElapsed()) / 1e6;
        MaxFreeze = Longest; // of the last run: the first one also loads icons and types
        if (List->Items()->Count() != Count) State.SkipWithError("the list did not show the folder");
        State.ResumeTiming();
    }
    State.counters["max_freeze_ms"] = MaxFreeze;
    State.counters["all_in_ms"] = AllIn;
}
BENCHMARK(BM_ShellList_FillFirstScreen)->Arg(BenchSupport::Size(10000, 100))->Arg(BenchSupport::Size(100000, 300))->Unit(benchmark::kMillisecond);

} // namespace ShellListBench
