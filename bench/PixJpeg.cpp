// JPEG through the imaging engine against libjpeg-turbo's own tools, on one 24-megapixel
// (6000 x 4000) baseline JPEG made at the start of the run:
//   - loading it to a 24-bit page, goal at most 1.15 x `djpeg -outfile /dev/null`, with the peak
//     memory of the load at most 1.1 x the page's pixel bytes + 40 MB;
//   - saving that page as JPEG at the default quality, goal at most 1.2 x `cjpeg` on the same
//     pixels (given to cjpeg as a PPM file);
//   - painting that page fitted into a 1600 x 1000 surface with resampling, goal at most a
//     quarter of the load time.
// The tools are timed as whole commands (their start-up is a few milliseconds against a
// decode of several hundred). bench/pix_jpeg_compare.sh prints the ratios.
#include "BenchSupport.h"
#include "platform/pix/PixFile.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int32_t Width = BenchSupport::Size(6000, 300);
const int32_t Height = BenchSupport::Size(4000, 200);

struct TFiles {
    fs::path Dir;
    std::string Jpeg, Ppm, Out;
    ~TFiles() {
        std::error_code E;
        fs::remove_all(Dir, E);
    }
};

// A photograph-like picture: smooth gradients with some texture, so the coder has real work.
void Paint(TBitmapHandleRecord& B) {
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            const double V = std::sin(X * 0.003) * std::cos(Y * 0.002);
            Row[X * 3] = static_cast<uint8_t>(128 + 100 * V + ((X * 7 + Y * 13) & 15));
            Row[X * 3 + 1] = static_cast<uint8_t>((X / 24 + Y / 16) & 0xFF);
            Row[X * 3 + 2] = static_cast<uint8_t>(200 - 90 * V + ((X ^ Y) & 7));
        }
    }
}

// Made in a child process, so that the source picture does not count in this process's peak memory.
const TFiles& Files() {
    static TFiles F = [] {
        TFiles T;
        T.Dir = fs::temp_directory_path() / ("pixjpeg-" + std::to_string(getpid()));
        fs::create_directories(T.Dir);
        T.Jpeg = (T.Dir / "big.jpg").string();
        T.Ppm = (T.Dir / "big.ppm").string();
        T.Out = (T.Dir / "out.jpg").string();
        const pid_t Child = fork();
        if (Child == 0) {
            TBitmapHandleRecord B;
            Pix_CreateBitmap(&B, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
            Paint(B);
            int32_t Code = Pix_SaveBitmap(T.Jpeg, &B, FILE_JPEG, 24, -1, nullptr);
            std::ofstream Ppm(T.Ppm, std::ios::binary);
            Ppm << "P6\n" << Width << " " << Height << "\n255\n";
            std::vector<char> Line(static_cast<size_t>(Width) * 3);
            for (int32_t Y = 0; Y < Height; ++Y) {
                const uint8_t* Row = PixBitmapRow(B, Y);
                for (int32_t X = 0; X < Width; ++X) {
                    Line[X * 3] = static_cast<char>(Row[X * 3 + 2]);
                    Line[X * 3 + 1] = static_cast<char>(Row[X * 3 + 1]);
                    Line[X * 3 + 2] = static_cast<char>(Row[X * 3]);
                }
                Ppm.write(Line.data(), static_cast<std::streamsize>(Line.size()));
            }
            _exit(Code == PIX_SUCCESS && Ppm ? 0 : 1);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
            std::fprintf(stderr, "could not make the test picture\n");
            std::exit(1);
        }
        return T;
    }();
    return F;
}

bool Run(std::vector<std::string> Args) {
    std::vector<char*> Argv;
    for (auto& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    pid_t Pid;
    if (posix_spawnp(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) return false;
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

double PeakMegabytes() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss / 1024.0;
}

TBitmapHandleRecord Page;

void BM_PixLoadJpeg24(benchmark::State& State) {
    const std::string& Name = Files().Jpeg;
    const double Before = PeakMegabytes();
    for (auto _ : State) {
        if (PixBitmapAllocated(Page)) Pix_FreeBitmap(&Page);
        if (Pix_LoadFile(Name, &Page, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE | LOADFILE_STORE, nullptr,
                         nullptr, nullptr, nullptr) != PIX_SUCCESS)
            State.SkipWithError("load failed");
    }
    const double PixelMB = static_cast<double>(Page.BytesPerLine) * Page.Height / (1024.0 * 1024.0);
    State.counters["peak_MB"] = PeakMegabytes();
    State.counters["peak_before_MB"] = Before;
    State.counters["peak_goal_MB"] = Before + 1.1 * PixelMB + 40;
}
BENCHMARK(BM_PixLoadJpeg24)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Djpeg(benchmark::State& State) {
    const std::string& Name = Files().Jpeg;
    for (auto _ : State)
        if (!Run({"djpeg", "-outfile", "/dev/null", Name})) State.SkipWithError("djpeg failed");
}
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PixSaveJpegDefault(benchmark::State& State) {
    if (!PixBitmapAllocated(Page) &&
        Pix_LoadFile(Files().Jpeg, &Page, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                     nullptr, nullptr) != PIX_SUCCESS) {
        State.SkipWithError("load failed");
        return;
    }
    for (auto _ : State)
        if (Pix_SaveBitmap(Files().Out, &Page, FILE_JPEG, 24, -1, nullptr) != PIX_SUCCESS) State.SkipWithError("save failed");
}
BENCHMARK(BM_PixSaveJpegDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PixPaintFitResampled(benchmark::State& State) {
    if (!PixBitmapAllocated(Page) &&
        Pix_LoadFile(Files().Jpeg, &Page, PIX_BITMAP_RECORD_SIZE, 24, ORDER_BGR, LOADFILE_ALLOCATE, nullptr, nullptr,
                     nullptr, nullptr) != PIX_SUCCESS) {
        State.SkipWithError("load failed");
        return;
    }
    // A window that shows the picture already: its surface holds pixels and it was painted once.
    QImage Surface(1600, 1000, QImage::Format_RGB32);
    Surface.fill(0);
    const HDC DC = CreateImageDC(&Surface, TPoint(0, 0));
    const uint32_t Old = Pix_SetDisplayMode(DISPLAYMODE_RESAMPLE | DISPLAYMODE_BICUBIC, DISPLAYMODE_RESAMPLE);
    const TRect Fit(0, 0, 1500, 1000);  // 6000 x 4000 fitted
    Pix_PaintDC(DC, &Page, nullptr, nullptr, &Fit, nullptr, PIX_SRCCOPY);
    for (auto _ : State)
        if (Pix_PaintDC(DC, &Page, nullptr, nullptr, &Fit, nullptr, PIX_SRCCOPY) != PIX_SUCCESS) State.SkipWithError("paint failed");
    Pix_SetDisplayMode(~0u, Old);
    DeleteDC(DC);
}
BENCHMARK(BM_PixPaintFitResampled)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Cjpeg(benchmark::State& State) {
    for (auto _ : State)
        if (!Run({"cjpeg", "-outfile", Files().Out, Files().Ppm})) State.SkipWithError("cjpeg failed");
}
BENCHMARK(BM_Cjpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
