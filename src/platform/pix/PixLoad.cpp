/*
 * Loads pictures from a file, a memory block or data fed in pieces. The file, memory and feed
 * entry points all end in one internal Load, which picks the codec by looking at the data, lets it
 * decode into a TPixLoadSink and takes the result from the sink's Finish. The list loader sits on
 * top of the file loader and collects pages through a callback. A feed load only gathers bytes
 * between start and stop; the decoding happens inside the stop call. Feeds live in a table under
 * one mutex, keyed by the handle given out at the start.
 */
#include "platform/pix/PixFile.h"

#include "platform/pix/PixFeedBuffer.h"
#include "platform/pix/PixFileData.h"
#include "platform/pix/PixLoadSink.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace PixLoadImpl {

FILEINFOCALLBACK InfoCallback = nullptr;
void* InfoUserData = nullptr;

// Turns the 1-based page number into the 0-based index the sink compares with: 3 gives 2, while
// null options, 0, 1 and negative numbers all give the first page.
int32_t FirstPageOf(const LOADFILEOPTION* Options) {
    return Options && Options->PageNumber > 1 ? Options->PageNumber - 1 : 0;
}

// Only 2, 4 and 8 reduce the picture; another value, such as 3, falls back to full size instead of
// failing.
int32_t ScaleOf(const LOADFILEOPTION* Options) {
    int32_t S = Options ? Options->ScaleDenom : 1;
    return S == 2 || S == 4 || S == 8 ? S : 1;
}

// Depth 0 is valid and means that the page keeps the depth the codec delivers (see
// TPixLoadSink::Converting).
bool ValidLoadDepth(int32_t Bits) {
    return Bits == 0 || Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

int32_t Load(const uint8_t* Data, size_t Size, TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t BitsPerPixel,
             int32_t Order, uint32_t Flags, FILEREADCALLBACK Callback, void* UserData, const LOADFILEOPTION* Options,
             FILEINFO* FileInfo) {
    // A bad depth is reported ahead of the other faults: depth 7 with a null Bitmap gives
    // PIX_ERROR_BITPERPIXEL, depth 24 with a null Bitmap gives PIX_ERROR_INV_PARAMETER.
    if (!Bitmap || StructSize != PIX_BITMAP_RECORD_SIZE || !ValidLoadDepth(BitsPerPixel))
        return BitsPerPixel && !ValidLoadDepth(BitsPerPixel) ? PIX_ERROR_BITPERPIXEL : PIX_ERROR_INV_PARAMETER;
    const PixCodec::TCodec* Codec = PixCodec::FindByData(Data, Size);
    if (!Codec) return PIX_ERROR_FILE_FORMAT;
    TPixLoadSink::TParams P;
    P.BitsPerPixel = BitsPerPixel;
    // Any order but RGB is taken as BGR, so the sink has just two cases to tell apart.
    P.Order = Order == ORDER_RGB ? ORDER_RGB : ORDER_BGR;
    P.Flags = Flags;
    P.Callback = Callback;
    P.UserData = UserData;
    P.FirstPage = FirstPageOf(Options);
    P.ScaleDenom = ScaleOf(Options);
    P.FileInfo = FileInfo;
    // The size field is a signed 32-bit number, so a 3 GB file is reported as 2147483647 rather
    // than as a negative size.
    P.SizeDisk = static_cast<int32_t>(std::min<size_t>(Size, INT32_MAX));
    // This extra pass over the data is made only when someone can receive the information. If it
    // fails the load still goes on: TotalPages stays 0 and the sink keeps the count the codec
    // gives with the page.
    if (Callback || FileInfo) {
        // Some formats count their pages only at their end: the information handed out counts them first.
        PixCodec::TFileFacts Facts;
        PixCodec::TPageLayout Layout;
        if (Codec->Info(Data, Size, 0, Facts, Layout) == PIX_SUCCESS) P.TotalPages = Facts.TotalPages;
    }
    TPixLoadSink Sink(P);
    int32_t Code = Codec->Decode(Data, Size, Sink);
    // Finish has to run whatever the decoder returned, because it also frees a half-decoded page
    // and turns an intended early stop into success.
    return Sink.Finish(Code, Bitmap);
}

// Feed loads in progress: the data gathered so far and the load's arguments.
struct TFeed {
    // Bitmap, UserData and FileInfo are kept as bare pointers until Pix_StopFeedLoad uses them, so
    // what they point at must live that long. Options is a copy and may go right after the start
    // call.
    TPixFeedBuffer Data;
    TBitmapHandleRecord* Bitmap;
    int32_t BitsPerPixel;
    int32_t Order;
    uint32_t Flags;
    FILEREADCALLBACK Callback;
    void* UserData;
    LOADFILEOPTION Options;
    FILEINFO* FileInfo;
};

// Guards both the feed table and NextFeedId. It is not recursive, so it must not be held while a
// caller's callback runs.
std::mutex& FeedLock() {
    static std::mutex M;
    return M;
}
std::unordered_map<uint32_t, std::unique_ptr<TFeed>>& Feeds() {
    static std::unordered_map<uint32_t, std::unique_ptr<TFeed>> Map;
    return Map;
}
uint32_t NextFeedId = 0;

}  // namespace PixLoadImpl

