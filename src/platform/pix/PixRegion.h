// The region stored with a bitmap: a pixel mask over the stored bitmap, named by the record's
// Region id and freed with the bitmap.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// Transform between the caller's coordinates and the bitmap's: view perspective, scales
// (numerator / denominator) and offsets, as 32-bit integers.
struct RGNXFORM {
    int32_t uViewPerspective = TOP_LEFT;
    int32_t nXScalarNum = 1;
    int32_t nXScalarDen = 1;
    int32_t nYScalarNum = 1;
    int32_t nYScalarDen = 1;
    int32_t nXOffset = 0;
    int32_t nYOffset = 0;
};

// Combine modes.
enum : uint32_t { PIX_RGN_AND = 0, PIX_RGN_SET = 1, PIX_RGN_ANDNOTBITMAP = 2, PIX_RGN_ANDNOTRGN = 3,
                  PIX_RGN_OR = 4, PIX_RGN_XOR = 5, PIX_RGN_SETNOT = 6 };

bool Pix_BitmapHasRgn(const TBitmapHandleRecord* Bitmap);
int32_t Pix_FreeBitmapRgn(TBitmapHandleRecord* Bitmap);
// Sets (combines) a rectangle given in XForm coordinates.
int32_t Pix_SetBitmapRgnRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine);
// Bounds of the region in XForm coordinates; an empty rectangle when the region is empty.
int32_t Pix_GetBitmapRgnBounds(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, TRect* Bounds);
bool Pix_IsPtInBitmapRgn(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col);
// Engine side: copies the region of Source to Dest (used by deep copies); frees regions of ids.
void PixCopyRegion(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source);
void PixFreeRegionId(Pix_HRGN Region);
