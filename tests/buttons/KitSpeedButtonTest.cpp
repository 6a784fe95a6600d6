// The speed button's state machine as event sequences, repeated clicks and the hot poll on the
// hand-driven clock, Pressed and groups, and what it paints.
#include "buttons/KitSpeedButton.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSurface.h"
#include "ui/Forms.h"
#include "ui/GraphicsBitmap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Counts what the button asks to be painted.
class TCountingButton : public TKitSpeedButton {
public:
    using TKitSpeedButton::TKitSpeedButton;
    // Run sets this to 0 before each step, so it holds the requests of one step.
    int Repaints = 0;
    void Invalidate() override {
        // The base Repaint may itself call Invalidate. The flag keeps such a nested call from
        // being counted a second time.
        if (!FInRepaint) ++Repaints;
        TKitSpeedButton::Invalidate();
    }
    void Repaint() override {
        ++Repaints;
        FInRepaint = true;
        TKitSpeedButton::Repaint();
        FInRepaint = false;
    }

private:
    bool FInRepaint = false;
};

enum TButtonEventKind { evEnter, evDown, evMove, evUp, evLeave };
struct TButtonEvent {
    TButtonEventKind Kind;
    // The default point lies inside the 23 by 22 button that Add makes, so a step such as {evDown}
    // needs no coordinates.
    int X = 5, Y = 5;
};
struct TButtonStep {
    TButtonEvent Event;
    uint8_t State;
    // Counts the clicks of all buttons in the fixture, so a second button's table starts from the
    // first one's total.
    int Clicks;      // clicks so far
    int Repaints;    // repaint requests of this step
};

struct SpeedButtonFixture : ::testing::Test {
    // Declared before Form and therefore destroyed after it: the buttons and their timers go while
    // the hand-driven clock still exists.
    TManualTime Time;
    std::unique_ptr<TForm> Form{new TForm(nullptr)};
    TCountingButton* Add(int Left, int Group = 0) {
        // The form owns the button and frees it; tests keep a plain pointer.
        auto* B = new TCountingButton(Form.get());
        B->SetParent(Form.get());
        B->SetBounds(Left, 10, 23, 22);
        B->SetGroupIndex(Group);
        B->OnClick = [this, B](TObject*) { Clicks.push_back(B); };
        return B;
    }
    void Send(TCountingButton* B, const TButtonEvent& E) {
        const LPARAM At = MAKELPARAM(static_cast<WORD>(E.X), static_cast<WORD>(E.Y));
        // The cursor is moved along with each message because the hot poll looks at the cursor
        // position, not at message coordinates. Without this the poll could see the mouse
        // somewhere else than the event says.
        Time.SetCursorPos(B->ClientToScreen({E.X, E.Y}));
        switch (E.Kind) {
        case evEnter: B->Perform(CM_MOUSEENTER); break;
        case evDown: B->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At); break;
        case evMove: B->Perform(WM_MOUSEMOVE, MK_LBUTTON, At); break;
        case evUp: B->Perform(WM_LBUTTONUP, 0, At); break;
        case evLeave:
            // Overrides the position set above, so a leave event ignores its X and Y and ends
            // outside the button.
            Time.SetCursorPos(B->ClientToScreen({-20, -20}));
            B->Perform(CM_MOUSELEAVE);
            break;
        }
    }
    void Run(TCountingButton* B, const std::vector<TButtonStep>& Steps, const char* Name) {
        int Step = 0;
        for (const TButtonStep& S : Steps) {
            // Cleared per step, while Clicks keeps growing through the whole test.
            B->Repaints = 0;
            Send(B, S.Event);
            EXPECT_EQ(B->State(), S.State) << Name << " step " << Step;
            EXPECT_EQ(static_cast<int>(Clicks.size()), S.Clicks) << Name << " step " << Step;
            EXPECT_EQ(B->Repaints, S.Repaints) << Name << " step " << Step;
            ++Step;
        }
    }
    std::vector<TKitBaseGraphicButton*> Clicks;
};

TEST_F(SpeedButtonFixture, UngroupedPressMoveOutAndInRelease) {
    auto* B = Add(10);
    Run(B,
        {
            {{evEnter}, KitStateHot, 0, 0},            // hot changes nothing on a Win40 face
            {{evDown}, KitStatePressed, 0, 1},
            {{evMove, 40, 5}, KitStateNormal, 0, 1},   // out: up again
            {{evMove, 5, 5}, KitStatePressed, 0, 1},   // in: pressed again
            {{evUp}, KitStateHot, 1, 1},               // the click
            {{evLeave}, KitStateNormal, 1, 0},
        },
        "ungrouped");
}

