// Ordering the items of a shell list: the one comparison its sort and its large fills share,
// and the worker that sorts a large folder's items while the window stays responsive.
#pragma once

#include "platform/shellns/ShFolder.h"
#include "platform/win/WinTypes.h"

#include <atomic>
#include <thread>
#include <vector>

// The order of two relative lists of Folder by a sort key (n > 0: column n ascending, n < 0:
// column -n descending). A comparison the folder cannot make still tells two lists apart, by
// their bytes.
int NavCompareBySortKey(IShellFolder* Folder, int SortKey, PCItemIDList A, PCItemIDList B);

// Sorts Lists by SortKey on a worker thread and posts Message (no parameters) to Window when
// they are ready. Freeing the sorter stops the work and frees every list not taken.
class TNavFillSorter {
public:
    TNavFillSorter(HWND Window, UINT Message, TShellFolderPtr Folder, int SortKey, std::vector<PItemIDList> Lists);
    ~TNavFillSorter();
    TNavFillSorter(const TNavFillSorter&) = delete;
    TNavFillSorter& operator=(const TNavFillSorter&) = delete;

    bool Done() const { return FDone; }
    // The sorted lists once Done (ownership passes); empty before.
    std::vector<PItemIDList> Take();

private:
    void Run(HWND Window, UINT Message, int SortKey);

    TShellFolderPtr FFolder;
    std::vector<PItemIDList> FLists;
    std::atomic<bool> FCancel{false};
    std::atomic<bool> FDone{false};
    std::thread FThread;
};
