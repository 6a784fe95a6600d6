// TPixImage: working bitmaps, coordinate mapping, the polygon buffer and the cached bitmap
// information.
#include "imaging/PixMain.h"

#include "imaging/PixMainFloaterDraw.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixRegion.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>

// Takes the view perspective from the page and leaves the other fields at the type's defaults.
// CopyFloaterBackground calls it just before asking for the region's bounds, so that they are
// worked out for the current page.
void TPixImage::RgnXFormIdentity() {
    FRgnXForm = RGNXFORM{};
    FRgnXForm.uViewPerspective = FBitmap.ViewPerspective;
}

// Keeps a copy of the page area inside the region's bounding rectangle. FHasFloaterBackground
// tells whether the record owns pixels; it is what lets the next call free the old copy before the
// record is reset.
int32_t TPixImage::CopyFloaterBackground() {
    if (FHasFloaterBackground) Pix_FreeBitmap(&FFloaterBackground);
    ResetRecord(FFloaterBackground);
    RgnXFormIdentity();
    TRect Bounds;
    int32_t Code = Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &Bounds);
    if (Code == PIX_SUCCESS) Code = CopyPageRect(FFloaterBackground, Bounds);
    FLastError = Code;
    // Set before the throw below, so that a failed copy is not taken for one that has to be freed.
    FHasFloaterBackground = Code == PIX_SUCCESS;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "Error Allocating Floater Bitmaps"));
    return Code;
}

// Must run before SetPolygonPoint, which does not grow the buffer. Points below N keep their
// values when the size changes.
void TPixImage::PolygonSize(uint32_t N) {
    FPolygon.resize(N);
    FLastError = PIX_SUCCESS;
}

void TPixImage::SetPolygonPoint(int32_t Index, TPoint Point) {
    // The cast lets one comparison refuse negative indexes too: -1 becomes 4294967295, which is
    // past the end.
    if (static_cast<uint32_t>(Index) < FPolygon.size()) {
        FPolygon[static_cast<size_t>(Index)] = Point;
        FLastError = PIX_SUCCESS;
        return;
    }
    FLastError = PIX_FAILURE;
    throw ERangeError(Format("%s \nPolygonPoint[]: Index out of range.", {Name()}));
}

namespace PixMainCoordsImpl {

// The page point under a client point, in the page's stored orientation.
bool ClientToBitmap(TPixImage& Image, const TBitmapHandleRecord* Page, int32_t X, int32_t Y, int32_t& BX,
                    int32_t& BY) {
    const TPixRect& S = Image.Src();
    const TPixRect& D = Image.Dst();
    // An empty destination rectangle has no mapping, and the divisions below would divide by zero.
    if (D.Width == 0 || D.Height == 0) return false;
    const int64_t FW = Image.FrameWidth();
    // Undoes the scaling from source to destination rectangle, after taking off the destination's
    // origin and the frame. With a source 200 wide from 0, a destination 100 wide at 10 and a
    // frame of 2, X = 62 gives 200 * 50 / 100 = 100. The product is formed in 64 bits so that
    // large pages do not overflow. Points outside the destination are not clamped.
    BX = static_cast<int32_t>(int64_t(S.Width) * (X - D.Left - FW) / D.Width + S.Left);
    BY = static_cast<int32_t>(int64_t(S.Height) * (Y - D.Top - FW) / D.Height + S.Top);
    if (Page) Pix_PointToBitmap(Page, TOP_LEFT, &BX, &BY);
    return true;
}

}  // namespace PixMainCoordsImpl

// Both client coordinates are needed for one result, because a page stored rotated can swap the
// axes. Without a page the orientation step is skipped; 0 is also the answer when the destination
// is empty.
int32_t TPixImage::ClientToBitmapX(int32_t X, int32_t Y) {
    int32_t BX = 0, BY = 0;
    return PixMainCoordsImpl::ClientToBitmap(*this, FImageAllocated ? &FBitmap : nullptr, X, Y, BX, BY) ? BX : 0;
}

int32_t TPixImage::ClientToBitmapY(int32_t X, int32_t Y) {
    int32_t BX = 0, BY = 0;
    return PixMainCoordsImpl::ClientToBitmap(*this, FImageAllocated ? &FBitmap : nullptr, X, Y, BX, BY) ? BY : 0;
}

