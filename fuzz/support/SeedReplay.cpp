// The main of a fuzz target in a build without libFuzzer: it hands every input named on the
// command line (a file, or each regular file of a folder, in name order) once to the target's
// input function, naming each on stderr first. The test build runs each target over its seeds this way, under the same
// sanitizers as the tests; the fuzz build links libFuzzer's own main instead. A seed as small as
// the fuzz runs' inputs (LUMIVEX_FUZZ_SMALL_BYTES) is held to their largest allocation as well: a
// block of LUMIVEX_FUZZ_MALLOC_LIMIT_MB or more ends the replay with the stack that asked for it.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);
// The sanitizers' hooks on every allocation, and their stack printer (absent from a build
// without a sanitizer, which then replays without the limit).
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*Malloc)(const volatile void*, size_t), void (*Free)(const volatile void*));
extern "C" __attribute__((weak)) void __sanitizer_print_stack_trace();

namespace {

const size_t SmallBytes = LUMIVEX_FUZZ_SMALL_BYTES;
const size_t MostBlock = size_t{LUMIVEX_FUZZ_MALLOC_LIMIT_MB} << 20;

// While a small seed runs, true: an allocation of MostBlock or more fails the replay.
std::atomic<bool> Limited{false};

void OnMalloc(const volatile void*, size_t Size) {
    // Cleared first, so that what reports it is not judged again.
    if (Size < MostBlock || !Limited.exchange(false)) return;
    char Line[160];
    const int Length = std::snprintf(Line, sizeof Line, "a seed of at most %zu bytes allocated %zu bytes at once (%zu MB or more)\n",
                                     SmallBytes, Size, MostBlock >> 20);
    (void)!write(STDERR_FILENO, Line, static_cast<size_t>(Length));
    __sanitizer_print_stack_trace();
    std::_Exit(1);
}

void OnFree(const volatile void*) {}

std::vector<std::filesystem::path> Inputs(const std::filesystem::path& Named) {
    std::error_code Error;
    if (!std::filesystem::is_directory(Named, Error)) return {Named};
    std::vector<std::filesystem::path> Files;
    for (const auto& Entry : std::filesystem::directory_iterator(Named, Error))
        if (Entry.is_regular_file(Error)) Files.push_back(Entry.path());
    std::sort(Files.begin(), Files.end());
    return Files;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&Argc, &Argv);
    if (__sanitizer_install_malloc_and_free_hooks) __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    int Replayed = 0;
    for (int I = 1; I < Argc; ++I)
        for (const std::filesystem::path& File : Inputs(Argv[I])) {
            std::ifstream In(File, std::ios::binary);
            if (!In) {
                std::fprintf(stderr, "cannot read %s\n", File.c_str());
                return 1;
            }
            const std::vector<char> Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
            // Named before it runs, so that a crash names its seed.
            std::fprintf(stderr, "seed %s\n", File.c_str());
            Limited = Bytes.size() <= SmallBytes;
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
            Limited = false;
            ++Replayed;
        }
    std::printf("replayed %d inputs\n", Replayed);
    return Replayed > 0 ? 0 : 1;
}
