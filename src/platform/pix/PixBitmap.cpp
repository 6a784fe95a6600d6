/*
 * Keeps pixels in a table of storages looked up by the id in a bitmap record, so records stay
 * plain values and a stale id simply finds nothing. Copying a bitmap adds a storage that points to
 * the same pixel block; row access for writing splits the block off when it is still shared. A
 * block being decoded is marked by its address, which makes row access on other threads wait until
 * the mark is taken off. One mutex guards the table, the marks and the sharing, and it is not
 * recursive: helpers ending in Locked expect it held, while the others take it themselves.
 */
#include "platform/pix/PixBitmap.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace PixBitmapImpl {

// Large pixel blocks are mapped straight from the system, asked for huge pages and faulted in at
// once: a page of a big picture is written row after row right after it is made, and faulting
// it in 4 KB at a time costs more than decoding it. Small blocks come from calloc.
constexpr size_t MappedFrom = size_t(1) << 21;
constexpr size_t PopulatedUpTo = size_t(128) << 20;

// Faults in a block of Size bytes at P behind its first user's back: up to three helper threads
// take 8 MB pieces in turn from the start, while the caller goes on to write the block row after
// row (a decoder, a copy), so the two overlap. On a virtual machine a fresh huge page can take
// milliseconds to clear, and the system clears the pages of one mapping in parallel; a piece the
// writer reaches first it faults in itself. The helpers share this object; the block is
// unmapped only after Stop.
class TPopulation : public std::enable_shared_from_this<TPopulation> {
public:
    // The piece count is rounded up so that a remainder gets a piece of its own: 20 MB gives
    // pieces of 8, 8 and 4 MB.
    TPopulation(uint8_t* P, size_t Size) : FP(P), FSize(Size), FPieces((Size + Piece - 1) / Piece) {}
    // Starts the helpers; without any (one processor, no threads to be had) faults in here.
    void Start() {
        // The system may report 0 processors; taking that as 1 keeps Processors - 1 below from
        // wrapping to a huge number.
        const size_t Processors = std::max(1u, std::thread::hardware_concurrency());
        size_t Started = 0;
        for (; Started < std::min({size_t(3), FPieces, Processors - 1}); ++Started) {
            // Counted before the thread exists, so that Stop cannot see zero helpers while one is
            // just starting; a failed start takes the count back.
            Working(+1);
            try {
                // The threads are detached, so each holds a shared pointer to this object; without
                // it the last helper could signal through members already destroyed.
                std::thread([Self = shared_from_this()] {
                    Self->Work();
                    Self->Working(-1);
                }).detach();
            } catch (const std::exception&) {
                Working(-1);
                break;
            }
        }
        if (Started == 0) Work();
    }
    // Takes no more pieces and waits for the helpers.
    void Stop() {
        // Pushing the counter to the end makes the next fetch in Work fail its test. Pieces
        // already taken are still finished, which is why the wait below is needed before the block
        // may be unmapped.
        FNext = FPieces;
        std::unique_lock<std::mutex> Guard(FLock);
        FIdle.wait(Guard, [this] { return FWorking == 0; });
    }

private:
    static constexpr size_t Piece = size_t(8) << 20;
    void Work() {
        // The atomic counter hands each index to one thread only. The advice brings pages in
        // without changing their contents, so it may overlap with the first user's writes, and its
        // result is ignored because a page not brought in here comes on first use.
        for (size_t I; (I = FNext.fetch_add(1)) < FPieces;)
            madvise(FP + I * Piece, std::min(Piece, FSize - I * Piece), MADV_POPULATE_WRITE);
    }
    void Working(int Change) {
        const std::lock_guard<std::mutex> Guard(FLock);
        FWorking += Change;
        if (FWorking == 0) FIdle.notify_all();
    }
    uint8_t* FP;
    size_t FSize, FPieces;
    std::atomic<size_t> FNext{0};
    std::mutex FLock;
    std::condition_variable FIdle;
    int FWorking = 0;
};

// Frees a block the way PixNewBlock obtained it. Size has to be the size asked for there, since
// the same threshold decides between free and munmap. The helpers are stopped first, as they work
// on the address range until then.
struct TStorageDeleter {
    size_t Size = 0;
    std::shared_ptr<TPopulation> Population;
    void operator()(uint8_t* P) const {
        if (Population) Population->Stop();
        if (Size < MappedFrom) std::free(P);
        else munmap(P, Size);
    }
};

