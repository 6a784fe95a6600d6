// Engine-internal steps of animation playback on a canvas: drawing a frame at its position,
// filling an area with the canvas's background colour, and keeping the canvas rows under a
// frame so that they can be put back.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <cstdint>
#include <vector>

// The part of the canvas a frame covers (canvas coordinates, clipped to the canvas).
struct TPixFrameArea {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
};
TPixFrameArea PixFrameArea(const TBitmapHandleRecord& Canvas, const TBitmapHandleRecord& Frame);

// Draws Frame onto Canvas at the frame's Left and Top; a palette frame's transparent colour
// leaves the canvas unchanged where the frame has it.
int32_t PixComposeFrame(TBitmapHandleRecord& Canvas, const TBitmapHandleRecord& Frame);
// Fills Area with the canvas record's background colour (0x00BBGGRR, or 0x01000000 | palette
// index).
void PixFillCanvasArea(TBitmapHandleRecord& Canvas, const TPixFrameArea& Area);
// Keeps the canvas rows of Area in Rows, and puts them back.
void PixKeepCanvasRows(const TBitmapHandleRecord& Canvas, const TPixFrameArea& Area, std::vector<uint8_t>& Rows);
void PixRestoreCanvasRows(TBitmapHandleRecord& Canvas, const TPixFrameArea& Area, const std::vector<uint8_t>& Rows);