// Copies a rectangle of Source into a new bitmap in Dest. The rectangle is passed by reference and
// comes back clipped, so the caller learns what was really copied. Dest is initialised without
// being freed, so it must not own pixels on entry.
int32_t TPixImage::CopyBitmapRectClipped(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source, int32_t& Left,
                                         int32_t& Top, int32_t& Width, int32_t& Height) {
    if (!Dest || !Source) return PIX_FAILURE;
    if (Left < 0) {
        // The width shrinks by the part cut off on the left: Left -10 with Width 50 becomes Left 0
        // with Width 40. On a source 100 wide, Left 80 with Width 50 is later cut to 20.
        Width += Left;
        Left = 0;
    }
    if (Top < 0) {
        Height += Top;
        Top = 0;
    }
    Width = std::min(Width, Source->Width - Left);
    Height = std::min(Height, Source->Height - Top);
    if (Width <= 0 || Height <= 0) return PIX_FAILURE;
    Pix_InitBitmap(Dest, PIX_BITMAP_RECORD_SIZE, Width, Height, Source->BitsPerPixel);
    Dest->ViewPerspective = Source->ViewPerspective;
    Dest->Order = Source->Order;
    if (Pix_AllocateBitmap(Dest, 1) != PIX_SUCCESS) return PIX_FAILURE;
    // Pixels of up to 8 bits are palette indexes, so Dest needs the same colours for the copied
    // indexes to mean the same.
    if (Source->BitsPerPixel <= 8 && Source->nColors > 0) {
        std::vector<TRGBQuad> Palette(static_cast<size_t>(Source->nColors));
        Pix_GetBitmapColors(Source, 0, Source->nColors, Palette.data());
        Pix_PutBitmapColors(Dest, 0, Source->nColors, Palette.data());
    }
    TRect R(Left, Top, Left + Width, Top + Height);
    Pix_RectFromBitmap(Source, TOP_LEFT, &R);
    PixMainFloaterDraw::TStatusSuspended Quiet;
    return Pix_CombineBitmap(Dest, 0, 0, R.Width(), R.Height(), Source, R.Left, R.Top, CB_OP_COPY);
}

// Renders a Width by Height window, starting at the offset, out of the page scaled to the full
// size. The caller owns the returned bitmap and must delete it; 0 means no source or that a GDI
// object could not be created.
HBITMAP TPixImage::RenderToDDB(const TBitmapHandleRecord* Source, int32_t OffsetX, int32_t OffsetY, int32_t FullWidth,
                               int32_t FullHeight, int32_t Width, int32_t Height) {
    if (!Source) return 0;
    const TWindowDCOwner Screen(0, GetDC(0));
    const TMemoryDCOwner Memory(CreateCompatibleDC(Screen));
    TGdiObjectOwner Result(Memory ? CreateCompatibleBitmap(Screen, Width, Height) : 0);
    if (!Result) return 0;
    TObjectSelection Selected(Memory, Result);
    FillRect(Memory, TRect(0, 0, Width, Height), TGdiObjectOwner(CreateSolidBrush(ColorToRGB(FBackColor))));
    // The display mode is not held by this control, so the old one is put back after painting.
    const uint32_t SavedMode = Pix_GetDisplayMode();
    ApplyDisplayMode();
    // The paint settings go into a local copy of the record, which leaves the caller's record
    // unchanged.
    TBitmapHandleRecord Page = *Source;
    Pix_SetPaintContrast(&Page, FPaintContrast);
    Pix_SetPaintIntensity(&Page, FPaintIntensity);
    Pix_SetPaintGamma(&Page, FPaintGamma);
    // The full picture is shifted so that the wanted window lands at 0,0: an offset of 30 and a
    // full width of 400 give -30 to 370, and Clip cuts off the rest.
    const TRect Dst(-OffsetX, -OffsetY, -OffsetX + FullWidth, -OffsetY + FullHeight);
    const TRect Clip(0, 0, Width, Height);
    Pix_PaintDC(Memory, &Page, nullptr, nullptr, &Dst, &Clip, PIX_SRCCOPY);
    Pix_SetDisplayMode(0xFFFFFFFF, SavedMode);
    // GDI lets a bitmap be selected into one device context at a time, so it is deselected before
    // the caller gets it.
    Selected.restore();
    return Result.release();
}

