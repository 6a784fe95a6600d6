// What the benchmarks share: the quick mode that the test command runs (every benchmark once, on
// small inputs, to prove it still builds, runs and exits cleanly) and a Qt application that is
// destroyed before the process exits.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct TBitmapHandleRecord;
namespace benchmark {
class State;
}

namespace BenchSupport {

// Paints the 24-bit picture B like a photo: smooth shading with fine grain.
void PaintPhotoLike(TBitmapHandleRecord& B);
// Writes the 24-bit picture B as a binary PPM file; false when it could not be written.
bool WritePpm(const TBitmapHandleRecord& B, const std::string& Name);

// True when LUMIVEX_BENCH_QUICK is set to anything but "" or "0". Read before main, so that
// benchmark registrations can use it.
bool Quick();
// Full, or Small in the quick mode: the size of a benchmark's input.
int Size(int Full, int Small);
// Creates the QApplication (offscreen when there is no display) and prepares the framework's
// application object; the benchmark main destroys it after the last benchmark.
void EnsureQtApplication();
// Runs the registered benchmarks (with the quick mode's short run when it is on), then destroys
// the Qt application; answers the exit status: 1 when a benchmark ended in an error
// (State.SkipWithError), else 0. A benchmark with a main of its own ends it with this.
int RunBenchmarks(int argc, char** argv);
// Destroys the Qt application; a main of its own that registers no benchmark ends with this.
void EndQtApplication();

// The time Work takes, in milliseconds.
double TimeMs(const std::function<void()>& Work);
// The milliseconds since Start.
double MsSince(std::chrono::steady_clock::time_point Start);
// Prints "Name min .. median .. max .." of the times (ms); returns the median.
double PrintTimes(const char* Name, std::vector<double> Times);
// Prints Value against its goal on one line of a fixed form, which bench/table.sh reads:
// "goal: What Value (at most Goal): met" ("at least" when not AtMost; "NOT met" when missed), or
// "goal: What Value (none): -" when Goal is 0 (a figure that has no goal of its own). Answers
// whether the goal is met.
bool PrintGoal(const std::string& What, double Value, double Goal, bool AtMost = true);
// Runs Ours and Ref in turn, Repetitions times after a warm-up of each, with Clean before every
// run; each run answers its own time in ms, and each repetition's two times are printed as they
// come. Prints both sides' times and the ratio of their medians against Goal (PrintGoal), and
// keeps the medians and the ratio as State's counters.
void CompareMedians(benchmark::State& State, const char* What, const char* RefName, double Goal, int Repetitions,
                    const std::function<double()>& Ours, const std::function<double()>& Ref,
                    const std::function<void()>& Clean);
// The same for work timed as a whole.
void CompareWork(benchmark::State& State, const char* What, const char* RefName, double Goal, int Repetitions,
                 const std::function<void()>& Ours, const std::function<void()>& Ref,
                 const std::function<void()>& Clean);

}  // namespace BenchSupport
