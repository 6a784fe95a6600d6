// The pan window: a small top-level window showing a whole picture shrunk, with a rectangle
// around the part its owner window shows. Dragging the rectangle (or pressing elsewhere on the
// picture, which takes the rectangle there) reports the new visible part to the owner, which
// scrolls; the owner tells the window its new view with Pix_UpdatePanWindow.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// Notification kinds.
inline constexpr int32_t PANWIN_CREATED = 0;
inline constexpr int32_t PANWIN_MOVED = 1;      // Rect: the new visible part in bitmap coordinates
inline constexpr int32_t PANWIN_DESTROYED = 2;  // the user closed it

// Flag of Pix_UpdatePanWindow: repaint at once rather than on the next paint.
inline constexpr uint32_t PANWIN_UPDATE_NOW = 0x10000000;

struct PANWINOPTIONS {
    uint32_t uStructSize = sizeof(PANWINOPTIONS);
    uint32_t uFlags = 0;  // PANWIN_USEDPI: the picture's resolution decides its shape
};
inline constexpr uint32_t PANWIN_USEDPI = 1;

using PANWINCALLBACK = int32_t (*)(HWND PanWin, int32_t Kind, const TRect* Rect, void* UserData);

// Creates the pan window for Bitmap (which must stay valid while the window exists) at (X, Y)
// with the given outer size, moved onto the screen nearest to that point. Paint flags are the
// display-mode bits. Callback hears PANWIN_CREATED during this call. SysMenu -1 gives the window
// a close box; Icon (0: none) is its title-bar icon. Escape in the window closes it as the close
// box does. Returns 1, or -13 for bad arguments.
int32_t Pix_CreatePanWindow(HWND Owner, const TBitmapHandleRecord* Bitmap, uint32_t PaintFlags, int32_t X, int32_t Y,
                            int32_t Width, int32_t Height, const char* ClassName, HICON Icon, HCURSOR Cursor,
                            int32_t SysMenu, PANWINCALLBACK Callback, void* UserData);
// Destroys the window without notifying its owner (which asked for it).
int32_t Pix_DestroyPanWindow(HWND PanWin);
int32_t Pix_SetPanWinOptions(HWND PanWin, const PANWINOPTIONS* Options);
// Shows Bitmap with View, the rectangle where the owner's client area shows the whole picture.
int32_t Pix_UpdatePanWindow(HWND PanWin, const TBitmapHandleRecord* Bitmap, uint32_t Flags, Pix_COLORREF RectColor,
                            const char* Title, const TRect* View);
// Where the pan window draws the picture and the visible part (its client coordinates).
TRect Pix_PanWinPictureRect(HWND PanWin);
TRect Pix_PanWinVisibleRect(HWND PanWin);
