// TBindStatusCallBack: the notifications of one download of an internet address into an image
// control (TPixImage::SetBitmapDataPath). The download's data is fed to the control's feed load
// block by block as it arrives, so the picture builds up while it loads. Every notification runs
// from the event loop on the main thread; none lets an exception out: a failure ends the
// download, is left in the control's LastError and is announced by OnBitmapDataPathClosed.
#pragma once

#include "platform/net/NetDownload.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TPixImage;

class TBindStatusCallBack : public std::enable_shared_from_this<TBindStatusCallBack> {
public:
    TBindStatusCallBack(TPixImage* Control, uint64_t SizeLimit);

    // Starts the download; false (nothing started) for an address that cannot be loaded (not
    // an absolute http or https address) or without the network module: StartError says which.
    bool Bind(const std::string& Address);
    const std::string& StartError() const { return FBinding.StartError(); }
    // Ends the download at once; nothing more is notified.
    void Abort();

    // The notifications.
    void OnStartBinding();
    void OnProgress(uint64_t Progress, uint64_t ProgressMax);
    void OnDataAvailable(const char* Data, size_t Size);
    // Text: the download's reason for a failure.
    void OnStopBinding(TNetResult Result, const std::string& Text);

    // Progress × 100 ÷ maximum without overflow at any size, at most 100; 0 when the maximum
    // is 0 (not announced).
    static int ProgressPercent(uint64_t Progress, uint64_t ProgressMax);
    // The control's result code of a download's end.
    static int32_t ResultCode(TNetResult Result);

private:
    // Runs Step; an exception ends the download (when it still runs) and leaves its code in
    // LastError.
    template <class F>
    void Guarded(const F& Step);
    TPixImage* FControl;
    TNetDownload FBinding;
};
