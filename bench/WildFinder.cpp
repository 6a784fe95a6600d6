// The wildcard file finder against find(1): a case-insensitive "*.jpg" search over a tree of
// 200 000 files in 20 000 folders, made once in a temporary folder. The goal is at most 1.3
// times the time of `find <root> -iname '*.jpg'`.
#include "BenchSupport.h"
#include "shell/DcFileFinder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int TopFolders = 20;
const int SubFolders = BenchSupport::Size(999, 4); // per top folder: 20 + 20 * 999 = 20 000 folders
constexpr int FilesPerFolder = 10;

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

void BM_WildFileFinder(benchmark::State& State) {
    const std::string Root = Tree().string();
    int64_t Hits = 0;
    for (auto _ : State) {
        TDcWildFileFinder Finder(nullptr);
        Finder.SetSearchFolder(Root);
        Finder.SetRecurse(true);
        Finder.IncludeFilters().Add("*.jpg");
        Hits = 0;
        while (Finder.Next())
            ++Hits;
    }
    State.counters["hits"] = static_cast<double>(Hits);
}
BENCHMARK(BM_WildFileFinder)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::Quick() ? 1e-6 : 2.0);

void BM_FindIname(benchmark::State& State) {
    const std::string Command = "find '" + Tree().string() + "' -iname '*.jpg' | wc -l";
    int64_t Hits = 0;
    for (auto _ : State) {
        FILE* Pipe = popen(Command.c_str(), "r");
        if (!Pipe) {
            State.SkipWithError("cannot run find");
            return;
        }
        long long N = 0;
        if (std::fscanf(Pipe, "%lld", &N) != 1) N = -1;
        pclose(Pipe);
        Hits = N;
    }
    State.counters["hits"] = static_cast<double>(Hits);
}
BENCHMARK(BM_FindIname)->Unit(benchmark::kMillisecond)->MinTime(BenchSupport::Quick() ? 1e-6 : 2.0);

} // namespace
