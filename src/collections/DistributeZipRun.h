// The worker that packs the distribution list into one archive through the zip control, so that
// packing many large files leaves the window working. The question about replacing an existing
// archive is asked before it starts; it touches no window.
#pragma once

#include "platform/zip/ZipCtrl.h"
#include "rtl/Threads.h"

#include <functional>
#include <string>
#include <vector>

class TZipRun : public TThread {
public:
    using TEndEvent = std::function<void(const TZipOutcome& Outcome)>;

    // Packs Files under their bare names into Archive; an existing Archive is replaced only with
    // Replace.
    TZipRun(std::vector<std::string> Files, std::string Archive, bool Replace);
    // Waits for the archive at hand and drops the end notice not yet delivered.
    ~TZipRun() override;
    const char* ClassName() const override { return "TZipRun"; }

    // Runs on the main thread, queued by the worker.
    TEndEvent OnEnd;

protected:
    void Execute() override;

private:
    Tdzactxctrl FZip;
};
