// The slide show runner at 1920 x 1080 (the offscreen platform given one screen of that size):
//
//   - From a tick to the painted next picture: 12-megapixel JPEGs (4000 x 3000, photo-like,
//     default quality) shown fitted, no effect: the runner's timer tick (on the hand-driven clock)
//     shows the next picture and the window's paint that follows draws it. The runner decodes the
//     next picture ahead, on its worker, while one shows: each timed tick comes right after an
//     untimed one, so that it waits for the whole decode of its picture, as vipsthumbnail does
//     for the same file. Against
//     `vipsthumbnail --size 1920x1080` making the fitted picture of the same file (one process,
//     one worker thread, vips' own uncompressed output). Goal: at most 1.5 x.
//   - One step of a paint effect (13001, the one a new show starts with) over the fitted picture,
//     each step one tick of the image control's effect timer, against a plain
//     QPainter::drawImage of the same 1920 x 1080 frame into an image of that size. Goals: at most
//     2 x, and the longest step under one 60 Hz frame (16.7 ms).
//
// Each side runs once to warm up, then both sides in turn (at least 9 times), and min / median /
// max of both and the ratio of the medians are printed. The quick mode shows 400 x 300 pictures
// on the default screen once.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "app/Globals.h"
#include "collections/SLSRun.h"
#include "collections/SlideShowFile.h"
#include "imaging/PixMain.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Threads.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Width = BenchSupport::Size(4000, 400);
const int Height = BenchSupport::Size(3000, 300);
const int Repetitions = BenchSupport::Size(9, 1);
const int ScreenWidth = 1920, ScreenHeight = 1080;

// The runner playing Pictures (Seconds each) with PaintEffect, on the hand-driven clock.
struct TRunner {
    TManualTime Time;
    QTemporaryDir Dir;
    std::unique_ptr<TSLSRun1> Run{new TSLSRun1(nullptr)};
    int Paints = 0;
    int Ticks = 0;

    const int32_t Seconds;

    TRunner(const std::vector<std::string>& Pictures, int32_t PaintEffect, int32_t PictureSeconds)
        : Seconds(PictureSeconds) {
        SlideShowFile Show{SlideShowSettings::RunnerDefaults(), Pictures, {}};
        Show.Settings.SecondsPerPicture = Seconds;
        Show.Settings.PaintEffect = PaintEffect;
        const std::string File = Dir.filePath("bench.Sls").toStdString();
        WriteSlideShowFile(File, Show);
        Globals().RunSavedShow = false;
        Globals().RunOnFolder = false;
        SetMessageBoxHook([File](const TMessageBoxRequest& Request) {
            if (Request.Dialog) Request.Dialog->FileName = File;
            else std::fprintf(stderr, "message: %s\n", Request.Text.c_str());
            return IDOK;
        });
        Run->ScreenSaverBus = "unix:path=" + Dir.filePath("no-bus").toStdString();
        Run->Image1->OnPaint = [this](TObject*) { ++Paints; };
        Run->Show();
        if (!Run->Visible()) throw std::runtime_error("the show did not start");
    }
    ~TRunner() {
        Run->Close();
        SetMessageBoxHook(nullptr);
    }
    // Milliseconds from the tick to the painted next picture.
    double NextPicture() {
        const int Before = Paints;
        const double Ms = BenchSupport::TimeMs([&] {
            // The first picture comes one second after the window opened.
            Time.Advance(Ticks++ == 0 ? 1000 : static_cast<uint64_t>(Seconds) * 1000);
            // A picture still being decoded on the runner's worker shows when the worker hands
            // it over: its decode ends either way, so the wait ends.
            while (Run->WaitingForPicture) {
                CheckSynchronize(20);
                QCoreApplication::processEvents();
            }
            UpdateWindow(Run->Image1->Handle());
        });
        if (Paints == Before || !Run->Image1->ImageAllocated()) throw std::runtime_error("no picture was painted");
        return Ms;
    }
};

double VipsFitted(const std::string& File, const std::filesystem::path& Out) {
    return BenchSupport::TimeVipsThumbnail({File}, Out, 1, ScreenWidth, ScreenHeight);
}

