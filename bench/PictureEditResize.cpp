// Halving a picture through the resize command: a 24-megapixel photo-like JPEG (6000 x 4000)
// opened in the main window and resized to 3000 x 2000 with resampling, against
// `vips resize 0.5` on the same picture (goal: at most 1.5 x vips).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900, a scratch folder as its Temp)
//     opens the picture from its file list. One run puts the full picture back, starts
//     "Resize Image", and once the dialog shows, the user checks Resample and keeps the aspect
//     ratio, types the height 2000 and presses OK. Timed from OK to the first paint of the halved
//     picture: the resize, its undo step (written in the picture's format, JPEG) and the status
//     bar, as the user waits for them.
//   - vips: the picture as vips' own uncompressed file (read by mapping it), and the process
//     `vips resize IN OUT 0.5` writing the same format; a `vips copy IN OUT` that only reads and
//     writes is timed beside it, and the operation's time is the difference of their medians.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the command's median to the operation's are printed, with the engine's resize alone for
// where the time goes. The quick mode halves a 600 x 400 picture once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "app/ReSize.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixResize.h"
#include "ui/Ocx3D.h"
#include "ui/Spin.h"
#include "ui/StdCtrlsPushButton.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

using TClock = std::chrono::steady_clock;

// The main window with the picture opened, the resize dialog made as the program makes it, and
// the full picture kept to put back before each run.
struct TResizeWindow {
    BenchSupport::TMainWindow Window;
    TLumivex1& Form;
    TPixImage& Image;
    std::unique_ptr<TReSize1> Dialog{new TReSize1(nullptr)};
    TBitmapHandleRecord Full;
    int Paints = 0;

    explicit TResizeWindow(const BenchSupport::TPhotoFolder& Folder)
        : Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front()), Form(Window.Form()),
          Image(*Form.Image1) {
        ReSize1 = Dialog.get();
        Image.OnPaint = [this](TObject*) { ++Paints; };
        Window.DoubleClickFile(Folder.Names.front());
        if (Image.BitmapWidth() != Width) throw std::runtime_error("the picture did not open");
        Pix_CopyBitmap(&Full, Image.Bitmap(), PIX_BITMAP_RECORD_SIZE);
    }
    ~TResizeWindow() {
        Pix_FreeBitmap(&Full);
        ReSize1 = nullptr;
    }

    // Milliseconds from OK in the resize dialog to the paint of the halved picture.
    double Halve() {
        // The full picture back, painted, before the clock starts.
        const int Shown = Paints;
        Image.SetBitmap(&Full);
        Form.UndoCount = 1;
        BenchSupport::RunEventsUntil([&] { return Paints != Shown; }, 30);
        TClock::time_point Ok;
        QTimer User;
        User.setSingleShot(true);
        QObject::connect(&User, &QTimer::timeout, [&] {
            Dialog->CHKRESAMPLE->SetValue(1);
            Dialog->CHKASPECT->SetValue(1);
            Dialog->SpinHeight1->SetValue(Height / 2);
            Ok = TClock::now();
            Dialog->OKBtn1->Click();
        });
        User.start(0);
        Form.ResizeImage1Click(nullptr);
        const int Before = Paints;
        if (!BenchSupport::RunEventsUntil([&] { return Paints != Before; }, 30))
            throw std::runtime_error("the halved picture was not painted");
        const double Ms = BenchSupport::MsSince(Ok);
        if (Image.BitmapWidth() != Width / 2 || Image.BitmapHeight() != Height / 2 || Form.UndoCount != 2)
            throw std::runtime_error("the picture was not halved");
        return Ms;
    }

    // Milliseconds of the engine's resize alone on a copy of the picture.
    double EngineAlone() const {
        TBitmapHandleRecord Copy;
        Pix_CopyBitmap(&Copy, &Full, PIX_BITMAP_RECORD_SIZE);
        const auto Start = TClock::now();
        const int32_t Code = Pix_SizeBitmap(&Copy, Width / 2, Height / 2, SIZE_RESAMPLE);
        const double Ms = BenchSupport::MsSince(Start);
        Pix_FreeBitmap(&Copy);
        if (Code != PIX_SUCCESS) throw std::runtime_error("the engine's resize failed");
        return Ms;
    }
};

double RunMs(const std::vector<std::string>& Args) {
    const auto Start = TClock::now();
    if (!BenchSupport::RunCommand(Args)) throw std::runtime_error(Args[1] + " by vips failed");
    return BenchSupport::MsSince(Start);
}

void BM_HalvePictureAgainstVips(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("pictureeditresize", 1, Width, Height);
    const bool Compare = BenchSupport::HaveProgram("vips");
    if (!Compare) std::printf("vips is not installed: the comparison is skipped\n");
    const std::string In = (Folder.Out / "in.v").string(), Out = (Folder.Out / "out.v").string();
    for (auto _ : State) try {
        if (Compare) RunMs({"vips", "copy", Folder.Names.front(), In});
        TResizeWindow Window(Folder);
        std::vector<double> Command, Engine, Resize, Copy;
        const auto OneRound = [&] {
            Command.push_back(Window.Halve());
            Engine.push_back(Window.EngineAlone());
            if (!Compare) return;
            Resize.push_back(RunMs({"vips", "resize", In, Out, "0.5"}));
            Copy.push_back(RunMs({"vips", "copy", In, Out}));
        };
        OneRound();  // the warm-up
        for (auto* Times : {&Command, &Engine, &Resize, &Copy}) Times->clear();
        for (int I = 0; I < Repetitions; ++I) OneRound();
        std::printf("halving a %d x %d picture with resampling:\n", Width, Height);
        const double CommandMedian = BenchSupport::PrintTimes("resize command (OK->paint)", Command);
        BenchSupport::PrintTimes("engine resize alone", Engine);
        if (!Compare) continue;
        const double Operation = BenchSupport::PrintTimes("vips resize 0.5 (process)", Resize) -
                                 BenchSupport::PrintTimes("vips copy (process)", Copy);
        const double Ratio = CommandMedian / std::max(Operation, 1.0);
        std::printf("vips resize alone (difference of medians) %.1f ms\n", Operation);
        BenchSupport::PrintGoal("command / vips", Ratio, 1.5);
        State.counters["CommandPerVips"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_HalvePictureAgainstVips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
