// Filling the shell list with a folder of 10 000 (and of 100 000) files in report view until it
// has painted its first screen, next to `ls -la` on the same folder in the same run (the goal: at
// most 5 times the time of ls).
#include "shell/UNavShellControlsList.h"
#include "ui/Application.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_LsLa)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ShellList_FillFirstScreen(benchmark::State& State) {
    EnsureApplication();
    const int Count = static_cast<int>(State.range(0));
    const std::string Dir = Folder(Count);
    for (auto _ : State) {
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        Form->SetBounds(0, 0, 640, 480);
        auto* List = new TNavShellList(Form.get());
        List->SetParent(Form.get());
        List->SetAlign(alClient);
        List->SetViewStyle(vsReport);
        Form->Show();
        List->Folder()->SetPathName(Dir);
        if (List->Items()->Count() != Count) State.SkipWithError("the list did not show the folder");
        benchmark::DoNotOptimize(Form->Widget()->grab());
    }
}
BENCHMARK(BM_ShellList_FillFirstScreen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace ShellListBench
