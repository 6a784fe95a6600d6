// Placing top-level windows on the screens: the work area of the screen nearest to a point, a
// rectangle moved to lie within an area, the one placement every window the program places
// itself goes through (the main window at its start, dialogs, tool windows, the pan window), and
// the full-screen state.
#pragma once

#include "platform/win/WinTypes.h"

// The work area (screen coordinates) of the screen that holds Point, or of the screen nearest to
// it when none does.
TRect NearestWorkArea(TPoint Point);
// The whole rectangle (screen coordinates) of the monitor that holds the centre of the window Wnd,
// or of the one nearest to it; the primary monitor's when Wnd is 0.
TRect MonitorRect(HWND Wnd);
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

// Full screen, a state of its own beside normal, minimised and maximised (not a Windows one):
// ShowWindow with SW_SHOWFULLSCREEN shows a top-level window without its frame, covering the
// monitor that holds its centre; SW_RESTORE or SW_SHOWNORMAL end the state. While it lasts,
// WM_SIZE tells SIZE_FULLSCREEN and the window's normal rectangle is kept.
inline constexpr int SW_SHOWFULLSCREEN = 0x100;
inline constexpr WPARAM SIZE_FULLSCREEN = 5;
BOOL IsFullScreen(HWND Wnd);
