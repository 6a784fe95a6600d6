/*
 * Keeps bitmap regions as byte masks in a table shared by all threads, where a bitmap record holds
 * just the id of its mask. A new shape is first drawn into a mask laid out as the caller's view,
 * then merged pixel by pixel with the old mask in stored order, and the result is entered under a
 * fresh id. Stored masks are immutable and reference counted, so a reader can go on using one
 * after its id has been freed. The axis functions at the end convert between caller and view
 * coordinates by pixel centres.
 */
#include "platform/pix/PixRegion.h"

#include "platform/pix/PixRegionMask.h"
#include "platform/pix/PixView.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <QRegion>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace PixRegionImpl {

namespace {

// Guards both the mask table and NextId; it is not recursive, so code holding it must not call
// Find, NewId or PixFreeRegionId.
std::mutex& Lock() {
    static std::mutex M;
    return M;
}
std::unordered_map<uint32_t, std::shared_ptr<const TMask>>& Masks() {
    static std::unordered_map<uint32_t, std::shared_ptr<const TMask>> Map;
    return Map;
}
// The id handed out last. 0 stands for no region in a bitmap record.
uint32_t NextId = 0;

// The stored pixels holding Mask's set bits.
TRect BoxOf(const TMask& M) {
    // Starts with an inverted box, so R stays -1 when no bit is set. Set bits in columns 2 and 5
    // give Left 2 and Right 6, as the right and bottom edges lie outside the box.
    int32_t L = M.Width, T = M.Height, R = -1, B = -1;
    for (int32_t Y = 0; Y < M.Height; ++Y) {
        const uint8_t* Row = M.Bits.data() + static_cast<size_t>(Y) * M.Width;
        const uint8_t* First = std::find(Row, Row + M.Width, 1);
        if (First == Row + M.Width) continue;
        // Searches the row backwards. base() points one past the element found, hence the - 1.
        // Both searches look for the value 1, so mask bytes must be exactly 0 or 1.
        const uint8_t* Last = std::find(std::make_reverse_iterator(Row + M.Width), std::make_reverse_iterator(Row), 1).base() - 1;
        L = std::min(L, static_cast<int32_t>(First - Row));
        R = std::max(R, static_cast<int32_t>(Last - Row));
        T = std::min(T, Y);
        B = Y;
    }
    return R < 0 ? TRect() : TRect(L, T, R + 1, B + 1);
}

// Every change makes a new id, so whoever keeps something drawn from a region can tell it is
// stale. A mask never changes once stored, so copies of a region share it under ids of their own.
uint32_t NewId(std::shared_ptr<const TMask> Shared) {
    std::lock_guard<std::mutex> G(Lock());
    uint32_t Id;
    do {
        // The counter may wrap round, so 0 and ids still in use are passed over.
        Id = ++NextId;
    } while (Id == 0 || Masks().count(Id));
    Masks().emplace(Id, std::move(Shared));
    return Id;
}

// C++ division rounds towards zero, which is wrong for pixels left of the origin: -7 / 2 gives -3,
// and the correction makes it -4.
int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
int64_t CeilDiv(int64_t A, int64_t B) { return -FloorDiv(-A, B); }

// New mask bit by combine mode, old bit and shape bit.
constexpr uint8_t CombineTable[7][2][2] = {
    {{0, 0}, {0, 1}},  // and
    {{0, 1}, {0, 1}},  // set
    {{0, 0}, {1, 0}},  // and not the new shape
    {{0, 1}, {0, 0}},  // the new shape and not the old region
    {{0, 1}, {1, 1}},  // or
    {{0, 1}, {1, 0}},  // xor
    {{1, 0}, {1, 0}},  // set to what the shape leaves out
};

// Combines Shape (caller coordinates) into Bitmap's region.
int32_t CombineShape(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const QRegion& Shape, uint32_t Combine) {
    // The check on Combine also keeps the index into CombineTable within its seven modes.
    if (!Bitmap || !ValidXForm(XForm) || Combine > PIX_RGN_SETNOT) return PIX_ERROR_INV_PARAMETER;
    if (!PixBitmapAllocated(*Bitmap)) return PIX_ERROR_INV_BITMAP;
    const TViewMap Map = ViewMapOf(*Bitmap, XForm->uViewPerspective);
    const size_t VW = static_cast<size_t>(Map.ViewWidth);
    std::vector<uint8_t> View(VW * static_cast<size_t>(Map.ViewHeight), 0);
    const TAxis AX = XAxis(*XForm), AY = YAxis(*XForm);
    for (const QRect& R : Shape) {
        // Both edges go through the same rounding, and the far edge is exclusive, so rectangles
        // that touch in caller coordinates neither overlap nor leave a gap in the view. Clamping
        // cuts off what lies outside the bitmap.
        const int64_t L = std::clamp<int64_t>(AX.FirstView(R.left()), 0, Map.ViewWidth);
        const int64_t Ri = std::clamp<int64_t>(AX.FirstView(int64_t(R.left()) + R.width()), 0, Map.ViewWidth);
        const int64_t T = std::clamp<int64_t>(AY.FirstView(R.top()), 0, Map.ViewHeight);
        const int64_t B = std::clamp<int64_t>(AY.FirstView(int64_t(R.top()) + R.height()), 0, Map.ViewHeight);
        // Ri > L stands in the loop condition because a narrow rectangle may contain no pixel
        // centre; the memset length is thus at least 1.
        for (int64_t Y = T; Ri > L && Y < B; ++Y) std::memset(View.data() + Y * VW + L, 1, static_cast<size_t>(Ri - L));
    }
    TMask Mask;
    Mask.Width = Bitmap->Width;
    Mask.Height = Bitmap->Height;
    const auto Old = Combine == PIX_RGN_SET ? nullptr : MaskOf(*Bitmap);
    // A new shape seen as the pixels are stored becomes the region as it is.
    if (Combine == PIX_RGN_SET && Map.IsStored()) {
        Mask.Bits = std::move(View);
        Replace(*Bitmap, std::move(Mask));
        return PIX_SUCCESS;
    }
    // Without a usable old mask the bitmap counts as having an empty region, so "and" yields an
    // empty region and "or" yields the shape alone.
    if (Old) Mask.Bits = Old->Bits;
    else Mask.Bits.assign(static_cast<size_t>(Mask.Width) * static_cast<size_t>(Mask.Height), 0);
    // Indexed by old bit, then shape bit: in mode 2 an old 1 with shape 0 gives 1, and an old 1
    // with shape 1 gives 0.
    const auto& Table = CombineTable[Combine];
    for (int32_t Y = 0; Y < Mask.Height; ++Y) {
        uint8_t* Row = Mask.Bits.data() + static_cast<size_t>(Y) * Mask.Width;
        // Follows the stored row through the view by adding steps instead of mapping each pixel.
        // For a view mirrored left to right and 4 wide, Origin.X is 3 and StepX.X is -1, so stored
        // column 1 reads view column 2.
        int64_t VX = Map.Origin.X + int64_t(Y) * Map.StepY.X, VY = Map.Origin.Y + int64_t(Y) * Map.StepY.Y;
        for (int32_t X = 0; X < Mask.Width; ++X, VX += Map.StepX.X, VY += Map.StepX.Y)
            Row[X] = Table[Row[X]][View[static_cast<size_t>(VY) * VW + static_cast<size_t>(VX)]];
    }
    Replace(*Bitmap, std::move(Mask));
    return PIX_SUCCESS;
}

// Combines a GDI region made for the call and frees it.
int32_t CombineMade(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, HRGN Made, uint32_t Combine) {
    // Frees the region on each way out, also when CombineShape rejects its parameters, and not
    // before its data has been used.
    const TGdiObjectOwner Owned(Made);
    if (!Made) return PIX_ERROR_INV_PARAMETER;
    return CombineShape(Bitmap, XForm, GetRegionData(Made), Combine);
}

}  // namespace

