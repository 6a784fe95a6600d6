/*
 * Converts between stored pixel positions and the picture as shown, for eight perspectives. Every
 * conversion goes through view coordinates: one function leads from a stored layout to the view,
 * its inverse leads from the view into another layout. The point and rectangle functions use this
 * pair on coordinates, and Pix_ChangeBitmapViewPerspective uses it on each pixel to rebuild the
 * bitmap in a new layout. A bitmap whose own perspective number is out of range is treated as
 * TOP_LEFT, while a bad number passed as an argument is an error.
 */
#include "platform/pix/PixView.h"

#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStorage.h"

#include <algorithm>
#include <cstring>

namespace PixViewImpl {

// Stored (X, Y) of a W x H stored bitmap with perspective P to view coordinates.
void StoredToView(int32_t P, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t& VX, int32_t& VY) {
    // W and H are the stored size; in the last four cases the view is H wide and W high. With
    // RIGHT_TOP and a 4 x 2 bitmap, stored (0, 0) appears at (1, 0), the top right of a view 2
    // wide.
    switch (P) {
        case TOP_RIGHT: VX = W - 1 - X; VY = Y; break;
        case BOTTOM_RIGHT: VX = W - 1 - X; VY = H - 1 - Y; break;
        case BOTTOM_LEFT: VX = X; VY = H - 1 - Y; break;
        case LEFT_TOP: VX = Y; VY = X; break;
        case RIGHT_TOP: VX = H - 1 - Y; VY = X; break;
        case RIGHT_BOTTOM: VX = H - 1 - Y; VY = W - 1 - X; break;
        case LEFT_BOTTOM: VX = Y; VY = W - 1 - X; break;
        default: VX = X; VY = Y; break;
    }
}

// The exact inverse of StoredToView for the same P, W and H, which are still the stored size and
// not that of the view. A change to one needs the matching change in the other.
void ViewToStored(int32_t P, int32_t W, int32_t H, int32_t VX, int32_t VY, int32_t& X, int32_t& Y) {
    switch (P) {
        case TOP_RIGHT: X = W - 1 - VX; Y = VY; break;
        case BOTTOM_RIGHT: X = W - 1 - VX; Y = H - 1 - VY; break;
        case BOTTOM_LEFT: X = VX; Y = H - 1 - VY; break;
        case LEFT_TOP: X = VY; Y = VX; break;
        case RIGHT_TOP: X = VY; Y = H - 1 - VX; break;
        case RIGHT_BOTTOM: X = W - 1 - VY; Y = H - 1 - VX; break;
        case LEFT_BOTTOM: X = W - 1 - VY; Y = VX; break;
        default: X = VX; Y = VY; break;
    }
}

bool ValidPerspective(int32_t P) { return P >= 1 && P <= 8; }

// Stored size of the picture when kept with perspective P.
void StoredSize(const TBitmapHandleRecord& B, int32_t P, int32_t& W, int32_t& H) {
    W = PixViewPerspectiveRotated(P) ? PixBitmapViewHeight(B) : PixBitmapViewWidth(B);
    H = PixViewPerspectiveRotated(P) ? PixBitmapViewWidth(B) : PixBitmapViewHeight(B);
}

int32_t MapPoint(const TBitmapHandleRecord* B, int32_t V, int32_t* X, int32_t* Y, bool ToBitmap) {
    if (!B || !X || !Y) return PIX_ERROR_INV_PARAMETER;
    if (!ValidPerspective(V)) return PIX_ERROR_INV_PARAMETER;
    int32_t P = ValidPerspective(B->ViewPerspective) ? B->ViewPerspective : TOP_LEFT;
    int32_t VW, VH;
    // VW and VH are the size the picture would have if stored with perspective V, as the
    // conversion for V needs.
    StoredSize(*B, V, VW, VH);
    int32_t ViewX, ViewY;
    if (ToBitmap) {
        StoredToView(V, VW, VH, *X, *Y, ViewX, ViewY);
        ViewToStored(P, B->Width, B->Height, ViewX, ViewY, *X, *Y);
    } else {
        StoredToView(P, B->Width, B->Height, *X, *Y, ViewX, ViewY);
        ViewToStored(V, VW, VH, ViewX, ViewY, *X, *Y);
    }
    return PIX_SUCCESS;
}

int32_t MapRect(const TBitmapHandleRecord* B, int32_t V, TRect* R, bool ToBitmap) {
    if (!R) return PIX_ERROR_INV_PARAMETER;
    // Right and Bottom are exclusive, so the last pixel inside is mapped instead, and 1 is added
    // again after sorting. Mirrored in a width of 10, Left 2 and Right 5 cover pixels 2 to 4,
    // which land on 7 to 5 and give 5 and 8.
    int32_t L = std::min(R->Left, R->Right), T = std::min(R->Top, R->Bottom);
    int32_t Ri = std::max(R->Left, R->Right) - 1, Bo = std::max(R->Top, R->Bottom) - 1;
    // An empty rectangle has no last pixel; its corner is mapped as a point and the result stays
    // empty.
    if (Ri < L || Bo < T) {
        int32_t Code = MapPoint(B, V, &L, &T, ToBitmap);
        if (Code == PIX_SUCCESS) *R = TRect(L, T, L, T);
        return Code;
    }
    int32_t Code = MapPoint(B, V, &L, &T, ToBitmap);
    // The mapping works on local copies, so *R keeps its value when it fails.
    if (Code == PIX_SUCCESS) Code = MapPoint(B, V, &Ri, &Bo, ToBitmap);
    if (Code != PIX_SUCCESS) return Code;
    *R = TRect(std::min(L, Ri), std::min(T, Bo), std::max(L, Ri) + 1, std::max(T, Bo) + 1);
    return PIX_SUCCESS;
}

}  // namespace PixViewImpl

