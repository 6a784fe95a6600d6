#include "platform/win/SurfaceMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace SurfaceMemoryImpl {

constexpr size_t HugePage = 2u << 20;

// Bytes (whole huge pages) mapped at a huge-page boundary; null when the system refuses.
uchar* MapHugePages(size_t Bytes) {
    // Mapped one page longer, the boundary lies inside; the parts before and after it go back.
    void* Raw = mmap(nullptr, Bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Raw == MAP_FAILED) return nullptr;
    const uintptr_t Start = reinterpret_cast<uintptr_t>(Raw);
    const uintptr_t Aligned = (Start + HugePage - 1) & ~uintptr_t(HugePage - 1);
    if (Aligned > Start) munmap(Raw, Aligned - Start);
    if (const size_t Tail = Start + HugePage - Aligned; Tail > 0) munmap(reinterpret_cast<void*>(Aligned + Bytes), Tail);
    madvise(reinterpret_cast<void*>(Aligned), Bytes, MADV_HUGEPAGE);
    return reinterpret_cast<uchar*>(Aligned);
}

// Pages of one image, or a page shared by several (Live of them still there).
struct TPages {
    uchar* Base;
    size_t Bytes;
    size_t Used = 0;
    int Live = 0;
};

std::mutex Lock;
// The shared page new images are carved from.
TPages* Current = nullptr;

void Unmap(TPages* Pages) {
    munmap(Pages->Base, Pages->Bytes);
    delete Pages;
}

void Release(void* Info) {
    auto* Pages = static_cast<TPages*>(Info);
    std::lock_guard Guard(Lock);
    if (--Pages->Live > 0) return;
    if (Pages == Current)
        Pages->Used = 0;  // kept for the next images, its memory ready
    else
        Unmap(Pages);
}

// Room for Bytes in the shared page, taken; null when no page can be had.
TPages* Carve(size_t Bytes, uchar*& Bits) {
    std::lock_guard Guard(Lock);
    if (!Current || Current->Used + Bytes > Current->Bytes) {
        uchar* Base = MapHugePages(HugePage);
        if (!Base) return nullptr;
        // The full page goes with its last image.
        Current = new TPages{Base, HugePage};
    }
    Bits = Current->Base + Current->Used;
    Current->Used += (Bytes + 63) / 64 * 64;
    ++Current->Live;
    return Current;
}

TPages* MapOwn(size_t Bytes, uchar*& Bits) {
    const size_t Whole = (Bytes + HugePage - 1) / HugePage * HugePage;
    Bits = MapHugePages(Whole);
    return Bits ? new TPages{Bits, Whole, Whole, 1} : nullptr;
}

struct TMapping {
    void* Base;
    size_t Bytes;
};

void Unmap(void* Info) {
    auto* M = static_cast<TMapping*>(Info);
    munmap(M->Base, M->Bytes);
    delete M;
}

}  // namespace SurfaceMemoryImpl

QImage NewSurfaceImage(int Width, int Height) {
    using namespace SurfaceMemoryImpl;
    const size_t Stride = static_cast<size_t>(std::max(0, Width)) * 4;
    const size_t Bytes = Stride * static_cast<size_t>(std::max(0, Height));
    uchar* Bits = nullptr;
    TPages* Pages = Bytes >= HugeSurfaceBytes     ? MapOwn(Bytes, Bits)
                    : Bytes >= SharedSurfaceBytes ? Carve(Bytes, Bits)
                                                  : nullptr;
    if (!Pages) return QImage(Width, Height, QImage::Format_RGB32);
    return QImage(Bits, Width, Height, static_cast<qsizetype>(Stride), QImage::Format_RGB32, Release, Pages);
}

QImage NewClearImage(int Width, int Height, QImage::Format Format) {
    using namespace SurfaceMemoryImpl;
    const size_t Stride = static_cast<size_t>(std::max(0, Width)) * 4;
    const size_t Bytes = Stride * static_cast<size_t>(std::max(0, Height));
    if (Bytes >= SharedSurfaceBytes) {
        void* Base = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (Base != MAP_FAILED)
            return QImage(static_cast<uchar*>(Base), Width, Height, static_cast<qsizetype>(Stride), Format,
                          Unmap, new TMapping{Base, Bytes});
    }
    QImage Image(Width, Height, Format);
    Image.fill(0);
    return Image;
}
