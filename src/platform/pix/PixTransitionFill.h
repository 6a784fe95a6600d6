// The background a transition paints before the picture: a gradient in steps or a hatch pattern.
#pragma once

#include "platform/pix/PixBitmap.h"

#include <cstdint>

// Gradient styles: 1000 … 1015 linear, at 22.5-degree turns from left-to-right; 2000 … 2007
// cylinders (start colour at both edges, end colour in the middle) at the same turns; 3000 …
// 3001 circles from the centre (3001 reversed); 4000 … 4001 rectangles from the centre (4001
// reversed); 5000 … 5007 circles from a corner or an edge's middle (top-left, top, top-right,
// right, bottom-right, bottom, bottom-left, left).
bool Pix_EfxIsValidGradientStyle(uint32_t Style);

// Pattern styles 0 … 7: solid back colour, transparent (nothing painted), horizontal lines,
// vertical lines, downward diagonals, upward diagonals, cross, diagonal cross; lines in the fore
// colour every 8 pixels on the back colour.
struct TTransitionFill {
    bool Gradient = false;
    uint32_t Style = 0;          // gradient or pattern style
    Pix_COLORREF Color1 = 0;     // gradient start or pattern back colour (0x00BBGGRR)
    Pix_COLORREF Color2 = 0;     // gradient end or pattern fore colour
    uint32_t GradientSteps = 16; // bands of a gradient (2 … 265)
};

// The fill's colour at pixel (X, Y) of a Width x Height rectangle; false where the fill paints
// nothing (the transparent pattern).
bool Pix_EfxFillColor(const TTransitionFill& Fill, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                      Pix_COLORREF& Color);
