// Colour resolution, palettes and colour counts.
#pragma once

#include "platform/pix/PixBitmap.h"

// Palette flags of Pix_ColorResBitmap (combined with one dither flag).
inline constexpr uint32_t CRF_FIXEDPALETTE = 0x0001;      // the engine's fixed palette for the depth
inline constexpr uint32_t CRF_OPTIMIZEDPALETTE = 0x0002;  // a palette chosen for the picture
inline constexpr uint32_t CRF_NETSCAPEPALETTE = 0x0040;   // the 216-colour web palette
inline constexpr uint32_t CRF_USERPALETTE = 0x0010;       // the palette passed by the caller
inline constexpr uint32_t CRF_IDENTITYPALETTE = 0x0008;   // treated as optimised
// Dither flags.
inline constexpr uint32_t CRF_NODITHERING = 0x00000000;
inline constexpr uint32_t CRF_FLOYDSTEINDITHERING = 0x00010000;
inline constexpr uint32_t CRF_ORDEREDDITHERING = 0x00040000;
inline constexpr uint32_t CRF_DITHER_MASK = 0x00FF0000;

// Row callback of Pix_ColorResBitmap: Rows rows of Bitmap were produced; 1 to go on.
using COLORRESCALLBACK = int32_t (*)(const TBitmapHandleRecord* Bitmap, uint8_t* Buffer, int32_t Rows,
                                     void* UserData);

// Converts Source into a new bitmap in Dest (which must be empty) with BitsPerPixel 1, 4, 8, 16,
// 24 or 32. Palette (for CRF_USERPALETTE) holds Colors entries; Colors 0 means the depth's full
// palette. The view perspective, resolutions, colours and region of Source are kept. Dest == Source
// converts in place (the old storage is freed on success).
int32_t Pix_ColorResBitmap(TBitmapHandleRecord* Source, TBitmapHandleRecord* Dest, uint32_t StructSize,
                           int32_t BitsPerPixel, uint32_t Flags, const TRGBQuad* Palette, void* PaletteHandle,
                           int32_t Colors, COLORRESCALLBACK Callback, void* UserData);
// Number of distinct colours used by the bitmap.
int32_t Pix_GetBitmapColorCount(const TBitmapHandleRecord* Bitmap, uint32_t* Count);
// Number of distinct colours of the pixels inside the bitmap's region (of every pixel without one).
int32_t Pix_GetBitmapRgnColorCount(const TBitmapHandleRecord* Bitmap, uint32_t* Count);
// The engine's fixed palette for 1, 4 or 8 bits (2, 16 or 256 entries); other depths fail.
int32_t Pix_GetFixedPalette(TRGBQuad* Palette, int32_t BitsPerPixel);
