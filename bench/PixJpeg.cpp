// JPEG through the imaging engine against libjpeg-turbo, on one photo-like 24-megapixel
// (6000 x 4000) picture made at the start of the run. Each comparison runs the two sides in turn
// (interleaved) after a warm-up of each, 9 times, and prints min / median / max of both and the
// ratio of the medians:
//   - loading the JPEG to a 24-bit page against `djpeg -outfile /dev/null` (goal at most 1.1 x),
//     warm in this process, and as the first load of a fresh process (this program started again
//     with --first-load FILE, which loads FILE once and prints the milliseconds it took);
//   - saving the page as JPEG at the default quality against libjpeg-turbo's own encoder on the
//     same pixels, both in memory in this process (goal at most 1.05 x);
//   - painting the page fitted into a 1600 x 1000 surface with resampling against the warm load
//     (goal at most 0.25 x).
#include "BenchSupport.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int32_t Width = BenchSupport::Size(6000, 300);
const int32_t Height = BenchSupport::Size(4000, 200);
const int Repetitions = BenchSupport::Size(9, 1);

// A photograph-like picture: shading at several scales, hard edges and sensor grain, so that the
// coder works as it does on a photo (about a tenth of the raw size at the default quality).
void Paint(TBitmapHandleRecord& B) {
    uint32_t Grain = 7;
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            Grain = Grain * 1664525u + 1013904223u;
            const int N = static_cast<int>(Grain >> 27) - 16;
            const double Shade = std::sin(X * 0.0021) * std::cos(Y * 0.0017) + 0.3 * std::sin((X + Y) * 0.031);
            const int Edge = ((X / 700 + Y / 500) & 1) ? 40 : 0;
            Row[X * 3] = static_cast<uint8_t>(std::clamp(static_cast<int>(110 + 70 * Shade) + Edge + N, 0, 255));
            Row[X * 3 + 1] = static_cast<uint8_t>(std::clamp(static_cast<int>(120 + 60 * std::sin(Y * 0.004 + Shade)) + N, 0, 255));
            Row[X * 3 + 2] = static_cast<uint8_t>(std::clamp(static_cast<int>(150 - 80 * Shade) - Edge + N, 0, 255));
        }
    }
}

