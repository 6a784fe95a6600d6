// Pictures between bitmaps and Qt images (the clipboard, screen capture, drawing on a bitmap).
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

#include <QImage>

// The bitmap as it is shown (its view perspective applied) in Format_RGB32; null when the
// bitmap is not allocated.
QImage Pix_BitmapToImage(const TBitmapHandleRecord& Bitmap);
// Makes Bitmap (which must be empty) a 24-bit top-left bitmap of Image's pixels (alpha dropped);
// -13 for a null image or one larger than the engine takes.
int32_t Pix_BitmapFromImage(TBitmapHandleRecord* Bitmap, const QImage& Image);

// Copies Rect of what DC shows into Bitmap (which must be empty) as a 24-bit picture. A screen
// DC captures the screen itself (Qt's screen grab; on X11 the whole desktop); any other DC its
// own pixels. -13 for a bad rectangle, 0 when nothing could be read.
int32_t Pix_ScreenCaptureBitmap(HDC DC, TBitmapHandleRecord* Bitmap, uint32_t StructSize, const TRect& Rect);
