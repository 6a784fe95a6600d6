// The engine's filters and transforms against ImageMagick's convert doing the same operation on
// the same 24-megapixel (6000 x 4000) picture: median 3 x 3, a 3 x 3 sharpen kernel, a 3 x 3
// emboss kernel around mid grey, rotating by 33 degrees onto a grown canvas with interpolation,
// and halving with box resampling. Goal: each at least 3 x faster than convert.
//
// convert is timed as a whole process, minus a convert that only reads and writes the same
// files, so that both sides measure the operation; the engine is timed on a fresh copy of the
// picture in memory. The two sides run interleaved after one warm-up round, 9 rounds, and the
// minimum, median and maximum of each are printed with the ratio of the medians.
// Usage: bench_PixFilters [path to convert, default /usr/bin/convert]
#include "BenchSupport.h"
#include "platform/pix/PixProcess.h"
#include "platform/pix/PixResize.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const int32_t Width = BenchSupport::Size(6000, 300);
const int32_t Height = BenchSupport::Size(4000, 200);
const int Rounds = BenchSupport::Size(9, 1);

using TClock = std::chrono::steady_clock;

// Milliseconds of one run of a command, or a negative value when it failed.
double RunMs(std::vector<std::string> Args) {
    std::vector<char*> Argv;
    for (auto& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    const auto Start = TClock::now();
    pid_t Pid;
    if (posix_spawn(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) return -1;
    int Status = 0;
    waitpid(Pid, &Status, 0);
    const double Ms = std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? Ms : -1;
}

struct TCase {
    const char* Name;
    std::function<int32_t(TBitmapHandleRecord*)> Engine;
    std::vector<std::string> Convert;  // the operation's options
};

void Print(const char* Side, std::vector<double> T) {
    std::sort(T.begin(), T.end());
    std::printf("  %-8s min %8.1f  median %8.1f  max %8.1f ms\n", Side, T.front(), T[T.size() / 2], T.back());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string Convert = argc > 1 ? argv[1] : "/usr/bin/convert";
    const fs::path Dir = fs::temp_directory_path() / ("pixfilters-" + std::to_string(getpid()));
    fs::create_directories(Dir);
    const std::string In = (Dir / "in.ppm").string(), Out = (Dir / "out.ppm").string();
    TBitmapHandleRecord Picture;
    Pix_CreateBitmap(&Picture, PIX_BITMAP_RECORD_SIZE, 1, Width, Height, 24, ORDER_BGR, nullptr, 0, nullptr, 0);
    BenchSupport::PaintPhotoLike(Picture);
    if (!BenchSupport::WritePpm(Picture, In)) {
        std::fprintf(stderr, "could not write %s\n", In.c_str());
        return 1;
    }
    const TCase Cases[] = {
        {"median 3x3", [](TBitmapHandleRecord* B) { return Pix_MedianFilterBitmap(B, 3); },
         {"-statistic", "Median", "3x3"}},
        {"sharpen", [](TBitmapHandleRecord* B) { return Pix_SharpenBitmap(B, 100); },
         {"-define", "convolve:scale=!", "-morphology", "Convolve", "3x3:-1,-1,-1,-1,17,-1,-1,-1,-1"}},
        {"emboss", [](TBitmapHandleRecord* B) { return Pix_EmbossBitmap(B, EMBOSS_E, 100); },
         {"-define", "convolve:bias=50%", "-morphology", "Convolve", "3x3:0,0,0,-1,0,1,0,0,0"}},
        {"rotate 33", [](TBitmapHandleRecord* B) { return Pix_RotateBitmap(B, 3300, ROTATE_RESIZE | ROTATE_RESAMPLE, 0xFF); },
         {"-background", "red", "-rotate", "33"}},
        {"half size", [](TBitmapHandleRecord* B) { return Pix_SizeBitmap(B, Width / 2, Height / 2, SIZE_RESAMPLE); },
         {"-filter", "Box", "-resize", "50%"}},
    };
    for (const auto& C : Cases) {
        std::vector<double> Engine, Tool;
        for (int R = 0; R <= Rounds; ++R) {  // round 0 warms up
            TBitmapHandleRecord Copy;
            Pix_CopyBitmap(&Copy, &Picture, PIX_BITMAP_RECORD_SIZE);
            const auto Start = TClock::now();
            const int32_t Code = C.Engine(&Copy);
            const double Ms = std::chrono::duration<double, std::milli>(TClock::now() - Start).count();
            Pix_FreeBitmap(&Copy);
            std::vector<std::string> Op{Convert, In};
            Op.insert(Op.end(), C.Convert.begin(), C.Convert.end());
            Op.push_back(Out);
            const double Whole = RunMs(Op), Base = RunMs({Convert, In, Out});
            if (Code != PIX_SUCCESS || Whole < 0 || Base < 0) {
                std::fprintf(stderr, "%s failed (engine %d, convert %s)\n", C.Name, Code, Whole < 0 || Base < 0 ? "failed" : "ok");
                return 1;
            }
            if (R == 0) continue;
            Engine.push_back(Ms);
            Tool.push_back(std::max(Whole - Base, 0.0));
        }
        std::sort(Engine.begin(), Engine.end());
        std::sort(Tool.begin(), Tool.end());
        const double Ratio = Tool[Rounds / 2] / Engine[Rounds / 2];
        BenchSupport::PrintGoal(std::string(C.Name) + ": convert / engine", Ratio, 3, false);
        Print("engine", Engine);
        Print("convert", Tool);
    }
    Pix_FreeBitmap(&Picture);
    std::error_code E;
    fs::remove_all(Dir, E);
    return 0;
}
