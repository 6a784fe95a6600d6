// A test's second half run as another process in a PID namespace of its own
// ("unshare --pid --fork --mount-proc"): a disabled test of the same test program, which finds
// what it needs in the environment. In that namespace this process's id names no process, or
// another one.
#pragma once

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace PidNamespaceChild {

// Whether "unshare --pid --fork --mount-proc" runs here (it needs root or user namespaces).
inline bool Available() {
    static const bool Can = std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") == 0;
    return Can;
}

// Runs the test Test ("Suite.DISABLED_Name") of this program in a new PID namespace with Env
// ("NAME=value") added to the environment, and waits for it.
inline ChildProcess::TEnd Run(const std::string& Test, const std::vector<std::string>& Env) {
    return ChildProcess::Wait(ChildProcess::Start({"unshare", "--pid", "--fork", "--mount-proc",
                                                   std::filesystem::read_symlink("/proc/self/exe").string(),
                                                   "--gtest_filter=" + Test, "--gtest_also_run_disabled_tests"},
                                                  Env, {"GTEST_"}, "", true));
}

}  // namespace PidNamespaceChild