int32_t Pix_PointToBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, int32_t* X, int32_t* Y) {
    return PixViewImpl::MapPoint(Bitmap, ViewPerspective, X, Y, true);
}

int32_t Pix_PointFromBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, int32_t* X, int32_t* Y) {
    return PixViewImpl::MapPoint(Bitmap, ViewPerspective, X, Y, false);
}

int32_t Pix_RectToBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, TRect* Rect) {
    return PixViewImpl::MapRect(Bitmap, ViewPerspective, Rect, true);
}

int32_t Pix_RectFromBitmap(const TBitmapHandleRecord* Bitmap, int32_t ViewPerspective, TRect* Rect) {
    return PixViewImpl::MapRect(Bitmap, ViewPerspective, Rect, false);
}

int32_t Pix_ChangeBitmapViewPerspective(TBitmapHandleRecord* Dest, TBitmapHandleRecord* Source,
                                        uint32_t StructSize, int32_t ViewPerspective) {
    using namespace PixViewImpl;
    if (!Source || StructSize != PIX_BITMAP_RECORD_SIZE || !ValidPerspective(ViewPerspective))
        return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Source)) return PIX_ERROR_INV_BITMAP;
    const int32_t P = ValidPerspective(Source->ViewPerspective) ? Source->ViewPerspective : TOP_LEFT;
    int32_t NW, NH;
    StoredSize(*Source, ViewPerspective, NW, NH);
    TBitmapHandleRecord Out = PixUnallocatedLike(*Source, NW, NH, Source->BitsPerPixel);
    Out.ViewPerspective = ViewPerspective;
    int32_t Code = Pix_AllocateBitmap(&Out, 1);
    if (Code != PIX_SUCCESS) return Code;
    // Indexed pixels are copied as they are, so they need the same palette.
    if (Out.nColors > 0) std::memcpy(PixBitmapPalette(Out), PixBitmapPalette(*Source), sizeof(TRGBQuad) * 256);
    const int32_t Bits = Source->BitsPerPixel;
    const int32_t Bytes = Bits / 8;
    const uint8_t* SrcBase = PixBitmapReadRow(*Source, 0);
    for (int32_t Y = 0; Y < NH; ++Y) {
        uint8_t* Dst = PixBitmapRow(Out, Y);
        for (int32_t X = 0; X < NW; ++X) {
            int32_t VX, VY, SX, SY;
            // Runs backwards from each new position through the view to the old one, so every new
            // pixel is written exactly once.
            StoredToView(ViewPerspective, NW, NH, X, Y, VX, VY);
            ViewToStored(P, Source->Width, Source->Height, VX, VY, SX, SY);
            const uint8_t* SrcRow = SrcBase + static_cast<size_t>(SY) * static_cast<size_t>(Source->BytesPerLine);
            if (Bits >= 8)
                std::memcpy(Dst + static_cast<size_t>(X) * Bytes, SrcRow + static_cast<size_t>(SX) * Bytes, Bytes);
            else
                PixSetPixelIndex(Dst, Bits, X, PixPixelIndex(SrcRow, Bits, SX));
        }
    }
    // Dest is overwritten without releasing what it held. In place, the old pixels and region are
    // freed only now, after the last read from SrcBase, and an allocation failure above leaves
    // Source as it was.
    if (Dest) {
        *Dest = Out;
    } else {
        PixFreeStorageId(Source->Data);
        PixFreeRegionId(Source->Region);
        *Source = Out;
    }
    return PIX_SUCCESS;
}

// Does no range check on the point: a position outside the view gives one outside the stored
// bitmap.
void PixViewToStored(const TBitmapHandleRecord& Bitmap, int32_t VX, int32_t VY, int32_t& X, int32_t& Y) {
    int32_t P = PixViewImpl::ValidPerspective(Bitmap.ViewPerspective) ? Bitmap.ViewPerspective : TOP_LEFT;
    PixViewImpl::ViewToStored(P, Bitmap.Width, Bitmap.Height, VX, VY, X, Y);
}
