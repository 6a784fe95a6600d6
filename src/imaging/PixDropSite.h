// What the image control and the image list share for drag and drop between controls: the
// drop target each registers for its window while EnableOLEDragMethod is on, which hands the
// window system's drag events to the control with no exception crossing back, and the firing
// of the controls' OLE drag events.
#pragma once

#include "imaging/PixDragData.h"
#include "imaging/PixMain.h"
#include "platform/win/Window.h"
#include "ui/DragDrop.h"

#include <memory>

// Fires Event (when assigned) with the button and shift state of an OLE key state and the
// screen point Pt in Control's client coordinates.
void PixFireOLEDragEvent(const TWinControl& Control, const TOLEStartDragEvent& Event, DWORD KeyState, TPoint Pt);

// Runs a drag of Data from Control (copy and move allowed) to its end with Running set.
void PixRunOLEDrag(TWinControl& Control, const TDragData& Data, bool& Running);

// The drop target of one control, and the rules both controls answer drags with. TControl
// tells whether it takes drops (OLEAcceptsDrops), whether a drag from it runs
// (FOLEDragRunning) and takes the data of a drop from elsewhere (OLETakeDrop: false refuses
// it, nothing changed).
template <class TControl>
class TPixDropTarget : public TDropTarget {
public:
    explicit TPixDropTarget(TControl* Control) : FControl(Control) {}

    void DragEnter(const TDragData& /*Data*/, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded([&] { Track(KeyState, Pt, Effect, FControl->OnOLEStartDrag); }, Effect);
    }
    void DragOver(DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded([&] { Track(KeyState, Pt, Effect, FControl->OnOLEDragOver); }, Effect);
    }
    void DragLeave() override {}
    // A drop on the control a drag runs from takes nothing but still completes.
    void Drop(const TDragData& Data, DWORD KeyState, TPoint Pt, DWORD& Effect) override {
        Guarded(
            [&] {
                if (!FControl->EnableOLEDragMethod()) {
                    Effect = DROPEFFECT_NONE;
                    return;
                }
                if ((Effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) == 0) return;
                Effect = PixChooseDropEffect(DROPEFFECT_COPY, Effect);
                if (!FControl->FOLEDragRunning && !FControl->OLETakeDrop(Data)) {
                    Effect = DROPEFFECT_NONE;
                    return;
                }
                PixFireOLEDragEvent(*FControl, FControl->OnOLECompleteDrag, KeyState, Pt);
            },
            Effect);
    }

private:
    void Track(DWORD KeyState, TPoint Pt, DWORD& Effect, const TOLEStartDragEvent& Event) {
        Effect = PixChooseDropEffect(FControl->OLEAcceptsDrops() ? DROPEFFECT_COPY : DROPEFFECT_NONE, Effect);
        if (FControl->EnableOLEDragMethod()) PixFireOLEDragEvent(*FControl, Event, KeyState, Pt);
    }
    // An exception goes to the application's report and the drag is refused.
    template <class F>
    static void Guarded(const F& Step, DWORD& Effect) {
        try {
            Step();
        } catch (...) {
            Effect = DROPEFFECT_NONE;
            HandleDispatchException();
        }
    }
    TControl* FControl;
};

// A control's drop target while dragging is on: one per control, registered for its window
// whenever the window exists.
class TPixDropSite {
public:
    explicit TPixDropSite(TWinControl& Control) : FControl(Control) {}
    ~TPixDropSite() { Revoke(); }
    TPixDropSite(const TPixDropSite&) = delete;
    TPixDropSite& operator=(const TPixDropSite&) = delete;

    // On: makes the control's target (when there is none) and registers it; off: revokes and
    // forgets it, so switching on again registers a fresh one.
    template <class TControl>
    void Switch(TControl* Control, bool On) {
        if (!On) return Revoke();
        if (FTarget) return;
        FTarget = std::make_unique<TPixDropTarget<TControl>>(Control);
        WindowCreated();
    }
    // The control's window has just been made: the target (if any) takes its drops.
    void WindowCreated();

private:
    void Revoke();
    TWinControl& FControl;
    std::unique_ptr<TDropTarget> FTarget;
};
