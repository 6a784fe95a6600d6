// The glass face of a docked toolbar's option button, drawn with GDI+: a lower and an upper
// half, each a solid fill overlaid with a radial or linear gradient, and a square outline.
#pragma once

#include "platform/gdiplus/GdipObjects.h"
#include "styled/StyGlowAppearance.h"
#include "ui/GraphicsCanvas.h"

// Outlines the rectangle (X, Y, Width, Height) as one closed path with Pen.
void DrawRectPath(TGPGraphics* Graphics, TGPPen* Pen, int32_t X, int32_t Y, int32_t Width, int32_t Height);

// Paints the face into R: the lower half from ColorMirror to ColorMirrorTo (GradientMirror),
// the upper half from Color to ColorTo (Gradient), then the outline in BorderColor unless it
// is clNone. Leaves the canvas brush clear.
void DrawGlowOptionButton(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                          TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                          TGDIPGradient GradientMirror);
