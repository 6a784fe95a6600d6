// Unpacking an opened archive on a worker thread while a small dialog shows its progress and
// offers Cancel, so that a large archive neither freezes the window nor has to run to its end.
#pragma once

#include "platform/zip/UnZipCtrl.h"
#include "rtl/Threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The worker: runs the unzip control and hands its progress (in whole percents, each once) and
// its end to the main thread.
class TUnZipRun : public TThread {
public:
    // Asked on the main thread, while the worker waits, when the archive unpacks to more than the
    // size cap; true unpacks it all the same.
    using TAskSize = std::function<bool(const std::string& ZipFile, uint64_t Declared)>;

    TUnZipRun(const std::string& ZipFile, const std::string& Folder, TAskSize AskSize);
    // Stops the unpacking, waits for it and drops the notices not yet delivered.
    ~TUnZipRun() override;
    const char* ClassName() const override { return "TUnZipRun"; }

    // Ends the reading of the entries at the next one, or the unpacking after the piece at hand
    // (the file being written is removed).
    void Stop() { FStop = true; }
    // After the end: what was refused, why the archive as a whole was (Tduzactxctrl::RefusedWhole),
    // and whether Stop ended it.
    const std::vector<std::string>& Refused() const { return FUnZip.Refused(); }
    const std::string& RefusedWhole() const { return FUnZip.RefusedWhole(); }
    bool Cancelled() const { return FUnZip.Cancelled(); }

    // Run on the main thread, queued by the worker.
    std::function<void(int Percent)> OnProgress;
    std::function<void()> OnEnd;

protected:
    void Execute() override;

private:
    Tduzactxctrl FUnZip;
    TAskSize FAskSize;
    std::atomic<bool> FStop{false};
    int FShown = -1;  // the percent queued last; the worker's own
};

struct TUnZipOutcome {
    std::vector<std::string> Refused;
    std::string RefusedWhole;  // why nothing of the archive was unpacked; empty when its entries were gone through
    bool Cancelled = false;
};

// Unpacks ZipFile into the existing Folder on a TUnZipRun behind a modal dialog that names the
// archive, shows the progress and stops the worker on Cancel (or when it is closed); returns
// once the worker has ended.
TUnZipOutcome UnZipWithProgress(const std::string& ZipFile, const std::string& Folder, TUnZipRun::TAskSize AskSize);
