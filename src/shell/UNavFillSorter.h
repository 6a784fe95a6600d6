// Reading and ordering the items of a shell list: the one comparison its sort and its large
// fills share, and the worker that reads and sorts a large folder's items while the window
// stays responsive.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// The order of two relative lists of Folder by a sort key (n > 0: column n ascending, n < 0:
// column -n descending). A comparison the folder cannot make still tells two lists apart, by
// their bytes.
int NavCompareBySortKey(IShellFolder* Folder, int SortKey, PCItemIDList A, PCItemIDList B);

// Appends the items Enum hands out to Out until it ends or Out holds Most lists. The result is
// the last answer of Next: S_FALSE (or another code that ends the enumeration) at its end, a
// failure code when the folder could not be read further, S_OK when Most was reached first.
HRESULT NavReadItems(IEnumIDList& Enum, std::vector<PItemIDList>& Out, size_t Most = SIZE_MAX);
// Whether a last answer of Next (or of NavReadItems) is not a failure to read the folder.
bool NavEnumerationEnded(HRESULT Last);

// On a worker thread, reads what Rest (when given) still holds after Lists, sorts them all by
// SortKey, and posts Message (no parameters) to Window when they are ready. Freeing the sorter
// stops the work and frees every list not taken.
class TNavFillSorter {
public:
    TNavFillSorter(HWND Window, UINT Message, TShellFolderPtr Folder, int SortKey, std::vector<PItemIDList> Lists,
                   std::unique_ptr<IEnumIDList> Rest);
    ~TNavFillSorter();
    TNavFillSorter(const TNavFillSorter&) = delete;
    TNavFillSorter& operator=(const TNavFillSorter&) = delete;

    bool Done() const { return FDone; }
    // Once Done: how reading Rest ended (as NavReadItems; S_FALSE without Rest). When it is a
    // failure the lists were not sorted.
    HRESULT ReadResult() const { return FReadResult; }
    // The sorted lists once Done (ownership passes); empty before.
    std::vector<PItemIDList> Take();

private:
    void Run(HWND Window, UINT Message, int SortKey);

    TShellFolderPtr FFolder;
    std::unique_ptr<IEnumIDList> FRest;
    std::vector<PItemIDList> FLists;
    HRESULT FReadResult = S_FALSE;
    std::atomic<bool> FCancel{false};
    std::atomic<bool> FDone{false};
    std::thread FThread;
};
