#include "platform/win/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

TRect NearestWorkArea(TPoint Point) {
    const QPoint P(Point.X, Point.Y);
    QScreen* Best = nullptr;
    int64_t BestDistance = INT64_MAX;
    for (QScreen* S : QGuiApplication::screens()) {
        const QRect G = S->geometry();
        const int64_t DX = P.x() < G.left() ? G.left() - P.x() : P.x() > G.right() ? P.x() - G.right() : 0;
        const int64_t DY = P.y() < G.top() ? G.top() - P.y() : P.y() > G.bottom() ? P.y() - G.bottom() : 0;
        const int64_t Distance = DX * DX + DY * DY;
        if (Distance < BestDistance) {
            Best = S;
            BestDistance = Distance;
        }
    }
    if (!Best) return TRect(0, 0, 1024, 768);
    const QRect A = Best->availableGeometry();
    return TRect(A.left(), A.top(), A.right() + 1, A.bottom() + 1);
}

TRect MoveIntoArea(const TRect& Rect, const TRect& Area) {
    const int32_t W = std::min(Rect.Width(), Area.Width()), H = std::min(Rect.Height(), Area.Height());
    const int32_t L = std::clamp(Rect.Left, Area.Left, Area.Right - W);
    const int32_t T = std::clamp(Rect.Top, Area.Top, Area.Bottom - H);
    return TRect(L, T, L + W, T + H);
}
