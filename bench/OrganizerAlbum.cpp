// Viewing a photo album of 100 12-megapixel JPEGs (4000 x 3000, photo-like; eight distinct
// pictures and hard links to them) as thumbnails, against `vipsthumbnail` making the same
// thumbnails with the same threads (goal: at most 1 x).
//
//   - Lumivex: the main window (shown at 1280 x 900) with the album selected on the Organize
//     page; one run clicks the view button, which shows the ThumbNails page and hands the album's
//     files to the thumbnail engine's T workers (reduced JPEG decoding), 150 x 150 thumbnails going
//     into the page's list with the entries' names; the run ends when the last one is in.
//   - vipsthumbnail: T processes started together, each given every T-th file, each with
//     VIPS_CONCURRENCY=1, "--size 150x150", writing vips' own uncompressed format.
// T is LUMIVEX_BENCH_THREADS, else 4, at most the processors. After a warm-up of each side they
// run in turn 9 times; min / median / max and the ratio of the medians are printed. The quick
// mode views 8 small pictures once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/Globals.h"
#include "app/LumivexM.h"
#include "collections/OrganizerFeature.h"
#include "imaging/PixImgList.h"
#include "platform/pix/PixBrowse.h"
#include "ui/ComCtrls.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const BenchSupport::TThumbInput Input = BenchSupport::ThumbInput();
const int Photos = BenchSupport::Size(100, 8);
const int Repetitions = BenchSupport::Size(9, 1);

void BM_AlbumThumbnailsAgainstVips(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    Pix_SetBrowseThreads(Input.Threads);
    BenchSupport::TPhotoFolder Folder("album", Photos, Input.Width, Input.Height);
    const bool Compare = BenchSupport::HaveProgram("vipsthumbnail");
    if (!Compare) std::printf("vipsthumbnail is not installed: the comparison is skipped\n");
    QTemporaryDir Home;
    {
        std::ofstream L(Home.filePath("Organizer.Ini").toStdString(), std::ios::binary);
        L << "Album|@| |@|Photos|@|A\r\n";
        std::ofstream E(Home.filePath("OrganizerD.Ini").toStdString(), std::ios::binary);
        for (const std::string& Name : Folder.Names)
            E << "Album|@|" << Name.substr(Name.rfind('/') + 1) << "|@|" << Name << "|@|d|@|A\r\n";
    }
    BenchSupport::TMainWindow Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front());
    TLumivex1& Form = Window.Form();
    Form.UserFolder = Home.path().toStdString();
    Globals().ThumbBits = 24;
    if (!OrganizerOf(Form).LoadOrganizer()) throw std::runtime_error("the organizer did not load");
    const auto Ours = [&] {
        OrganizerOf(Form).ORViewBtnClick(nullptr);
        if (!BenchSupport::RunEventsUntil([] { return !ThumbBrowsing; }, 600) || Form.ImagList1->Count() != Photos)
            throw std::runtime_error("the page shows " + std::to_string(Form.ImagList1->Count()) + " thumbnails");
    };
    const auto Vips = [&] { return BenchSupport::TimeVipsThumbnail(Folder.Names, Folder.Out, Input.Threads, 150, 150); };
    for (auto _ : State) try {
        Ours();
        if (Compare) Vips();
        std::vector<double> Mine, Theirs;
        for (int I = 0; I < Repetitions; ++I) {
            Mine.push_back(BenchSupport::TimeMs(Ours));
            if (Compare) Theirs.push_back(Vips());
        }
        std::printf("album of %d JPEGs of %d x %d, thumbnails 150 x 150, %d threads:\n", Photos, Input.Width,
                    Input.Height, Input.Threads);
        const double Median = BenchSupport::PrintTimes("Lumivex album view", Mine);
        if (!Compare) continue;
        const double Ratio = Median / BenchSupport::PrintTimes("vipsthumbnail", Theirs);
        BenchSupport::PrintGoal("Lumivex / vipsthumbnail (medians)", Ratio, 1);
        State.counters["PerVips"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_AlbumThumbnailsAgainstVips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
