// The worker that packs the distribution list into one archive through the zip control, so that
// packing many large files leaves the window working. The question about replacing an existing
// archive is asked before it starts; it touches no window. Terminate stops the packing within a
// moment, and no archive is made then.
#pragma once

#include "platform/zip/ZipCtrl.h"
#include "rtl/FileUtils.h"
#include "rtl/Threads.h"

#include <functional>
#include <string>
#include <vector>

class TZipRun : public TThread {
public:
    using TEndEvent = std::function<void(const TZipOutcome& Outcome)>;
    using TProgressEvent = std::function<void(int Percent)>;
    // Called on the worker at each step of the packing, after its progress notice is queued
    // (a test's seam).
    using TStepHook = std::function<void()>;

    // Packs Files under their bare names into Archive.Name, which the user was asked about when it
    // led to Archive.Identity: a file there is replaced only when it is the one asked about, and
    // where nothing was, nothing that appeared meanwhile is (the worker holds a TAskedTarget).
    TZipRun(std::vector<std::string> Files, TAskedFile Archive, TStepHook Step = nullptr);
    // Waits for the archive at hand and drops the notices not yet delivered.
    ~TZipRun() override;
    const char* ClassName() const override { return "TZipRun"; }

    // Both run on the main thread, queued by the worker; OnProgress once for each new percent.
    TProgressEvent OnProgress;
    TEndEvent OnEnd;

protected:
    void Execute() override;

private:
    Tdzactxctrl FZip;
    const TAskedFile FArchive;
    const TStepHook FStep;
    int FPercent = -1;  // the last percent told
};
