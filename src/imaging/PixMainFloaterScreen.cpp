// TPixImage: the floater on the window (its two pictures, drawn and moved flicker-free through
// its outline) and the public floater that the application hands to the control.
#include "imaging/PixMain.h"

#include "imaging/PixMainFloaterDraw.h"
#include "imaging/PixMainRects.h"
#include "platform/pix/PixPaint.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/WindowSurface.h"

#include <algorithm>

using namespace PixMainFloaterDraw;

// FFloaterBitmap and FAutoFloaterCopy have no flag of their own, unlike the lifted pixels and
// background. The local Valid only satisfies FreeWorkBitmap, which then decides by whether the
// record is allocated.
void TPixImage::DestroyFloaters() {
    FreeFloaterBitmaps();
    bool Valid = false;
    FreeWorkBitmap(FFloaterBitmap, Valid);
    FreeWorkBitmap(FAutoFloaterCopy, Valid);
}

// The application's clip rectangle is counted from inside the frame, so it is shifted by the frame
// width before it is cut to the display area. The automatic floater has no such rectangle and may
// use the whole area.
TRect TPixImage::FloaterClip() const {
    if (FAutoFloater) return DisplayClientRect();
    return PixIntersectRect(PixOffsetRect(FFloaterDstClipRect.ToRect(), FFrameWidth, FFrameWidth), DisplayClientRect());
}

int32_t TPixImage::BuildFloaterObjects() {
    // Has to come before the flag is set below, because it clears FFloaterPicturesDue along with
    // the old pictures and outlines.
    FFloaterScreen = FFloaterDstRect;
    ReleaseFloaterPictures();
    if (!PixBitmapAllocated(FFloaterBitmap)) return -1;
    const int32_t W = FFloaterScreen.Width, H = FFloaterScreen.Height;
    // Scales the region from floater pixels to window pixels: a floater 100 pixels wide shown 200
    // wide gives 200/100, so column 30 lands at 60. The zero offsets keep the outline relative to
    // the picture's corner, and MoveFloater shifts a copy of it to the real place.
    FRgnXForm = RGNXFORM{TOP_LEFT, W, PixBitmapViewWidth(FFloaterBitmap), H, PixBitmapViewHeight(FFloaterBitmap), 0, 0};
    Pix_GetBitmapRgnHandle(&FFloaterBitmap, &FRgnXForm, &FFloaterScreenRgn);
    // The pictures of the floater and of the page under it are rendered when they are first
    // needed (erasing or moving the floater): a command that changes the floater and the page
    // several times renders them once, or never.
    FFloaterPicturesDue = true;
    return PIX_SUCCESS;
}

bool TPixImage::FloaterPicturesReady() {
    if (FFloaterPicturesDue) {
        // Cleared before rendering, so a failure is not tried again on each move but only after
        // BuildFloaterObjects runs again. Either both pictures exist afterwards or neither does.
        FFloaterPicturesDue = false;
        const int32_t W = FFloaterScreen.Width, H = FFloaterScreen.Height;
        FFloaterPicture = RenderToDDB(&FFloaterBitmap, 0, 0, W, H, W, H);
        if (FFloaterPicture) FFloaterBackPicture = RenderPageAt(FFloaterScreen);
        if (!FFloaterPicture || !FFloaterBackPicture)
            for (HBITMAP* Picture : {&FFloaterPicture, &FFloaterBackPicture}) {
                if (*Picture) DeleteObject(*Picture);
                *Picture = 0;
            }
    }
    return FFloaterPicture && FFloaterBackPicture;
}

int32_t TPixImage::PaintFloater(HDC DC) {
    if (!PixBitmapAllocated(FFloaterBitmap) || !FFloaterVisible) return PIX_ERROR_INV_BITMAP;
    const TRect Clip = FloaterClip();
    const TRect Dst = PixOffsetRect(FFloaterDstRect.ToRect(), FFrameWidth, FFrameWidth);
    // The clip is narrowed only between SaveDC and RestoreDC, so a caller that goes on painting
    // with DC gets its own clip back.
    const int32_t Saved = SaveDC(DC);
    IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    Pix_SetPaintContrast(&FFloaterBitmap, FPaintContrast);
    Pix_SetPaintIntensity(&FFloaterBitmap, FPaintIntensity);
    Pix_SetPaintGamma(&FFloaterBitmap, FPaintGamma);
    const int32_t Code = Pix_PaintRgnDC(DC, &FFloaterBitmap, nullptr, nullptr, &Dst, &Clip, PIX_SRCCOPY);
    RestoreDC(DC, Saved);
    return Code;
}

