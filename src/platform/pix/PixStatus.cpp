#include "platform/pix/PixStatus.h"

#include "platform/pix/PixErrors.h"

namespace PixStatusImpl {
// Each thread's own: the window's callback talks to its controls, and the engine's work on other
// threads (undo steps, saves, thumbnails) must never call it.
thread_local STATUSCALLBACK Callback = nullptr;
thread_local void* UserData = nullptr;
}  // namespace PixStatusImpl

int32_t Pix_SetStatusCallBack(STATUSCALLBACK Callback, void* UserData, STATUSCALLBACK* OldCallback,
                              void** OldUserData) {
    if (OldCallback) *OldCallback = PixStatusImpl::Callback;
    if (OldUserData) *OldUserData = PixStatusImpl::UserData;
    PixStatusImpl::Callback = Callback;
    PixStatusImpl::UserData = UserData;
    return PIX_SUCCESS;
}

int32_t PixReportStatus(int32_t Percent) {
    if (!PixStatusImpl::Callback) return PIX_SUCCESS;
    return PixStatusImpl::Callback(Percent, PixStatusImpl::UserData) == PIX_SUCCESS ? PIX_SUCCESS
                                                                                     : PIX_ERROR_USER_ABORT;
}
