// The size grip: a small child window of class "SCROLLBAR" with the SBS_SIZEGRIP style, placed
// in a resizable window's bottom-right corner. It paints the grip lines and answers
// HTBOTTOMRIGHT to WM_NCHITTEST, so a drag on it sizes the top-level window.
#pragma once

#include "platform/win/Window.h"

inline constexpr DWORD SBS_SIZEGRIP = 0x0010;

// Creates the grip with Style (WS_CHILD and SBS_SIZEGRIP are always added) in Parent. Returns
// 0 when Parent is not a window.
HWND CreateSizeGrip(DWORD Style, int32_t X, int32_t Y, int32_t Width, int32_t Height, HWND Parent);
