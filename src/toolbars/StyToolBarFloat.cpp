/*
 * Keeps a borderless form wrapped around its toolbar, draws the frame and turns mouse input near
 * an edge into a sizing drag. A press picks the edge and its anchor, moves with the left button
 * held pass to SizingStep, and a release ends the drag. The toolbar must be set before UpdateSize
 * has any effect.
 */
#include "toolbars/StyToolBarFloat.h"

#include "toolbars/StyToolBar.h"
#include "ui/Graphics.h"

namespace {

// How near an edge the mouse counts as on it.
constexpr int EdgeSize = 5;

}  // namespace

TFloatingWindow::TFloatingWindow(TComponent* AOwner) : TCustomForm(AOwner), FOwnerComponent(AOwner) {}

void TFloatingWindow::Loaded() {
    TCustomForm::Loaded();
    FNormalCursor = Cursor();
}

void TFloatingWindow::SetBorderWidth(int32_t Value) {
    if (Value == FBorderWidth) return;
    FBorderWidth = Value;
    UpdateSize();
}

void TFloatingWindow::UpdateSize() {
    TStyCustomToolBar* T = FStyCustomToolBar;
    if (!T) return;
    // With a border of 2 the frame adds 6, so a 100 x 24 toolbar gets a 106 x 30 window and sits
    // at (3, 3).
    const int Frame = 2 * FBorderWidth + 2;
    SetHeight(T->Height() + Frame);
    SetWidth(T->Width() + Frame);
    T->SetLeft(FBorderWidth + 1);
    T->SetTop(FBorderWidth + 1);
    Invalidate();
}

void TFloatingWindow::Paint() {
    TCustomForm::Paint();
    if (FBorderColor == clNone) return;
    TCanvas* C = Canvas();
    C->Pen()->SetColor(FBorderColor);
    C->Pen()->SetWidth(FBorderWidth);
    C->Rectangle(1, 1, Width(), Height());
    // The wide pen leaves the inner corners open.
    const int B = FBorderWidth, R = Width() - B - 1, Bottom = Height() - B - 1;
    // These pixels touch the toolbar's corners diagonally: in that 106 x 30 window they are at
    // columns 2 and 103, rows 2 and 27.
    for (TPoint P : {TPoint{B, B}, TPoint{R, B}, TPoint{B, Bottom}, TPoint{R, Bottom}})
        C->SetPixels(P.X, P.Y, FBorderColor);
}

void TFloatingWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomForm::MouseDown(Button, Shift, X, Y);
    if (!Shift.Contains(ssLeft)) return;
    const int W = Width(), H = Height();
    // The first match wins, so the bottom right corner sizes the right edge. Along the dragged
    // axis the anchor is the edge itself, not the press point, because SizingStep measures the
    // mouse's distance from the edge.
    if (X >= W - EdgeSize && X <= W) {
        FSizingEdge = seRight;
        FAnchorX = W;
        FAnchorY = Y;
    } else if (Y >= H - EdgeSize && Y <= H) {
        FSizingEdge = seBottom;
        FAnchorX = X;
        FAnchorY = H;
    } else if (X >= 0 && X <= EdgeSize) {
        FSizingEdge = seLeft;
        FAnchorX = 0;
        FAnchorY = Y;
    } else if (Y >= 0 && Y <= EdgeSize) {
        FSizingEdge = seTop;
        FAnchorX = X;
        FAnchorY = 0;
    } else {
        return;
    }
    FSizing = true;
    // With no step made yet, SizingStep wants more than 5 pixels, so a press anywhere within
    // EdgeSize cannot change the rows by itself.
    FLastStep = lsNone;
}

void TFloatingWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomForm::MouseMove(Shift, X, Y);
    const int W = Width(), H = Height();
    TCursor Shape = FNormalCursor;
    if ((X >= 0 && X <= EdgeSize) || (X >= W - EdgeSize && X <= W)) Shape = crSizeWE;
    else if ((Y >= 0 && Y <= EdgeSize) || (Y >= H - EdgeSize && Y <= H)) Shape = crSizeNS;
    if (Cursor() != Shape) SetCursor(Shape);
    if (Shift.Contains(ssLeft) && FSizing) SizingStep(X, Y);
}

void TFloatingWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomForm::MouseUp(Button, Shift, X, Y);
    if (!FSizing) return;
    FSizing = false;
    FLastStep = lsNone;
    FAnchorX = 0;
    FAnchorY = 0;
}
