// Joining two 10-second 640 x 480 clips (25 pictures a second, MPEG-4 with stereo MPEG audio in
// AVI, made once by ffmpeg) into one AVI, against `ffmpeg` joining the same clips with its concat
// filter into the same codecs (goal: at most 1.2 x ffmpeg).
//
//   - Lumivex: the clip joiner as the clip-joining window runs it: started on the GUI thread,
//     working on its own thread, timed until its completion event arrives (the target renamed
//     into place).
//   - ffmpeg: the process `ffmpeg -i A -i B -filter_complex concat=n=2:v=1:a=1 -c:v mpeg4 -c:a mp2`.
// After a warm-up of each side they run in turn 9 times; min / median / max of each and the ratio
// of the medians are printed. The quick mode joins two 1-second 160 x 120 clips once.
#include "BenchSupport.h"
#include "PhotoFolder.h"
#include "platform/media/ClipJoinEngine.h"
#include "platform/media/ClipJoiner.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int Seconds = BenchSupport::Size(10, 1);
const std::string Size = BenchSupport::Quick() ? "160x120" : "640x480";
const int Repetitions = BenchSupport::Size(9, 1);

using TClock = std::chrono::steady_clock;

// The two clips in a scratch folder, removed at the end.
struct TClips {
    fs::path Dir = fs::temp_directory_path() / ("joinclips-bench-" + std::to_string(getpid()));
    std::string A = (Dir / "a.avi").string(), B = (Dir / "b.avi").string();
    TClips() {
        fs::create_directories(Dir);
        Make(A, "testsrc", 440);
        Make(B, "smptebars", 660);
    }
    ~TClips() {
        std::error_code Ignored;
        fs::remove_all(Dir, Ignored);
    }
    void Make(const std::string& Clip, const char* Pattern, int Tone) const {
        const std::string Len = std::to_string(Seconds);
        if (!BenchSupport::RunCommand({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                       std::string(Pattern) + "=size=" + Size + ":rate=25:duration=" + Len, "-f",
                                       "lavfi", "-i", "sine=frequency=" + std::to_string(Tone) + ":duration=" + Len,
                                       "-ac", "2", "-c:v", "mpeg4", "-q:v", "3", "-c:a", "mp2", Clip}))
            throw std::runtime_error("ffmpeg could not make the clips");
    }
};

double JoinWithLumivex(TClipJoiner& Joiner, const TClips& Clips, const std::string& Out) {
    bool Done = false;
    std::string Failure;
    Joiner.OnComplete = [&] { Done = true; };
    Joiner.OnFailed = [&](const std::string& Reason) {
        Done = true;
        Failure = Reason.empty() ? "failed" : Reason;
    };
    const auto Start = TClock::now();
    Joiner.Start({Clips.A, Clips.B}, Out);
    while (!Done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double Ms = BenchSupport::MsSince(Start);
    if (!Failure.empty()) throw std::runtime_error("the join failed: " + Failure);
    return Ms;
}

double JoinWithFfmpeg(const TClips& Clips, const std::string& Out) {
    const auto Start = TClock::now();
    if (!BenchSupport::RunCommand({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", Clips.A, "-i", Clips.B,
                                   "-filter_complex", "[0:v][0:a][1:v][1:a]concat=n=2:v=1:a=1[v][a]", "-map",
                                   "[v]", "-map", "[a]", "-c:v", "mpeg4", "-c:a", "mp2", Out}))
        throw std::runtime_error("ffmpeg could not join the clips");
    return BenchSupport::MsSince(Start);
}

// The join module lies in the build folder, above the benchmarks' folder; opened here, the
// joiner finds it loaded.
bool OpenJoinModule() {
    const fs::path Build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    return dlopen((Build / JoinModuleName).c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
}

void BM_JoinClipsAgainstFfmpeg(benchmark::State& State) {
    BenchSupport::EnsureQtApplication();
    if (!OpenJoinModule()) {
        State.SkipWithError("the join module is missing");
        return;
    }
    if (!BenchSupport::HaveProgram("ffmpeg")) {
        State.SkipWithError("ffmpeg is not installed");
        return;
    }
    for (auto _ : State) try {
        const TClips Clips;
        TClipJoiner Joiner;
        const std::string Ours = (Clips.Dir / "ours.AVI").string(), Theirs = (Clips.Dir / "theirs.avi").string();
        std::vector<double> Lumivex, Ffmpeg;
        const auto OneRound = [&] {
            Lumivex.push_back(JoinWithLumivex(Joiner, Clips, Ours));
            Ffmpeg.push_back(JoinWithFfmpeg(Clips, Theirs));
        };
        OneRound();  // the warm-up
        Lumivex.clear();
        Ffmpeg.clear();
        for (int I = 0; I < Repetitions; ++I) OneRound();
        std::printf("joining two %d-second %s clips into MPEG-4 and MPEG audio in AVI:\n", Seconds, Size.c_str());
        const double Ratio = BenchSupport::PrintTimes("Lumivex clip joiner", Lumivex) /
                             std::max(BenchSupport::PrintTimes("ffmpeg concat filter (process)", Ffmpeg), 1.0);
        BenchSupport::PrintGoal("joiner / ffmpeg", Ratio, 1.2);
        State.counters["JoinerPerFfmpeg"] = Ratio;
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
    }
}
BENCHMARK(BM_JoinClipsAgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
