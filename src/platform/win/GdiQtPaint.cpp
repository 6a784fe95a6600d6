// Painting with Qt on a device context: the DC's target, its logical coordinates and its clip.
#include "platform/win/GdiInternal.h"

#include <QPainter>
#include <QTransform>

using namespace GdiImpl;

namespace {

// Runs Use on the image DC draws on, with DC's logical-to-image transform; false when DC has
// nothing to draw on. Bounds (logical), when given, skips a use wholly outside DC's clip.
BOOL WithImage(HDC DC, const std::function<void(TTarget& T, const QTransform& Map)>& Use, const QRectF* Bounds) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Use) return 0;
    // Logical to device coordinates.
    const TDCState& S = D->S;
    QTransform Map;
    Map.translate(S.ViewportOrg.X, S.ViewportOrg.Y);
    if (S.MapMode != MM_TEXT && S.WindowExt.cx != 0 && S.WindowExt.cy != 0)
        Map.scale(static_cast<double>(S.ViewportExt.cx) / S.WindowExt.cx,
                  static_cast<double>(S.ViewportExt.cy) / S.WindowExt.cy);
    Map.translate(-S.WindowOrg.X, -S.WindowOrg.Y);
    if (Bounds && ClippedAway(*D, Map.mapRect(*Bounds).toAlignedRect().adjusted(-1, -1, 1, 1))) return 1;
    TTarget T;
    if (!BeginTarget(*D, T)) return 0;
    Use(T, Map * QTransform::fromTranslate(T.Origin.X, T.Origin.Y));
    T.Dirty |= T.Clip.boundingRect();
    EndTarget(T);
    return 1;
}

}  // namespace

BOOL PaintOnDC(HDC DC, const std::function<void(QPainter& Painter)>& Paint, const QRectF* Bounds) {
    if (!Paint) return 0;
    return WithImage(DC, [&](TTarget& T, const QTransform& Map) {
        QPainter Painter(T.Image);
        Painter.setClipRegion(T.Clip);
        Painter.setTransform(Map);
        Paint(Painter);
    }, Bounds);
}

BOOL WorkOnDCImage(HDC DC, const std::function<void(QImage& Image, const QTransform& Map, const QRegion& Clip)>& Work) {
    if (!Work) return 0;
    return WithImage(DC, [&](TTarget& T, const QTransform& Map) { Work(*T.Image, Map, T.Clip); }, nullptr);
}
