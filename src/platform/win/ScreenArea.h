// Placing top-level windows on the screens: the work area of the screen nearest to a point, a
// rectangle moved to lie within an area, and the one placement every window the program places
// itself goes through (the main window at its start, dialogs, tool windows, the pan window).
#pragma once

#include "platform/win/WinTypes.h"

// The work area (screen coordinates) of the screen that holds Point, or of the screen nearest to
// it when none does.
TRect NearestWorkArea(TPoint Point);
// Rect moved (not resized unless it is larger than Area) so that it lies within Area.
TRect MoveIntoArea(const TRect& Rect, const TRect& Area);
// Rect moved into Area as MoveIntoArea does and then clear of Keep: when it overlaps Keep it
// goes just below Keep, or just above it when only there it fits whole; when it fits on neither
// side it goes to the side with more room, its height cut to that room.
TRect PlaceClearOf(const TRect& Rect, const TRect& Area, const TRect& Keep);
// The title bar and menu bar of the top-level window Main, in screen coordinates: the strip from
// its frame's top to its menu bar's bottom (its client area's top when it has no menu bar).
// Empty when Main is 0 or not shown.
TRect TitleAndMenuBars(HWND Main);
// Where a window the program places itself goes: Rect within the work area of the screen nearest
// to its centre and never over the title and menu bars of the main window Main (0 for none).
TRect PlaceOwnedWindow(const TRect& Rect, HWND Main);
