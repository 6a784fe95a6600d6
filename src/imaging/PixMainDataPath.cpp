// TPixImage: loading a picture from an internet address (BitmapDataPath) while its data
// arrives; the notifications are TBindStatusCallBack's.
#include "imaging/PixBindStatus.h"
#include "imaging/PixMain.h"

// Starts, cancels and finishes a picture download, with FBindCallback standing for the transfer
// and FFeedLoadHandle for the decoder it feeds. SetBitmapDataPath ends a running transfer, empties
// the control and then binds a new callback. Cancelling goes through EndDownload, which either
// drops the data that arrived or lets the decoder finish, then marks the state rsComplete and
// fires the closing events.
void TPixImage::SetBitmapDataPath(const std::string& Value) {
    CancelDownload();
    ResetToEmpty();
    FBitmapDataPath = Value;
    FDownloadError.clear();
    int32_t Code = PIX_FAILURE;
    if (!Value.empty()) {
        auto Callback = std::make_shared<TBindStatusCallBack>(this, FDownloadSizeLimit);
        FBindCallback.reset();
        if (Callback->Bind(Value)) {
            FBindCallback = std::move(Callback);
            Code = PIX_SUCCESS;
        } else {
            FDownloadError = Callback->StartError();
        }
    }
    if (Code != PIX_SUCCESS) {
        DestroyPageList();
        BitmapChanged();
        FLastError = Code;  // what the handler reads
        if (!Designing() && OnBitmapDataPathClosed) OnBitmapDataPathClosed(this);
    }
    ReportError("BitmapDataPath", Code, true);
}

void TPixImage::CancelDownload() {
    if (FReadyState == rsComplete || !FBindCallback) return;
    FBindCallback->Abort();
    EndDownload(PIX_ERROR_USER_ABORT, true);
}

std::string TPixImage::DownloadErrorText() const {
    return FDownloadError.empty() ? ErrorText() : FDownloadError;
}

void TPixImage::EndDownload(int32_t Code, bool Discard) {
    if (Discard) {
        if (FFeedLoadHandle) {
            // The data that arrived is dropped undecoded: the feed callback takes no page.
            FLoadCallbackData.PageLimit = 0;
            Pix_StopFeedLoad(FFeedLoadHandle);
            FFeedLoadHandle = 0;
            FLoadActive = FProgressActive = false;
        }
        if (FImageAllocated || FPageList) {
            DestroyPageList();
            BitmapChanged();
        }
    } else if (FFeedLoadHandle) {
        // The suppression must be undone on both exits, or later method calls would stay silent
        // about their errors.
        SuppressMethodErrors();
        try {
            StopFeedLoad();
        } catch (...) {
            RestoreMethodErrors();
            throw;
        }
        RestoreMethodErrors();
    }
    // A success code does not overwrite LastError, so a result left by StopFeedLoad survives.
    if (Code != PIX_SUCCESS) FLastError = Code;
    FReadyState = rsComplete;
    // State and callback are settled before the events, so a handler that calls CancelDownload
    // finds nothing left to cancel.
    FBindCallback.reset();
    if (!Designing() && !FDestroying && OnReadyStateChanged) OnReadyStateChanged(this, rsComplete);
    if (!Designing() && OnBitmapDataPathClosed) OnBitmapDataPathClosed(this);
}