// A bitmap's storage. Its pixel block is shared by copies of the bitmap until one of them is
// written (see PixBitmapRow), so a copy that is only kept or read costs no memory traffic.
struct TStorage {
    std::shared_ptr<uint8_t> Pixels;
    size_t Size = 0;
    // The palette is held by value and is not shared like the pixels, so changing a copy's colours
    // leaves the other bitmap's alone. It has 256 slots at every depth.
    TRGBQuad Palette[256];
};

} // namespace PixBitmapImpl

// Returns a zero-filled block in both cases: calloc clears it, and an anonymous mapping starts as
// zeros. Callers rely on this, for example when they OR packed pixels into a new bitmap. A refusal
// by the system gives nullptr, while failing to allocate the bookkeeping around the block throws.
std::shared_ptr<uint8_t> PixNewBlock(size_t Size, bool OnUse) {
    using namespace PixBitmapImpl;
    if (Size < MappedFrom) {
        auto* P = static_cast<uint8_t*>(std::calloc(Size, 1));
        if (!P) return nullptr;
        return std::shared_ptr<uint8_t>(P, TStorageDeleter{Size, nullptr});
    }
    void* Mapped = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Mapped == MAP_FAILED) return nullptr;
    auto* P = static_cast<uint8_t*>(Mapped);
    madvise(P, Size, MADV_HUGEPAGE);
    TStorageDeleter Deleter{Size, nullptr};
    try {
        // Faulted in at once (older kernels refuse it; then pages come on use). Only up to
        // PopulatedUpTo: beyond, a small damaged file that claims a huge picture would commit
        // all of it before its first row fails.
        if (!OnUse && Size <= PopulatedUpTo) {
            Deleter.Population = std::make_shared<TPopulation>(P, Size);
            Deleter.Population->Start();
        }
    } catch (...) {
        // No pointer owns the block yet at this stage, so it would leak if the exception simply
        // passed through.
        munmap(P, Size);
        throw;
    }
    // From here on the block is covered: should the shared pointer fail to allocate its control
    // block, it calls the deleter itself.
    return std::shared_ptr<uint8_t>(P, std::move(Deleter));
}