int32_t TPixImage::EraseFloater() {
    if (FFloaterPicturesDue) {
        // Nothing was rendered to put back: the window paints the page there again, at once and
        // without the floater.
        const TRect Screen = FFloaterScreen.ToRect();
        const bool Visible = FFloaterVisible;
        FFloaterVisible = false;
        InvalidateRect(Handle(), &Screen, false);
        // UpdateWindow paints before it returns, while the floater still counts as hidden and
        // PaintFloater refuses to draw it. With a mere InvalidateRect the paint would come after
        // the flag is restored and show the floater again.
        UpdateWindow(Handle());
        FFloaterVisible = Visible;
        return PIX_SUCCESS;
    }
    if (!FFloaterBackPicture) return PIX_FAILURE;
    const TWindowDCOwner DC(Handle(), GetDC(Handle()));
    const TRect Clip = FloaterClip();
    IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    TPictureDC Back(FFloaterBackPicture);
    BitBlt(DC, FFloaterScreen.Left, FFloaterScreen.Top, FFloaterScreen.Width, FFloaterScreen.Height, Back, 0, 0,
           SRCCOPY);
    return PIX_SUCCESS;
}

bool TPixImage::IsPtInFloater(int32_t X, int32_t Y) {
    if (!PixBitmapAllocated(FFloaterBitmap) || !FFloaterVisible) return false;
    if (!PixIntersectRect(FFloaterDstClipRect.ToRect(), FFloaterDstRect.ToRect()).Contains(TPoint(X, Y))) return false;
    // Guards the two divisions below.
    if (FFloaterDstRect.Width == 0 || FFloaterDstRect.Height == 0) return false;
    // Maps the window point back to a floater pixel, in 64 bits so the product cannot overflow.
    // With a view width of 100, Left 50 and Width 200, X = 130 gives 100 * 80 / 200 = 40.
    int32_t FX = static_cast<int32_t>(int64_t(PixBitmapViewWidth(FFloaterBitmap)) * (X - FFloaterDstRect.Left) /
                                      FFloaterDstRect.Width);
    int32_t FY = static_cast<int32_t>(int64_t(PixBitmapViewHeight(FFloaterBitmap)) * (Y - FFloaterDstRect.Top) /
                                      FFloaterDstRect.Height);
    Pix_PointToBitmap(&FFloaterBitmap, TOP_LEFT, &FX, &FY);
    // The row goes before the column in this call.
    return Pix_IsPtInBitmapRgn(&FFloaterBitmap, FY, FX);
}

