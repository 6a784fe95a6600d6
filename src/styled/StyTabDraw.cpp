/*
 * Fills stepped gradients and copies bitmaps with one colour left out. The three-slice routines
 * cut a bitmap into two fixed ends and a stretched two-pixel middle, take the transparent colour
 * from the bitmap itself and pass each piece to the copying routines. An unstretched copy is a
 * stretch to equal size, so every bitmap copy ends in StretchTransparentBitmap, which edits an
 * image copy and paints that on the DC.
 */
#include "styled/StyTabDraw.h"

#include "platform/win/Gdi.h"
#include "rtl/Math.h"
#include "ui/GraphicsBitmap.h"
#include "ui/GraphicsCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace StyPages {

void DrawGradient(TCanvas* Canvas, TColor Color, TColor ColorTo, bool Horizontal, const TRect& Rect, int Steps,
                  const TRect* Clip) {
    if (Steps == 0) Steps = 1;
    const COLORREF From = ColorToRGB(Color);
    const COLORREF To = ColorToRGB(ColorTo);
    const int R0 = GetRValue(From), G0 = GetGValue(From), B0 = GetBValue(From);
    const int DR = GetRValue(To) - R0, DG = GetGValue(To) - G0, DB = GetBValue(To) - B0;
    // Size keeps its fraction so that the band starts do not drift: 100 pixels in 16 steps give
    // 6.25, and band 15 starts at 94, not at 90.
    const double Size = static_cast<double>(Horizontal ? Rect.Width() : Rect.Height()) / Steps;
    const int StepSize = static_cast<int>(Round(Size));
    for (int I = 0; I < Steps; ++I) {
        const TColor C = RGB(static_cast<uint8_t>(R0 + Round(static_cast<double>(I) * DR / Steps)),
                             static_cast<uint8_t>(G0 + Round(static_cast<double>(I) * DG / Steps)),
                             static_cast<uint8_t>(B0 + Round(static_cast<double>(I) * DB / Steps)));
        Canvas->Pen()->SetColor(C);
        Canvas->Brush()->SetColor(C);
        const int Start = static_cast<int16_t>((Horizontal ? Rect.Left : Rect.Top) + Round(I * Size));
        // The extra pixel closes the gap where two rounded starts lie further apart than StepSize;
        // the next band paints over it. The last band can end past Rect: 94 + 6 + 1 = 101 for a
        // width of 100.
        TRect Band = Horizontal ? TRect(Start, Rect.Top, Start + StepSize + 1, Rect.Bottom)
                                : TRect(Rect.Left, Start, Rect.Right, Start + StepSize + 1);
        if (Clip)
            Band = TRect(std::max(Band.Left, Clip->Left), std::max(Band.Top, Clip->Top), std::min(Band.Right, Clip->Right),
                         std::min(Band.Bottom, Clip->Bottom));
        // A band wholly outside Clip comes out empty or inverted and is skipped.
        if (Band.Left < Band.Right && Band.Top < Band.Bottom) Canvas->FillRect(Band);
    }
}

void StretchTransparentBitmap(HDC DC, TBitmap* Bitmap, int X, int Y, int Width, int Height, TColor TransparentColor,
                              int SrcX, int SrcY, int SrcWidth, int SrcHeight) {
    // The three-slice routines rely on this test: without room for a middle, its length is zero or
    // negative.
    if (!Bitmap || Bitmap->Empty() || Width <= 0 || Height <= 0 || SrcWidth <= 0 || SrcHeight <= 0) return;
    // The loop below needs 32-bit pixels; working on a copy leaves Bitmap unchanged.
    QImage Image = Bitmap->ToImage().copy(SrcX, SrcY, SrcWidth, SrcHeight).convertToFormat(QImage::Format_ARGB32);
    const COLORREF Key = ColorToRGB(TransparentColor);
    const QRgb KeyRgb = qRgb(GetRValue(Key), GetGValue(Key), GetBValue(Key));
    for (int Row = 0; Row < Image.height(); ++Row) {
        auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Row));
        // Alpha is masked out, so the colour alone decides; zero is a fully transparent pixel.
        for (int Col = 0; Col < Image.width(); ++Col)
            if ((Line[Col] & 0xFFFFFF) == (KeyRgb & 0xFFFFFF)) Line[Col] = 0;
    }
    PaintOnDC(DC, [&](QPainter& Painter) { Painter.drawImage(QRect(X, Y, Width, Height), Image); });
}

void DrawTransparentBitmap(HDC DC, TBitmap* Bitmap, int X, int Y, TColor TransparentColor, int SrcX, int SrcY,
                           int Width, int Height) {
    StretchTransparentBitmap(DC, Bitmap, X, Y, Width, Height, TransparentColor, SrcX, SrcY, Width, Height);
}

namespace {

// Bitmap must not be empty, or the row would be -1; both callers test that first.
TColor BottomLeftColor(TBitmap* Bitmap) { return Bitmap->Canvas()->Pixels(0, Bitmap->Height() - 1); }

}  // namespace

void DrawBitmapThreeSliceHorz(TBitmap* Bitmap, TCanvas* Canvas, int X, int Width, int Y) {
    if (!Bitmap || Bitmap->Empty()) return;
    const int W = Bitmap->Width(), H = Bitmap->Height(), Half = W / 2;
    const TColor Key = BottomLeftColor(Bitmap);
    const HDC DC = Canvas->Handle();
    DrawTransparentBitmap(DC, Bitmap, X, Y, Key, 0, 0, Half, H);
    // A bitmap 21 wide drawn 50 wide: columns 0 to 9 go to X, columns 9 and 10 are stretched over
    // 29 pixels from X + 10, and the 11 columns from column 10 go to X + 39.
    StretchTransparentBitmap(DC, Bitmap, X + Half, Y, Width - W, H, Key, Half - 1, 0, 2, H);
    // W - Half keeps the odd column. With Width below W this half moves over the left one and
    // still ends at X + Width.
    DrawTransparentBitmap(DC, Bitmap, X + Half + Width - W, Y, Key, Half, 0, W - Half, H);
}

void DrawBitmapThreeSliceVert(TBitmap* Bitmap, TCanvas* Canvas, int X, int Height, int Y) {
    if (!Bitmap || Bitmap->Empty()) return;
    const int W = Bitmap->Width(), H = Bitmap->Height(), Half = H / 2;
    const TColor Key = BottomLeftColor(Bitmap);
    const HDC DC = Canvas->Handle();
    DrawTransparentBitmap(DC, Bitmap, X, Y, Key, 0, 0, W, Half);
    StretchTransparentBitmap(DC, Bitmap, X, Y + Half, W, Height - H, Key, 0, Half - 1, W, 2);
    DrawTransparentBitmap(DC, Bitmap, X, Y + Half + Height - H, Key, 0, Half, W, H - Half);
}

}  // namespace StyPages
