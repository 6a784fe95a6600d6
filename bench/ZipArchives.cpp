// The zip controls against Info-ZIP, on the same input, the two sides interleaved after a
// warm-up of each, 9 times (twice in the quick mode); min / median / max of both and the ratio of
// the medians are printed:
//   - unpacking an archive of 2 000 files of 4 KiB and 20 of 5 MiB (50 and 2 of 256 KiB in the
//     quick mode), made once with `zip`, into a new folder, against `unzip -q -d` (goal at most
//     1.5 x);
//   - packing 200 photo-like JPEGs of 3000 x 2000 (8 of 400 x 300 in the quick mode) under bare
//     names, stored as they are, against `zip -q -j -n .jpg` (goal at most 1.2 x).
// Outputs are removed between runs, outside the timing.
#include "BenchSupport.h"
#include "PhotoFolder.h"

#include "platform/zip/UnZipCtrl.h"
#include "platform/zip/ZipCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Repetitions = BenchSupport::Size(9, 2);

// Text-like bytes (a small alphabet with runs), so that deflate works as on ordinary documents.
std::string SampleBytes(size_t Size, uint32_t Seed) {
    std::string Data(Size, ' ');
    for (char& C : Data) {
        Seed = Seed * 1664525u + 1013904223u;
        C = static_cast<char>('a' + (Seed >> 28));
    }
    return Data;
}

void BM_UnpackAgainstUnzip(benchmark::State& State) {
    const fs::path Dir = fs::temp_directory_path() / ("zipunpack-" + std::to_string(getpid()));
    const fs::path Source = Dir / "source", Archive = Dir / "many.zip", Ours = Dir / "ours",
                   Theirs = Dir / "theirs";
    fs::create_directories(Source);
    std::vector<std::string> Args = {"zip", "-q", "-j", Archive.string()};
    const auto Add = [&](const std::string& Name, size_t Size, uint32_t Seed) {
        std::ofstream(Source / Name, std::ios::binary) << SampleBytes(Size, Seed);
        Args.push_back((Source / Name).string());
    };
    for (int I = 0; I < BenchSupport::Size(2000, 50); ++I)
        Add("small" + std::to_string(I) + ".txt", 4096, I);
    for (int I = 0; I < BenchSupport::Size(20, 2); ++I)
        Add("large" + std::to_string(I) + ".bin", BenchSupport::Size(5 << 20, 256 << 10), 7777 + I);
    if (!BenchSupport::RunCommand(Args)) State.SkipWithError("zip could not make the archive");
    for (auto _ : State) {
        if (State.error_occurred()) break;
        BenchSupport::CompareWork(
            State, "unpack", "unzip -q", 1.5, Repetitions,
            [&] {
                fs::create_directory(Ours);
                Tduzactxctrl Ctrl;
                Ctrl.SetZipFile(Archive.string());
                Ctrl.SetDestination(Ours.string());
                Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
                if (!Ctrl.Refused().empty()) std::fprintf(stderr, "unpack: %s\n", Ctrl.Refused()[0].c_str());
            },
            [&] {
                if (!BenchSupport::RunCommand({"unzip", "-q", Archive.string(), "-d", Theirs.string()}))
                    std::fprintf(stderr, "unzip failed\n");
            },
            [&] {
                fs::remove_all(Ours);
                fs::remove_all(Theirs);
            });
    }
    fs::remove_all(Dir);
}
BENCHMARK(BM_UnpackAgainstUnzip)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PackAgainstZip(benchmark::State& State) {
    BenchSupport::TPhotoFolder Photos("zippack", BenchSupport::Size(200, 8), BenchSupport::Size(3000, 400),
                                      BenchSupport::Size(2000, 300));
    const fs::path Ours = Photos.Out / "ours.zip", Theirs = Photos.Out / "theirs.zip";
    std::vector<std::string> Args = {"zip", "-q", "-j", "-n", ".jpg", Theirs.string()};
    Args.insert(Args.end(), Photos.Names.begin(), Photos.Names.end());
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "pack", "zip -q -j -n .jpg", 1.2, Repetitions,
            [&] {
                Tdzactxctrl Ctrl;
                Ctrl.SetNoDirectoryEntriesFlag(true);
                Ctrl.SetNoDirectoryNamesFlag(true);
                Ctrl.SetItemList(Photos.Names);
                Ctrl.SetZIPFile(Ours.string());
                Ctrl.SetActionDZ(Tdzactxctrl::ActionAdd);
                if (!Ctrl.Outcome().Made)
                    std::fprintf(stderr, "pack: %s\n", Ctrl.Outcome().Problems.back().c_str());
            },
            [&] {
                if (!BenchSupport::RunCommand(Args)) std::fprintf(stderr, "zip failed\n");
            },
            [&] {
                fs::remove(Ours);
                fs::remove(Theirs);
            });
}
BENCHMARK(BM_PackAgainstZip)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
