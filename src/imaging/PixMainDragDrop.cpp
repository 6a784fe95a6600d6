// TPixImage: dragging the current page to another control and taking a picture dropped on the
// control. The picture travels as its pixels under the program's private format (PixDragData),
// so a drop of anything else, or of a short or damaged block, is refused without a change.
#include "imaging/PixDragData.h"
#include "imaging/PixDropSite.h"

void TPixImage::SetEnableOLEDragMethod(bool Value) {
    FEnableOLEDragMethod = Value;
    if (Value) PixDragFormat();  // registered before the first drop is read
    FDropSite->Switch(this, Value);
}

void TPixImage::StartOLEDrag() {
    const TDragData Data = PixDragData(FBitmap);
    if (!Data.HasFormat(PixDragFormat())) {
        ReportError("Drag and Drop Operation", PIX_FAILURE, false);
        return;
    }
    PixRunOLEDrag(*this, Data, FOLEDragRunning);
}

bool TPixImage::OLEAcceptsDrops() const { return FEnableOLEDragMethod || FDropFilesAllowed; }

bool TPixImage::OLETakeDrop(const TDragData& Data) {
    ProcessingGuard();
    TBitmapHandleRecord Dropped;
    ResetRecord(Dropped);
    // Not a picture of this program: refused, nothing changes.
    if (PixReadDragData(Data, &Dropped) != PIX_SUCCESS) return false;
    // The dropped picture becomes the page as an assignment of the exchange block would make
    // it; the control keeps the pixels.
    const int32_t Code = AssignPage(&Dropped, true);
    if (!FImageAllocated || Code != PIX_SUCCESS) Pix_FreeBitmap(&Dropped);
    if (PixBitmapAllocated(FBitmap)) NotifyChange(pcLoaded);
    ReportError("OCXBitmap", Code, true);
    return true;
}
