// TPixImgList: dragging the last selected item to another list and appending items dropped
// from one. The item travels under the program's private list-item format (PixDragData); its
// user data only within the drag that made it. Anything else dropped is refused.
#include "imaging/PixDragData.h"
#include "imaging/PixDropSite.h"
#include "imaging/PixImgList.h"

void TPixImgList::SetEnableOLEDragMethod(bool Value) {
    FEnableOLEDragMethod = Value;
    if (Value) PixListItemDragFormat();  // registered before the first drop is read
    FDropSite->Switch(this, Value);
}

void TPixImgList::MouseMove(TShiftState Shift, int X, int Y) {
    if (FEnableOLEDragMethod && Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !FItems.empty() &&
        SelectedCount() > 0 && FAllowSelection == 1) {
        StartOLEDrag();
        return;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TPixImgList::StartOLEDrag() {
    const TEntry* Dragged = nullptr;
    for (const TEntry& E : FItems)
        if (E.Selected) Dragged = &E;
    if (!Dragged) return;
    const TDragData Data = PixListItemDragData(Dragged->Bitmap, Dragged->Caption, Dragged->Data);
    if (!Data.HasFormat(PixListItemDragFormat())) {
        ReportError("Seleted Item Bitmap", PIX_FAILURE);
        return;
    }
    {
        // The item's user data is forgotten when the drag ends, however it ends.
        struct TEndOnExit {
            ~TEndOnExit() { PixEndListItemDrag(); }
        } End;
        PixRunOLEDrag(*this, Data, FOLEDragRunning);
    }
    ReportError("Seleted Item Bitmap", PIX_SUCCESS);
}

bool TPixImgList::OLEAcceptsDrops() const { return FEnableOLEDragMethod; }

bool TPixImgList::OLETakeDrop(const TDragData& Data) {
    TBitmapHandleRecord Dropped{};
    std::string Caption;
    void* UserData = nullptr;
    // Not an item of this program's lists: refused, nothing changes.
    if (PixReadListItemDragData(Data, &Dropped, Caption, UserData) != PIX_SUCCESS) return false;
    // The list keeps a copy: the dropped bitmap goes, even when the insert raises.
    struct TFreeOnExit {
        TBitmapHandleRecord& Bitmap;
        ~TFreeOnExit() { Pix_FreeBitmap(&Bitmap); }
    } Free{Dropped};
    const int32_t Code = Insert(&Dropped, Caption, UserData);
    if (Code == PIX_SUCCESS) IndexMessage(Count() - 1);
    ReportError("Seleted Item Bitmap", Code);
    return true;
}
