/*
 * Checks how a collection numbers, orders, reports and hands over its items. TRow reports a change
 * of its size through Changed, and TRows turns the resulting Update and Notify calls into short
 * log strings that the tests compare in order. Tests clear the log after their set-up, so that it
 * holds just the calls under test.
 */
#include "ui/Collection.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class TRow : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    const char* ClassName() const override { return "TRow"; }
    // Copies through SetSize, so that assigning to a row reports a change like any other; a source
    // that is not a TRow is left to the base class.
    void Assign(TPersistent* Source) override {
        if (auto* Other = dynamic_cast<TRow*>(Source)) {
            SetSize(Other->Size);
            return;
        }
        TCollectionItem::Assign(Source);
    }
    // Changed(false) reports this item alone, so Update receives the row and not null.
    void SetSize(int Value) {
        Size = Value;
        Changed(false);
    }
    int Size = 0;
};

// Records what the collection reports: "U*" for a whole-list update, "U<id>" for one item,
// "+<id>" added, "-<id>" extracted, "x<id>" deleting.
class TRows : public TCollection {
public:
    TRows() : TCollection(NewCollectionItem<TRow>) {}
    TRow* Row(int Index) const { return static_cast<TRow*>(Items(Index)); }
    std::vector<std::string> Log;

protected:
    void Update(TCollectionItem* Item) override { Log.push_back(Item ? "U" + std::to_string(Item->ID()) : "U*"); }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        const char* Sign = Action == TCollectionNotification::cnAdded        ? "+"
                           : Action == TCollectionNotification::cnExtracting ? "-"
                                                                             : "x";
        Log.push_back(Sign + std::to_string(Item->ID()));
    }
};

std::vector<int> Ids(const TRows& Rows) {
    std::vector<int> Result;
    for (int I = 0; I < Rows.Count(); ++I)
        Result.push_back(Rows.Items(I)->ID());
    return Result;
}

TEST(Collection, ItemsKeepTheirIdsWhileTheListChanges) {
    TRows Rows;
    TCollectionItem* A = Rows.Add();
    Rows.Add();
    // The third item made gets ID 2 although it stands at position 1, hence the order 0, 2, 1.
    TCollectionItem* C = Rows.Insert(1);
    EXPECT_EQ(Ids(Rows), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(C->Index(), 1);
    EXPECT_EQ(C->Collection(), &Rows);
    EXPECT_EQ(C->GetOwner(), &Rows);
    EXPECT_EQ(Rows.FindItemID(2), C);
    EXPECT_EQ(Rows.FindItemID(7), nullptr);
    EXPECT_EQ(A->DisplayName(), "TRow");

    A->SetIndex(5);  // clamped to the end
    EXPECT_EQ(Ids(Rows), (std::vector<int>{2, 1, 0}));
    Rows.Delete(1);
    EXPECT_EQ(Ids(Rows), (std::vector<int>{2, 0}));
    // Freeing an item takes it out of its collection; new items get new IDs.
    delete C;
    EXPECT_EQ(Ids(Rows), (std::vector<int>{0}));
    // IDs are not reused: 0, 1 and 2 have been given out, so the next is 3 even with a single item
    // left.
    EXPECT_EQ(Rows.Add()->ID(), 3);
    EXPECT_THROW(Rows.Items(2), EListError);
    EXPECT_THROW(Rows.Delete(-1), EListError);
}

TEST(Collection, ChangesAreReportedOnceOutsideAnUpdate) {
    TRows Rows;
    Rows.Add();
    Rows.Log.clear();
    Rows.Insert(0);
    EXPECT_EQ(Rows.Log, (std::vector<std::string>{"+1", "U*"}));

    Rows.Log.clear();
    Rows.Row(0)->SetSize(4);
    EXPECT_EQ(Rows.Log, (std::vector<std::string>{"U1"}));

    Rows.Log.clear();
    // Inside an update Notify still comes through at once, but Update is held back. The size
    // change and the deletion together give one "U*" at EndUpdate.
    Rows.BeginUpdate();
    Rows.Row(0)->SetSize(5);
    // Row 0 is the item with ID 1, inserted in front, so position 1 holds ID 0.
    Rows.Delete(1);
    EXPECT_EQ(Rows.Log, (std::vector<std::string>{"x0", "-0"}));
    Rows.EndUpdate();
    EXPECT_EQ(Rows.Log.back(), "U*");
    EXPECT_EQ(Rows.Log.size(), 3u);
}

TEST(Collection, AssignCopiesEveryItemAndMovingChangesCollection) {
    TRows From;
    for (int Size : {3, 7}) static_cast<TRow*>(From.Add())->Size = Size;
    TRows To;
    To.Add();
    To.Log.clear();
    To.Assign(&From);
    ASSERT_EQ(To.Count(), 2);
    EXPECT_EQ(To.Row(0)->Size, 3);
    EXPECT_EQ(To.Row(1)->Size, 7);
    EXPECT_EQ(To.Log.back(), "U*");
    EXPECT_EQ(std::count(To.Log.begin(), To.Log.end(), "U*"), 1);

    TCollectionItem* Moved = From.Items(0);
    Moved->SetCollection(&To);
    EXPECT_EQ(From.Count(), 1);
    EXPECT_EQ(To.Items(2), Moved);
    // Without a collection the item has no owner to free it, so the test deletes it itself.
    Moved->SetCollection(nullptr);
    EXPECT_EQ(Moved->Index(), -1);
    delete Moved;
    EXPECT_EQ(To.Count(), 2);
}

}  // namespace
