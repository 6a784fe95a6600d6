/*
 * Paints a bevelled gradient face with a caption, shared by a panel, a label and a button. All
 * drawing goes through PaintFace, which works inwards from the outer bevel to the inner one, the
 * wash and the caption. Setters repaint only on a real change, and the bevel setters also realign,
 * because AdjustClientRect derives the children's area from the bevels. The button's mouse
 * handlers keep the state that Pressed() reports to PaintFace.
 */
#include "ui/OcxGradient.h"

#include "platform/win/GdiGradient.h"
#include "ui/GraphicsCanvas.h"
#include "ui/OcxPaint.h"

// ---- TGradientControl ----

TGradientControl::TGradientControl(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 185;
    FHeight = 41;
    FColor = clBtnFace;
    FParentColor = false;
}

void TGradientControl::SetWashStart(TColor Value) {
    if (FWashStart == Value) return;
    FWashStart = Value;
    Invalidate();
}

void TGradientControl::SetWashEnd(TColor Value) {
    if (FWashEnd == Value) return;
    FWashEnd = Value;
    Invalidate();
}

void TGradientControl::SetWashStyle(int Value) {
    if (FWashStyle == Value) return;
    FWashStyle = Value;
    Invalidate();
}

TColor TGradientControl::ForeColor() const { return Font()->Color(); }

void TGradientControl::SetForeColor(TColor Value) { Font()->SetColor(Value); }

void TGradientControl::SetBevelSizeInner(int Value) {
    // Clamped before the comparison, so a negative size on a bevel of 0 counts as no change.
    Value = std::max(Value, 0);
    if (FBevelSizeInner == Value) return;
    FBevelSizeInner = Value;
    Realign();
    Invalidate();
}

void TGradientControl::SetBevelSizeOuter(int Value) {
    Value = std::max(Value, 0);
    if (FBevelSizeOuter == Value) return;
    FBevelSizeOuter = Value;
    Realign();
    Invalidate();
}

void TGradientControl::SetBevelStyleInner(int Value) {
    if (FBevelStyleInner == Value) return;
    FBevelStyleInner = Value;
    Realign();
    Invalidate();
}

void TGradientControl::SetBevelStyleOuter(int Value) {
    if (FBevelStyleOuter == Value) return;
    FBevelStyleOuter = Value;
    Realign();
    Invalidate();
}

void TGradientControl::SetTextValue(const std::string& Value) {
    TCustomControl::SetTextValue(Value);
    Invalidate();
}

void TGradientControl::AdjustClientRect(TRect& Rect) {
    int W = 0;
    // A flat bevel takes no room whatever its size: a raised outer bevel of 2 with a flat inner
    // one of 3 insets each side by 2.
    if (FBevelStyleOuter == 1 || FBevelStyleOuter == 2) W += FBevelSizeOuter;
    if (FBevelStyleInner == 1 || FBevelStyleInner == 2) W += FBevelSizeInner;
    Rect = {Rect.Left + W, Rect.Top + W, Rect.Right - W, Rect.Bottom - W};
}

void TGradientControl::PaintFace(TCanvas* ACanvas, const TRect& Rect) {
    // Pressed: lowered where raised and raised where lowered.
    auto Effective = [this](int Style) { return Pressed() && (Style == 1 || Style == 2) ? 3 - Style : Style; };
    TRect R = Rect;
    // Each call shrinks R, so the inner bevel lies within the outer one and the wash fills only
    // what is left.
    OcxBevel(*ACanvas, R, Effective(FBevelStyleOuter), FBevelSizeOuter);
    OcxBevel(*ACanvas, R, Effective(FBevelStyleInner), FBevelSizeInner);
    FillGradientWash(ACanvas->Handle(), R, ColorToRGB(FWashStart), ColorToRGB(FWashEnd), FWashStyle);
    ACanvas->Font()->Assign(Font());
    // The caption alone moves one pixel right and down, since the bevels and the wash are already
    // drawn.
    if (Pressed()) R = {R.Left + 1, R.Top + 1, R.Right + 1, R.Bottom + 1};
    OcxCentredText(*ACanvas, R, Caption());
}

void TGradientControl::Paint() { PaintFace(Canvas(), ClientRect()); }

TGradientPanel::TGradientPanel(TComponent* AOwner) : TGradientControl(AOwner) {
    FControlStyle |= csAcceptsControls;
}

TGradientLabel::TGradientLabel(TComponent* AOwner) : TGradientControl(AOwner) {
    FHeight = 17;
    SetBevelStyleOuter(0);
    // With the size at 0 too, setting only the outer style later still draws no bevel.
    SetBevelSizeOuter(0);
}

// ---- TGradientButton ----

TGradientButton::TGradientButton(TComponent* AOwner) : TGradientControl(AOwner) {
    FTabStop = true;
    FWidth = 75;
    FHeight = 25;
    SetBevelSizeOuter(2);
}

void TGradientButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FDown = true;
        FInside = true;
        Invalidate();
    }
    TGradientControl::MouseDown(Button, Shift, X, Y);
}

void TGradientButton::MouseMove(TShiftState Shift, int X, int Y) {
    const bool Inside = ClientRect().Contains({X, Y});
    // Repaints only when a held press crosses the control's edge, not on every move.
    if (FDown && Inside != FInside) {
        FInside = Inside;
        Invalidate();
    }
    TGradientControl::MouseMove(Shift, X, Y);
}

void TGradientButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FDown) {
        // Cleared before the base call, so code run from there finds the button no longer pressed.
        FDown = false;
        Invalidate();
    }
    TGradientControl::MouseUp(Button, Shift, X, Y);
}

void TGradientButton::KeyPress(char& Key) {
    TGradientControl::KeyPress(Key);
    if (Key == ' ' || Key == '\r') {
        // The key is marked as used before Click runs its handlers.
        Key = 0;
        Click();
    }
}
