// The calling thread's status callback: long operations (colour resolution, resizing, saving)
// report their progress in percent through the callback of the thread they run on; a result other than 1 aborts the operation, which then
// ends with PIX_ERROR_USER_ABORT and leaves its target as it was.
#pragma once

#include <cstdint>

using STATUSCALLBACK = int32_t (*)(int32_t Percent, void* UserData);

// Installs Callback with UserData for the calling thread; the previous callback and user data are returned through the
// optional out arguments so that the caller can put them back.
int32_t Pix_SetStatusCallBack(STATUSCALLBACK Callback, void* UserData, STATUSCALLBACK* OldCallback,
                              void** OldUserData);
// Engine side: report Percent; PIX_SUCCESS to go on, PIX_ERROR_USER_ABORT to stop.
int32_t PixReportStatus(int32_t Percent);
