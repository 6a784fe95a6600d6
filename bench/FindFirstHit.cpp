// The first hit of a file search against find(1): "*.jpg" over a tree of 200 000 files in
// 20 000 folders, made once in a temporary folder, where one JPEG lies in the folder a walk in
// directory order reaches last. Goal: at most 1.2 times `find <root> -iname '*.jpg' -print -quit`.
//
//   - Lumivex: the main window's search (TFileSearch): the walk started again at the root, a
//     search thread started, and the time taken until its end notice with the hit's folder has
//     run on the main thread.
//   - find: the process `find <root> -iname '*.jpg' -print -quit`, until it has ended.
// Both walk the same folders in the same (directory) order. After a warm-up of each side they
// run in turn 9 times; min / median / max of each and the ratio of the medians are printed. The
// quick mode searches a tree of 801 files once.
#include "BenchSupport.h"
#include "PhotoFolder.h"
#include "app/FindThrd.h"
#include "shell/DcFileFinder.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int TopFolders = 20;
const int SubFolders = BenchSupport::Size(999, 3);  // per top folder: 20 + 20 * 999 = 20 000 folders
const int Repetitions = BenchSupport::Size(9, 1);
const char* const Names[] = {"IMG_0001.png", "notes.txt", "clip.mp4", "a.jpeg", "readme.md",
                             "c.gif",        "d.jpg.bak", "e.tif",    "f.raw",  "g.bmp"};

using TClock = std::chrono::steady_clock;
void Touch(const fs::path& P) {
    const int Fd = open(P.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (Fd >= 0) close(Fd);
}

// The last folder in Folder's directory order.
fs::path LastFolderIn(const fs::path& Folder) {
    fs::path Last;
    if (DIR* Dir = opendir(Folder.c_str())) {
        while (const dirent* Entry = readdir(Dir))
            if (Entry->d_type == DT_DIR && Entry->d_name[0] != '.') Last = Folder / Entry->d_name;
        closedir(Dir);
    }
    return Last;
}

// The tree, removed with the object; Hit is the folder of its one JPEG.
struct TTree {
    fs::path Root;
    fs::path Hit;
    TTree() {
        Root = fs::temp_directory_path() / ("findfirsthit-bench-" + std::to_string(getpid()));
        for (int T = 0; T < TopFolders; ++T) {
            const fs::path Top = Root / ("top" + std::to_string(T));
            for (int S = -1; S < SubFolders; ++S) {
                const fs::path Folder = S < 0 ? Top : Top / ("sub" + std::to_string(S));
                fs::create_directories(Folder);
                for (const char* Name : Names) Touch(Folder / Name);
            }
        }
        Hit = LastFolderIn(LastFolderIn(Root));
        Touch(Hit / "Found.JPG");
    }
    ~TTree() {
        std::error_code Ec;
        fs::remove_all(Root, Ec);
    }
};

// Milliseconds from the start of a search to its end notice; the hit's folder in Folder.
double SearchMs(TDcWildFileFinder& Finder, const std::string& Root, std::string& Folder) {
    TFileSearch Search(Finder);
    const std::atomic<bool> Stop{false};
    std::optional<TFindResult> Result;
    const auto Start = TClock::now();
    Search.Restart(Root);
    Search.Start(TFindRule::FromPattern("*.jpg"), Stop, [&](const TFindResult& R) { Result = R; });
    for (int I = 0; I < 600 && !Result; ++I) CheckSynchronize(100);
    const double Ms = BenchSupport::MsSince(Start);
    if (!Result || Result->End != TFindEnd::Found) throw std::runtime_error("the search found nothing");
    Folder = Result->Folder;
    return Ms;
}

double FindMs(const std::string& Root, std::string& Hit) {
    const auto Start = TClock::now();
    if (!BenchSupport::RunCommand({"find", Root, "-iname", "*.jpg", "-print", "-quit"}, &Hit))
        throw std::runtime_error("find failed");
    return BenchSupport::MsSince(Start);
}

void BM_FirstHitAgainstFind(benchmark::State& State) {
    for (auto _ : State) try {
        const TTree Tree;
        const std::string Root = Tree.Root.string();
        TDcWildFileFinder Finder(nullptr);
        std::vector<double> Search, Find;
        std::string Folder, Hit;
        const auto OneRound = [&] {
            Search.push_back(SearchMs(Finder, Root, Folder));
            Find.push_back(FindMs(Root, Hit));
        };
        OneRound();  // the warm-up
        if (fs::path(Folder) != Tree.Hit || fs::path(Hit).parent_path() != Tree.Hit)
            throw std::runtime_error("the two sides found different files");
        Search.clear();
        Find.clear();
        for (int I = 0; I < Repetitions; ++I) OneRound();
        std::printf("first *.jpg in a tree of %d files:\n", TopFolders * (SubFolders + 1) * 10 + 1);
        const double Ours = BenchSupport::PrintTimes("search thread (start->end notice)", Search);
        const double Theirs = BenchSupport::PrintTimes("find -iname -print -quit (process)", Find);
        const double Ratio = Ours / std::max(Theirs, 0.001);
        BenchSupport::PrintGoal("search / find", Ratio, 1.2);
        State.counters["SearchPerFind"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_FirstHitAgainstFind)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
