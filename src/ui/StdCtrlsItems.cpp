/*
 * Keeps the strings, object pointers and selection flags behind a list or combo box in one vector
 * and tells the host control when the shown rows change. Such a change is made in FItems first and
 * reported through TItemsHost afterwards, so the host can read the new state during the call.
 * Object and selection changes are stored without a report.
 */
#include "ui/StdCtrlsItems.h"

#include "rtl/SysUtils.h"

#include <algorithm>

// Limit is inclusive: access passes Count() - 1, insertion passes Count() so that appending is
// allowed. In an empty list the access limit is -1, so even index 0 throws.
void TControlItems::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index > Limit) throw EStringListError(SListIndexError, {Index});
}

std::string TControlItems::Get(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FItems[static_cast<size_t>(Index)].Text;
}

void TControlItems::Put(int Index, const std::string& S) {
    CheckIndex(Index, Count() - 1);
    FItems[static_cast<size_t>(Index)].Text = S;
    FHost.ItemChanged(Index);
}

void* TControlItems::GetObject(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FItems[static_cast<size_t>(Index)].Object;
}

void TControlItems::PutObject(int Index, void* AObject) {
    CheckIndex(Index, Count() - 1);
    FItems[static_cast<size_t>(Index)].Object = AObject;
}

void TControlItems::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TControlItems::InsertObject(int Index, const std::string& S, void* AObject) {
    CheckIndex(Index, Count());
    FItems.insert(FItems.begin() + Index, TItem{S, AObject, false});
    FHost.ItemInserted(Index);
}

int TControlItems::AddObject(const std::string& S, void* AObject) {
    int Index = Count();
    // The binary search needs the items in order. Adding "Bee" to "Ant", "Bee", "Bee", "Cat" gives
    // index 3, behind its equals.
    if (FSorted) {
        // After the last item that does not sort after S.
        auto It = std::upper_bound(FItems.begin(), FItems.end(), S,
                                   [this](const std::string& V, const TItem& I) { return CompareStrings(V, I.Text) < 0; });
        Index = static_cast<int>(It - FItems.begin());
    }
    InsertObject(Index, S, AObject);
    return Index;
}

void TControlItems::Delete(int Index) {
    CheckIndex(Index, Count() - 1);
    FItems.erase(FItems.begin() + Index);
    FHost.ItemDeleted(Index);
}

void TControlItems::Clear() {
    if (FItems.empty()) return;
    FItems.clear();
    FHost.ItemsReset();
}

// NewIndex counts positions after the removal: Move(0, 2) turns A, B, C, D into B, C, A, D. The
// item is copied first because erase destroys it.
void TControlItems::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex, Count() - 1);
    CheckIndex(NewIndex, Count() - 1);
    const TItem Item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, Item);
    FHost.ItemsReset();
}

void TControlItems::Exchange(int Index1, int Index2) {
    CheckIndex(Index1, Count() - 1);
    CheckIndex(Index2, Count() - 1);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    FHost.ItemChanged(Index1);
    FHost.ItemChanged(Index2);
}

void TControlItems::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    if (!Value) return;
    // Whole items are sorted, so object and selection flag travel with the text and the host can
    // find the selected item again in ItemsReset.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItem& A, const TItem& B) { return CompareStrings(A.Text, B.Text) < 0; });
    FHost.ItemsReset();
}

bool TControlItems::ItemSelected(int Index) const {
    CheckIndex(Index, Count() - 1);
    return FItems[static_cast<size_t>(Index)].Selected;
}

void TControlItems::SetItemSelected(int Index, bool Value) {
    CheckIndex(Index, Count() - 1);
    FItems[static_cast<size_t>(Index)].Selected = Value;
}

void TControlItems::SetUpdateState(bool Updating) { FHost.ItemsUpdating(Updating); }