// Keeps one invariant: the back picture holds the page as it looks under the floater's present
// place. Each move puts the old place back, saves the new one and only then draws the floater. For
// the automatic floater X and Y are the pointer's position; otherwise they are ignored and the
// place comes from FFloaterDstRect.
void TPixImage::MoveFloater(int32_t X, int32_t Y) {
    // Must run before FFloaterScreen changes, since pictures still due are rendered for the place
    // the floater is leaving.
    if (!FloaterPicturesReady()) return;
    const TWindowDCOwner DC(Handle(), GetDC(Handle()));
    const TRect Clip = FloaterClip();
    IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    const TRect Old = FFloaterScreen.ToRect();
    if (FAutoFloater) {
        // The sum of all steps is what DropFloater later converts to whole page pixels.
        FDragX += X - FAnchor.X;
        FDragY += Y - FAnchor.Y;
        FFloaterScreen.Left += X - FAnchor.X;
        FFloaterScreen.Top += Y - FAnchor.Y;
        FAnchor = TPoint(X, Y);
    } else {
        FFloaterScreen.Left = FFloaterDstRect.Left;
        FFloaterScreen.Top = FFloaterDstRect.Top;
    }
    const TRect New = FFloaterScreen.ToRect();
    const int32_t W = FFloaterScreen.Width, H = FFloaterScreen.Height;
    TPictureDC Back(FFloaterBackPicture), Picture(FFloaterPicture);
    const TGdiObjectOwner Outline(CreateRectRgn(0, 0, 0, 0));
    // A copy is shifted, so FFloaterScreenRgn stays relative to the floater's corner for the next
    // move.
    if (FFloaterScreenRgn) CombineRgn(Outline, FFloaterScreenRgn, 0, RGN_COPY);
    if (!PixIntersectRect(Old, New).IsEmpty()) {
        // Composed off screen over the union of both places, then shown with one blit.
        const TRect U(std::min(Old.Left, New.Left), std::min(Old.Top, New.Top), std::max(Old.Right, New.Right),
                      std::max(Old.Bottom, New.Bottom));
        const TMemoryDCOwner Off(CreateCompatibleDC(DC));
        // Made to match the window's DC, because a fresh memory DC holds a monochrome bitmap and
        // would yield another one.
        const TGdiObjectOwner OffPicture(CreateCompatibleBitmap(DC, U.Width(), U.Height()));
        const TObjectSelection OffPictureSelected(Off, OffPicture);
        BitBlt(Off, 0, 0, U.Width(), U.Height(), DC, U.Left, U.Top, SRCCOPY);
        // With Old.Left 10, New.Left 14 and W 20, U runs from 10 to 34: the old background goes to
        // 0 and the new one is read from 4. Reading it before this blit, or after the floater is
        // drawn, would save floater pixels as page.
        BitBlt(Off, Old.Left - U.Left, Old.Top - U.Top, W, H, Back, 0, 0, SRCCOPY);
        BitBlt(Back, 0, 0, W, H, Off, New.Left - U.Left, New.Top - U.Top, SRCCOPY);
        ::OffsetRgn(Outline, New.Left - U.Left, New.Top - U.Top);
        if (FFloaterScreenRgn) SelectClipRgn(Off, Outline);
        BitBlt(Off, New.Left - U.Left, New.Top - U.Top, W, H, Picture, 0, 0, SRCCOPY);
        SelectClipRgn(Off, 0);
        BitBlt(DC, U.Left, U.Top, U.Width(), U.Height(), Off, 0, 0, SRCCOPY);
    } else {
        BitBlt(DC, Old.Left, Old.Top, W, H, Back, 0, 0, SRCCOPY);
        BitBlt(Back, 0, 0, W, H, DC, New.Left, New.Top, SRCCOPY);
        ::OffsetRgn(Outline, New.Left, New.Top);
        if (FFloaterScreenRgn) SelectClipRgn(DC, Outline);
        // SelectClipRgn replaced the clip set at the start, so the floater's limits are applied
        // again.
        IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
        BitBlt(DC, New.Left, New.Top, W, H, Picture, 0, 0, SRCCOPY);
    }
}

TBitmapHandleRecord* TPixImage::Floater() {
    if (!FImageAllocated) return nullptr;
    if (!FAutoFloater) {
        ReportError("Floater", PIX_SUCCESS, true);
        return PixBitmapAllocated(FFloaterBitmap) ? &FFloaterBitmap : nullptr;
    }
    bool Valid = false;
    // Ends the life of the copy that an earlier call returned, so callers must not keep that
    // pointer across calls.
    FreeWorkBitmap(FAutoFloaterCopy, Valid);
    RgnXFormIdentity();
    TRect R;
    int32_t Code = Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &R);
    if (Code == PIX_SUCCESS) Code = CopyPageRect(FAutoFloaterCopy, R);
    ReportError("Floater", Code, true);
    return Code == PIX_SUCCESS ? &FAutoFloaterCopy : nullptr;
}

