// Where a picture or text sits in a rectangle.
#pragma once

#include <cstdint>

enum TKitAlignment : uint8_t {
    agTopLeft, agTopCenter, agTopRight, agCenterLeft, agCenter, agCenterRight, agBottomLeft, agBottomCenter,
    agBottomRight
};
