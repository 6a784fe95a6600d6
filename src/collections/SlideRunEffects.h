// How a slide show paints a picture: the transition's fill and effect before it and the paint
// effect that reveals it. The runner gives them to its picture and the Slide Show page's preview
// to its small one through this one unit, so the preview shows what the show will show.
#pragma once

#include "collections/SlideShowFile.h"
#include "imaging/PixMain.h"

#include <cstdint>

// Switches the repainting of Image off for the life of the scope and on again at its end (which
// repaints it), also when the scope is left by an exception.
class TSlideRepaintOff {
public:
    explicit TSlideRepaintOff(TPixImage& Image) : FImage(Image) { FImage.SetAutoRepaint(false); }
    ~TSlideRepaintOff() { FImage.SetAutoRepaint(true); }
    TSlideRepaintOff(const TSlideRepaintOff&) = delete;
    TSlideRepaintOff& operator=(const TSlideRepaintOff&) = delete;

private:
    TPixImage& FImage;
};

// The fill a show's TransitionStyle asks for: 1 a gradient, 2 a pattern, any other value none.
TTransitionStyle SlideTransitionFill(int32_t Kind);

// A paint or transition effect number as the show paints it: an effect the engine knows, or 1000
// (no effect) for one it does not know or that was never chosen (0).
int32_t SlideEffectOrPlain(int32_t Effect);

// Gives Image the show's transition (when TransitionEffect names one) and paint effect, painted
// in Passes passes (1 to 64). The transition's fill takes its style from TransitionStyle: a
// gradient of GradientStyle from PatternBackColor to PatternForeColor, or the pattern PatternStyle
// in PatternForeColor on PatternBackColor, as the transition chooser's preview shows them. Values
// outside a property's range are brought into it, so no setting of the show stops the picture
// from showing. Repainting is off while the properties change and on again at the end, whatever
// happens: the control then repaints with the new effects.
void ApplySlideEffects(TPixImage& Image, const SlideShowSettings& S, uint32_t Passes);
