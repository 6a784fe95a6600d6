/*
 * Resizes the control next to the bar as the mouse drags it. MouseDown finds that control and
 * records the starting point and size; FControl being set marks a drag in progress until MouseUp
 * clears it. MouseMove with rsUpdate, or MouseUp with the other styles, gets a limited size from
 * NewSizeFor and hands it to ApplySize, which asks OnCanResize first and reports through OnMoved.
 */
#include "ui/ExtCtrlsSplitter.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"
#include "ui/WinControl.h"

#include <algorithm>

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    FWidth = 3;
    FHeight = 100;
    FCursor = crHSplit;
    SetAlign(alLeft);
}

void TSplitter::SetBeveled(bool Value) {
    FBeveled = Value;
    Invalidate();
}

TControl* TSplitter::FindControl() const {
    if (!FParent || (FAlign != alLeft && FAlign != alRight && FAlign != alTop && FAlign != alBottom)) return nullptr;
    // The control aligned the same way whose edge touches the splitter's near edge.
    for (int I = 0; I < FParent->ControlCount(); ++I) {
        TControl* C = FParent->Controls(I);
        if (C == this || !C->Visible() || C->Align() != FAlign) continue;
        switch (FAlign) {
            case alLeft: if (C->Left() + C->Width() == FLeft) return C; break;
            case alRight: if (C->Left() == FLeft + FWidth) return C; break;
            case alTop: if (C->Top() + C->Height() == FTop) return C; break;
            case alBottom: if (C->Top() == FTop + FHeight) return C; break;
            default: break;
        }
    }
    return nullptr;
}

int TSplitter::NewSizeFor(int X, int Y) const {
    // Screen coordinates are compared because the splitter itself moves during a live resize,
    // which would shift its client coordinates under a still mouse.
    const TPoint P = ClientToScreen({X, Y});
    const TPoint D{P.X - FDownPos.X, P.Y - FDownPos.Y};
    int Size = FStartSize;
    switch (FAlign) {
        case alLeft: Size += D.X; break;
        // A right-aligned control grows as the mouse goes left, hence the minus; a bottom-aligned
        // one likewise grows upwards.
        case alRight: Size -= D.X; break;
        case alTop: Size += D.Y; break;
        case alBottom: Size -= D.Y; break;
        default: break;
    }
    // Neither the resized control nor what remains of the parent gets below MinSize.
    const bool Horz = FAlign == alLeft || FAlign == alRight;
    const int Others = Horz ? FParent->ClientWidth() - FWidth : FParent->ClientHeight() - FHeight;
    int Fixed = 0;
    for (int I = 0; I < FParent->ControlCount(); ++I) {
        TControl* C = FParent->Controls(I);
        if (C == this || C == FControl || !C->Visible()) continue;
        if (Horz && (C->Align() == alLeft || C->Align() == alRight)) Fixed += C->Width();
        if (!Horz && (C->Align() == alTop || C->Align() == alBottom)) Fixed += C->Height();
    }
    // With a client width of 400, a splitter 3 wide, MinSize 30 and no other side-aligned
    // controls, the size stays between 30 and 397-0-30 = 367. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp does not allow.
    return std::clamp(Size, FMinSize, std::max(FMinSize, Others - Fixed - FMinSize));
}

void TSplitter::ApplySize(int NewSize) {
    if (!FControl) return;
    bool Accept = true;
    // The handler gets NewSize by reference, so the value it leaves there is the one applied.
    if (OnCanResize) OnCanResize(this, NewSize, Accept);
    if (!Accept) return;
    if (FAlign == alLeft || FAlign == alRight) FControl->SetWidth(NewSize); else FControl->SetHeight(NewSize);
    if (OnMoved) OnMoved(this);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = FindControl();
    if (!FControl) return;
    FDownPos = ClientToScreen({X, Y});
    FStartSize = FAlign == alLeft || FAlign == alRight ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FControl) return;
    if (FResizeStyle != rsUpdate) return;
    const int Size = NewSizeFor(X, Y);
    // Mouse moves that leave the size as it is do not fire the events.
    if (Size != (FAlign == alLeft || FAlign == alRight ? FControl->Width() : FControl->Height())) ApplySize(Size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    if (FResizeStyle != rsUpdate) ApplySize(NewSizeFor(X, Y));
    FControl = nullptr;
}

void TSplitter::Paint() {
    TCanvas& C = *Canvas();
    TRect R = ClientRect();
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    if (FBeveled) DrawEdge(C.Handle(), &R, BDR_RAISEDINNER, BF_RECT);
}
