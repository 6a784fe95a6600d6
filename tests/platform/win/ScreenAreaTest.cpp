// Placing the windows the program places itself: within the work area and never over the main
// window's title and menu bars.
#include "platform/win/Menu.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenArea, AWindowIsPlacedWithinTheAreaAndClearOfTheBars) {
    const TRect Area(0, 0, 1000, 700);
    const TRect Bars(100, 50, 900, 100); // a main window's title and menu bars
    const struct {
        const char* Case;
        TRect Wanted;
        TRect Keep;
        TRect Placed;
    } Cases[] = {
        {"clear of the bars: unchanged", Bounds(200, 300, 300, 200), Bars, Bounds(200, 300, 300, 200)},
        {"beside the bars: unchanged", Bounds(0, 40, 90, 200), Bars, Bounds(0, 40, 90, 200)},
        {"over the bars: just below them", Bounds(0, 0, 300, 200), Bars, Bounds(0, 100, 300, 200)},
        {"off the area: into it", Bounds(-50, 650, 300, 200), Bars, Bounds(0, 500, 300, 200)},
        {"off the area and over the bars", Bounds(950, -80, 300, 200), Bars, Bounds(700, 100, 300, 200)},
        {"no bars: only into the area", Bounds(-20, -20, 300, 200), TRect(), Bounds(0, 0, 300, 200)},
        {"room only above the bars", Bounds(0, 600, 300, 200), TRect(0, 620, 1000, 660), Bounds(0, 420, 300, 200)},
        {"too tall for either side: cut below", Bounds(0, 0, 300, 650), Bars, Bounds(0, 100, 300, 600)},
        {"larger than the area: shrunk, then below", Bounds(0, 0, 1200, 900), Bars, Bounds(0, 100, 1000, 600)},
    };
    for (const auto& C : Cases) EXPECT_EQ(PlaceClearOf(C.Wanted, Area, C.Keep), C.Placed) << C.Case;
}

// The bars of a real window: from its frame's top to its menu bar's bottom; a shown tool window
// asked at the window's corner goes below them.
TEST(ScreenArea, TheMainWindowsTitleAndMenuBarsAreKeptClear) {
    TMessageLog Log;
    const TRect Area = NearestWorkArea(TPoint(0, 0));
    TTestWindow Main(Log, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Area.Left, Area.Top, 400, 300);
    const HMENU Bar = CreateMenu();
    MENUITEMINFO File;
    File.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    File.fType = MFT_STRING;
    File.wID = 1;
    File.dwTypeData = "&File";
    ASSERT_TRUE(InsertMenuItem(Bar, 0, 1, File));
    ASSERT_TRUE(SetMenu(Main, Bar));
    TRect Frame, MenuBar;
    ASSERT_TRUE(GetWindowRect(Main, Frame));
    ASSERT_TRUE(GetWindowRect(GetMenuBarWindow(Main), MenuBar));
    EXPECT_EQ(TitleAndMenuBars(Main), TRect(Frame.Left, Frame.Top, Frame.Right, MenuBar.Bottom));

    const TRect Placed = PlaceOwnedWindow(Bounds(Area.Left, Area.Top, 150, 150), Main);
    EXPECT_EQ(Placed, Bounds(Area.Left, MenuBar.Bottom, 150, 150));
    EXPECT_EQ(PlaceOwnedWindow(Bounds(Area.Left, Area.Top, 150, 150), 0), Bounds(Area.Left, Area.Top, 150, 150));
    ShowWindow(Main, SW_HIDE);
    EXPECT_TRUE(TitleAndMenuBars(Main).IsEmpty()) << "a hidden window has no bars to keep clear";
}

}  // namespace

// Full screen is a state of its own: the window covers its monitor and WM_SIZE tells so; restoring
// ends it and brings the window back to about its normal place.
TEST(ScreenArea, AWindowShownFullScreenCoversItsMonitorUntilRestored) {
    TMessageLog Log;
    const TRect Area = NearestWorkArea(TPoint(0, 0));
    TTestWindow Top(Log, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Area.Left + 20, Area.Top + 30, 300, 200);
    PumpPending();
    TRect Normal;
    ASSERT_TRUE(GetWindowRect(Top, Normal));
    Log.Messages.clear();
    ShowWindow(Top, SW_SHOWFULLSCREEN);
    PumpPending();
    EXPECT_TRUE(IsFullScreen(Top));
    EXPECT_FALSE(IsZoomed(Top));
    TRect Shown;
    ASSERT_TRUE(GetWindowRect(Top, Shown));
    EXPECT_EQ(Shown, MonitorRect(Top));
    const auto Sizes = Log.Only(WM_SIZE);
    ASSERT_FALSE(Sizes.empty());
    EXPECT_EQ(Sizes.back().WParam, SIZE_FULLSCREEN);

    ShowWindow(Top, SW_RESTORE);
    PumpPending();
    EXPECT_FALSE(IsFullScreen(Top));
    TRect Restored;
    ASSERT_TRUE(GetWindowRect(Top, Restored));
    // The frame comes back around it (the offscreen platform may count it in again).
    EXPECT_NEAR(Restored.Left, Normal.Left, 2);
    EXPECT_NEAR(Restored.Top, Normal.Top, 2);
    EXPECT_NEAR(Restored.Width(), Normal.Width(), 4);
}
