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
    static const std::filesystem::path Dir = [] {
        auto D = std::filesystem::temp_directory_path() / ("lumivex-sane-" + std::to_string(::getpid()));
        std::filesystem::create_directories(D);
        ::setenv("SANE_CONFIG_DIR", D.c_str(), 1);
        return D;
    }();
    return Dir;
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
