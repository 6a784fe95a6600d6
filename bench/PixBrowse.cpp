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
#include "platform/pix/PixBrowse.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int32_t Width = BenchSupport::Size(4000, 400);
const int32_t Height = BenchSupport::Size(3000, 300);
const int Repetitions = BenchSupport::Size(9, 1);

int EnvInt(const char* Name, int Default) {
    const char* V = std::getenv(Name);
    return V && std::atoi(V) > 0 ? std::atoi(V) : Default;
}

const int Files = EnvInt("LUMIVEX_BENCH_THUMB_FILES", BenchSupport::Size(1000, 8));
const int Threads =
    std::min(EnvInt("LUMIVEX_BENCH_THREADS", 4), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));

// Photo-like: shading at several scales, hard edges and grain, different in each Variant.
void Paint(TBitmapHandleRecord& B, int Variant) {
    uint32_t Grain = 7 + Variant;
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            Grain = Grain * 1664525u + 1013904223u;
            const int N = static_cast<int>(Grain >> 27) - 16;
            const double Shade = std::sin(X * 0.0021 + Variant) * std::cos(Y * 0.0017) + 0.3 * std::sin((X + Y) * 0.031);
            const int Edge = ((X / (500 + 50 * Variant) + Y / 400) & 1) ? 40 : 0;
            Row[X * 3] = static_cast<uint8_t>(std::clamp(static_cast<int>(110 + 70 * Shade) + Edge + N, 0, 255));
            Row[X * 3 + 1] = static_cast<uint8_t>(std::clamp(static_cast<int>(120 + 60 * std::sin(Y * 0.004 + Shade)) + N, 0, 255));
            Row[X * 3 + 2] = static_cast<uint8_t>(std::clamp(static_cast<int>(150 - 80 * Shade) - Edge + N, 0, 255));
        }
    }
}

struct TFolder {
    fs::path Dir, Out;
    std::vector<std::string> Names;
    TFolder() {
        Dir = fs::temp_directory_path() / ("pixbrowse-" + std::to_string(getpid()));
        Out = Dir / "out";
        fs::create_directories(Out);
        const int Distinct = std::min(Files, 8);
        for (int V = 0; V < Distinct; ++V) {
            TBitmapHandleRecord B;
            Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
            Paint(B, V);
            if (Pix_SaveBitmap((Dir / ("source" + std::to_string(V) + ".jpeg")).string(), &B, FILE_JPEG, 24, -1,
                               nullptr) != PIX_SUCCESS) {
                std::fprintf(stderr, "could not make the test pictures\n");
                std::exit(1);
            }
            Pix_FreeBitmap(&B);
        }
        for (int I = 0; I < Files; ++I) {
            char Name[32];
            std::snprintf(Name, sizeof Name, "photo%04d.jpg", I);
            const fs::path Source = Dir / ("source" + std::to_string(I % Distinct) + ".jpeg");
            std::error_code E;
            fs::create_hard_link(Source, Dir / Name, E);
            if (E) fs::copy_file(Source, Dir / Name);
            Names.push_back((Dir / Name).string());
        }
    }
    ~TFolder() {
        std::error_code E;
        fs::remove_all(Dir, E);
    }
};

TFolder& Folder() {
    static TFolder F;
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
    if (Made != Files) std::fprintf(stderr, "the engine made %d of %d thumbnails\n", Made, Files);
    return Ms;
}

bool HaveVips() {
    const char* Path = std::getenv("PATH");
    std::string P = Path ? Path : "";
    for (size_t Start = 0; Start <= P.size();) {
        size_t End = P.find(':', Start);
        if (End == std::string::npos) End = P.size();
        if (access((P.substr(Start, End - Start) + "/vipsthumbnail").c_str(), X_OK) == 0) return true;
        Start = End + 1;
    }
    return false;
}

double Vips() {
    std::vector<std::string> Env;
    for (char** E = environ; *E; ++E)
        if (std::strncmp(*E, "VIPS_CONCURRENCY=", 17) != 0) Env.push_back(*E);
    Env.push_back("VIPS_CONCURRENCY=1");
    std::vector<char*> EnvP;
    for (auto& E : Env) EnvP.push_back(E.data());
    EnvP.push_back(nullptr);
    const std::string Output = (Folder().Out / "%s.v").string();
    return BenchSupport::TimeMs([&] {
        std::vector<pid_t> Pids;
        for (int T = 0; T < Threads; ++T) {
            std::vector<std::string> Args = {"vipsthumbnail", "--size", "160x120", "-o", Output};
            for (size_t I = static_cast<size_t>(T); I < Folder().Names.size(); I += static_cast<size_t>(Threads))
                Args.push_back(Folder().Names[I]);
            std::vector<char*> Argv;
            for (auto& A : Args) Argv.push_back(A.data());
            Argv.push_back(nullptr);
            pid_t Pid;
            if (posix_spawnp(&Pid, "vipsthumbnail", nullptr, nullptr, Argv.data(), EnvP.data()) == 0) Pids.push_back(Pid);
        }
        for (pid_t Pid : Pids) {
            int Status = 0;
            if (waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
                std::fprintf(stderr, "vipsthumbnail failed\n");
        }
    });
}

void BM_FolderThumbnails(benchmark::State& State) {
    Pix_SetBrowseThreads(Threads);
    Folder();
    std::printf("%d JPEGs of %d x %d, thumbnails 160 x 120, %d threads\n", Files, Width, Height, Threads);
    const bool Compare = HaveVips();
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
        std::printf("engine is %.2f x as fast as vipsthumbnail (goal at least 1.5)\n", RM / PM);
        State.counters["speedup"] = RM / PM;
    }
}
BENCHMARK(BM_FolderThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
