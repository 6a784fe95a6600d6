// TPixImage: animation playback. The pages of the page list are the frames; a canvas bitmap of
// the animation's size is the page record while the playback runs, and the animation timer
// drives the engine's player at the frames' delays.
#include "imaging/PixMain.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixPlayback.h"
#include "platform/pix/PixView.h"
#include "rtl/Clock.h"
#include "ui/Timer.h"

namespace PixMainAnimateImpl {

// The longest frame delay the timer waits for (ms).
constexpr uint32_t MaxFrameDelay = 0x7FFF;
// Frames whose delay is already over are shown one after another, up to this many in a row,
// before the timer (and so the message loop) gets control again.
constexpr int32_t MaxImmediateSteps = 50;

// The depth of a canvas for frames of Bits bits per pixel (files name depths such as 2 or 3
// that bitmaps do not have).
int32_t CanvasDepth(int32_t Bits) {
    for (int32_t Depth : {1, 4, 8, 16, 24})
        if (Bits <= Depth) return Depth;
    return 32;
}

}  // namespace PixMainAnimateImpl

void TPixImage::ReadAnimationFrameInfo() {
    TBitmapHandleRecord First;
    if (!FPageList || Pix_GetBitmapListItem(FPageList, 0, &First, PIX_BITMAP_RECORD_SIZE) != PIX_SUCCESS) return;
    FPageDefaults.Width = First.Width;
    FPageDefaults.Height = First.Height;
    FPageDefaults.BitsPerPixel = First.BitsPerPixel;
    FPageDefaults.Background = First.Background;
    FPageDefaults.HasPalette = false;
    if (First.BitsPerPixel <= 8)
        FPageDefaults.HasPalette =
            Pix_GetBitmapColors(&First, 0, 1 << First.BitsPerPixel, FPageDefaults.Palette.data()) > 0;
}

int32_t TPixImage::CreateAnimationCanvas() {
    const int32_t Bits = PixMainAnimateImpl::CanvasDepth(FPageDefaults.BitsPerPixel);
    if (!FPageDefaults.HasPalette && Bits <= 8) Pix_GetFixedPalette(FPageDefaults.Palette.data(), Bits);
    const int32_t Code = Pix_CreateBitmap(&FBitmap, PIX_BITMAP_RECORD_SIZE, 1, FPageDefaults.Width,
                                          FPageDefaults.Height, Bits, ORDER_BGR,
                                          Bits <= 8 ? FPageDefaults.Palette.data() : nullptr, TOP_LEFT, nullptr, 0);
    if (Code != PIX_SUCCESS) return Code;
    FImageAllocated = true;
    FBitmap.Background = FPageDefaults.Background;
    NotifyChange(pcCleared);
    const bool Repaint = FAutoRepaint;
    FAutoRepaint = false;
    ResetView();
    FAutoRepaint = Repaint;
    return Code;
}

void TPixImage::SetAnimationEnable(bool Value) {
    if (!FPageList && !FImageAllocated) {
        FLastError = PIX_ERROR_INV_BITMAP;
        throw EPixImageError(Format("%s \nAnimationEnable: No bitmap list.", {Name()}));
    }
    if (FProcessing || FProgressActive) RaiseError("Processing not allowed", PIX_FAILURE);
    if (Value == FAnimationEnable) {
        FLastError = PIX_SUCCESS;
        return;
    }
    FAnimationTimer->SetEnabled(Value);
    FAnimationTimer->SetInterval(1);
    FAnimationEnable = Value;
    int32_t Code = PIX_SUCCESS;
    if (Value) {
        FreeRgn();
        Code = Pix_SetBitmapListItem(FPageList, FPageIndex, &FBitmap);
        if (Code == PIX_SUCCESS) {
            Code = CreateAnimationCanvas();
            // From here the page record is the canvas, which stopping frees.
            if (Code == PIX_SUCCESS) FAnimationPlaying = true;
            Refresh();
        }
        if (Code == PIX_SUCCESS) Code = Pix_CreatePlayback(&FPlayback, &FBitmap, FPageList);
        if (Code == PIX_SUCCESS) Code = Pix_SetPlaybackIndex(FPlayback, 0);
        if (Code == PIX_SUCCESS) {
            FImmediateSteps = 0;
        } else {
            StopAnimation();
            ReloadCurrentPage();
        }
    } else {
        StopAnimation();
        ReloadCurrentPage();
    }
    if (!Designing() && OnAnimate) OnAnimate(this, Value);
    if (Code != PIX_SUCCESS) {
        FAnimationTimer->SetEnabled(false);
        FAnimationEnable = false;
        FAnimationTimer->SetInterval(0);
        ReportError("AnimationEnable", Code, true);
    }
}

