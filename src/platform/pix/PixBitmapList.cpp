/*
 * Keeps lists of bitmap records in one process-wide map from id to vector, guarded by a single
 * mutex. Callers hold only the id, so each call that takes one looks its list up again, and an
 * unknown id gives PIX_ERROR_INV_PARAMETER. Records go in and out as plain struct copies; the
 * pictures themselves are duplicated only when items are copied from list to list. Where list
 * items are freed, the map is first brought up to date under the lock and the freeing follows once
 * the lock is released.
 */
#include "platform/pix/PixBitmapList.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStorage.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace PixBitmapListImpl {

std::mutex& Lock() {
    static std::mutex M;
    return M;
}
// Reach the map only while holding Lock(). A pointer to one list's vector survives the adding of
// other lists and ends when that list is erased.
std::unordered_map<uint32_t, std::vector<TBitmapHandleRecord>>& Lists() {
    static std::unordered_map<uint32_t, std::vector<TBitmapHandleRecord>> Map;
    return Map;
}
uint32_t NextId = 0;

// The caller must hold Lock() and keep it while using the result, because another thread may
// destroy the list as soon as the lock is free.
std::vector<TBitmapHandleRecord>* Find(HBITMAPLIST List) {
    auto It = Lists().find(List);
    return It == Lists().end() ? nullptr : &It->second;
}

}  // namespace PixBitmapListImpl


int32_t Pix_CreateBitmapList(HBITMAPLIST* List) {
    if (!List) return PIX_ERROR_INV_PARAMETER;
    std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
    uint32_t Id;
    // The counter wraps from 0xFFFFFFFF to 0, so 0 is skipped and never issued, and so are ids
    // still in use.
    do {
        Id = ++PixBitmapListImpl::NextId;
    } while (Id == 0 || PixBitmapListImpl::Lists().count(Id));
    PixBitmapListImpl::Lists().emplace(Id, std::vector<TBitmapHandleRecord>{});
    *List = Id;
    return PIX_SUCCESS;
}

int32_t Pix_DestroyBitmapList(HBITMAPLIST List) {
    std::vector<TBitmapHandleRecord> Items;
    {
        std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
        auto It = PixBitmapListImpl::Lists().find(List);
        if (It == PixBitmapListImpl::Lists().end()) return PIX_ERROR_INV_PARAMETER;
        Items = std::move(It->second);
        PixBitmapListImpl::Lists().erase(It);
    }
    for (auto& Item : Items) Pix_FreeBitmap(&Item);
    return PIX_SUCCESS;
}

int32_t Pix_GetBitmapListCount(HBITMAPLIST List, uint32_t* Count) {
    std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
    auto* L = PixBitmapListImpl::Find(List);
    if (!L || !Count) return PIX_ERROR_INV_PARAMETER;
    *Count = static_cast<uint32_t>(L->size());
    return PIX_SUCCESS;
}

// Hands out a copy of the record, so a change to its fields reaches the list only through
// Pix_SetBitmapListItem.
int32_t Pix_GetBitmapListItem(HBITMAPLIST List, int32_t Index, TBitmapHandleRecord* Bitmap, uint32_t StructSize) {
    std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
    auto* L = PixBitmapListImpl::Find(List);
    if (!L || !Bitmap || StructSize != PIX_BITMAP_RECORD_SIZE) return PIX_ERROR_INV_PARAMETER;
    if (Index < 0 || static_cast<size_t>(Index) >= L->size()) return PIX_ERROR_INV_PARAMETER;
    *Bitmap = (*L)[static_cast<size_t>(Index)];
    return PIX_SUCCESS;
}

int32_t Pix_SetBitmapListItem(HBITMAPLIST List, int32_t Index, const TBitmapHandleRecord* Bitmap) {
    uint32_t OldData = 0, OldRegion = 0;
    {
        std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
        auto* L = PixBitmapListImpl::Find(List);
        if (!L || !Bitmap) return PIX_ERROR_INV_PARAMETER;
        if (Index < 0 || static_cast<size_t>(Index) >= L->size()) return PIX_ERROR_INV_PARAMETER;
        TBitmapHandleRecord& Item = (*L)[static_cast<size_t>(Index)];
        // Only ids that change are kept for freeing. For an item with Data 7, a handle with Data 9
        // frees 7; a handle still naming 7 leaves OldData at 0.
        if (Item.Data != Bitmap->Data) OldData = Item.Data;
        if (Item.Region != Bitmap->Region) OldRegion = Item.Region;
        Item = *Bitmap;
    }
    PixFreeStorageId(OldData);
    PixFreeRegionId(OldRegion);
    return PIX_SUCCESS;
}

