// GDI speed: a full-surface SRCCOPY blit and a 1000 × 1000 FillRect on 32-bit surfaces, each
// beside a plain memcpy/memset of the same bytes in the same run.
#include "platform/win/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int32_t SurfaceWidth = 1920;
constexpr int32_t SurfaceHeight = 1080;
constexpr int32_t FillSize = 1000;

void BM_BitBltSrcCopy(benchmark::State& State) {
    QImage Surface(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    Surface.fill(Qt::white);
    HDC Window = CreateImageDC(&Surface, {0, 0});
    HDC Memory = CreateCompatibleDC(Window);
    HBITMAP Bitmap = CreateCompatibleBitmap(Window, SurfaceWidth, SurfaceHeight);
    HGDIOBJ Old = SelectObject(Memory, Bitmap);
    PatBlt(Memory, 0, 0, SurfaceWidth, SurfaceHeight, BLACKNESS);
    for (auto _ : State) {
        BitBlt(Window, 0, 0, SurfaceWidth, SurfaceHeight, Memory, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * SurfaceWidth * SurfaceHeight * 4);
    SelectObject(Memory, Old);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
    DeleteDC(Window);
}
BENCHMARK(BM_BitBltSrcCopy);

void BM_MemcpySurface(benchmark::State& State) {
    QImage Source(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32), Dest(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32);
    Source.fill(Qt::black);
    Dest.fill(Qt::white);
    for (auto _ : State) {
        std::memcpy(Dest.bits(), Source.constBits(), static_cast<size_t>(Source.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * SurfaceWidth * SurfaceHeight * 4);
}
BENCHMARK(BM_MemcpySurface);

void BM_FillRect(benchmark::State& State) {
    QImage Surface(FillSize, FillSize, QImage::Format_RGB32);
    Surface.fill(Qt::black);
    HDC DC = CreateImageDC(&Surface, {0, 0});
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (auto _ : State) {
        FillRect(DC, {0, 0, FillSize, FillSize}, White);
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * FillSize * FillSize * 4);
    DeleteDC(DC);
}
BENCHMARK(BM_FillRect);

void BM_MemsetFill(benchmark::State& State) {
    QImage Surface(FillSize, FillSize, QImage::Format_RGB32);
    Surface.fill(Qt::black);
    for (auto _ : State) {
        std::memset(Surface.bits(), 0xFF, static_cast<size_t>(Surface.sizeInBytes()));
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * FillSize * FillSize * 4);
}
BENCHMARK(BM_MemsetFill);

}  // namespace
