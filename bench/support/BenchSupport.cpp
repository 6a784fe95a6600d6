#include "BenchSupport.h"

#include "ui/Application.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace BenchSupport {

std::unique_ptr<QApplication> App;

bool Quick() {
    static const bool Value = [] {
        const char* V = std::getenv("LUMIVEX_BENCH_QUICK");
        return V && *V && std::strcmp(V, "0") != 0;
    }();
    return Value;
}

int Size(int Full, int Small) { return Quick() ? Small : Full; }

double TimeMs(const std::function<void()>& Work) {
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double PrintTimes(const char* Name, std::vector<double> Times) {
    std::sort(Times.begin(), Times.end());
    const double Median = Times[Times.size() / 2];
    std::printf("%-26s min %9.4f ms  median %9.4f ms  max %9.4f ms\n", Name, Times.front(), Median, Times.back());
    return Median;
}

void EnsureQtApplication() {
    if (App) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int Argc = 1;
    static char Name[] = "bench";
    static char* Argv[] = {Name, nullptr};
    App = std::make_unique<QApplication>(Argc, Argv);
    Application->Initialize();
}

// Runs the benchmarks; in the quick mode each runs for as short a time as it allows. The Qt
// application goes before this returns, while everything it uses still exists.
int RunBenchmarks(int argc, char** argv) {
    std::vector<char*> Args(argv, argv + argc);
    static char MinTime[] = "--benchmark_min_time=0";
    if (Quick()) Args.push_back(MinTime);
    int Count = static_cast<int>(Args.size());
    Args.push_back(nullptr);
    benchmark::Initialize(&Count, Args.data());
    if (benchmark::ReportUnrecognizedArguments(Count, Args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App.reset();
    return 0;
}

}  // namespace BenchSupport

