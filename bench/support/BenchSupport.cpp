/*
 * Runs the registered benchmarks and gives them shared tools for timing, comparing two
 * implementations and painting test pictures. RunBenchmarks adds the quick mode's flag, lets the
 * library run through a reporter that counts errors, then destroys the QApplication that a
 * benchmark may have made through EnsureQtApplication. A comparison goes from CompareWork, which
 * wraps each side in TimeMs, to CompareMedians, which collects the times, and on to PrintTimes and
 * PrintGoal. The application is held in App, which EnsureQtApplication fills and EndQtApplication
 * empties.
 */
#include "BenchSupport.h"

#include "platform/pix/PixBitmap.h"
#include "ui/Application.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace BenchSupport {

std::unique_ptr<QApplication> App;

// The environment is read once, at the first call, so a later change of the variable has no
// effect. A static inside the function is set up on first use, which lets static initialisers in
// other files call this whatever order they run in.
bool Quick() {
    static const bool Value = [] {
        const char* V = std::getenv("LUMIVEX_BENCH_QUICK");
        return V && *V && std::strcmp(V, "0") != 0;
    }();
    return Value;
}

int Size(int Full, int Small) { return Quick() ? Small : Full; }

double MsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double TimeMs(const std::function<void()>& Work) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return MsSince(Start);
}

double PrintTimes(const char* Name, std::vector<double> Times) {
    std::sort(Times.begin(), Times.end());
    // With an even count this is the upper of the two middle times: for 4, 1, 3, 2 the index is 2
    // and the median is 3. Times must not be empty.
    const double Median = Times[Times.size() / 2];
    std::printf("%-26s min %9.4f ms  median %9.4f ms  max %9.4f ms\n", Name, Times.front(), Median, Times.back());
    return Median;
}

bool PrintGoal(const std::string& What, double Value, double Goal, bool AtMost) {
    // The unrounded value is judged: 1.2004 against at most 1.2 is printed as 1.200 and still
    // counts as NOT met.
    const bool Met = Goal == 0 || (AtMost ? Value <= Goal : Value >= Goal);
    if (Goal == 0)
        std::printf("goal: %s %.3f (none): -\n", What.c_str(), Value);
    else
        std::printf("goal: %s %.3f (%s %.2f): %s\n", What.c_str(), Value, AtMost ? "at most" : "at least", Goal,
                    Met ? "met" : "NOT met");
    std::fflush(stdout);
    return Met;
}

// Repetitions must be at least 1, since PrintTimes reads the first and last time. The sides
// alternate, so a slow drift of the machine's speed touches both. Medians of 30 ms and 40 ms give
// the ratio 0.75, which meets a goal of at most 1.
void CompareMedians(benchmark::State& State, const char* What, const char* RefName, double Goal, int Repetitions,
                    const std::function<double()>& Ours, const std::function<double()>& Ref,
                    const std::function<void()>& Clean) {
    const auto Run = [&](const std::function<double()>& Side) {
        Clean();
        return Side();
    };
    Run(Ours);
    Run(Ref);
    std::vector<double> O, R;
    for (int I = 0; I < Repetitions; ++I) {
        O.push_back(Run(Ours));
        R.push_back(Run(Ref));
        std::printf("  %d of %d: %s %.1f ms, %s %.1f ms\n", I + 1, Repetitions, What, O.back(), RefName, R.back());
        std::fflush(stdout);
    }
    Clean();
    const double OursMedian = PrintTimes(What, O);
    const double RefMedian = PrintTimes(RefName, R);
    PrintGoal(std::string(What) + " / " + RefName, OursMedian / RefMedian, Goal);
    State.counters["ours_median_ms"] = OursMedian;
    State.counters["ref_median_ms"] = RefMedian;
    State.counters["ratio"] = OursMedian / RefMedian;
}

void CompareWork(benchmark::State& State, const char* What, const char* RefName, double Goal, int Repetitions,
                 const std::function<void()>& Ours, const std::function<void()>& Ref,
                 const std::function<void()>& Clean) {
    CompareMedians(
        State, What, RefName, Goal, Repetitions, [&] { return TimeMs(Ours); }, [&] { return TimeMs(Ref); }, Clean);
}

