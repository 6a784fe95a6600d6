/*
 * Works out where windows go on the screens. PlaceOwnedWindow takes the centre of the wanted
 * rectangle, finds the work area nearest to it, and has PlaceClearOf move the rectangle inside
 * that area and off the main window's bars. Qt supplies the screens, whose inclusive edges ToRect
 * turns into exclusive ones. Nothing is cached, so a call works with the screens as they are at
 * that moment.
 */
#include "platform/win/ScreenArea.h"

#include "platform/win/Menu.h"
#include "platform/win/Window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace {

// The screen that holds Point, or the one nearest to it; null without screens.
QScreen* NearestScreen(TPoint Point) {
    const QPoint P(Point.X, Point.Y);
    QScreen* Best = nullptr;
    int64_t BestDistance = INT64_MAX;
    for (QScreen* S : QGuiApplication::screens()) {
        const QRect G = S->geometry();
        // Each axis gives 0 while the point lies between the edges, so a screen that holds the
        // point has distance 0.
        const int64_t DX = P.x() < G.left() ? G.left() - P.x() : P.x() > G.right() ? P.x() - G.right() : 0;
        const int64_t DY = P.y() < G.top() ? G.top() - P.y() : P.y() > G.bottom() ? P.y() - G.bottom() : 0;
        const int64_t Distance = DX * DX + DY * DY;
        // On a tie the strict comparison keeps the screen listed first.
        if (Distance < BestDistance) {
            Best = S;
            BestDistance = Distance;
        }
    }
    return Best;
}

// QRect::right() and bottom() name the last pixel inside: a screen 1920 wide at 0 has right() 1919
// and gives Right 1920.
TRect ToRect(const QRect& R) { return TRect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

}  // namespace

TRect NearestWorkArea(TPoint Point) {
    QScreen* Best = NearestScreen(Point);
    return Best ? ToRect(Best->availableGeometry()) : TRect(0, 0, 1024, 768);
}

TRect MonitorRect(HWND Wnd) {
    TRect Frame;
    QScreen* Screen = Wnd && GetWindowRect(Wnd, Frame)
                          ? NearestScreen(TPoint(Frame.Left + Frame.Width() / 2, Frame.Top + Frame.Height() / 2))
                          : QGuiApplication::primaryScreen();
    return Screen ? ToRect(Screen->geometry()) : TRect(0, 0, 1024, 768);
}

TRect MoveIntoArea(const TRect& Rect, const TRect& Area) {
    const int32_t W = std::min(Rect.Width(), Area.Width()), H = std::min(Rect.Height(), Area.Height());
    // W is at most the area's width, so the upper bound stays at or above the lower one, as
    // std::clamp requires. In an area from 0 to 1000, Left 900 with width 300 becomes 700.
    const int32_t L = std::clamp(Rect.Left, Area.Left, Area.Right - W);
    const int32_t T = std::clamp(Rect.Top, Area.Top, Area.Bottom - H);
    return TRect(L, T, L + W, T + H);
}

TRect PlaceClearOf(const TRect& Rect, const TRect& Area, const TRect& Keep) {
    const TRect In = MoveIntoArea(Rect, Area);
    const bool Overlaps = !Keep.IsEmpty() && In.Left < Keep.Right && Keep.Left < In.Right && In.Top < Keep.Bottom &&
                          Keep.Top < In.Bottom;
    if (!Overlaps) return In;
    const int32_t Below = Area.Bottom - std::max(Keep.Bottom, Area.Top);
    const int32_t Above = std::min(Keep.Top, Area.Bottom) - Area.Top;
    const int32_t H = In.Height();
    // Below also wins when neither side fits and it has at least as much room: height 500 with 300
    // below and 200 above goes below, cut to 300.
    if (H <= Below || (H > Above && Below >= Above)) {
        const int32_t Top = std::max(Keep.Bottom, Area.Top);
        return TRect(In.Left, Top, In.Right, Top + std::min(H, std::max(Below, 0)));
    }
    const int32_t Bottom = std::min(Keep.Top, Area.Bottom);
    return TRect(In.Left, Bottom - std::min(H, std::max(Above, 0)), In.Right, Bottom);
}

TRect TitleAndMenuBars(HWND Main) {
    TRect Frame;
    if (!Main || !IsWindowVisible(Main) || !GetWindowRect(Main, Frame)) return {};
    TRect Bar;
    if (const HWND MenuBar = GetMenuBarWindow(Main); MenuBar && GetWindowRect(MenuBar, Bar))
        return TRect(Frame.Left, Frame.Top, Frame.Right, Bar.Bottom);
    TPoint Client{0, 0};
    ClientToScreen(Main, Client);
    return TRect(Frame.Left, Frame.Top, Frame.Right, Client.Y);
}

TRect PlaceOwnedWindow(const TRect& Rect, HWND Main) {
    const TPoint Centre(Rect.Left + Rect.Width() / 2, Rect.Top + Rect.Height() / 2);
    return PlaceClearOf(Rect, NearestWorkArea(Centre), TitleAndMenuBars(Main));
}
