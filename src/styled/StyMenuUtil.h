// The painting routines of the styled menus: per-line two-colour gradients, the part of a large
// gradient that falls into one item, gradient boxes with borders and mirrored halves, separator
// and splitter lines with gradient ends, the composition of a menu background and a rotated font
// for the side-bar caption. They keep no state.
#pragma once

#include "platform/win/Gdi.h"
#include "styled/StyMenuAppearance.h"

class TBitmap;
class TCanvas;
class TFont;

namespace StyMenus {

// Rows (gdVertical) or columns (gdHorizontal) from Color towards ColorTo (clNone: Color): at
// distance d of extent n each channel is start + (end - start) * d div n, so the last line stops
// one step short of ColorTo. On a canvas each line is a one-pixel pen line; into a bitmap the
// bitmap becomes 32 bits per pixel and Rect is ignored (the whole bitmap is filled).
void FillGradient(TCanvas* Canvas, const TRect& Rect, TGradientDirection Direction, TColor Color, TColor ColorTo);
void FillGradient(TBitmap* Bitmap, TGradientDirection Direction, TColor Color, TColor ColorTo);
// The part of the gradient over FullRect that falls into ClipRect, with the colours the full
// gradient has there.
void FillGradientPart(TCanvas* Canvas, const TRect& FullRect, TGradientDirection Direction, TColor Color,
                      TColor ColorTo, const TRect& ClipRect);
// A gradient (when Fill and Color is not clNone) framed in Border (unless clNone).
void DrawGradientBox(TCanvas* Canvas, const TRect& Rect, bool Fill, TColor Border, TGradientDirection Direction,
                     TColor Color, TColor ColorTo);
// The same with the bottom half in Mirror -> MirrorTo (a plain gradient when Mirror is clNone).
void DrawMirrorBox(TCanvas* Canvas, const TRect& Rect, bool Fill, TColor Border, TGradientDirection Direction,
                   TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo);
// A separator or splitter line along Direction, Margin shorter at both ends, with gradient ends
// of GradientWidth pixels by GradientType.
void DrawGradientLine(TCanvas* Canvas, TRect Rect, int Margin, int GradientWidth, TGradientType GradientType,
                      TGradientDirection Direction, TColor Color, TColor ColorTo);
// Composes Background (its gradient when FillGradient, then its picture by its position) in its
// work bitmap the size of Rect less the margins, and draws that at the margins' corner.
void DrawMenuBackground(TCanvas* Canvas, const TRect& Rect, TBackground* Background, bool FillGradient);
// A new font handle (the caller deletes it) like Font, turned by Angle degrees.
HFONT CreateRotatedFont(TFont* Font, int Angle);

// A one-pixel frame just inside R in Color and, in InnerColor, the one just inside that (nothing
// for clNone), painted in one go.
void FrameRectIn(HDC DC, const TRect& R, TColor Color, TColor InnerColor = clNone);

// Small helpers of the module.
int RectWidth(const TRect& R);
int RectHeight(const TRect& R);
// A Width x Height box centred in R.
TRect CenterRect(const TRect& R, int Width, int Height);
// (0, 0, width, height) of a bitmap, empty for none.
TRect BitmapRect(TBitmap* Bitmap);
// The resolved colour's channels.
void ColorToRGBParts(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
// R in bits 0-7, G 8-15, B 16-23, A 24-31.
constexpr uint32_t MakeRGBA(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    return R | (G << 8) | (B << 16) | (static_cast<uint32_t>(A) << 24);
}

}  // namespace StyMenus
