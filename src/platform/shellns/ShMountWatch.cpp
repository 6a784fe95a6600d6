/*
 * Watches the mount table on a worker thread and turns each change into volume arrivals and
 * removals. The constructor opens the table and a stop eventfd, then starts the worker, which
 * keeps the last known volumes and compares them with a fresh reading whenever poll reports a
 * change. The destructor signals the eventfd and joins before closing either descriptor.
 */
#include "platform/shellns/ShMountWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>

// Only mount points count: Old {/media/a, /media/b} and New {/media/b, /media/c} give the removal
// of /media/a, then the arrival of /media/c. A different device on the same mount point gives no
// change.
std::vector<TShVolumeChange> ShDiffVolumes(const std::vector<TShMount>& Old, const std::vector<TShMount>& New) {
    std::set<std::string> Before, After;
    for (const auto& M : Old) Before.insert(M.MountPoint);
    for (const auto& M : New) After.insert(M.MountPoint);
    std::vector<TShVolumeChange> Changes;
    for (const auto& Point : Before)
        if (!After.count(Point)) Changes.push_back({DBT_DEVICEREMOVECOMPLETE, Point});
    for (const auto& Point : After)
        if (!Before.count(Point)) Changes.push_back({DBT_DEVICEARRIVAL, Point});
    return Changes;
}

struct TShMountWatcher::TImpl {
    TCallback Callback;
    int Table = -1; // /proc/self/mountinfo; poll() reports POLLPRI when it changed
    int Stop = -1;  // eventfd that ends the worker
    std::thread Worker;

    std::string ReadTable() const {
        std::string Text;
        char Buffer[8192];
        // The same descriptor is read again after each change, so it has to be rewound.
        lseek(Table, 0, SEEK_SET);
        for (;;) {
            const ssize_t Got = read(Table, Buffer, sizeof Buffer);
            if (Got <= 0) break;
            Text.append(Buffer, static_cast<size_t>(Got));
        }
        return Text;
    }

    void Run() {
        // Volumes already mounted form the baseline and are not reported as arrivals. Passing
        // false leaves out the stat and sysfs lookups, so Removable here rests on the mount path
        // alone.
        std::vector<TShMount> Known = ShVolumesOf(ReadTable(), false);
        for (;;) {
            pollfd Fds[2] = {{Stop, POLLIN, 0}, {Table, POLLPRI, 0}};
            if (poll(Fds, 2, -1) < 0) continue;
            // Stop is tested before the table, so a pending change is dropped once shutdown has
            // been signalled.
            if (Fds[0].revents) return;
            if (Fds[1].revents & (POLLPRI | POLLERR)) {
                std::vector<TShMount> Now = ShVolumesOf(ReadTable(), false);
                for (const auto& Change : ShDiffVolumes(Known, Now)) Callback(Change);
                Known = std::move(Now);
            }
        }
    }
};

TShMountWatcher::TShMountWatcher(TCallback Callback) : FImpl(std::make_unique<TImpl>()) {
    FImpl->Callback = std::move(Callback);
    FImpl->Table = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (FImpl->Table < 0) return;
    FImpl->Stop = eventfd(0, EFD_CLOEXEC);
    if (FImpl->Stop < 0) {
        close(FImpl->Table);
        FImpl->Table = -1;
        return;
    }
    // The thread starts last because it uses the callback and both descriptors at once. Its raw
    // pointer stays valid since the destructor joins before FImpl is released.
    FImpl->Worker = std::thread([Impl = FImpl.get()] { Impl->Run(); });
}

TShMountWatcher::~TShMountWatcher() {
    if (FImpl->Worker.joinable()) {
        const uint64_t One = 1;
        // Nothing reads the eventfd, so it stays readable and a worker busy in a callback still
        // sees the signal at its next poll. Because of the join, the watcher must not be destroyed
        // from its own callback.
        [[maybe_unused]] const ssize_t Written = write(FImpl->Stop, &One, sizeof One);
        FImpl->Worker.join();
    }
    if (FImpl->Stop >= 0) close(FImpl->Stop);
    if (FImpl->Table >= 0) close(FImpl->Table);
}

bool TShMountWatcher::Watching() const { return FImpl->Worker.joinable(); }
