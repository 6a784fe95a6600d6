// The wildcard file finder against find(1): a case-insensitive "*.jpg" search over a tree of
// 200 000 files in 20 000 folders (1 000 files in 100 folders in the quick mode), made once in a
// temporary folder, against `find <root> -iname '*.jpg'` with its output read through a pipe.
// Both must find the same files. The two sides run in turn after a warm-up of each, 9 times (once
// in the quick mode); min / median / max of both and the ratio of the medians are printed (goal:
// at most 1.3 x).
#include "BenchSupport.h"
#include "PhotoFolder.h"
#include "shell/DcFileFinder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int TopFolders = 20;
const int SubFolders = BenchSupport::Size(999, 4); // per top folder: 20 + 20 * 999 = 20 000 folders
constexpr int FilesPerFolder = 10;
const int Repetitions = BenchSupport::Size(9, 1);
constexpr double Goal = 1.3;

const char* const Names[FilesPerFolder] = {"IMG_0001.JPG", "img_0002.jpg", "notes.txt", "clip.mp4",
                                           "a.png",        "b.jpeg",       "Photo.Jpg", "readme.md",
                                           "c.gif",        "d.jpg.bak"};

void Touch(const fs::path& P) {
    const int Fd = open(P.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (Fd >= 0) close(Fd);
}

void FillFolder(const fs::path& Folder) {
    fs::create_directory(Folder);
    for (const char* Name : Names)
        Touch(Folder / Name);
}

// The tree, made on first use and removed at exit.
const fs::path& Tree() {
    struct TTree {
        fs::path Root;
        TTree() {
            Root = fs::temp_directory_path() / ("wildfinder-bench-" + std::to_string(getpid()));
            fs::create_directories(Root);
            for (int T = 0; T < TopFolders; ++T) {
                const fs::path Top = Root / ("top" + std::to_string(T));
                FillFolder(Top);
                for (int S = 0; S < SubFolders; ++S)
                    FillFolder(Top / ("sub" + std::to_string(S)));
            }
        }
        ~TTree() {
            std::error_code Ec;
            fs::remove_all(Root, Ec);
        }
    };
    static TTree Instance;
    return Instance.Root;
}

// The files our finder finds in Root.
int64_t FindWithFinder(const std::string& Root) {
    TDcWildFileFinder Finder(nullptr);
    Finder.SetSearchFolder(Root);
    Finder.SetRecurse(true);
    Finder.IncludeFilters().Add("*.jpg");
    int64_t Hits = 0;
    while (Finder.Next())
        ++Hits;
    return Hits;
}

void BM_WildFileFinderAgainstFind(benchmark::State& State) {
    const std::string Root = Tree().string();
    const std::vector<std::string> Find = {"find", Root, "-iname", "*.jpg"};
    // find prints a dot for each file it finds: both sides must find the same number.
    std::string Dots;
    std::vector<std::string> CountFinds = Find;
    CountFinds.insert(CountFinds.end(), {"-printf", "."});
    if (!BenchSupport::RunCommand(CountFinds, &Dots)) State.SkipWithError("cannot run find");
    int64_t Hits = 0;
    for (auto _ : State) {
        BenchSupport::CompareWork(
            State, "wildcard finder", "find -iname", Goal, Repetitions, [&] { Hits = FindWithFinder(Root); },
            [&] {
                if (!BenchSupport::RunCommand(Find)) std::fprintf(stderr, "find failed\n");
            },
            [] {});
        std::printf("files found: finder %lld, find %zu\n", static_cast<long long>(Hits), Dots.size());
        if (Hits != static_cast<int64_t>(Dots.size())) State.SkipWithError("the finder and find found different files");
    }
}
BENCHMARK(BM_WildFileFinderAgainstFind)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
