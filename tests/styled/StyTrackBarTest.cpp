// The track bar's model, geometry, input and presets.
#include "TrackBarTestSupport.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace StyTrackBar;

// The default bar is 150 by 26 and the inner rectangle is inset by 3 on each side. At position 5
// of 0 to 10 the thumb starts at 3 + 5 * (144 - 10) / 10 = 70. The tick band is 5 pixels, half a
// thumb, shorter than the track at both ends, so a tick lines up with the thumb's middle. The
// button rectangles are worked out even while the buttons are hidden.
TEST(StyTrackBar, DefaultGeometry) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetPosition(5);
    struct TCase {
        const char* Name;
        TRect Actual, Expected;
    } Cases[] = {
        {"inner", B.GetInnerRect(), TRect(3, 3, 147, 23)},
        {"track", B.GetTrackRect(), TRect(3, 13, 147, 23)},
        {"slider", B.GetSliderRect(), TRect(3, 13, 147, 15)},
        {"top-left ticks", B.GetTopLeftTickRect(), TCustomTrackBar::NoRect},
        {"bottom-right ticks", B.GetBottomRightTickRect(), TRect(8, 22, 142, 26)},
        {"thumb", B.GetThumbRect(), TRect(70, 7, 80, 22)},
        {"min button", B.GetMinButtonRect(), TRect(3, 3, 23, 23)},
        {"max button", B.GetMaxButtonRect(), TRect(127, 3, 147, 23)},
        {"label", B.GetLabelRect(false), TCustomTrackBar::NoRect},
    };
    for (const TCase& C : Cases) EXPECT_EQ(C.Actual, C.Expected) << C.Name;
    B.Buttons()->SetVisible(true);
    // Visible buttons shorten the track to 2 pixels from each button: 23 + 2 = 25 and 127 - 2 =
    // 125.
    EXPECT_EQ(B.GetTrackRect(), TRect(25, 13, 125, 23));
}

TEST(StyTrackBar, VerticalBarRunsFromTheBottomUp) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetOrientation(trVertical);
    // Changing the orientation swaps the control's width and height, so the geometry has to be
    // read after it.
    EXPECT_EQ(B.Width(), 26);
    EXPECT_EQ(B.Height(), 150);
    const TRect Track = B.GetTrackRect();
    // Min is at the bottom: at position 0 the thumb rests on the track's lower end, and at Max it
    // touches the upper one.
    EXPECT_EQ(B.GetThumbRect().Bottom, Track.Bottom);
    B.SetPosition(B.Max());
    EXPECT_EQ(B.GetThumbRect().Top, Track.Top);
}

TEST(StyTrackBar, ExtremeRangesAndEmptyRangesStayOnTheTrack) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    // Max = Min: the thumb sits at the track's start, and painting divides by nothing.
    B.SetMax(0);
    EXPECT_EQ(B.GetThumbRect().Left, 3);
    EXPECT_EQ(B.TickOffset(0, 144), 0);
    F.Painted();
    // The full 32-bit range: the product does not overflow.
    B.SetMin(INT_MIN);
    B.SetMax(INT_MAX);
    B.SetPosition(INT_MAX);
    EXPECT_EQ(B.GetThumbRect().Right, 147);
    // Zero is 2^31 steps above INT_MIN in a range of 2^32 - 1, so it lies half way: 134 / 2 = 67.
    // Neither the range nor the product with 134 fits in 32 bits.
    B.SetPosition(0);
    EXPECT_EQ(B.GetThumbRect().Left, 3 + 67);
}