namespace PixBitmapImpl {

std::mutex& Lock() {
    static std::mutex M;
    return M;
}
std::unordered_map<uint32_t, std::unique_ptr<TStorage>>& Storages() {
    static std::unordered_map<uint32_t, std::unique_ptr<TStorage>> Map;
    return Map;
}
uint32_t NextId = 0;

// Pixel blocks that a worker is still decoding into (PixBeginPendingWrite), by block address:
// the writing thread and the stand-in painted in the page's place. Under Lock().
struct TPending {
    std::thread::id Writer;
    TBitmapHandleRecord StandIn;
    bool HasStandIn = false;
};
// Keyed by block and not by bitmap id, so all copies sharing a block under decoding are pending
// together, including copies made after the mark was set.
std::unordered_map<const uint8_t*, TPending>& Pending() {
    static std::unordered_map<const uint8_t*, TPending> Map;
    return Map;
}
// One condition serves all pending blocks, so a thread that wakes has to check again whether its
// own block is the one that ended.
std::condition_variable& PendingEnded() {
    static std::condition_variable C;
    return C;
}

// The storage of Id, or nullptr; the caller holds Lock().
TStorage* FindLocked(uint32_t Id) {
    if (Id == 0) return nullptr;
    auto It = Storages().find(Id);
    return It == Storages().end() ? nullptr : It->second.get();
}

// Takes Lock() itself, so calling it with the lock held would deadlock. The lock covers the lookup
// only; the storage returned lasts until its id is freed.
TStorage* Find(uint32_t Id) {
    std::lock_guard<std::mutex> G(Lock());
    return FindLocked(Id);
}

bool ValidDepth(int32_t Bits) {
    return Bits == 1 || Bits == 4 || Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

}  // namespace PixBitmapImpl


// The flag alone is not enough: another handle on the same pixels may have freed them, and then
// this record still has the flag but its id is no longer in the table.
bool PixBitmapAllocated(const TBitmapHandleRecord& Bitmap) {
    return (Bitmap.Flags & PIX_BITMAP_ALLOCATED) != 0 && PixBitmapImpl::Find(Bitmap.Data) != nullptr;
}

bool PixViewPerspectiveRotated(int32_t ViewPerspective) { return ViewPerspective >= 5 && ViewPerspective <= 8; }

// The rotated views swap the sides: a page stored as 300 x 200 with view perspective 6 is shown
// 200 wide and 300 high.
int32_t PixBitmapViewWidth(const TBitmapHandleRecord& Bitmap) {
    return PixViewPerspectiveRotated(Bitmap.ViewPerspective) ? Bitmap.Height : Bitmap.Width;
}

int32_t PixBitmapViewHeight(const TBitmapHandleRecord& Bitmap) {
    return PixViewPerspectiveRotated(Bitmap.ViewPerspective) ? Bitmap.Width : Bitmap.Height;
}

// Rounds the bits up to whole 32-bit units and counts 4 bytes for each: 5 pixels at 24 bits are
// 120 bits, (120 + 31) / 32 = 4 units, so 16 bytes. The product is taken in 64 bits so that a wide
// row cannot overflow it.
int32_t PixBytesPerLine(int32_t Width, int32_t BitsPerPixel) {
    return static_cast<int32_t>(((static_cast<int64_t>(Width) * BitsPerPixel + 31) / 32) * 4);
}

namespace PixBitmapImpl {

// The address of stored row Row of Bitmap, or nullptr. With Write, a pixel block still shared
// with copies is first copied for this bitmap. All under Lock(): bands of one bitmap may ask
// from several threads at once, and only one of them may make the bitmap's own block.
// A block still being decoded is reached by other threads only once its writer is done; the
// writer itself writes the shared block in place.
uint8_t* RowAddress(const TBitmapHandleRecord& Bitmap, int32_t Row, bool Write) {
    if ((Bitmap.Flags & PIX_BITMAP_ALLOCATED) == 0 || Row < 0 || Row >= Bitmap.Height) return nullptr;
    const size_t Offset = static_cast<size_t>(Row) * static_cast<size_t>(Bitmap.BytesPerLine);
    std::unique_lock<std::mutex> G(Lock());
    TStorage* S = FindLocked(Bitmap.Data);
    bool Writer = false;
    // Waiting releases Lock(), so the storage may be freed or given another block meanwhile; it is
    // therefore looked up again after every wake. The loop ends when the storage is gone, its
    // block is not pending, or this thread is the writer.
    while (S && !Pending().empty()) {
        const auto P = Pending().find(S->Pixels.get());
        if (P == Pending().end()) break;
        Writer = P->second.Writer == std::this_thread::get_id();
        if (Writer) break;
        PendingEnded().wait(G);
        S = FindLocked(Bitmap.Data);
    }
    // The record is a plain value whose height and row length can differ from what was allocated,
    // so the whole row is checked against the storage's real size.
    if (!S || Offset + static_cast<size_t>(Bitmap.BytesPerLine) > S->Size) return nullptr;
    // Copies add to the use count under the same lock, so the test and the split are one step. The
    // writer of a pending block is exempt: splitting would leave its decoded rows in a private
    // block and the copies without them.
    if (Write && !Writer && S->Pixels.use_count() > 1) {
        std::shared_ptr<uint8_t> Own = PixNewBlock(S->Size);
        if (!Own) throw std::bad_alloc();
        std::memcpy(Own.get(), S->Pixels.get(), S->Size);
        // The other bitmaps keep the old block. Addresses handed out earlier for this bitmap point
        // into that old block from now on.
        S->Pixels = std::move(Own);
    }
    return S->Pixels.get() + Offset;
}

// Registers S under a new id; the caller holds Lock().
uint32_t AddStorageLocked(std::unique_ptr<TStorage> S) {
    uint32_t Id;
    do {
        // After 0xFFFFFFFF the counter wraps to 0, which means no storage and is skipped, as is an
        // id still in use by a long-lived bitmap.
        Id = ++NextId;
    } while (Id == 0 || Storages().count(Id));
    Storages().emplace(Id, std::move(S));
    return Id;
}

// The pending mark of Bitmap's block, or nullptr; the caller holds Lock().
TPending* FindPendingLocked(const TBitmapHandleRecord& Bitmap) {
    if (Pending().empty() || (Bitmap.Flags & PIX_BITMAP_ALLOCATED) == 0) return nullptr;
    const TStorage* S = FindLocked(Bitmap.Data);
    if (!S) return nullptr;
    const auto P = Pending().find(S->Pixels.get());
    return P == Pending().end() ? nullptr : &P->second;
}

// A new storage sharing the pixels of S (and its palette); the caller holds Lock().
uint32_t ShareLocked(const TStorage& S) {
    // Only the block pointer and the palette are copied, so the cost does not depend on the
    // picture's size. The source may be pending; row access on the new bitmap then waits just as
    // on the old one.
    auto D = std::make_unique<TStorage>();
    D->Pixels = S.Pixels;  // shared until either bitmap is written
    D->Size = S.Size;
    std::memcpy(D->Palette, S.Palette, sizeof(D->Palette));
    return AddStorageLocked(std::move(D));
}

}  // namespace PixBitmapImpl

void PixBeginPendingWrite(const TBitmapHandleRecord& Page) {
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    const PixBitmapImpl::TStorage* S = PixBitmapImpl::FindLocked(Page.Data);
    if (S) PixBitmapImpl::Pending()[S->Pixels.get()].Writer = std::this_thread::get_id();
}

void PixEndPendingWrite(const TBitmapHandleRecord& Page) {
    TBitmapHandleRecord StandIn;
    bool HadStandIn = false;
    {
        std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
        const PixBitmapImpl::TStorage* S = PixBitmapImpl::FindLocked(Page.Data);
        // The mark is found through Page's present block, so Page has to be alive and still on the
        // block that was marked. If no mark is found, nothing is changed and nobody is woken.
        const auto P = S ? PixBitmapImpl::Pending().find(S->Pixels.get()) : PixBitmapImpl::Pending().end();
        if (P == PixBitmapImpl::Pending().end()) return;
        StandIn = P->second.StandIn;
        HadStandIn = P->second.HasStandIn;
        PixBitmapImpl::Pending().erase(P);
    }
    PixBitmapImpl::PendingEnded().notify_all();
    if (HadStandIn) Pix_FreeBitmap(&StandIn);
}

bool PixBitmapPending(const TBitmapHandleRecord& Page) {
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    return PixBitmapImpl::FindPendingLocked(Page) != nullptr;
}

// Asks for row 0 only for the wait inside RowAddress and drops the address. A bitmap that is not
// allocated or has no rows returns at once.
void PixAwaitPixels(const TBitmapHandleRecord& Page) { PixBitmapImpl::RowAddress(Page, 0, false); }

// Counts storages holding the block, so copies from Pix_CopyBitmap show up here but a second
// handle from Pix_CopyBitmapHandle does not.
bool PixBitmapShared(const TBitmapHandleRecord& Page) {
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    const PixBitmapImpl::TStorage* S =
        (Page.Flags & PIX_BITMAP_ALLOCATED) ? PixBitmapImpl::FindLocked(Page.Data) : nullptr;
    return S && S->Pixels.use_count() > 1;
}

bool PixSetStandIn(const TBitmapHandleRecord& Page, const TBitmapHandleRecord& StandIn) {
    TBitmapHandleRecord Old;
    bool HadOld = false;
    {
        std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
        PixBitmapImpl::TPending* P = PixBitmapImpl::FindPendingLocked(Page);
        if (!P) return false;
        Old = P->StandIn;
        HadOld = P->HasStandIn;
        P->StandIn = StandIn;
        P->HasStandIn = true;
    }
    if (HadOld) Pix_FreeBitmap(&Old);
    return true;
}

bool PixCopyStandIn(const TBitmapHandleRecord& Page, TBitmapHandleRecord& Copy) {
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    const PixBitmapImpl::TPending* P = PixBitmapImpl::FindPendingLocked(Page);
    const PixBitmapImpl::TStorage* S =
        P && P->HasStandIn ? PixBitmapImpl::FindLocked(P->StandIn.Data) : nullptr;
    if (!S) return false;
    Copy = P->StandIn;
    Copy.Region = 0;
    Copy.Data = PixBitmapImpl::ShareLocked(*S);
    Copy.Palette = Copy.nColors > 0 ? Copy.Data : 0;
    return true;
}

uint8_t* PixBitmapRow(const TBitmapHandleRecord& Bitmap, int32_t Row) {
    return PixBitmapImpl::RowAddress(Bitmap, Row, true);
}

const uint8_t* PixBitmapReadRow(const TBitmapHandleRecord& Bitmap, int32_t Row) {
    return PixBitmapImpl::RowAddress(Bitmap, Row, false);
}

TRGBQuad* PixBitmapPalette(const TBitmapHandleRecord& Bitmap) {
    if (Bitmap.nColors <= 0 || (Bitmap.Flags & PIX_BITMAP_ALLOCATED) == 0) return nullptr;
    PixBitmapImpl::TStorage* S = PixBitmapImpl::Find(Bitmap.Data);
    return S ? S->Palette : nullptr;
}

// Counts storages, so two copies that still share one pixel block count as two.
size_t PixLiveBitmapCount() {
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    return PixBitmapImpl::Storages().size();
}

void PixFillGrayPalette(TRGBQuad* Palette, int32_t Colors) {
    for (int32_t I = 0; I < Colors; ++I) {
        // Spreads the entries evenly from 0 to 255: 16 colours step by 17, 2 colours give 0 and
        // 255. A single colour becomes black, which also avoids dividing by zero.
        uint8_t V = static_cast<uint8_t>(Colors > 1 ? I * 255 / (Colors - 1) : 0);
        Palette[I] = {V, V, V, 0};
    }
}

// The record is wiped as soon as the arguments are accepted, so a later failure leaves it blank
// with its size set. An id it held before is dropped without being freed.
int32_t Pix_InitBitmap(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t Width, int32_t Height,
                       int32_t BitsPerPixel) {
    if (!Bitmap || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    *Bitmap = TBitmapHandleRecord{};
    Bitmap->uStructSize = StructSize;
    if (BitsPerPixel == 0 && Width == 0 && Height == 0) return PIX_SUCCESS;
    if (!PixBitmapImpl::ValidDepth(BitsPerPixel)) return PIX_ERROR_BITPERPIXEL;
    // A side of 0 is accepted here, as the record is only a description; Pix_AllocateBitmap
    // refuses it.
    if (Width < 0 || Height < 0 || Width > PIX_MAX_DIMENSION || Height > PIX_MAX_DIMENSION)
        return PIX_ERROR_INV_RANGE;
    Bitmap->Width = Width;
    Bitmap->Height = Height;
    Bitmap->BitsPerPixel = BitsPerPixel;
    Bitmap->BytesPerLine = PixBytesPerLine(Width, BitsPerPixel);
    Bitmap->nColors = BitsPerPixel <= 8 ? (1 << BitsPerPixel) : 0;
    Bitmap->ViewPerspective = TOP_LEFT;
    Bitmap->Order = ORDER_BGR;
    Bitmap->XResolution = 96;
    Bitmap->YResolution = 96;
    Bitmap->PaintGamma = 100;
    return PIX_SUCCESS;
}

// The record is changed only after the storage is registered, so a failure leaves it as it was. An
// allocated record passed in again gets a new id, so its old storage has to be freed or held by
// another handle first.
int32_t Pix_AllocateBitmap(TBitmapHandleRecord* Bitmap, int32_t MemoryType) {
    if (!Bitmap || Bitmap->uStructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapImpl::ValidDepth(Bitmap->BitsPerPixel)) return PIX_ERROR_BITPERPIXEL;
    if (Bitmap->Width <= 0 || Bitmap->Height <= 0) return PIX_ERROR_INV_RANGE;
    // Computed in 64 bits: the largest sides at 32 bits per pixel need 2^20 bytes times 2^18 rows,
    // 2^38 in all, which would not fit in 32 bits and could pass the limit after wrapping.
    uint64_t Size = static_cast<uint64_t>(Bitmap->BytesPerLine) * static_cast<uint64_t>(Bitmap->Height);
    if (Bitmap->BytesPerLine != PixBytesPerLine(Bitmap->Width, Bitmap->BitsPerPixel) || Size > PIX_MAX_BITMAP_BYTES)
        return PIX_ERROR_INV_RANGE;
    auto S = std::make_unique<PixBitmapImpl::TStorage>();
    // The block is made before Lock() is taken, so other threads can reach their rows while a
    // large one is mapped.
    S->Pixels = PixNewBlock(static_cast<size_t>(Size), MemoryType == PIX_MEMORY_ON_USE);
    if (!S->Pixels) return PIX_ERROR_NO_MEMORY;
    S->Size = static_cast<size_t>(Size);
    if (Bitmap->nColors > 0) PixFillGrayPalette(S->Palette, Bitmap->nColors);
    uint32_t Id;
    {
        std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
        Id = PixBitmapImpl::AddStorageLocked(std::move(S));
    }
    Bitmap->Data = Id;
    Bitmap->Palette = Bitmap->nColors > 0 ? Id : 0;
    Bitmap->Flags |= PIX_BITMAP_ALLOCATED;
    return PIX_SUCCESS;
}

int32_t Pix_CreateBitmap(TBitmapHandleRecord* Bitmap, uint32_t StructSize, int32_t MemoryType, int32_t Width,
                         int32_t Height, int32_t BitsPerPixel, int32_t Order, const TRGBQuad* Palette,
                         int32_t ViewPerspective, const uint8_t* Data, uint32_t DataSize) {
    int32_t Code = Pix_InitBitmap(Bitmap, StructSize, Width, Height, BitsPerPixel);
    if (Code != PIX_SUCCESS) return Code;
    if (ViewPerspective < 0 || ViewPerspective > 8) return PIX_ERROR_INV_PARAMETER;
    if (ViewPerspective != 0) Bitmap->ViewPerspective = ViewPerspective;
    // Any other order value leaves the BGR order set by Pix_InitBitmap.
    if (Order == ORDER_RGB) Bitmap->Order = ORDER_RGB;
    Code = Pix_AllocateBitmap(Bitmap, MemoryType);
    if (Code != PIX_SUCCESS) return Code;
    if (Palette && Bitmap->nColors > 0) Pix_PutBitmapColors(Bitmap, 0, Bitmap->nColors, Palette);
    if (Data) {
        PixBitmapImpl::TStorage* S = PixBitmapImpl::Find(Bitmap->Data);
        // Data is taken as finished rows with their padding, BytesPerLine apart. Shorter data
        // leaves the remaining rows zero, and longer data is cut at the end of the storage.
        std::memcpy(S->Pixels.get(), Data, std::min<size_t>(DataSize, S->Size));
    }
    return PIX_SUCCESS;
}

// Starts from all of Source's attributes, then clears the ids and the allocated bit so that the
// new record cannot reach or free what Source owns. The row length is worked out again because
// width or depth may differ.
TBitmapHandleRecord PixUnallocatedLike(const TBitmapHandleRecord& Source, int32_t Width, int32_t Height,
                                       int32_t BitsPerPixel) {
    TBitmapHandleRecord Out = Source;
    Out.Data = 0;
    Out.Palette = 0;
    Out.Region = 0;
    Out.Flags &= ~PIX_BITMAP_ALLOCATED;
    Out.Width = Width;
    Out.Height = Height;
    Out.BitsPerPixel = BitsPerPixel;
    Out.BytesPerLine = PixBytesPerLine(Width, BitsPerPixel);
    return Out;
}

int32_t Pix_CreateBitmapLike(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, int32_t Width,
                             int32_t Height) {
    if (!Dest || !Source) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Source)) return PIX_ERROR_INV_BITMAP;
    if (Width <= 0 || Height <= 0 || Width > PIX_MAX_DIMENSION || Height > PIX_MAX_DIMENSION)
        return PIX_ERROR_INV_RANGE;
    TBitmapHandleRecord Out = PixUnallocatedLike(*Source, Width, Height, Source->BitsPerPixel);
    const int32_t Code = Pix_AllocateBitmap(&Out, 1);
    if (Code != PIX_SUCCESS) return Code;
    // Allocation has filled in a grey-scale palette, which would recolour the picture unless
    // Source's entries replace it.
    if (Out.nColors > 0) std::memcpy(PixBitmapPalette(Out), PixBitmapPalette(*Source), sizeof(TRGBQuad) * Out.nColors);
    *Dest = Out;
    return PIX_SUCCESS;
}

