// The main of a fuzz target in a build without libFuzzer: it hands every input named on the
// command line (a file, or each regular file of a folder, in name order) once to the target's
// input function, naming each on stderr first. The test build runs each target over its seeds this way, under the same
// sanitizers as the tests; the fuzz build links libFuzzer's own main instead.
#include <algorithm>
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

namespace {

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
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
            ++Replayed;
        }
    std::printf("replayed %d inputs\n", Replayed);
    return Replayed > 0 ? 0 : 1;
}
