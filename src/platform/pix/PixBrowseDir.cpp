// Pix_BrowseDir: the worker pool and the hand-over of thumbnails in walk order.
#include "platform/pix/PixBrowseImpl.h"

#include "platform/pix/PixCancel.h"
#include "platform/pix/PixColor.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace PixBrowseImpl {

namespace {

// Atomic because one thread may change it while another starts a walk. It is read once per walk,
// so a change does not affect a pool already running.
std::atomic<int32_t> ThreadSetting{0};

// One place in the ring. A worker sets Ready once Thumbs is complete and Take clears it, both
// under FLock.
struct TSlot {
    TFileThumbs Thumbs;
    bool Ready = false;
};

// Workers take files in walk order, at most Window files ahead of the hand-over, and put each
// result in its slot of a ring; the calling thread takes the results out in order.
class TPool {
public:
    // Files is kept by reference and must outlive the pool. The request is copied, and its Cancel
    // pointer is aimed at this pool's own flag before any worker starts.
    TPool(const std::vector<std::string>& Files, const TThumbRequest& Request, int32_t Threads)
        : FFiles(Files), FRequest(Request), FWindow(static_cast<size_t>(Threads) * 4), FSlots(FWindow) {
        FRequest.Cancel = &FCancel;
        try {
            for (int32_t I = 0; I < Threads; ++I) FThreads.emplace_back([this] { Work(); });
        } catch (...) {
            // The destructor does not run when a constructor throws, and destroying a joinable
            // std::thread ends the process, so the workers already started are joined here.
            Stop();
            throw;
        }
    }
    TPool(const TPool&) = delete;
    TPool& operator=(const TPool&) = delete;
    // Cancels what is not done and waits for every worker, also when a callback raised.
    ~TPool() { Stop(); }

    // Waits for file Index (taken in order from 0) and moves its result out.
    TFileThumbs Take(size_t Index) {
        std::unique_lock<std::mutex> G(FLock);
        TSlot& S = FSlots[Index % FWindow];
        FReadyCv.wait(G, [&] { return S.Ready; });
        TFileThumbs Out = std::move(S.Thumbs);
        S.Ready = false;
        // Frees the slot for the file one window later. With 2 threads the window is 8: files 0
        // and 8 share slot 0, and file 8 can start only once FTaken is 1.
        FTaken = Index + 1;
        FWorkCv.notify_all();
        return Out;
    }

private:
    void Stop() {
        {
            std::lock_guard<std::mutex> G(FLock);
            // Set under the lock although it is atomic; otherwise a worker between testing its
            // condition and going to sleep would miss the wake-up, and the join would never
            // return.
            FCancel = true;
        }
        FWorkCv.notify_all();
        for (auto& T : FThreads)
            if (T.joinable()) T.join();
    }

    void Work() {
        for (;;) {
            size_t Index;
            {
                std::unique_lock<std::mutex> G(FLock);
                FWorkCv.wait(G, [&] { return FCancel || FNext >= FFiles.size() || FNext < FTaken + FWindow; });
                if (FCancel || FNext >= FFiles.size()) return;
                // Claimed under the lock, so each file goes to one worker. The thumbnails are then
                // made with the lock released, which lets the workers run side by side.
                Index = FNext++;
            }
            TFileThumbs Result;
            try {
                MakeThumbs(FFiles[Index], FRequest, Result);
            } catch (const std::bad_alloc&) {
                // An exception leaving a thread function would end the process, and a slot never
                // made ready would leave Take waiting. Running out of memory is therefore
                // delivered as this file's status.
                Result.Status = PIX_ERROR_NO_MEMORY;
            }
            std::lock_guard<std::mutex> G(FLock);
            TSlot& S = FSlots[Index % FWindow];
            S.Thumbs = std::move(Result);
            S.Ready = true;
            FReadyCv.notify_all();
        }
    }

    const std::vector<std::string>& FFiles;
    TThumbRequest FRequest;
    const size_t FWindow;
    std::vector<TSlot> FSlots;
    std::atomic<bool> FCancel{false};
    std::mutex FLock;
    std::condition_variable FWorkCv, FReadyCv;
    size_t FNext = 0, FTaken = 0;
    std::vector<std::thread> FThreads;
};

bool ValidDepth(int32_t Bits) {
    return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

int32_t Threads(size_t Files) {
    int32_t N = ThreadSetting.load();
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    if (N <= 0) N = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than files: 8 processors and 3 files give 3. An empty list still gives 1,
    // whose worker finds nothing to do and ends.
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(N), std::max<size_t>(Files, 1)));
}

