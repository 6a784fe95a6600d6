// Painting with Qt on a device context: the DC's target, its logical coordinates and its clip.
#include "platform/win/GdiInternal.h"

#include <QPainter>
#include <QTransform>

using namespace GdiImpl;

BOOL PaintOnDC(HDC DC, const std::function<void(QPainter& Painter)>& Paint) {
    TGuard G(Mutex());
    TDC* D = FindDC(DC);
    TTarget T;
    if (!D || !Paint || !BeginTarget(*D, T)) return 0;
    {
        QPainter Painter(T.Image);
        Painter.setClipRegion(T.Clip);
        const TDCState& S = D->S;
        QTransform Map;
        Map.translate(T.Origin.X + S.ViewportOrg.X, T.Origin.Y + S.ViewportOrg.Y);
        if (S.MapMode != MM_TEXT && S.WindowExt.cx != 0 && S.WindowExt.cy != 0)
            Map.scale(static_cast<double>(S.ViewportExt.cx) / S.WindowExt.cx,
                      static_cast<double>(S.ViewportExt.cy) / S.WindowExt.cy);
        Map.translate(-S.WindowOrg.X, -S.WindowOrg.Y);
        Painter.setTransform(Map);
        Paint(Painter);
    }
    T.Dirty |= T.Clip.boundingRect();
    EndTarget(T);
    return 1;
}
