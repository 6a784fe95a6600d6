/*
 * Plays an animation as a state machine over a table of playbacks keyed by handle. Each processing
 * step looks up the playback and, depending on its state, draws the frame at the index, starts its
 * delay, or undoes it and goes on to the next. Frames come from a list given at creation or are
 * appended while playing, in which case the newest one is held back until its rows have arrived.
 * Every public call works on the table under one lock, and the pixel work is left to the compose
 * functions.
 */
#include "platform/pix/PixPlayback.h"

#include "platform/pix/PixErrors.h"
#include "platform/pix/PixPlaybackCompose.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace PixPlaybackImpl {

// The canvas is the caller's record, reached by pointer. Index can equal the frame count, which is
// where a playback that has run out stands.
struct TPlayback {
    TBitmapHandleRecord* Canvas = nullptr;
    HBITMAPLIST Frames = 0;
    // True only for a list made by Pix_AppendPlayback; it decides whether appending is allowed and
    // whether destruction may free the list.
    bool OwnsFrames = false;
    int32_t Index = 0;
    uint32_t State = PLAYBACK_STATE_COMPOSE;
    // Nonzero only while the state is SHOWING.
    uint32_t Delay = 0;
    // Rows of the last appended frame that hold their pixels (frames of a list given at
    // creation are whole).
    int32_t ValidRows = INT32_MAX;
    // The canvas rows under the frame being shown, kept when its disposal puts them back.
    std::vector<uint8_t> Under;
};

// Not recursive: the helpers below expect the caller to hold it already and must not call the
// playback entry points that take it.
std::mutex& Lock() {
    static std::mutex M;
    return M;
}

std::unordered_map<Pix_HANDLE, std::unique_ptr<TPlayback>>& Playbacks() {
    static std::unordered_map<Pix_HANDLE, std::unique_ptr<TPlayback>> Map;
    return Map;
}

TPlayback* Find(Pix_HANDLE Playback) {
    auto It = Playbacks().find(Playback);
    return It == Playbacks().end() ? nullptr : It->second.get();
}

uint32_t Count(const TPlayback& P) {
    uint32_t N = 0;
    if (P.Frames) Pix_GetBitmapListCount(P.Frames, &N);
    return N;
}

// Frame I when it is there with all its rows.
bool WholeFrame(const TPlayback& P, int32_t I, TBitmapHandleRecord& Frame) {
    const uint32_t N = Count(P);
    if (I < 0 || static_cast<uint32_t>(I) >= N ||
        Pix_GetBitmapListItem(P.Frames, I, &Frame, PIX_BITMAP_RECORD_SIZE) != PIX_SUCCESS)
        return false;
    // Only the last frame can be incomplete. As soon as another is appended, the one before it
    // counts as whole, whatever rows were reported for it.
    return static_cast<uint32_t>(I) + 1 < N || P.ValidRows >= Frame.Height;
}

// Draws frame I onto the canvas; frame 0 begins on a cleared canvas.
void DrawFrame(TPlayback& P, int32_t I, const TBitmapHandleRecord& Frame) {
    TBitmapHandleRecord& Canvas = *P.Canvas;
    if (I == 0) PixFillCanvasArea(Canvas, TPixFrameArea{0, 0, Canvas.Width, Canvas.Height});
    const TPixFrameArea Area = PixFrameArea(Canvas, Frame);
    // The rows must be saved before the frame is drawn, or disposal 3 would put back the frame
    // itself. Other disposals clear the copy so that no older one lingers.
    if (Frame.Disposal == 3) PixKeepCanvasRows(Canvas, Area, P.Under);
    else P.Under.clear();
    PixComposeFrame(Canvas, Frame);
}