void PixFreeStorageId(uint32_t Id) {
    if (Id == 0) return;
    // Declared before the guard so that it is destroyed after the lock is released. Destroying the
    // last holder of a large block waits for its helpers and unmaps it, which would otherwise stop
    // every other user of the table.
    std::unique_ptr<PixBitmapImpl::TStorage> Victim;
    std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
    auto It = PixBitmapImpl::Storages().find(Id);
    if (It != PixBitmapImpl::Storages().end()) {
        Victim = std::move(It->second);
        PixBitmapImpl::Storages().erase(It);
    }
}

// Frees this bitmap's storage entry; a pixel block still shared with copies lives on until the
// last of them goes. Clearing the record makes a second call find id 0 and do nothing.
int32_t Pix_FreeBitmap(TBitmapHandleRecord* Bitmap) {
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    PixFreeRegionId(Bitmap->Region);
    PixFreeStorageId(Bitmap->Data);
    uint32_t Size = Bitmap->uStructSize;
    *Bitmap = TBitmapHandleRecord{};
    Bitmap->uStructSize = Size;
    return PIX_SUCCESS;
}

std::shared_ptr<TBitmapHandleRecord> PixSharedCopy(const TBitmapHandleRecord& Source) {
    // The deleter also runs when the copy fails; the record is still empty then, so there is no
    // storage to free.
    std::shared_ptr<TBitmapHandleRecord> Copy(new TBitmapHandleRecord{}, [](TBitmapHandleRecord* B) {
        Pix_FreeBitmap(B);
        delete B;
    });
    if (Pix_CopyBitmap(Copy.get(), &Source, PIX_BITMAP_RECORD_SIZE) != PIX_SUCCESS) return nullptr;
    return Copy;
}

