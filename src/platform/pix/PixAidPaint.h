// Painting shared by the viewing aids (magnifying glass, pan window).
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// The paint-flag bits the aids take: those of the display mode (dither, scale to grey, favour
// black, palettes, resampling, bicubic).
inline constexpr uint32_t PIX_AID_PAINT_FLAGS = 0x7D1;

// Paints the whole view of Bitmap stretched to Dst, only inside Clip, with the display-mode bits
// of PaintFlags in force for this paint alone.
int32_t PixPaintWithFlags(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect& Dst, const TRect& Clip,
                          uint32_t PaintFlags);
// Fills Rect with Color (0x00BBGGRR).
void PixFillColor(HDC DC, const TRect& Rect, Pix_COLORREF Color);