int32_t Pix_InsertBitmapListItem(HBITMAPLIST List, int32_t Index, const TBitmapHandleRecord* Bitmap) {
    std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
    auto* L = PixBitmapListImpl::Find(List);
    if (!L || !Bitmap) return PIX_ERROR_INV_PARAMETER;
    // The list will free its items later, so it takes only records flagged as allocated that name
    // some storage.
    if (!((Bitmap->Flags & PIX_BITMAP_ALLOCATED) && Bitmap->Data)) return PIX_ERROR_INV_BITMAP;
    if (Index == -1) Index = static_cast<int32_t>(L->size());
    // Unlike in get, set and remove, an Index equal to the count is valid: with 3 items, 0 to 3
    // pass and 4 fails.
    if (Index < 0 || static_cast<size_t>(Index) > L->size()) return PIX_ERROR_INV_PARAMETER;
    L->insert(L->begin() + Index, *Bitmap);
    return PIX_SUCCESS;
}

int32_t Pix_RemoveBitmapListItem(HBITMAPLIST List, int32_t Index, TBitmapHandleRecord* Bitmap) {
    std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
    auto* L = PixBitmapListImpl::Find(List);
    if (!L || !Bitmap) return PIX_ERROR_INV_PARAMETER;
    if (Index < 0 || static_cast<size_t>(Index) >= L->size()) return PIX_ERROR_INV_PARAMETER;
    *Bitmap = (*L)[static_cast<size_t>(Index)];
    // Erased without freeing, since the record copied out now carries the ownership.
    L->erase(L->begin() + Index);
    return PIX_SUCCESS;
}

int32_t Pix_DeleteBitmapListItems(HBITMAPLIST List, int32_t Index, int32_t Count) {
    std::vector<TBitmapHandleRecord> Victims;
    {
        std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
        auto* L = PixBitmapListImpl::Find(List);
        // Both values are widened before they are added, so the sum cannot overflow int32_t. With
        // 5 items and Index 3, Count 2 passes, Count 3 fails and Count 0 deletes nothing.
        if (!L || Index < 0 || Count < 0 || static_cast<size_t>(Index) + static_cast<size_t>(Count) > L->size())
            return PIX_ERROR_INV_PARAMETER;
        Victims.assign(L->begin() + Index, L->begin() + Index + Count);
        L->erase(L->begin() + Index, L->begin() + Index + Count);
    }
    for (auto& V : Victims) Pix_FreeBitmap(&V);
    return PIX_SUCCESS;
}

int32_t Pix_CopyBitmapListItems(HBITMAPLIST Dest, HBITMAPLIST Source, int32_t Index, int32_t Count) {
    std::vector<TBitmapHandleRecord> Items;
    {
        std::lock_guard<std::mutex> G(PixBitmapListImpl::Lock());
        auto* S = PixBitmapListImpl::Find(Source);
        if (!S || !PixBitmapListImpl::Find(Dest) || Index < 0 || static_cast<size_t>(Index) > S->size()) return PIX_ERROR_INV_PARAMETER;
        // Any negative Count means the rest of the list: 5 items from Index 2 give N = 3.
        size_t N = Count < 0 ? S->size() - static_cast<size_t>(Index) : static_cast<size_t>(Count);
        if (static_cast<size_t>(Index) + N > S->size()) return PIX_ERROR_INV_PARAMETER;
        Items.assign(S->begin() + Index, S->begin() + Index + static_cast<std::ptrdiff_t>(N));
    }
    // Works from the snapshot without the lock, because Pix_InsertBitmapListItem takes the same
    // non-recursive mutex. The snapshot also lets Dest equal Source without copying the new items
    // again. On failure, items already appended stay in Dest.
    for (const auto& Item : Items) {
        TBitmapHandleRecord Copy;
        int32_t Code = Pix_CopyBitmap(&Copy, &Item, PIX_BITMAP_RECORD_SIZE);
        if (Code != PIX_SUCCESS) return Code;
        Code = Pix_InsertBitmapListItem(Dest, -1, &Copy);
        if (Code != PIX_SUCCESS) {
            // The list did not take the copy over, so it is still owned here.
            Pix_FreeBitmap(&Copy);
            return Code;
        }
    }
    return PIX_SUCCESS;
}
