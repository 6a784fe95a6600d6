// What the drawing functions share: colours, checked rectangles, pictures taken from a DC and
// the 3-D band along an outline.
#pragma once

#include "platform/pix/PixBitmap.h"
#include "platform/win/WinTypes.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;

namespace PixDraw {

QColor ColorOf(Pix_COLORREF Color);
// Whether Rect is a drawable area: width and height 1 … PIX_MAX_DIMENSION and at most
// PIX_MAX_DIMENSION * 1024 pixels, so pictures made for it stay bounded.
bool AreaOk(const TRect& Rect);
// Rect of Source as a picture (null when Source is 0, Rect is not an area or the copy fails).
QImage Grab(HDC Source, const TRect& Rect);
// The band of Thickness along Path, inside or outside it. Raised bands have Hilite on the edges
// that face up and left and Shadow on the others; sunken bands the other way round.
void DrawBand(QPainter& Painter, const QPainterPath& Path, double Thickness, bool Inside, bool Raised,
              const QColor& Hilite, const QColor& Shadow);

} // namespace PixDraw
