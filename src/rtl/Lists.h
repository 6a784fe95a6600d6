// TList: a list of untyped pointers. Indexes out of range raise EListError
// ("List index out of bounds (%d)").
#pragma once

#include "rtl/Object.h"

#include <functional>
#include <vector>

// Compares two items: negative when Item1 sorts first, 0 when equal, positive otherwise.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    const char* ClassName() const override { return "TList"; }

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Index of the first occurrence of Item, or -1.
    int IndexOf(const void* Item) const;
    // Removes the first occurrence of Item; returns its former index, or -1.
    int Remove(const void* Item);
    // Removes the first occurrence of Item and returns it (nullptr when absent).
    void* Extract(const void* Item);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Sorts with Compare; items that compare equal keep their order.
    void Sort(const TListSortCompare& Compare);
    void Clear();
    // Removes every nullptr item.
    void Pack();

    void* Get(int Index) const;
    void Put(int Index, void* Item);
    void* Items(int Index) const { return Get(Index); }
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Grows with nullptr items or truncates; EListError ("List count out of bounds (%d)") below 0.
    void SetCount(int NewCount);
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    // EListError ("List capacity out of bounds (%d)") below Count.
    void SetCapacity(int NewCapacity);

private:
    void CheckIndex(int Index) const;
    std::vector<void*> FItems;
};
