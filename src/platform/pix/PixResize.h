// Resizing a bitmap.
#pragma once

#include "platform/pix/PixBitmap.h"

inline constexpr uint32_t SIZE_NORMAL = 0x0000;    // nearest pixel
inline constexpr uint32_t SIZE_FAVORBLACK = 0x0001; // nearest, keeping black on 1-bit pictures
inline constexpr uint32_t SIZE_RESAMPLE = 0x0002;  // area-weighted (box) resampling
inline constexpr uint32_t SIZE_BICUBIC = 0x0004;   // bicubic interpolation

// Resizes Bitmap in place to Width x Height stored pixels; resampling of 1- to 8-bit pictures
// works on their colours and gives a 24-bit result, as does any bitmap with a palette. A region
// of the bitmap is scaled with it. On failure the bitmap is left as it was.
int32_t Pix_SizeBitmap(TBitmapHandleRecord* Bitmap, int32_t Width, int32_t Height, uint32_t Flags);
