// Runtime library speed, each beside the plain C++ that does the same work in the same run:
//   - sorting 100 000 random mixed-case words (1 000 in the quick mode) with the string list's
//     Sort, against std::sort of the same words in a std::vector<std::string>, in the same
//     case-insensitive order (strcasecmp);
//   - reading a settings file of 100 000 lines (integer, real and string lines in turn) with the
//     text file reader, against std::ifstream and std::getline converting the same lines
//     (std::from_chars); both sides must arrive at the same sums of what they read.
// The two sides run in turn on the same input after a warm-up of each, 9 times (once in the quick
// mode); min / median / max of both and the ratio of the medians are printed (goal: at most 2 x).
#include "BenchSupport.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/TextFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

const int LineCount = BenchSupport::Size(100000, 1000);
const int Repetitions = BenchSupport::Size(9, 1);
constexpr double Goal = 2;

// Random mixed-case words of 4 to 24 letters, always the same ones.
std::vector<std::string> RandomWords(int Count) {
    std::mt19937 Rng(12345);
    std::uniform_int_distribution<int> Length(4, 24);
    std::uniform_int_distribution<int> Letter(0, 51);
    const char* Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> Words;
    for (int I = 0; I < Count; ++I) {
        std::string S(static_cast<size_t>(Length(Rng)), ' ');
        for (char& C : S)
            C = Letters[Letter(Rng)];
        Words.push_back(std::move(S));
    }
    return Words;
}

void BM_SortAgainstStdSort(benchmark::State& State) {
    const std::vector<std::string> Words = RandomWords(LineCount);
    TStringList List;
    std::vector<std::string> Plain;
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "string list sort", "std::sort", Goal, Repetitions, [&] { List.Sort(); },
            [&] {
                std::sort(Plain.begin(), Plain.end(), [](const std::string& A, const std::string& B) {
                    return strcasecmp(A.c_str(), B.c_str()) < 0;
                });
            },
            [&] {
                List.Clear();
                for (const std::string& W : Words)
                    List.Add(W);
                Plain = Words;
            });
}
BENCHMARK(BM_SortAgainstStdSort)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a reading side adds up, so that both can be seen to have read the same values.
struct TSums {
    int64_t Integers = 0;
    double Reals = 0;
    size_t Characters = 0;
    bool operator==(const TSums&) const = default;
};

// Reads the number at the start of Line after any blanks (the file writes positive reals with a
// leading blank, where a negative one has its sign).
template <typename T>
void ParseNumber(const std::string& Line, T& Value) {
    const char* Start = Line.data() + std::min(Line.find_first_not_of(' '), Line.size());
    std::from_chars(Start, Line.data() + Line.size(), Value);
}

void BM_ReadSettingsAgainstGetline(benchmark::State& State) {
    const std::string File =
        (std::filesystem::temp_directory_path() / ("rtlbench-" + std::to_string(::getpid()) + ".ini"))
            .string();
    {
        TTextFileWriter Writer(File);
        for (int I = 0; I < LineCount / 3; ++I) {
            Writer.WriteLn(I * 7 - 5000);
            Writer.WriteLn(I / 3.0);
            Writer.WriteLn("/home/user/pictures/folder " + std::to_string(I));
        }
        Writer.Close();
    }
    TSums Ours, Plain;
    for (auto _ : State)
        BenchSupport::CompareWork(
            State, "text file reader", "std::getline", Goal, Repetitions,
            [&] {
                TTextFileReader Reader(File);
                std::string S;
                while (!Reader.Eof()) {
                    int32_t N;
                    double X;
                    Reader.ReadLn(N);
                    Reader.ReadLn(X);
                    Reader.ReadLn(S);
                    Ours.Integers += N;
                    Ours.Reals += X;
                    Ours.Characters += S.size();
                }
            },
            [&] {
                std::ifstream In(File, std::ios::binary);
                std::string Integer, Real, S;
                while (std::getline(In, Integer) && std::getline(In, Real) && std::getline(In, S)) {
                    int32_t N = 0;
                    double X = 0;
                    ParseNumber(Integer, N);
                    ParseNumber(Real, X);
                    if (!S.empty() && S.back() == '\r') S.pop_back();
                    Plain.Integers += N;
                    Plain.Reals += X;
                    Plain.Characters += S.size();
                }
            },
            [] {});
    DeleteFile(File);
    if (!(Ours == Plain)) State.SkipWithError("the two sides read different values");
}
BENCHMARK(BM_ReadSettingsAgainstGetline)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
