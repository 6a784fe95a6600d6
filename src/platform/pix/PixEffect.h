// Drawing a paint effect or a transition step by step. A painter is started once with what the
// finished paint shows (a picture as the painter would paint it, or a transition's fill) and the
// device area it covers; each pass then draws its steps 0 … StepCount() into a device context.
// A pass covers its share of the whole effect: pass P of N runs from (P - 1) / N to P / N of the
// progress, so the last step of the last pass always leaves the finished paint. What a step shows
// depends only on the pass and the step (and what the device showed before the effect began).
//
// The first Draw after a start keeps what the device shows there. A step that follows the one
// drawn last on the same device image, untouched since, writes only the pixels that change
// between the two; any other step (steps out of order, another effect, a device drawn on
// meanwhile, a clip that cuts into the area) draws the whole area afresh.
#pragma once

#include "platform/pix/PixEffectShape.h"
#include "platform/pix/PixTransitionFill.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QPoint>

#include <cstddef>
#include <memory>

class TEffectOrder;

class TPixEffectPainter {
public:
    TPixEffectPainter();
    ~TPixEffectPainter();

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
    int32_t Draw(HDC DC, uint32_t Pass, uint32_t Passes, uint32_t Step);
    const TRect& Area() const { return FArea; }

private:
    // Where pixels are written: the area's top-left pixel and the pixels from one row to the next.
    struct TTarget {
        uint32_t* Origin;
        ptrdiff_t Stride;
    };
    // A new area: nothing of it kept yet.
    void Started();
    // The shape (and order) of the settings for the area's size.
    void BuildShape();
    // Keeps what DC shows over the area, and lays the finished paint over it.
    bool KeepBefore(HDC DC);
    // The whole area at Progress.
    void DrawWhole(const TTarget& Target, double Progress) const;
    // The pixels that change from the area at From (what Target shows) to the area at To.
    void DrawChange(const TTarget& Target, double From, double To) const;
    // Moving families: the pixels of Box (area coordinates) at Progress.
    void DrawMoving(const TTarget& Target, double Progress, const TRect& Box) const;
    // Moving families: the part of the area that does not show what was there at Progress.
    TRect MovedBox(double Progress) const;
    // The pixel a sample of a non-moving effect shows at area index I.
    struct TPick {
        const uint32_t* Picture;
        const uint32_t* Before;
        uint32_t Wand;
        uint32_t operator()(TEffectShape::TSample Sample, size_t I) const {
            return Sample == TEffectShape::sPicture ? Picture[I] | 0xFF000000u
                   : Sample == TEffectShape::sWand  ? Wand
                                                    : Before[I];
        }
    };
    TPick Pick() const;

    TRect FArea;
    // ARGB32 of the area's size; alpha 0 where the paint leaves the device alone (from the first
    // step on, such a pixel holds what the device showed there).
    QImage FFinished;
    QImage FBefore;  // RGB32: what the device showed over the area at the first step
    bool FClear = false;  // the finished paint leaves some pixel alone
    std::unique_ptr<TEffectShape> FShape;
    std::unique_ptr<TEffectOrder> FOrder;  // threshold families
    TEffectSettings FSettings;
    bool FEffectSet = false;
    int32_t FShapeWidth = 0, FShapeHeight = 0;
    uint32_t FSteps = 1;
    uint32_t FWand = 0;
    // The step drawn last: its progress, and the device image (its cache key, which any change
    // of its pixels changes) and place it was written to.
    bool FShown = false;
    double FShownProgress = 0;
    qint64 FShownKey = 0;
    QPoint FShownAt;
};
