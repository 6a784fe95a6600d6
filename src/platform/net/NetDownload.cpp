#include "platform/net/NetDownload.h"

#include "platform/net/NetTransfer.h"
#include "platform/win/TimerQueue.h"
#include "rtl/LateLibrary.h"

#include <QUrl>

#include <utility>

namespace NetDownloadImpl {

// The network module's factory, looked for once; null when the module cannot be opened.
TNewNetTransfer* NewTransfer() {
    static TNewNetTransfer* Factory =
        LateLibrary::ModuleFunction<TNewNetTransfer>(NetModuleName, NewNetTransferName);
    return Factory;
}

} // namespace NetDownloadImpl

TNetDownload::TNetDownload(uint64_t Limit, int IdleTimeout) : FLimit(Limit), FIdleTimeout(IdleTimeout) {}

// The transfer goes first: it tells the idle time to stop.
TNetDownload::~TNetDownload() {
    FTransfer.reset();
}

void TNetDownload::WatchIdleTime(bool Waiting) {
    if (FIdleTimer) StopTimerProc(std::exchange(FIdleTimer, 0));
    if (!Waiting) return;
    FIdleTimer = StartTimerProc(static_cast<UINT>(FIdleTimeout), [this] {
        StopTimerProc(std::exchange(FIdleTimer, 0));
        if (FTransfer) FTransfer->IdleTimeUp();
    });
}

bool TNetDownload::Running() const {
    return FTransfer && FTransfer->Running();
}

// Without the network module no download can start, as for an address that is not allowed.
bool TNetDownload::Start(const std::string& Address) {
    if (Running()) return false;
    const QUrl Url(QString::fromStdString(Address), QUrl::StrictMode);
    if (!AddressAllowed(Url)) return false;
    if (!FTransfer) {
        TNewNetTransfer* NewTransfer = NetDownloadImpl::NewTransfer();
        if (!NewTransfer) return false;
        FTransfer.reset(NewTransfer(*this, FLimit, [this](bool Waiting) { WatchIdleTime(Waiting); }));
    }
    FTransfer->Start(Url);
    return true;
}

void TNetDownload::Abort() {
    if (FTransfer) FTransfer->Abort();
}
