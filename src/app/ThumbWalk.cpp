#include "app/ThumbWalk.h"

#include "imaging/PixErr.h"
#include "imaging/PixThumb.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixCancel.h"
#include "rtl/FileUtils.h"

TThumbWalk::TThumbWalk(TPixThumb* Thumb, std::string Folder, std::vector<std::string> Patterns,
                       std::atomic<bool>& Stop)
    : FThumb(Thumb), FFolder(std::move(Folder)), FPatterns(std::move(Patterns)), FStop(Stop) {}

TThumbWalk::TThumbWalk(TPixThumb* Thumb, std::vector<std::string> Files, std::atomic<bool>& Stop)
    : FThumb(Thumb), FFiles(std::move(Files)), FFileList(true), FStop(Stop) {}

TThumbWalk::~TThumbWalk() {
    OnThumb = nullptr;
    OnPatternDone = nullptr;
    FStop = true;
    if (!Suspended() && !Finished()) WaitFor();
}

void TThumbWalk::Execute() {
    Pix_SetLoadCancelFlag(&FStop);  // a stop or the program's close also ends the picture being decoded
    if (FFileList) {
        const int32_t Code = RunBrowse([this] { FThumb->BrowseFiles(FFiles); });
        Queue([this, Code] {
            if (OnPatternDone) OnPatternDone(Code);
        });
        return;
    }
    for (const std::string& Pattern : FPatterns) {
        const int32_t Code = RunBrowse([this, &Pattern] {
            FThumb->Filter = Pattern;
            FThumb->BrowseDir(FFolder);
        });
        Queue([this, Code] {
            if (OnPatternDone) OnPatternDone(Code);
        });
    }
}

int32_t TThumbWalk::RunBrowse(const std::function<void()>& Browse) {
    FThumb->LoadStamp = false;
    FThumb->ThumbnailEvent = [this](TObject*, TBitmapHandleRecord* Bitmap, const std::string& FileName,
                                    int nStatusCode, int) {
        if (nStatusCode == 0 && Bitmap) {
            FPageCounter = FileName == FLastName ? FPageCounter + 1 : 1;
            FLastName = FileName;
            if (TThumbBitmap Copy = PixSharedCopy(*Bitmap)) {
                Queue([this, Copy, FileName, Counter = FPageCounter] {
                    if (OnThumb) OnThumb(Copy, FileName, Counter);
                });
            }
        } else if (nStatusCode < 0 && FileExists(FileName)) {
            // A file the browser could not read still has its place, without a picture; one
            // that is gone (an album's entry for a deleted file) has none.
            FLastName = FileName;
            FPageCounter = 1;
            Queue([this, FileName] {
                if (OnThumb) OnThumb(nullptr, FileName, 1);
            });
        }
        FThumb->ContinueBrowse = !FStop;
    };
    // A stop (-100) or a failure ends this walk only; the browser keeps its code.
    try {
        Browse();
    } catch (const EPixThumbError&) {
    }
    FThumb->ThumbnailEvent = nullptr;
    return FThumb->LastError();
}
