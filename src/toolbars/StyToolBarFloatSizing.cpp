// The edge drag of a floating window: each step changes the toolbar's row count by one, so the
// window always fits the toolbar exactly.
#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarFloat.h"

#include <cstdlib>

void TFloatingWindow::SizingStep(int X, int Y) {
    TStyCustomToolBar* T = FStyCustomToolBar;
    if (!T) return;
    const bool AlongX = FSizingEdge == seLeft || FSizingEdge == seRight;
    const int D = AlongX ? X - FAnchorX : Y - FAnchorY;
    const bool Outward = FSizingEdge == seLeft || FSizingEdge == seTop ? D < 0 : D > 0;
    const int Rows = T->FloatingRows();
    // More rows make the toolbar narrower and taller.
    const int Larger = AlongX ? Rows - 1 : Rows + 1, Smaller = AlongX ? Rows + 1 : Rows - 1;
    const int Threshold = FLastStep == lsNone ? 5 : 2;
    if (D != 0 && std::abs(D) > Threshold) {
        if (Outward && FLastStep != lsSmaller) {
            StepTo(Larger, false);
            FLastStep = lsLarger;
            return;
        }
        if (!Outward && FLastStep != lsLarger) {
            StepTo(Smaller, false);
            FLastStep = lsSmaller;
            return;
        }
    }
    if (FLastStep == lsNone) return;
    // The mouse has come back past where the other row count would put the edge.
    const bool WasLarger = FLastStep == lsLarger;
    const int Back = WasLarger ? Smaller : Larger;
    int H = 0, W = 0;
    if (!T->GetFloatingSizeForRows(Back, H, W)) return;
    const int B2 = 2 * FBorderWidth;
    bool Reached = false;
    switch (FSizingEdge) {
        case seLeft: Reached = WasLarger ? X >= Width() - B2 - W : X <= Width() - B2 - W; break;
        case seRight: Reached = WasLarger ? X <= B2 + W : X >= B2 + W; break;
        case seTop: Reached = WasLarger ? Y >= Height() - B2 - 2 - H : Y <= Height() - B2 - H; break;
        case seBottom: Reached = WasLarger ? Y <= H + B2 + 2 : Y >= B2 + H; break;
    }
    if (Reached) StepTo(Back, AlongX);
}

void TFloatingWindow::StepTo(int Rows, bool Repaint) {
    TStyCustomToolBar* T = FStyCustomToolBar;
    const int OldRows = T->FloatingRows(), OldWidth = Width(), OldHeight = Height();
    T->SetFloatingRows(Rows);
    switch (FSizingEdge) {
        case seLeft:
            SetLeft(Left() + OldWidth - Width());
            FAnchorX = 0;
            break;
        case seTop:
            SetTop(Top() + OldHeight - Height());
            FAnchorY = 0;
            break;
        case seRight: FAnchorX = Width(); break;
        case seBottom: FAnchorY = Height(); break;
    }
    if (Repaint || T->FloatingRows() != OldRows) Invalidate();
}
