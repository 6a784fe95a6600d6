// Window surfaces and the paint cycle. Each window keeps a backing image the size of its client
// area and an invalid region. While the invalid region is not empty the window receives one
// WM_PAINT from the event loop (or at once from UpdateWindow); BeginPaint hands out a DC on the
// surface clipped to that region and validates it. Drawing through GetDC outside painting goes
// into the surface as well and is shown at once. Qt's own painting only copies the surface to
// the screen.
#pragma once

#include "platform/win/WinTypes.h"

class QImage;
class QRegion;

struct PAINTSTRUCT {
    HDC hdc = 0;
    // Whether the background still needs erasing (WM_ERASEBKGND answered 0).
    BOOL fErase = 0;
    // The bounding rectangle of the region being painted, in client coordinates.
    TRect rcPaint;
};

// RedrawWindow flags.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

// ScrollWindowEx flags.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// Invalid regions. Rect/Region in client coordinates; a null Rect means the whole client area.
// Erase asks for WM_ERASEBKGND before the next WM_PAINT.
BOOL InvalidateRect(HWND Wnd, const TRect* Rect, BOOL Erase);
BOOL InvalidateRegion(HWND Wnd, const QRegion& Region, BOOL Erase);
BOOL ValidateRect(HWND Wnd, const TRect* Rect);
BOOL ValidateRegion(HWND Wnd, const QRegion& Region);
// The bounding rectangle of the invalid region; returns whether there is one. With Erase set and
// the background due for erasing, sends WM_ERASEBKGND first.
BOOL GetUpdateRect(HWND Wnd, TRect* Rect, BOOL Erase);
QRegion GetUpdateRegion(HWND Wnd);
// Invalidation touches only the window itself; RedrawWindow also reaches the child windows with
// RDW_ALLCHILDREN, or without RDW_NOCHILDREN when the window lacks WS_CLIPCHILDREN.
// Sends WM_PAINT now when the invalid region is not empty (and window updates are not locked).
BOOL UpdateWindow(HWND Wnd);
// UpdateWindow, and what it painted put on the screen before this returns (the top-level window's
// pending screen updates, nothing else of the event queue), for a window to be seen before long
// work that follows on this thread.
void UpdateWindowOnScreen(HWND Wnd);
BOOL RedrawWindow(HWND Wnd, const TRect* Rect, const QRegion* Region, UINT Flags);
// Stops painting in Wnd (and below it) until LockWindowUpdate(0); invalidations collect meanwhile
// and are painted when the lock ends. Only one window can be locked: returns FALSE when another
// one already is.
BOOL LockWindowUpdate(HWND Wnd);
// Moves the client area's pixels (within Scroll, clipped to Clip; null means the whole client area)
// by Dx, Dy on the surface. The uncovered area goes to UpdateRegion / UpdateRect and, with
// SW_INVALIDATE, into the invalid region (SW_ERASE: to be erased); SW_SCROLLCHILDREN moves the
// child windows too. Pending invalid areas inside Scroll move with the pixels. Returns the
// region kind of the uncovered area (NULLREGION, SIMPLEREGION, COMPLEXREGION).
int32_t ScrollWindowEx(HWND Wnd, int32_t Dx, int32_t Dy, const TRect* Scroll, const TRect* Clip,
                       QRegion* UpdateRegion, TRect* UpdateRect, UINT Flags);
// ScrollWindowEx with SW_INVALIDATE | SW_ERASE, and SW_SCROLLCHILDREN when Scroll is null.
BOOL ScrollWindow(HWND Wnd, int32_t Dx, int32_t Dy, const TRect* Scroll, const TRect* Clip);

// Painting. BeginPaint sends WM_ERASEBKGND when the background is due, fills Paint, validates the
// window and returns a DC on the surface clipped to the region being painted; EndPaint releases it.
HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint);
BOOL EndPaint(HWND Wnd, const PAINTSTRUCT& Paint);
// A DC on the window's surface for drawing outside WM_PAINT; what is drawn shows at once.
// GetDC(0) gives a screen DC (see CreateScreenDC: it reads the program's windows and refuses
// drawing); ReleaseDC(0, DC) ends it.
HDC GetDC(HWND Wnd);
// A DC on the whole window, its device origin the window's top-left corner, border included (it
// starts out showing the current frame and client area). On ReleaseDC what it drew in the client
// area goes to the surface, and what it drew outside shows as the window's frame (repainted as
// the default one by WM_NCPAINT's default processing, at each new size).
HDC GetWindowDC(HWND Wnd);
int32_t ReleaseDC(HWND Wnd, HDC DC);
// The window whose DC (from BeginPaint, GetDC or GetWindowDC) DC is; 0 for any other DC.
HWND WindowFromDC(HDC DC);

// The window's surface (created at the client size on first use); nullptr for a handle that is not
// a window. The region being painted between BeginPaint and EndPaint (nullptr otherwise), in
// client coordinates.
QImage* GetWindowSurface(HWND Wnd);
const QRegion* GetPaintRegion(HWND Wnd);
// Shows the given client area of the surface on the screen (after drawing into it directly).
void FlushWindowSurface(HWND Wnd, const TRect* Rect);