TEST(StyTrackBar, PositionWritesFireAsTheyShould) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetPosition(0);
    EXPECT_EQ(F.Changes, 0);  // the current value: nothing
    B.SetPosition(10);
    EXPECT_EQ(F.Changes, 1);
    B.SetPosition(15);  // clamped back to the old value: still one change event
    EXPECT_EQ(B.Position(), 10);
    EXPECT_EQ(F.Changes, 2);
    B.SetMax(6);  // lowering Max below Position moves the thumb
    EXPECT_EQ(B.Position(), 6);
    EXPECT_EQ(F.Changes, 3);
    B.SetMin(8);  // Min above Max: every clamp ends at Max
    // The result is that of raising to Min first and then lowering to Max: 6 becomes 8, then 6
    // again.
    EXPECT_EQ(B.Position(), 6);
}

TEST(StyTrackBar, DragMapsTheCursorAlongTheTrack) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    struct TCase {
        int X;
        int32_t Value;
    } Cases[] = {{147, 10}, {200, 10}, {75, 5}, {8, 0}, {-50, 0}, {22, 1}};
    for (const TCase& C : Cases) {
        B.SetPosition(0);
        // The rectangle is read after the reset to 0, because the press has to land on the thumb;
        // beside it, the press would page instead of starting a drag.
        const TRect Thumb = B.GetThumbRect();
        B.Drag(Thumb.Left + 1, Thumb.Top + 1, C.X, 15);
        EXPECT_EQ(B.Position(), C.Value) << C.X;
    }
    // A press and release on the thumb changes nothing.
    B.SetPosition(5);
    const int Before = F.Changes;
    const TRect Thumb = B.GetThumbRect();
    B.Click(Thumb.Left + 2, Thumb.Top + 2);
    EXPECT_EQ(B.Position(), 5);
    EXPECT_EQ(F.Changes, Before);
}

TEST(StyTrackBar, GrooveClicksPage) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetPageSize(3);
    B.SetPosition(5);
    // At position 5 the thumb spans 70 to 80, so x = 140 is past it and adds a page, 5 + 3 = 8.
    // The click at 10 is before it and takes the page off again.
    B.Click(140, 20);
    EXPECT_EQ(B.Position(), 8);
    B.Click(10, 20);
    EXPECT_EQ(B.Position(), 5);
}

TEST(StyTrackBar, KeysStepPageAndJump) {
    struct TCase {
        WORD Key;
        bool Vertical;
        TShiftState Shift;
        int32_t Expected;
    } Cases[] = {
        {VK_HOME, false, {}, 0}, {VK_HOME, true, {}, 10},  {VK_END, false, {}, 10}, {VK_END, true, {}, 0},
        {VK_PRIOR, false, {}, 7}, {VK_NEXT, false, {}, 3}, {VK_LEFT, false, {}, 4}, {VK_DOWN, true, {}, 4},
        {VK_UP, false, {}, 6},    {VK_RIGHT, true, {}, 6}, {VK_RIGHT, false, {ssShift}, 5},
    };
    for (const TCase& C : Cases) {
        TTrackBarForm F;
        TTestTrackBar& B = *F.Bar;
        B.SetOrientation(C.Vertical ? trVertical : trHorizontal);
        B.SetPageSize(2);
        B.SetPosition(5);
        B.Key(C.Key, C.Shift);
        EXPECT_EQ(B.Position(), C.Expected) << C.Key << " vertical " << C.Vertical;
    }
}

TEST(StyTrackBar, WheelStepsOncePerTurnAndIgnoresNoTurn) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetPosition(5);
    // 360 is three notches of 120, yet it moves by one step: only the sign counts. Turning forward
    // lowers the value and turning back raises it.
    B.DoMouseWheel({}, 360, {0, 0});
    EXPECT_EQ(B.Position(), 4);
    B.DoMouseWheel({}, -120, {0, 0});
    EXPECT_EQ(B.Position(), 5);
    const int Before = F.Changes;
    // A delta of 0 has no direction, so neither the position nor the event count may change.
    B.DoMouseWheel({}, 0, {0, 0});
    EXPECT_EQ(B.Position(), 5);
    EXPECT_EQ(F.Changes, Before);
}

