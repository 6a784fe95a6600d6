#include "app/PictureWork.h"

#include "app/WorkProgress.h"
#include "platform/pix/PixBitmap.h"
#include "platform/pix/PixCancel.h"

#include <memory>
#include <new>
#include <utility>

namespace PictureWorkImpl {

// The worker's copy of the page and the change's code; a copy nobody took is freed with it.
struct TPageCopy {
    TBitmapHandleRecord Page{};
    int32_t Code = PIX_FAILURE;
    ~TPageCopy() { Pix_FreeBitmap(&Page); }
};

}  // namespace PictureWorkImpl

using namespace PictureWorkImpl;

int32_t RunPictureWork(const std::string& What, TBitmapHandleRecord* Page, const TPixImage::TPageCall& Call,
                       bool& Cancelled) {
    if (static_cast<int64_t>(Page->Width) * Page->Height < PictureWorkMinPixels) return Call(Page);
    // The copy shares the page's pixels until the change writes them, so it costs nothing here.
    auto Copy = std::make_shared<TPageCopy>();
    if (const int32_t Code = Pix_CopyBitmap(&Copy->Page, Page, PIX_BITMAP_RECORD_SIZE); Code != PIX_SUCCESS)
        return Code;
    const TWorkWindow Window{"PictureWorkProgress", What, "Applying " + What + " to the picture", PictureWorkShowAfterMs};
    const bool Ended = RunWithProgress(Window, [Copy, Call](const std::atomic<bool>& Stop) {
        // A neighbourhood filter given up on stops at its next row.
        const PixCancel::TScope Scope(&Stop, nullptr);
        try {
            Copy->Code = Call(&Copy->Page);
        } catch (const std::bad_alloc&) {
            Copy->Code = PIX_ERROR_NO_MEMORY;
        }
    });
    if (!Ended) {
        Cancelled = true;
        return PIX_ERROR_USER_ABORT;
    }
    if (Copy->Code == PIX_SUCCESS) {
        Pix_FreeBitmap(Page);
        *Page = std::exchange(Copy->Page, TBitmapHandleRecord{});
    }
    return Copy->Code;
}

TPictureWorkScope::TPictureWorkScope(std::vector<TPixImage*> Images, std::string What)
    : FImages(std::move(Images)), FWhat(std::move(What)) {
    for (TPixImage* Image : FImages)
        Image->PageWorkRunner = [this](TBitmapHandleRecord* Page, const TPixImage::TPageCall& Call) {
            return RunPictureWork(FWhat, Page, Call, FCancelled);
        };
}

TPictureWorkScope::~TPictureWorkScope() {
    for (TPixImage* Image : FImages) Image->PageWorkRunner = nullptr;
}