int32_t TPixImage::StartLoadedPlayback() {
    uint32_t State = PLAYBACK_STATE_COMPOSE;
    Pix_GetPlaybackState(FPlayback, &State);
    // The frames that arrived become the page list; the load's canvas goes.
    Pix_DestroyPlayback(FPlayback, &FPageList);
    FPlayback = 0;
    if (PixBitmapAllocated(FBitmap)) Pix_FreeBitmap(&FBitmap);
    ResetRecord(FBitmap);
    if (State == PLAYBACK_STATE_END && !FAnimationLoop) {
        // It ended during the load and does not loop: the frames are an ordinary page list.
        FAnimationPlaying = false;
        FPageIndex = 0;
        ReloadCurrentPage();
        return FImageAllocated ? PIX_SUCCESS : PIX_ERROR_INV_BITMAP;
    }
    FImageAllocated = true;
    FPageIndex = 0;
    int32_t Code = CreateAnimationCanvas();
    if (Code == PIX_SUCCESS) Code = Pix_CreatePlayback(&FPlayback, &FBitmap, FPageList);
    if (Code != PIX_SUCCESS) {
        StopAnimation();
        ReloadCurrentPage();
        return ReportError("Load", Code, true);
    }
    // The new playback starts with the first frame: the load showed the frames as fast as they
    // arrived, not at their pace.
    FAnimationEnable = true;
    FImmediateSteps = 0;
    FAnimationTimer->SetInterval(1);
    FAnimationTimer->SetEnabled(true);
    if (!Designing()) {
        if (OnChange) OnChange(this);
        if (OnAnimate) OnAnimate(this, true);
    }
    AnimationStep();
    return PIX_SUCCESS;
}

void TPixImage::AnimationStep() {
    using namespace PixMainAnimateImpl;
    if (!FLoadActive) FAnimationTimer->SetEnabled(false);
    const uint64_t Start = GetTickCount64();
    if (!FPlayback) return;
    uint32_t State = PLAYBACK_STATE_END;
    Pix_GetPlaybackState(FPlayback, &State);
    if (State != PLAYBACK_STATE_END) {
        for (;;) {
            Pix_ProcessPlayback(FPlayback, &State);
            if (State == PLAYBACK_STATE_FRAME_READY) {
                PaintAnimationFrame();
                Pix_ProcessPlayback(FPlayback, &State);
                break;
            }
            if (State != PLAYBACK_STATE_END || FLoadActive) break;
            if (!FAnimationLoop) {
                SetAnimationEnable(false);
                return;
            }
            // Looping: the player starts over with the first frame.
        }
    }
    if (FLoadActive) return;  // the loader drives the next step
    uint32_t Delay = 0;
    Pix_GetPlaybackDelay(FPlayback, &Delay);
    const uint64_t Due = Start + std::min(Delay, MaxFrameDelay), Now = GetTickCount64();
    const uint32_t Wait = Due > Now ? static_cast<uint32_t>(Due - Now) : 0;
    if (Wait == 0 && FImmediateSteps < MaxImmediateSteps) {
        ++FImmediateSteps;
        AnimationStep();
        return;
    }
    FAnimationTimer->SetInterval(std::max<uint32_t>(Wait, 1));
    FAnimationTimer->SetEnabled(true);
    FImmediateSteps = 0;
}

void TPixImage::StopAnimation() {
    FAnimationTimer->SetEnabled(false);
    if (FPlayback) Pix_DestroyPlayback(FPlayback, nullptr);
    FPlayback = 0;
    if (FAnimationPlaying && PixBitmapAllocated(FBitmap)) Pix_FreeBitmap(&FBitmap);
    if (FAnimationPlaying) ResetRecord(FBitmap);
    FAnimationPlaying = false;
    FAnimationEnable = false;
}
