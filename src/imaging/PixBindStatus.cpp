#include "imaging/PixBindStatus.h"

#include "imaging/PixMain.h"

namespace PixBindStatusImpl {

// Method errors of the control off for the scope (also when it is left by an exception).
class TMethodErrorsSuspended {
public:
    explicit TMethodErrorsSuspended(TPixImage* Control) : FControl(Control) { FControl->SuppressMethodErrors(); }
    ~TMethodErrorsSuspended() { FControl->RestoreMethodErrors(); }
    TMethodErrorsSuspended(const TMethodErrorsSuspended&) = delete;
    TMethodErrorsSuspended& operator=(const TMethodErrorsSuspended&) = delete;

private:
    TPixImage* FControl;
};

}  // namespace PixBindStatusImpl

using PixBindStatusImpl::TMethodErrorsSuspended;

TBindStatusCallBack::TBindStatusCallBack(TPixImage* Control, uint64_t SizeLimit)
    : FControl(Control), FBinding(SizeLimit) {}

bool TBindStatusCallBack::Bind(const std::string& Address) {
    FBinding.OnStart = [this] { Guarded([this] { OnStartBinding(); }); };
    FBinding.OnProgress = [this](uint64_t Received, uint64_t Total) {
        Guarded([&] { OnProgress(Received, Total); });
    };
    FBinding.OnData = [this](const char* Data, size_t Size) { Guarded([&] { OnDataAvailable(Data, Size); }); };
    FBinding.OnStop = [this](TNetResult Result, const std::string& Text) {
        Guarded([&] { OnStopBinding(Result, Text); });
    };
    return FBinding.Start(Address);
}

void TBindStatusCallBack::Abort() { FBinding.Abort(); }

template <class F>
void TBindStatusCallBack::Guarded(const F& Step) {
    // The control forgets this object when the download ends, possibly inside Step.
    const std::shared_ptr<TBindStatusCallBack> Keep = shared_from_this();
    TPixImage* Control = FControl;
    try {
        Step();
    } catch (...) {
        const int32_t Code = Control->FLastError != PIX_SUCCESS ? Control->FLastError : PIX_FAILURE;
        if (Control->FBindCallback.get() == this) {
            Abort();
            try {
                Control->EndDownload(Code, true);
            } catch (...) {
                // A handler failed again on the way out; the download is over all the same.
                Control->FReadyState = rsComplete;
                Control->FBindCallback.reset();
            }
        }
        Control->FLastError = Code;
    }
}

void TBindStatusCallBack::OnStartBinding() {
    FControl->FReadyState = rsLoading;
    int32_t Code;
    {
        const TMethodErrorsSuspended Suspended(FControl);
        Code = FControl->StartFeedLoad(0, 0, -1);
    }
    if (Code != PIX_SUCCESS) {
        Abort();
        FControl->EndDownload(Code, true);
        return;
    }
    if (!FControl->Designing() && FControl->OnReadyStateChanged) FControl->OnReadyStateChanged(FControl, rsLoading);
}

void TBindStatusCallBack::OnProgress(uint64_t Progress, uint64_t ProgressMax) {
    FControl->FireStatus(ProgressPercent(Progress, ProgressMax));
}

void TBindStatusCallBack::OnDataAvailable(const char* Data, size_t Size) {
    int32_t Code;
    {
        const TMethodErrorsSuspended Suspended(FControl);
        Code = FControl->FeedLoad(Data, static_cast<int32_t>(Size));
    }
    if (Code != PIX_SUCCESS) {
        Abort();
        FControl->EndDownload(Code, true);
    }
}

void TBindStatusCallBack::OnStopBinding(TNetResult Result, const std::string& Text) {
    FControl->FDownloadError = Text;
    // What arrived is kept, as far as it goes, unless it was refused for its size.
    FControl->EndDownload(ResultCode(Result), Result == TNetResult::TooLarge);
}

int TBindStatusCallBack::ProgressPercent(uint64_t Progress, uint64_t ProgressMax) {
    if (ProgressMax == 0) return 0;
    if (Progress >= ProgressMax) return 100;
    // Progress < ProgressMax, so the quotient is below 100; the product needs 71 bits at most.
    return static_cast<int>(static_cast<unsigned __int128>(Progress) * 100u / ProgressMax);
}

int32_t TBindStatusCallBack::ResultCode(TNetResult Result) {
    switch (Result) {
        case TNetResult::Done: return PIX_SUCCESS;
        case TNetResult::NotFound: return PIX_ERROR_FILENOTFOUND;
        case TNetResult::TooLarge: return PIX_ERROR_MEMORY;
        case TNetResult::Failed: break;
    }
    return PIX_ERROR_FILE_READ;
}
