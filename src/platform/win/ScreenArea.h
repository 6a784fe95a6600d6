// Placing top-level windows on the screens: the work area of the screen nearest to a point, and
// a rectangle moved to lie within an area.
#pragma once

#include "platform/win/WinTypes.h"

// The work area (screen coordinates) of the screen that holds Point, or of the screen nearest to
// it when none does.
TRect NearestWorkArea(TPoint Point);
// Rect moved (not resized unless it is larger than Area) so that it lies within Area.
TRect MoveIntoArea(const TRect& Rect, const TRect& Area);