TEST_F(SpeedButtonFixture, ReleasedOutsideDoesNotClick) {
    auto* B = Add(10);
    // Moving out has already put the button back to normal, so the release outside finds nothing
    // to change: no click and no repaint.
    Run(B, {{{evEnter}, 2, 0, 0}, {{evDown}, 4, 0, 1}, {{evMove, 40, 5}, 0, 0, 1}, {{evUp, 40, 5}, 0, 0, 0}}, "outside");
}

TEST_F(SpeedButtonFixture, GroupedLatchesAndStaysWithoutAllowAllUp) {
    auto* A = Add(10, 1);
    auto* B = Add(40, 1);
    Run(A,
        {
            {{evEnter}, KitStateHot, 0, 0},
            {{evDown}, KitStatePressed, 0, 1},
            {{evUp}, KitStateDown, 1, 1},   // latched (one invalidate from Pressed)
            {{evDown}, KitStateDown, 1, 0},
            {{evUp}, KitStateDown, 1, 0},   // a latched button without AllowAllUp: no click
            {{evLeave}, KitStateDown, 1, 0},
        },
        "grouped");
    EXPECT_TRUE(A->Pressed());
    // The click count starts at 1 from A's click. The bare states 2, 4 and 3 are hot, pressed and
    // down, as in the table above.
    Run(B, {{{evEnter}, 2, 1, 0}, {{evDown}, 4, 1, 1}, {{evUp}, 3, 2, 1}}, "second of group");
    EXPECT_TRUE(B->Pressed());
    // Without AllowAllUp a click on A itself could not release it; latching another button of the
    // same group does.
    EXPECT_FALSE(A->Pressed());
    EXPECT_EQ(A->State(), KitStateNormal);
}

TEST_F(SpeedButtonFixture, GroupedWithAllowAllUpReleasesOnTheNextClick) {
    auto* A = Add(10, 1);
    // Differs from the test before only in this switch: the second press still changes nothing,
    // but its release now clicks and unlatches the button.
    A->SetAllowAllUp(true);
    Run(A,
        {
            {{evEnter}, KitStateHot, 0, 0},
            {{evDown}, KitStatePressed, 0, 1},
            {{evUp}, KitStateDown, 1, 1},
            {{evDown}, KitStateDown, 1, 0},
            {{evUp}, KitStateNormal, 2, 1},
        },
        "allow all up");
    EXPECT_FALSE(A->Pressed());
}

TEST_F(SpeedButtonFixture, PressedNeedsAGroup) {
    auto* A = Add(10);
    // Drops the requests made while the button was set up, so the check below sees only those of
    // SetPressed.
    A->Repaints = 0;
    // Group index 0 means no group, and then Pressed is ignored without a repaint.
    A->SetPressed(true);
    EXPECT_FALSE(A->Pressed());
    EXPECT_EQ(A->State(), KitStateNormal);
    EXPECT_EQ(A->Repaints, 0);
    A->SetGroupIndex(3);
    A->SetPressed(true);
    EXPECT_TRUE(A->Pressed());
    EXPECT_EQ(A->State(), KitStateDown);
    A->SetPressed(false);  // latched without AllowAllUp
    EXPECT_TRUE(A->Pressed());
}

TEST_F(SpeedButtonFixture, RepeatedClicksAtFiveHundredSixHundredSevenHundred) {
    auto* B = Add(10);
    B->SetRepeatedClick(true);
    Send(B, {evEnter});
    Send(B, {evDown});
    EXPECT_EQ(Clicks.size(), 1u);  // at the press
    Time.Advance(499);
    EXPECT_EQ(Clicks.size(), 1u);
    Time.Advance(1);
    EXPECT_EQ(Clicks.size(), 2u);  // 500
    Time.Advance(100);
    EXPECT_EQ(Clicks.size(), 3u);  // 600
    Time.Advance(100);
    EXPECT_EQ(Clicks.size(), 4u);  // 700
    // Stops halfway between two repeats, so the release comes while the next click is still
    // pending. The 1000 ms that follow show that it was cancelled.
    Time.Advance(50);
    Send(B, {evUp});
    EXPECT_EQ(Clicks.size(), 4u);  // no click on release
    Time.Advance(1000);
    EXPECT_EQ(Clicks.size(), 4u);
}

TEST_F(SpeedButtonFixture, RepeatPausesWhileOutside) {
    auto* B = Add(10);
    B->SetRepeatedClick(true);
    Send(B, {evDown});
    Send(B, {evMove, 40, 5});
    // The tick at 500 ms falls into this span and is skipped because the mouse is outside.
    Time.Advance(700);
    EXPECT_EQ(Clicks.size(), 1u);
    // The skipped tick kept the first delay: the next click comes at 1000 ms.
    Send(B, {evMove, 5, 5});
    // 700 + 299 = 999 ms, one short of the second tick of the 500 ms delay.
    Time.Advance(299);
    EXPECT_EQ(Clicks.size(), 1u);
    Time.Advance(1);
    EXPECT_EQ(Clicks.size(), 2u);
}

