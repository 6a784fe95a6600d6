// SANE for tests: the test backend and nothing else, configured by the test, without touching
// the system's files. libsane reads SANE_CONFIG_DIR once per process, so one folder serves the
// whole process; each test writes the files it needs before it starts a session (a session
// reads them when it starts SANE).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

inline const std::filesystem::path& SaneTestConfigDir() {
    // Made on first use, removed when the process ends.
    static const struct TDir {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("lumivex-sane-" + std::to_string(::getpid()));
        TDir() {
            std::filesystem::create_directories(Path);
            ::setenv("SANE_CONFIG_DIR", Path.c_str(), 1);
        }
        ~TDir() {
            std::error_code Ignored;
            std::filesystem::remove_all(Path, Ignored);
        }
    } Dir;
    return Dir.Path;
}

// Enables the test backend (or no backend at all) with the lines of test.conf given.
inline void WriteSaneTestConfig(bool WithTestBackend, const std::string& TestConf = {}) {
    const auto& Dir = SaneTestConfigDir();
    std::ofstream(Dir / "dll.conf") << (WithTestBackend ? "test\n" : "");
    std::ofstream(Dir / "test.conf") << "number_of_devices 2\nresolution 50\n" << TestConf;
}

// The settings of a slow scan (over a second): a larger page read in small blocks.
inline constexpr const char* SaneSlowScan =
    "resolution 300\nread-limit true\nread-limit-size 1000\nread-delay true\nread-delay-duration 20000\n";
// A slow scan in colour.
inline std::string SaneColourSlowScan() {
    std::string Lines = "mode Color\n";
    Lines += SaneSlowScan;
    return Lines;
}
