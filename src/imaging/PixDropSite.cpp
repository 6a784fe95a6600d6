/*
 * Connects a control to the window system's drag and drop: fires its drag events with decoded key
 * states, runs drags that start from it, and registers or revokes its drop target as its window
 * comes and goes.
 */
#include "imaging/PixDropSite.h"

namespace PixDropSiteImpl {

// The framework's shift state of an OLE key-state value (TPixImage::KeyStateShift, whose bits
// follow the shift-state items' order).
TShiftState ShiftStateOf(int Value) {
    TShiftState S;
    for (TShiftStateItem I : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
        if (Value & (1 << I)) S.Include(I);
    return S;
}

}  // namespace PixDropSiteImpl

void PixFireOLEDragEvent(const TWinControl& Control, const TOLEStartDragEvent& Event, DWORD KeyState, TPoint Pt) {
    if (!Event) return;
    const TPoint Client = Control.ScreenToClient(Pt);
    Event(static_cast<TMouseButton>(TPixImage::KeyStateButton(KeyState)),
          PixDropSiteImpl::ShiftStateOf(TPixImage::KeyStateShift(KeyState)), Client.X, Client.Y);
}

void PixRunOLEDrag(TWinControl& Control, const TDragData& Data, bool& Running) {
    Running = true;
    DWORD Effect = DROPEFFECT_NONE;
    try {
        DoDragDrop(&Control, Data, DROPEFFECT_COPY | DROPEFFECT_MOVE, Effect);
    } catch (...) {
        // A flag left set would make TPixDropTarget::Drop skip OLETakeDrop on every later drop.
        Running = false;
        throw;
    }
    Running = false;
}

void TPixDropSite::WindowCreated() {
    if (FTarget && FControl.HandleAllocated()) RegisterDragDrop(FControl.Handle(), FTarget.get());
}

void TPixDropSite::Revoke() {
    if (!FTarget) return;
    // Registration was given the bare pointer, so it ends before the target is destroyed.
    if (FControl.HandleAllocated()) RevokeDragDrop(FControl.Handle());
    FTarget.reset();
}
