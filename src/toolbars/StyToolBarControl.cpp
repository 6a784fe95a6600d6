/*
 * Ties a windowless control to its toolbar and draws the separator. Moving a control goes through
 * both sides: SetStyToolBar changes the parent, but FStyToolBar itself is written by the toolbar's
 * insert and remove methods. The toolbar also sets the dock position, which decides through
 * IsHorizontal how the separator measures and paints itself.
 */
#include "toolbars/StyToolBarControl.h"

#include "toolbars/StyToolBar.h"
#include "toolbars/StyToolBarDraw.h"
#include "ui/Graphics.h"

// ---- TStyCustomToolBarControl ----

TStyCustomToolBarControl::TStyCustomToolBarControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TStyCustomToolBarControl::SetStyToolBar(TStyCustomToolBar* Value) {
    if (Value == FStyToolBar) return;
    if (FStyToolBar) FStyToolBar->RemoveToolBarControl(this);
    SetParent(Value);
    if (Value) {
        // InsertToolBarControl sets FStyToolBar. It looks the control up first, so a control that
        // the change of parent has already listed is not listed twice.
        Value->InsertToolBarControl(this);
        if (!FStyToolBar) throw Exception("StyToolBar not set");
    }
}

void TStyCustomToolBarControl::SetPosition(TDockAlign Value) {
    if (Value == FPosition) return;
    // Stored before AdjustSize, which reads the new direction through IsHorizontal.
    FPosition = Value;
    AdjustSize();
    Invalidate();
}

// ---- TStyToolBarSeparator ----

TStyToolBarSeparator::TStyToolBarSeparator(TComponent* AOwner) : TStyCustomToolBarControl(AOwner) {
    SetAutoSize(true);
    SetLineColor(clBtnShadow);
    SetSeparatorStyle(ssOffice2003);
    SetBounds(0, 0, 10, 22);
}

void TStyToolBarSeparator::SetSeparatorStyle(TStySeparatorStyle Value) {
    if (Value == FSeparatorStyle) return;
    FSeparatorStyle = Value;
    Invalidate();
}

void TStyToolBarSeparator::SetLineColor(TColor Value) {
    if (Value == FLineColor) return;
    FLineColor = Value;
    Invalidate();
}

void TStyToolBarSeparator::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TStyToolBarSeparator*>(Source)) {
        SetSeparatorStyle(S->FSeparatorStyle);
        SetLineColor(S->FLineColor);
        return;
    }
    TStyCustomToolBarControl::Assign(Source);
}

void TStyToolBarSeparator::AdjustSize() {
    if (!AutoSize()) return;
    // On a toolbar 26 high the separator becomes 10 by 22. Off any toolbar there is no thickness
    // to follow, so that dimension stays as it is.
    if (IsHorizontal())
        SetBounds(Left(), Top(), 10, FStyToolBar ? FStyToolBar->Height() - 4 : Height());
    else
        SetBounds(Left(), Top(), FStyToolBar ? FStyToolBar->Width() - 4 : Width(), 10);
}

void TStyToolBarSeparator::Paint() {
    // A blank separator draws nothing but still takes up its space.
    if (FSeparatorStyle == ssBlank) return;
    const TRect R = ClientRect();
    TBoxBatch Lines;
    if (IsHorizontal()) {
        // For a 10 by 22 separator X is 5: the coloured line runs from 3 to 19 and the white one,
        // a pixel right and down, from 4 to 20.
        const int X = R.Left + (R.Right - R.Left) / 2;
        Lines.Stroke({X, R.Top + 3}, {X, R.Bottom - 3}, FLineColor);
        Lines.Stroke({X + 1, R.Top + 4}, {X + 1, R.Bottom - 2}, clWhite);
    } else {
        const int Y = R.Top + (R.Bottom - R.Top) / 2;
        Lines.Stroke({R.Left + 3, Y}, {R.Right - 3, Y}, FLineColor);
        Lines.Stroke({R.Left + 4, Y + 1}, {R.Right - 2, Y + 1}, clWhite);
    }
    Lines.Paint(Canvas());
}