TEST_F(SpeedButtonFixture, HotPollStopsItsOwnTimerWhenTheMouseLeftUnseen) {
    auto* B = Add(10);
    Send(B, {evEnter});
    ASSERT_EQ(B->State(), KitStateHot);
    EXPECT_TRUE(B->HotTimerRunning());
    // The bottom edge counts as inside.
    Time.SetCursorPos(B->ClientToScreen({5, B->ClientHeight()}));
    Time.Advance(100);
    EXPECT_EQ(B->State(), KitStateHot);
    // The right edge counts as outside: the poll goes back to normal and frees its timer.
    Time.SetCursorPos(B->ClientToScreen({B->ClientWidth(), 5}));
    Time.Advance(100);
    EXPECT_EQ(B->State(), KitStateNormal);
    EXPECT_FALSE(B->HotTimerRunning());
    Time.Advance(500);
    EXPECT_EQ(B->State(), KitStateNormal);
}

TEST_F(SpeedButtonFixture, RightEdgeOutsideOnUpInsideOnMove) {
    auto* B = Add(10);
    Send(B, {evDown});
    // X equal to the client width is the first column past the button. Move and release treat this
    // same point differently, which the two checks pin down.
    Send(B, {evMove, B->ClientWidth(), 5});
    EXPECT_EQ(B->State(), KitStatePressed);  // inside on move
    Send(B, {evUp, B->ClientWidth(), 5});
    EXPECT_TRUE(Clicks.empty());             // outside on release
}

TEST_F(SpeedButtonFixture, DisabledButtonTakesNoPressAndNoEnterEvent) {
    auto* B = Add(10);
    int Entered = 0;
    // Counts the event separately from the state, since a disabled button could stay disabled and
    // still raise it.
    B->OnMouseEnter = [&](TObject*) { ++Entered; };
    B->SetEnabled(false);
    EXPECT_EQ(B->State(), KitStateDisabled);
    Send(B, {evEnter});
    Send(B, {evDown});
    Send(B, {evUp});
    EXPECT_EQ(B->State(), KitStateDisabled);
    EXPECT_EQ(Entered, 0);
    EXPECT_TRUE(Clicks.empty());
}

TEST_F(SpeedButtonFixture, GlyphFileNumGlyphsAndSharedCache) {
    auto* A = Add(10);
    auto* B = Add(40);
    TBitmap Strip(32, 16);
    A->SetGlyph(&Strip);
    // 32 by 16 holds two squares of the bitmap's height, so two glyphs are assumed.
    EXPECT_EQ(A->NumGlyphs(), 2);
    TBitmap Six(96, 16);
    B->SetGlyph(&Six);
    // 96 by 16 would hold six squares, but that is not taken as a count and the number stays 1.
    EXPECT_EQ(B->NumGlyphs(), 1);
}

TEST_F(SpeedButtonFixture, PaintsTheRaisedFaceTheSunkenOneWhilePressedAndTheGlyph) {
    auto* B = Add(10);
    TBitmap Glyph(16, 16);
    Glyph.Canvas()->Brush()->SetColor(clRed);
    Glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
    // In the VCL the bottom-left pixel gives a bitmap's transparent colour. White there keeps the
    // red area visible; an all-red glyph could vanish entirely.
    Glyph.Canvas()->SetPixels(0, 15, clWhite);
    B->SetGlyph(&Glyph);
    Form->Show();
    // Repaints first, then reads the form's surface, which is why the button's own position is
    // added. The mask drops the alpha byte so that plain RGB values can be compared.
    auto Pixel = [&](int X, int Y) {
        B->Repaint();
        QImage* Surface = GetWindowSurface(Form->Handle());
        return Surface->pixel(B->Left() + X, B->Top() + Y) & 0xFFFFFF;
    };
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);       // raised soft outer edge
    EXPECT_EQ(Pixel(22, 21), 0x404040u);
    EXPECT_EQ(Pixel(11, 11), 0xFF0000u);     // the glyph, centred
    // Centred across the width: (23 - 16) / 2 = 3.5, cut to 3. Column 2 is still face and column 3
    // is glyph; while pressed the glyph starts at column 4.
    EXPECT_EQ(Pixel(3, 4), 0xFF0000u);       // its top-left corner
    EXPECT_EQ(Pixel(2, 4), 0xD4D0C8u);       // the face around it
    Send(B, {evDown});
    EXPECT_EQ(Pixel(0, 0), 0x404040u);       // sunken while pressed
    EXPECT_EQ(Pixel(3, 5), 0xD4D0C8u);       // the glyph moved one right and down
    EXPECT_EQ(Pixel(4, 5), 0xFF0000u);
    Send(B, {evUp});
}

}  // namespace
