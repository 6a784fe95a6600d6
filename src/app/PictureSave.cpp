#include "app/PictureSave.h"

#include "app/PictureWork.h"
#include "app/WorkProgress.h"
#include "imaging/PixErr.h"
#include "rtl/ExceptionText.h"
#include "rtl/FileUtils.h"

#include <exception>
#include <utility>

namespace PictureSaveImpl {

// A save and how it ended; the worker's until it has ended.
struct TSaveRun {
    std::unique_ptr<TPixPageSave> Save;
    int32_t Code = PIX_FAILURE;
    std::string Reason;

    void Write(const std::string& FileName, const std::optional<TWriteIdentity>& Asked) {
        // What the user agreed to is known per thread: the writing thread holds it.
        std::optional<TAskedTarget> Agreed;
        if (Asked) Agreed.emplace(FileName, *Asked);
        try {
            Code = Save->Write(FileName);
            if (Code != PIX_SUCCESS) Reason = PixSaveFailureWords(Code);
        } catch (const std::exception& E) {
            // The rule for writing refuses a name in its own words ("<name> is a named pipe, not a
            // file", "<name> changed after you were asked. Nothing was written there."), told as
            // they are, without the last full stop, which the message that shows them adds.
            Code = PIX_FAILURE;
            Reason = ExceptionWords(E);
        }
    }
};

}  // namespace PictureSaveImpl

using namespace PictureSaveImpl;

int32_t WritePageSave(const std::string& FileName, std::unique_ptr<TPixPageSave> Save,
                      const std::optional<TWriteIdentity>& Asked, std::string& Reason) {
    auto Run = std::make_shared<TSaveRun>();
    const bool Small = Save->Pixels() < PictureWorkMinPixels;
    Run->Save = std::move(Save);
    if (Small) {
        Run->Write(FileName, Asked);
    } else {
        const TWorkWindow Window{"PictureSaveProgress", "Save", "Saving " + FileName, PictureSaveShowAfterMs, false};
        RunWithProgress(Window, [Run, FileName, Asked](const std::atomic<bool>&) { Run->Write(FileName, Asked); });
    }
    Reason = Run->Reason;
    return Run->Code;
}
