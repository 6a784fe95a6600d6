// Decoding a big picture's first page at full size on a worker thread while a reduced decode of
// it is shown: the page is handed out as soon as it is made, its pixel block pending until the
// worker has written it (see PixBeginPendingWrite), so whatever reads it waits for the whole
// picture and painting shows the stand-in meanwhile.
#pragma once

#include "platform/pix/PixFile.h"
#include "rtl/Threads.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

class TPixLoadBehind : public TThread {
public:
    // Starts decoding FileName at once. OnDone gets the decode's code on the main thread once the
    // page is written (never after the object is gone).
    TPixLoadBehind(std::string FileName, std::function<void(int32_t Code)> OnDone);
    // Waits for the worker, which stops as soon as nothing but itself holds the page.
    ~TPixLoadBehind() override;
    const char* ClassName() const override { return "TPixLoadBehind"; }

    // Waits until the worker has made the page or failed; on success Page is the caller's. Asked
    // once.
    int32_t TakePage(TBitmapHandleRecord& Page);

protected:
    void Execute() override;

private:
    static int32_t LoadCallback(FILEINFO* Info, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                                int32_t Row, int32_t Rows, void* UserData);
    void PageMade(int32_t Code, const TBitmapHandleRecord* Page);
    // Frees the page when the caller never took it and no longer will.
    void ReleaseUntaken();

    const std::string FFileName;
    const std::function<void(int32_t)> FOnDone;
    std::mutex FLock;
    std::condition_variable FMade;
    bool FPageMade = false;
    bool FTaken = false;
    int32_t FMadeCode = PIX_SUCCESS;
    TBitmapHandleRecord FPage; // the caller's handle on the page
    TBitmapHandleRecord FKeep; // the worker's own, which keeps the block alive while it writes
    bool FKeeping = false;
};
