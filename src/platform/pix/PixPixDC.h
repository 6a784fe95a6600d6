// A device context that draws into a bitmap: drawing goes to a 32-bit copy of the picture's view
// (top-left origin, view width by view height) and is written back into the bitmap's own pixels
// and orientation when the DC is deleted.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// The DC, or 0 when the bitmap is not allocated. The record must stay where it is (and keep
// naming the same pixels) until Pix_DeletePixDC.
HDC Pix_CreatePixDC(TBitmapHandleRecord* Bitmap);
// Writes the drawing back (palette pictures take the nearest palette entry) and ends the DC.
int32_t Pix_DeletePixDC(HDC DC);
