/*
 * The constructor hands the zip control its files, archive path and callbacks; Execute then packs
 * everything in one call on the worker. Progress and the outcome reach the main thread through
 * Queue, where the handlers are read only at delivery, so clearing them silences notices still
 * waiting.
 */
#include "collections/DistributeZipRun.h"

TZipRun::TZipRun(std::vector<std::string> Files, TAskedFile Archive, TStepHook Step)
    : FArchive(std::move(Archive)), FStep(std::move(Step)) {
    FZip.SetNoDirectoryEntriesFlag(true);
    FZip.SetNoDirectoryNamesFlag(true);
    FZip.SetItemList(std::move(Files));
    FZip.SetZIPFile(FArchive.Name);
    FZip.OnConfirmReplace = [Replace = FArchive.Identity.Exists](const std::string&) { return Replace; };
    FZip.OnCancel = [this] { return Terminated(); };
    FZip.OnProgress = [this](double Done) {
        if (const int Percent = static_cast<int>(Done * 100); Percent != FPercent) {
            FPercent = Percent;
            Queue([this, Percent] {
                const TProgressEvent Event = OnProgress;
                if (Event) Event(Percent);
            });
        }
        if (FStep) FStep();
    };
}

TZipRun::~TZipRun() {
    OnProgress = nullptr;
    OnEnd = nullptr;
    // WaitFor does not itself ask the packing to stop: without an earlier Terminate it lasts until
    // the archive is finished.
    if (!Suspended()) WaitFor();
}

void TZipRun::Execute() {
    {
        // On this thread, what the user was asked about on the window's.
        const TAskedTarget Agreed(FArchive);
        FZip.SetActionDZ(Tdzactxctrl::ActionAdd);
    }
    Queue([this] {
        const TEndEvent Event = OnEnd;
        if (Event) Event(FZip.Outcome());
    });
}
