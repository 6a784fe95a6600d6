// TPixImage: painting the current page into the window, the direct repaint used by animation,
// and rendering into a caller's device context (printing).
#include "imaging/PixMain.h"
#include "imaging/PixMainEffects.h"
#include "imaging/PixMainRects.h"

#include "platform/pix/PixPaint.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"
#include "platform/win/Window.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Math.h"
#include "ui/GraphicsCanvas.h"

#include <QRegion>

#include <exception>

namespace PixMainPaintImpl {

// The number of image-control paints running at once (nested paints of overlapping controls).
int PaintDepth = 0;

}  // namespace PixMainPaintImpl

// Fills Area except for Keep, so the picture's place is not wiped before it is drawn, which would
// flicker. With Area 0 to 100 and Keep 20 to 80 both ways, four pieces are filled: bands above and
// below, and one at each side.
void PixFillOutside(HDC DC, const TRect& Area, const TRect& Keep, COLORREF Color) {
    QRegion R(Area.Left, Area.Top, Area.Width(), Area.Height());
    if (!Keep.IsEmpty()) R -= QRegion(Keep.Left, Keep.Top, Keep.Width(), Keep.Height());
    if (R.isEmpty()) return;
    const TGdiObjectOwner Brush(CreateSolidBrush(Color));
    // QRect's right() and bottom() name the last pixel inside, while FillRect stops before the
    // right and bottom edges, so these are worked out from the size.
    for (const QRect& Q : R) FillRect(DC, TRect(Q.left(), Q.top(), Q.left() + Q.width(), Q.top() + Q.height()), Brush);
}

// RegionOnly is tested first and wins over Transparency when both are set.
int32_t PixPaintPage(HDC DC, TBitmapHandleRecord* Page, const TRect& SrcR, const TRect& SrcClipR, const TRect& Dst,
                     const TRect& DstClip, bool Transparency, bool RegionOnly) {
    if (RegionOnly) return Pix_PaintRgnDC(DC, Page, &SrcR, &SrcClipR, &Dst, &DstClip, PIX_SRCCOPY);
    if (Transparency)
        return Pix_PaintTransparentDC(DC, Page, &SrcR, &SrcClipR, &Dst, &DstClip, Page->Transparent, PIX_SRCCOPY);
    return Pix_PaintDC(DC, Page, &SrcR, &SrcClipR, &Dst, &DstClip, PIX_SRCCOPY);
}

bool TPixImage::RealizePaintPalette(bool /*Background*/) {
    // Painting surfaces hold 32 bits per pixel: no page needs a paint palette, so no entry changes.
    return false;
}

