// Converting the distribution list's pictures to PNG against ImageMagick's `convert`, on the same
// photo-like JPEGs (LUMIVEX_BENCH_CONVERT_FILES of them, else 2, of 2000 x 1500; 2 of 400 x 300
// in the quick mode), both writing zlib level 6 with filtered rows:
//   - one processor: the process (and so the worker, its bands and the `convert` processes) bound
//     to one processor, against `convert -limit thread 1` file by file (goal at most 1.2 x);
//   - the program's threads: the same run unbound, against the same `convert -limit thread 1`.
// Ours is the conversion worker the Distribution page starts (TConvertRun), timed from its start
// until its outcome reached the main thread. After a warm-up of each side they run in turn 9
// times (once in the quick mode), each repetition printed as it ends; min / median / max and the
// ratio of the medians are printed. Outputs are removed between runs, outside the timing. The
// size keeps the whole run within a minute or two.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "collections/DistributeConvertRun.h"
#include "platform/pix/PixFileFormats.h"
#include "rtl/Threads.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Repetitions = BenchSupport::Size(9, 1);

int Files() {
    const char* Count = std::getenv("LUMIVEX_BENCH_CONVERT_FILES");
    return BenchSupport::Size(Count && std::atoi(Count) > 0 ? std::atoi(Count) : 2, 2);
}

// Binds the calling thread, and the threads and processes it starts afterwards, to the first
// processor it may use, and gives the old binding back when it goes.
class TOneProcessor {
public:
    TOneProcessor() {
        sched_getaffinity(0, sizeof FOld, &FOld);
        cpu_set_t One;
        CPU_ZERO(&One);
        for (int C = 0; C < CPU_SETSIZE; ++C)
            if (CPU_ISSET(C, &FOld)) {
                CPU_SET(C, &One);
                break;
            }
        sched_setaffinity(0, sizeof One, &One);
    }
    ~TOneProcessor() { sched_setaffinity(0, sizeof FOld, &FOld); }

private:
    cpu_set_t FOld;
};

void ConvertWithWorker(const std::vector<TConvertJob>& Jobs) {
    TConvertOutcome Before;
    Before.Total = Jobs.size();
    TConvertRun Run(Jobs, {FILE_PNG, 24, 0}, Before);
    bool Ended = false;
    Run.OnEnd = [&](const TConvertOutcome& Outcome) {
        Ended = true;
        if (Outcome.Converted != Jobs.size()) std::fprintf(stderr, "converted %zu only\n", Outcome.Converted);
    };
    Run.Start();
    while (!Ended)
        CheckSynchronize(100);
}

void ConvertWithImageMagick(const std::vector<TConvertJob>& Jobs) {
    for (const TConvertJob& Job : Jobs)
        if (!BenchSupport::RunCommand({"convert", "-limit", "thread", "1", Job.Source, "-define",
                                       "png:compression-level=6", "-define", "png:compression-strategy=1",
                                       "-define", "png:compression-filter=5", "PNG24:" + Job.Target}))
            std::fprintf(stderr, "convert failed on %s\n", Job.Source.c_str());
}

void Compare(benchmark::State& State, const char* What, double Goal, const std::vector<TConvertJob>& Ours,
             const std::vector<TConvertJob>& Theirs, const fs::path& Out) {
    BenchSupport::CompareWork(
        State, What, "convert -limit thread 1", Goal, Repetitions, [&] { ConvertWithWorker(Ours); },
        [&] { ConvertWithImageMagick(Theirs); },
        [&] {
            fs::remove_all(Out);
            fs::create_directories(Out);
        });
}

void BM_ConvertToPng(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Photos("convertpng", Files(), BenchSupport::Size(2000, 400),
                                      BenchSupport::Size(1500, 300));
    std::vector<TConvertJob> Ours, Theirs;
    for (size_t I = 0; I < Photos.Names.size(); ++I) {
        const std::string Base = "photo" + std::to_string(I);
        Ours.push_back({Photos.Names[I], (Photos.Out / "png" / (Base + ".PNG")).string()});
        Theirs.push_back({Photos.Names[I], (Photos.Out / "png" / (Base + "-im.png")).string()});
    }
    for (auto _ : State) {
        {
            const TOneProcessor Bound;
            Compare(State, "convert, one processor", 1.2, Ours, Theirs, Photos.Out / "png");
        }
        // Against one processor's convert, the program's threads have no goal of their own.
        Compare(State, "convert, program's threads", 0, Ours, Theirs, Photos.Out / "png");
    }
}
BENCHMARK(BM_ConvertToPng)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
