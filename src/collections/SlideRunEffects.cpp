/*
 * Turns a show's stored settings into the properties of a picture control. Both effect numbers
 * first pass through the engine's lookup, and the transition's number then chooses between fixed
 * plain values and the stored ones brought into range. Colours, gradient steps, paint effect and
 * passes follow in either case. Nothing is remembered between calls; what is not set here stays as
 * the control had it.
 */
#include "collections/SlideRunEffects.h"

#include "platform/pix/PixEffectShape.h"
#include "platform/pix/PixTransitionFill.h"

#include <algorithm>

namespace {

// Clamps while the value is still signed: -5 with Low 0 gives 0, whereas casting first would make
// it a huge number that ends at High.
uint32_t Clamped(int32_t Value, int32_t Low, int32_t High) { return static_cast<uint32_t>(std::clamp(Value, Low, High)); }

}  // namespace

TTransitionStyle SlideTransitionFill(int32_t Kind) {
    switch (Kind) {
        case 1: return etsGradient;
        case 2: return etsPattern;
        default: return etsNone;
    }
}

int32_t SlideEffectOrPlain(int32_t Effect) {
    // The lookup needs these two to write into; only its yes or no is used.
    TEffectFamily Family;
    int32_t Variant;
    return Pix_EfxLookup(Effect, Family, Variant) ? Effect : 1000;
}

void ApplySlideEffects(TPixImage& Image, const SlideShowSettings& S, uint32_t Passes) {
    const TSlideRepaintOff Repaint(Image);
    const int32_t Transition = SlideEffectOrPlain(S.TransitionEffect);
    // With no effect the control gets fixed values, so that delay, grain, wand size and fill of an
    // earlier call do not linger.
    if (Pix_EfxIsNone(Transition)) {
        Image.SetTransitionStyle(etsNone);
        Image.SetTransitionEffect(1000);
        Image.SetEffectDelay(0);
        Image.SetEffectGrain(5);
        Image.SetWandSize(0);
    } else {
        Image.SetTransitionEffect(Transition);
        Image.SetEffectDelay(Clamped(S.TransitionDelay, 0, 1000));
        Image.SetEffectGrain(Clamped(S.TransitionGrain, 1, 256));
        Image.SetWandSize(Clamped(S.TransitionWandSize, 0, 256));
        Image.SetWandColor(static_cast<TColor>(S.TransitionWandColor));
        // An unknown style, a negative one included since the cast makes it very large, leaves the
        // control's present gradient style in place.
        if (Pix_EfxIsValidGradientStyle(static_cast<uint32_t>(S.GradientStyle)))
            Image.SetGradientStyle(static_cast<uint32_t>(S.GradientStyle));
        Image.SetPatternStyle(static_cast<TPatternStyle>(std::min<int32_t>(S.PatternStyle, epsDiagCross)));
        Image.SetTransitionStyle(SlideTransitionFill(S.TransitionStyle));
    }
    if (Image.ImageAllocated()) Image.SetBitmapEnableTransparency(false);
    Image.SetGradientSteps(Clamped(S.GradientSteps, 2, 265));
    // The pattern's colours serve the gradient too: the foreground starts it, the background
    // ends it.
    Image.SetGradientStartColor(static_cast<TColor>(S.PatternForeColor));
    Image.SetGradientEndColor(static_cast<TColor>(S.PatternBackColor));
    Image.SetPatternBackColor(static_cast<TColor>(S.PatternBackColor));
    Image.SetPatternForeColor(static_cast<TColor>(S.PatternForeColor));
    Image.SetPaintEffect(SlideEffectOrPlain(S.PaintEffect));
    // 0 passes become 1 and 100 become 64; the pass is then set back to the first.
    Image.SetPaintMaxPasses(std::clamp<uint32_t>(Passes, 1, 64));
    Image.SetPaintPass(1);
}
