// The track bar's step buttons with their repeat timer, the drag hint and leaving the control.
#include "TrackBarTestSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StyTrackBarInput, HeldStepButtonRepeatsOnTheTimer) {
    TManualTime Time(46000.0, 0);
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetMax(100);
    B.Buttons()->SetVisible(true);
    const TRect Max = B.GetMaxButtonRect();
    const LPARAM At = MAKELPARAM((Max.Left + Max.Right) / 2, (Max.Top + Max.Bottom) / 2);
    B.Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
    EXPECT_EQ(B.Position(), 0);  // a press alone does not step
    Time.Advance(399);
    EXPECT_EQ(B.Position(), 0);
    Time.Advance(601);  // 400, 500, … 1000 ms
    EXPECT_EQ(B.Position(), 7);
    B.Perform(WM_LBUTTONUP, 0, At);  // the release over the button adds one
    EXPECT_EQ(B.Position(), 8);
    Time.Advance(1000);
    EXPECT_EQ(B.Position(), 8);
    // A quick click steps once, on release; the min button steps down.
    const TRect Min = B.GetMinButtonRect();
    const LPARAM MinAt = MAKELPARAM(Min.Left + 5, (Min.Top + Min.Bottom) / 2);
    B.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MinAt);
    B.Perform(WM_LBUTTONUP, 0, MinAt);
    EXPECT_EQ(B.Position(), 7);
}

TEST(StyTrackBarInput, LeavingWhilePressedLetsTheButtonGo) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.Buttons()->SetVisible(true);
    B.SetPosition(5);
    const TRect Max = B.GetMaxButtonRect();
    B.MouseDown(mbLeft, {ssLeft}, Max.Left + 5, Max.Top + 5);
    B.Perform(CM_MOUSELEAVE);
    B.MouseUp(mbLeft, {}, Max.Left + 5, Max.Top + 5);
    EXPECT_EQ(B.Position(), 5);  // no longer down: the release does not step
    B.Click(Max.Left + 5, Max.Top + 5);
    EXPECT_EQ(B.Position(), 6);
}

TEST(StyTrackBarInput, DragHintShowsEachNewValue) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetTrackHint(true);
    B.SetPosition(3);
    std::vector<int32_t> Hinted;
    B.OnGetTrackHint = [&](TObject*, int32_t Position, std::string& Text) {
        Hinted.push_back(Position);
        Text = "at " + Text;
    };
    const TRect Thumb = B.GetThumbRect();
    B.MouseDown(mbLeft, {ssLeft}, Thumb.Left + 1, Thumb.Top + 1);
    for (int X = 50; X <= 110; X += 2) B.MouseMove({ssLeft}, X, 15);
    EXPECT_EQ(B.Position(), 7);
    EXPECT_EQ(Hinted, (std::vector<int32_t>{4, 5, 6, 7}));
    THintWindow* Hint = nullptr;
    for (int I = 0; I < B.ComponentCount(); ++I)
        if ((Hint = dynamic_cast<THintWindow*>(B.Components(I)))) break;
    ASSERT_NE(Hint, nullptr);
    EXPECT_EQ(Hint->Caption(), "at 7");
    EXPECT_TRUE(Hint->Visible());
    B.MouseUp(mbLeft, {}, 110, 15);
    EXPECT_FALSE(Hint->Visible());
}