// The offscreen platform with one screen of 1920 x 1080 (the quick mode keeps its default).
void UseFullHdScreen() {
    if (BenchSupport::Quick()) return;
    static QTemporaryDir Dir;
    const std::string Config = Dir.filePath("screens.json").toStdString();
    std::ofstream(Config) << "{\"screens\": [{\"name\": \"bench\", \"x\": 0, \"y\": 0, \"width\": " << ScreenWidth
                          << ", \"height\": " << ScreenHeight
                          << ", \"logicalDpi\": 96, \"logicalBpi\": 96, \"dpr\": 1}]}";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Config).c_str(), 1);
}

void BM_TickToPaintedPictureAgainstVipsThumbnail(benchmark::State& State) {
    UseFullHdScreen();
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("slideshow", 8, Width, Height);
    const bool Compare = BenchSupport::HaveProgram("vipsthumbnail");
    if (!Compare) std::printf("vipsthumbnail is not installed: the comparison is skipped\n");
    std::vector<std::string> Pictures;
    for (int I = 0; I <= 2 * Repetitions; ++I)
        Pictures.push_back(Folder.Names[static_cast<size_t>(I) % Folder.Names.size()]);
    for (auto _ : State) try {
        TRunner Runner(Pictures, 1000, 1);
        std::printf("the show's picture: %d x %d\n", Runner.Run->Image1->Width(), Runner.Run->Image1->Height());
        Runner.NextPicture();
        if (Compare) VipsFitted(Pictures[0], Folder.Out);
        std::vector<double> Tick, Vips;
        for (int I = 1; I <= Repetitions; ++I) {
            Runner.NextPicture();  // shows picture 2I - 1 and starts decoding picture 2I
            Tick.push_back(Runner.NextPicture());
            if (Compare) Vips.push_back(VipsFitted(Pictures[static_cast<size_t>(2 * I)], Folder.Out));
        }
        std::printf("a %d x %d JPEG from the runner's tick to its painted picture:\n", Width, Height);
        const double TickMedian = BenchSupport::PrintTimes("Lumivex tick", Tick);
        if (Compare) {
            const double VipsMedian = BenchSupport::PrintTimes("vipsthumbnail", Vips);
            BenchSupport::PrintGoal("tick / vipsthumbnail (medians)", TickMedian / VipsMedian, 1.5);
        }
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_TickToPaintedPictureAgainstVipsThumbnail)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EffectStepAgainstDrawImage(benchmark::State& State) {
    UseFullHdScreen();
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("slideeffect", 1, Width, Height);
    for (auto _ : State) try {
        // The picture stays for the whole effect.
        TRunner Runner({Folder.Names.front()}, 13001, 60);
        TPixImage& Image = *Runner.Run->Image1;
        Runner.NextPicture();  // the tick and the paint that starts the effect
        const QImage Frame = QImage(Image.Width(), Image.Height(), QImage::Format_RGB32);
        QImage Target(Frame.size(), QImage::Format_RGB32);
        Target.fill(0);
        const auto DrawImage = [&] {
            return BenchSupport::TimeMs([&] {
                QPainter P(&Target);
                P.drawImage(0, 0, Frame);
            });
        };
        DrawImage();
        bool Done = false;  // the picture's pass has ended
        Image.OnPaintNotify = [&](TObject*, uint32_t Pass, uint32_t Type) { Done = Done || (Type == 1 && Pass >= 1); };
        std::vector<double> Steps, Draws;
        // Each tick of the effect timer (10 ms apart) draws one step.
        while (!Done && Steps.size() < 10000) {
            Steps.push_back(BenchSupport::TimeMs([&] { Runner.Time.Advance(10); }));
            Draws.push_back(DrawImage());
        }
        if (Steps.size() < 2) throw std::runtime_error("the effect took no steps");
        std::printf("one step of paint effect 13001 at %d x %d (%zu steps):\n", Image.Width(), Image.Height(),
                    Steps.size());
        const double StepMedian = BenchSupport::PrintTimes("effect step", Steps);
        const double DrawMedian = BenchSupport::PrintTimes("QPainter::drawImage", Draws);
        double Longest = 0;
        for (double S : Steps) Longest = std::max(Longest, S);
        BenchSupport::PrintGoal("effect step / drawImage (medians)", StepMedian / DrawMedian, 2);
        BenchSupport::PrintGoal("longest effect step, ms", Longest, 16.7);
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_EffectStepAgainstDrawImage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
