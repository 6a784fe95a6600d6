// Gradient fills: GradientFill with rectangle meshes (colours blend across each rectangle from
// its upper-left vertex to its lower-right one) and the washes built on it (solid, horizontal,
// vertical, and the two cylinders that blend from the edges to the middle and back). The one
// gradient renderer of the program.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>

using COLOR16 = uint16_t;  // a colour channel in the high byte
using ULONG = uint32_t;

struct TRIVERTEX {
    int32_t x = 0;
    int32_t y = 0;
    COLOR16 Red = 0;
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0;
};

struct GRADIENT_RECT {
    ULONG UpperLeft = 0;
    ULONG LowerRight = 0;
};

inline constexpr ULONG GRADIENT_FILL_RECT_H = 0x0;  // left to right
inline constexpr ULONG GRADIENT_FILL_RECT_V = 0x1;  // top to bottom

// Fills each rectangle of Mesh (a pair of vertex indices) blending from the first vertex's
// colour at its left (or top) edge to the second's at its right (or bottom) edge: the first and
// last column (row) take the vertex colours exactly. FALSE for a bad index or mode.
BOOL GradientFill(HDC DC, const TRIVERTEX* Vertices, ULONG NumVertices, const GRADIENT_RECT* Mesh, ULONG NumMesh,
                  ULONG Mode);

// How a wash runs from its start colour to its end colour.
enum TGradientWash : uint8_t {
    gwSolid,                 // the start colour alone
    gwHorizontal,            // start at the left, end at the right
    gwHorizontalCylinder,    // start at the left and right edges, end in the middle
    gwVertical,              // start at the top, end at the bottom
    gwVerticalCylinder,      // start at the top and bottom edges, end in the middle
};

// Fills Rect (logical coordinates of DC) with the wash. Unknown styles fill solid.
void FillGradientWash(HDC DC, const TRect& Rect, COLORREF Start, COLORREF End, int Style);
