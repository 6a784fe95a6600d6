/*
 * Loads a picture's first page on a worker thread and hands it to the caller, or reports a user
 * abort when the wait is given up. Both sides hold the same TDecodeSlot, and the last to let go of
 * it destroys it.
 */
#include "app/PictureDecodeRun.h"

#include "app/WorkProgress.h"
#include "platform/pix/PixCancel.h"
#include "rtl/FileUtils.h"

#include <memory>

namespace PictureDecodeRunImpl {

// The decode's result, shared by the worker and the caller: a page nobody took is freed with it.
struct TDecodeSlot {
    TDecodedPicture Result;
    ~TDecodeSlot() {
        if (Result.Code == PIX_SUCCESS) Pix_FreeBitmap(&Result.Page);
    }
    TDecodedPicture Take() {
        TDecodedPicture Taken = Result;
        // The fresh record has Code PIX_FAILURE, so the destructor does not free the page the
        // caller now owns.
        Result = TDecodedPicture{};
        return Taken;
    }
};

}  // namespace PictureDecodeRunImpl

using namespace PictureDecodeRunImpl;

bool IsDrawing(const std::string& Ext) {
    for (const char* Known : {".WMF", ".EMF", ".WPG", ".PCT"})
        if (Ext == Known) return true;
    return false;
}

TDecodedPicture DecodeWithProgress(const std::string& File) {
    return DecodeWithProgress(File, {"DecodeProgress", "Opening " + ExtractFileName(File), "Decoding " + File, 0});
}

TDecodedPicture DecodeWithProgress(const std::string& File, const TWorkWindow& Window) {
    auto Slot = std::make_shared<TDecodeSlot>();
    const bool Ended = RunWithProgress(Window, [File, Slot](const std::atomic<bool>& Stop) {
        Pix_SetLoadCancelFlag(&Stop);
        LOADFILEOPTION Options;
        Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
        TDecodedPicture& R = Slot->Result;
        R.Info.uStructSize = sizeof(FILEINFO);
        R.Code = Pix_LoadFile(File, &R.Page, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY, LOADFILE_ALLOCATE, nullptr,
                              nullptr, &Options, &R.Info);
        // Stop belongs to this run, so the engine must not keep its address afterwards.
        Pix_SetLoadCancelFlag(nullptr);
    });
    // The worker may still be writing the slot here, so its Result is not read.
    if (!Ended) return TDecodedPicture{PIX_ERROR_USER_ABORT, {}, {}};
    return Slot->Take();
}
