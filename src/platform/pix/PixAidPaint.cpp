/*
 * Windows made here get their messages together with their own handle, and paints borrow the
 * engine's display-mode bits for one call, putting the earlier ones back afterwards.
 */
#include "platform/pix/PixAidPaint.h"

#include "platform/pix/PixPaint.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <memory>

HWND PixCreateAidWindow(TCreateWindowParams Params, void (*Proc)(HWND Wnd, TMessage& Message),
                        const std::function<void(HWND Wnd)>& Created) {
    // The cell lives on the heap because both callbacks are still used after this function
    // returns; HandleCreated must fill it before WndProc reads it, or Proc would get a null
    // handle.
    auto Made = std::make_shared<HWND>(0);
    Params.HandleCreated = [Made, Created](HWND Wnd) {
        *Made = Wnd;
        Created(Wnd);
    };
    Params.WndProc = [Made, Proc](TMessage& M) { Proc(*Made, M); };
    return CreateWindowEx(Params);
}

int32_t PixPaintWithFlags(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect& Dst, const TRect& Clip,
                          uint32_t PaintFlags) {
    const uint32_t Before = Pix_SetDisplayMode(PIX_AID_PAINT_FLAGS, PaintFlags & PIX_AID_PAINT_FLAGS);
    const int32_t Code = Pix_PaintDC(DC, Bitmap, nullptr, nullptr, &Dst, &Clip, PIX_SRCCOPY);
    Pix_SetDisplayMode(PIX_AID_PAINT_FLAGS, Before);
    return Code;
}

void PixFillColor(HDC DC, const TRect& Rect, Pix_COLORREF Color) {
    FillRect(DC, Rect, TGdiObjectOwner(CreateSolidBrush(Color & 0xFFFFFF)));
}
