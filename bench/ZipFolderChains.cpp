// Archives of folder chains refused, against Info-ZIP's listing of the same archive: 100 000
// empty stored entries (2 000 in the quick mode), each 127 folders deep, that the unzip control
// refuses for the files and folders their names would make, and that `unzip -l` lists (to
// /dev/null). Two archives: every entry in a chain of folders of its own (the limit is passed
// within the first thousand entries), and all entries in one chain (passed only near the last).
// Each side is a process started from this one: the control runs in this program started again
// with an option of its own, with the program's entry limit (2 000 in the quick mode, so that the
// small archives are refused too). Timed from the fork to the exit; the peak resident memory is
// the started program's own high-water mark, read at its exit stop under ptrace (a child's
// ru_maxrss would not do: an exec folds the memory of the process that forked it into it). A
// warm-up of each, then 9 rounds (3 in the quick mode) with the two sides interleaved; min,
// median and max of both, the ratio of the time medians (goal at most 3) and the largest peak of
// the control (goal at most 200 MB) are printed.
#include "BenchSupport.h"

#include "platform/zip/UnZipCtrl.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const ControlSideOption = "--unzip-control";
const int Repetitions = BenchSupport::Size(9, 3);
const int Entries = BenchSupport::Size(100000, 2000);
const uint64_t EntryLimit = BenchSupport::Size(int(Tduzactxctrl::DefaultEntryLimit), 2000);
const int Folders = 127;

// The control's side: extracts Archive into Dest with the entry limit Limit and writes what it
// refused, one line each.
int RunControlSide(const char* Archive, const char* Dest, const char* Limit) {
    Tduzactxctrl Ctrl;
    Ctrl.SetZipFile(Archive);
    Ctrl.SetDestination(Dest);
    Ctrl.SetEntryLimit(std::strtoull(Limit, nullptr, 10));
    Ctrl.SetActionDZ(Tduzactxctrl::ActionExtract);
    for (const std::string& Line : Ctrl.Refused()) std::printf("%s\n", Line.c_str());
    return 0;
}

// Appends each value in little-endian order, in the given number of bytes.
void Put(std::string& Out, std::initializer_list<std::pair<uint64_t, int>> Fields) {
    for (const auto& [Value, Bytes] : Fields)
        for (int I = 0; I < Bytes; ++I) Out += static_cast<char>(Value >> (8 * I));
}

// Writes an archive of Count empty stored entries named Name(0), Name(1), ..., with the Zip64 end
// records that more than 65 535 entries need.
void WriteArchive(const fs::path& Path, int Count, const std::function<std::string(int)>& Name) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    std::string Local, Central;
    uint64_t Offset = 0;
    for (int I = 0; I < Count; ++I) {
        const std::string N = Name(I);
        // Version 2.0, no flags, stored, time 0, date 1980-01-01, CRC and both sizes 0, the name's
        // length, no extra field.
        const std::initializer_list<std::pair<uint64_t, int>> Common = {
            {20, 2}, {0, 2}, {0, 2}, {0, 2}, {0x21, 2}, {0, 4}, {0, 4}, {0, 4}, {N.size(), 2}, {0, 2}};
        Local.clear();
        Put(Local, {{0x04034b50, 4}});
        Put(Local, Common);
        Local += N;
        // Made on Unix; then no comment, disk 0, no internal attributes, a regular file, where its
        // local header is.
        Put(Central, {{0x02014b50, 4}, {3 << 8 | 20, 2}});
        Put(Central, Common);
        Put(Central, {{0, 2}, {0, 2}, {0, 2}, {uint64_t(0100644) << 16, 4}, {Offset, 4}});
        Central += N;
        Out << Local;
        Offset += Local.size();
    }
    const uint64_t Size = Central.size();
    std::string End;
    Put(End, {{0x06064b50, 4}, {44, 8}, {45, 2}, {45, 2}, {0, 4}, {0, 4}, {uint64_t(Count), 8}, {uint64_t(Count), 8},
              {Size, 8}, {Offset, 8}});
    Put(End, {{0x07064b50, 4}, {0, 4}, {Offset + Size, 8}, {1, 4}});
    Put(End, {{0x06054b50, 4}, {0, 2}, {0, 2}, {0xFFFF, 2}, {0xFFFF, 2}, {Size, 4}, {Offset, 4}, {0, 2}});
    Out << Central << End;
}

// The peak resident memory of the running process Pid, in KiB.
long HighWaterKb(pid_t Pid) {
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0) return std::atol(Line.c_str() + 6);
    return 0;
}

