// Engine-internal helpers of the processing functions: checks, a true-colour working form and
// fresh storage for results that cannot be written over their source.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <cstddef>

// Pictures above this many rows are processed in bands on several threads.
inline constexpr int32_t PIX_BAND_ROWS = 64;

// -13 for a null record, -2 for one without pixels, else 1.
int32_t PixCheckBitmap(const TBitmapHandleRecord* Bitmap);
// PixCheckBitmap, then turns pictures of fewer than 24 bits into 24-bit ones.
int32_t PixMakeTrueColor(TBitmapHandleRecord* Bitmap);
inline int32_t PixPixelBytes(const TBitmapHandleRecord& Bitmap) { return Bitmap.BitsPerPixel / 8; }
// Copies stored row Y (clamped to the picture) of a 24- or 32-bit bitmap into Out with Pad
// copies of the first and last pixel on each side.
void PixPaddedRow(const TBitmapHandleRecord& Bitmap, int32_t Y, int32_t Pad, uint8_t* Out);
// Bitmap takes Out's pixels (its own are freed) and size; its region and attributes stay.
void PixTakePixels(TBitmapHandleRecord* Bitmap, TBitmapHandleRecord& Out);
// Keeps the alpha bytes of Source in Dest (32-bit rows of Width pixels).
void PixKeepAlpha(const uint8_t* Source, uint8_t* Dest, int32_t Width);

// Runs a neighbourhood filter over a true-colour picture (made one first): for each output row
// Row gets the Above + 1 + Below padded source rows around it (Pad pixels on each side, edges
// repeated) and writes Width pixels of Step bytes into Out. Bands run on several threads; 32-bit
// pictures keep their alpha. Once the calling thread's stop flag (PixCancel.h) is set the bands
// stop at their next row and the filter ends as PIX_ERROR_USER_ABORT without its result.
using TPixRowFilter = void (*)(const uint8_t* const* Rows, uint8_t* Out, int32_t Width, int32_t Step,
                               const void* Args);
int32_t PixFilterRows(TBitmapHandleRecord* Bitmap, int32_t Above, int32_t Below, int32_t Pad, TPixRowFilter Row,
                      const void* Args);
