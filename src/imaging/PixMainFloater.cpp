// TPixImage: the drag floater. Pressing inside the page's region lifts its pixels; the drag
// moves them on the window through two screen-sized pictures (the floater and what lies under
// it), and the release drops them into the page at the new place. The transforms cut the
// region's pixels out the same way and paste the result centred on the old place.
#include "imaging/PixMain.h"

#include "imaging/PixMainFloaterDraw.h"
#include "imaging/PixMainRects.h"
#include "platform/pix/PixStatus.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/Input.h"

using namespace PixMainFloaterDraw;

namespace PixMainFloaterImpl {

// Whole pixels of a drag distance, rounded towards minus infinity.
int32_t FloorDiv(int64_t Number, int64_t Denominator) {
    if (Denominator == 0) return 0;
    int64_t Q = Number / Denominator;
    if ((Number % Denominator != 0) && ((Number < 0) != (Denominator < 0))) --Q;
    return static_cast<int32_t>(Q);
}

}  // namespace PixMainFloaterImpl

using namespace PixMainFloaterImpl;

int32_t TPixImage::CopyPageRect(TBitmapHandleRecord& Dest, const TRect& R) {
    ResetRecord(Dest);
    const int32_t Code = Pix_CopyBitmapRect(&Dest, &FBitmap, PIX_BITMAP_RECORD_SIZE, R.Left, R.Top, R.Width(), R.Height());
    // The copy is seen the way the page is, so it combines back in the same orientation.
    if (Code == PIX_SUCCESS) Dest.ViewPerspective = FBitmap.ViewPerspective;
    return Code;
}

int32_t TPixImage::CombineIntoPage(const TBitmapHandleRecord& Source, TRect At) {
    Pix_RectFromBitmap(&FBitmap, TOP_LEFT, &At);
    NormalizeRect(At);
    TStatusSuspended Quiet;
    return Pix_CombineBitmap(&FBitmap, At.Left, At.Top, At.Width(), At.Height(), &Source, 0, 0, CB_OP_COPY);
}

void TPixImage::FreeWorkBitmap(TBitmapHandleRecord& Record, bool& Valid) {
    if (Valid || PixBitmapAllocated(Record)) Pix_FreeBitmap(&Record);
    ResetRecord(Record);
    Valid = false;
}

void TPixImage::ReleaseFloaterPictures() {
    FFloaterPicturesDue = false;
    for (HGDIOBJ* Object : {&FFloaterPicture, &FFloaterBackPicture, &FFloaterScreenRgn, &FFloaterBitmapRgn}) {
        if (*Object) DeleteObject(*Object);
        *Object = 0;
    }
}

void TPixImage::FreeFloaterBitmaps() {
    ReleaseFloaterPictures();
    FreeWorkBitmap(FFloaterPixels, FHasFloaterPixels);
    FreeWorkBitmap(FFloaterBackground, FHasFloaterBackground);
}

void TPixImage::SetEnableFloater(bool Value) {
    if (FDragging || !FAutoFloater) {
        FLastError = PIX_FAILURE;
        return;
    }
    if (!Value) FreeFloaterBitmaps();
    FEnableFloater = Value;
}

HBITMAP TPixImage::RenderPageAt(const TPixRect& Screen) {
    return RenderToDDB(&FBitmap, Screen.Left - FDst.Left - FFrameWidth, Screen.Top - FDst.Top - FFrameWidth, FDst.Width,
                       FDst.Height, Screen.Width, Screen.Height);
}

