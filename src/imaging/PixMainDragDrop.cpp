// TPixImage: dragging the current page to another control and taking a picture dropped on the
// control. The picture travels as its pixels under the program's private format (PixDragData),
// so a drop of anything else, or of a short or damaged block, is refused without a change.
#include "imaging/PixDragData.h"
#include "imaging/PixMain.h"

#include "platform/win/Window.h"
#include "ui/DragDrop.h"

namespace PixMainDragDropImpl {

// The framework's shift state of an OLE key-state value (TPixImage::KeyStateShift, whose bits
// follow the shift-state items' order).
TShiftState ShiftStateOf(int Value) {
    TShiftState S;
    for (TShiftStateItem I : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
        if (Value & (1 << I)) S.Include(I);
    return S;
}

}  // namespace PixMainDragDropImpl

class TPixImage::TDropTarget : public ::TDropTarget {
public:
    explicit TDropTarget(TPixImage* Control) : FControl(Control) {}

    void DragEnter(const TDragData& /*Data*/, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded([&] { FControl->OLEDragTrack(KeyState, Pt, Effect, FControl->OnOLEStartDrag); }, Effect);
    }
    void DragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded([&] { FControl->OLEDragTrack(KeyState, Pt, Effect, FControl->OnOLEDragOver); }, Effect);
    }
    void DragLeave() override {}
    void Drop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded([&] { FControl->OLEDrop(Data, KeyState, Pt, Effect); }, Effect);
    }

private:
    // The window system's drag events must not see an exception: it goes to the application's
    // report and the drag is refused.
    template <class F>
    static void Guarded(const F& Step, DWORD& Effect) {
        try {
            Step();
        } catch (...) {
            Effect = DROPEFFECT_NONE;
            HandleDispatchException();
        }
    }
    TPixImage* FControl;
};

void TPixImage::SetEnableOLEDragMethod(bool Value) {
    FEnableOLEDragMethod = Value;
    if (Value) {
        PixDragFormat();  // registered before the first drop is read
        if (!FDropTarget) {
            FDropTarget = new TDropTarget(this);
            if (HandleAllocated()) RegisterDragDrop(Handle(), FDropTarget);
        }
    } else {
        RevokeDropTarget();
    }
}

void TPixImage::RevokeDropTarget() {
    if (!FDropTarget) return;
    if (HandleAllocated()) RevokeDragDrop(Handle());
    delete FDropTarget;
    FDropTarget = nullptr;
}

void TPixImage::RegisterDropTarget() {
    if (FDropTarget) RegisterDragDrop(Handle(), FDropTarget);
}

void TPixImage::StartOLEDrag() {
    const TDragData Data = PixDragData(FBitmap);
    if (!Data.HasFormat(PixDragFormat())) {
        ReportError("Drag and Drop Operation", PIX_FAILURE, false);
        return;
    }
    FOLEDragRunning = true;
    DWORD Effect = DROPEFFECT_NONE;
    try {
        DoDragDrop(this, Data, DROPEFFECT_COPY | DROPEFFECT_MOVE, Effect);
    } catch (...) {
        FOLEDragRunning = false;
        throw;
    }
    FOLEDragRunning = false;
}

void TPixImage::OLEDragTrack(DWORD KeyState, TPoint Pt, DWORD& Effect, const TOLEStartDragEvent& Event) {
    const bool Accepts = FEnableOLEDragMethod || FDropFilesAllowed;
    Effect = PixChooseDropEffect(Accepts ? DROPEFFECT_COPY : DROPEFFECT_NONE, Effect);
    if (FEnableOLEDragMethod) FireOLEDragEvent(Event, KeyState, Pt);
}

void TPixImage::FireOLEDragEvent(const TOLEStartDragEvent& Event, DWORD KeyState, TPoint Pt) {
    if (!Event) return;
    const TPoint Client = ScreenToClient(Pt);
    Event(static_cast<TMouseButton>(KeyStateButton(KeyState)),
          PixMainDragDropImpl::ShiftStateOf(KeyStateShift(KeyState)), Client.X, Client.Y);
}

void TPixImage::OLEDrop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) {
    if (!FEnableOLEDragMethod) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    if ((Effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0) return;
    Effect = PixChooseDropEffect(DROPEFFECT_COPY, Effect);
    if (!FOLEDragRunning) {
        ProcessingGuard();
        TBitmapHandleRecord Dropped;
        ResetRecord(Dropped);
        if (PixReadDragData(Data, &Dropped) != PIX_SUCCESS) {
            // Not a picture of this program: the drop is refused and nothing changes.
            Effect = DROPEFFECT_NONE;
            return;
        }
        // The dropped picture becomes the page as an assignment of the exchange block would
        // make it; the control keeps the pixels.
        const int32_t Code = AssignPage(&Dropped, true);
        if (!FImageAllocated || Code != PIX_SUCCESS) Pix_FreeBitmap(&Dropped);
        if (PixBitmapAllocated(FBitmap)) NotifyChange(pcLoaded);
        ReportError("OCXBitmap", Code, true);
    }
    FireOLEDragEvent(OnOLECompleteDrag, KeyState, Pt);
}
