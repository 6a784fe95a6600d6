/*
 * Keeps a pushed flag in step with the left mouse button and paints a push-button face with one
 * image cut from the glyph strip. The mouse handlers change the flag through SetPushed, which
 * invalidates only on a real change, and then pass the event on to the base class. Paint works out
 * the face and the image position from the current flag, enabled state and glyph.
 */
#include "ui/Buttons.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    FControlStyle = (FControlStyle | csOpaque) & ~csDoubleClicks;
    FWidth = 23;
    FHeight = 22;
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TSpeedButton::SetNumGlyphs(int Value) {
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetPushed(bool Value) {
    if (FPushed == Value) return;
    FPushed = Value;
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FEnabled) SetPushed(true);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    // Dragging off the face lifts it and dragging back presses it again, for as long as
    // csLButtonDown is set.
    if (FControlState & csLButtonDown) SetPushed(ClientRect().Contains({X, Y}));
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) SetPushed(false);
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint() {
    TCanvas* C = Canvas();
    TRect Face = ClientRect();
    DrawFrameControl(C->Handle(), &Face, DFC_BUTTON, DFCS_BUTTONPUSH | (FPushed ? DFCS_PUSHED : 0));
    if (FGlyph->Empty()) return;
    // A 32-pixel-wide strip of two images gives W = 16, so a disabled button copies from x = 16.
    // In a 23-wide control X is (23 - 16) / 2 = 3, or 4 while pushed.
    const int W = FGlyph->Width() / FNumGlyphs, H = FGlyph->Height();
    const int Index = !FEnabled && FNumGlyphs > 1 ? 1 : 0;
    const int Shift = FPushed ? 1 : 0;
    const int X = (FWidth - W) / 2 + Shift, Y = (FHeight - H) / 2 + Shift;
    const HDC Source = FGlyph->Canvas()->Handle();
    const COLORREF Transparent = GetPixel(Source, 0, H - 1);
    TransparentBlt(C->Handle(), X, Y, W, H, Source, Index * W, 0, W, H, Transparent);
}
