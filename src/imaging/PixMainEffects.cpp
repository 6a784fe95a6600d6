// TPixImage: running the paint effect and transition that a paint began, pass by pass and step
// by step on the effect timer, so the window keeps answering while an effect unfolds.
#include "imaging/PixMainEffects.h"

#include "imaging/PixMainRects.h"
#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/Timer.h"

#include <algorithm>

namespace PixMainEffectsImpl {

// Milliseconds between two steps of an effect: EffectDelay, or 10 when it is 0.
unsigned StepInterval(uint32_t EffectDelay) { return EffectDelay ? EffectDelay : 10; }

// The control's display mode for the life of the scope, the engine's own put back after it.
class TDisplayModeScope {
public:
    // The initialiser runs before the body, so the mode is saved before ApplyDisplayMode changes
    // it.
    explicit TDisplayModeScope(TPixImage& Image) : FSaved(Pix_GetDisplayMode()) { Image.ApplyDisplayMode(); }
    ~TDisplayModeScope() { Pix_SetDisplayMode(0xFFFFFFFF, FSaved); }

private:
    uint32_t FSaved;
};

}  // namespace PixMainEffectsImpl

void TPixImage::StopEffect() {
    // The timer stops even when there is no run, so no late tick follows.
    if (FEffectTimer) FEffectTimer->SetEnabled(false);
    if (!FEffectRun) return;
    // A handler fired by the run itself stops it: the run ends when the handler returns.
    if (FEffectRun->Drawing) FEffectRun->Stopped = true;
    else FEffectRun.reset();
}

void TPixImage::CompleteEffect() {
    if (!FEffectRun || FEffectRun->Stopped || !FImageAllocated || !HandleAllocated()) return;
    TEffectRun& R = *FEffectRun;
    // Looks from the current phase onward for a phase of type 1. If none is left, the picture
    // needs no further painting; otherwise the whole page is painted in one go.
    const bool PictureDue = std::any_of(R.Phases.begin() + static_cast<std::ptrdiff_t>(R.Phase), R.Phases.end(),
                                        [](const TEffectRun::TPhase& P) { return P.Type == 1; });
    if (!PictureDue) return;
    const TWindowDCOwner DC(Handle(), GetDC(Handle()));
    PixMainEffectsImpl::TDisplayModeScope Mode(*this);
    PixPaintPage(DC, &FBitmap, R.SrcR, R.SrcClipR, R.DisplayRect, R.G, R.Transparency, false);
}

void TPixImage::ScheduleEffectStep() {
    // The effect's only use of time: the step interval, and PaintNotificationDelay after a pass.
    if (!FEffectTimer) {
        FEffectTimer = new TTimer(nullptr);
        FEffectTimer->SetEnabled(false);
        FEffectTimer->OnTimer = [this](TObject*) { EffectTimerStep(); };
    }
    // True when step 0 of the second or a later pass has just been drawn, so the first pass is not
    // held up. A notification delay of 0 falls back to the step interval.
    const bool PassBegins = FEffectRun->Step == 0 && FEffectRun->Pass > 1;
    FEffectTimer->SetInterval(PassBegins && FPaintNotificationDelay ? FPaintNotificationDelay
                                                                    : PixMainEffectsImpl::StepInterval(FEffectDelay));
    FEffectTimer->SetEnabled(true);
}

void TPixImage::EffectTimerStep() {
    // Guards against a tick that arrives while an event handler of the running step is still
    // active; the run cannot be entered twice.
    if (!FEffectRun || FEffectRun->Drawing) return;
    if (!HandleAllocated()) {
        StopEffect();
        return;
    }
    ++FEffectRun->Step;
    bool Done;
    {
        const TWindowDCOwner DC(Handle(), GetDC(Handle()));
        try {
            Done = RunEffect(DC);
        } catch (...) {
            // After an exception Drawing is still set, and StopEffect would then only mark the run
            // as stopped. Clearing it lets the run be freed.
            FEffectRun->Drawing = false;
            StopEffect();
            throw;
        }
        // The frame and floater go on last, because the effect has painted over them. A stopped
        // run skips this.
        if (Done && !FEffectRun->Stopped) {
            PaintRgnFrame(DC, FEffectRun->ClipBox);
            PaintFloater(DC);
        }
    }
    if (Done) {
        // This frees the run, so nothing after it may use FEffectRun.
        StopEffect();
    } else {
        ScheduleEffectStep();
    }
}

