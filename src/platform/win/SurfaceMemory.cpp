#include "platform/win/SurfaceMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace SurfaceMemoryImpl {

constexpr size_t HugePage = 2u << 20;

struct TMapping {
    void* Base;
    size_t Bytes;
};

void Unmap(void* Info) {
    auto* Mapping = static_cast<TMapping*>(Info);
    munmap(Mapping->Base, Mapping->Bytes);
    delete Mapping;
}

// Bytes rounded up to whole huge pages, mapped at a huge-page boundary; null when the system
// refuses the mapping.
void* MapHugePages(size_t Bytes) {
    // Mapped one page longer, the boundary lies inside; the parts before and after it go back.
    void* Raw = mmap(nullptr, Bytes + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (Raw == MAP_FAILED) return nullptr;
    const uintptr_t Start = reinterpret_cast<uintptr_t>(Raw);
    const uintptr_t Aligned = (Start + HugePage - 1) & ~uintptr_t(HugePage - 1);
    if (Aligned > Start) munmap(Raw, Aligned - Start);
    if (const size_t Tail = Start + HugePage - Aligned; Tail > 0) munmap(reinterpret_cast<void*>(Aligned + Bytes), Tail);
    void* Base = reinterpret_cast<void*>(Aligned);
    madvise(Base, Bytes, MADV_HUGEPAGE);
    return Base;
}

}  // namespace SurfaceMemoryImpl

QImage NewSurfaceImage(int Width, int Height) {
    using namespace SurfaceMemoryImpl;
    const size_t Stride = static_cast<size_t>(Width) * 4;
    const size_t Bytes = Stride * static_cast<size_t>(Height);
    if (Width > 0 && Height > 0 && Bytes >= HugeSurfaceBytes) {
        const size_t Mapped = (Bytes + HugePage - 1) / HugePage * HugePage;
        if (void* Base = MapHugePages(Mapped))
            return QImage(static_cast<uchar*>(Base), Width, Height, static_cast<qsizetype>(Stride), QImage::Format_RGB32,
                          Unmap, new TMapping{Base, Mapped});
    }
    return QImage(Width, Height, QImage::Format_RGB32);
}
