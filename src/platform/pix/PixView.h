// View perspectives: turning the stored pixels and mapping points and rectangles between the
// view (what is shown, top-left origin) and the stored bitmap.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// Changes the view perspective of Source to ViewPerspective by rearranging its pixels so that
// the picture looks the same. Dest null: in place; otherwise Dest (empty) receives the result.
int32_t Pix_ChangeBitmapViewPerspective(TBitmapHandleRecord* Dest, TBitmapHandleRecord* Source,
                                        uint32_t StructSize, int32_t ViewPerspective);
// Point and rectangle mapping. ViewPerspective says which view the outside coordinates are in
// (1: top-left view of the picture). ...ToBitmap: view to stored; ...FromBitmap: stored to view.
int32_t Pix_PointToBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, int32_t* X, int32_t* Y);
int32_t Pix_PointFromBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, int32_t* X, int32_t* Y);
int32_t Pix_RectToBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, TRect* Rect);
int32_t Pix_RectFromBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, TRect* Rect);