// Ends the previous effect run, brings scroll bars and destination into line, redraws what lies
// under a transparent control, then builds a new run and lets RunEffect draw it. Windows above,
// the region frame and the floater come after the picture so that they stay on top. An exception
// from the drawing is held until the nesting state is restored and the frame is drawn.
void TPixImage::Paint() {
    using namespace PixMainPaintImpl;
    // No paint inside another, nor from a handler that the running effect fired.
    if (!Visible() || FPainting || (FEffectRun && FEffectRun->Drawing)) return;
    CompleteEffect();
    StopEffect();
    FPainting = true;
    ++PaintDepth;
    TPixImage* const Previous = SCurrentImageControl;
    SCurrentImageControl = this;
    const HDC DC = Canvas()->Handle();
    const TRect Client = ClientRect();
    TRect ClipBox;
    // A result of 0 or less means that the clip box could not be read; the whole client area is
    // then painted.
    if (GetClipBox(DC, &ClipBox) <= 0) ClipBox = Client;
    const bool T = (FBitmap.Flags & PIX_BITMAP_TRANSPARENCY) != 0;
    std::exception_ptr Failure;
    try {
        if (FAutoScroll && !FAutoSize && HandleAllocated()) {
            SetScrollBarRange(SB_HORZ, true, FHScrollMax, 0);
            // The bar shows the position shifted down, so large pictures fit its range: 100000
            // with a shift of 2 appears as 25000. The destination below uses the unshifted value.
            SetScrollPos(Handle(), SB_HORZ, FHScrollPos >> FHScrollShift, true);
            SetScrollBarRange(SB_VERT, true, FVScrollMax, 0);
            SetScrollPos(Handle(), SB_VERT, FVScrollPos >> FVScrollShift, true);
            if (FCenterImage) {
                if (FDisplayRect.Width() >= Client.Width()) FDst.Left = -FHScrollPos;
                else if (FDisplayRect.Height() >= Client.Height()) FDst.Top = -FVScrollPos;
            } else {
                FDst.Left = -FHScrollPos;
                FDst.Top = -FVScrollPos;
            }
        }
        int Overlap = 0;
        if ((ControlCount() > 0 && FTransparent) || OverlapsTransparentChild(ClipBox)) Overlap |= 4;
        if (OverlapsTransparentAbove(ClipBox)) Overlap |= 1;
        RunPendingWork();
        // What lies beneath has to be on the screen before the picture goes over it.
        if (FTransparent) RedrawOverlapping(26, &ClipBox, DC);

        // The scroll position is added to the clip's size and the client area cuts the excess:
        // Left 0, Width 400, scroll 100 and a frame of 2 give 2 to 502, cut to 400 in a client
        // area that wide.
        const TRect DstClipR = PixIntersectRect(
            PixOffsetRect(TRect(FDstClip.Left, FDstClip.Top, FDstClip.Left + FDstClip.Width + FHScrollPos,
                                FDstClip.Top + FDstClip.Height + FVScrollPos),
                          FFrameWidth, FFrameWidth),
            Client);
        TRect SrcClipR = FSrcClip.ToRect(), SrcR = FSrc.ToRect();
        RectToBitmap(SrcClipR);
        RectToBitmap(SrcR);
        TRect F = PixIntersectRect(FDisplayRect, Client);
        FDisplayRect = PixOffsetRect(FDst.ToRect(), FFrameWidth, FFrameWidth);
        // The part of the picture that this paint has to refresh.
        const TRect G = PixIntersectRect(DstClipR, ClipBox);
        const COLORREF Back = ColorToRGB(FBackColor);
        if (!FTransparent && !FBackErase && FImageAllocated) {
            F = PixIntersectRect(G, FDisplayRect);
            PixFillOutside(DC, ClipBox, F, Back);
        }

        // The transition and the picture are the passes of one run; passes whose effect takes
        // time go on after this paint, on the effect timer.
        FEffectRun = std::make_unique<TEffectRun>();
        TEffectRun& Run = *FEffectRun;
        // The rectangles go into the run because its timed passes are drawn after this paint's
        // locals are gone.
        Run.SrcR = SrcR;
        Run.SrcClipR = SrcClipR;
        Run.DisplayRect = FDisplayRect;
        Run.ClipBox = ClipBox;
        Run.G = G;
        Run.Transparency = T;
        const bool TransitionRuns = FTransitionStyle != etsNone;
        if (TransitionRuns) {
            if (!FTransparent && FBackErase && (!FScrolling || FPaintRgnOnly || T)) FillBackground();
            // One fill description serves both kinds of transition; any style other than
            // etsGradient takes the pattern's style and colours.
            Run.Fill.Gradient = FTransitionStyle == etsGradient;
            Run.Fill.Style = Run.Fill.Gradient ? FGradientStyle : static_cast<uint32_t>(FPatternStyle);
            Run.Fill.Color1 = ColorToRGB(Run.Fill.Gradient ? FGradientStartColor : FPatternBackColor);
            Run.Fill.Color2 = ColorToRGB(Run.Fill.Gradient ? FGradientEndColor : FPatternForeColor);
            Run.Fill.GradientSteps = FGradientSteps;
            Run.FillRect = F;
            TEffectRun::TPhase P;
            P.Type = 0;
            P.Loops = P.Passes = FPaintMaxPasses;
            // Pushed before the picture's phase, so the transition precedes the picture in the
            // run.
            Run.Phases.push_back(P);
        }
        if (FImageAllocated) {
            // With a transition the background was dealt with above and is not filled a second
            // time.
            if (!FTransparent && (FBackErase || T) && !TransitionRuns) {
                // While scrolling, an opaque whole picture covers its own area, so only the
                // surroundings need filling. A transparent picture or a region lets the background
                // show through and needs the full fill.
                if (!FScrolling || FPaintRgnOnly || T) FillBackground();
                else PixFillOutside(DC, ClipBox, PixIntersectRect(G, FDisplayRect), Back);
            }
            TEffectRun::TPhase P;
            P.Clip = G;
            // Animation frames and region painting skip the effect and its start and pass
            // notifications.
            if (FAnimationPlaying || FPaintRgnOnly) {
                P.Draw = FAnimationPlaying ? TEffectRun::dPlain : TEffectRun::dRegion;
                P.Clip = DstClipR;
                P.NotifyStart = P.NotifyPasses = false;
            } else {
                P.Passes = FPaintEffect == 1000 ? 1 : FPaintMaxPasses;
                // Effect 0 with one pass and no transparency is a plain draw: one loop, no pass
                // notifications. With FPaintMaxPasses at 3 it becomes three notified passes, while
                // effect 1000 still takes one.
                const bool Effectful = (FPaintEffect != 0 && FPaintEffect != 1000) || P.Passes > 1 || T;
                P.Loops = Effectful ? FPaintMaxPasses : 1;
                P.NotifyPasses = Effectful;
            }
            Run.Phases.push_back(P);
        } else if (!FTransparent && !TransitionRuns) {
            FillBackground();
        }
        // True means the run is finished and can go. Otherwise FEffectRun stays alive for the
        // effect timer, and the next Paint ends it.
        if (RunEffect(DC)) FEffectRun.reset();
        else ScheduleEffectStep();
        if (Overlap) RedrawOverlapping(Overlap, &ClipBox, DC);
        PaintRgnFrame(DC, ClipBox);
        PaintFloater(DC);
    } catch (...) {
        Failure = std::current_exception();
        FEffectRun.reset();
    }
    --PaintDepth;
    FPainting = false;
    if (!Designing() && OnPaint) OnPaint(this);
    // Handlers can reach the DC through FLastPaintDC; saving and restoring it keeps their changes
    // away from the frame drawing below.
    const int32_t Saved = SaveDC(DC);
    FLastPaintDC = DC;
    NotifyChange(pcPainted);
    RestoreDC(DC, Saved);
    if (FFrameWidth > 0) {
        // The clip region is lifted so the frame is drawn whole, last, over anything painted into
        // its band.
        SelectClipRgn(DC, 0);
        DrawFrame(DC, Client);
    }
    SCurrentImageControl = Previous;
    if (Failure) std::rethrow_exception(Failure);
}

