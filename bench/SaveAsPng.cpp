// Save File As to PNG: a 24-megapixel photo-like picture (6000 x 4000) opened in the main window
// and saved as PNG through "Save File As", against `vips copy` writing PNG at the same
// compression level (zlib's default, 6) (goal: at most 1.2 x vips).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900, a scratch folder as its Temp)
//     opens the picture from its file list. One run removes the last output, starts "Save File
//     As", and once the engine's save dialog shows, the user chooses PNG at 24 bits, types the
//     name and presses OK. Timed from OK until the command has written the file.
//   - vips: the picture as vips' own uncompressed file (read by mapping it), and the process
//     `vips copy IN OUT.png[compression=6]`.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the medians are printed, with the engine's PNG save alone for where the time goes. The quick
// mode saves a 600 x 400 picture once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/LumivexM.h"
#include "imaging/PixDlgFile.h"
#include "imaging/PixDlgSaveForm.h"
#include "imaging/PixDlgService.h"
#include "imaging/PixMain.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixFileFormats.h"
#include "ui/StdCtrlsPushButton.h"

#include <QImageReader>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

using TClock = std::chrono::steady_clock;

// The main window with the picture opened and the engine's dialogs ready.
struct TSaveWindow {
    BenchSupport::TMainWindow Window;
    TLumivex1& Form;
    std::string Out;

    TSaveWindow(const BenchSupport::TPhotoFolder& Folder, std::string Target)
        : Window(Folder.Dir.string(), Folder.Out.string() + "/", Folder.Names.front()), Form(Window.Form()),
          Out(std::move(Target)) {
        Window.DoubleClickFile(Folder.Names.front());
        if (Form.Image1->BitmapWidth() != Width) throw std::runtime_error("the picture did not open");
        Form.PixDlgService1->InitDialogs(1);
    }
    ~TSaveWindow() { Form.PixDlgService1->FreeDialogs(); }

    // Milliseconds from OK in the save dialog until Save File As has written the file.
    double SaveAs() {
        std::filesystem::remove(Out);
        TClock::time_point Ok;
        QTimer User;
        User.setSingleShot(true);
        QObject::connect(&User, &QTimer::timeout, [&] {
            auto* Dialog = dynamic_cast<TPixDlgSaveForm*>(Form.PixDialog1->ActiveForm());
            if (!Dialog) return;
            Dialog->SetFormat(FILE_PNG, 24);
            Dialog->SetFileName(Out);
            Ok = TClock::now();
            Dialog->Buttons.Ok->Click();
        });
        User.start(0);
        if (!Form.SaveImageAs()) throw std::runtime_error("Save File As wrote nothing");
        const double Ms = BenchSupport::MsSince(Ok);
        if (QImageReader(QString::fromStdString(Out)).size() != QSize(Width, Height))
            throw std::runtime_error("the PNG written is not the picture");
        return Ms;
    }

    // Milliseconds of the engine's PNG save alone.
    double EngineAlone() const {
        const auto Start = TClock::now();
        if (Form.Image1->Save(Out, FILE_PNG, 24, 0, 0) != PIX_SUCCESS) throw std::runtime_error("the engine's save failed");
        return BenchSupport::MsSince(Start);
    }
};

double RunMs(const std::vector<std::string>& Args) {
    const auto Start = TClock::now();
    if (!BenchSupport::RunCommand(Args)) throw std::runtime_error(Args[1] + " by vips failed");
    return BenchSupport::MsSince(Start);
}

void BM_SaveAsPngAgainstVips(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("saveaspng", 1, Width, Height);
    const bool Compare = BenchSupport::HaveProgram("vips");
    if (!Compare) std::printf("vips is not installed: the comparison is skipped\n");
    const std::string In = (Folder.Out / "in.v").string();
    const std::string VipsOut = (Folder.Out / "vips.png").string();
    for (auto _ : State) try {
        if (Compare) RunMs({"vips", "copy", Folder.Names.front(), In});
        TSaveWindow Window(Folder, (Folder.Out / "lumivex.png").string());
        std::vector<double> Command, Engine, Vips;
        const auto OneRound = [&] {
            Command.push_back(Window.SaveAs());
            Engine.push_back(Window.EngineAlone());
            if (Compare) Vips.push_back(RunMs({"vips", "copy", In, VipsOut + "[compression=6]"}));
        };
        OneRound();  // the warm-up
        for (auto* Times : {&Command, &Engine, &Vips}) Times->clear();
        for (int I = 0; I < Repetitions; ++I) OneRound();
        std::printf("saving a %d x %d picture as PNG:\n", Width, Height);
        const double CommandMedian = BenchSupport::PrintTimes("Save File As (OK->written)", Command);
        BenchSupport::PrintTimes("engine PNG save alone", Engine);
        if (!Compare) continue;
        const double VipsMedian = BenchSupport::PrintTimes("vips copy to PNG (process)", Vips);
        std::printf("PNG sizes: Lumivex %ju bytes, vips %ju bytes\n", std::uintmax_t(std::filesystem::file_size(Window.Out)),
                    std::uintmax_t(std::filesystem::file_size(VipsOut)));
        const double Ratio = CommandMedian / std::max(VipsMedian, 1.0);
        BenchSupport::PrintGoal("command / vips", Ratio, 1.2);
        State.counters["CommandPerVips"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_SaveAsPngAgainstVips)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