int32_t Pix_GetDefaultLoadFileOption(LOADFILEOPTION* Options, uint32_t StructSize) {
    if (!Options || StructSize != sizeof(LOADFILEOPTION)) return PIX_ERROR_INV_PARAMETER;
    *Options = LOADFILEOPTION{};
    Options->uStructSize = StructSize;
    Options->Passes = 1;
    Options->PageNumber = 1;
    return PIX_SUCCESS;
}

// The old pair is handed out before the new one is stored, so a caller can put it back later;
// either out pointer may be null.
int32_t Pix_SetLoadInfoCallback(FILEINFOCALLBACK Callback, void* UserData, FILEINFOCALLBACK* OldCallback,
                                void** OldUserData) {
    if (OldCallback) *OldCallback = PixLoadImpl::InfoCallback;
    if (OldUserData) *OldUserData = PixLoadImpl::InfoUserData;
    PixLoadImpl::InfoCallback = Callback;
    PixLoadImpl::InfoUserData = UserData;
    return PIX_SUCCESS;
}

int32_t Pix_LoadFile(const std::string& FileName, TBitmapHandleRecord* Bitmap, uint32_t StructSize,
                     int32_t BitsPerPixel, int32_t Order, uint32_t Flags, FILEREADCALLBACK Callback, void* UserData,
                     const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo) {
    // File must stay in scope until Load returns, since the codec reads through the pointer it
    // gives.
    TPixFileData File;
    int32_t Code = File.Open(FileName);
    if (Code != PIX_SUCCESS) return Code;
    return PixLoadImpl::Load(File.Data(), File.Size(), Bitmap, StructSize, BitsPerPixel, Order, Flags, Callback,
                             UserData, LoadOptions, FileInfo);
}

int32_t Pix_LoadMemory(const uint8_t* Buffer, size_t Size, TBitmapHandleRecord* Bitmap, uint32_t StructSize,
                       int32_t BitsPerPixel, int32_t Order, uint32_t Flags, FILEREADCALLBACK Callback, void* UserData,
                       const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo) {
    // A null buffer of size 0 passes here and is left to the codec lookup.
    if (!Buffer && Size) return PIX_ERROR_INV_PARAMETER;
    return PixLoadImpl::Load(Buffer, Size, Bitmap, StructSize, BitsPerPixel, Order, Flags, Callback, UserData,
                             LoadOptions, FileInfo);
}

namespace PixLoadImpl {
// Carried through the callback's user pointer. Count is the number of pages wanted, negative for
// no limit; Done counts the pages whose last row has arrived.
struct TListLoad {
    HBITMAPLIST List;
    int32_t Count;
    int32_t Done = 0;
};
int32_t ListCallback(FILEINFO*, TBitmapHandleRecord* Bitmap, uint8_t*, uint32_t Flags, int32_t, int32_t, void* User) {
    auto* L = static_cast<TListLoad*>(User);
    // Both bits must be set, hence the comparison with the whole mask. The page enters the list at
    // its first band, before its later rows are decoded.
    if ((Flags & (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW)) == (FILEREAD_FIRSTPASS | FILEREAD_FIRSTROW)) {
        int32_t Code = Pix_InsertBitmapListItem(L->List, -1, Bitmap);
        if (Code != PIX_SUCCESS) {
            Pix_FreeBitmap(Bitmap);
            return Code;
        }
    }
    if ((Flags & (FILEREAD_LASTPASS | FILEREAD_LASTROW)) == (FILEREAD_LASTPASS | FILEREAD_LASTROW)) {
        ++L->Done;
        if (L->Count >= 0 && L->Done >= L->Count) return PIX_SUCCESS_ABORT;
    }
    return PIX_SUCCESS;
}
}  // namespace PixLoadImpl