void TPixImage::LiftFloater() {
    // The lifted rectangle and the region's shape in the page's own coordinates.
    RgnXFormIdentity();
    TRect Lifted;
    int32_t Code = Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &Lifted);
    FLifted = TPixRect{Lifted.Left, Lifted.Top, Lifted.Width(), Lifted.Height()};
    if (FFloaterBitmapRgn) DeleteObject(FFloaterBitmapRgn);
    FFloaterBitmapRgn = 0;
    FRgnXForm.nXOffset = -Lifted.Left;
    FRgnXForm.nYOffset = -Lifted.Top;
    Pix_GetBitmapRgnHandle(&FBitmap, &FRgnXForm, &FFloaterBitmapRgn);
    // The same on the window.
    RgnXFormToClient();
    TRect Screen;
    Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &Screen);
    FFloaterScreen = TPixRect{Screen.Left, Screen.Top, Screen.Width(), Screen.Height()};
    if (FFloaterScreenRgn) DeleteObject(FFloaterScreenRgn);
    FFloaterScreenRgn = 0;
    FRgnXForm.nXOffset -= Screen.Left;
    FRgnXForm.nYOffset -= Screen.Top;
    Pix_GetBitmapRgnHandle(&FBitmap, &FRgnXForm, &FFloaterScreenRgn);
    // The page has no region while the floater is lifted.
    Pix_FreeBitmapRgn(&FBitmap);
    FreeWorkBitmap(FFloaterPixels, FHasFloaterPixels);
    if (Code == PIX_SUCCESS) Code = CopyPageRect(FFloaterPixels, Lifted);
    if (Code == PIX_SUCCESS) {
        FHasFloaterPixels = true;
        FFloaterPicturesDue = false;  // the lifted floater's pictures are made here
        if (FFloaterPicture) DeleteObject(FFloaterPicture);
        FFloaterPicture = RenderPageAt(FFloaterScreen);
        if (FFloaterPicture) {
            // A saved background takes back an earlier drop; the first lift keeps the pixels
            // where they are.
            if (FHasFloaterBackground) {
                Code = CombineIntoPage(FFloaterBackground, Lifted);
            } else {
                ResetRecord(FFloaterBackground);
                Code = Pix_CopyBitmap(&FFloaterBackground, &FFloaterPixels, PIX_BITMAP_RECORD_SIZE);
            }
            if (Code == PIX_SUCCESS) {
                FHasFloaterBackground = true;
                if (FFloaterBackPicture) DeleteObject(FFloaterBackPicture);
                FFloaterBackPicture = RenderPageAt(FFloaterScreen);
            }
        }
    }
    FLastError = Code;
    if (!FFloaterPicture || !FFloaterBackPicture || !FFloaterScreenRgn || !FFloaterBitmapRgn || !FHasFloaterPixels ||
        !FHasFloaterBackground)
        throw EPixImageError(Format("%s \nError Allocating Floater Bitmaps.", {Name()}));
}

void TPixImage::DropFloater() {
    FDragging = false;
    // The lifted place as shown, moved by the drag in whole page pixels, back in the page's own
    // orientation.
    TRect R = FLifted.ToRect();
    Pix_RectFromBitmap(&FBitmap, TOP_LEFT, &R);
    const int32_t DX = FloorDiv(int64_t(FDragX) * FSrc.Width, FDst.Width);
    const int32_t DY = FloorDiv(int64_t(FDragY) * FSrc.Height, FDst.Height);
    R = PixOffsetRect(R, DX, DY);
    Pix_RectToBitmap(&FBitmap, TOP_LEFT, &R);
    NormalizeRect(R);
    const int32_t Left = R.Left, Top = R.Top, Width = FLifted.Width, Height = FLifted.Height;
    // What the floater covers there (only the part inside the page).
    FreeWorkBitmap(FFloaterBackground, FHasFloaterBackground);
    FLifted = TPixRect{Left, Top, Width, Height};
    FHasFloaterBackground = CopyBitmapRectClipped(&FFloaterBackground, &FBitmap, FLifted.Left, FLifted.Top,
                                                  FLifted.Width, FLifted.Height) == PIX_SUCCESS;
    // The region comes back at the new place (the outline's corner there), and the pixels land
    // inside it.
    RgnXFormIdentity();
    FRgnXForm.nXOffset = -Left;
    FRgnXForm.nYOffset = -Top;
    if (FFloaterBitmapRgn) Pix_SetBitmapRgnHandle(&FBitmap, &FRgnXForm, FFloaterBitmapRgn, PIX_RGN_SET);
    if (FHasFloaterPixels) CombineIntoPage(FFloaterPixels, TRect(Left, Top, Left + Width, Top + Height));
    // The repaint draws the region's frame as well.
    Repaint();
    UpdatePanWindow();
    UpdateMagGlass();
    FLastError = UpdateRgnBounds(true);
    if (FPageList) Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
    if (!Designing() && OnRgnChange) OnRgnChange(this);
    if (GetCapture() == Handle()) ReleaseCapture();
}

