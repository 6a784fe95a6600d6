// The album picture report of 50 photographs (12-megapixel JPEGs) printed into a PDF file at
// 600 dpi, against ImageMagick's `convert photo.jpg -resize x1800 PDFA:page.pdf` on each of the
// same files, its pages then joined into one file by `pdfunite` (goal: at most 1 x the reference;
// the PDF sizes are printed too).
//
//   - Lumivex: the report of an album holding the 50 photographs, laid out and printed by the
//     print thread's report code on a print job into a PDF file: each picture decoded (reduced
//     where JPEG allows), scaled to three inches high (1800 dots) and placed beside its name and
//     description. Timed from opening the job to the finished file.
//   - convert + pdfunite: the same files, each scaled to 1800 pixels high into a PDF page of its
//     own by one convert process after another (ImageMagick's PDF writer under its PDF/A coder
//     name: Debian's policy forbids the name PDF only), then the pages joined. One convert for all
//     the files cannot run here: Debian's resource limits (256 MiB memory, 1 GiB disk cache) do
//     not hold the 50 pictures it keeps until it writes.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the medians are printed. The quick mode prints 4 pictures of 400 x 300 once.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "collections/OrganizerReport.h"
#include "platform/print/PrintJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int Files = BenchSupport::Size(50, 4);
const int Width = BenchSupport::Size(4000, 400);
const int Height = BenchSupport::Size(3000, 300);
const int Repetitions = BenchSupport::Size(9, 1);

void BM_AlbumReportAgainstConvert(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    BenchSupport::TPhotoFolder Folder("albumreport", Files, Width, Height);
    bool Compare = BenchSupport::HaveProgram("convert") && BenchSupport::HaveProgram("pdfunite");
    if (!Compare) std::printf("ImageMagick's convert or pdfunite is not installed: the comparison is skipped\n");
    const std::string Ours = (Folder.Out / "report.pdf").string(), Theirs = (Folder.Out / "convert.pdf").string();
    TOrganizerReport Report;
    Report.Kind = TOrganizerReport::AlbumReport;
    Report.Title = "Pictures in Photo Album - Bench";
    Report.FontName = "DejaVu Sans";
    Report.Date = "01/01/2026";
    Report.Time = "12:00:00";
    for (const std::string& Name : Folder.Names)
        Report.Rows.push_back({2, std::filesystem::path(Name).filename().string(),
                               "A photograph of the benchmark's album with a description that wraps", Name});
    for (auto _ : State) try {
        const auto Print = [&] {
            return BenchSupport::TimeMs([&] {
                std::filesystem::remove(Ours);
                TPrintSettings Settings;
                Settings.Title = Report.Title;
                Settings.OutputFileName = Ours;
                TPrintJob Job(Settings);
                if (!Job.Begin()) throw std::runtime_error("the PDF file cannot be opened");
                const std::atomic<bool> Stop{false};
                const std::string Failure = PrintOrganizerReport(Report, Job, Stop);
                if (!Failure.empty()) throw std::runtime_error(Failure);
            });
        };
        std::vector<std::vector<std::string>> Reference;
        std::vector<std::string> Unite = {"pdfunite"};
        for (size_t I = 0; I < Folder.Names.size(); ++I) {
            const std::string Page = (Folder.Out / ("page" + std::to_string(I) + ".pdf")).string();
            Reference.push_back({"convert", Folder.Names[I], "-resize", "x1800", Page});
            Unite.push_back(Page);
        }
        Unite.push_back(Theirs);
        Reference.push_back(Unite);
        Print();
        std::vector<double> Program, Magick;
        Compare = BenchSupport::TimeAgainstPdfConvert(Repetitions, Print, Reference, Compare, Program, Magick);
        std::printf("album report of %d pictures of %d x %d into a PDF file at %d dpi:\n", Files, Width, Height,
                    PdfResolution);
        const double Median = BenchSupport::PrintTimes("album report (job->file)", Program);
        std::printf("report PDF: %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(Ours)));
        if (!Compare) continue;
        const double Others = BenchSupport::PrintTimes("convert -resize x1800 + pdfunite (processes)", Magick);
        std::printf("convert + pdfunite PDF: %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(Theirs)));
        const double Ratio = Median / std::max(Others, 1.0);
        BenchSupport::PrintGoal("program / convert + pdfunite", Ratio, 1);
        State.counters["ProgramPerConvert"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_AlbumReportAgainstConvert)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
