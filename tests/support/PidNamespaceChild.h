// A test's second half run as another process in a PID namespace of its own
// ("unshare --pid --fork --mount-proc"): a disabled test of the same test program, which finds
// what it needs in the environment. In that namespace this process's id names no process, or
// another one.
#pragma once

#include "ChildProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace PidNamespaceChild {

// Whether "unshare --pid --fork --mount-proc" runs here (it needs root or user namespaces).
inline bool Available() {
    static const bool Can = std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") == 0;
    return Can;
}

// Runs the test Test ("Suite.DISABLED_Name") of this program in a new PID namespace with Env
// ("NAME=value") added to the environment, and waits for it.
inline ChildProcess::TEnd Run(const std::string& Test, const std::vector<std::string>& Env) {
    std::vector<std::string> Args = {"unshare", "--pid", "--fork", "--mount-proc",
                                     std::filesystem::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=" + Test, "--gtest_also_run_disabled_tests"};
    std::vector<std::string> Vars;
    for (char** E = environ; *E; ++E)
        if (!std::string_view(*E).starts_with("GTEST_")) Vars.emplace_back(*E);
    Vars.insert(Vars.end(), Env.begin(), Env.end());
    std::vector<char*> ArgP, EnvP;
    for (std::string& A : Args) ArgP.push_back(A.data());
    for (std::string& V : Vars) EnvP.push_back(V.data());
    ArgP.push_back(nullptr);
    EnvP.push_back(nullptr);
    const pid_t Child = ::fork();
    if (Child == 0) {
        const int Null = ::open("/dev/null", O_WRONLY);
        ::dup2(Null, 1);
        ::execvpe(ArgP[0], ArgP.data(), EnvP.data());
        ::_exit(127);
    }
    return ChildProcess::Wait(Child);
}

}  // namespace PidNamespaceChild