void TPixImage::RefreshBitmapInfo() {
    FInfo.BitsPerPixel = FBitmap.BitsPerPixel;
    FInfo.BytesPerLine = FBitmap.BytesPerLine;
    FInfo.Order = FBitmap.Order;
    FInfo.ViewWidth = PixBitmapViewWidth(FBitmap);
    FInfo.ViewHeight = PixBitmapViewHeight(FBitmap);
    FInfo.XResolution = FBitmap.XResolution;
    FInfo.YResolution = FBitmap.YResolution;
    FInfo.Transparency = (FBitmap.Flags & PIX_BITMAP_TRANSPARENCY) != 0;
    // A record without a perspective is reported as TOP_LEFT, so readers of FInfo do not meet 0.
    FInfo.ViewPerspective = FBitmap.ViewPerspective ? FBitmap.ViewPerspective : TOP_LEFT;
}

void TPixImage::ResetSrcRects() {
    FSrc = TPixRect{0, 0, PixBitmapViewWidth(FBitmap), PixBitmapViewHeight(FBitmap)};
    FSrcClip = FSrc;
}

// Swaps edges so that Left <= Right and Top <= Bottom: (50,10)-(20,40) becomes (20,10)-(50,40).
void TPixImage::NormalizeRect(TRect& R) {
    if (R.Right < R.Left) std::swap(R.Left, R.Right);
    if (R.Bottom < R.Top) std::swap(R.Top, R.Bottom);
}

// Packs the paint choices into the same bits that ApplyDisplayMode sets, so the two must be
// changed together. Ordered dither, scale to gray, fixed Netscape palette and bicubic scaling give
// 0x1 + 0x10 + 0x180 + 0x400 = 0x591. Choices not tested here add no bit.
uint32_t TPixImage::PaintFlags(TPaletteType Palette, TPaintDither Dither, TPaintScaling Scaling,
                               TBitonalScaling Bitonal) {
    uint32_t F = Dither == pdOrdered ? 1 : 0;
    if (Bitonal == btsFavorBlack) F += 64;
    else if (Bitonal == btsScaleToGray) F += 16;
    if (Palette == ppFixed) F |= 0x80;
    else if (Palette == ppAutoNetscape) F |= 0x100;
    else if (Palette == ppFixedNetscape) F |= 0x180;
    if (Scaling == psResample) F |= 0x200;
    else if (Scaling == psBicubic) F |= 0x400;
    return F;
}

int TPixImage::KeyStateButton(uint32_t KeyState) {
    // Bit 0x10 wins when both are set, so 0x12 gives 2. With neither set the result is 0.
    if (KeyState & 0x10) return 2;
    return (KeyState & 0x2) ? 1 : 0;
}

int TPixImage::KeyStateShift(uint32_t KeyState) {
    // Bit 8 is present in every result, and 0x2 adds 4 to it: a state of 0x6 gives 12 | 2 = 14,
    // and a state of 1 gives 9.
    return static_cast<int>((KeyState & 1) | ((KeyState & 0x2) ? 12 : 8) | ((KeyState & 0x4) ? 2 : 0));
}

// The first argument of Pix_SetDisplayMode selects the bits and the second gives their new values.
// Each mask covers the whole group of a choice, so a bit from an earlier setting does not linger.
// The mode outlives the call; a caller that wants the old one back must save it first, as
// RenderToDDB does.
int32_t TPixImage::ApplyDisplayMode() {
    Pix_SetDisplayMode(0x20, 0x20);
    Pix_SetDisplayMode(0x1, FPaintDither == pdOrdered ? 0x1 : 0);
    Pix_SetDisplayMode(0x50, FBitonalScaling == btsFavorBlack ? 0x40 : FBitonalScaling == btsScaleToGray ? 0x10 : 0);
    switch (FPaintPalette) {
        case ppAuto: Pix_SetDisplayMode(0x180, 0); break;
        case ppFixed: Pix_SetDisplayMode(0x180, 0x80); break;
        case ppAutoNetscape:
            // The two calls together cover the 0x180 group that the cases above set at once.
            Pix_SetDisplayMode(0x80, 0);
            Pix_SetDisplayMode(0x100, 0x100);
            break;
        case ppFixedNetscape:
            Pix_SetDisplayMode(0x80, 0x80);
            Pix_SetDisplayMode(0x100, 0x100);
            break;
    }
    Pix_SetDisplayMode(0x600, FPaintScaling == psResample ? 0x200 : FPaintScaling == psBicubic ? 0x400 : 0);
    return PIX_SUCCESS;
}
