// Engine-internal helpers over stored pixels: palettes, storage ids and pixel conversions.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <memory>

// A zero-filled block of Size bytes for pixels or a file's bytes; null when the memory cannot be
// had. A large block is mapped on pages of its own, asked for huge pages and faulted in on
// helper threads while the caller fills it; OnUse leaves it to be faulted in as it is written
// (PIX_MEMORY_ON_USE).
std::shared_ptr<uint8_t> PixNewBlock(size_t Size, bool OnUse = false);

void PixFillGrayPalette(TRGBQuad* Palette, int32_t Colors);
void PixFreeStorageId(uint32_t Id);

// Palette index of pixel X of a 1-, 4- or 8-bit row, and writing one.
uint32_t PixPixelIndex(const uint8_t* Row, int32_t BitsPerPixel, int32_t X);
void PixSetPixelIndex(uint8_t* Row, int32_t BitsPerPixel, int32_t X, uint32_t Index);
// Colour of pixel X as 0x00BBGGRR.
uint32_t PixPixelColor(const TBitmapHandleRecord& Bitmap, const uint8_t* Row, const TRGBQuad* Palette, int32_t X);
// Converts a whole stored row to B, G, R, A bytes (alpha 255 unless the bitmap has 32 bits).
void PixRowToBGRA(const TBitmapHandleRecord& Bitmap, const uint8_t* Row, const TRGBQuad* Palette, uint8_t* Out);
// Writes B, G, R, A bytes into a 16-, 24- or 32-bit stored row.
void PixRowFromBGRA(const TBitmapHandleRecord& Bitmap, const uint8_t* In, uint8_t* Row);

// Stored coordinates of top-left view point (VX, VY).
void PixViewToStored(const TBitmapHandleRecord& Bitmap, int32_t VX, int32_t VY, int32_t& X, int32_t& Y);
// The palette entry nearest to a colour.
uint32_t PixNearestIndex(const TRGBQuad* Palette, int32_t Colors, uint8_t R, uint8_t G, uint8_t B);
