// The marching frame against a repaint: one frame step (the outline drawn again with the next
// phase) over a 4000-point polygon region, beside one repaint of the control's picture into its
// 1600 x 1000 client area at 100 %. Goal: a step costs at most a fifth of a repaint.
// The two are timed in turns, after a warm-up, over 15 rounds; min, median and max of each and
// the ratio of the medians are printed.
#include "BenchSupport.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixRegion.h"
#include "platform/win/Gdi.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t Width = 1600;
constexpr int32_t Height = 1000;
constexpr int Rounds = 15;

void Paint(TBitmapHandleRecord& B) {
    for (int32_t Y = 0; Y < Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < Width; ++X) {
            Row[X * 3] = static_cast<uint8_t>(X * 3 + Y);
            Row[X * 3 + 1] = static_cast<uint8_t>(X ^ Y);
            Row[X * 3 + 2] = static_cast<uint8_t>(Y * 5 - X);
        }
    }
}

// A closed wavy outline of 4000 points around the middle of the picture.
std::vector<TPoint> Polygon() {
    std::vector<TPoint> Points;
    for (int I = 0; I < 4000; ++I) {
        const double A = I * 2 * M_PI / 4000;
        const double R = 380 + 60 * std::sin(A * 37) + 25 * std::cos(A * 113);
        Points.emplace_back(static_cast<int32_t>(800 + R * std::cos(A)), static_cast<int32_t>(500 + R * std::sin(A)));
    }
    return Points;
}

void BM_MarchingFrameAgainstRepaint(benchmark::State& State) {
    TBitmapHandleRecord B;
    Pix_InitBitmap(&B, PIX_BITMAP_RECORD_SIZE, Width, Height, 24);
    Pix_AllocateBitmap(&B, 1);
    Paint(B);
    const std::vector<TPoint> Points = Polygon();
    RGNXFORM XForm;
    Pix_SetBitmapRgnPolygon(&B, &XForm, Points.data(), static_cast<uint32_t>(Points.size()), ALTERNATE, PIX_RGN_SET);
    QImage Client(Width, Height, QImage::Format_RGB32);
    HDC DC = CreateImageDC(&Client, {0, 0});
    const TRect Dst(0, 0, Width, Height);
    uint32_t Phase = 0;
    auto Repaint = [&] { Pix_PaintDC(DC, &B, nullptr, nullptr, &Dst, nullptr, PIX_SRCCOPY); };
    auto Step = [&] {
        Phase = (Phase + 1) % 8;
        Pix_FrameBitmapRgn(DC, &B, &XForm, Phase);
    };
    for (auto _ : State) {
        const double First = BenchSupport::TimeMs(Step);  // builds the outline the later steps reuse
        for (int I = 0; I < 8; ++I) {     // warm-up: every phase once
            Repaint();
            Step();
        }
        std::vector<double> Repaints, Steps;
        for (int I = 0; I < Rounds; ++I) {
            Repaints.push_back(BenchSupport::TimeMs(Repaint));
            Steps.push_back(BenchSupport::TimeMs(Step));
        }
        const double Ratio = BenchSupport::PrintTimes("frame step", Steps) / BenchSupport::PrintTimes("repaint", Repaints);
        std::printf("first step (outline built) %.3f ms\n", First);
        BenchSupport::PrintGoal("step / repaint (medians)", Ratio, 0.2);
        State.counters["StepPerRepaint"] = Ratio;
    }
    DeleteDC(DC);
    Pix_FreeBitmap(&B);
}
BENCHMARK(BM_MarchingFrameAgainstRepaint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
