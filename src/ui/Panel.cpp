/*
 * Draws a panel as nested rings around its caption and keeps the client area inset by the
 * thickness of those rings. Paint walks one rectangle inward: the helpers in PanelImpl shrink it
 * in place, so the order of the calls is the order of the nesting, and what remains is filled and
 * holds the caption. FrameWidth adds up the same parts for AdjustClientRect and has to stay in
 * step with Paint. Setters that can alter the thickness go through Changed, while the alignment
 * and the caption only need a repaint.
 */
#include "ui/Panel.h"

#include "ui/GraphicsCanvas.h"

namespace PanelImpl {

// Draws Width one-pixel rings inside Rect: top and left in TopColor, bottom and right in
// BottomColor; Rect shrinks by Width on each side.
void PanelFrame3D(TCanvas& Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    // A rectangle 5 high has room for three rings, whatever Width asks for; the loop then stops.
    for (int I = 0; I < Width && !Rect.IsEmpty(); ++I) {
        Canvas.Pen()->SetColor(TopColor);
        Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
        Canvas.LineTo(Rect.Left, Rect.Top);
        Canvas.LineTo(Rect.Right - 1, Rect.Top);
        Canvas.Pen()->SetColor(BottomColor);
        Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
        // As in GDI, LineTo leaves out its end point, so ending at Left - 1 is what colours the
        // bottom left pixel.
        Canvas.LineTo(Rect.Left - 1, Rect.Bottom - 1);
        Rect = {Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
    }
}

void PanelBevel(TCanvas& Canvas, TRect& Rect, TBevelCut Cut, int Width, TColor Face) {
    switch (Cut) {
        case bvNone: return;
        case bvLowered: PanelFrame3D(Canvas, Rect, clBtnShadow, clBtnHighlight, Width); break;
        case bvRaised: PanelFrame3D(Canvas, Rect, clBtnHighlight, clBtnShadow, Width); break;
        case bvSpace: PanelFrame3D(Canvas, Rect, Face, Face, Width); break;
    }
}

}  // namespace PanelImpl

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks;
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

// A bvSpace bevel counts like a visible one. With a single border, both bevels set, bevel width 2
// and border width 3 the result is 1 + 2 + 2 + 3 = 8.
int TCustomPanel::FrameWidth() const {
    int W = FBorderStyle == bsSingle ? 1 : 0;
    if (FBevelOuter != bvNone) W += FBevelWidth;
    if (FBevelInner != bvNone) W += FBevelWidth;
    return W + FBorderWidth;
}

void TCustomPanel::Changed() {
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Changed();
}

void TCustomPanel::SetBevelWidth(int Value) {
    // Clamped before the comparison, so asking for 0 when the width is already 1 changes nothing.
    if (Value < 1) Value = 1;
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Changed();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (Value < 0) Value = 0;
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (Value != bsNone && Value != bsSingle) Value = bsSingle;
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Changed();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    const int W = FrameWidth();
    // The max calls keep the rectangle from turning inside out: 10 wide with W = 8 gives left 8
    // and right 8, not 2.
    Rect = {Rect.Left + W, Rect.Top + W, std::max(Rect.Left + W, Rect.Right - W), std::max(Rect.Top + W, Rect.Bottom - W)};
}

void TCustomPanel::SetTextValue(const std::string& Value) {
    TCustomControl::SetTextValue(Value);
    Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas& C = *Canvas();
    TRect R = ClientRect();
    if (FBorderStyle == bsSingle) PanelImpl::PanelFrame3D(C, R, clWindowFrame, clWindowFrame, 1);
    PanelImpl::PanelBevel(C, R, FBevelOuter, FBevelWidth, FColor);
    PanelImpl::PanelFrame3D(C, R, FColor, FColor, FBorderWidth);
    PanelImpl::PanelBevel(C, R, FBevelInner, FBevelWidth, FColor);
    C.Brush()->SetColor(FColor);
    C.FillRect(R);
    const std::string Text = GetText();
    if (Text.empty()) return;
    C.Brush()->SetStyle(bsClear);
    const int TW = C.TextWidth(Text), TH = C.TextHeight(Text);
    int X = R.Left;
    // A caption wider than R gets a negative offset and so overhangs evenly: 120 in a width of 100
    // starts 10 to the left.
    if (FAlignment == taCenter) X = R.Left + (R.Width() - TW) / 2;
    else if (FAlignment == taRightJustify) X = R.Right - TW;
    C.TextRect(R, X, R.Top + (R.Height() - TH) / 2, Text);
}
