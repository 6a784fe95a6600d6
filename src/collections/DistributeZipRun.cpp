#include "collections/DistributeZipRun.h"

TZipRun::TZipRun(std::vector<std::string> Files, std::string Archive, bool Replace) {
    FZip.SetNoDirectoryEntriesFlag(true);
    FZip.SetNoDirectoryNamesFlag(true);
    FZip.SetItemList(std::move(Files));
    FZip.SetZIPFile(std::move(Archive));
    FZip.OnConfirmReplace = [Replace](const std::string&) { return Replace; };
}

TZipRun::~TZipRun() {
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
