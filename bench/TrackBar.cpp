// Dragging the styled track bar's thumb against dragging a QSlider: the thumb moved across the
// whole range of a 0 … 10 000 bar in 200 steps, each step painted before the next. The two are
// timed in turns, after a warm-up, over 11 rounds; min, median and max of a step on each side,
// the ratio of the medians (goal: at most 2) and the area each step repainted are printed.
#include "BenchSupport.h"

#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyTrackBar.h"
#include "ui/Forms.h"

#include <QImage>
#include <QRegion>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 300;
constexpr int Height = 26;
const int Steps = BenchSupport::Size(200, 10);
const int Rounds = BenchSupport::Size(11, 3);

int64_t Area(const QRegion& Region) {
    int64_t Sum = 0;
    for (const QRect& R : Region) Sum += int64_t(R.width()) * R.height();
    return Sum;
}

void BM_TrackBarDragAgainstQSlider(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, Width + 20, 80);
    auto* Bar = new TStyTrackBar(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 0, Width, Height);
    Bar->SetMax(10000);
    Form->Show();
    Bar->Repaint();

    QSlider Slider(Qt::Horizontal);
    Slider.setRange(0, 10000);
    Slider.resize(Width, Height);
    Slider.show();

    int64_t BarArea = 0;
    // One drag from the start of the track to its end, each step painted at once.
    auto DragBar = [&] {
        Bar->SetPosition(0);
        Bar->Update();
        const TRect Thumb = Bar->GetThumbRect();
        const int Y = (Thumb.Top + Thumb.Bottom) / 2;
        Bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Thumb.Left + 1, Y));
        const TRect Track = Bar->GetTrackRect();
        for (int I = 1; I <= Steps; ++I) {
            const int X = Track.Left + Track.Width() * I / Steps;
            Bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, Y));
            BarArea += Area(GetUpdateRegion(Bar->Handle()));
            Bar->Update();
        }
        Bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(Track.Right, Y));
        Bar->Update();
    };
    // The slider paints its whole face into an image of its size at each step.
    QImage Face(Width, Height, QImage::Format_ARGB32_Premultiplied);
    auto DragSlider = [&] {
        Slider.setValue(0);
        Slider.render(&Face);
        for (int I = 1; I <= Steps; ++I) {
            Slider.setValue(10000 * I / Steps);
            Slider.render(&Face);
        }
    };

    for (auto _ : State) {
        DragBar();  // warm-up
        DragSlider();
        BarArea = 0;
        std::vector<double> BarTimes, SliderTimes;
        for (int R = 0; R < Rounds; ++R) {
            BarTimes.push_back(BenchSupport::TimeMs(DragBar) / Steps);
            SliderTimes.push_back(BenchSupport::TimeMs(DragSlider) / Steps);
        }
        std::printf("times per step:\n");
        const double Ratio =
            BenchSupport::PrintTimes("styled track bar", BarTimes) / BenchSupport::PrintTimes("QSlider", SliderTimes);
        const double Painted = double(BarArea) / (double(Rounds) * Steps);
        std::printf("track bar repaints %.0f of %d pixels per step; QSlider repaints all %d\n", Painted,
                    Width * Height, Width * Height);
        BenchSupport::PrintGoal("track bar / QSlider (medians)", Ratio, 2);
        State.counters["BarPerSlider"] = Ratio;
    }
}
BENCHMARK(BM_TrackBarDragAgainstQSlider)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
