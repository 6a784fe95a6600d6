// One picture of a slide show decoded on a worker thread, so that the picture on the screen keeps
// it while the next one is read. The worker touches no window: it only fills its own page and
// queues its notice to the main thread, which takes the page from then on.
#pragma once

#include "platform/pix/PixFile.h"
#include "rtl/Threads.h"

#include <atomic>
#include <string>

// A decoded page held by a scope: freed at the scope's end unless a control took it over.
struct TSlidePage {
    TSlidePage() = default;
    ~TSlidePage() { Pix_FreeBitmap(&Record); }
    TSlidePage(const TSlidePage&) = delete;
    TSlidePage& operator=(const TSlidePage&) = delete;
    TBitmapHandleRecord Record{};
};

class TSlideDecode final : public TThread {
public:
    // Decoding starts at once; OnDecoded is given right after, on the main thread.
    explicit TSlideDecode(std::string Path);
    // Stops the decode (a long one ends as cancelled at its next band of rows), waits for the
    // worker, drops its notice not yet delivered and frees a page nobody took.
    ~TSlideDecode() override;
    const char* ClassName() const override { return "TSlideDecode"; }

    // The decode's end has reached the main thread, with a page or without one.
    bool Done() const { return FDone; }
    // Once Done: hands the page over to Page and answers true, or false when the file gave no
    // picture.
    bool Take(TSlidePage& Page);

    // Runs on the main thread, queued by the worker when the decode has ended (Done from then on).
    TNotifyEvent OnDecoded;

protected:
    void Execute() override;

private:
    static int32_t Band(FILEINFO* Info, TBitmapHandleRecord* Bitmap, uint8_t* Buffer, uint32_t Flags,
                        int32_t Row, int32_t Rows, void* UserData);
    const std::string FPath;
    std::atomic<bool> FStop{false};
    // Read and written on the main thread only.
    bool FDone = false;
    // The first page, the worker's until its notice, then the main thread's.
    TBitmapHandleRecord FPage{};
    bool FLoaded = false;
};
