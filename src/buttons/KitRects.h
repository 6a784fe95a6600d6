// Rectangle steps of the button drawing code.
#pragma once

#include "platform/win/WinTypes.h"

inline TRect KitInflated(const TRect& R, int32_t DX, int32_t DY) {
    return {R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY};
}
inline TRect KitOffset(const TRect& R, int32_t DX, int32_t DY) {
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}
