// Painting a bitmap into a device context: the process-wide display mode, the paint contrast,
// intensity and gamma kept in the bitmap record, and the painter itself.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// Display mode bits.
inline constexpr uint32_t DISPLAYMODE_ORDEREDDITHER = 0x001;
inline constexpr uint32_t DISPLAYMODE_SCALETOGRAY = 0x010;
inline constexpr uint32_t DISPLAYMODE_INDEXEDPAINT = 0x020;
inline constexpr uint32_t DISPLAYMODE_FAVORBLACK = 0x040;
inline constexpr uint32_t DISPLAYMODE_FIXEDPALETTE = 0x080;
inline constexpr uint32_t DISPLAYMODE_NETSCAPEPALETTE = 0x100;
inline constexpr uint32_t DISPLAYMODE_RESAMPLE = 0x200;
inline constexpr uint32_t DISPLAYMODE_BICUBIC = 0x400;

uint32_t Pix_GetDisplayMode();
// Sets the bits of Mask to those of Value; returns the mode before.
uint32_t Pix_SetDisplayMode(uint32_t Mask, uint32_t Value);

// Paint adjustments stored in the record: contrast and intensity -1000 to 1000 (0 neutral),
// gamma 1 to 500 in hundredths (100 neutral).
int32_t Pix_SetPaintContrast(TBitmapHandleRecord* Bitmap, int32_t Contrast);
int32_t Pix_SetPaintIntensity(TBitmapHandleRecord* Bitmap, int32_t Intensity);
int32_t Pix_SetPaintGamma(TBitmapHandleRecord* Bitmap, uint32_t Gamma);

// Paints the view of Bitmap into DC. Src is the source rectangle in the bitmap's stored
// coordinates (null: the whole picture), SrcClip the part of the view to paint (null: all of it),
// Dst where the source rectangle appears (stretched or shrunk to fit; the display mode chooses
// nearest pixels, resampling or bicubic), DstClip the part of Dst to paint (null: all of it).
// Palettes change nothing on the 32-bit surfaces painted here. Rop must be SRCCOPY.
// SrcClip is in the same stored coordinates as Src.
int32_t Pix_PaintDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                    const TRect* Dst, const TRect* DstClip, uint32_t Rop);
// The same with the display mode Mode in place of the process-wide one: for painting on a thread
// while another sets the process-wide mode around its own paints.
int32_t Pix_PaintDCInMode(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                          const TRect* Dst, const TRect* DstClip, uint32_t Rop, uint32_t Mode);
// The same, painting only the pixels inside the region stored with the bitmap (nothing without one).
int32_t Pix_PaintRgnDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                       const TRect* Dst, const TRect* DstClip, uint32_t Rop);
// The same, leaving the DC's pixels where the picture has the colour Transparent (0x00BBGGRR).
int32_t Pix_PaintTransparentDC(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                               const TRect* Dst, const TRect* DstClip, Pix_COLORREF Transparent, uint32_t Rop);
inline constexpr uint32_t PIX_SRCCOPY = 0x00CC0020;
