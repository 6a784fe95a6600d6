// Decoding a picture that may take long (a drawing that MagickCore renders) on a worker thread
// while the busy cursor shows and a small dialog names the file and offers Cancel, so that the
// window keeps answering and the wait can be ended.
#pragma once

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixFile.h"
#include "rtl/Threads.h"

#include <atomic>
#include <functional>
#include <string>

// The file's first page and information, or the code that ended the decode.
struct TDecodedPicture {
    int32_t Code = PIX_FAILURE;
    FILEINFO Info;
    TBitmapHandleRecord Page;  // the caller's when Code is PIX_SUCCESS
};

// The worker: decodes the first page with its own stop flag as the engine's stop (Stop sets it;
// the engine's time limit also applies) and hands its end to the main thread.
class TPictureDecodeRun : public TThread {
public:
    explicit TPictureDecodeRun(std::string File);
    // Stops the decode, waits for it and frees a page nobody took.
    ~TPictureDecodeRun() override;
    const char* ClassName() const override { return "TPictureDecodeRun"; }

    void Stop() { FStop = true; }
    // After the end: the result, moved out (its page is then the caller's).
    TDecodedPicture Take();

    // Run on the main thread, queued by the worker.
    std::function<void()> OnEnd;

protected:
    void Execute() override;

private:
    std::string FFile;
    std::atomic<bool> FStop{false};
    TDecodedPicture FResult;
};

// Drawings, which MagickCore may take long to render: Ext is an upper-cased extension with its dot.
bool IsDrawing(const std::string& Ext);

// Decodes File on a TPictureDecodeRun behind a modal dialog with Cancel, under the busy cursor;
// returns once the worker has ended, or at once when the user cancels or closes the dialog: the
// decode then ends as PIX_ERROR_USER_ABORT with no page, and its worker, told to stop, is left to
// end on its own (MagickCore may render for seconds before it next asks whether to go on).
TDecodedPicture DecodeWithProgress(const std::string& File);

// Waits for the decodes given up on to end (at the program's end).
void EndAbandonedDecodes();
