// Yes at the save question: a modified 24-megapixel photo (6000 x 4000) written back as a JPEG
// by the main window, against `cjpeg` encoding the same pixels at the same quality (goal: at most
// 1.3 x).
//
//   - Lumivex: the main window (TLumivex1, shown at 1280 x 900, a scratch folder as its Temp) has
//     opened the picture from its file list. One run marks it modified and asks the save
//     question, answered Yes, which writes the picture through the image control's save (a
//     temporary file renamed over the target) to a file of the output folder, in the format of
//     its extension and at the shared quality (0: the coder's quality 100).
//   - cjpeg: the process started on a PPM of the same pixels, `cjpeg -quality 100 -outfile OUT
//     IN`, until it has ended.
// Both write into the same folder. After a warm-up of each side they run in turn 9 times, and
// min / median / max of both and the ratio of the medians are printed. The quick mode saves a
// 600 x 400 picture once.
#include "BenchSupport.h"
#include "MainWindow.h"
#include "PhotoFolder.h"

#include "app/Globals.h"
#include "app/LumivexM.h"
#include "imaging/PixMain.h"
#include "ui/MessageDialogs.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

// Milliseconds from the save question to the written file.
double SaveOnYes(TLumivex1& Form, const std::string& Target) {
    Form.PictureName = Target;
    Form.PictureModified = true;
    bool Saved = false;
    const double Ms = BenchSupport::TimeMs([&] { Saved = Form.AskSavePicture(); });
    if (!Saved || Form.PictureModified || !std::filesystem::exists(Target))
        throw std::runtime_error("Yes at the save question did not write " + Target);
    return Ms;
}

double Cjpeg(const std::string& Ppm, const std::string& Target) {
    return BenchSupport::TimeMs([&] {
        if (!BenchSupport::RunCommand({"cjpeg", "-quality", "100", "-outfile", Target, Ppm}))
            std::fprintf(stderr, "cjpeg failed\n");
    });
}

void BM_SaveOnYesAgainstCjpeg(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("savequestion", 1, Width, Height);
    const std::string File = Folder.Names.front();
    const std::string Saved = (Folder.Out / "saved.jpg").string();
    const std::string Encoded = (Folder.Out / "cjpeg.jpg").string();
    const std::string Ppm = (Folder.Out / "pixels.ppm").string();
    const bool Compare = BenchSupport::HaveProgram("cjpeg");
    if (!Compare) std::printf("cjpeg is not installed: the comparison is skipped\n");
    BenchSupport::TMainWindow Window(Folder.Dir.string(), Folder.Out.string() + "/", File);
    TLumivex1& Form = Window.Form();
    for (auto _ : State) try {
        Window.DoubleClickFile(File);
        if (!Form.Image1->Bitmap() || Form.Image1->BitmapWidth() != Width)
            throw std::runtime_error("the picture was not opened");
        Globals().JpegQuality = 0;
        if (Compare && !QImage(QString::fromStdString(File)).save(QString::fromStdString(Ppm), "PPM"))
            throw std::runtime_error("the pixels could not be written as PPM");
        SetMessageBoxHook([](const TMessageBoxRequest&) { return IDYES; });
        SaveOnYes(Form, Saved);
        if (Compare) Cjpeg(Ppm, Encoded);
        std::vector<double> Save, Encode;
        for (int I = 0; I < Repetitions; ++I) {
            Save.push_back(SaveOnYes(Form, Saved));
            if (Compare) Encode.push_back(Cjpeg(Ppm, Encoded));
        }
        std::printf("a modified %d x %d picture written as JPEG (quality 100) on Yes at the save question:\n", Width,
                    Height);
        const double SaveMedian = BenchSupport::PrintTimes("Lumivex save", Save);
        if (!Compare) continue;
        const double Ratio = SaveMedian / BenchSupport::PrintTimes("cjpeg", Encode);
        std::printf("save / cjpeg (medians) %.2f, goal at most 1.3: %s\n", Ratio, Ratio <= 1.3 ? "met" : "NOT met");
        State.counters["SavePerCjpeg"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_SaveOnYesAgainstCjpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
