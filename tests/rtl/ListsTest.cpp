/*
 * Exercises TList, a list of untyped pointers, through adding, moving, searching, resizing, index
 * errors and sorting. The items point into static or local arrays that outlive the list, and the
 * list is searched by address, not by the value pointed to. Most checks turn the list into a
 * vector of numbers first, so that a whole order is compared at once.
 */
#include "rtl/Exceptions.h"
#include "rtl/Lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each value equals its own index, so an expected order can be read as plain numbers.
int ListValues[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// A null item shows as -1, a value that ListValues does not hold.
std::vector<int> ListContents(const TList& L) {
    std::vector<int> Result;
    for (int I = 0; I < L.Count(); ++I)
        Result.push_back(L.Get(I) ? *static_cast<int*>(L.Get(I)) : -1);
    return Result;
}

} // namespace

TEST(ListsTest, AddInsertDeleteMoveExchange) {
    TList L;
    EXPECT_EQ(L.Add(&ListValues[1]), 0);
    EXPECT_EQ(L.Add(&ListValues[3]), 1);
    L.Insert(1, &ListValues[2]);
    L.Insert(0, &ListValues[0]);
    // An index equal to the count is allowed and appends.
    L.Insert(4, &ListValues[4]);
    EXPECT_EQ(ListContents(L), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(L.First(), &ListValues[0]);
    EXPECT_EQ(L.Last(), &ListValues[4]);
    L.Delete(2);
    EXPECT_EQ(ListContents(L), (std::vector<int>{0, 1, 3, 4}));
    // The target is the item's index after the move: 0, 1, 3, 4 becomes 1, 3, 4, 0.
    L.Move(0, 3);
    EXPECT_EQ(ListContents(L), (std::vector<int>{1, 3, 4, 0}));
    L.Move(3, 1);
    EXPECT_EQ(ListContents(L), (std::vector<int>{1, 0, 3, 4}));
    L.Exchange(0, 3);
    EXPECT_EQ(ListContents(L), (std::vector<int>{4, 0, 3, 1}));
    L.Put(1, &ListValues[7]);
    EXPECT_EQ(L.Items(1), &ListValues[7]);
}

// Remove takes out the first match only and returns the index it had, or -1. Extract returns the
// pointer itself, or null when it is not in the list.
TEST(ListsTest, SearchRemoveExtract) {
    TList L;
    L.Add(&ListValues[1]);
    L.Add(&ListValues[2]);
    L.Add(&ListValues[1]);
    EXPECT_EQ(L.IndexOf(&ListValues[1]), 0);
    EXPECT_EQ(L.IndexOf(&ListValues[5]), -1);
    EXPECT_EQ(L.Remove(&ListValues[1]), 0);
    EXPECT_EQ(ListContents(L), (std::vector<int>{2, 1}));
    EXPECT_EQ(L.Remove(&ListValues[5]), -1);
    EXPECT_EQ(L.Extract(&ListValues[1]), &ListValues[1]);
    EXPECT_EQ(L.Extract(&ListValues[1]), nullptr);
    EXPECT_EQ(ListContents(L), (std::vector<int>{2}));
}

TEST(ListsTest, CountCapacityPackClear) {
    TList L;
    L.SetCapacity(10);
    EXPECT_GE(L.Capacity(), 10);
    L.Add(&ListValues[1]);
    // Growing the count fills the new places with null, and Pack below takes those out again while
    // keeping the order.
    L.SetCount(3);
    EXPECT_EQ(ListContents(L), (std::vector<int>{1, -1, -1}));
    L.Add(&ListValues[2]);
    L.Pack();
    EXPECT_EQ(ListContents(L), (std::vector<int>{1, 2}));
    L.SetCapacity(2);
    EXPECT_EQ(L.Capacity(), 2);
    // Two items are left, so a capacity of 2 is the smallest accepted.
    EXPECT_THROW(L.SetCapacity(1), EListError);
    EXPECT_THROW(L.SetCount(-1), EListError);
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
}

TEST(ListsTest, IndexErrorsCarryTheIndex) {
    TList L;
    L.Add(&ListValues[0]);
    // Runs one call and returns the text of its error, or "no error" if it raised none.
    const auto Message = [&](auto Action) {
        try {
            Action();
        } catch (const EListError& E) {
            return E.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(Message([&] { L.Get(1); }), "List index out of bounds (1)");
    EXPECT_EQ(Message([&] { L.Delete(-1); }), "List index out of bounds (-1)");
    // With one item Insert accepts 0 and 1, so 2 is the first bad index; Move to 1 fails because
    // the target must be an existing place.
    EXPECT_EQ(Message([&] { L.Insert(2, nullptr); }), "List index out of bounds (2)");
    EXPECT_EQ(Message([&] { L.Exchange(0, 5); }), "List index out of bounds (5)");
    EXPECT_EQ(Message([&] { L.Move(0, 1); }), "List index out of bounds (1)");
    EXPECT_EQ(Message([] { TList().First(); }), "List index out of bounds (0)");
    // Last asks for the count minus one, which is -1 in an empty list.
    EXPECT_EQ(Message([] { TList().Last(); }), "List index out of bounds (-1)");
}

// Tag is the place before sorting. Items with equal keys must keep that order: key 1 gives tags 1
// and 4, key 2 gives 3, key 3 gives 0 and 2.
TEST(ListsTest, SortIsStableWithComparator) {
    struct TPair {
        int Key, Tag;
    };
    TPair Items[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    TList L;
    for (auto& P : Items)
        L.Add(&P);
    L.Sort([](void* A, void* B) { return static_cast<TPair*>(A)->Key - static_cast<TPair*>(B)->Key; });
    std::vector<int> Tags;
    for (int I = 0; I < L.Count(); ++I)
        Tags.push_back(static_cast<TPair*>(L.Get(I))->Tag);
    EXPECT_EQ(Tags, (std::vector<int>{1, 4, 3, 0, 2}));
}
