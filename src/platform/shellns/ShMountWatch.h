// Drive arrival and removal: a worker that watches the mount table and reports the volumes
// that appeared (DBT_DEVICEARRIVAL) and went away (DBT_DEVICEREMOVECOMPLETE).
#pragma once

#include "platform/shellns/ShMounts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TShVolumeChange {
    uint32_t Event; // DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE
    std::string MountPoint;
};

// What changed from Old to New (by mount point): removals first, then arrivals.
std::vector<TShVolumeChange> ShDiffVolumes(const std::vector<TShMount>& Old, const std::vector<TShMount>& New);

class TShMountWatcher {
public:
    // Called on the worker thread, once per change; it must not block for long.
    using TCallback = std::function<void(const TShVolumeChange& Change)>;

    // Starts watching /proc/self/mountinfo.
    explicit TShMountWatcher(TCallback Callback);
    // Stops and joins the worker.
    ~TShMountWatcher();
    TShMountWatcher(const TShMountWatcher&) = delete;
    TShMountWatcher& operator=(const TShMountWatcher&) = delete;

    // False when the mount table could not be opened (nothing is reported then).
    bool Watching() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
