// The distribution list and its run, on the same input as the reference, the two sides
// interleaved after a warm-up of each, 9 times (twice in the quick mode); min / median / max of
// both and the ratio of the medians are printed:
//   - copying 2 000 files of 256 KiB (about 0.5 GB; 20 of 4 KiB in the quick mode) into another
//     folder with the run's plan and worker loop, against `cp -p <files> <folder> && sync -f
//     <folder>` (goal at most 1.3 x);
//   - Add All of a folder of 20 000 files (200 in the quick mode) shown in the main window's file
//     list, against filling a plain QTreeView with the same paths (goal at most 2 x).
// Outputs are removed (the list emptied) between runs, outside the timing.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "collections/DistributeRun.h"
#include "collections/DistributionFeature.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellData.h"
#include "shell/UNavShellControlsTree.h"
#include "shell/UNavShellLocator.h"
#include "ui/ComCtrls.h"

#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Repetitions = BenchSupport::Size(9, 2);

fs::path ScratchFolder(const char* Name) {
    return fs::temp_directory_path() / (std::string(Name) + "-" + std::to_string(getpid()));
}

void BM_CopyAgainstCp(benchmark::State& State) {
    const fs::path Dir = ScratchFolder("distcopy"), Source = Dir / "source", Ours = Dir / "ours",
                   Theirs = Dir / "theirs";
    fs::create_directories(Source);
    std::vector<std::string> Paths;
    std::string Bytes(BenchSupport::Size(256 << 10, 4 << 10), 'x');
    for (int I = 0; I < BenchSupport::Size(2000, 20); ++I) {
        for (size_t K = 0; K < Bytes.size(); K += 4096) Bytes[K] = static_cast<char>(I + K);
        Paths.push_back((Source / ("photo" + std::to_string(I) + ".jpg")).string());
        std::ofstream(Paths.back(), std::ios::binary) << Bytes;
    }
    std::vector<std::string> Cp = {"cp", "-p"};
    Cp.insert(Cp.end(), Paths.begin(), Paths.end());
    Cp.push_back(Theirs.string());
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "copy", "cp -p && sync -f", 1.3, Repetitions,
            [&] {
                const TDistributeOutcome Outcome =
                    DistributeFiles(PlanDistribution('C', Ours.string(), Paths), [] { return false; });
                if (Outcome.Done != Paths.size()) std::fprintf(stderr, "copy: %zu done\n", Outcome.Done);
            },
            [&] {
                if (!BenchSupport::RunCommand(Cp) || !BenchSupport::RunCommand({"sync", "-f", Theirs.string()}))
                    std::fprintf(stderr, "cp failed\n");
            },
            [&] {
                fs::remove_all(Ours);
                fs::remove_all(Theirs);
                fs::create_directories(Ours);
                fs::create_directories(Theirs);
            });
    fs::remove_all(Dir);
}
BENCHMARK(BM_CopyAgainstCp)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddAllAgainstQTreeView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    const fs::path Dir = ScratchFolder("distadd"), Files = Dir / "files", Temp = Dir / "temp";
    fs::create_directories(Files);
    fs::create_directories(Temp);
    const int Count = BenchSupport::Size(20000, 200);
    for (int I = 0; I < Count; ++I) std::ofstream(Files / ("file" + std::to_string(I) + ".jpg")) << I;
    {
        BenchSupport::TMainWindow Window(Files.string(), Temp.string(), (Files / "file0.jpg").string());
        TLumivex1& Form = Window.Form();
        // Add All takes the folder the tree has selected and the list shows.
        Form.NavShTree1->Folder()->SetPathName(Files.string());
        if (!BenchSupport::RunEventsUntil([&] {
                return Form.NavShTree1->SelectedPath() == Files.string() && !Form.NavShList1->FillPending() &&
                       Form.NavShList1->Items()->Count() == Count;
            }))
            State.SkipWithError("the file list was not filled");
        std::vector<std::string> Paths;
        for (int I = 0; I < Form.NavShList1->Items()->Count(); ++I)
            Paths.push_back(Form.NavShList1->GetItemShData(I)->GetPathName());
        QTreeView View;
        QStandardItemModel Model;
        View.setModel(&Model);
        for (auto _ : State) {
            if (State.error_occurred()) break;
            BenchSupport::CompareWork(
                State, "add all", "plain QTreeView", 2.0, Repetitions,
                [&] {
                    DistributionOf(Form).DSAddAllBtnClick(nullptr);
                    if (Form.TreeView3->Items()->Count() != Count)
                        std::fprintf(stderr, "add all: %d listed\n", Form.TreeView3->Items()->Count());
                },
                [&] {
                    QStandardItem* Root = Model.invisibleRootItem();
                    for (const std::string& Path : Paths) Root->appendRow(new QStandardItem(QString::fromStdString(Path)));
                },
                [&] {
                    DistributionOf(Form).DSDelAllBtnClick(nullptr);
                    Model.clear();
                });
        }
    }
    fs::remove_all(Dir);
}
BENCHMARK(BM_AddAllAgainstQTreeView)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