// Draws the frame straight to the window without effects, overlap redraws or change notifications.
// FPainting is held meanwhile, so a Paint arriving in between returns at once.
void TPixImage::PaintAnimationFrame() {
    if (!HandleAllocated() || !FImageAllocated) return;
    FPainting = true;
    const TRect Area = DisplayClientRect();
    {
        // The inner block releases this DC before the pan window and the glass are updated.
        const TWindowDCOwner DC(Handle(), GetDC(Handle()));
        const TRect DstClipR = PixIntersectRect(
            PixOffsetRect(TRect(FDstClip.Left, FDstClip.Top, FDstClip.Left + FDstClip.Width + FHScrollPos,
                                FDstClip.Top + FDstClip.Height + FVScrollPos),
                          FFrameWidth, FFrameWidth),
            Area);
        FDisplayRect = PixOffsetRect(FDst.ToRect(), FFrameWidth, FFrameWidth);
        // The display mode belongs to the engine, not to this control, so it is put back after
        // drawing.
        const uint32_t SavedMode = Pix_GetDisplayMode();
        ApplyDisplayMode();
        Pix_SetPaintContrast(&FBitmap, FPaintContrast);
        Pix_SetPaintIntensity(&FBitmap, FPaintIntensity);
        Pix_SetPaintGamma(&FBitmap, FPaintGamma);
        const bool T = (FBitmap.Flags & PIX_BITMAP_TRANSPARENCY) != 0;
        PixPaintPage(DC, &FBitmap, FSrc.ToRect(), FSrcClip.ToRect(), FDisplayRect, DstClipR, T, false);
        Pix_SetDisplayMode(0xFFFFFFFF, SavedMode);
    }
    UpdatePanWindow();
    UpdateMagGlass();
    FPainting = false;
}

