// The Thumbnails page for a folder of 1 000 12-megapixel JPEGs (4000 x 3000, photo-like, default
// quality; eight distinct pictures and hard links to them): the first screen of thumbnails
// against `vipsthumbnail` making all of them with the same threads (goal: at most 0.5 x), and the
// window's answers to input throughout (goal: no GUI stall over 100 ms).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900) lists the folder; one run clicks
//     the Thumbnails button, which shows the page and walks the folder with the first filter (the
//     JPEG patterns) on the thumbnail browser's T workers, 150 x 150 thumbnails going into the
//     page's image list. The first screen is done when the list holds an item for every cell that
//     shows at the top of the page and has painted them into its window surface. The run goes on
//     to the end of the walk, and its whole time is printed too. Every picture is decoded (the
//     files carry no stamps).
//   - vipsthumbnail: T processes started together, each given every T-th file, each with
//     VIPS_CONCURRENCY=1, "--size 150x150", writing vips' own uncompressed format (its cheapest
//     output), until the last has ended.
// T is LUMIVEX_BENCH_THREADS, else 4, at most the processors; LUMIVEX_BENCH_THUMB_FILES sets
// another number of files. Stalls: a 10 ms timer on the GUI thread records the longest gap
// between its ticks from the click to the end of the walk, less the 10 ms period; the longest of
// all runs is printed. After a warm-up of each side they run in turn 9 times; min / median / max
// and the ratio of the medians are printed. The quick mode walks 8 small pictures once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "imaging/PixImgList.h"
#include "platform/pix/PixBrowse.h"
#include "platform/win/WindowSurface.h"

#include <QElapsedTimer>
#include <QRegion>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const BenchSupport::TThumbInput Input = BenchSupport::ThumbInput();
const int Repetitions = BenchSupport::Size(9, 1);
const int TickMs = 10;

// The longest gap between the ticks of a timer on the GUI thread while it lives.
class TStallWatch {
public:
    TStallWatch() {
        FClock.start();
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            const qint64 Now = FClock.nsecsElapsed();
            FLongestNs = std::max(FLongestNs, Now - FLastNs);
            FLastNs = Now;
        });
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.start(TickMs);
    }
    // The longest time the GUI thread answered no timer beyond its period, in milliseconds.
    double LongestStallMs() const {
        const qint64 Now = FClock.nsecsElapsed();
        return std::max(0.0, std::max(FLongestNs, Now - FLastNs) / 1e6 - TickMs);
    }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLastNs = 0, FLongestNs = 0;
};

struct TRun {
    double FirstScreenMs = 0, AllMs = 0, StallMs = 0;
};

struct TThumbWindow {
    BenchSupport::TMainWindow Window;
    TPixImgList& List;

    explicit TThumbWindow(const BenchSupport::TPhotoFolder& Folder)
        : Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front()), List(*Window.Form().ImagList1) {}

    // The number of cells that show at the top of the page.
    int32_t FirstScreen() const {
        int32_t First = 0, Last = 0;
        TPixImgListGrid Grid = List.Grid();
        Grid.Count = Input.Files;
        Grid.VisibleRange(0, First, Last);
        return Last;
    }
    bool FirstScreenPainted() {
        const int32_t Wanted = FirstScreen();
        return Wanted > 0 && List.Count() >= Wanted && List.HandleAllocated() && GetUpdateRegion(List.Handle()).isEmpty();
    }

    // One click on the Thumbnails button, to the end of the walk.
    TRun Run() {
        TRun R;
        TStallWatch Stalls;
        const auto Start = std::chrono::steady_clock::now();
        const auto Since = [&Start] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
        };
        Window.Form().ThumbsStale = true;
        Window.Form().ThumbBtn2Click(nullptr);
        const bool Shown = BenchSupport::RunEventsUntil([this] { return FirstScreenPainted(); }, 600);
        R.FirstScreenMs = Since();
        const bool Ended = BenchSupport::RunEventsUntil([] { return !ThumbBrowsing; }, 600);
        R.AllMs = Since();
        R.StallMs = Stalls.LongestStallMs();
        if (!Shown || !Ended || List.Count() != Input.Files)
            throw std::runtime_error("the page shows " + std::to_string(List.Count()) + " of " +
                                     std::to_string(Input.Files) + " thumbnails");
        return R;
    }
};

double Vips(const BenchSupport::TPhotoFolder& Folder) {
    return BenchSupport::TimeVipsThumbnail(Folder.Names, Folder.Out, Input.Threads, 150, 150);
}

void BM_ThumbnailsPageAgainstVips(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    Pix_SetBrowseThreads(Input.Threads);
    BenchSupport::TPhotoFolder Folder("thumbpage", Input.Files, Input.Width, Input.Height);
    const bool Compare = BenchSupport::HaveProgram("vipsthumbnail");
    if (!Compare) std::printf("vipsthumbnail is not installed: the comparison is skipped\n");
    TThumbWindow Window(Folder);
    for (auto _ : State) try {
        Window.Run();
        if (Compare) Vips(Folder);
        std::vector<double> First, All, Reference;
        double Stall = 0;
        for (int I = 0; I < Repetitions; ++I) {
            const TRun R = Window.Run();
            First.push_back(R.FirstScreenMs);
            All.push_back(R.AllMs);
            Stall = std::max(Stall, R.StallMs);
            if (Compare) Reference.push_back(Vips(Folder));
        }
        std::printf("%d JPEGs of %d x %d, thumbnails 150 x 150, %d threads, first screen %d thumbnails:\n", Input.Files,
                    Input.Width, Input.Height, Input.Threads, Window.FirstScreen());
        const double FirstMedian = BenchSupport::PrintTimes("first screen", First);
        BenchSupport::PrintTimes("whole page", All);
        BenchSupport::PrintGoal("longest GUI stall, ms", Stall, 100);
        State.counters["LongestStallMs"] = Stall;
        if (!Compare) continue;
        const double Ratio = FirstMedian / BenchSupport::PrintTimes("vipsthumbnail, all", Reference);
        BenchSupport::PrintGoal("first screen / vipsthumbnail (medians)", Ratio, 0.5);
        State.counters["FirstScreenPerVips"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_ThumbnailsPageAgainstVips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