int32_t Pix_LoadBitmapList(const std::string& FileName, HBITMAPLIST* List, int32_t BitsPerPixel, int32_t Order,
                           int32_t Count, const LOADFILEOPTION* LoadOptions) {
    if (!List) return PIX_ERROR_INV_PARAMETER;
    PixLoadImpl::TListLoad L{0, Count};
    int32_t Code = Pix_CreateBitmapList(&L.List);
    if (Code != PIX_SUCCESS) return Code;
    // A Count of 0 gives an empty list without opening the file.
    if (Count != 0) {
        // Pix_LoadFile insists on a record to fill; the pages themselves reach the list through
        // ListCallback.
        TBitmapHandleRecord Last;
        Code = Pix_LoadFile(FileName, &Last, PIX_BITMAP_RECORD_SIZE, BitsPerPixel, Order,
                            LOADFILE_ALLOCATE | LOADFILE_STORE | LOADFILE_MULTIPAGE, PixLoadImpl::ListCallback, &L,
                            LoadOptions, nullptr);
    }
    // One failure discards the pages loaded so far as well, and the caller's List is left
    // unwritten.
    if (Code != PIX_SUCCESS) {
        Pix_DestroyBitmapList(L.List);
        return Code;
    }
    *List = L.List;
    return PIX_SUCCESS;
}

int32_t Pix_StartFeedLoad(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t BitsPerPixel, int32_t Order,
                          uint32_t Flags, FILEREADCALLBACK Callback, void* UserData, Pix_HANDLE* FeedHandle,
                          const LOADFILEOPTION* LoadOptions, FILEINFO* FileInfo) {
    using namespace PixLoadImpl;
    if (!Bitmap || !FeedHandle || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (!ValidLoadDepth(BitsPerPixel)) return PIX_ERROR_BITPERPIXEL;
    auto F = std::make_unique<TFeed>();
    F->Bitmap = Bitmap;
    F->BitsPerPixel = BitsPerPixel;
    F->Order = Order;
    F->Flags = Flags;
    F->Callback = Callback;
    F->UserData = UserData;
    if (LoadOptions) F->Options = *LoadOptions;
    else Pix_GetDefaultLoadFileOption(&F->Options, sizeof(LOADFILEOPTION));
    F->FileInfo = FileInfo;
    std::lock_guard<std::mutex> G(FeedLock());
    uint32_t Id;
    // The counter wraps from 4294967295 to 0. Zero is skipped, so it never names a feed, and so
    // are numbers still held by a feed in progress.
    do {
        Id = ++NextFeedId;
    } while (Id == 0 || Feeds().count(Id));
    Feeds().emplace(Id, std::move(F));
    *FeedHandle = Id;
    return PIX_SUCCESS;
}

int32_t Pix_FeedLoad(Pix_HANDLE FeedHandle, const uint8_t* Buffer, uint32_t Size) {
    using namespace PixLoadImpl;
    if (!Buffer && Size) return PIX_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> G(FeedLock());
    auto It = Feeds().find(FeedHandle);
    if (It == Feeds().end()) return PIX_ERROR_INV_PARAMETER;
    // Checked before appending, so a refused piece leaves the earlier data as it was. The feed
    // stays in the table until it is stopped.
    if (It->second->Data.Size() + Size > PIX_MAX_BITMAP_BYTES) return PIX_ERROR_MEMORY;
    return It->second->Data.Append(Buffer, Size) ? PIX_SUCCESS : PIX_ERROR_MEMORY;
}

// Moves the feed out of the table under the lock and decodes after releasing it. The load's
// callback can therefore start or feed other loads without a deadlock, and a second stop with the
// same handle finds nothing.
int32_t Pix_StopFeedLoad(Pix_HANDLE FeedHandle) {
    using namespace PixLoadImpl;
    std::unique_ptr<TFeed> F;
    {
        std::lock_guard<std::mutex> G(FeedLock());
        auto It = Feeds().find(FeedHandle);
        if (It == Feeds().end()) return PIX_ERROR_INV_PARAMETER;
        F = std::move(It->second);
        Feeds().erase(It);
    }
    return Load(F->Data.Data(), F->Data.Size(), F->Bitmap, PIX_BITMAP_RECORD_SIZE, F->BitsPerPixel, F->Order, F->Flags,
                F->Callback, F->UserData, &F->Options, F->FileInfo);
}