void EnsureQtApplication() {
    if (App) return;
    // The last argument, 0, keeps a platform that the environment already names.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps using argc and argv for as long as it lives, so they are static rather
    // than local.
    static int Argc = 1;
    static char Name[] = "bench";
    static char* Argv[] = {Name, nullptr};
    App = std::make_unique<QApplication>(Argc, Argv);
    Application->Initialize();
}

// The display reporter the flags choose (--benchmark_format), counting the runs that ended in an
// error (State.SkipWithError, printed "ERROR OCCURRED").
class TErrorCountingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& C) override { return FDisplay->ReportContext(C); }
    void ReportRuns(const std::vector<Run>& Runs) override {
        for (const Run& R : Runs) Errors += R.error_occurred;
        FDisplay->ReportRuns(Runs);
    }
    void Finalize() override { FDisplay->Finalize(); }

    int Errors = 0;

private:
    // The library's own, kept by it.
    benchmark::BenchmarkReporter* FDisplay = benchmark::CreateDefaultDisplayReporter();
};

// Runs the benchmarks; in the quick mode each runs for as short a time as it allows. The Qt
// application goes before this returns, while everything it uses still exists. A benchmark that
// ended in an error makes the answer 1; one that throws ends the process (std::terminate).
int RunBenchmarks(int argc, char** argv) {
    std::vector<char*> Args(argv, argv + argc);
    static char MinTime[] = "--benchmark_min_time=0";
    if (Quick()) Args.push_back(MinTime);
    int Count = static_cast<int>(Args.size());
    // Count leaves out this closing null: two arguments and the quick flag give a Count of 3 and
    // four entries.
    Args.push_back(nullptr);
    benchmark::Initialize(&Count, Args.data());
    if (benchmark::ReportUnrecognizedArguments(Count, Args.data())) return 1;
    // Made after Initialize, because FDisplay is chosen from the parsed flags while the reporter
    // is constructed.
    TErrorCountingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    EndQtApplication();
    if (Reporter.Errors > 0) std::fprintf(stderr, "%d benchmark(s) ended in an error\n", Reporter.Errors);
    return Reporter.Errors > 0 ? 1 : 0;
}

void EndQtApplication() { App.reset(); }

}  // namespace BenchSupport


void BenchSupport::PaintPhotoLike(TBitmapHandleRecord& B) {
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        uint8_t* Row = PixBitmapRow(B, Y);
        for (int32_t X = 0; X < B.Width; ++X) {
            const double V = std::sin(X * 0.003) * std::cos(Y * 0.002);
            // V lies between -1 and 1 and the grain between 0 and 15, so the sum stays within 28
            // to 243 and fits a byte.
            Row[X * 3] = static_cast<uint8_t>(128 + 100 * V + ((X * 7 + Y * 13) & 15));
            Row[X * 3 + 1] = static_cast<uint8_t>((X / 24 + Y / 16) & 0xFF);
            Row[X * 3 + 2] = static_cast<uint8_t>(200 - 90 * V + ((X ^ Y) & 7));
        }
    }
}

bool BenchSupport::WritePpm(const TBitmapHandleRecord& B, const std::string& Name) {
    std::ofstream Ppm(Name, std::ios::binary);
    Ppm << "P6\n" << B.Width << " " << B.Height << "\n255\n";
    std::vector<char> Line(static_cast<size_t>(B.Width) * 3);
    for (int32_t Y = 0; Y < B.Height; ++Y) {
        const uint8_t* Row = PixBitmapReadRow(B, Y);
        for (int32_t X = 0; X < B.Width; ++X) {
            // The bitmap's bytes run blue, green, red and PPM wants red first, so the outer two
            // change places.
            Line[X * 3] = static_cast<char>(Row[X * 3 + 2]);
            Line[X * 3 + 1] = static_cast<char>(Row[X * 3 + 1]);
            Line[X * 3 + 2] = static_cast<char>(Row[X * 3]);
        }
        Ppm.write(Line.data(), static_cast<std::streamsize>(Line.size()));
    }
    return static_cast<bool>(Ppm);
}
