// Rectangle helpers of the image control's geometry (edges: left/top inside, right/bottom outside).
#pragma once

#include "platform/win/WinTypes.h"

#include <algorithm>

inline TRect PixOffsetRect(const TRect& R, int32_t DX, int32_t DY) {
    return TRect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
}

// The common part of A and B; an empty rectangle (all zero) when they do not meet.
inline TRect PixIntersectRect(const TRect& A, const TRect& B) {
    const TRect R(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom));
    return R.IsEmpty() ? TRect() : R;
}
