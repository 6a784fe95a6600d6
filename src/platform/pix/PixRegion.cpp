#include "platform/pix/PixRegion.h"

#include "platform/pix/PixView.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace PixRegionImpl {

struct TMask {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bits;  // one byte per stored pixel
};

std::mutex& Lock() {
    static std::mutex M;
    return M;
}
std::unordered_map<uint32_t, TMask>& Masks() {
    static std::unordered_map<uint32_t, TMask> Map;
    return Map;
}
uint32_t NextId = 0;

uint32_t NewId(TMask Mask) {
    std::lock_guard<std::mutex> G(Lock());
    uint32_t Id;
    do {
        Id = ++NextId;
    } while (Id == 0 || Masks().count(Id));
    Masks().emplace(Id, std::move(Mask));
    return Id;
}

const TMask* Find(uint32_t Id) {
    std::lock_guard<std::mutex> G(Lock());
    auto It = Masks().find(Id);
    return It == Masks().end() ? nullptr : &It->second;
}

// Caller coordinates to top-left view coordinates of the transform's perspective.
int32_t Unscale(int32_t V, int32_t Offset, int32_t Num, int32_t Den) {
    return static_cast<int32_t>((static_cast<int64_t>(V) - Offset) * Den / Num);
}
int32_t Scale(int32_t V, int32_t Offset, int32_t Num, int32_t Den) {
    return static_cast<int32_t>(static_cast<int64_t>(V) * Num / Den + Offset);
}

bool ValidXForm(const RGNXFORM* X) {
    return X && X->nXScalarNum > 0 && X->nXScalarDen > 0 && X->nYScalarNum > 0 && X->nYScalarDen > 0 &&
           X->uViewPerspective >= 1 && X->uViewPerspective <= 8;
}

}  // namespace PixRegionImpl


bool Pix_BitmapHasRgn(const TBitmapHandleRecord* Bitmap) { return Bitmap && Bitmap->Region && PixRegionImpl::Find(Bitmap->Region); }

void PixFreeRegionId(Pix_HRGN Region) {
    if (!Region) return;
    std::lock_guard<std::mutex> G(PixRegionImpl::Lock());
    PixRegionImpl::Masks().erase(Region);
}

int32_t Pix_FreeBitmapRgn(TBitmapHandleRecord* Bitmap) {
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    PixFreeRegionId(Bitmap->Region);
    Bitmap->Region = 0;
    return PIX_SUCCESS;
}

void PixCopyRegion(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source) {
    const PixRegionImpl::TMask* M = Source->Region ? PixRegionImpl::Find(Source->Region) : nullptr;
    Dest->Region = M ? PixRegionImpl::NewId(*M) : 0;
}

int32_t Pix_SetBitmapRgnRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine) {
    if (!Bitmap || !Rect || !PixRegionImpl::ValidXForm(XForm) || Combine > PIX_RGN_SETNOT) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    TRect R(PixRegionImpl::Unscale(Rect->Left, XForm->nXOffset, XForm->nXScalarNum, XForm->nXScalarDen),
            PixRegionImpl::Unscale(Rect->Top, XForm->nYOffset, XForm->nYScalarNum, XForm->nYScalarDen),
            PixRegionImpl::Unscale(Rect->Right, XForm->nXOffset, XForm->nXScalarNum, XForm->nXScalarDen),
            PixRegionImpl::Unscale(Rect->Bottom, XForm->nYOffset, XForm->nYScalarNum, XForm->nYScalarDen));
    int32_t Code = Pix_RectToBitmap(Bitmap, XForm->uViewPerspective, &R);
    if (Code != PIX_SUCCESS) return Code;
    PixRegionImpl::TMask Mask;
    if (const PixRegionImpl::TMask* Old = Bitmap->Region ? PixRegionImpl::Find(Bitmap->Region) : nullptr) Mask = *Old;
    if (Mask.Width != Bitmap->Width || Mask.Height != Bitmap->Height) {
        Mask.Width = Bitmap->Width;
        Mask.Height = Bitmap->Height;
        Mask.Bits.assign(static_cast<size_t>(Mask.Width) * static_cast<size_t>(Mask.Height), 0);
    }
    for (int32_t Y = 0; Y < Mask.Height; ++Y)
        for (int32_t X = 0; X < Mask.Width; ++X) {
            uint8_t& M = Mask.Bits[static_cast<size_t>(Y) * Mask.Width + X];
            bool In = R.Contains(TPoint(X, Y));
            switch (Combine) {
                case PIX_RGN_AND: M = M && In; break;
                case PIX_RGN_SET: M = In; break;
                case PIX_RGN_ANDNOTBITMAP: M = M && !In; break;
                case PIX_RGN_ANDNOTRGN: M = !M && In; break;
                case PIX_RGN_OR: M = M || In; break;
                case PIX_RGN_XOR: M = (M != 0) != In; break;
                default: M = !In; break;
            }
        }
    PixFreeRegionId(Bitmap->Region);
    Bitmap->Region = PixRegionImpl::NewId(std::move(Mask));
    return PIX_SUCCESS;
}

int32_t Pix_GetBitmapRgnBounds(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, TRect* Bounds) {
    if (!Bitmap || !Bounds || !PixRegionImpl::ValidXForm(XForm)) return PIX_ERROR_INV_PARAMETER;
    const PixRegionImpl::TMask* M = Bitmap->Region ? PixRegionImpl::Find(Bitmap->Region) : nullptr;
    if (!M) return PIX_ERROR_INV_PARAMETER;
    int32_t L = M->Width, T = M->Height, R = -1, B = -1;
    for (int32_t Y = 0; Y < M->Height; ++Y)
        for (int32_t X = 0; X < M->Width; ++X)
            if (M->Bits[static_cast<size_t>(Y) * M->Width + X]) {
                L = std::min(L, X); T = std::min(T, Y); R = std::max(R, X); B = std::max(B, Y);
            }
    if (R < 0) {
        *Bounds = TRect();
        return PIX_SUCCESS;
    }
    TRect Out(L, T, R + 1, B + 1);
    int32_t Code = Pix_RectFromBitmap(Bitmap, XForm->uViewPerspective, &Out);
    if (Code != PIX_SUCCESS) return Code;
    *Bounds = TRect(PixRegionImpl::Scale(Out.Left, XForm->nXOffset, XForm->nXScalarNum, XForm->nXScalarDen),
                    PixRegionImpl::Scale(Out.Top, XForm->nYOffset, XForm->nYScalarNum, XForm->nYScalarDen),
                    PixRegionImpl::Scale(Out.Right, XForm->nXOffset, XForm->nXScalarNum, XForm->nXScalarDen),
                    PixRegionImpl::Scale(Out.Bottom, XForm->nYOffset, XForm->nYScalarNum, XForm->nYScalarDen));
    return PIX_SUCCESS;
}

bool Pix_IsPtInBitmapRgn(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col) {
    if (!Bitmap) return false;
    const PixRegionImpl::TMask* M = Bitmap->Region ? PixRegionImpl::Find(Bitmap->Region) : nullptr;
    if (!M || Row < 0 || Col < 0 || Row >= M->Height || Col >= M->Width) return false;
    return M->Bits[static_cast<size_t>(Row) * M->Width + Col] != 0;
}
