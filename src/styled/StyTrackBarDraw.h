// The track bar's drawing routines: stepped gradients in bands, a two-colour 3D frame, text
// measuring, a dotted focus frame, rounded-rectangle paths, the two-part glass fill of thumbs
// and step buttons, and the polygon thumbs. Colours are framework colours; clNone draws nothing.
#pragma once

#include "platform/gdiplus/GdipObjects.h"
#include "styled/StyTrackBarOptions.h"
#include "ui/Graphics.h"

#include <memory>
#include <string>

namespace StyTrackBar {

using GdipColors::BlendColor;

// A line in the canvas pen, without its end point.
void DrawLine(TCanvas* Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
void DrawGradientBands(TCanvas* Canvas, TColor From, TColor To, bool AlongX, const TRect& R, int32_t Steps);
void DrawGradient(TCanvas* Canvas, TColor From, TColor To, TGradientDirection Direction, const TRect& R,
                  int32_t Steps);
// The thumb's gradient kind as a band direction.
TGradientDirection GradientDirectionOf(TGDIPGradient Gradient);
void Draw3DFrame(TCanvas* Canvas, const TRect& R, bool Swap, TColor A, TColor B);
TSize GetTextSize(TCanvas* Canvas, TFont* Font, const std::string& Text);
void DrawFocusFrame(TCanvas* Canvas, const TRect& R, TColor Color);
std::unique_ptr<TGPGraphicsPath> CreateRoundRectPath(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Radius);
void DrawRoundRectPath(TGPGraphics* Graphics, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t Radius,
                       TColor Color);
// The pointer thumb's outline: the body with a point on each side that faces ticks.
std::unique_ptr<TGPGraphicsPath> CreatePointerPath(const TRect& Body, int32_t Depth, ComCtrls::TTickMark Ticks,
                                                   bool Vertical);
void FillGlassHalf(TGPGraphics* Graphics, const TRect& R, TColor A, TColor B, TGDIPGradient Gradient, bool Upper);
void DrawGlassOutline(TGPGraphics* Graphics, const TRect& R, TTrackButtonShape Shape, bool Vertical, TColor Inner,
                      TColor Outer);
struct TGlassColors {
    TColor MirrorTo, Mirror, To, Color, InnerOutline, OuterOutline;
};
void DrawGlassFill(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, bool Vertical, TGDIPGradient GradientMirror,
                   TGDIPGradient Gradient, const TGlassColors& Colors, TTrackButtonShape Shape);
struct TPolygonColors {
    TColor Color, To, Border, Highlight;
};
void DrawTriangleShape(TCanvas* Canvas, const TRect& R, int32_t Steps, TGDIPGradient Gradient,
                       const TPolygonColors& Colors, int32_t Code);
void DrawPointerRightUpShape(TCanvas* Canvas, const TRect& R, int32_t Code, int32_t Steps, TGDIPGradient Gradient,
                             const TPolygonColors& Colors);
void DrawPointerLeftUpShape(TCanvas* Canvas, const TRect& R, int32_t Code, int32_t Steps, TGDIPGradient Gradient,
                            const TPolygonColors& Colors);

}  // namespace StyTrackBar