// Copies the region's bounding rectangle from Source and takes no ownership; null just removes the
// present floater. Source must not be FFloaterBitmap itself, which is freed before the copy is
// made.
void TPixImage::SetFloater(const TBitmapHandleRecord* Source) {
    if (!FImageAllocated) return;
    if (FAutoFloater) SetAutoFloater(false);
    if (PixBitmapAllocated(FFloaterBitmap)) {
        // Erasing needs the old background and place, so it precedes the freeing.
        if (FFloaterVisible) EraseFloater();
        bool Valid = false;
        FreeWorkBitmap(FFloaterBitmap, Valid);
        FreeFloaterBitmaps();
    }
    if (!Source) return;
    RgnXFormIdentity();
    TRect R;
    int32_t Code = Pix_GetBitmapRgnBounds(Source, &FRgnXForm, &R);
    if (Code == PIX_SUCCESS)
        Code = Pix_CopyBitmapRect(&FFloaterBitmap, Source, PIX_BITMAP_RECORD_SIZE, R.Left, R.Top, R.Width(), R.Height());
    // The floater's shape: the page's region, moved to the floater's corner.
    FRgnXForm.nXOffset = -R.Left;
    // With bounds starting at 40, 30, the region's point 45, 32 becomes 5, 2 in the floater.
    FRgnXForm.nYOffset = -R.Top;
    HRGN Shape = 0;
    Pix_GetBitmapRgnHandle(&FBitmap, &FRgnXForm, &Shape);
    const TGdiObjectOwner ShapeOwner(Shape);
    FRgnXForm = RGNXFORM{};
    FRgnXForm.uViewPerspective = FFloaterBitmap.ViewPerspective;
    if (Shape && PixBitmapAllocated(FFloaterBitmap))
        Pix_SetBitmapRgnHandle(&FFloaterBitmap, &FRgnXForm, Shape, PIX_RGN_SET);
    if (Code != PIX_SUCCESS) return;
    if (FAutoSetRects) {
        // One window pixel per floater pixel, at the corner. Without FAutoSetRects the rectangles
        // set earlier stay in force.
        FFloaterDstRect = TPixRect{0, 0, R.Width(), R.Height()};
        const TRect Area = DisplayClientRect();
        FFloaterDstClipRect = TPixRect{Area.Left, Area.Top, Area.Width(), Area.Height()};
    }
    BuildFloaterObjects();
    if (FFloaterVisible) PaintFloaterNow();
}

void TPixImage::PaintFloaterNow() {
    PaintFloater(TWindowDCOwner(Handle(), GetDC(Handle())));
}

void TPixImage::SetFloaterVisible(bool Value) {
    // Kept even when there is no floater, so a later SetFloater knows whether to paint.
    FFloaterVisible = Value;
    if (!PixBitmapAllocated(FFloaterBitmap)) return;
    if (!Value) {
        EraseFloater();
        return;
    }
    // Drops the old pictures, so the background is rendered afresh from the page as it is now.
    BuildFloaterObjects();
    PaintFloaterNow();
}

int32_t TPixImage::SetFloaterDstRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    const TPixRect R{Left, Top, Width, Height};
    if (Width == FFloaterDstRect.Width && Height == FFloaterDstRect.Height) {
        FFloaterDstRect = R;
        // A hidden floater only records its place; FFloaterScreen catches up when showing it calls
        // BuildFloaterObjects.
        if (FFloaterVisible) MoveFloater(Left, Top);
        return PIX_SUCCESS;
    }
    // A new size changes the scale of outline and pictures, so they are rebuilt, but only after
    // the old background has been put back.
    if (FFloaterVisible) EraseFloater();
    FFloaterDstRect = R;
    BuildFloaterObjects();
    if (FFloaterVisible) PaintFloaterNow();
    return PIX_SUCCESS;
}

int32_t TPixImage::SetFloaterDstClipRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    // Erased under the old clip, since whatever lies outside the new one could no longer be
    // reached. The pictures and the outline do not depend on the clip and are kept.
    if (FFloaterVisible) EraseFloater();
    FFloaterDstClipRect = TPixRect{Left, Top, Width, Height};
    if (FFloaterVisible) PaintFloaterNow();
    return PIX_SUCCESS;
}

void TPixImage::SetAutoFloater(bool Value) {
    if (Value == FAutoFloater) return;
    if (Value) {
        // Comes first, while the floater still exists and FloaterClip still answers with the
        // application's rectangle.
        SetFloaterVisible(false);
        FreeFloaterBitmaps();
        bool Valid = false;
        FreeWorkBitmap(FFloaterBitmap, Valid);
        FAutoFloater = true;
        return;
    }
    FreeFloaterBitmaps();
    FEnableFloater = false;
    FAutoFloater = false;
}
