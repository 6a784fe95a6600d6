// What the area selection files share: the imaging codes they use and the mapping between the
// picture's pixels and Image1's window.
#pragma once

#include "imaging/PixMain.h"
#include "platform/pix/PixView.h"

#include <cstdint>

namespace LumivexMArea {

// Imaging region tools.
inline constexpr uint8_t RgnToolNone = 0;
inline constexpr uint8_t RgnToolRectangle = 1;
inline constexpr uint8_t RgnToolRoundRect = 2;
inline constexpr uint8_t RgnToolEllipse = 3;
inline constexpr uint8_t RgnToolFreeHand = 4;
// Plain copy of pixels between pictures; with a region set on the target only its pixels change.
inline constexpr uint32_t CombineCopy = 800;
// The region's marching frame.
inline constexpr uint8_t MarchingFrame = 2;

// The floater put over the area: the area's bitmap bounds scaled to the display rectangle.
inline void ShowFloaterAtRgn(TPixImage* Image) {
    const int32_t BW = Image->BitmapWidth(), BH = Image->BitmapHeight();
    if (BW == 0 || BH == 0) return;
    const TPixRect& D = Image->Dst();
    Image->SetFloaterDstRect(Image->RgnLeft() * D.Width / BW + D.Left,
                             Image->RgnTop() * D.Height / BH + D.Top, Image->RgnWidth() * D.Width / BW,
                             Image->RgnHeight() * D.Height / BH);
}

// The picture's pixel under the client point (X, Y) as the picture is shown, through the
// control's own mapping (zoom, scrolling, centring and the frame band).
inline TPoint PicturePoint(TPixImage* Image, int32_t X, int32_t Y) {
    int32_t PX = Image->ClientToBitmapX(X, Y), PY = Image->ClientToBitmapY(X, Y);
    if (const TBitmapHandleRecord* Page = Image->Bitmap()) Pix_PointFromBitmap(Page, TOP_LEFT, &PX, &PY);
    return TPoint(PX, PY);
}

// The picture's pixel under the display point (X, Y) (client less the frame band), where the
// floater's rectangle lies.
inline TPoint PicturePointOfDisplay(TPixImage* Image, int32_t X, int32_t Y) {
    return PicturePoint(Image, X + Image->FrameWidth(), Y + Image->FrameWidth());
}

// Image shows a picture on a non-empty display rectangle.
inline bool ShowsPicture(TPixImage* Image) {
    return Image->ImageAllocated() && Image->Dst().Width != 0 && Image->Dst().Height != 0 &&
           Image->BitmapWidth() != 0 && Image->BitmapHeight() != 0;
}

} // namespace LumivexMArea