// Draws the picture into a caller's DC. A zero Width or Height is worked out from the picture's
// proportions, and a zero Left or Top centres it on the page.
int32_t TPixImage::Render(HDC DC, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    if (!FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nRender: Image Not allocated.", {Name()}));
    }
    // A print shows the whole picture, never the reduced one shown while it is decoded.
    PixAwaitPixels(FBitmap);
    const TRect SrcClipR = FSrcClip.ToRect();
    TRect SrcR = FSrc.ToRect();
    Pix_RectToBitmap(&FBitmap, TOP_LEFT, &SrcR);
    TRect Target(Left, Top, Left + Width, Top + Height);
    const uint32_t SavedMode = Pix_GetDisplayMode();
    ApplyDisplayMode();
    // NUMCOLORS is -1 on devices deeper than 8 bits, so the depth is tested as well; only a
    // one-bit device with at most two colours keeps the mode just applied.
    if (GetDeviceCaps(DC, NUMCOLORS) > 2 || GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES) != 1)
        Pix_SetDisplayMode(12, 0);
    Pix_SetPaintContrast(&FBitmap, FPaintContrast);
    Pix_SetPaintIntensity(&FBitmap, FPaintIntensity);
    Pix_SetPaintGamma(&FBitmap, FPaintGamma);
    if (Width == 0 || Height == 0 || Left == 0 || Top == 0) {
        const int32_t PW = GetDeviceCaps(DC, HORZRES), PH = GetDeviceCaps(DC, VERTRES);
        const TRect P(1, 1, PW, PH);
        // At least 1, because both serve as divisors in MulDiv.
        const int32_t SW = std::max(1, SrcR.Width()), SH = std::max(1, SrcR.Height());
        int32_t W = Width, H = Height;
        // Fits the height first, then the width if that is too wide. On a page area of 800 by 600,
        // a 1000 by 500 picture first gets 1200 by 600, then 800 by 400; centred, it starts at 1,
        // 101.
        if (W == 0 && H == 0) {
            H = P.Height();
            W = MulDiv(P.Height(), SW, SH);
            if (W > P.Width()) {
                W = P.Width();
                H = MulDiv(W, SH, SW);
            }
        } else if (W == 0) {
            W = MulDiv(SW, H, SH);
        } else if (H == 0) {
            H = MulDiv(SH, W, SW);
        }
        if (Left == 0) Left = static_cast<int32_t>((P.Width() - W) / 2.0) + 1;
        if (Top == 0) Top = static_cast<int32_t>((P.Height() - H) / 2.0) + 1;
        Target = TRect(Left, Top, Left + W, Top + H);
        // Only a target with a calculated side is cut to the page; a size given in full is kept
        // even past its edge.
        if (Width == 0 || Height == 0) Target = PixIntersectRect(Target, P);
    }
    const int32_t Code = Pix_PaintDC(DC, &FBitmap, &SrcR, &SrcClipR, &Target, &Target, PIX_SRCCOPY);
    Pix_SetDisplayMode(0xFFFFFFFF, SavedMode);
    // Set before the notification so that a pcRendered handler can read them.
    FLastRenderSrc = SrcR;
    FLastRenderSrcClip = SrcClipR;
    FLastRenderDst = Target;
    FLastRenderDC = DC;
    NotifyChange(pcRendered);
    // Stored after the handlers ran, so nothing they do to FLastError hides this result.
    FLastError = Code;
    if (Code != PIX_SUCCESS && FEnableMethodErrors)
        throw EPixImageError(PixErrorMessage(PixErrorFormat, Name(), Code, "Render"));
    return Code;
}
