// A test fixture with a fresh temporary folder, removed after each test.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class TTempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> Counter{0};
        Dir = (std::filesystem::temp_directory_path() /
               ("lumivex-" + std::to_string(::getpid()) + "-" + std::to_string(Counter++)))
                  .string();
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
    static std::string Slurp(const std::string& File) {
        std::ifstream In(File, std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        return S.str();
    }
    // Entries directly in the folder (temporary files left behind would show here).
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir), {}));
    }

    std::string Dir;
};
