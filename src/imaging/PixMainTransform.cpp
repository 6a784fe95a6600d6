// TPixImage: the transforms of the page (or, with the drag floater on and a region, of the
// region's pixels alone): mirror, flip, shear, rotate and the fast quarter turns of the view
// perspective.
#include "imaging/PixMain.h"

#include "platform/pix/PixProcess.h"

// RunTransform hands the lambda the bitmap to work on; the fill colour has no use here, hence 0.
// The region bounds are refreshed before pcMirrored goes out, so code reacting to it finds them
// current.
int32_t TPixImage::Reverse() {
    const int32_t Code = RunTransform([](TBitmapHandleRecord* T, Pix_COLORREF) { return Pix_ReverseBitmap(T); }, 0);
    if (Code == PIX_SUCCESS) {
        UpdateRgnBounds(true);
        NotifyChange(pcMirrored);
    }
    return ReportError("Reverse", Code, true);
}

int32_t TPixImage::Flip() {
    const int32_t Code = RunTransform([](TBitmapHandleRecord* T, Pix_COLORREF) { return Pix_FlipBitmap(T); }, 0);
    if (Code == PIX_SUCCESS) {
        UpdateRgnBounds(true);
        NotifyChange(pcFlipped);
    }
    return ReportError("Flip", Code, true);
}

int32_t TPixImage::Shear(int32_t Angle, bool Horizontal, TColor FillColor) {
    // A page with a region shears onto black.
    const Pix_COLORREF Fill = FImageAllocated && Pix_BitmapHasRgn(&FBitmap) ? 0 : static_cast<Pix_COLORREF>(FillColor);
    // The direction goes to the engine as its Boolean, -1 for horizontal and 0 for vertical.
    const int32_t Code = RunTransform(
        [&](TBitmapHandleRecord* T, Pix_COLORREF F) { return Pix_ShearBitmap(T, Angle, Horizontal ? -1 : 0, F); }, Fill,
        [&](int32_t C) {
            // A success code alone is not enough: an aborted shear neither notifies nor resets the
            // view. This runs inside RunTransform, so pcShear goes out before the region bounds
            // are refreshed below.
            if (C == PIX_SUCCESS && !OperationAborted()) {
                NotifyChange(pcShear);
                ResetView();
            }
        });
    if (Code == PIX_SUCCESS) UpdateRgnBounds(true);
    return ReportError("Shear", Code, true);
}

// Unlike Shear, the fill colour is passed on even when the page has a region, and the change is
// notified only after the bounds are refreshed.
int32_t TPixImage::Rotate(int32_t Angle, uint32_t Flags, TColor FillColor) {
    const int32_t Code = RunTransform(
        [&](TBitmapHandleRecord* T, Pix_COLORREF F) { return Pix_RotateBitmap(T, Angle, Flags, F); },
        static_cast<Pix_COLORREF>(FillColor), [&](int32_t C) {
            if (C == PIX_SUCCESS) ResetView();
        });
    if (Code == PIX_SUCCESS) {
        UpdateRgnBounds(true);
        NotifyChange(pcRotated);
    }
    return ReportError("Rotate", Code, true);
}

int32_t TPixImage::FastRotate(int32_t Angle) {
    // The view perspective belongs to the whole bitmap, so a quarter turn cannot be limited to a
    // region's pixels. For the same reason the work below goes through RunOnPage instead of
    // RunTransform.
    if (FEnableFloater && FImageAllocated && FBitmap.Region) RaiseError("FastRotate", PIX_ERROR_FEATURE_NOT_SUPPORTED);
    const int32_t Code = RunOnPage([&](TBitmapHandleRecord* T) {
        const int32_t C = Pix_RotateBitmapViewPerspective(T, Angle);
        if (C == PIX_SUCCESS && !OperationAborted()) ResetView();
        return C;
    });
    if (Code == PIX_SUCCESS) NotifyChange(pcRotated);
    return ReportError("FastRotate", Code, true);
}
