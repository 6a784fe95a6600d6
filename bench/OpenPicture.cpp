// Opening a picture from the file list: a 24-megapixel JPEG (6000 x 4000, photo-like, default
// quality) from the double click in the main window's file list to the first paint of the fitted
// picture, against `djpeg` decoding the same file (goal: at most 1.3 x).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900, a scratch folder as its Temp)
//     lists the picture's folder. One run selects the picture in the file list and sends the
//     list's double click, which opens it through OpenFile, as a user's double click does
//     (history, undo step, status bar, the picture page).
//     Opening shows a picture at 100 %, so the run then clicks "Fit Image to Window" (before any
//     paint, as the event loop has not run yet) and runs the event loop until the picture control
//     has painted the whole picture fitted into its window surface (its OnPaint after the load).
//     Before each run the picture is closed and the empty control painted, so every run loads and
//     paints afresh.
//   - djpeg: the process started on the file, decoding it at full size to /dev/null
//     (`djpeg -outfile /dev/null FILE`), until it has ended.
// Both read the file through the same warm page cache. After a warm-up of each side they run in
// turn 9 times, and min / median / max of both and the ratio of the medians are printed. The quick
// mode opens a 600 x 400 picture once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/win/WindowSurface.h"
#include "ui/Menus.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

// The main window on the picture's folder, pictures fitted, counting the picture control's paints.
struct TOpenWindow {
    const std::string File;
    BenchSupport::TMainWindow Window;
    TPixImage& Image;
    int Paints = 0;
    bool FittedPaint = false;  // the last paint showed the loaded picture fitted

    explicit TOpenWindow(const BenchSupport::TPhotoFolder& Folder)
        : File(Folder.Names.front()), Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front()),
          Image(*Window.Form().Image1) {
        Image.OnPaint = [this](TObject*) {
            ++Paints;
            FittedPaint = ShowsThePicture() && Image.PaintSizeMode() == smFit;
        };
    }

    bool ShowsThePicture() const {
        const TBitmapHandleRecord* Page = Image.Bitmap();
        return Page && Page->Width == Width && Page->Height == Height;
    }
    bool AwaitPaint() {
        const int Before = Paints;
        return BenchSupport::RunEventsUntil([&] { return Paints != Before; }, 30);
    }
    // The centre of the control's surface differs from its corner, which shows the empty area
    // around the fitted picture: the picture was drawn.
    bool SurfaceShowsAPicture() const {
        const QImage* Surface = GetWindowSurface(Image.Handle());
        return Surface && !Surface->isNull() &&
               Surface->pixel(Surface->width() / 2, Surface->height() / 2) != Surface->pixel(0, 0);
    }

    // Milliseconds from the double click to the paint of the loaded, fitted picture.
    double Open() {
        // Closing paints the emptied control; with nothing open there is nothing to wait for.
        if (ShowsThePicture()) {
            Window.Form().TCloseBtn2Click(nullptr);
            AwaitPaint();
        }
        FittedPaint = false;
        bool Painted = false;
        const double Ms = BenchSupport::TimeMs([&] {
            Window.DoubleClickFile(File);
            // Opening shows a picture at 100 %; the user's "Fit Image to Window" follows.
            Window.Form().FitImagetoWindow1->Click();
            Painted = BenchSupport::RunEventsUntil([this] { return FittedPaint; }, 30);
        });
        if (!Painted || !SurfaceShowsAPicture())
            throw std::runtime_error("the picture was not opened and painted fitted");
        return Ms;
    }
};

double Djpeg(const std::string& File) {
    return BenchSupport::TimeMs([&] {
        if (!BenchSupport::RunCommand({"djpeg", "-outfile", "/dev/null", File})) std::fprintf(stderr, "djpeg failed\n");
    });
}

void BM_OpenPictureAgainstDjpeg(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("openpicture", 1, Width, Height);
    const std::string File = Folder.Names.front();
    const bool Compare = BenchSupport::HaveProgram("djpeg");
    if (!Compare) std::printf("djpeg is not installed: the comparison is skipped\n");
    TOpenWindow Window(Folder);
    for (auto _ : State) try {
        Window.Open();
        if (Compare) Djpeg(File);
        std::vector<double> Open, Decode;
        for (int I = 0; I < Repetitions; ++I) {
            Open.push_back(Window.Open());
            if (Compare) Decode.push_back(Djpeg(File));
        }
        std::printf("a %d x %d JPEG from the file list's double click to the painted fitted picture:\n", Width, Height);
        const double OpenMedian = BenchSupport::PrintTimes("Lumivex open", Open);
        if (!Compare) continue;
        const double Ratio = OpenMedian / BenchSupport::PrintTimes("djpeg", Decode);
        BenchSupport::PrintGoal("open / djpeg (medians)", Ratio, 1.3);
        State.counters["OpenPerDjpeg"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_OpenPictureAgainstDjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