// The box is worked out before the mask becomes const and shared. The old id is freed here, so
// callers must not free it themselves; an old mask they hold through a shared_ptr stays valid.
void Replace(TBitmapHandleRecord& Bitmap, TMask Mask) {
    Mask.Box = BoxOf(Mask);
    PixFreeRegionId(Bitmap.Region);
    Bitmap.Region = NewId(std::make_shared<const TMask>(std::move(Mask)));
}

// Compares numerator with denominator, so 2/2 counts as unscaled; offsets are not looked at and
// may be anything.
bool Unscaled(const TBitmapHandleRecord& Bitmap, const RGNXFORM& XForm) {
    return XForm.nXScalarNum == XForm.nXScalarDen && XForm.nYScalarNum == XForm.nYScalarDen &&
           ViewMapOf(Bitmap, XForm.uViewPerspective).IsStored();
}

// The pointer is copied under the lock, which keeps the mask alive for the caller even if another
// thread erases the id right after.
std::shared_ptr<const TMask> Find(uint32_t Id) {
    std::lock_guard<std::mutex> G(Lock());
    auto It = Masks().find(Id);
    return It == Masks().end() ? nullptr : It->second;
}

// A mask whose size no longer matches the bitmap is treated as no region, since indexing it with
// the bitmap's dimensions would read the wrong bytes or run past the end.
std::shared_ptr<const TMask> MaskOf(const TBitmapHandleRecord& Bitmap) {
    auto M = Bitmap.Region ? Find(Bitmap.Region) : nullptr;
    return M && M->Width == Bitmap.Width && M->Height == Bitmap.Height ? M : nullptr;
}

