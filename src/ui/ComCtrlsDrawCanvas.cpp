/*
 * Lends a canvas to a custom-draw handler for one notification and works out what the handler
 * changed. The constructor binds the DC, sets font and brush and records their values; Apply,
 * called after the handler, compares against that record, and the destructor unbinds the canvas if
 * it still has a handle.
 */
#include "ui/ComCtrlsDrawCanvas.h"

#include "platform/win/Gdi.h"
#include "ui/GraphicsCanvas.h"

TCustomDrawCanvas::TCustomDrawCanvas(TCanvas* Canvas, HDC DC, TFont* Font, TColor TextColor, TColor BackColor)
    : FCanvas(Canvas), FDC(DC) {
    FCanvas->SetHandle(DC);
    FCanvas->Font()->Assign(Font);
    FCanvas->Font()->SetColor(TextColor);
    FCanvas->Brush()->SetColor(BackColor);
    FName = FCanvas->Font()->Name();
    FHeight = FCanvas->Font()->Height();
    FStyle = FCanvas->Font()->Style();
    FColor = TextColor;
    FBrushColor = BackColor;
}

TCustomDrawCanvas::~TCustomDrawCanvas() {
    if (FCanvas->HandleAllocated()) FCanvas->SetHandle(0);
}

LRESULT TCustomDrawCanvas::Apply(COLORREF& TextColor, COLORREF& BackColor) {
    TFont* F = FCanvas->Font();
    // Colours are compared before conversion, so an untouched one leaves the caller's value as it
    // was. A change of colour alone still answers CDRF_DODEFAULT.
    if (F->Color() != FColor) TextColor = ColorToRGB(F->Color());
    if (FCanvas->Brush()->Color() != FBrushColor) BackColor = ColorToRGB(FCanvas->Brush()->Color());
    if (F->Name() == FName && F->Height() == FHeight && F->Style() == FStyle) return CDRF_DODEFAULT;
    // The font object outlives the canvas's hold on the DC, so it can stay selected there.
    HFONT Handle = F->Handle();
    FCanvas->SetHandle(0);
    SelectObject(FDC, Handle);
    return CDRF_NEWFONT;
}
