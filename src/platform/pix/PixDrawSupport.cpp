/*
 * Converts colours, checks rectangles, copies part of a DC into a picture and paints the two-tone
 * band along an outline. Grab calls AreaOk before it allocates, which bounds the picture's memory.
 * Nothing is kept between calls, and Grab reports failure as a null picture, which its callers
 * must test for.
 */
#include "platform/pix/PixDrawSupport.h"

#include "platform/win/Gdi.h"
#include "platform/win/GdiOwners.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace PixDraw {

QColor ColorOf(Pix_COLORREF Color) {
    return QColor(static_cast<int>(Color & 0xFF), static_cast<int>((Color >> 8) & 0xFF),
                  static_cast<int>((Color >> 16) & 0xFF));
}

bool AreaOk(const TRect& Rect) {
    // Computed in 64 bits, since the difference of two extreme 32-bit coordinates would overflow.
    const int64_t W = int64_t(Rect.Right) - Rect.Left, H = int64_t(Rect.Bottom) - Rect.Top;
    return W >= 1 && H >= 1 && W <= PIX_MAX_DIMENSION && H <= PIX_MAX_DIMENSION &&
           W * H <= int64_t(PIX_MAX_DIMENSION) * 1024;
}

QImage Grab(HDC Source, const TRect& Rect) {
    if (!Source || !AreaOk(Rect)) return {};
    QImage Image(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, QImage::Format_RGB32);
    if (Image.isNull()) return {};
    // A new QImage holds undefined pixels, so it is cleared before the copy.
    Image.fill(Qt::black);
    const TMemoryDCOwner DC(CreateImageDC(&Image, TPoint(0, 0)));
    if (!DC) return {};
    const BOOL Done = BitBlt(DC, 0, 0, Image.width(), Image.height(), Source, Rect.Left, Rect.Top, SRCCOPY);
    return Done ? Image : QImage();
}

void DrawBand(QPainter& Painter, const QPainterPath& Path, double Thickness, bool Inside, bool Raised,
              const QColor& Hilite, const QColor& Shadow) {
    if (Thickness <= 0) return;
    QPainterPathStroker Stroker;
    // A stroke straddles its path, so twice the width leaves Thickness on the side that is kept.
    Stroker.setWidth(2 * Thickness);
    Stroker.setJoinStyle(Qt::MiterJoin);
    Stroker.setMiterLimit(8);
    const QPainterPath Stroke = Stroker.createStroke(Path).united(QPainterPath());
    const QPainterPath Band = Inside ? Stroke.intersected(Path) : Stroke.subtracted(Path);
    // A point of the band faces up and left when a step of Thickness towards the outline's
    // inside (down-right inside, up-left outside) crosses the outline.
    const QPainterPath UpLeft = Inside ? Band.subtracted(Path.translated(Thickness, Thickness))
                                       : Band.intersected(Path.translated(-Thickness, -Thickness));
    // For an inside band of 2 on a square from 0 to 10, the moved copy covers 2 to 12; UpLeft is
    // the left and top strips, and the right and bottom ones remain.
    const QPainterPath DownRight = Band.subtracted(UpLeft);
    Painter.fillPath(UpLeft, Raised ? Hilite : Shadow);
    Painter.fillPath(DownRight, Raised ? Shadow : Hilite);
}

} // namespace PixDraw
