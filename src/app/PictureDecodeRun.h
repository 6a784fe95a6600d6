// Decoding a picture that may take long (a drawing that MagickCore renders) on a worker thread
// behind the progress window (app/WorkProgress.h), which names the file and offers Cancel, so that
// the window keeps answering and the wait can be ended.
#pragma once

#include "app/WorkProgress.h"
#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFile.h"

#include <string>

// The file's first page and information, or the code that ended the decode.
struct TDecodedPicture {
    int32_t Code = PIX_FAILURE;
    FILEINFO Info;
    TBitmapHandleRecord Page;  // the caller's when Code is PIX_SUCCESS
};

// Drawings, which MagickCore may take long to render: Ext is an upper-cased extension with its dot.
bool IsDrawing(const std::string& Ext);

// Decodes File's first page on a worker, its stop flag the engine's stop (the engine's time limit
// also applies), behind the progress window shown at once, under the busy cursor; returns once
// the worker has ended, or at once when the user cancels or closes the window: the decode then
// ends as PIX_ERROR_USER_ABORT with no page, and its worker, told to stop, is left to end on its
// own (MagickCore may render for seconds before it next asks whether to go on) and frees its
// page then.
TDecodedPicture DecodeWithProgress(const std::string& File);
// The same behind Window (which may show later and offer no Cancel).
TDecodedPicture DecodeWithProgress(const std::string& File, const TWorkWindow& Window);