struct TFixture {
    fs::path Dir;
    std::string Jpeg;
    TBitmapHandleRecord Page;
    TFixture() {
        Dir = fs::temp_directory_path() / ("pixjpeg-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        Jpeg = (Dir / "photo.jpg").string();
        Pix_CreateBitmap(&Page, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
        Paint(Page);
        if (Pix_SaveBitmap(Jpeg, &Page, FILE_JPEG, 24, -1, nullptr) != PIX_SUCCESS) {
            std::fprintf(stderr, "could not make the test picture\n");
            std::exit(1);
        }
    }
    ~TFixture() {
        Pix_FreeBitmap(&Page);
        std::error_code E;
        fs::remove_all(Dir, E);
    }
};

TFixture& Fixture() {
    static TFixture F;
    return F;
}

double Milliseconds(const std::function<void()>& Work) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

// Runs Args; with Output, the first line it prints goes there.
bool Run(std::vector<std::string> Args, std::string* Output = nullptr) {
    std::vector<char*> Argv;
    for (auto& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    int Pipe[2];
    if (pipe(Pipe) != 0) return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    pid_t Pid;
    const bool Started = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    char Buffer[256];
    std::string Text;
    for (ssize_t N; Started && (N = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;) Text.append(Buffer, static_cast<size_t>(N));
    close(Pipe[0]);
    int Status = 0;
    if (!Started || waitpid(Pid, &Status, 0) != Pid) return false;
    if (Output) *Output = Text.substr(0, Text.find('\n'));
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// The Pix side and the reference side, interleaved after a warm-up; each side returns the
// milliseconds of one run.
void Compare(benchmark::State& State, const char* What, const char* RefName, double Goal,
             const std::function<double()>& Pix, const std::function<double()>& Ref) {
    Pix();
    Ref();
    std::vector<double> P, R;
    for (int I = 0; I < Repetitions; ++I) {
        P.push_back(Pix());
        R.push_back(Ref());
    }
    std::sort(P.begin(), P.end());
    std::sort(R.begin(), R.end());
    const double Ratio = P[Repetitions / 2] / R[Repetitions / 2];
    std::printf("%-11s min %7.1f  median %7.1f  max %7.1f ms | %-10s min %7.1f  median %7.1f  max %7.1f ms | "
                "ratio %.2f\n",
                What, P.front(), P[Repetitions / 2], P.back(), RefName, R.front(), R[Repetitions / 2], R.back(), Ratio);
    BenchSupport::PrintGoal(std::string(What) + " / " + RefName, Ratio, Goal);
    State.counters["pix_median_ms"] = P[Repetitions / 2];
    State.counters["ref_median_ms"] = R[Repetitions / 2];
    State.counters["ratio"] = Ratio;
}

double PixLoad(TBitmapHandleRecord& Out) {
    if (PixBitmapAllocated(Out)) Pix_FreeBitmap(&Out);
    return Milliseconds([&] {
        if (Pix_LoadFile(Fixture().Jpeg, &Out, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                         nullptr, nullptr, nullptr, nullptr) != PIX_SUCCESS)
            std::fprintf(stderr, "load failed\n");
    });
}

double Djpeg() {
    return Milliseconds([] {
        if (!Run({"djpeg", "-outfile", "/dev/null", Fixture().Jpeg})) std::fprintf(stderr, "djpeg failed\n");
    });
}

void BM_LoadWarm(benchmark::State& State) {
    TBitmapHandleRecord Got;
    for (auto _ : State) Compare(State, "load", "djpeg", 1.1, [&] { return PixLoad(Got); }, Djpeg);
    Pix_FreeBitmap(&Got);
}
BENCHMARK(BM_LoadWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadFirstInProcess(benchmark::State& State) {
    const auto First = [] {
        std::string Line;
        if (!Run({"/proc/self/exe", "--first-load", Fixture().Jpeg}, &Line)) std::fprintf(stderr, "first load failed\n");
        return std::atof(Line.c_str());
    };
    for (auto _ : State) Compare(State, "first load", "djpeg", 1.1, First, Djpeg);
}
BENCHMARK(BM_LoadFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

// libjpeg-turbo's encoder with the settings the engine uses, into memory.
double TurboSave(const TBitmapHandleRecord& B, std::vector<uint8_t>& Out) {
    return Milliseconds([&] {
        jpeg_compress_struct Info;
        jpeg_error_mgr Err;
        Info.err = jpeg_std_error(&Err);
        jpeg_create_compress(&Info);
        unsigned char* Buffer = nullptr;
        unsigned long Size = 0;
        jpeg_mem_dest(&Info, &Buffer, &Size);
        Info.image_width = static_cast<JDIMENSION>(B.Width);
        Info.image_height = static_cast<JDIMENSION>(B.Height);
        Info.input_components = 3;
        Info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&Info);
        jpeg_set_quality(&Info, PixJpegQuality(-1), TRUE);
        jpeg_start_compress(&Info, TRUE);
        while (Info.next_scanline < Info.image_height) {
            JSAMPROW Row = PixBitmapRow(B, static_cast<int32_t>(Info.next_scanline));
            jpeg_write_scanlines(&Info, &Row, 1);
        }
        jpeg_finish_compress(&Info);
        jpeg_destroy_compress(&Info);
        Out.assign(Buffer, Buffer + Size);
        std::free(Buffer);
    });
}

void BM_Save(benchmark::State& State) {
    TBitmapHandleRecord& Page = Fixture().Page;
    std::string Pix;
    std::vector<uint8_t> Turbo;
    for (auto _ : State)
        Compare(State, "save", "libjpeg", 1.05,
                [&] {
                    return Milliseconds([&] {
                        if (Pix_SaveBitmapMemory(Pix, &Page, FILE_JPEG, 24, -1, nullptr) != PIX_SUCCESS)
                            std::fprintf(stderr, "save failed\n");
                    });
                },
                [&] { return TurboSave(Page, Turbo); });
    State.counters["size_ratio"] = static_cast<double>(Pix.size()) / static_cast<double>(Turbo.size());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PaintFitResampled(benchmark::State& State) {
    TBitmapHandleRecord& Page = Fixture().Page;
    QImage Surface(1600, 1000, QImage::Format_RGB32);
    Surface.fill(0);
    const HDC DC = CreateImageDC(&Surface, TPoint(0, 0));
    const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
    const TRect Fit(0, 0, 1500, 1000);  // 6000 x 4000 fitted
    TBitmapHandleRecord Got;
    for (auto _ : State)
        Compare(State, "paint", "load", 0.25,
                [&] {
                    return Milliseconds([&] {
                        if (Pix_PaintDC(DC, &Page, nullptr, nullptr, &Fit, nullptr, PIX_SRCCOPY) != PIX_SUCCESS)
                            std::fprintf(stderr, "paint failed\n");
                    });
                },
                [&] { return PixLoad(Got); });
    Pix_FreeBitmap(&Got);
    Pix_SetDisplayMode(~0u, Old);
    DeleteDC(DC);
}
BENCHMARK(BM_PaintFitResampled)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc == 3 && std::strcmp(Argv[1], "--first-load") == 0) {
        TBitmapHandleRecord Got;
        const std::string Name = Argv[2];
        int32_t Code = 0;
        const double Ms = Milliseconds([&] {
            Code = Pix_LoadFile(Name, &Got, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE,
                                nullptr, nullptr, nullptr, nullptr);
        });
        std::printf("%.3f\n", Ms);
        if (Code == PIX_SUCCESS) Pix_FreeBitmap(&Got);
        return Code == PIX_SUCCESS ? 0 : 1;
    }
    return BenchSupport::RunBenchmarks(Argc, Argv);
}
