// Runtime library speed: sorting a large string list and reading a large settings text file.
#include "BenchSupport.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/TextFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

const int LineCount = BenchSupport::Size(100000, 1000);

// Random mixed-case words of 4 to 24 letters, always the same for a given seed.
void FillRandomStrings(TStrings& List, int Count) {
    std::mt19937 Rng(12345);
    std::uniform_int_distribution<int> Length(4, 24);
    std::uniform_int_distribution<int> Letter(0, 51);
    const char* Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int I = 0; I < Count; ++I) {
        std::string S(static_cast<size_t>(Length(Rng)), ' ');
        for (char& C : S)
            C = Letters[Letter(Rng)];
        List.Add(S);
    }
}

void BM_StringListSort(benchmark::State& State) {
    TStringList Source;
    FillRandomStrings(Source, LineCount);
    for (auto _ : State) {
        State.PauseTiming();
        TStringList List;
        List.AddStrings(Source);
        State.ResumeTiming();
        List.Sort();
        benchmark::DoNotOptimize(List.Count());
    }
}
BENCHMARK(BM_StringListSort)->Unit(benchmark::kMillisecond);

// A settings file of LineCount lines: integer, real and string lines in turn.
void BM_TextFileReader(benchmark::State& State) {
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
    for (auto _ : State) {
        TTextFileReader Reader(File);
        int64_t Sum = 0;
        double Total = 0;
        std::string S;
        while (!Reader.Eof()) {
            int32_t N;
            double X;
            Reader.ReadLn(N);
            Reader.ReadLn(X);
            Reader.ReadLn(S);
            Sum += N;
            Total += X;
        }
        benchmark::DoNotOptimize(Sum);
        benchmark::DoNotOptimize(Total);
    }
    DeleteFile(File);
}
BENCHMARK(BM_TextFileReader)->Unit(benchmark::kMillisecond);

} // namespace
