// Internals shared by the region files: the stored masks and the mapping between stored
// pixels, view pixels of a transform's perspective and caller coordinates.
#pragma once

#include "platform/pix/PixRegion.h"

#include <memory>
#include <vector>

namespace PixRegionImpl {

struct TMask {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Bits;  // one byte per stored pixel, 0 or 1
    // The stored pixels holding the set bits (empty when none); filled in when the mask is stored.
    TRect Box;
};

// Bitmap's region becomes Mask (of the bitmap's stored size), under a new id.
void Replace(TBitmapHandleRecord& Bitmap, TMask Mask);
// Stored pixel (X, Y) lies at the same place in the view of XForm's perspective and in XForm's
// coordinates moved by the offsets: no turn and no scale between them.
bool Unscaled(const TBitmapHandleRecord& Bitmap, const RGNXFORM& XForm);
// The mask of a region id; null when there is none.
std::shared_ptr<const TMask> Find(uint32_t Id);
// The mask of Bitmap's region, null when it has none or it does not match the bitmap's size.
std::shared_ptr<const TMask> MaskOf(const TBitmapHandleRecord& Bitmap);

bool ValidXForm(const RGNXFORM* XForm);

// Stored pixel (X, Y) lies at view pixel Origin + X * StepX + Y * StepY of the transform's
// perspective, whose size is ViewWidth x ViewHeight.
struct TViewMap {
    int32_t ViewWidth = 0;
    int32_t ViewHeight = 0;
    TPoint Origin, StepX, StepY;
    // The view is the bitmap as stored.
    bool IsStored() const { return Origin == TPoint() && StepX == TPoint(1, 0) && StepY == TPoint(0, 1); }
};
TViewMap ViewMapOf(const TBitmapHandleRecord& Bitmap, int32_t ViewPerspective);

// One axis of a transform: caller = view * Num / Den + Offset.
struct TAxis {
    int64_t Num, Den, Offset;
    // The first view pixel whose centre lies at or after caller edge C.
    int64_t FirstView(int64_t C) const;
    // The first caller pixel whose centre lies in view pixel V or after it.
    int64_t FirstCaller(int64_t V) const;
    // The view pixel holding the centre of caller pixel C.
    int64_t ViewOf(int64_t C) const;
};
TAxis XAxis(const RGNXFORM& XForm);
TAxis YAxis(const RGNXFORM& XForm);

}  // namespace PixRegionImpl