// Applies the disposal of frame I, drawn last.
void DisposeFrame(TPlayback& P, int32_t I) {
    // The frame is fetched again rather than remembered, so this must run while the index still
    // names the frame on the canvas.
    TBitmapHandleRecord Frame;
    if (I < 0 || static_cast<uint32_t>(I) >= Count(P) ||
        Pix_GetBitmapListItem(P.Frames, I, &Frame, PIX_BITMAP_RECORD_SIZE) != PIX_SUCCESS)
        return;
    const TPixFrameArea Area = PixFrameArea(*P.Canvas, Frame);
    if (Frame.Disposal == 2) PixFillCanvasArea(*P.Canvas, Area);
    else if (Frame.Disposal == 3) PixRestoreCanvasRows(*P.Canvas, Area, P.Under);
    P.Under.clear();
}

// Leaves the index alone, so an incomplete frame is simply tried again by the next step, and
// nothing is drawn until it is whole.
void Compose(TPlayback& P) {
    const uint32_t N = Count(P);
    if (static_cast<uint32_t>(P.Index) >= N) {
        // Past the last frame; with no frame at all there is nothing to start over with.
        P.State = N == 0 ? PLAYBACK_STATE_COMPOSE : PLAYBACK_STATE_END;
        return;
    }
    TBitmapHandleRecord Frame;
    if (!WholeFrame(P, P.Index, Frame)) {
        P.State = PLAYBACK_STATE_COMPOSE;
        return;
    }
    DrawFrame(P, P.Index, Frame);
    P.State = PLAYBACK_STATE_FRAME_READY;
}

}  // namespace PixPlaybackImpl

int32_t Pix_CreatePlayback(Pix_HANDLE* Playback, TBitmapHandleRecord* Canvas, HBITMAPLIST Frames) {
    using namespace PixPlaybackImpl;
    // The canvas must be stored top-left, because the compose functions address its rows directly
    // with canvas coordinates.
    if (!Playback || !Canvas || !PixBitmapAllocated(*Canvas) ||
        (Canvas->ViewPerspective != TOP_LEFT && Canvas->ViewPerspective != 0))
        return PIX_ERROR_INV_PARAMETER;
    uint32_t N = 0;
    // The count itself is not used; the call serves to reject a list handle that cannot be read.
    if (Frames && Pix_GetBitmapListCount(Frames, &N) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    static Pix_HANDLE Next = 0;
    auto P = std::make_unique<TPlayback>();
    P->Canvas = Canvas;
    P->Frames = Frames;
    // The lock also covers the handle counter, so two threads cannot receive the same handle. The
    // first handle is 1.
    std::lock_guard<std::mutex> G(Lock());
    *Playback = ++Next;
    Playbacks()[*Playback] = std::move(P);
    return PIX_SUCCESS;
}

int32_t Pix_AppendPlayback(Pix_HANDLE Playback, const TBitmapHandleRecord* Frame) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    TPlayback* P = Find(Playback);
    // A list supplied by the caller is never extended here.
    if (!P || !Frame || (P->Frames && !P->OwnsFrames)) return PIX_ERROR_INV_PARAMETER;
    if (!P->Frames) {
        const int32_t Code = Pix_CreateBitmapList(&P->Frames);
        if (Code != PIX_SUCCESS) return Code;
        P->OwnsFrames = true;
    }
    // If this fails after the list was just created, the empty list stays with the playback and
    // serves the next append.
    const int32_t Code = Pix_InsertBitmapListItem(P->Frames, -1, Frame);
    if (Code != PIX_SUCCESS) return Code;
    // The count always refers to the newest frame, so it starts again from nothing.
    P->ValidRows = 0;
    // A playback that ran out of frames goes on with the new one.
    if (P->State == PLAYBACK_STATE_END) P->State = PLAYBACK_STATE_COMPOSE;
    return PIX_SUCCESS;
}

int32_t Pix_ValidatePlaybackLines(Pix_HANDLE Playback, int32_t Row, int32_t Rows) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    TPlayback* P = Find(Playback);
    if (!P || Row < 0 || Rows < 0) return PIX_ERROR_INV_PARAMETER;
    const int64_t End = static_cast<int64_t>(Row) + Rows;
    // Keeps the furthest end reached: rows 0 to 9 and then 10 to 19 give 20, and reporting rows 0
    // to 9 again does not lower it. The sum is taken in 64 bits and capped so it cannot overflow.
    // For a list given at creation the value is already at the cap.
    P->ValidRows = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(P->ValidRows, End), INT32_MAX));
    return PIX_SUCCESS;
}