int32_t TPixImage::CutFloaterForTransform() {
    RgnXFormIdentity();
    TRect R;
    int32_t Code = Pix_GetBitmapRgnBounds(&FBitmap, &FRgnXForm, &R);
    FLifted = TPixRect{R.Left, R.Top, R.Width(), R.Height()};
    FreeWorkBitmap(FFloaterPixels, FHasFloaterPixels);
    if (Code == PIX_SUCCESS) {
        TPixRect C = FLifted;
        Code = CopyBitmapRectClipped(&FFloaterPixels, &FBitmap, C.Left, C.Top, C.Width, C.Height);
    }
    if (Code == PIX_SUCCESS) {
        FHasFloaterPixels = true;
        // The floater pixels carry the region's shape.
        FRgnXForm.nXOffset = -R.Left;
        FRgnXForm.nYOffset = -R.Top;
        if (FFloaterBitmapRgn) DeleteObject(FFloaterBitmapRgn);
        FFloaterBitmapRgn = 0;
        Code = Pix_GetBitmapRgnHandle(&FBitmap, &FRgnXForm, &FFloaterBitmapRgn);
        if (Code == PIX_SUCCESS) {
            FRgnXForm.nXOffset = FRgnXForm.nYOffset = 0;
            Code = Pix_SetBitmapRgnHandle(&FFloaterPixels, &FRgnXForm, FFloaterBitmapRgn, PIX_RGN_SET);
        }
    }
    return ReportError("Floater", Code, true);
}

int32_t TPixImage::PasteTransformedFloater() {
    const TPixRect R = FLifted;
    // The transformed region's shape and its bounds inside the floater pixels.
    if (FFloaterBitmapRgn) DeleteObject(FFloaterBitmapRgn);
    FFloaterBitmapRgn = 0;
    RgnXFormIdentity();
    Pix_GetBitmapRgnHandle(&FFloaterPixels, &FRgnXForm, &FFloaterBitmapRgn);
    TRect B;
    Pix_GetBitmapRgnBounds(&FFloaterPixels, &FRgnXForm, &B);
    Pix_FreeBitmapRgn(&FFloaterPixels);
    Pix_FreeBitmapRgn(&FBitmap);
    // The pixels from before the cut come back, then the result goes centred on the old place.
    if (FHasFloaterBackground) CombineIntoPage(FFloaterBackground, R.ToRect());
    const int32_t W = FFloaterPixels.Width, H = FFloaterPixels.Height;
    const int32_t Left = R.Left + (R.Width - W) / 2, Top = R.Top + (R.Height - H) / 2;
    FreeWorkBitmap(FFloaterBackground, FHasFloaterBackground);
    int32_t BL = B.Left + Left, BT = B.Top + Top, BW = B.Width(), BH = B.Height();
    if (CopyBitmapRectClipped(&FFloaterBackground, &FBitmap, BL, BT, BW, BH) != PIX_SUCCESS) {
        FHasFloaterBackground = false;
        FLastError = PIX_ERROR_NO_MEMORY;
        throw EPixImageError(Format("%s \nNot enough memory to allocate background bitmap.", {Name()}));
    }
    FHasFloaterBackground = true;
    RgnXFormIdentity();
    FRgnXForm.nXOffset = -Left;
    FRgnXForm.nYOffset = -Top;
    if (FFloaterBitmapRgn) Pix_SetBitmapRgnHandle(&FBitmap, &FRgnXForm, FFloaterBitmapRgn, PIX_RGN_SET);
    const int32_t Code = CombineIntoPage(FFloaterPixels, TRect(Left, Top, Left + W, Top + H));
    Invalidate();
    return Code;
}

int32_t TPixImage::RunTransform(const TTransformOp& Op, Pix_COLORREF Fill, const std::function<void(int32_t)>& Done) {
    ProcessingGuard();
    if (!FImageAllocated) return PIX_ERROR_INV_BITMAP;
    auto Run = [&](TBitmapHandleRecord* Target, TBitmapHandleRecord* Shape) {
        const int32_t Code = Op(Target, Fill);
        // The shape goes through the same transform, onto black.
        if (Code == PIX_SUCCESS && Shape && Op(Shape, 0) == PIX_SUCCESS) ApplyShape(*Target, *Shape);
        if (Done) Done(Code);
        return Code;
    };
    if (!FEnableFloater || !Pix_BitmapHasRgn(&FBitmap))
        return RunOnPage([&](TBitmapHandleRecord* Target) { return Run(Target, nullptr); });
    CutFloaterForTransform();
    TBitmapHandleRecord Shape;
    ResetRecord(Shape);
    const bool HasShape = MakeShape(FFloaterPixels, Shape) == PIX_SUCCESS;
    int32_t Code;
    try {
        Code = RunOnTarget(&FFloaterPixels, [&](TBitmapHandleRecord* Target) { return Run(Target, HasShape ? &Shape : nullptr); });
    } catch (...) {
        if (PixBitmapAllocated(Shape)) Pix_FreeBitmap(&Shape);
        throw;
    }
    if (PixBitmapAllocated(Shape)) Pix_FreeBitmap(&Shape);
    if (FEnableFloater && Pix_BitmapHasRgn(&FBitmap)) Code = PasteTransformedFloater();
    return Code;
}
