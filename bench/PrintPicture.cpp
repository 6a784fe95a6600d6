// Printing a picture into a PDF page: a 24-megapixel photo-like JPEG (6000 x 4000) shown in the
// picture-printing window's preview and printed at 600 dpi into a PDF file, against ImageMagick's
// `convert` writing the same picture into a PDF page of the same size (goal: at most 1 x convert).
//
//   - Lumivex: the window (TPrintImg1) is shown for the picture, which loads it into the preview,
//     and OK prints the page (title, picture in its preview box scaled to 600 dpi, description)
//     into a PDF file on the print thread. Timed from showing to the finished file.
//   - convert: `convert IN -resize WxH! -density 600 -units PixelsPerInch -page PWxPH+L+T
//     PDFA:OUT.pdf`: the same JPEG read, scaled to the printed box and placed on a page of the
//     printer's size, written by ImageMagick's PDF writer under its PDF/A coder name (Debian's
//     policy forbids the name PDF only); the output is a PDF of the same page size.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the medians are printed. The quick mode prints a 600 x 400 picture once.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "app/Globals.h"
#include "app/PrintImg.h"
#include "app/PrintImgPage.h"
#include "imaging/PixMain.h"
#include "rtl/Threads.h"
#include "ui/Panel.h"
#include "ui/MessageDialogs.h"
#include "ui/Printers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t Width = BenchSupport::Size(6000, 600);
const int32_t Height = BenchSupport::Size(4000, 400);
const int Repetitions = BenchSupport::Size(9, 1);

void BM_PrintPictureAgainstConvert(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("printpicture", 1, Width, Height);
    bool Compare = BenchSupport::HaveProgram("convert");
    if (!Compare) std::printf("ImageMagick's convert is not installed: the comparison is skipped\n");
    const std::string Ours = (Folder.Out / "page.pdf").string(), Theirs = (Folder.Out / "convert.pdf").string();
    // Nobody is there to answer a message: it is printed, and the run stops.
    SetMessageBoxHook([](const TMessageBoxRequest& Request) {
        std::printf("message: %s\n", Request.Text.c_str());
        return IDCANCEL;
    });
    for (auto _ : State) try {
        auto Dialog = std::make_unique<TPrintImg1>(nullptr);
        PrintImg1 = Dialog.get();
        Globals().CurrentPicture = Folder.Names.front();
        TPrinter* P = Printer();
        const auto Print = [&] {
            return BenchSupport::TimeMs([&] {
                std::filesystem::remove(Ours);
                Dialog->Hide();
                Dialog->Show();
                P->SetFileName(Ours);
                const bool Printed = Dialog->PrintPicture();
                P->SetFileName("");
                // The page prints on the print thread; its end comes back through the queue.
                while (Dialog->Printing()) CheckSynchronize(100);
                if (!Printed || !std::filesystem::exists(Ours)) throw std::runtime_error("the page was not printed");
            });
        };
        Print();
        // The printed box and the page, as the program printed them.
        P->SetFileName(Ours);
        const int Dpi = P->Resolution(), PageW = P->PageWidth(), PageH = P->PageHeight();
        P->SetFileName("");
        const TRect Box =
            PrintedBox(Dialog->Image1->BoundsRect(), Dialog->Panel1->Width(), Dialog->Panel1->Height(), Dpi, Dpi);
        const std::vector<std::string> Convert = {
            "convert", Folder.Names.front(), "-resize", std::to_string(Box.Width()) + "x" + std::to_string(Box.Height()) + "!",
            "-density", std::to_string(Dpi), "-units", "PixelsPerInch", "-page",
            std::to_string(PageW) + "x" + std::to_string(PageH) + "+" + std::to_string(Box.Left) + "+" +
                std::to_string(Box.Top),
            Theirs};
        std::vector<double> Program, Magick;
        Compare = BenchSupport::TimeAgainstPdfConvert(Repetitions, Print, {Convert}, Compare, Program, Magick);
        std::printf("printing a %d x %d picture into a %d x %d PDF page at %d dpi (box %d x %d):\n", Width, Height,
                    PageW, PageH, Dpi, Box.Width(), Box.Height());
        const double Median = BenchSupport::PrintTimes("preview and print (show->file)", Program);
        PrintImg1 = nullptr;
        if (!Compare) continue;
        const double Theirs = BenchSupport::PrintTimes("convert to PDF (process)", Magick);
        const double Ratio = Median / std::max(Theirs, 1.0);
        BenchSupport::PrintGoal("program / convert", Ratio, 1);
        State.counters["ProgramPerConvert"] = Ratio;
    } catch (const std::exception& E) {
        PrintImg1 = nullptr;
        State.SkipWithError(E.what());
    }
}
// (the hook stays for the process's last moments: nothing else runs after the benchmark)
BENCHMARK(BM_PrintPictureAgainstConvert)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