void TPixImage::StartEffectPhase(HDC DC, size_t Phase) {
    TEffectRun& R = *FEffectRun;
    const TEffectRun::TPhase& P = R.Phases[Phase];
    // Makes RunEffect start the painter anew for this phase instead of reusing the one from the
    // phase before.
    R.PainterReady = false;
    if (P.Type == 0) return;
    Pix_SetPaintContrast(&FBitmap, FPaintContrast);
    Pix_SetPaintIntensity(&FBitmap, FPaintIntensity);
    Pix_SetPaintGamma(&FBitmap, FPaintGamma);
    if (!FTransparent) {
        const COLORREF Back = ColorToRGB(FBackColor);
        // The empty rectangle excludes nothing, so the whole display area is filled. The other
        // branch spares R.G, where the picture will go.
        if (FBackErase) PixFillOutside(DC, DisplayClientRect(), TRect(), Back);
        else if (!FScrolling) PixFillOutside(DC, ClientRect(), R.G, Back);
    }
    // Effect phases are drawn step by step in RunEffect; the others are painted completely below.
    if (P.Draw == TEffectRun::dEffect) return;
    PixMainEffectsImpl::TDisplayModeScope Mode(*this);
    const bool Region = P.Draw == TEffectRun::dRegion;
    PixPaintPage(DC, &FBitmap, R.SrcR, R.SrcClipR, R.DisplayRect, P.Clip, R.Transparency && !Region, Region);
}

bool TPixImage::RunEffect(HDC DC) {
    TEffectRun& R = *FEffectRun;
    // While this is set, a StopEffect call from a handler only marks the run, so R stays valid
    // until the loop has noticed.
    R.Drawing = true;
    auto Notify = [&](uint32_t Pass, uint32_t Type) {
        if (!Designing() && OnPaintNotify) OnPaintNotify(this, Pass, Type);
        return !R.Stopped;
    };
    while (R.Phase < R.Phases.size()) {
        const TEffectRun::TPhase P = R.Phases[R.Phase];
        if (!R.PhaseStarted) {
            R.PhaseStarted = true;
            R.Pass = 1;
            R.Step = 0;
            if (P.NotifyStart && !Notify(0, P.Type)) break;
            StartEffectPhase(DC, R.Phase);
            // StartEffectPhase has already painted this phase in full, so the loop moves on within
            // the same call, without steps or pass notifications.
            if (P.Draw != TEffectRun::dEffect) {
                ++R.Phase;
                R.PhaseStarted = false;
                continue;
            }
        }
        if (R.Step == 0) {
            if (P.Type == 1) FPaintPass = R.Pass;
            // Each pass takes the effect as it is now (a handler may have changed it).
            TEffectSettings E;
            E.Effect = P.Type == 0 ? FTransitionEffect : FPaintEffect;
            E.Grain = FEffectGrain;
            E.Speed = FEffectSpeed;
            E.Cycles = FEffectCycles;
            E.WandSize = FWandSize;
            E.WandColor = ColorToRGB(FWandColor);
            TEffectFamily Family;
            int32_t Variant;
            // An effect that is none or cannot be looked up is not timed: its pass is then
            // completed in a single draw.
            R.Timed = !Pix_EfxIsNone(E.Effect) && Pix_EfxLookup(E.Effect, Family, Variant);
            if (!R.PainterReady && (R.Timed || P.Type == 0)) {
                if (P.Type == 0) {
                    R.Painter.StartFill(DC, R.Fill, R.FillRect);
                } else {
                    PixMainEffectsImpl::TDisplayModeScope Mode(*this);
                    R.Painter.StartBitmap(DC, &FBitmap, &R.SrcR, &R.SrcClipR, R.DisplayRect, P.Clip, R.Transparency,
                                          FBitmap.Transparent);
                }
                R.PainterReady = true;
            }
            if (!R.Timed) E.Effect = 1000;
            R.Painter.SetEffect(E);
        }
        if (R.Timed) {
            R.Painter.Draw(DC, R.Pass, P.Passes, R.Step);
            // Progress is a whole percentage of the current pass: step 5 of 20 reports 25, and the
            // last step reports 100.
            FireStatus(static_cast<int>(R.Step * 100 / R.Painter.StepCount()));
            if (R.Stopped) break;
            if (R.Step < R.Painter.StepCount()) {
                // The run stays on this step and returns to the message loop; EffectTimerStep
                // advances Step before the next call.
                R.Drawing = false;
                return false;
            }
        } else if (P.Type == 0) {
            // Drawing the last step directly gives the finished fill.
            R.Painter.Draw(DC, 1, 1, R.Painter.StepCount());
        } else {
            PixMainEffectsImpl::TDisplayModeScope Mode(*this);
            PixPaintPage(DC, &FBitmap, R.SrcR, R.SrcClipR, R.DisplayRect, P.Clip, R.Transparency, false);
        }
        if (P.NotifyPasses && !Notify(R.Pass, P.Type)) break;
        UpdatePanWindow();
        if (P.Type == 0) UpdateMagGlass();
        R.Step = 0;
        // Passes count from 1, so with Loops at 3 the passes 1, 2 and 3 run and the phase ends
        // when Pass reaches 4.
        if (++R.Pass > P.Loops) {
            ++R.Phase;
            R.PhaseStarted = false;
        }
    }
    // A stopped run leaves the loop through break and also returns true, so the caller treats it
    // as done and discards it.
    R.Drawing = false;
    return true;
}
