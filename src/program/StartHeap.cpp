#include "program/StartHeap.h"

#include "rtl/SystemFiles.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace StartHeapImpl {

constexpr std::uintptr_t HugePage = 2u << 20;
// Below malloc's threshold for mapping a block on its own (128 KiB at start), so each comes from
// the heap's end; each one writes bookkeeping on a page of its own.
constexpr std::size_t Block = 120u << 10;
constexpr int MaxBlocks = 512;

// The last block, kept: the freed blocks below it are then free heap rather than the heap's
// end, which free() would give back to the system at once.
void* Kept = nullptr;
// The blocks below the first huge page, kept too: malloc hands out the lowest free memory
// first, which is to be the huge pages rather than the small ones before them.
void* BelowHugePages[MaxBlocks];

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// Whether the system gives huge pages to memory that asks for them.
bool HugePagesOnRequest() {
    const std::string Text = ReadSystemFile("/sys/kernel/mm/transparent_hugepage/enabled");
    return Text.find("[always]") != std::string::npos || Text.find("[madvise]") != std::string::npos;
}

// Whether the process runs one thread only, so that nothing else allocates meanwhile.
bool OnlyThread() {
    // Field 20 of the process's stat is its number of threads.
    return ProcStatField(ReadSystemFile("/proc/self/stat"), 20) == "1";
}

}  // namespace StartHeapImpl

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LUMIVEX_OWN_MALLOC 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMIVEX_OWN_MALLOC 1
#endif

void ReserveStartHeap(std::size_t Bytes) {
#if defined(__GLIBC__) && !defined(LUMIVEX_OWN_MALLOC)
    using namespace StartHeapImpl;
    if (Kept || !HugePagesOnRequest() || !OnlyThread()) return;
    const std::uintptr_t Begin = HeapEnd();
    void* Blocks[MaxBlocks];
    int Count = 0;
    while (Count < MaxBlocks && HeapEnd() - Begin < Bytes)
        if (!(Blocks[Count++] = std::malloc(Block))) break;
    // Only a heap that grew at its end by the blocks (not one that malloc had to continue
    // elsewhere) is known to hold nothing else past where it ended.
    const std::uintptr_t End = HeapEnd();
    const auto Top = reinterpret_cast<std::uintptr_t>(Count > 0 ? Blocks[Count - 1] : nullptr);
    if (Count < 2 || !Top || End - Begin < Bytes || Top < Begin || Top >= End) {
        for (int I = 0; I < Count; ++I) std::free(Blocks[I]);
        return;
    }
    Kept = Blocks[--Count];
    // What lies between the heap's end as it was and the kept block holds nothing but the blocks.
    // The blocks from the first huge page on are freed, into one free chunk whose bookkeeping
    // lies at its two ends; its whole huge pages are marked for huge pages and emptied of the
    // small pages the blocks' own bookkeeping brought in (a page with small pages in it would
    // stay on small pages).
    const std::uintptr_t First = (Begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t Last = (reinterpret_cast<std::uintptr_t>(Kept) - 4096) & ~(HugePage - 1);
    int Below = 0;
    for (int I = 0; I < Count; ++I)
        if (reinterpret_cast<std::uintptr_t>(Blocks[I]) + 2 * Block <= First)
            BelowHugePages[Below++] = Blocks[I];
        else
            std::free(Blocks[I]);
    if (Last > First) {
        madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
        madvise(reinterpret_cast<void*>(First), Last - First, MADV_DONTNEED);
    }
#else
    (void)Bytes;
#endif
}
