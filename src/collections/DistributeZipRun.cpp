#include "collections/DistributeZipRun.h"

TZipRun::TZipRun(std::vector<std::string> Files, std::string Archive, bool Replace, TStepHook Step)
    : FStep(std::move(Step)) {
    FZip.SetNoDirectoryEntriesFlag(true);
    FZip.SetNoDirectoryNamesFlag(true);
    FZip.SetItemList(std::move(Files));
    FZip.SetZIPFile(std::move(Archive));
    FZip.OnConfirmReplace = [Replace](const std::string&) { return Replace; };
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
    if (!Suspended()) WaitFor();
}

void TZipRun::Execute() {
    FZip.SetActionDZ(Tdzactxctrl::ActionAdd);
    Queue([this] {
        const TEndEvent Event = OnEnd;
        if (Event) Event(FZip.Outcome());
    });
}
