// The magnifying glass: a small top-level window that follows the mouse over a window showing a
// picture and shows the part of the picture under the pointer enlarged. One glass per window.
// The window's owner reports the mouse with Pix_MagGlassMouseMove; the glass shows itself while
// the point lies on the picture and hides when it leaves. The mouse's moves and clicks on the
// glass go on to the owner, as if the glass were not there.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

// The start options (68 bytes of 32-bit fields).
struct MAGGLASSOPTIONS {
    uint32_t uStructSize = sizeof(MAGGLASSOPTIONS);
    int32_t nWidth = 0;          // the glass's size in pixels
    int32_t nHeight = 0;
    int32_t nZoom = 0;           // percent of the picture's displayed size
    Pix_COLORREF clrPen = 0;     // border and crosshair colour
    uint32_t hCursor = 0;        // pointer shown over the glass (0: the window's own)
    Pix_COLORREF clrBack = 0;    // where the glass reaches past the picture
    int32_t bEllipse = 0;        // -1: round glass
    int32_t nBorderSize = 0;     // border width in pixels
    int32_t b3DBorder = 0;       // -1: raised 3-D border instead of the pen colour
    uint32_t uPaintFlags = 0;    // dither, palette and scaling bits as the display mode's
    uint32_t uMask = 0;          // reserved, 0
    uint32_t uMaskValue = 0;     // reserved, 0
    uint32_t uFlags = 0;         // reserved, 0
    int32_t nCrosshair = 0;      // crosshair line width (0: none)
    int32_t bIgnoreRgn = 0;      // -1: show everywhere on the picture; 0: only inside its region
    int32_t bCenter = 0;         // -1: centred on the pointer; 0: below and right of it
};
static_assert(sizeof(MAGGLASSOPTIONS) == 68);

// Contrast, intensity (-1000 … 1000), gamma (1 … 500, hundredths) and a reserved 0.
struct MAGGLASSPAINTOPTIONS {
    int32_t nContrast = 0;
    int32_t nIntensity = 0;
    int32_t nGamma = 100;
    int32_t nReserved = 0;
};

using MAGGLASSCALLBACK = int32_t (*)(HWND Wnd, int32_t Kind, void* UserData);

// Starts a glass on Wnd for Bitmap shown at Dst (Wnd's client coordinates). The record must stay
// valid until the glass stops. -13 for bad arguments or a window that already has a glass.
int32_t Pix_StartMagGlass(HWND Wnd, const TBitmapHandleRecord* Bitmap, const TRect* Dst,
                          const MAGGLASSOPTIONS* Options, MAGGLASSCALLBACK Callback, void* UserData);
// 1, or 0 when Wnd has no glass.
int32_t Pix_StopMagGlass(HWND Wnd);
bool Pix_WindowHasMagGlass(HWND Wnd);
int32_t Pix_UpdateMagGlassRect(HWND Wnd, const TRect* Dst);
int32_t Pix_UpdateMagGlassPaintFlags(HWND Wnd, uint32_t PaintFlags);
int32_t Pix_SetMagGlassPaintOptions(HWND Wnd, const MAGGLASSPAINTOPTIONS* Options);
// The pointer is at Point (Wnd's client coordinates): the glass moves there and shows the
// picture under it, or hides when the point is off the picture (or outside its region).
// 1 when the glass shows, 0 when it is hidden, -13 without a glass.
int32_t Pix_MagGlassMouseMove(HWND Wnd, TPoint Point);
// The pointer left Wnd: the glass hides.
int32_t Pix_MagGlassMouseLeave(HWND Wnd);
// The glass's own window (0 without a glass).
HWND Pix_MagGlassWindow(HWND Wnd);
