// What the main window keeps for its distribution list besides the page's controls: the listed
// paths for the duplicate check, the run's own stop request, its worker and the list's drop
// target. Going away (with the window) stops a running worker and waits for it.
#pragma once

#include "collections/DistributeRun.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

class TDropTarget;

class TDistributionState {
public:
    TDistributionState() = default;
    ~TDistributionState();
    TDistributionState(const TDistributionState&) = delete;
    TDistributionState& operator=(const TDistributionState&) = delete;

    // The paths of the list's nodes.
    std::unordered_set<std::string> Listed;
    // The stop request of the run (the search has its own); cleared before a run starts.
    std::atomic<bool> Cancel = false;
    // The running or last worker, and whether a run is going on (until its end is handled).
    std::unique_ptr<Distribute1> Worker;
    bool Running = false;
    // Handed to each run's worker (a test's seam).
    TDistributeHook BeforeFile;
    // Handed to each zip run's worker, called at each step of the packing (a test's seam).
    std::function<void()> ZipStep;
    // The list's drop target and the window it is registered for.
    std::unique_ptr<TDropTarget> DropTarget;
    HWND DropWnd = 0;
};
