// Painting with Qt on a device context: the DC's target, its logical coordinates and its clip.
#include "platform/win/GdiInternal.h"

#include <QPainter>
#include <QTransform>

using namespace GdiImpl;

BOOL PaintOnDC(HDC DC, const std::function<void(QPainter& Painter)>& Paint, const QRectF* Bounds) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    if (!D || !Paint) return 0;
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
    {
        QPainter Painter(T.Image);
        Painter.setClipRegion(T.Clip);
        Painter.setTransform(Map * QTransform::fromTranslate(T.Origin.X, T.Origin.Y));
        Paint(Painter);
    }
    T.Dirty |= T.Clip.boundingRect();
    EndTarget(T);
    return 1;
}
