// Thumbnails of a folder of JPEGs through the engine's folder walk against `vipsthumbnail`
// (goal: at least 1.5 x faster).
//
// The run makes its own folder: 1 000 JPEGs of 12 megapixels (4000 x 3000, photo-like, default
// quality). Eight distinct pictures are encoded and the 1 000 names are hard links to them, so
// the run needs no gigabytes of disk; both sides read the same files through the same page
// cache. LUMIVEX_BENCH_THUMB_FILES sets another number of files; the quick mode uses 8 small ones.
//
// Like for like, with the same number of threads T on both sides (LUMIVEX_BENCH_THREADS, else 4,
// at most the processors):
//   - the engine: Pix_BrowseDir on the folder with a pool of T workers, 160 x 120 thumbnails kept
//     in memory (embedded stamps off, so every picture is decoded; resampled, 24 bits);
//   - vipsthumbnail: T processes started together, each given every T-th file, each with
//     VIPS_CONCURRENCY=1 (one worker thread, as each engine worker decodes one picture at a
//     time), "--size 160x120", writing vips' own uncompressed format into a scratch folder (the
//     cheapest output it has; no JPEG encoding is timed on its side). Both use shrink-on-load.
// After a warm-up of each side they run in turn, 9 times, and min / median / max of both and
// the ratio of the medians are printed.
#include "BenchSupport.h"
#include "PhotoFolder.h"
#include "platform/pix/PixBrowse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const BenchSupport::TThumbInput Input = BenchSupport::ThumbInput();
const int Repetitions = BenchSupport::Size(9, 1);

BenchSupport::TPhotoFolder& Folder() {
    static BenchSupport::TPhotoFolder F("pixbrowse", Input.Files, Input.Width, Input.Height);
    return F;
}

int32_t Count(TBitmapHandleRecord* Bitmap, const std::string&, FILEINFO*, int32_t Status, int32_t, void* User) {
    if (Status == PIX_SUCCESS && Bitmap && Bitmap->Width == 160 && Bitmap->Height == 120) ++*static_cast<int*>(User);
    return PIX_SUCCESS;
}

double Engine() {
    THUMBOPTIONS O;
    O.Width = 160;
    O.Height = 120;
    O.LoadStamp = 0;
    int Made = 0;
    const double Ms = BenchSupport::TimeMs([&] {
        Pix_BrowseDir(Folder().Dir.string(), "*.jpg", &O, 0, 0, 0, 0, 0, Count, &Made);
    });
    if (Made != Input.Files) std::fprintf(stderr, "the engine made %d of %d thumbnails\n", Made, Input.Files);
    return Ms;
}

double Vips() { return BenchSupport::TimeVipsThumbnail(Folder().Names, Folder().Out, Input.Threads, 160, 120); }

void BM_FolderThumbnails(benchmark::State& State) {
    Pix_SetBrowseThreads(Input.Threads);
    Folder();
    std::printf("%d JPEGs of %d x %d, thumbnails 160 x 120, %d threads\n", Input.Files, Input.Width, Input.Height,
                Input.Threads);
    const bool Compare = BenchSupport::HaveProgram("vipsthumbnail");
    if (!Compare) std::printf("vipsthumbnail is not installed: the comparison is skipped\n");
    for (auto _ : State) {
        Engine();
        if (Compare) Vips();
        std::vector<double> P, R;
        for (int I = 0; I < Repetitions; ++I) {
            P.push_back(Engine());
            if (Compare) R.push_back(Vips());
        }
        const double PM = BenchSupport::PrintTimes("engine", P);
        if (!Compare) continue;
        const double RM = BenchSupport::PrintTimes("vipsthumbnail", R);
        BenchSupport::PrintGoal("vipsthumbnail / engine (medians)", RM / PM, 1.5, false);
        State.counters["speedup"] = RM / PM;
    }
}
BENCHMARK(BM_FolderThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
