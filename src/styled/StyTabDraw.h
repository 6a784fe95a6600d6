// The small drawing routines of the page control: its stepped gradient, transparent bitmap
// copies and the three-slice drawing of tab background bitmaps.
#pragma once

#include "platform/win/WinTypes.h"
#include "ui/GraphicsColors.h"

class TBitmap;
class TCanvas;

namespace StyPages {

// Steps bands from Color towards ColorTo (steps 0 counts as 1); each band's colour is
// start + Round(i * (end - start) / Steps) per channel, so the last band stops one step short
// of ColorTo. Horizontal bands run from left to right, otherwise from top to bottom. With Clip
// only the bands' parts inside it are filled.
void DrawGradient(TCanvas* Canvas, TColor Color, TColor ColorTo, bool Horizontal, const TRect& Rect, int Steps,
                  const TRect* Clip = nullptr);

// Copies a part of Bitmap onto DC (stretched to Width x Height for the second) so that the
// source pixels of TransparentColor leave the destination unchanged.
void DrawTransparentBitmap(HDC DC, TBitmap* Bitmap, int X, int Y, TColor TransparentColor, int SrcX, int SrcY,
                           int Width, int Height);
void StretchTransparentBitmap(HDC DC, TBitmap* Bitmap, int X, int Y, int Width, int Height, TColor TransparentColor,
                              int SrcX, int SrcY, int SrcWidth, int SrcHeight);

// Draws Bitmap Width pixels wide: its left half, its two middle columns stretched, its right
// half; the bottom-left pixel's colour is transparent.
void DrawBitmapThreeSliceHorz(TBitmap* Bitmap, TCanvas* Canvas, int X, int Width, int Y);
// The same with rows: its top half, its two middle rows stretched, its bottom half, Height
// pixels high.
void DrawBitmapThreeSliceVert(TBitmap* Bitmap, TCanvas* Canvas, int X, int Height, int Y);

}  // namespace StyPages
