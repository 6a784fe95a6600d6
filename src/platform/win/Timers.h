// Window timers: SetTimer makes the window receive WM_TIMER with wParam = the timer's id every
// Elapse milliseconds, from the event loop, until KillTimer or the window's destruction.
#pragma once

#include "platform/win/WinTypes.h"

// Starts (or restarts with the new interval) timer Id of Wnd. Returns Id (never 0 for a started
// timer; Id 0 is taken as 1), or 0 when Wnd is not a window.
uintptr_t SetTimer(HWND Wnd, uintptr_t Id, UINT Elapse);
// Returns FALSE when there was no such timer.
BOOL KillTimer(HWND Wnd, uintptr_t Id);
