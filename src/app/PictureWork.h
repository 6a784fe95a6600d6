// Changing a large picture without freezing the window: the engine's change runs on a copy of the
// page on a worker behind the progress window (app/WorkProgress.h), shown once it has taken a
// second; the page takes the copy only at the end, and Cancel leaves it as it was.
#pragma once

#include "imaging/PixMain.h"

#include <cstdint>
#include <string>
#include <vector>

// Pages of fewer pixels are changed at once on the calling thread, as before: no change of one
// takes long enough to be worth a worker.
inline constexpr int64_t PictureWorkMinPixels = 512 * 512;
// How long a change runs (the program's clock) before the progress window shows.
inline constexpr uint64_t PictureWorkShowAfterMs = 1000;

// Runs Call on Page: a page of fewer than PictureWorkMinPixels at once; a larger one on a copy on
// a worker behind the progress window that names the change What, Page taking the copy's pixels
// at the end. When the user cancels, Page stays as it was, Cancelled is set and the answer is
// PIX_ERROR_USER_ABORT.
int32_t RunPictureWork(const std::string& What, TBitmapHandleRecord* Page, const TPixImage::TPageCall& Call,
                       bool& Cancelled);

// While it lives, the page changes of Images run through RunPictureWork named What.
class TPictureWorkScope {
public:
    TPictureWorkScope(std::vector<TPixImage*> Images, std::string What);
    ~TPictureWorkScope();
    TPictureWorkScope(const TPictureWorkScope&) = delete;
    TPictureWorkScope& operator=(const TPictureWorkScope&) = delete;

    // Whether the user cancelled a change.
    bool Cancelled() const { return FCancelled; }

private:
    std::vector<TPixImage*> FImages;
    std::string FWhat;
    bool FCancelled = false;
};
