// A later start handing a large command line to the running program: 14 names of 131 000 bytes
// each (1.8 MB; names no file system takes), half of them absolute, half relative names that run
// through a folder and back ("sub/../") all their length. The start claims the user folder as
// every start does (ClaimUserFolder), finds it held by the program of this process, and hands its
// command line to the program's answering thread, which resolves the names as the program does
// (AbsoluteArguments) and takes them; timed from the claim until the start ends as handed over.
// 9 rounds after a warm-up (1 in the quick mode); min, median and max are printed. Goal for the
// median: at most 250 ms.
#include "BenchSupport.h"

#include "rtl/OneProgram.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t Names = 14;
constexpr size_t NameBytes = 131000;
const int Rounds = BenchSupport::Size(9, 1);
constexpr double GoalMs = 250;

// A folder of the benchmark's own under /tmp (short, as a socket's path must be), gone with it.
class TBenchFolder {
public:
    TBenchFolder() {
        char Template[] = "/tmp/lumivex-handover-XXXXXX";
        FPath = ::mkdtemp(Template) ? Template : "";
    }
    ~TBenchFolder() {
        std::error_code Error;
        if (!FPath.empty()) std::filesystem::remove_all(FPath, Error);
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// Piece over and over, filled up with "x" to Bytes.
std::string LongName(const std::string& Piece, size_t Bytes) {
    std::string Name;
    while (Name.size() + Piece.size() <= Bytes) Name += Piece;
    return Name + std::string(Bytes - Name.size(), 'x');
}

void BM_LaterStartHandsOverLongNames(benchmark::State& State) {
    const TBenchFolder Folder;
    if (Folder.Path().empty()) {
        State.SkipWithError("no folder under /tmp");
        return;
    }
    const std::string Home = Folder.Path() + "/home";
    const std::string Runtime = Folder.Path() + "/run";
    std::filesystem::create_directories(Home + "/sub");
    std::filesystem::create_directory(Runtime);
    ::chmod(Runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    ::setenv("TMPDIR", Runtime.c_str(), 1);
    TStartClaim Running = ClaimUserFolder(Home, {"/", {}}, std::chrono::seconds(1));
    if (Running.Outcome != TStartClaim::First || !Running.Listener) {
        State.SkipWithError(("the user folder cannot be claimed: " + Running.Error).c_str());
        return;
    }
    std::atomic<size_t> Resolved = 0;
    TStartAnswering Answering;
    Answering.Taken = [&Resolved](const TStartRequest& Request) { Resolved += AbsoluteArguments(Request).size(); };
    Running.Listener->AnswerLaterStarts(std::move(Answering));
    TStartRequest Request{Home, {}};
    for (size_t I = 0; I < Names; ++I)
        Request.Arguments.push_back(I % 2 ? LongName("sub/../", NameBytes) : "/" + LongName("x", NameBytes - 1));
    const auto HandOver = [&] {
        if (ClaimUserFolder(Home, Request, std::chrono::seconds(5)).Outcome != TStartClaim::HandedOver)
            State.SkipWithError("the start did not hand over");
    };
    for (auto _ : State) {
        HandOver();
        std::vector<double> Times;
        for (int I = 0; I < Rounds; ++I) Times.push_back(BenchSupport::TimeMs(HandOver));
        const double Median = BenchSupport::PrintTimes("hand-over of 14 names of 131 000 bytes", Times);
        BenchSupport::PrintGoal("hand-over of 1.8 MB of names, ms (median)", Median, GoalMs);
        State.counters["Ms"] = Median;
    }
    if (Resolved != Names * static_cast<size_t>(Rounds + 1)) State.SkipWithError("not every name was taken");
}
BENCHMARK(BM_LaterStartHandsOverLongNames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
