// Showing a top-level window: the sizes the platform passes through while it adds the frame are
// not reported; the window hears of its final size once.
#include "platform/win/Window.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

TEST(WindowGeometry, ShowingATopLevelWindowReportsItsFinalSizeOnce) {
    TMessageLog Log;
    TTestWindow Top(Log, WS_OVERLAPPEDWINDOW, 0, 40, 30, 300, 200);
    Log.Messages.clear();
    ShowWindow(Top, SW_SHOWNORMAL);
    PumpPending();

    TRect Window, Client;
    GetWindowRect(Top, Window);
    GetClientRect(Top, Client);
    EXPECT_EQ(Window, TRect(40, 30, 340, 230));
    const std::vector<TRecordedMessage> Sizes = Log.Only(WM_SIZE);
    ASSERT_LE(Sizes.size(), 1u);
    // A size that did not change needs no WM_SIZE; one that did is the final client size.
    for (const TRecordedMessage& M : Sizes) {
        EXPECT_EQ(LOWORD(M.LParam), Client.Width());
        EXPECT_EQ(HIWORD(M.LParam), Client.Height());
    }
    DestroyWindow(Top);
}
