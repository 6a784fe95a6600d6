/*
 * Keeps a collection's item list and each item's back pointer in step. Items join and leave
 * through InsertItem and RemoveItem, whether by construction, SetCollection or deletion. Changes
 * are reported through the virtual Update, which is held back while FUpdateCount is above zero;
 * the outermost EndUpdate then makes one report for the whole list, even if nothing changed.
 */
#include "ui/Collection.h"

#include "rtl/Exceptions.h"
#include "rtl/Format.h"

#include <algorithm>

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    const auto& Items = FCollection->FItems;
    return static_cast<int>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    if (FCollection && Value != Index()) {
        FCollection->MoveItem(this, Value);
        Changed(true);
    }
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    // The count is never lowered again, so no Update runs during teardown. Each delete shortens
    // the list, because the item's destructor calls RemoveItem.
    ++FUpdateCount;
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
    return FItems[static_cast<size_t>(Index)];
}

void TCollection::SetItems(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() { return FItemClass(this); }

TCollectionItem* TCollection::Insert(int Index) {
    // Holding updates makes the append and the move show up as one change. The catch block closes
    // the update as well, since an unmatched BeginUpdate would silence the collection for good.
    BeginUpdate();
    TCollectionItem* Item = nullptr;
    try {
        Item = FItemClass(this);
        MoveItem(Item, Index);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return Item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* Item = Items(Index);
    // Sent while the item is still whole. The cnExtracting that follows comes from the base
    // destructor, when the derived part of the item is already gone.
    Notify(Item, TCollectionNotification::cnDeleting);
    delete Item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    while (!FItems.empty())
        Delete(Count() - 1);
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* Item : FItems)
        if (Item->FID == ID) return Item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Assign(TPersistent* Source) {
    auto* Other = dynamic_cast<TCollection*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* Item : Other->FItems)
            Add()->Assign(Item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // Numbers count up from 0 in each collection and are not given back on removal. An item that
    // joins another collection gets a new one there.
    Item->FID = FNextID++;
    // For an item joining from its constructor, the derived part is not built yet, so Notify and
    // Update overrides must not rely on it here.
    Notify(Item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, TCollectionNotification::cnExtracting);
    FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* Item, int Index) {
    FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
    // Index is the final position, counted after the removal: moving A to 2 in A, B, C leaves B,
    // C, then inserts at 2 for B, C, A.
    const int At = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + At, Item);
}
