// GDI bitmaps from and to DIB images, shared by the bitmap and icon classes.
#pragma once

#include "platform/win/BmpFormat.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

// A DIB section (bottom-up rows) with the pixels, palette and masks of Image (black pixels when
// Image has no Bits: its size and format only); *Bits receives the address of its pixels. 0 when
// GDI refuses the format or size.
HBITMAP NewDibSection(const TDibImage& Image, uint8_t** Bits);
// The pixels of any GDI bitmap: 1/4/8 bits keep their depth and colour table, 24 bits stay,
// everything else reads as 32 bits.
TDibImage DibOfBitmap(HBITMAP Bitmap);
