// The region stored with a bitmap: a pixel mask over the stored bitmap, named by the record's
// Region id and freed with the bitmap.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// Transform between the caller's coordinates and the bitmap's: caller = bitmap * Num / Den +
// Offset on each axis, the bitmap seen in the view perspective uViewPerspective (1: top-left).
// A bitmap pixel belongs to a caller shape when its centre, so mapped, lies inside the shape.
struct RGNXFORM {
    int32_t uViewPerspective = TOP_LEFT;
    int32_t nXScalarNum = 1;
    int32_t nXScalarDen = 1;
    int32_t nYScalarNum = 1;
    int32_t nYScalarDen = 1;
    int32_t nXOffset = 0;
    int32_t nYOffset = 0;
};

// Combine modes: how a new shape joins the region the bitmap already has.
enum : uint32_t { PIX_RGN_AND = 0, PIX_RGN_SET = 1, PIX_RGN_ANDNOTBITMAP = 2, PIX_RGN_ANDNOTRGN = 3,
                  PIX_RGN_OR = 4, PIX_RGN_XOR = 5, PIX_RGN_SETNOT = 6 };

bool Pix_BitmapHasRgn(const TBitmapHandleRecord* Bitmap);
int32_t Pix_FreeBitmapRgn(TBitmapHandleRecord* Bitmap);
// Shapes given in XForm coordinates, combined into the region with Combine.
int32_t Pix_SetBitmapRgnRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine);
int32_t Pix_SetBitmapRgnRoundRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect,
                                  int32_t EllipseWidth, int32_t EllipseHeight, uint32_t Combine);
int32_t Pix_SetBitmapRgnEllipse(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine);
// FillMode: ALTERNATE (1) or WINDING (2).
int32_t Pix_SetBitmapRgnPolygon(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TPoint* Points,
                                uint32_t Count, uint32_t FillMode, uint32_t Combine);
// A GDI region; the caller keeps it.
int32_t Pix_SetBitmapRgnHandle(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, HRGN Region, uint32_t Combine);
// A new GDI region of the region in XForm coordinates; the caller frees it with DeleteObject.
int32_t Pix_GetBitmapRgnHandle(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, HRGN* Region);
// Bounds of the region in XForm coordinates; an empty rectangle when the region is empty.
int32_t Pix_GetBitmapRgnBounds(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, TRect* Bounds);
// Moves the region by whole stored pixels; what leaves the bitmap is lost.
int32_t Pix_OffsetBitmapRgn(TBitmapHandleRecord* Bitmap, int32_t RowOffset, int32_t ColOffset);
bool Pix_IsPtInBitmapRgn(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col);
// Draws the region's outline on DC in XForm coordinates: a black and white dash pattern that
// moves one step along the outline for each Phase (0 to 7).
int32_t Pix_FrameBitmapRgn(HDC DC, const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, uint32_t Phase);
// Fills the region on DC in XForm coordinates with Color (0x00BBGGRR).
int32_t Pix_ColorBitmapRgn(HDC DC, const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, COLORREF Color);
// Engine side: copies the region of Source to Dest (used by deep copies); frees regions of ids.
void PixCopyRegion(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source);
void PixFreeRegionId(Pix_HRGN Region);