int32_t Pix_DestroyPlayback(Pix_HANDLE Playback, HBITMAPLIST* Frames) {
    using namespace PixPlaybackImpl;
    std::unique_ptr<TPlayback> P;
    {
        std::lock_guard<std::mutex> G(Lock());
        auto It = Playbacks().find(Playback);
        if (It == Playbacks().end()) return PIX_ERROR_INV_PARAMETER;
        // Taken out of the table under the lock, so later calls no longer find it, and the list is
        // freed after the lock is released.
        P = std::move(It->second);
        Playbacks().erase(It);
    }
    if (Frames) *Frames = P->Frames;
    else if (P->OwnsFrames && P->Frames) Pix_DestroyBitmapList(P->Frames);
    return PIX_SUCCESS;
}

int32_t Pix_GetPlaybackIndex(Pix_HANDLE Playback, int32_t* Index) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    const TPlayback* P = Find(Playback);
    if (!P || !Index) return PIX_ERROR_INV_PARAMETER;
    *Index = P->Index;
    return PIX_SUCCESS;
}

int32_t Pix_SetPlaybackIndex(Pix_HANDLE Playback, int32_t Index) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    TPlayback* P = Find(Playback);
    // Index 0 is accepted even with no frames, which lets an empty playback be rewound.
    if (!P || Index < 0 || static_cast<uint32_t>(Index) >= std::max<uint32_t>(Count(*P), 1))
        return PIX_ERROR_INV_PARAMETER;
    // The frames before Index leave the canvas as they would have when played.
    for (int32_t I = 0; I < Index; ++I) {
        TBitmapHandleRecord Frame;
        if (!WholeFrame(*P, I, Frame)) break;
        DrawFrame(*P, I, Frame);
        DisposeFrame(*P, I);
    }
    P->Index = Index;
    P->State = PLAYBACK_STATE_COMPOSE;
    P->Delay = 0;
    return PIX_SUCCESS;
}

int32_t Pix_GetPlaybackState(Pix_HANDLE Playback, uint32_t* State) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    const TPlayback* P = Find(Playback);
    if (!P || !State) return PIX_ERROR_INV_PARAMETER;
    *State = P->State;
    return PIX_SUCCESS;
}

int32_t Pix_ProcessPlayback(Pix_HANDLE Playback, uint32_t* State) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    TPlayback* P = Find(Playback);
    if (!P || !State) return PIX_ERROR_INV_PARAMETER;
    switch (P->State) {
        case PLAYBACK_STATE_FRAME_READY: {
            TBitmapHandleRecord Frame;
            // A negative delay counts as 0.
            P->Delay = WholeFrame(*P, P->Index, Frame) ? static_cast<uint32_t>(std::max(Frame.Delay, 0)) : 0;
            P->State = PLAYBACK_STATE_SHOWING;
            break;
        }
        case PLAYBACK_STATE_SHOWING:
            // Order matters: the disposal needs the old index. If the next frame is not whole, the
            // state becomes COMPOSE with the index already advanced, so the disposal is not
            // applied twice. With two frames the states run FRAME_READY, SHOWING, FRAME_READY,
            // SHOWING, END, then FRAME_READY for frame 0.
            DisposeFrame(*P, P->Index);
            ++P->Index;
            P->Delay = 0;
            Compose(*P);
            break;
        case PLAYBACK_STATE_END:
            P->Index = 0;
            Compose(*P);
            break;
        default:
            Compose(*P);
            break;
    }
    *State = P->State;
    return PIX_SUCCESS;
}

int32_t Pix_GetPlaybackDelay(Pix_HANDLE Playback, uint32_t* Delay) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    const TPlayback* P = Find(Playback);
    if (!P || !Delay) return PIX_ERROR_INV_PARAMETER;
    *Delay = P->Delay;
    return PIX_SUCCESS;
}
