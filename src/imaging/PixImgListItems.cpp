// TPixImgList: the items (insert, remove, clear, sort, selection queries) and the item accessor.
#include "imaging/PixImgList.h"

#include "platform/win/WindowSurface.h"
#include "rtl/Format.h"

#include <QString>

#include <algorithm>

int32_t TPixImgList::Clear() {
    // The pixels are released through the records, so this must come before the entries are
    // dropped.
    for (TEntry& E : FItems) Pix_FreeBitmap(&E.Bitmap);
    FItems.clear();
    FCurrent = FAnchor = -1;
    FScrollPos = 0;
    Relayout();
    Invalidate();
    return ReportError("Clear", PIX_SUCCESS);
}

// Stores its own copy of the pixels, so the caller still owns Bitmap and must free it. The entry
// joins the list only after the copy succeeded; a failure leaves the list unchanged.
int32_t TPixImgList::Insert(const TBitmapHandleRecord* Bitmap, const std::string& Caption, void* Data) {
    if (!Bitmap || !PixBitmapAllocated(*Bitmap)) return ReportError("Insert", PIX_ERROR_INV_BITMAP);
    TEntry E;
    E.Bitmap = TBitmapHandleRecord{};
    const int32_t Code = Pix_CopyBitmap(&E.Bitmap, Bitmap, PIX_BITMAP_RECORD_SIZE);
    if (Code != PIX_SUCCESS) return ReportError("Insert", Code);
    E.Caption = Caption;
    E.Data = Data;
    FItems.push_back(std::move(E));
    // Only the extent changes: the new cell paints when it shows (IndexMessage asks for it).
    FGrid.Count = static_cast<int32_t>(FItems.size());
    // A full Relayout is not needed: one more item can only raise MaxPos, so the scroll position
    // stays valid.
    UpdateScrollBar();
    return ReportError("Insert", PIX_SUCCESS);
}

int32_t TPixImgList::Remove(int32_t Index) {
    if (!ValidIndex(Index)) return ReportInvalid("Remove");
    Pix_FreeBitmap(&FItems[Index].Bitmap);
    FItems.erase(FItems.begin() + Index);
    for (int32_t* I : {&FCurrent, &FAnchor})
        if (*I >= static_cast<int32_t>(FItems.size()) || *I == Index) *I = -1;
        else if (*I > Index) --*I;
    // With fewer items the content may be shorter; this pulls the scroll position back into range.
    Relayout();
    Invalidate();
    return ReportError("Remove", PIX_SUCCESS);
}

int32_t TPixImgList::Sort(bool Ascending) {
    // Equal captions compare false in both directions, as the sort requires, and so keep their
    // present order whether ascending or descending. Case is ignored.
    std::stable_sort(FItems.begin(), FItems.end(), [Ascending](const TEntry& A, const TEntry& B) {
        const int Order = QString::fromStdString(A.Caption).compare(QString::fromStdString(B.Caption), Qt::CaseInsensitive);
        return Ascending ? Order < 0 : Order > 0;
    });
    // Items have changed places, so the stored positions would point at others. The selection
    // marks travel with their entries.
    FCurrent = FAnchor = -1;
    Invalidate();
    return ReportError("Sort", PIX_SUCCESS);
}

int32_t TPixImgList::Count() {
    // Asking for the count also resets the last error, so read LastError before calling this;
    // SelectedCount leaves it alone.
    FLastError = PIX_SUCCESS;
    return static_cast<int32_t>(FItems.size());
}

int32_t TPixImgList::SelectedCount() {
    return static_cast<int32_t>(std::count_if(FItems.begin(), FItems.end(), [](const TEntry& E) { return E.Selected; }));
}

int32_t TPixImgList::IndexMessage(int32_t Index) {
    FLastError = PIX_SUCCESS;
    if (!ValidIndex(Index)) return PIX_ERROR_INV_PARAMETER;
    if (HandleAllocated()) {
        const TRect Cell = ItemBackRect(Index);
        // No background erase is requested, because Paint fills the clip area itself.
        InvalidateRect(Handle(), &Cell, false);
    }
    return PIX_SUCCESS;
}

TPixImageListItem* TPixImgList::Item(int32_t Index) {
    if (!ValidIndex(Index)) {
        FLastError = PIX_FAILURE;
        throw ERangeError(Format("%s \nItem[]: Index out of range.", {Name()}));
    }
    // One accessor serves the whole list: the next Item or SelectedItems call moves the object
    // returned here to another index, so callers should not keep it.
    FItem->SetIndex(Index);
    return FItem.get();
}

// Index counts the selected items only: with items 2, 5 and 7 selected, index 1 gives item 5.
// Unlike Item, a bad index is reported and yields null.
TPixImageListItem* TPixImgList::SelectedItems(int32_t Index) {
    const int32_t N = SelectedCount();
    if (N > 0 && Index >= 0 && Index < N)
        for (int32_t I = 0, Seen = 0; I < static_cast<int32_t>(FItems.size()); ++I)
            if (FItems[I].Selected && Seen++ == Index) {
                FItem->SetIndex(I);
                FLastError = PIX_SUCCESS;
                return FItem.get();
            }
    ReportInvalid("SelectedItems");
    return nullptr;
}

// ---- The item accessor -----------------------------------------------------------------------

const TBitmapHandleRecord* TPixImageListItem::Bitmap() const {
    // The index is checked again at each access, since the list may have shrunk after the accessor
    // was set. The pointer returned leads into the item list, so inserting, removing or sorting
    // can leave it stale.
    if (!FOwner->ValidIndex(FIndex)) return nullptr;
    const TBitmapHandleRecord& B = FOwner->FItems[FIndex].Bitmap;
    return PixBitmapAllocated(B) ? &B : nullptr;
}

// Refreshes the accessor's own copy while the index is valid; afterwards the last known caption is
// still returned. Data and Selected work the same way.
std::string TPixImageListItem::Text() {
    if (FOwner->ValidIndex(FIndex)) FText = FOwner->FItems[FIndex].Caption;
    return FText;
}

void TPixImageListItem::SetText(const std::string& Value) {
    FText = Value;
    if (!FOwner->ValidIndex(FIndex)) {
        FOwner->ReportInvalid("Item");
        return;
    }
    FOwner->FItems[FIndex].Caption = Value;
    // The caption is part of the cell, so it must be painted again; SetData has nothing visible to
    // update.
    FOwner->IndexMessage(FIndex);
    FOwner->ReportError("Item", PIX_SUCCESS);
}

void* TPixImageListItem::Data() {
    if (FOwner->ValidIndex(FIndex)) FData = FOwner->FItems[FIndex].Data;
    return FData;
}

void TPixImageListItem::SetData(void* Value) {
    FData = Value;
    if (!FOwner->ValidIndex(FIndex)) {
        FOwner->ReportInvalid("Item");
        return;
    }
    FOwner->FItems[FIndex].Data = Value;
    FOwner->ReportError("Item", PIX_SUCCESS);
}

bool TPixImageListItem::Selected() {
    if (FOwner->ValidIndex(FIndex)) FSelected = FOwner->FItems[FIndex].Selected;
    return FSelected;
}
