#include "shell/UNavFillSorter.h"

#include "platform/win/Window.h"
#include "shell/UNavShellUtils.h"

#include <algorithm>
#include <cstdlib>

int NavCompareBySortKey(IShellFolder* Folder, int SortKey, PCItemIDList A, PCItemIDList B) {
    const HRESULT R = Folder ? Folder->CompareIDs(std::abs(SortKey) - 1, A, B) : E_INVALIDARG;
    const int Code = FAILED(R) ? TNavPidlList::CompareBytes(A, B) : ShortFromResult(R);
    return SortKey < 0 ? -Code : Code;
}

namespace UNavFillSorterImpl {
// Thrown out of the comparison to leave a sort that is no longer wanted.
struct TCancelled {};
} // namespace UNavFillSorterImpl

TNavFillSorter::TNavFillSorter(HWND Window, UINT Message, TShellFolderPtr Folder, int SortKey,
                               std::vector<PItemIDList> Lists)
    : FFolder(std::move(Folder)), FLists(std::move(Lists)) {
    FThread = std::thread([this, Window, Message, SortKey] { Run(Window, Message, SortKey); });
}

TNavFillSorter::~TNavFillSorter() {
    FCancel = true;
    FThread.join();
    for (PItemIDList L : FLists) ILFree(L);
}

void TNavFillSorter::Run(HWND Window, UINT Message, int SortKey) {
    using UNavFillSorterImpl::TCancelled;
    // Sorted as a copy: a sort left by an exception may have lost or doubled elements, and
    // FLists keeps owning every list until the sort is complete.
    std::vector<PItemIDList> Order = FLists;
    try {
        std::stable_sort(Order.begin(), Order.end(), [this, SortKey](PCItemIDList A, PCItemIDList B) {
            if (FCancel.load(std::memory_order_relaxed)) throw TCancelled();
            return NavCompareBySortKey(FFolder.get(), SortKey, A, B) < 0;
        });
    } catch (const TCancelled&) {
        return;
    }
    FLists = std::move(Order);
    FDone = true;
    PostMessage(Window, Message);
}

std::vector<PItemIDList> TNavFillSorter::Take() {
    if (!FDone) return {};
    return std::exchange(FLists, {});
}