// Hands one file's result to the callback; the callback's value, or 1.
int32_t Deliver(const std::string& FileName, TFileThumbs& T, const THUMBOPTIONS& Options,
                BROWSEDIRCALLBACK Callback, void* UserData) {
    if (T.Status != PIX_SUCCESS) return Callback(nullptr, FileName, &T.Info, T.Status, 0, UserData);
    for (auto& Page : T.Pages) {
        int32_t Code = PIX_SUCCESS;
        // Pages that are to stay at 24 bits skip this step. Other depths are converted in place on
        // the calling thread, just before the callback sees the page.
        if (Options.BitsPerPixel != 24)
            Code = Pix_ColorResBitmap(&Page, &Page, PIX_BITMAP_RECORD_SIZE, Options.BitsPerPixel, Options.ColorResFlags,
                                      nullptr, nullptr, 0, nullptr, nullptr);
        // From here Code holds the callback's answer, not the conversion's result. A failed
        // conversion is reported with a null bitmap, and the callback decides whether to go on.
        Code = Code == PIX_SUCCESS ? Callback(&Page, FileName, &T.Info, PIX_SUCCESS, 0, UserData)
                                   : Callback(nullptr, FileName, &T.Info, Code, 0, UserData);
        if (Code != PIX_SUCCESS) return Code;
    }
    return PIX_SUCCESS;
}

}  // namespace

}  // namespace PixBrowseImpl

int32_t Pix_SetBrowseThreads(int32_t Count) {
    if (Count < 0) return PIX_ERROR_INV_PARAMETER;
    PixBrowseImpl::ThreadSetting = Count;
    return PIX_SUCCESS;
}

namespace PixBrowseImpl {
namespace {

int32_t CheckOptions(const THUMBOPTIONS* Options) {
    // The null test must come first, as the others read through the pointer. A wrong structure
    // size or dimension is reported ahead of a wrong depth.
    if (!Options || Options->uStructSize != sizeof(THUMBOPTIONS) || Options->Width <= 0 || Options->Height <= 0 ||
        Options->Width > PIX_MAX_DIMENSION || Options->Height > PIX_MAX_DIMENSION)
        return PIX_ERROR_INV_PARAMETER;
    return ValidDepth(Options->BitsPerPixel) ? PIX_SUCCESS : PIX_ERROR_BITPERPIXEL;
}

// Thumbnails of Files on the worker pool, handed to Callback in the list's order.
int32_t BrowseList(const std::vector<std::string>& Files, const THUMBOPTIONS& Options, int32_t StopOnError,
                   int32_t ExpandMultipage, int32_t MaxSizeDisk, int32_t MaxSizeMem, BROWSEDIRCALLBACK Callback,
                   void* UserData) {
    TThumbRequest Request;
    Request.Options = Options;
    Request.ExpandMultipage = ExpandMultipage != 0;
    Request.MaxSizeDisk = MaxSizeDisk;
    Request.MaxSizeMem = MaxSizeMem;
    // Fetched here, on the calling thread, because the flag belongs to a thread and a worker
    // asking for it would get its own.
    Request.CallerCancel = PixCancel::ThreadFlag();
    // Optional so that the try block covers only the pool's start; a std::system_error raised
    // later, in a callback for instance, is not taken for a thread failure.
    std::optional<TPool> Pool;
    try {
        Pool.emplace(Files, Request, Threads(Files.size()));
    } catch (const std::system_error&) {
        return PIX_ERROR_NO_MEMORY;  // no thread could be started
    }
    for (size_t I = 0; I < Files.size(); ++I) {
        // Files must be taken in order from 0, since each Take moves the window on. Every return
        // from this loop destroys the pool, which cancels and joins the workers.
        TFileThumbs T = Pool->Take(I);
        const int32_t Code = Deliver(Files[I], T, Options, Callback, UserData);
        if (Code != PIX_SUCCESS) return Code;
        // Tested after the callback has seen the failure. Only negative codes count, so a file
        // passed over for its size, status 3, does not end the walk.
        if (StopOnError && T.Status < 0) return T.Status;
    }
    return PIX_SUCCESS;
}

}  // namespace
}  // namespace PixBrowseImpl

int32_t Pix_BrowseDir(const std::string& Path, const std::string& Filter, const THUMBOPTIONS* Options,
                      int32_t StopOnError, int32_t IncludeSubDirs, int32_t ExpandMultipage, int32_t MaxSizeDisk,
                      int32_t MaxSizeMem, BROWSEDIRCALLBACK Callback, void* UserData) {
    using namespace PixBrowseImpl;
    if (!Callback) return PIX_ERROR_INV_PARAMETER;
    if (const int32_t Code = CheckOptions(Options); Code != PIX_SUCCESS) return Code;
    std::vector<std::string> Files;
    // The whole list is gathered before any worker starts. An empty filter stands for all names,
    // as "*.*".
    if (!ListFiles(Path, Filter.empty() ? "*.*" : Filter, IncludeSubDirs != 0, Files)) return PIX_ERROR_FILENOTFOUND;
    return BrowseList(Files, *Options, StopOnError, ExpandMultipage, MaxSizeDisk, MaxSizeMem, Callback, UserData);
}

int32_t Pix_BrowseFiles(const std::vector<std::string>& Files, const THUMBOPTIONS* Options, int32_t StopOnError,
                        int32_t ExpandMultipage, int32_t MaxSizeDisk, int32_t MaxSizeMem, BROWSEDIRCALLBACK Callback,
                        void* UserData) {
    using namespace PixBrowseImpl;
    if (!Callback) return PIX_ERROR_INV_PARAMETER;
    if (const int32_t Code = CheckOptions(Options); Code != PIX_SUCCESS) return Code;
    // No folder is looked up here. An empty list returns PIX_SUCCESS without calling the callback.
    return BrowseList(Files, *Options, StopOnError, ExpandMultipage, MaxSizeDisk, MaxSizeMem, Callback, UserData);
}
