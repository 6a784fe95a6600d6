// Tests that need root: running a function as another user, and a tmpfs volume of the test's own.
// Both are possible only when the test runs as root; callers skip with a message otherwise.
#pragma once

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// An unprivileged user and group that own nothing on the machine.
inline constexpr uid_t OtherUid = 54321;
inline constexpr gid_t OtherGid = 54321;

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Runs Body in a child process as user Uid (group Gid, no other groups); Body's result is the
// child's exit status (125: the child could not become that user). How the child ended, within
// ChildProcess' time limit; Succeeded() when Body returned 0.
inline ChildProcess::TEnd RunAsUser(uid_t Uid, gid_t Gid, const std::function<int()>& Body) {
    const pid_t Child = ::fork();
    if (Child < 0) return {};
    if (Child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Gid, Gid, Gid) != 0 || ::setresuid(Uid, Uid, Uid) != 0)
            ::_exit(125);
        ::_exit(Body());
    }
    return ChildProcess::Wait(Child);
}

// A fresh tmpfs mounted on a new folder below Parent, in a mount namespace private to the calling
// thread (and the threads it starts), so nothing shows outside the test. Mounted() is false
// when the system does not allow it.
class TTmpfsMount {
public:
    explicit TTmpfsMount(const std::string& Parent) {
        if (!RunningAsRoot() || !PrivateMounts()) return;
        std::string Template = Parent + "/volume-XXXXXX";
        if (!::mkdtemp(Template.data())) return;
        FPath = Template;
        FMounted = ::mount("tmpfs", FPath.c_str(), "tmpfs", 0, "size=16m,mode=0755") == 0;
    }
    ~TTmpfsMount() {
        if (FMounted) ::umount2(FPath.c_str(), MNT_DETACH);
        if (!FPath.empty()) ::rmdir(FPath.c_str());
    }
    TTmpfsMount(const TTmpfsMount&) = delete;
    TTmpfsMount& operator=(const TTmpfsMount&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Path() const { return FPath; }

private:
    static bool PrivateMounts() {
        static const bool Done = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return Done;
    }

    std::string FPath;
    bool FMounted = false;
};

// Whether this process may run code as OtherUid: root, and not in a container that forbids it.
inline bool CanSwitchUser() {
    static const bool Can = RunningAsRoot() && RunAsUser(OtherUid, OtherGid, [] { return 0; }).ExitedWith(0);
    return Can;
}

// While it lives, the whole process acts on files as OtherUid (its effective user, which the
// permission bits judge), when it runs as root and may; otherwise nothing changes. Only for a
// call or two: every thread of the process is another user meanwhile.
class TActingAsOtherUser {
public:
    TActingAsOtherUser() : FSwitched(CanSwitchUser() && ::setegid(OtherGid) == 0 && ::seteuid(OtherUid) == 0) {}
    ~TActingAsOtherUser() {
        if (!FSwitched) return;
        if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
    }
    TActingAsOtherUser(const TActingAsOtherUser&) = delete;
    TActingAsOtherUser& operator=(const TActingAsOtherUser&) = delete;

private:
    bool FSwitched;
};

#define SKIP_UNLESS_ROOT()                                                                                             \
    if (CanSwitchUser()) {                                                                                           \
    } else                                                                                                           \
        GTEST_SKIP() << "needs root that may switch users (a second user or a tmpfs mount); run the tests as root"
