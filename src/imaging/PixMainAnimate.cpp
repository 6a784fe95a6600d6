// TPixImage: the playback of an animated file that loading hands over to the player: the
// animation canvas, the playback record and its timer's first step.
#include "imaging/PixMain.h"

#include "platform/pix/PixColor.h"
#include "platform/pix/PixPlayback.h"
#include "platform/pix/PixView.h"
#include "ui/Timer.h"

int32_t TPixImage::CreateAnimationCanvas() {
    const int32_t Bits = FPageDefaults.BitsPerPixel;
    if (!FPageDefaults.HasPalette && Bits <= 8) Pix_GetFixedPalette(FPageDefaults.Palette.data(), Bits);
    const int32_t Code = Pix_CreateBitmap(&FBitmap, PIX_BITMAP_RECORD_SIZE, 1, FPageDefaults.Width,
                                          FPageDefaults.Height, Bits, ORDER_BGR,
                                          Bits <= 8 ? FPageDefaults.Palette.data() : nullptr, TOP_LEFT, nullptr, 0);
    if (Code != PIX_SUCCESS) return Code;
    FImageAllocated = true;
    FBitmap.Transparent = FPageDefaults.Background;
    NotifyChange(pcCleared);
    const bool Repaint = FAutoRepaint;
    FAutoRepaint = false;
    ResetView();
    FAutoRepaint = Repaint;
    return Code;
}

int32_t TPixImage::StartLoadedPlayback() {
    uint32_t State = PLAYBACK_STATE_READY;
    int32_t Index = 0;
    Pix_GetPlaybackState(FPlayback, &State);
    Pix_GetPlaybackIndex(FPlayback, &Index);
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
    FPageIndex = Index;
    int32_t Code = CreateAnimationCanvas();
    if (Code == PIX_SUCCESS) Code = Pix_CreatePlayback(&FPlayback, &FBitmap, FPageList);
    if (Code != PIX_SUCCESS) {
        StopAnimation();
        ReloadCurrentPage();
        return ReportError("Load", Code, true);
    }
    Pix_SetPlaybackIndex(FPlayback, FPageIndex);
    FPageIndex = 0;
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
    if (!FLoadActive) FAnimationTimer->SetEnabled(false);
    if (!FPlayback) return;
    TBitmapHandleRecord* Canvas = nullptr;
    HBITMAPLIST Frames = 0;
    int32_t Index = 0;
    Pix_GetPlaybackBitmaps(FPlayback, &Canvas, &Frames);
    Pix_GetPlaybackIndex(FPlayback, &Index);
    TBitmapHandleRecord Frame;
    if (Canvas && Frames && Pix_GetBitmapListItem(Frames, Index, &Frame, PIX_BITMAP_RECORD_SIZE) == PIX_SUCCESS)
        Pix_CombineBitmap(Canvas, 0, 0, PixBitmapViewWidth(Frame), PixBitmapViewHeight(Frame), &Frame, 0, 0,
                          CB_OP_COPY);
    PaintAnimationFrame();
}

void TPixImage::StopAnimation() {
    FAnimationTimer->SetEnabled(false);
    if (FPlayback) Pix_DestroyPlayback(FPlayback, nullptr);
    FPlayback = 0;
    if (FAnimationPlaying && PixBitmapAllocated(FBitmap)) Pix_FreeBitmap(&FBitmap);
    if (FAnimationPlaying) ResetRecord(FBitmap);
    FAnimationPlaying = false;
}