// The axis functions divide by both numerators and denominators and round on the assumption that
// they are positive, so zero and negative scales are refused.
bool ValidXForm(const RGNXFORM* X) {
    return X && X->nXScalarNum > 0 && X->nXScalarDen > 0 && X->nYScalarNum > 0 && X->nYScalarDen > 0 &&
           X->uViewPerspective >= 1 && X->uViewPerspective <= 8;
}

TViewMap ViewMapOf(const TBitmapHandleRecord& Bitmap, int32_t ViewPerspective) {
    TViewMap Map;
    const bool Rotated = PixViewPerspectiveRotated(ViewPerspective);
    Map.ViewWidth = Rotated ? PixBitmapViewHeight(Bitmap) : PixBitmapViewWidth(Bitmap);
    Map.ViewHeight = Rotated ? PixBitmapViewWidth(Bitmap) : PixBitmapViewHeight(Bitmap);
    auto From = [&](int32_t X, int32_t Y) {
        Pix_PointFromBitmap(&Bitmap, ViewPerspective, &X, &Y);
        return TPoint(X, Y);
    };
    // Three mapped points describe the whole view: where stored pixel (0, 0) lands, and how far
    // the view point moves for one stored column and one stored row.
    Map.Origin = From(0, 0);
    const TPoint AtX = From(1, 0), AtY = From(0, 1);
    Map.StepX = TPoint(AtX.X - Map.Origin.X, AtX.Y - Map.Origin.Y);
    Map.StepY = TPoint(AtY.X - Map.Origin.X, AtY.Y - Map.Origin.Y);
    return Map;
}

// First view pixel whose centre lies at or beyond caller edge C; doubling the terms keeps the half
// pixel in integers. At scale 1/2 with offset 0, C = 3 gives 11 / 2 rounded up, 6: its centre maps
// to 3.25, that of pixel 5 to 2.75.
int64_t TAxis::FirstView(int64_t C) const { return CeilDiv(2 * (C - Offset) * Den - Num, 2 * Num); }
// The reverse: first caller pixel whose centre lies at or beyond view edge V. At scale 3/2 with
// offset 0, V = 3 gives 16 / 4 = 4.
int64_t TAxis::FirstCaller(int64_t V) const { return CeilDiv(2 * Num * V - Den, 2 * Den) + Offset; }
// View pixel under the centre of caller pixel C. At scale 2 with offset 0, caller pixels 2 and 3
// both give 1. The result is not clamped to the view.
int64_t TAxis::ViewOf(int64_t C) const { return FloorDiv((2 * (C - Offset) + 1) * Den, 2 * Num); }

TAxis XAxis(const RGNXFORM& X) { return {X.nXScalarNum, X.nXScalarDen, X.nXOffset}; }
TAxis YAxis(const RGNXFORM& X) { return {X.nYScalarNum, X.nYScalarDen, X.nYOffset}; }

}  // namespace PixRegionImpl

using namespace PixRegionImpl;

// True for an empty region too, as long as its mask fits the bitmap.
bool Pix_BitmapHasRgn(const TBitmapHandleRecord* Bitmap) { return Bitmap && MaskOf(*Bitmap) != nullptr; }

// Leaves the record's Region field alone, so the caller has to clear or replace it. Unknown ids
// are ignored.
void PixFreeRegionId(Pix_HRGN Region) {
    if (!Region) return;
    std::lock_guard<std::mutex> G(Lock());
    Masks().erase(Region);
}

int32_t Pix_FreeBitmapRgn(TBitmapHandleRecord* Bitmap) {
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    PixFreeRegionId(Bitmap->Region);
    Bitmap->Region = 0;
    return PIX_SUCCESS;
}

// The copy shares the mask under its own id, so freeing one bitmap's region leaves the other's
// intact. Dest's previous id is overwritten without being freed, so Dest must not own a region
// here.
void PixCopyRegion(TBitmapHandleRecord* Dest, const TBitmapHandleRecord* Source) {
    auto M = Source->Region ? Find(Source->Region) : nullptr;
    Dest->Region = M ? NewId(std::move(M)) : 0;
}

int32_t Pix_SetBitmapRgnRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine) {
    if (!Rect) return PIX_ERROR_INV_PARAMETER;
    return CombineMade(Bitmap, XForm, CreateRectRgnIndirect(*Rect), Combine);
}

int32_t Pix_SetBitmapRgnRoundRect(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect,
                                  int32_t EllipseWidth, int32_t EllipseHeight, uint32_t Combine) {
    if (!Rect) return PIX_ERROR_INV_PARAMETER;
    return CombineMade(Bitmap, XForm,
                       CreateRoundRectRgn(Rect->Left, Rect->Top, Rect->Right, Rect->Bottom, EllipseWidth, EllipseHeight),
                       Combine);
}

