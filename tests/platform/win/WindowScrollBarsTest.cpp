// Window scroll bars: the client area they take, ranges and positions, hiding when there is
// nothing to scroll, and the user's actions reported as WM_HSCROLL / WM_VSCROLL.
#include "platform/win/WindowScrollBars.h"

#include "platform/win/Gdi.h"
#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Checks that a window's scroll state, its client area and the QScrollBar shown for it stay in
// step, whether the change comes from a call or from the user working the bar. Ranges built by
// ScrollRangeInfo go in through SetScrollInfo, and WindowVerticalBar searches the widget's
// descendants for the bar, giving nullptr if there is none. A user action only sends WM_VSCROLL;
// the position moves when the window's handler calls SetScrollPos.
QScrollBar* WindowVerticalBar(HWND Wnd) {
    for (QScrollBar* Bar : GetWindowWidget(Wnd)->findChildren<QScrollBar*>())
        if (Bar->orientation() == Qt::Vertical)
            return Bar;
    return nullptr;
}

// The mask names the fields that count, so a caller changes range and page without touching the
// position. Extra adds further flags, such as SIF_DISABLENOSCROLL. Both ends belong to the range:
// 0 to 99 is 100 units.
SCROLLINFO ScrollRangeInfo(int32_t Min, int32_t Max, UINT Page, UINT Extra = 0) {
    SCROLLINFO Info;
    Info.fMask = SIF_RANGE | SIF_PAGE | Extra;
    Info.nMin = Min;
    Info.nMax = Max;
    Info.nPage = Page;
    return Info;
}

TEST(WindowScrollBars, BarsTakeTheirPlaceFromTheClientArea) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 100, 80);
    TRect Client;
    GetClientRect(Wnd, Client);
    EXPECT_EQ(Client, Rect(0, 0, 100 - GetSystemMetrics(SM_CXVSCROLL), 80 - GetSystemMetrics(SM_CYHSCROLL)));
    QScrollBar* Bar = WindowVerticalBar(Wnd);
    ASSERT_NE(Bar, nullptr);
    // The bar begins where the client area ends and is only as tall as it, which leaves the corner
    // beside the horizontal bar free.
    EXPECT_EQ(Bar->geometry(), QRect(Client.Right, 0, GetSystemMetrics(SM_CXVSCROLL), Client.Bottom));
}

TEST(WindowScrollBars, RangePositionAndAutomaticHiding) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    Log.Messages.clear();
    // The window starts without WS_VSCROLL; a range larger than the page adds the style, and the
    // narrower client area is reported once.
    EXPECT_EQ(SetScrollInfo(Wnd, SB_VERT, ScrollRangeInfo(0, 99, 10), 1), 0);
    EXPECT_TRUE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
    const auto Sizes = Log.Only(WM_SIZE);
    ASSERT_EQ(Sizes.size(), 1u);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(Sizes[0].LParam)), 100 - GetSystemMetrics(SM_CXVSCROLL));

    // The position stays within the last full page.
    EXPECT_EQ(SetScrollPos(Wnd, SB_VERT, 200, 1), 0);
    // The highest position is maximum - page + 1, here 99 - 10 + 1 = 90, so the requested 200 is
    // cut to 90.
    EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 90);
    EXPECT_EQ(WindowVerticalBar(Wnd)->value(), 90);
    int32_t Min = -1, Max = -1;
    EXPECT_TRUE(GetScrollRange(Wnd, SB_VERT, &Min, &Max));
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, 99);

    // Nothing to scroll: the bar goes and the client area grows back; the position follows.
    SetScrollInfo(Wnd, SB_VERT, ScrollRangeInfo(0, 9, 10), 1);
    // A page of 10 covers all of 0 to 9, so the highest position is 9 - 10 + 1 = 0 and the old 90
    // is pulled back to it.
    EXPECT_FALSE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 0);
    TRect Client;
    GetClientRect(Wnd, Client);
    EXPECT_EQ(Client.Width(), 100);

    // Unless it is asked to stay, disabled.
    SetScrollInfo(Wnd, SB_VERT, ScrollRangeInfo(0, 9, 10, SIF_DISABLENOSCROLL), 1);
    EXPECT_TRUE(GetWindowLong(Wnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(WindowVerticalBar(Wnd)->isEnabled());
    ShowScrollBar(Wnd, SB_BOTH, 0);
    EXPECT_FALSE(GetWindowLong(Wnd, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST(WindowScrollBars, UserActionsAskTheWindowWhichSetsThePosition) {
    TMessageLog Log;
    TTestWindow Wnd(Log, WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 80);
    SetScrollInfo(Wnd, SB_VERT, ScrollRangeInfo(0, 99, 10), 1);
    QScrollBar* Bar = WindowVerticalBar(Wnd);
    ASSERT_NE(Bar, nullptr);
    Log.Messages.clear();

    // Nobody answers: the position stays.
    Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    auto Scrolls = Log.Only(WM_VSCROLL);
    // One step sends two messages: the request itself and then SB_ENDSCROLL.
    ASSERT_EQ(Scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(Scrolls[0].WParam), SB_LINEDOWN);
    EXPECT_EQ(LOWORD(Scrolls[1].WParam), SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 0);
    // Qt moves the slider on its own during the action, so it has to be put back to the window's
    // position.
    EXPECT_EQ(Bar->sliderPosition(), 0);

    // A window that scrolls by a page on each request.
    Log.Handlers[WM_VSCROLL] = [](HWND W, TMessage& M) {
        if (LOWORD(M.WParam) == SB_PAGEDOWN)
            SetScrollPos(W, SB_VERT, GetScrollPos(W, SB_VERT) + 10, 1);
        if (LOWORD(M.WParam) == SB_THUMBTRACK)
            SetScrollPos(W, SB_VERT, HIWORD(M.WParam), 1);
    };
    Log.Messages.clear();
    Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(GetScrollPos(Wnd, SB_VERT), 10);
    EXPECT_EQ(Bar->sliderPosition(), 10);
    Bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // The page step left two messages at indexes 0 and 1, so index 2 is the first one from this
    // action.
    EXPECT_EQ(LOWORD(Log.Only(WM_VSCROLL)[2].WParam), SB_TOP);

    // Dragging the thumb reports the track position.
    Bar->setSliderDown(true);
    // The slider must be held down first, or Qt would not treat the new position as a drag.
    Bar->setSliderPosition(42);
    Scrolls = Log.Only(WM_VSCROLL);
    ASSERT_FALSE(Scrolls.empty());
    EXPECT_EQ(LOWORD(Scrolls.back().WParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(Scrolls.back().WParam), 42);
    SCROLLINFO Info;
    Info.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(Wnd, SB_VERT, Info);
    EXPECT_EQ(Info.nTrackPos, 42);
    // The position equals the track position only because the handler stores each SB_THUMBTRACK
    // value; 42 is below the limit of 90 and is kept as it is.
    EXPECT_EQ(Info.nPos, 42);
}

} // namespace
