#include "collections/SlideRunDecode.h"

#include "platform/pix/PixCancel.h"
#include "platform/pix/PixErrors.h"
#include "rtl/SysUtils.h"

TSlideDecode::TSlideDecode(std::string Path) : FPath(std::move(Path)) { Start(); }

TSlideDecode::~TSlideDecode() {
    // Nothing of the runner runs from here on, also not while the wait below empties the queue.
    OnDecoded = nullptr;
    FStop.store(true);
    Terminate();
    WaitFor();
    if (FLoaded) Pix_FreeBitmap(&FPage);
}

bool TSlideDecode::Take(TSlidePage& Page) {
    if (!Done() || !FLoaded) return false;
    Pix_FreeBitmap(&Page.Record);
    Page.Record = FPage;
    FPage = TBitmapHandleRecord{};
    FLoaded = false;
    return true;
}

int32_t TSlideDecode::Band(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t,
                           void* UserData) {
    auto* Self = static_cast<TSlideDecode*>(UserData);
    // A stop at the page's first band leaves the page to the engine, which frees it.
    if (Self->FStop.load()) return PIX_FAILURE;
    const uint32_t First = FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW;
    if ((Flags & First) == First && !Self->FLoaded) {
        Pix_CopyBitmapHandle(&Self->FPage, Bitmap, PIX_BITMAP_RECORD_SIZE);
        Self->FLoaded = true;
    }
    return PIX_SUCCESS;
}

void TSlideDecode::Execute() {
    // The outside libraries, which decode in one call, watch the stop flag themselves.
    Pix_SetLoadCancelFlag(&FStop);
    if (!Trim(FPath).empty()) {
        TBitmapHandleRecord Last{};
        const int32_t Code = Pix_LoadFile(FPath, &Last, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                                          LOADFILE_ALLOCATE | LOADFILE_STORE, &TSlideDecode::Band, this, nullptr, nullptr);
        if (Code != PIX_SUCCESS && FLoaded) {
            Pix_FreeBitmap(&FPage);
            FPage = TBitmapHandleRecord{};
            FLoaded = false;
        }
    }
    Pix_SetLoadCancelFlag(nullptr);
    Queue([this] {
        FDone = true;
        const TNotifyEvent Event = OnDecoded;
        if (Event) Event(this);
    });
}
