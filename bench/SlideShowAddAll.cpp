// "Select all Pictures and Audio Files for Slide Show in Open Folder" on a folder of 10 000 files
// (8 000 small JPEGs and 2 000 songs), against filling a plain QTreeView with the same
// paths under the same two headings (goal: at most 2 x the plain view).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900) with the folder in its file list
//     (all files shown); one run empties the show's list, then presses Add All. Timed from the
//     press to the list painted, as the user waits for it.
//   - Plain: a QTreeView over a QStandardItemModel, shown beside it; one run clears the model and
//     adds "Pictures" and "Audio" with the same paths as children (already sorted into pictures
//     and songs: no classifying), timed to the view painted.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the medians are printed. The quick mode adds 100 files once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"
#include "ui/ComCtrls.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Files = BenchSupport::Size(10000, 100);
const int Repetitions = BenchSupport::Size(9, 1);

// A scratch folder of Files files: four fifths small JPEGs (Add All reads each picture's header),
// the others empty songs.
struct TShowFolder {
    BenchSupport::TPhotoFolder Photos{"slideshowaddall", Files - Files / 5, 64, 48};
    const std::vector<std::string>& Pictures = Photos.Names;
    std::vector<std::string> Songs;
    TShowFolder() {
        for (int I = 0; I < Files / 5; ++I) {
            char Name[32];
            std::snprintf(Name, sizeof Name, "song%05d.mp3", I);
            Songs.push_back((Photos.Dir / Name).string());
            std::ofstream{Songs.back()};
        }
    }
};

// Runs the event loop until nothing is pending (the views have painted what changed).
void Settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

double AddAll(TLumivex1& Form) {
    Form.SSDelAllBtn->Click();
    Settle();
    const double Ms = BenchSupport::TimeMs([&] {
        Form.SSAddAllBtn->Click();
        Settle();
    });
    if (Form.TreeView1->Items()->Count() != Files + 2) throw std::runtime_error("Add All did not add every file");
    return Ms;
}

double FillPlain(QTreeView& View, QStandardItemModel& Model, const TShowFolder& Folder) {
    Model.clear();
    Settle();
    return BenchSupport::TimeMs([&] {
        auto* Pictures = new QStandardItem("Pictures");
        auto* Audio = new QStandardItem("Audio");
        for (const std::string& Path : Folder.Pictures) Pictures->appendRow(new QStandardItem(QString::fromStdString(Path)));
        for (const std::string& Path : Folder.Songs) Audio->appendRow(new QStandardItem(QString::fromStdString(Path)));
        Model.appendRow(Pictures);
        Model.appendRow(Audio);
        View.expandAll();
        Settle();
    });
}

void BM_AddAllAgainstPlainTreeView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    const TShowFolder Folder;
    for (auto _ : State) try {
        BenchSupport::TMainWindow Window(Folder.Photos.Dir.string(), Folder.Photos.Out.string() + "/",
                                         Folder.Pictures.front());
        TLumivex1& Form = Window.Form();
        Form.ButtonFilterClick(FilterCount - 1);  // all files
        if (!BenchSupport::RunEventsUntil([&] { return Form.NavShList1->Items()->Count() == Files; }))
            throw std::runtime_error("the file list does not show every file");
        QStandardItemModel Model;
        QTreeView View;
        View.setModel(&Model);
        View.resize(400, 600);
        View.show();
        std::vector<double> Lumivex, Plain;
        const auto OneRound = [&] {
            Lumivex.push_back(AddAll(Form));
            Plain.push_back(FillPlain(View, Model, Folder));
        };
        OneRound();  // the warm-up
        Lumivex.clear();
        Plain.clear();
        for (int I = 0; I < Repetitions; ++I) OneRound();
        std::printf("Add All of %d files (%zu pictures, %zu songs):\n", Files, Folder.Pictures.size(), Folder.Songs.size());
        const double Ours = BenchSupport::PrintTimes("Add All (press->painted)", Lumivex);
        const double Theirs = BenchSupport::PrintTimes("plain QTreeView fill", Plain);
        const double Ratio = Ours / std::max(Theirs, 0.001);
        BenchSupport::PrintGoal("Add All / plain", Ratio, 2);
        State.counters["AddAllPerPlain"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_AddAllAgainstPlainTreeView)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
