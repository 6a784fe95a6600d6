// What the viewing aids (magnifying glass, pan window) share: their windows and their painting.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/Window.h"

#include <functional>

// Creates a window whose messages go to Proc, with the window's handle, from the first one on;
// Created hears the handle before that first message.
HWND PixCreateAidWindow(TCreateWindowParams Params, void (*Proc)(HWND Wnd, TMessage& Message),
                        const std::function<void(HWND Wnd)>& Created);

// The paint-flag bits the aids take: those of the display mode (dither, scale to grey, favour
// black, palettes, resampling, bicubic).
inline constexpr uint32_t PIX_AID_PAINT_FLAGS = 0x7D1;

// Paints the whole view of Bitmap stretched to Dst, only inside Clip, with the display-mode bits
// of PaintFlags in force for this paint alone.
int32_t PixPaintWithFlags(HDC DC, const TBitmapHandleRecord* Bitmap, const TRect& Dst, const TRect& Clip,
                          uint32_t PaintFlags);
// Fills Rect with Color (0x00BBGGRR).
void PixFillColor(HDC DC, const TRect& Rect, Pix_COLORREF Color);
