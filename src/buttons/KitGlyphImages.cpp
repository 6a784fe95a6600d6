/*
 * Derives the grey and the disabled picture of a glyph from its coloured one. The grey version
 * works pixel by pixel, with thresholds set by the picture's own mean brightness, while the
 * disabled version goes through a monochrome copy that serves as a stencil for two coloured blits.
 */
#include "buttons/KitGlyphImages.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"

#include <cstdint>

namespace {

int32_t Brightness(COLORREF C) { return GetRValue(C) + GetGValue(C) + GetBValue(C); }

}  // namespace

void KitGreyGlyph(TBitmap* Dest, TBitmap* Source) {
    Dest->Assign(Source);
    const int32_t W = Source->Width(), H = Source->Height();
    if (W == 0 || H == 0) return;
    TCanvas* Canvas = Dest->Canvas();
    const COLORREF Background = ColorToRGB(Canvas->Pixels(0, 0));
    int64_t Sum = 0, Count = 0;
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            const COLORREF C = ColorToRGB(Canvas->Pixels(X, Y));
            // Background pixels stay out of the mean, so a small glyph on a large background gets
            // the same thresholds as a tightly cropped one.
            if (C == Background) continue;
            Sum += Brightness(C);
            ++Count;
        }
    // Brightness runs from 0 to 765. A mean of 300 gives B = 100, so pixels above 650 turn white,
    // above 350 highlight, above 150 shadow, and the rest black.
    const int64_t B = Count ? Round(static_cast<double>(Sum) / static_cast<double>(Count)) - 200 : 0;
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            const COLORREF C = ColorToRGB(Canvas->Pixels(X, Y));
            if (C == Background) continue;
            const int32_t L = Brightness(C);
            const TColor Grey = L > B + 550 ? clWhite : L > B + 250 ? clBtnHighlight : L > B + 50 ? clBtnShadow : clBlack;
            Canvas->SetPixels(X, Y, Grey);
        }
}

void KitDisabledGlyph(TBitmap* Dest, TBitmap* Source, int32_t X, int32_t Y) {
    // The colour-to-monochrome copy with the brush colour black as background: the source's
    // black pixels become the 1 bits that take the brushes below.
    const int32_t W = Source->Width(), H = Source->Height();
    TBitmap Mono;
    Mono.SetPixelFormat(pf1bit);
    Mono.SetSize(W, H);
    const HDC SourceDC = Source->Canvas()->Handle();
    const COLORREF OldSourceBk = SetBkColor(SourceDC, ColorToRGB(clBlack));
    BitBlt(Mono.Canvas()->Handle(), 0, 0, W, H, SourceDC, 0, 0, SRCCOPY);
    SetBkColor(SourceDC, OldSourceBk);
    TCanvas* Canvas = Dest->Canvas();
    Canvas->Brush()->SetColor(Source->TransparentColor());
    Canvas->FillRect(Rect(0, 0, Dest->Width(), Dest->Height()));
    const HDC DC = Canvas->Handle();
    // With these colours the stencil's 1 bits expand to white and its 0 bits to black; the raster
    // operation then takes the brush where the source is white and keeps the destination where it
    // is black.
    const COLORREF OldBk = SetBkColor(DC, 0xFFFFFF);
    const COLORREF OldText = SetTextColor(DC, 0);
    const auto Emboss = [&](int32_t AtX, int32_t AtY, TColor Color) {
        const TGdiObjectOwner Brush(CreateSolidBrush(ColorToRGB(Color)));
        const TObjectSelection BrushSelected(DC, Brush);
        BitBlt(DC, AtX, AtY, W, H, Mono.Canvas()->Handle(), 0, 0, ROP_DSPDxax);
    };
    Emboss(X + 1, Y + 1, clBtnHighlight);
    Emboss(X, Y, clBtnShadow);
    SetBkColor(DC, OldBk);
    SetTextColor(DC, OldText);
}
