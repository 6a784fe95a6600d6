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

bool NavEnumerationEnded(HRESULT Last) { return Last == S_OK || Last == S_FALSE || Last == E_NOMOREITEMS; }

HRESULT NavReadItems(IEnumIDList& Enum, std::vector<PItemIDList>& Out, size_t Most) {
    while (Out.size() < Most) {
        PItemIDList Item = nullptr;
        const HRESULT Last = Enum.Next(Item);
        if (Last != S_OK) return Last;
        Out.push_back(Item);
    }
    return S_OK;
}

namespace UNavFillSorterImpl {
// Thrown out of the comparison to leave a sort that is no longer wanted.
struct TCancelled {};
} // namespace UNavFillSorterImpl

TNavFillSorter::TNavFillSorter(HWND Window, UINT Message, TShellFolderPtr Folder, int SortKey,
                               std::vector<PItemIDList> Lists, std::unique_ptr<IEnumIDList> Rest)
    : FFolder(std::move(Folder)), FRest(std::move(Rest)), FLists(std::move(Lists)) {
    FThread = std::thread([this, Window, Message, SortKey] { Run(Window, Message, SortKey); });
}

TNavFillSorter::~TNavFillSorter() {
    FCancel = true;
    FThread.join();
    for (PItemIDList L : FLists) ILFree(L);
}

void TNavFillSorter::Run(HWND Window, UINT Message, int SortKey) {
    using UNavFillSorterImpl::TCancelled;
    if (FRest) {
        // Read in runs, so that freeing the sorter is not kept waiting by a long folder.
        do {
            if (FCancel) return;
            FReadResult = NavReadItems(*FRest, FLists, FLists.size() + 1024);
        } while (FReadResult == S_OK);
        FRest.reset();
        if (!NavEnumerationEnded(FReadResult)) {
            FDone = true;
            PostMessage(Window, Message);
            return;
        }
    }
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