TEST(StyTrackBar, TinyBarNeverDividesByNothing) {
    // The track is narrower than half the thumb: nothing to drag along.
    TTrackBarForm F(TRect(0, 0, 10, 12));
    TTestTrackBar& B = *F.Bar;
    B.SetPosition(5);
    // With the inset of 3 on each side the track is 10 - 6 = 4 pixels wide, less than the thumb's
    // 10. There is no room to travel, so the thumb stays at the start although the position is 5.
    EXPECT_EQ(B.GetThumbRect().Left, B.GetTrackRect().Left);
    B.Drag(B.GetThumbRect().Left, B.GetThumbRect().Top + 1, 9, 8);
    EXPECT_EQ(B.Position(), 5);
    // The click and the paint have no result to compare; they pass if nothing divides by zero or
    // throws.
    B.Click(9, 11);
    F.Painted();
}

TEST(StyTrackBar, LabelTextGoesThroughTheSafeFormat) {
    TTrackBarForm F;
    TTestTrackBar& B = *F.Bar;
    B.SetPosition(7);
    std::string Text;
    B.GetLabelText(Text);
    EXPECT_EQ(Text, "Pos: 7");
    // A format without a placeholder is valid, and the position is then simply not shown.
    B.TrackLabel()->SetFormat("Volume");
    B.GetLabelText(Text);
    EXPECT_EQ(Text, "Volume");
    // The format asks for more values than the one position it is given, which has to end in an
    // exception and not in a read of arguments that are not there.
    B.TrackLabel()->SetFormat("%s%s%n");
    EXPECT_THROW(B.GetLabelText(Text), EConvertError);
}

TEST(StyTrackBar, TopLabelPushesTheTrackDown) {
    TTrackBarForm F(TRect(0, 0, 150, 60));
    TTestTrackBar& B = *F.Bar;
    B.TrackLabel()->SetVisible(true);
    const TRect Label = B.GetLabelRect(false);
    EXPECT_EQ(Label.Top, 13);
    // Without a label the track starts at 13. The label takes that place, and the track follows
    // one pixel below it.
    EXPECT_EQ(B.GetTrackRect().Top, 13 + Label.Height() + 1);
    B.TrackLabel()->SetPosition(lpBottomCenter);
    B.TickMark()->SetPosition(ComCtrls::tmTopLeft);
    EXPECT_EQ(B.GetLabelRect(false).Top, 0);  // no bottom band: the label lands at the top edge
}

TEST(StyTrackBar, RatingItemsFlowInRows) {
    TTrackBarForm F(TRect(0, 0, 150, 60));
    TTestTrackBar& B = *F.Bar;
    TBitmap Item(14, 10);
    TGDIPPicture Picture;
    Picture.Assign(&Item);
    B.SetRateActive(&Picture);
    B.SetRateInActive(&Picture);
    // The rest of the test relies on the rating layout, so it stops here if the two pictures have
    // not switched it on.
    ASSERT_TRUE(B.RatingMode());
    B.SetMax(25);
    // The track is 144 wide: ten 14-pixel items per row.
    EXPECT_EQ(B.GetRatingRect(11).Left, B.GetTrackRect().Left);
    EXPECT_EQ(B.GetRatingRect(11).Top, B.GetTrackRect().Top + 10);
    // Items 1 and 2 cover offsets 0 to 27, so offset 30 falls on the third.
    EXPECT_EQ(B.RatingValueAt({B.GetTrackRect().Left + 30, B.GetTrackRect().Top + 2}), 3);
    B.Click(B.GetTrackRect().Left + 30, B.GetTrackRect().Top + 2);
    EXPECT_EQ(B.Position(), 3);
    // A click left of the first item gives 0, which is how a user can clear the rating.
    B.Click(B.GetTrackRect().Left - 2, B.GetTrackRect().Top + 2);
    EXPECT_EQ(B.Position(), 0);
}
