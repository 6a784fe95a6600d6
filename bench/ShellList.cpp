// Filling the shell list with a folder of 10 000 files in report view until it has painted its
// first screen, next to `ls -la` on the same folder in the same run (the goal: at most 5 times
// the time of ls).
#include "shell/UNavShellControlsList.h"
#include "ui/Application.h"
#include "ui/Forms.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace ShellListBench {

constexpr int FileCount = 10000;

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

// The folder of 10 000 small files, made once per run.
const std::string& Folder() {
    static QTemporaryDir Temp;
    static std::string Dir;
    if (!Dir.empty()) return Dir;
    Dir = Temp.path().toStdString();
    for (int I = 0; I < FileCount; ++I) std::ofstream(Dir + "/file" + std::to_string(I) + ".jpg") << I;
    return Dir;
}

void BM_LsLa(benchmark::State& State) {
    // The folder is a temporary path made by the benchmark itself (no outside text in the command).
    const std::string Command = "ls -la '" + Folder() + "' > /dev/null";
    for (auto _ : State) benchmark::DoNotOptimize(std::system(Command.c_str()));
}
BENCHMARK(BM_LsLa)->Unit(benchmark::kMillisecond);

void BM_ShellList_FillFirstScreen(benchmark::State& State) {
    EnsureApplication();
    const std::string Dir = Folder();
    for (auto _ : State) {
        std::unique_ptr<TForm> Form(new TForm(nullptr));
        Form->SetBounds(0, 0, 640, 480);
        auto* List = new TNavShellList(Form.get());
        List->SetParent(Form.get());
        List->SetAlign(alClient);
        List->SetViewStyle(vsReport);
        Form->Show();
        List->Folder()->SetPathName(Dir);
        if (List->Items()->Count() != FileCount) State.SkipWithError("the list did not show the folder");
        benchmark::DoNotOptimize(Form->Widget()->grab());
    }
}
BENCHMARK(BM_ShellList_FillFirstScreen)->Unit(benchmark::kMillisecond);

} // namespace ShellListBench
