// The toolbar painters' shared drawing routines on a canvas: the stepped two-colour gradient,
// the percentage blend for hover fades, the three-pixel grip bar, downward text with its
// hot-key underline and centring a box. Their arithmetic is part of the look.
#pragma once

#include "platform/gdiplus/GdipColors.h"
#include "toolbars/StyToolBarList.h"
#include "ui/GraphicsCanvas.h"

#include <string>
#include <vector>

// Percent % of Color1 and the rest of Color2; 100 or more gives Color1 and 0 or less Color2,
// exactly as passed.
using GdipColors::BlendColor;

// Fills R with Steps bands (0 counts as 1) from FromColor towards ToColor, left to right when
// Horizontal, else top to bottom. Each band is drawn with Rectangle in the band's colour (pen
// and brush), one pixel deeper than the band pitch, so the bands meet; the last band stops one
// increment short of ToColor. Leaves the pen and brush colour at the last band's colour.
void DrawBarGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                     bool Horizontal);

// A three-pixel bar from P1 to P2 (vertical: P1 the lower end; horizontal: P1 the left end):
// raised has white left and top edges and shadow-coloured right and bottom edges, sunken the
// reverse. Leaves the pen colour at the second colour.
void DrawGripLine(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical);

// Writes Text without its hot-key marks at P with the canvas font (a font turned to run
// downward) and underlines the hot-key character one pixel inside the cell's bottom edge.
void DrawVerticalText(TCanvas* Canvas, const std::string& Text, TPoint P);

// A line in the pen's colour from (X1, Y1) towards (X2, Y2), the end pixel left out.
void Stroke(TCanvas* Canvas, int X1, int Y1, int X2, int Y2);

// Replaces R by a W x H box centred on it; an odd spare pixel goes right and down.
void CenterRect(TRect& R, int32_t W, int32_t H);

// Drops from a list of controls, keeping the order of the rest, what arrow-key navigation
// skips: hint windows, toolbar containers and windowed controls that cannot take the focus.
// A null list is left alone.
void RemoveUnfocusableControls(TDbgList* List);
// Solid boxes gathered while a painter works out its marks, then painted together in the
// order given, with the pixels a one-colour Rectangle, a pen stroke along an axis (its end left
// out) or a pixel write would set. One pass over the canvas instead of a drawing call each.
class TBoxBatch {
public:
    // The pixels Left .. Right - 1, Top .. Bottom - 1.
    void Box(const TRect& R, TColor Colour);
    // From A towards B, B excluded; A and B share a row or a column.
    void Stroke(TPoint A, TPoint B, TColor Colour);
    void Pixel(int32_t X, int32_t Y, TColor Colour) { Box({X, Y, X + 1, Y + 1}, Colour); }
    // Paints what was gathered on Canvas and starts again empty.
    void Paint(TCanvas* Canvas);

private:
    std::vector<TRect> FBoxes;
    std::vector<COLORREF> FColours;
};
