// Drawing a paint effect or a transition step by step. A painter is started once with what the
// finished paint shows (a picture as the painter would paint it, or a transition's fill) and the
// device area it covers; each pass then draws its steps 0 … StepCount() into a device context.
// A pass covers its share of the whole effect: pass P of N runs from (P - 1) / N to P / N of the
// progress, so the last step of the last pass always leaves the finished paint. What a step shows
// depends only on the pass and the step (and what the device showed before the effect began).
#pragma once

#include "platform/pix/PixEffectShape.h"
#include "platform/pix/PixTransitionFill.h"
#include "platform/win/WinTypes.h"

#include <QImage>

#include <memory>

class TPixEffectPainter {
public:
    // The picture as Pix_PaintDC (or, with Transparent, Pix_PaintTransparentDC) would paint it
    // into DC, limited to DstClip and the DC's clip box.
    int32_t StartBitmap(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect* Src, const TRect* SrcClip,
                        const TRect& Dst, const TRect& DstClip, bool Transparent, Pix_COLORREF TransparentColor);
    // The transition's fill over Rect, limited to the DC's clip box.
    int32_t StartFill(HDC DC, const TTransitionFill& Fill, const TRect& Rect);

    // The effect each following pass draws (it may change between passes).
    void SetEffect(const TEffectSettings& Settings);
    uint32_t StepCount() const { return FSteps; }
    // Draws step Step of pass Pass (1 … Passes) into DC.
    int32_t Draw(HDC DC, uint32_t Pass, uint32_t Passes, uint32_t Step) const;
    const TRect& Area() const { return FArea; }

private:
    TRect FArea;
    QImage FFinished;  // ARGB32 of the area's size; alpha 0 where the paint leaves the device alone
    std::unique_ptr<TEffectShape> FShape;
    TEffectSettings FSettings;
    uint32_t FSteps = 1;
};