struct TRun {
    double Ms = 0;
    long PeakKb = 0;
};

// Runs Args (the program found on the path) to its end with its standard output going to the
// file Output, traced so that its peak memory can be read when it exits.
TRun RunTraced(std::vector<std::string> Args, const std::string& Output) {
    std::vector<char*> Argv;
    for (std::string& A : Args) Argv.push_back(A.data());
    Argv.push_back(nullptr);
    TRun Run;
    const auto Start = std::chrono::steady_clock::now();
    const pid_t Child = fork();
    if (Child == 0) {
        const int Fd = open(Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (Fd < 0 || dup2(Fd, STDOUT_FILENO) < 0 || ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    int Status = 0;
    while (waitpid(Child, &Status, 0) == Child && WIFSTOPPED(Status)) {
        int Signal = WSTOPSIG(Status);
        if (Status >> 8 == (SIGTRAP | PTRACE_EVENT_EXIT << 8)) {
            Run.PeakKb = HighWaterKb(Child);
            Signal = 0;
        } else if (Signal == SIGTRAP) { // the stop at the exec
            ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
            Signal = 0;
        }
        ptrace(PTRACE_CONT, Child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(Signal)));
    }
    Run.Ms = BenchSupport::MsSince(Start);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw std::runtime_error(Args[0] + " did not end cleanly (status " + std::to_string(Status) + ")");
    return Run;
}

void BM_RefuseFolderChains(benchmark::State& State, bool ChainOfItsOwn) {
    const fs::path Dir = fs::temp_directory_path() / ("zipchains-" + std::to_string(getpid()));
    const fs::path Archive = Dir / "chains.zip", Dest = Dir / "dest", Told = Dir / "refused.txt";
    fs::create_directories(Dest);
    std::string Chain;
    for (int I = 0; I < Folders - 1; ++I) Chain += "a/";
    // Each entry 127 folders deep: below a folder named by its number, or all in one chain.
    WriteArchive(Archive, Entries, [&](int I) {
        return ChainOfItsOwn ? std::to_string(I) + "/" + Chain + "f" : Chain + "a/" + std::to_string(I);
    });
    std::printf("%s: %d entries, each %d folders deep, %.1f MB; entry limit %llu\n",
                ChainOfItsOwn ? "every entry in a chain of its own" : "all entries in one chain", Entries, Folders,
                double(fs::file_size(Archive)) / 1e6, static_cast<unsigned long long>(EntryLimit));
    std::vector<long> OurPeaks, TheirPeaks;
    bool AllRefused = true;
    for (auto _ : State) {
        BenchSupport::CompareMedians(
            State, "refuse", "unzip -l", 3.0, Repetitions,
            [&] {
                const TRun Run = RunTraced({"/proc/self/exe", ControlSideOption, Archive.string(), Dest.string(),
                                            std::to_string(EntryLimit)},
                                           Told.string());
                std::ifstream In(Told);
                std::string Line;
                std::getline(In, Line);
                AllRefused = AllRefused && Line.find("files and folders unpacked at once") != std::string::npos;
                OurPeaks.push_back(Run.PeakKb);
                return Run.Ms;
            },
            [&] {
                const TRun Run = RunTraced({"unzip", "-l", Archive.string()}, "/dev/null");
                TheirPeaks.push_back(Run.PeakKb);
                return Run.Ms;
            },
            [] {});
    }
    if (!AllRefused) State.SkipWithError("the control did not refuse the archive for its files and folders");
    const auto Mb = [](const std::vector<long>& Kb) { return double(*std::max_element(Kb.begin(), Kb.end())) / 1024; };
    std::printf("peak memory: refuse %.1f MB, unzip -l %.1f MB (the largest of each side's runs)\n", Mb(OurPeaks),
                Mb(TheirPeaks));
    BenchSupport::PrintGoal("refuse peak MB", Mb(OurPeaks), 200);
    BenchSupport::PrintGoal("unzip -l peak MB", Mb(TheirPeaks), 0);
    State.counters["ours_peak_mb"] = Mb(OurPeaks);
    State.counters["ref_peak_mb"] = Mb(TheirPeaks);
    fs::remove_all(Dir);
}
BENCHMARK_CAPTURE(BM_RefuseFolderChains, chain_of_its_own, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_RefuseFolderChains, one_chain, false)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], ControlSideOption) == 0) return RunControlSide(argv[2], argv[3], argv[4]);
    return BenchSupport::RunBenchmarks(argc, argv);
}
