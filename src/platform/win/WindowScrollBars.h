// The scroll bars of windows with WS_HSCROLL / WS_VSCROLL: they sit at the right and bottom edges
// inside the window rectangle, outside the client area, and report the user's actions with
// WM_HSCROLL / WM_VSCROLL (low word of wParam: the SB_ request; high word: the thumb position for
// SB_THUMBTRACK and SB_THUMBPOSITION; lParam 0). As with the system's scroll bars, the position
// only changes when the window sets it.
#pragma once

#include "platform/win/WinTypes.h"

inline constexpr int32_t SB_HORZ = 0;
inline constexpr int32_t SB_VERT = 1;
inline constexpr int32_t SB_BOTH = 3;

inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    UINT nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

// Sets the parts fMask names; the position is kept within nMin .. nMax - max(nPage - 1, 0).
// A range that needs no scrolling hides the bar (removes WS_HSCROLL / WS_VSCROLL), unless
// SIF_DISABLENOSCROLL asks to keep it disabled; a range that needs scrolling shows it. Showing or
// hiding a bar changes the client area (WM_SIZE follows). Returns the new position.
int32_t SetScrollInfo(HWND Wnd, int32_t Bar, const SCROLLINFO& Info, BOOL Redraw);
// Fills the parts Info.fMask names; FALSE for a handle that is not a window.
BOOL GetScrollInfo(HWND Wnd, int32_t Bar, SCROLLINFO& Info);
// Returns the previous position.
int32_t SetScrollPos(HWND Wnd, int32_t Bar, int32_t Pos, BOOL Redraw);
int32_t GetScrollPos(HWND Wnd, int32_t Bar);
BOOL GetScrollRange(HWND Wnd, int32_t Bar, int32_t* Min, int32_t* Max);
BOOL ShowScrollBar(HWND Wnd, int32_t Bar, BOOL Show);
