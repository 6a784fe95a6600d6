#include "platform/pix/PixPlayback.h"

#include "platform/pix/PixErrors.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace PixPlaybackImpl {

struct TPlayback {
    TBitmapHandleRecord* Canvas = nullptr;
    HBITMAPLIST Frames = 0;
    bool OwnsFrames = false;
    int32_t Index = 0;
    uint32_t State = PLAYBACK_STATE_READY;
};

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

}  // namespace PixPlaybackImpl

int32_t Pix_CreatePlayback(Pix_HANDLE* Playback, TBitmapHandleRecord* Canvas, HBITMAPLIST Frames) {
    using namespace PixPlaybackImpl;
    if (!Playback || !Canvas || !PixBitmapAllocated(*Canvas)) return PIX_ERROR_INV_PARAMETER;
    uint32_t Count = 0;
    if (Frames && Pix_GetBitmapListCount(Frames, &Count) != PIX_SUCCESS) return PIX_ERROR_INV_PARAMETER;
    static Pix_HANDLE Next = 0;
    auto P = std::make_unique<TPlayback>();
    P->Canvas = Canvas;
    P->Frames = Frames;
    std::lock_guard<std::mutex> G(Lock());
    *Playback = ++Next;
    Playbacks()[*Playback] = std::move(P);
    return PIX_SUCCESS;
}

int32_t Pix_AppendPlayback(Pix_HANDLE Playback, const TBitmapHandleRecord* Frame) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    TPlayback* P = Find(Playback);
    if (!P || !Frame || (P->Frames && !P->OwnsFrames)) return PIX_ERROR_INV_PARAMETER;
    if (!P->Frames) {
        const int32_t Code = Pix_CreateBitmapList(&P->Frames);
        if (Code != PIX_SUCCESS) return Code;
        P->OwnsFrames = true;
    }
    return Pix_InsertBitmapListItem(P->Frames, -1, Frame);
}

int32_t Pix_DestroyPlayback(Pix_HANDLE Playback, HBITMAPLIST* Frames) {
    using namespace PixPlaybackImpl;
    std::unique_ptr<TPlayback> P;
    {
        std::lock_guard<std::mutex> G(Lock());
        auto It = Playbacks().find(Playback);
        if (It == Playbacks().end()) return PIX_ERROR_INV_PARAMETER;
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
    uint32_t Count = 0;
    if (!P || Index < 0 || (P->Frames && Pix_GetBitmapListCount(P->Frames, &Count) == PIX_SUCCESS &&
                            static_cast<uint32_t>(Index) >= std::max<uint32_t>(Count, 1)))
        return PIX_ERROR_INV_PARAMETER;
    P->Index = Index;
    P->State = PLAYBACK_STATE_READY;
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

int32_t Pix_GetPlaybackBitmaps(Pix_HANDLE Playback, TBitmapHandleRecord** Canvas, HBITMAPLIST* Frames) {
    using namespace PixPlaybackImpl;
    std::lock_guard<std::mutex> G(Lock());
    const TPlayback* P = Find(Playback);
    if (!P) return PIX_ERROR_INV_PARAMETER;
    if (Canvas) *Canvas = P->Canvas;
    if (Frames) *Frames = P->Frames;
    return PIX_SUCCESS;
}
