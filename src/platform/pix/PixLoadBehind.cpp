/*
 * Runs Pix_LoadFile on a worker thread and passes its page to the waiting caller at the first
 * band, long before a big picture is complete. Worker and caller meet through FLock and FMade:
 * PageMade publishes a page or an error, and TakePage waits for it.
 */
#include "platform/pix/PixLoadBehind.h"

#include "platform/pix/PixBitmap.h"

TPixLoadBehind::TPixLoadBehind(std::string FileName, std::function<void(int32_t Code)> OnDone)
    : FFileName(std::move(FileName)), FOnDone(std::move(OnDone)) {
    Start();
}

TPixLoadBehind::~TPixLoadBehind() {
    // The order matters: the flag makes Execute release a page made after the next line has run,
    // and queued events are removed last, when the worker can add no more.
    Terminate();
    ReleaseUntaken();
    WaitFor();
    RemoveQueuedEvents(this);
}

int32_t TPixLoadBehind::TakePage(TBitmapHandleRecord& Page) {
    std::unique_lock<std::mutex> G(FLock);
    FMade.wait(G, [this] { return FPageMade; });
    if (FMadeCode == PIX_SUCCESS) Page = FPage;
    FTaken = true;
    return FMadeCode;
}

void TPixLoadBehind::ReleaseUntaken() {
    std::lock_guard<std::mutex> G(FLock);
    if (!FPageMade || FTaken || FMadeCode != PIX_SUCCESS) return;
    FTaken = true;
    Pix_FreeBitmap(&FPage);
}

void TPixLoadBehind::PageMade(int32_t Code, const TBitmapHandleRecord* Page) {
    {
        std::lock_guard<std::mutex> G(FLock);
        // The first result wins, so the closing call in Execute changes nothing once the callback
        // has published a page.
        if (FPageMade) return;
        FPageMade = true;
        FMadeCode = Code;
        if (Page) FPage = *Page;
    }
    FMade.notify_all();
}

int32_t TPixLoadBehind::LoadCallback(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags,
                                     int32_t, int32_t, void* UserData) {
    auto* Self = static_cast<TPixLoadBehind*>(UserData);
    if (Flags & FILEREAD_FIRSTROW) {
        // From its first band on the page is the caller's; the worker's own copy keeps the
        // block, and the mark makes everyone else wait for the rest.
        if (Pix_CopyBitmap(&Self->FKeep, Bitmap, PIX_BITMAP_RECORD_SIZE) != PIX_SUCCESS)
            return PIX_ERROR_NO_MEMORY;
        Self->FKeeping = true;
        // Must come before PageMade, or a caller could read rows not yet decoded.
        PixBeginPendingWrite(*Bitmap);
        Self->PageMade(PIX_SUCCESS, Bitmap);
        return PIX_SUCCESS;
    }
    // Nobody wants the rest once the worker's copy is the only one left.
    return PixBitmapShared(Self->FKeep) ? PIX_SUCCESS : PIX_ERROR_USER_ABORT;
}

void TPixLoadBehind::Execute() {
    LOADFILEOPTION Options;
    Pix_GetDefaultLoadFileOption(&Options, sizeof(Options));
    TBitmapHandleRecord Last;
    int32_t Code = Pix_LoadFile(FFileName, &Last, PIX_BITMAP_RECORD_SIZE, 0, ORDER_BGRORGRAY,
                                LOADFILE_ALLOCATE | LOADFILE_STORE | LOADFILE_MEMORY_ON_USE,
                                &TPixLoadBehind::LoadCallback, this,
                                &Options, nullptr);
    // Counts only if no page was published: a success without a page becomes an error, and
    // TakePage never waits forever.
    PageMade(Code == PIX_SUCCESS ? PIX_ERROR_PAGE_NOT_FOUND : Code, nullptr);
    if (Terminated()) ReleaseUntaken();
    if (FKeeping) {
        PixEndPendingWrite(FKeep);
        Pix_FreeBitmap(&FKeep);
    }
    Queue([this, Code] { FOnDone(Code); });
}
