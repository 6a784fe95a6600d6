// Loading an organizer of 200 lists x 100 entries (20 000 entries, both files in a scratch user
// folder) into the Organize page's tree, against a small Qt program filling a QTreeView from the
// same two files (goal: at most 1.5 x).
//
//   - Lumivex: the main window (shown at 1280 x 900 with the Organize page in front) runs
//     LoadOrganizer, which reads both files, splits the lines and fills TreeView2 (the lists
//     found through a map by name); the time ends when the view has painted.
//   - Qt: a QTreeView over a QStandardItemModel, shown at the same size: both files read with
//     QFile, lines split with QString::split on "|@|", one item per list and entry (the lists
//     found through a QHash by upper-cased name), the model set on the view and painted.
// After a warm-up of each side they run in turn 9 times; min / median / max and the ratio of
// the medians are printed. The quick mode loads 4 lists x 10 entries once.
#include "BenchSupport.h"
#include "MainWindow.h"

#include "app/LumivexM.h"
#include "collections/OrganizerFeature.h"
#include "styled/StyPageControl.h"
#include "ui/ComCtrls.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Lists = BenchSupport::Size(200, 4);
const int EntriesPerList = BenchSupport::Size(100, 10);
const int Repetitions = BenchSupport::Size(9, 1);

void WriteFiles(const QString& Folder) {
    std::ofstream L((Folder + "/Organizer.Ini").toStdString(), std::ios::binary);
    std::ofstream E((Folder + "/OrganizerD.Ini").toStdString(), std::ios::binary);
    static const char* const Types[] = {"A", "V", "M"};
    static const char* const Exts[] = {".jpg", ".mp4", ".mp3"};
    for (int I = 0; I < Lists; ++I) {
        const int T = I % 3;
        const std::string Name = "List " + std::to_string(I);
        L << Name << "|@| |@|Description of " << Name << "|@|" << Types[T] << "\r\n";
        for (int J = 0; J < EntriesPerList; ++J) {
            const std::string File = "file" + std::to_string(J) + Exts[T];
            E << Name << "|@|" << File << "|@|/home/user/Pictures/" << Name << "/" << File << "|@|" << File
              << " Description Entry|@|" << Types[T] << "\r\n";
        }
    }
}

// The small Qt program: the same files into a QTreeView.
class TQtOrganizer {
public:
    explicit TQtOrganizer(QString Folder) : FFolder(std::move(Folder)) {
        FView.resize(1000, 800);
        FView.show();
    }
    void Load() {
        auto Model = std::make_unique<QStandardItemModel>();
        QStandardItem* Headings[3];
        for (int H = 0; H < 3; ++H) {
            static const char* const Texts[] = {"Photo Albums", "Video Play List", "Music Play List"};
            Headings[H] = new QStandardItem(QString::fromLatin1(Texts[H]));
            Model->appendRow(Headings[H]);
        }
        QHash<QString, QStandardItem*> Named[3];
        const QString Sep = QStringLiteral("|@|");
        for (const QString& Line : ReadLines("Organizer.Ini")) {
            const QStringList F = Line.split(Sep);
            if (F.size() < 4) continue;
            const int H = F[3] == "A" ? 0 : F[3] == "V" ? 1 : F[3] == "M" ? 2 : -1;
            if (H < 0) continue;
            auto* Item = new QStandardItem(F[0] + " - " + F[2]);
            Headings[H]->appendRow(Item);
            Named[H].insert(F[0].toUpper(), Item);
        }
        for (const QString& Line : ReadLines("OrganizerD.Ini")) {
            const QStringList F = Line.split(Sep);
            if (F.size() < 5) continue;
            const int H = F[4] == "A" ? 0 : F[4] == "V" ? 1 : F[4] == "M" ? 2 : -1;
            if (H < 0) continue;
            if (QStandardItem* List = Named[H].value(F[0].toUpper())) List->appendRow(new QStandardItem(F[1] + " - " + F[3]));
        }
        FView.setModel(Model.get());
        FModel = std::move(Model);
        FView.expandToDepth(0);
        FView.repaint();
    }

private:
    QStringList ReadLines(const char* Name) const {
        QFile File(FFolder + "/" + Name);
        if (!File.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + File.fileName().toStdString());
        return QString::fromUtf8(File.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString FFolder;
    QTreeView FView;
    std::unique_ptr<QStandardItemModel> FModel;
};

void BM_OrganizerLoadAgainstQtTreeView(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    QTemporaryDir Home, Browse, Temp;
    WriteFiles(Home.path());
    std::ofstream(Browse.filePath("shown.jpg").toStdString()) << "x";
    BenchSupport::TMainWindow Window(Browse.path().toStdString(), Temp.path().toStdString() + "/",
                                     Browse.filePath("shown.jpg").toStdString());
    TLumivex1& Form = Window.Form();
    Form.UserFolder = Home.path().toStdString();
    Form.PageControl1->SetActivePage(Form.TabSheet5);
    TQtOrganizer Qt(Home.path());
    const auto Ours = [&] {
        if (!OrganizerOf(Form).LoadOrganizer()) throw std::runtime_error("the organizer did not load");
        Form.TreeView2->Repaint();
    };
    for (auto _ : State) try {
        Ours();
        Qt.Load();
        std::vector<double> Mine, Theirs;
        for (int I = 0; I < Repetitions; ++I) {
            Mine.push_back(BenchSupport::TimeMs(Ours));
            Theirs.push_back(BenchSupport::TimeMs([&] { Qt.Load(); }));
        }
        const int Nodes = Form.TreeView2->Items()->Count();
        if (Nodes != 3 + Lists + Lists * EntriesPerList) throw std::runtime_error("the tree holds " + std::to_string(Nodes) + " nodes");
        std::printf("%d lists x %d entries:\n", Lists, EntriesPerList);
        const double Ratio =
            BenchSupport::PrintTimes("Lumivex LoadOrganizer", Mine) / BenchSupport::PrintTimes("Qt QTreeView", Theirs);
        BenchSupport::PrintGoal("Lumivex / Qt (medians)", Ratio, 1.5);
        State.counters["PerQt"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_OrganizerLoadAgainstQtTreeView)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
