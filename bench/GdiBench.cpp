// GDI speed on 32-bit surfaces, each beside the plain C library call on a surface of the same
// size in the same run:
//   - a full-surface SRCCOPY blit of 1920 x 1080 from a memory DC's bitmap into a picture's DC,
//     against memcpy of a surface of that size into another;
//   - a FillRect of 1000 x 1000 with the white stock brush, against memset of 1000 x 1000.
// One run does the call 50 times (twice in the quick mode). The two sides run in turn after a
// warm-up of each, 9 times (once in the quick mode); min / median / max of both and the ratio of
// the medians are printed (goal: at most 2 x).
#include "BenchSupport.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace {

constexpr int32_t SurfaceWidth = 1920;
constexpr int32_t SurfaceHeight = 1080;
constexpr int32_t FillSize = 1000;
const int CallsPerRun = BenchSupport::Size(50, 2);
const int Repetitions = BenchSupport::Size(9, 1);
constexpr double Goal = 2;

// Call, CallsPerRun times.
std::function<void()> Repeated(std::function<void()> Call) {
    return [Call = std::move(Call)] {
        for (int I = 0; I < CallsPerRun; ++I) {
            Call();
            benchmark::ClobberMemory();
        }
    };
}

void BM_BitBltAgainstMemcpy(benchmark::State& State) {
    QImage Surface(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    Surface.fill(Qt::white);
    HDC Window = CreateImageDC(&Surface, {0, 0});
    HDC Memory = CreateCompatibleDC(Window);
    HBITMAP Bitmap = CreateCompatibleBitmap(Window, SurfaceWidth, SurfaceHeight);
    HGDIOBJ Old = SelectObject(Memory, Bitmap);
    PatBlt(Memory, 0, 0, SurfaceWidth, SurfaceHeight, BLACKNESS);
    QImage Source(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32), Dest(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    Source.fill(Qt::black);
    Dest.fill(Qt::white);
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "BitBlt SRCCOPY", "memcpy", Goal, Repetitions,
            Repeated([&] { BitBlt(Window, 0, 0, SurfaceWidth, SurfaceHeight, Memory, 0, 0, SRCCOPY); }),
            Repeated([&] { std::memcpy(Dest.bits(), Source.constBits(), static_cast<size_t>(Source.sizeInBytes())); }),
            [] {});
    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    DeleteDC(Window);
}
BENCHMARK(BM_BitBltAgainstMemcpy)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillRectAgainstMemset(benchmark::State& State) {
    QImage Surface(FillSize, FillSize, QImage::Format_RGB32), Plain(FillSize, FillSize, QImage::Format_RGB32);
    Surface.fill(Qt::black);
    Plain.fill(Qt::black);
    HDC DC = CreateImageDC(&Surface, {0, 0});
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "FillRect", "memset", Goal, Repetitions, Repeated([&] { FillRect(DC, {0, 0, FillSize, FillSize}, White); }),
            Repeated([&] { std::memset(Plain.bits(), 0xFF, static_cast<size_t>(Plain.sizeInBytes())); }), [] {});
    DeleteDC(DC);
}
BENCHMARK(BM_FillRectAgainstMemset)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