int32_t Pix_CopyBitmapHandle(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize) {
    if (!Dest || !Source || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (Dest != Source) *Dest = *Source;
    Dest->uStructSize = StructSize;
    return PIX_SUCCESS;
}

int32_t Pix_CopyBitmap(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize) {
    if (!Dest || !Source || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    TBitmapHandleRecord Copy = *Source;
    Copy.uStructSize = StructSize;
    Copy.Palette = 0;
    Copy.Region = 0;
    {
        // Lookup and sharing happen under one lock, so another thread cannot free Source's storage
        // between them. A pending page is copied without waiting, as no pixel is read here.
        std::lock_guard<std::mutex> G(PixBitmapImpl::Lock());
        const PixBitmapImpl::TStorage* S =
            (Source->Flags & PIX_BITMAP_ALLOCATED) ? PixBitmapImpl::FindLocked(Source->Data) : nullptr;
        if (!S) return PIX_ERROR_INV_BITMAP;
        Copy.Data = PixBitmapImpl::ShareLocked(*S);
    }
    if (Copy.nColors > 0) Copy.Palette = Copy.Data;
    PixCopyRegion(&Copy, Source);
    *Dest = Copy;
    return PIX_SUCCESS;
}

int32_t Pix_CopyBitmapRect(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, uint32_t StructSize,
                           int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    if (!Dest || !Source || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Source)) return PIX_ERROR_INV_BITMAP;
    // Comparing with the remaining space avoids the sum Left + Width, which could overflow. With a
    // source 100 wide and a width of 30, Left may be at most 70; a width above 100 makes the right
    // side negative and is refused for every Left.
    if (Width <= 0 || Height <= 0 || Left < 0 || Top < 0 || Left > Source->Width - Width ||
        Top > Source->Height - Height)
        return PIX_ERROR_INV_RANGE;
    TBitmapHandleRecord Copy;
    int32_t Code = Pix_InitBitmap(&Copy, StructSize, Width, Height, Source->BitsPerPixel);
    if (Code == PIX_SUCCESS) Code = Pix_AllocateBitmap(&Copy, 1);
    if (Code != PIX_SUCCESS) return Code;
    Copy.Order = Source->Order;
    Copy.XResolution = Source->XResolution;
    Copy.YResolution = Source->YResolution;
    Copy.Background = Source->Background;
    Copy.Transparent = Source->Transparent;
    // Only these two flags are carried over. The view perspective stays top-left as set by
    // Pix_InitBitmap, whatever Source has.
    Copy.Flags |= Source->Flags & (PIX_BITMAP_TRANSPARENCY | PIX_BITMAP_USE_LUT);
    if (Copy.nColors > 0) std::memcpy(PixBitmapPalette(Copy), PixBitmapPalette(*Source), sizeof(TRGBQuad) * 256);
    const int32_t Bits = Source->BitsPerPixel;
    for (int32_t Y = 0; Y < Height; ++Y) {
        const uint8_t* Src = PixBitmapRow(*Source, Top + Y);
        uint8_t* Dst = PixBitmapRow(Copy, Y);
        if (Bits >= 8) {
            std::memcpy(Dst, Src + static_cast<size_t>(Left) * (Bits / 8), static_cast<size_t>(Width) * (Bits / 8));
        } else {
            for (int32_t X = 0; X < Width; ++X) {
                int32_t SX = Left + X;
                // Leftmost pixels sit in the highest bits. At 1 bit, column 10 is in byte 1 and is
                // shifted down by 5; at 4 bits, column 5 is the low half of byte 2. Left need not
                // fall on a byte boundary, so pixels are moved singly, and OR is enough to store
                // them because the new rows are zero.
                uint32_t V = Bits == 1 ? (Src[SX >> 3] >> (7 - (SX & 7))) & 1 : (Src[SX >> 1] >> ((SX & 1) ? 0 : 4)) & 0xF;
                if (Bits == 1)
                    Dst[X >> 3] |= static_cast<uint8_t>(V << (7 - (X & 7)));
                else
                    Dst[X >> 1] |= static_cast<uint8_t>(V << ((X & 1) ? 0 : 4));
            }
        }
    }
    *Dest = Copy;
    return PIX_SUCCESS;
}

// A row outside the bitmap gives the same error as a bitmap without pixels, since both come back
// as a null address. A buffer longer than the row is filled only as far as BytesPerLine, so the
// caller has to look at the result for the count.
int32_t Pix_GetBitmapRow(const TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Row, uint32_t Bytes) {
    if (!Bitmap || !Buffer) return PIX_ERROR_INV_PARAMETER;
    const uint8_t* P = PixBitmapRow(*Bitmap, Row);
    if (!P) return PIX_ERROR_INV_BITMAP;
    uint32_t N = std::min<uint32_t>(Bytes, static_cast<uint32_t>(Bitmap->BytesPerLine));
    std::memcpy(Buffer, P, N);
    return static_cast<int32_t>(N);
}

// Writing fewer bytes than a row holds leaves the rest of it unchanged. If the pixels are shared
// with copies, this bitmap gets its own block first and the copies keep the old row.
int32_t Pix_PutBitmapRow(TBitmapHandleRecord* Bitmap, const uint8_t* Buffer, int32_t Row, uint32_t Bytes) {
    if (!Bitmap || !Buffer) return PIX_ERROR_INV_PARAMETER;
    uint8_t* P = PixBitmapRow(*Bitmap, Row);
    if (!P) return PIX_ERROR_INV_BITMAP;
    uint32_t N = std::min<uint32_t>(Bytes, static_cast<uint32_t>(Bitmap->BytesPerLine));
    std::memcpy(P, Buffer, N);
    return static_cast<int32_t>(N);
}

int32_t Pix_GetBitmapColors(const TBitmapHandleRecord* Bitmap, int32_t First, int32_t Count, TRGBQuad* Palette) {
    // The range is checked against the 256 slots and not against nColors, so for a 16-colour
    // bitmap entries 16 to 255 can be transferred as well.
    if (!Bitmap || !Palette || First < 0 || Count < 0 || First + Count > 256) return PIX_ERROR_INV_PARAMETER;
    const TRGBQuad* P = PixBitmapPalette(*Bitmap);
    if (!P) return PIX_ERROR_INV_BITMAP;
    std::copy(P + First, P + First + Count, Palette);
    return PIX_SUCCESS;
}

int32_t Pix_PutBitmapColors(TBitmapHandleRecord* Bitmap, int32_t First, int32_t Count, const TRGBQuad* Palette) {
    if (!Bitmap || !Palette || First < 0 || Count < 0 || First + Count > 256) return PIX_ERROR_INV_PARAMETER;
    TRGBQuad* P = PixBitmapPalette(*Bitmap);
    if (!P) return PIX_ERROR_INV_BITMAP;
    // The change is seen by every handle with the same storage id, but not by bitmaps made with
    // Pix_CopyBitmap.
    std::copy(Palette, Palette + Count, P + First);
    return PIX_SUCCESS;
}

int32_t Pix_AccessBitmap(TBitmapHandleRecord* Bitmap) {
    return Bitmap && PixBitmapAllocated(*Bitmap) ? PIX_SUCCESS : PIX_ERROR_INV_BITMAP;
}

// Pix_AccessBitmap holds nothing, so there is nothing to undo; this only reports whether the
// bitmap still has storage.
int32_t Pix_ReleaseBitmap(TBitmapHandleRecord* Bitmap) { return Pix_AccessBitmap(Bitmap); }

int32_t Pix_GetPixelColor(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col, Pix_COLORREF* Color) {
    if (!Bitmap || !Color) return PIX_ERROR_INV_PARAMETER;
    const uint8_t* P = PixBitmapRow(*Bitmap, Row);
    if (!P) return PIX_ERROR_INV_BITMAP;
    // A bad column is a parameter error while a bad row is reported above as a bitmap error. The
    // column has to be tested here, because row access checks the row only.
    if (Col < 0 || Col >= Bitmap->Width) return PIX_ERROR_INV_PARAMETER;
    *Color = PixPixelColor(*Bitmap, P, PixBitmapPalette(*Bitmap), Col);
    return PIX_SUCCESS;
}
