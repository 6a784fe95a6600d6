// TCollection and TCollectionItem: an ordered list of items of one class that the collection
// owns and creates. An item knows its collection, its index and an ID that stays the same
// while it lives; changes to an item are reported to the collection's Update, which a derived
// collection overrides to relayout or repaint what the items describe.
#pragma once

#include "ui/Persistent.h"

#include <string>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
public:
    // Appends the item to Collection (which may be null).
    explicit TCollectionItem(TCollection* Collection);
    // Takes the item out of its collection.
    ~TCollectionItem() override;
    const char* ClassName() const override { return "TCollectionItem"; }

    TCollection* Collection() const { return FCollection; }
    // Moves the item to the end of Value (or out of any collection for null).
    void SetCollection(TCollection* Value);
    // The item's position in its collection, -1 without one.
    int Index() const;
    // Moves the item to position Value (clamped to the collection's range).
    void SetIndex(int Value);
    int ID() const { return FID; }
    // The name shown for the item; its class name by default.
    virtual std::string DisplayName() const { return ClassName(); }
    TPersistent* GetOwner() override;

protected:
    // Tells the collection that this item (or, for AllItems, the whole list) changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

// Makes a new item of the collection's item class in Collection.
using TCollectionItemClass = TCollectionItem* (*)(TCollection* Collection);

template <class TItem>
TCollectionItem* NewCollectionItem(TCollection* Collection) {
    return new TItem(Collection);
}

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass ItemClass);
    // Frees the items.
    ~TCollection() override;
    const char* ClassName() const override { return "TCollection"; }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for an index out of range.
    TCollectionItem* Items(int Index) const;
    // Items(Index)->Assign(Value).
    void SetItems(int Index, TCollectionItem* Value);
    TCollectionItemClass ItemClass() const { return FItemClass; }

    // A new item of the item class at the end, or at Index.
    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    // Frees the item at Index.
    void Delete(int Index);
    // Frees every item.
    void Clear();
    // The item with this ID, or null.
    TCollectionItem* FindItemID(int ID) const;

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // From another collection: the same number of items, each assigned from its counterpart.
    void Assign(TPersistent* Source) override;

protected:
    // Item changed, or null when the list or every item changed.
    virtual void Update(TCollectionItem* Item) { (void)Item; }
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {
        (void)Item;
        (void)Action;
    }
    // Reports a change of the whole list unless an update is open.
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(TCollectionItem* Item, int Index);
    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};
