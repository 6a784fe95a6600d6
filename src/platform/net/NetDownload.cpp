#include "platform/net/NetDownload.h"

#include "platform/net/NetTransfer.h"
#include "platform/win/TimerQueue.h"
#include "rtl/LateLibrary.h"

#include <QUrl>

#include <string>
#include <utility>

namespace NetDownloadImpl {

// The network module's factory, looked for once; null when the module cannot be opened.
TNewNetTransfer* NewTransfer() {
    static TNewNetTransfer* Factory =
        LateLibrary::ModuleFunction<TNewNetTransfer>(NetModuleName, NewNetTransferName);
    return Factory;
}

// A time limit in words: whole minutes, else seconds.
std::string DurationText(int Milliseconds) {
    if (Milliseconds >= 60000 && Milliseconds % 60000 == 0) {
        const int Minutes = Milliseconds / 60000;
        return std::to_string(Minutes) + (Minutes == 1 ? " minute" : " minutes");
    }
    const int Seconds = (Milliseconds + 999) / 1000;
    return std::to_string(Seconds) + (Seconds == 1 ? " second" : " seconds");
}

} // namespace NetDownloadImpl

TNetDownload::TNetDownload(uint64_t Limit, int IdleTimeout, int TotalTimeout)
    : FLimit(Limit), FIdleTimeout(IdleTimeout), FTotalTimeout(TotalTimeout) {}

// The transfer goes first: it tells the time limits to stop.
TNetDownload::~TNetDownload() {
    FTransfer.reset();
}

void TNetDownload::WatchTime(bool Waiting) {
    StopTimeLimit(FIdleTimer);
    if (!Waiting) {
        StopTimeLimit(FTotalTimer);
        return;
    }
    StartTimeLimit(FIdleTimer, FIdleTimeout,
                   "Nothing arrived from the server for " + NetDownloadImpl::DurationText(FIdleTimeout) + ".");
}

void TNetDownload::StartTimeLimit(uint64_t& Timer, int Timeout, std::string Text) {
    Timer = StartTimerProc(static_cast<UINT>(Timeout), [this, &Timer, Text = std::move(Text)] {
        StopTimeLimit(Timer);
        if (FTransfer) FTransfer->TimeUp(Text);
    });
}

void TNetDownload::StopTimeLimit(uint64_t& Timer) {
    if (Timer) StopTimerProc(std::exchange(Timer, 0));
}

bool TNetDownload::Running() const {
    return FTransfer && FTransfer->Running();
}

// Without the network module no download can start, as for an address that is not allowed.
bool TNetDownload::Start(const std::string& Address) {
    FStartError.clear();
    if (Running()) {
        FStartError = "A download is running already.";
        return false;
    }
    const QUrl Url(QString::fromStdString(Address), QUrl::StrictMode);
    if (!AddressAllowed(Url)) {
        FStartError = "Only complete http and https addresses can be downloaded.";
        return false;
    }
    if (!FTransfer) {
        TNewNetTransfer* NewTransfer = NetDownloadImpl::NewTransfer();
        if (!NewTransfer) {
            FStartError = std::string("The network module ") + NetModuleName + " could not be opened.";
            return false;
        }
        FTransfer.reset(NewTransfer(*this, FLimit, [this](bool Waiting) { WatchTime(Waiting); }));
    }
    FTransfer->Start(Url);
    // The transfer ends from the event loop at the earliest, so it runs still.
    StartTimeLimit(FTotalTimer, FTotalTimeout,
                   "The download did not end within " + NetDownloadImpl::DurationText(FTotalTimeout) + ".");
    return true;
}

void TNetDownload::Abort() {
    if (FTransfer) FTransfer->Abort();
}
