/*
 * Keeps untyped pointers in one vector, shifting the later items on each insertion or removal. The
 * pointers are neither dereferenced nor freed here, so whoever owns the items releases them.
 * Indexes are checked before the vector changes, so a call that throws EListError leaves the list
 * as it was.
 */
#include "rtl/Lists.h"

#include "rtl/Exceptions.h"

#include <algorithm>

void TList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
}

int TList::Add(void* Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
    // Index may equal Count, which appends; CheckIndex would reject that.
    if (Index < 0 || Index > Count()) throw EListError(Format(SListIndexError, {Index}));
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

int TList::IndexOf(const void* Item) const {
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

int TList::Remove(const void* Item) {
    const int Index = IndexOf(Item);
    if (Index >= 0) FItems.erase(FItems.begin() + Index);
    return Index;
}

void* TList::Extract(const void* Item) {
    const int Index = IndexOf(Item);
    if (Index < 0) return nullptr;
    // Item may itself be null, so a null result does not prove that nothing was removed.
    void* Result = FItems[Index];
    FItems.erase(FItems.begin() + Index);
    return Result;
}

void TList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[Index1], FItems[Index2]);
}

void TList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* Item = FItems[CurIndex];
    FItems.erase(FItems.begin() + CurIndex);
    // NewIndex counts after the removal: moving 0 to 2 in A B C gives B C A.
    FItems.insert(FItems.begin() + NewIndex, Item);
}

void TList::Sort(const TListSortCompare& Compare) {
    // Compare must order the items consistently, as std::stable_sort requires.
    std::stable_sort(FItems.begin(), FItems.end(), [&](void* A, void* B) { return Compare(A, B) < 0; });
}

void TList::Clear() {
    FItems.clear();
    FItems.shrink_to_fit();
}

void TList::Pack() {
    std::erase(FItems, nullptr);
}

void* TList::Get(int Index) const {
    CheckIndex(Index);
    return FItems[Index];
}

void TList::Put(int Index, void* Item) {
    CheckIndex(Index);
    FItems[Index] = Item;
}

void TList::SetCount(int NewCount) {
    if (NewCount < 0) throw EListError(Format(SListCountError, {NewCount}));
    FItems.resize(NewCount, nullptr);
}

void TList::SetCapacity(int NewCapacity) {
    if (NewCapacity < Count()) throw EListError(Format(SListCapacityError, {NewCapacity}));
    if (NewCapacity > Capacity()) {
        FItems.reserve(NewCapacity);
    } else if (NewCapacity < Capacity()) {
        // reserve never shrinks a vector, so the items are copied into a smaller one that is
        // swapped in.
        std::vector<void*> Items;
        Items.reserve(NewCapacity);
        Items.assign(FItems.begin(), FItems.end());
        FItems.swap(Items);
    }
}