int32_t Pix_SetBitmapRgnEllipse(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TRect* Rect, uint32_t Combine) {
    if (!Rect) return PIX_ERROR_INV_PARAMETER;
    return CombineMade(Bitmap, XForm, CreateEllipticRgnIndirect(*Rect), Combine);
}

int32_t Pix_SetBitmapRgnPolygon(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, const TPoint* Points,
                                uint32_t Count, uint32_t FillMode, uint32_t Combine) {
    // Fewer than three points enclose nothing: the shape is empty.
    if (!Points || Count > static_cast<uint32_t>(INT32_MAX) ||
        (FillMode != static_cast<uint32_t>(ALTERNATE) && FillMode != static_cast<uint32_t>(WINDING)))
        return PIX_ERROR_INV_PARAMETER;
    return CombineMade(Bitmap, XForm, CreatePolygonRgn(Points, static_cast<int32_t>(Count), static_cast<int32_t>(FillMode)),
                       Combine);
}

int32_t Pix_SetBitmapRgnHandle(TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, HRGN Region, uint32_t Combine) {
    if (!Region) return PIX_ERROR_INV_PARAMETER;
    TRect Box;
    // The box itself is not needed; the call tests whether the handle is a usable region before
    // its data is read.
    if (GetRgnBox(Region, &Box) == RGN_ERROR) return PIX_ERROR_INV_PARAMETER;
    return CombineShape(Bitmap, XForm, GetRegionData(Region), Combine);
}

int32_t Pix_GetBitmapRgnBounds(const TBitmapHandleRecord* Bitmap, const RGNXFORM* XForm, TRect* Bounds) {
    if (!Bitmap || !Bounds || !ValidXForm(XForm)) return PIX_ERROR_INV_PARAMETER;
    auto M = MaskOf(*Bitmap);
    if (!M) return PIX_ERROR_INV_PARAMETER;
    // Answered before the mapping, so that the offset cannot move the empty rectangle.
    if (M->Box.IsEmpty()) {
        *Bounds = TRect();
        return PIX_SUCCESS;
    }
    TRect View = M->Box;
    int32_t Code = Pix_RectFromBitmap(Bitmap, XForm->uViewPerspective, &View);
    if (Code != PIX_SUCCESS) return Code;
    // Edges are mapped, not pixels, so Right and Bottom stay exclusive. At scale 2 with offset 10,
    // view columns 3 to 5 become 16 to 20.
    const TAxis AX = XAxis(*XForm), AY = YAxis(*XForm);
    *Bounds = TRect(static_cast<int32_t>(AX.FirstCaller(View.Left)), static_cast<int32_t>(AY.FirstCaller(View.Top)),
                    static_cast<int32_t>(AX.FirstCaller(View.Right)), static_cast<int32_t>(AY.FirstCaller(View.Bottom)));
    return PIX_SUCCESS;
}

int32_t Pix_OffsetBitmapRgn(TBitmapHandleRecord* Bitmap, int32_t RowOffset, int32_t ColOffset) {
    if (!Bitmap) return PIX_ERROR_INV_PARAMETER;
    auto Old = MaskOf(*Bitmap);
    if (!Old) return PIX_ERROR_INV_PARAMETER;
    TMask Mask;
    Mask.Width = Old->Width;
    Mask.Height = Old->Height;
    Mask.Bits.assign(Old->Bits.size(), 0);
    const int64_t W = Mask.Width;
    // Target columns that still have a source. With width 10, an offset of 3 fills columns 3 to 9
    // from 0 to 6, and -3 fills 0 to 6 from 3 to 9. The rest stays 0, so a move past the edge
    // leaves an empty region, not none.
    const int64_t X0 = std::clamp<int64_t>(ColOffset, 0, W), X1 = std::clamp<int64_t>(W + int64_t(ColOffset), 0, W);
    for (int64_t Y = std::max<int64_t>(0, RowOffset); X1 > X0 && Y < std::min<int64_t>(Mask.Height, int64_t(Mask.Height) + RowOffset); ++Y)
        std::memcpy(Mask.Bits.data() + Y * W + X0, Old->Bits.data() + (Y - RowOffset) * W + (X0 - ColOffset),
                    static_cast<size_t>(X1 - X0));
    Replace(*Bitmap, std::move(Mask));
    return PIX_SUCCESS;
}

bool Pix_IsPtInBitmapRgn(const TBitmapHandleRecord* Bitmap, int32_t Row, int32_t Col) {
    if (!Bitmap) return false;
    auto M = MaskOf(*Bitmap);
    // Row and Col are stored coordinates, with no view or scale applied; points outside the bitmap
    // are simply not in the region.
    if (!M || Row < 0 || Col < 0 || Row >= M->Height || Col >= M->Width) return false;
    return M->Bits[static_cast<size_t>(Row) * M->Width + Col] != 0;
}
