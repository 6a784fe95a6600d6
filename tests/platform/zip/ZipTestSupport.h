// What the zip tests share: a scratch folder, file helpers, archives written with libzip, byte
// patches that make an archive lie, and Info-ZIP's programs run as the check from outside.
#pragma once

#include "../../support/ChildProcess.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace ZipTest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

inline void WriteFile(const fs::path& Path, const std::string& Data) {
    std::ofstream(Path, std::ios::binary) << Data;
}

// Names below Folder, relative and sorted, links not followed.
inline std::vector<std::string> Listing(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const auto& Item : fs::recursive_directory_iterator(Folder))
        Names.push_back(fs::relative(Item.path(), Folder).string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

struct TEntry {
    std::string Name;
    std::string Data;
    mode_t Type = S_IFREG; // S_IFLNK makes a symbolic link whose target is Data
    zip_int32_t Method = ZIP_CM_DEFLATE;
};

inline void MakeArchive(const fs::path& Archive, const std::vector<TEntry>& Entries) {
    int Error = 0;
    zip_t* Zip = zip_open(Archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Error);
    ASSERT_NE(Zip, nullptr);
    for (const TEntry& E : Entries) {
        zip_source_t* Source = zip_source_buffer(Zip, E.Data.data(), E.Data.size(), 0);
        const zip_int64_t Index = zip_file_add(Zip, E.Name.c_str(), Source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(Index, 0) << E.Name;
        zip_set_file_compression(Zip, static_cast<zip_uint64_t>(Index), E.Method, 0);
        zip_file_set_external_attributes(Zip, static_cast<zip_uint64_t>(Index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(E.Type | 0644) << 16);
    }
    ASSERT_EQ(zip_close(Zip), 0);
}

// Makes every header of the entry Name declare Size bytes once unpacked (the data stays).
inline void PatchDeclaredSize(const fs::path& Archive, const std::string& Name, uint32_t Size) {
    std::string Bytes = ReadFile(Archive);
    const auto Get16 = [&](size_t At) {
        return size_t(uint8_t(Bytes[At])) | size_t(uint8_t(Bytes[At + 1])) << 8;
    };
    int Patched = 0;
    // Local headers hold the name's length at 26, the name at 30 and the size at 22; central
    // ones at 28, 46 and 24.
    for (const auto& [Signature, LengthAt, NameAt, SizeAt] :
         {std::tuple{std::string("PK\3\4"), 26u, 30u, 22u}, std::tuple{std::string("PK\1\2"), 28u, 46u, 24u}})
        for (size_t At = Bytes.find(Signature); At != std::string::npos; At = Bytes.find(Signature, At + 4))
            if (Get16(At + LengthAt) == Name.size() && Bytes.compare(At + NameAt, Name.size(), Name) == 0) {
                for (int I = 0; I < 4; ++I)
                    Bytes[At + SizeAt + I] = char(Size >> (8 * I));
                ++Patched;
            }
    ASSERT_EQ(Patched, 2) << Name;
    WriteFile(Archive, Bytes);
}

// Runs an outside program with Args in the UTF-8 C locale and returns its standard output;
// Status gets its exit status.
// Everything the child needs is made before the fork: a child of a process with threads may
// not allocate (another thread may have held the allocator's lock at the fork).
inline std::string RunTool(std::vector<std::string> Args, int* Status = nullptr) {
    std::vector<char*> Argv;
    for (std::string& A : Args)
        Argv.push_back(A.data());
    Argv.push_back(nullptr);
    std::vector<std::string> Environment = {"LC_ALL=C.UTF-8"};
    for (char** E = environ; *E; ++E)
        if (std::string_view(*E).substr(0, 7) != "LC_ALL=") Environment.emplace_back(*E);
    std::vector<char*> Envp;
    for (std::string& E : Environment)
        Envp.push_back(E.data());
    Envp.push_back(nullptr);
    int Pipe[2];
    if (::pipe(Pipe) != 0) return {};
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Pipe[1], STDOUT_FILENO);
        ::close(Pipe[0]);
        ::close(Pipe[1]);
        ::execvpe(Argv[0], Argv.data(), Envp.data());
        ::_exit(127);
    }
    ::close(Pipe[1]);
    std::string Output;
    const bool Ended = ChildProcess::ReadAll(Pipe[0], Output);
    ::close(Pipe[0]);
    const ChildProcess::TEnd End = ChildProcess::Wait(Child, Ended ? ChildProcess::LimitSeconds : 0);
    EXPECT_TRUE(End.InTime) << Args[0] << " " << End.Words();
    if (Status) *Status = End.InTime && WIFEXITED(End.Status) ? WEXITSTATUS(End.Status) : -1;
    return Output;
}

// A scratch folder for one test, removed afterwards.
class TScratch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "ziptest-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Outer = Template;
    }
    void TearDown() override { fs::remove_all(Outer); }

    fs::path Outer;
};

} // namespace ZipTest
