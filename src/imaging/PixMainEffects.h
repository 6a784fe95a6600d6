// TPixImage: the paint effect or transition that a paint left running. Its passes run in order
// (the transition's, then the picture's); a pass whose effect takes time draws one step per tick
// of the effect timer, the others are drawn at once.
#pragma once

#include "imaging/PixMain.h"
#include "platform/pix/PixEffect.h"

#include <vector>

// Fills Area less Keep with Color.
void PixFillOutside(HDC DC, const TRect& Area, const TRect& Keep, COLORREF Color);
// Paints a page: only its region, or leaving the pixels of its transparent colour, or all of it.
int32_t PixPaintPage(HDC DC, TBitmapHandleRecord* Page, const TRect& SrcR, const TRect& SrcClipR, const TRect& Dst,
                     const TRect& DstClip, bool Transparency, bool RegionOnly);

struct TPixImage::TEffectRun {
    // One part of the paint: the transition's fill (type 0) or the picture (type 1).
    enum TDraw : uint8_t {
        dEffect,  // pass by pass with the transition's or the picture's effect
        dPlain,   // the picture once, as the painter paints it (animation frames)
        dRegion,  // the picture's region once
    };
    struct TPhase {
        uint32_t Type = 1;
        TDraw Draw = dEffect;
        uint32_t Loops = 1;         // passes drawn
        uint32_t Passes = 1;        // passes a timed effect is shared among
        bool NotifyStart = true;    // OnPaintNotify (0, Type) before the first pass
        bool NotifyPasses = true;   // OnPaintNotify (Pass, Type) after each pass
        TRect Clip;                 // where the picture may be painted
    };
    std::vector<TPhase> Phases;
    size_t Phase = 0;
    bool PhaseStarted = false;
    bool PainterReady = false;  // the painter holds this phase's finished paint
    uint32_t Pass = 1;
    uint32_t Step = 0;
    bool Timed = false;    // the pass running now takes time
    bool Stopped = false;  // stopped from an event handler while the run was drawing
    bool Drawing = false;
    TPixEffectPainter Painter;

    // What the transition fills and the picture paints, fixed when the paint began.
    TTransitionFill Fill;
    TRect FillRect;
    TRect SrcR, SrcClipR, DisplayRect, ClipBox, G;
    bool Transparency = false;
};
