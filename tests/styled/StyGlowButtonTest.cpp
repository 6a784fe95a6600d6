// The glow button control: fades on the fake clock, check and group behaviour, keyboard
// activation, auto-repeat, presets and measuring.
#include "GlowButtonTestSupport.h"

#include "platform/gdiplus/GdipColors.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Menu.h"
#include "platform/win/Window.h"
#include "rtl/StringList.h"
#include "styled/StyMenus.h"
#include "ui/ActnList.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <vector>

#include <QTimer>

#include <vector>

using namespace StyGlowButton;
using GdipColors::RGBToColor;

TEST(StyGlowButton, HoverFadesInTwentyPercentStepsAndTheTimerEndsOneTickLater) {
    // The fake clock is declared before the form, so it is in place before the buttons start
    // timers and is destroyed after them. Nothing fades until Advance is called.
    TManualTime Time;
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    // The test sends the control message itself, so the result does not depend on where the mouse
    // is.
    B.Perform(CM_MOUSEENTER);
    ASSERT_TRUE(B.Fading());
    std::vector<int32_t> Seen;
    for (int I = 0; I < 5; ++I) {
        Time.Advance(FadeInterval);
        Seen.push_back(B.HotPercentage());
    }
    EXPECT_EQ(Seen, (std::vector<int32_t>{20, 40, 60, 80, 100}));
    EXPECT_TRUE(B.Fading());  // the end is noticed on the next tick
    Time.Advance(FadeInterval);
    EXPECT_FALSE(B.Fading());
    EXPECT_EQ(B.HotPercentage(), 100);
    // Leaving after the fade-in fades out from 100.
    B.Perform(CM_MOUSELEAVE);
    Time.Advance(FadeInterval);
    EXPECT_EQ(B.HotPercentage(), 80);
}

TEST(StyGlowButton, LeavingOrEnteringMidFadeTurnsRoundWhereItIs) {
    TManualTime Time;
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.Perform(CM_MOUSEENTER);
    Time.Advance(2 * FadeInterval);
    ASSERT_EQ(B.HotPercentage(), 40);
    // The fade turns round at 40 and goes down to 20 on the next tick; it neither jumps to 100
    // first nor finishes the fade-in. Entering again turns it back up in the same way.
    B.Perform(CM_MOUSELEAVE);
    Time.Advance(FadeInterval);
    EXPECT_EQ(B.HotPercentage(), 20);
    B.Perform(CM_MOUSEENTER);
    Time.Advance(FadeInterval);
    EXPECT_EQ(B.HotPercentage(), 40);
    // From 40, three ticks reach 100 and a fourth stops the timer. The spare ticks show that the
    // value does not run past 100.
    Time.Advance(10 * FadeInterval);
    EXPECT_EQ(B.HotPercentage(), 100);
    EXPECT_FALSE(B.Fading());
}

TEST(StyGlowButton, PaintedBodyFollowsTheHoverFade) {
    TManualTime Time;
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    const QRgb Normal = TGlowForm::Painted(&B).pixel(50, 8);
    B.Perform(CM_MOUSEENTER);
    // Five ticks bring the hover to 100 and the sixth ends the fade, so the hot colours are
    // painted unmixed.
    Time.Advance(6 * FadeInterval);
    const QRgb Hot = TGlowForm::Painted(&B).pixel(50, 8);
    EXPECT_NE(Normal, Hot);
    // Hot upper colours are blue-ish (E1F0F5 to B2D2F9): blue above red.
    EXPECT_GT(qBlue(Hot), qRed(Hot));
    EXPECT_EQ(B.CurrentColors().Set.Color, RGBToColor(0xE1F0F5));
}

TEST(StyGlowButton, PressFadeClearsPressedWhenItEnds) {
    TManualTime Time;
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.Perform(CM_MOUSEENTER);
    B.Press();
    // Five steps of 20 and the closing tick bring the press fade to 100 while the button is still
    // held.
    Time.Advance(6 * FadeInterval);
    EXPECT_EQ(B.DownPercentage(), 100);
    B.Release();
    EXPECT_EQ(F.ClicksA, 1);
    // After the release the fade runs back: three ticks give 80, 60 and 40. Of the next three, two
    // reach 0 and the last one stops the timer.
    Time.Advance(3 * FadeInterval);
    EXPECT_EQ(B.DownPercentage(), 40);
    Time.Advance(3 * FadeInterval);
    EXPECT_FALSE(B.Fading());
    EXPECT_EQ(B.DownPercentage(), 0);
}

TEST(StyGlowButton, CheckButtonTogglesForMouseAndKeys) {
    struct TCase {
        const char* Name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets its button as the argument.
        void (*Act)(TTestGlowButton&);
        bool Down;
        int Clicks;
    };
    const TCase Cases[] = {
        {"click inside", [](TTestGlowButton& B) { B.ClickAt(); }, true, 1},
        {"press inside, release outside", [](TTestGlowButton& B) { B.Press(); B.Release(10, 200); }, false, 0},
        {"two clicks", [](TTestGlowButton& B) { B.ClickAt(); B.ClickAt(); }, false, 2},
        {"Enter", [](TTestGlowButton& B) { B.Key(VK_RETURN, '\r'); }, true, 1},
        {"Space", [](TTestGlowButton& B) { B.Key(VK_SPACE, ' '); }, true, 1},
        {"accelerator", [](TTestGlowButton& B) { B.Perform(CM_DIALOGCHAR, 'M'); }, true, 1},
        {"Enter as the default", [](TTestGlowButton& B) { B.SetDefault(true); B.Perform(CM_DIALOGKEY, VK_RETURN); },
         true, 1},
    };
    for (const TCase& C : Cases) {
        // A new form for each case resets both the down state and the click counter.
        TGlowForm F;
        TTestGlowButton& B = *F.A;
        // The ampersand makes M the accelerator, which the dialog character case relies on.
        B.SetCaption("&Mode");
        B.SetStyle(bsCheck);
        C.Act(B);
        EXPECT_EQ(B.Down(), C.Down) << C.Name;
        EXPECT_EQ(F.ClicksA, C.Clicks) << C.Name;
    }
    // A down check button pressed and released outside stays down.
    TGlowForm F;
    F.A->SetStyle(bsCheck);
    F.A->SetDown(true);
    F.A->Press();
    F.A->Release(10, 200);
    EXPECT_TRUE(F.A->Down());
}

TEST(StyGlowButton, PlainButtonsCannotBeDownAndKeysClickThem) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    // A button without the check style or a group ignores the request and stays up.
    B.SetDown(true);
    EXPECT_FALSE(B.Down());
    B.Key(VK_RETURN, '\r');
    B.Perform(CM_DIALOGCHAR, 'X');  // no accelerator in the caption
    // The single click comes from Enter. The dialog character X matches nothing in the caption and
    // adds none.
    EXPECT_EQ(F.ClicksA, 1);
}

// The holder's two hooks: the internal click before OnClick, after the form's modal result;
// the internal key-down after the button's own key handling, with the key by reference.
TEST(StyGlowButton, InternalClickAndKeyDownHooksRunInTheirPlaces) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetModalResult(mrOk);
    std::vector<std::string> Order;
    B.InternalClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &B);
        // Checked inside the hook, because the order matters: the form already has its modal
        // result when the holder's hook runs.
        EXPECT_EQ(F.Form->ModalResult(), mrOk);
        Order.push_back("internal");
    };
    B.OnClick = [&](TObject*) { Order.push_back("click"); };
    B.ClickAt();
    EXPECT_EQ(Order, (std::vector<std::string>{"internal", "click"}));

    WORD Seen = 0;
    B.OnKeyDown = [&](TObject*, WORD&, TShiftState) { Order.push_back("keydown"); };
    B.InternalKeyDown = [&](TObject* Sender, WORD& Key, TShiftState) {
        EXPECT_EQ(Sender, &B);
        Seen = Key;
        Order.push_back("internal key");
    };
    // The click part left two entries, which would spoil the comparison of the key sequence.
    Order.clear();
    WORD Key = VK_RIGHT;
    B.Perform(CN_KEYDOWN, Key, 0);
    EXPECT_EQ(Seen, VK_RIGHT);
    EXPECT_EQ(Order, (std::vector<std::string>{"keydown", "internal key"}));
}

TEST(StyGlowButton, GroupedButtonsAreExclusive) {
    TGlowForm F;
    // A shared non-zero group index is what makes the two buttons exclude each other; no check
    // style is set.
    for (TTestGlowButton* B : {F.A, F.B}) B->SetGroupIndex(1);
    F.A->ClickAt();
    EXPECT_TRUE(F.A->Down());
    F.B->ClickAt();
    EXPECT_TRUE(F.B->Down());
    EXPECT_FALSE(F.A->Down());
    F.B->ClickAt();  // AllowAllUp off: it stays down
    EXPECT_TRUE(F.B->Down());
    // With AllowAllUp on, clicking the button that is down releases it, so the group may have no
    // button down.
    F.B->SetAllowAllUp(true);
    F.B->ClickAt();
    EXPECT_FALSE(F.B->Down());
}

TEST(StyGlowButton, RepeatClickUsesTheTimers) {
    TManualTime Time;
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetRepeatClick(true);
    B.Press();
    // The first repeat comes after 400 ms: nothing has happened at 399, and one more millisecond
    // gives the first click. The next 300 ms add three clicks, one per 100 ms.
    Time.Advance(399);
    EXPECT_EQ(F.ClicksA, 0);
    Time.Advance(1);
    EXPECT_EQ(F.ClicksA, 1);
    Time.Advance(300);
    EXPECT_EQ(F.ClicksA, 4);
    B.Release();  // the release clicks once more, then the repeat stops
    Time.Advance(1000);
    // Four clicks came from the timers and one from the release. The further second adds none,
    // which shows that the repeat has stopped.
    EXPECT_EQ(F.ClicksA, 5);
}

TEST(StyGlowButton, DisabledUsesDisabledColoursOnlyWithShowDisabled) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetEnabled(false);
    B.Repaint();
    EXPECT_EQ(B.CurrentColors().Set.Color, B.Appearance()->ColorDisabled());
    // The button is still disabled here; with ShowDisabled off it takes its normal colours all the
    // same.
    B.SetShowDisabled(false);
    EXPECT_EQ(B.CurrentColors().Set.Color, B.Appearance()->Color());
}

TEST(StyGlowButton, ApplyStyleSetsTheAppearance) {
    TGlowForm F;
    F.A->ApplyStyle(3);
    EXPECT_EQ(F.A->Appearance()->BorderColor(), RGBToColor(0x000000));
    const QImage Image = TGlowForm::Painted(F.A);
    // The classic preset's upper body runs from white to D5D1C9 (red above blue); the default
    // body is grey, with equal channels.
    const QRgb Body = Image.pixel(50, 15);
    EXPECT_GT(qRed(Body), qBlue(Body));
    EXPECT_LT(qRed(Body), 0xFF);
}

TEST(StyGlowButton, SizeForState) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    // No content: only spacing, margins and the 2 px.
    struct TCase {
        bool DropDown;
        TDropDownPosition Position;
        TSize Size;
    };
    // Without a caption the width is 3 * 2 + 2 * 2 + 2 = 12 and the height 2 * 2 + 2 * 2 = 8. The
    // drop-down part adds DropDownSize to the width when it sits on the right and to the height
    // when it sits at the bottom.
    const TCase Cases[] = {
        {false, dpRight, {3 * 2 + 2 * 2 + 2, 2 * 2 + 2 * 2}},
        {true, dpRight, {12 + DropDownSize, 8}},
        {true, dpBottom, {12, 8 + DropDownSize}},
    };
    B.SetShowCaption(false);
    for (const TCase& C : Cases) {
        B.SetDropDownButton(C.DropDown);
        B.SetDropDownPosition(C.Position);
        const TSize S = B.GetSizeForState(bsLarge);
        EXPECT_EQ(S.cx, C.Size.cx);
        EXPECT_EQ(S.cy, C.Size.cy);
    }
    // A caption adds its width plus the spacing between glyph and text.
    B.SetDropDownButton(false);
    B.SetShowCaption(true);
    B.SetCaption("Send");
    const TSize WithText = B.GetSizeForState(bsLarge);
    EXPECT_GT(WithText.cx, 12);
    EXPECT_GT(WithText.cy, 8);
}

TEST(StyGlowButton, HotLookAfterReleaseFollowsTheRealCursor) {
    for (bool CursorOnButton : {true, false}) {
        TManualTime Time;
        TGlowForm F;
        TTestGlowButton& B = *F.A;
        B.SetDropDownButton(true);
        B.Perform(CM_MOUSEENTER);
        // The click below reports the point 20, 20 of this button in both cases; just the cursor
        // position kept by the fake differs. The look after the release must therefore come from
        // that position and not from the mouse message.
        Time.SetCursorPos(CursorOnButton ? B.ClientToScreen({20, 20}) : F.B->ClientToScreen({20, 20}));
        B.ClickAt(20, 20);
        // The drop-down part keeps its hot look only while the cursor is really over the button.
        EXPECT_EQ(B.PaintInputs(bsLarge).DropDownState, CursorOnButton ? 1 : 0) << CursorOnButton;
    }
}

TEST(StyGlowButton, SplitDropDownPartAndF4) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetDropDownButton(true);
    int DropDowns = 0;
    B.OnDropDown = [&](TObject*) { ++DropDowns; };
    // These two clicks lie on either side of the split: 12 pixels from the right edge opens the
    // drop-down, 14 pixels from it is an ordinary click.
    B.ClickAt(B.Width() - 12, 20);
    EXPECT_EQ(DropDowns, 1);
    // The count is read only after the drop-down click, so the test makes no statement about
    // whether that one counts as a click.
    const int Clicks = F.ClicksA;
    B.ClickAt(B.Width() - 14, 20);
    EXPECT_EQ(DropDowns, 1);
    EXPECT_EQ(F.ClicksA, Clicks + 1);
    // F4 without a drop-down menu does nothing.
    B.Key(VK_F4, 0);
    EXPECT_EQ(DropDowns, 1);
}

TEST(StyGlowButton, AssignCopiesSettingsAndSharesListsAndMenus) {
    TGlowForm F;
    TTestGlowButton* A = F.A;
    A->SetCaption("Send");
    A->SetImageIndex(3);
    A->SetMarginHorz(7);
    A->SetModalResult(2);
    A->SetRepeatClick(true);
    A->SetRounded(false);
    A->SetShortCutHint("S");
    A->SetShortCutHintPos(shpRight);
    A->SetFocusType(ftHot);
    A->Notes()->Add("to everyone");
    A->NotesFont()->SetSize(11);
    // The menu is declared after the form and so is destroyed before it. That is why both buttons
    // let go of it before the test ends.
    TPopupMenu Menu(nullptr);
    A->SetPopupMenu(&Menu);
    TTestGlowButton* B = F.B;
    B->Assign(A);
    EXPECT_EQ(B->Caption(), "Send");
    EXPECT_EQ(B->ImageIndex(), 3);
    EXPECT_EQ(B->MarginHorz(), 7);
    EXPECT_EQ(B->ModalResult(), 2);
    EXPECT_TRUE(B->RepeatClick());
    EXPECT_FALSE(B->Rounded());
    EXPECT_EQ(B->ShortCutHint(), "S");
    EXPECT_EQ(B->ShortCutHintPos(), shpRight);
    EXPECT_EQ(B->FocusType(), ftHot);
    EXPECT_EQ(B->Notes()->Text(), A->Notes()->Text());
    EXPECT_NE(B->Notes(), A->Notes()) << "copied, not shared";
    EXPECT_EQ(B->NotesFont()->Size(), 11);
    EXPECT_EQ(B->PopupMenu(), &Menu);
    EXPECT_EQ(B->Left(), 150) << "the place is not copied";
    A->SetPopupMenu(nullptr);
    B->SetPopupMenu(nullptr);

    TTestGlowButton* C = F.Make(10, 100);
    C->SetCaption("Other");
    TFont Unrelated;
    // An unrelated source is ignored without an exception, whereas the appearance object raises
    // EConvertError for one.
    C->Assign(&Unrelated);
    EXPECT_EQ(C->Caption(), "Other");
}

TEST(StyGlowButton, NotesFontStartsAsEightPointTahoma) {
    TGlowForm F;
    EXPECT_EQ(F.A->NotesFont()->Name(), "Tahoma");
    EXPECT_EQ(F.A->NotesFont()->Size(), 8);
    EXPECT_EQ(F.A->Notes()->Count(), 0);
}

TEST(StyGlowButton, ActionLinkCarriesCheckedGroupIndexAndImageIndex) {
    TGlowForm F;
    TActionList List(nullptr);
    TCustomAction Action(nullptr);
    Action.SetActionList(&List);
    Action.SetGroupIndex(4);
    Action.SetImageIndex(2);
    // The check style lets the button go down, so that the action's checked state can show on it.
    F.A->SetStyle(bsCheck);
    F.A->SetAction(&Action);
    EXPECT_EQ(F.A->GroupIndex(), 4) << "taken while the button has none";
    EXPECT_EQ(F.A->ImageIndex(), 2);
    Action.SetChecked(true);
    EXPECT_TRUE(F.A->Down());
    EXPECT_TRUE(F.A->ActionCheckedLinked());
    Action.SetChecked(false);
    EXPECT_FALSE(F.A->Down());
    // The image index follows once the action shows the index the link last passed on.
    Action.SetImageIndex(5);
    Action.SetImageIndex(6);
    EXPECT_EQ(F.A->ImageIndex(), 6);
    F.A->SetImageIndex(1);
    // The button now shows 1 while the action still has 6, the index last passed on. The link
    // compares the action's old index with that one and not with the button's, so the change to 7
    // gets through.
    Action.SetImageIndex(7);
    EXPECT_EQ(F.A->ImageIndex(), 7) << "the action's index was the one last applied";
    // The action is destroyed before the form, so the button is unlinked while the action still
    // exists.
    F.A->SetAction(nullptr);
}

TEST(StyGlowButton, GroupIndexOfTheButtonStaysWhenTheActionLinksLater) {
    TGlowForm F;
    TCustomAction Action(nullptr);
    Action.SetGroupIndex(4);
    F.A->SetGroupIndex(2);
    F.A->SetAction(&Action);
    // A button takes the action's group only while its own index is 0; here it already has 2, so
    // the 4 is not taken.
    EXPECT_EQ(F.A->GroupIndex(), 2);
    F.A->SetAction(nullptr);
}

namespace {

// The top-left corner of the drop-down window that Open shows, closed at once.
TPoint DropDownCorner(const std::function<void()>& Open) {
    // This value comes back when no menu window is found, and the caller tests for it.
    TPoint Corner{-1, -1};
    // The timer is queued before Open because Open does not return while the menu is up. The
    // menu's own message loop runs the callback, which reads the position and then closes the
    // menu.
    QTimer::singleShot(0, [&] {
        for (HWND W : GetTopLevelWindows())
            if (GetClassName(W) == "#32768" && IsWindowVisible(W)) {
                TRect R;
                GetWindowRect(W, R);
                Corner = R.TopLeft();
            }
        // Called whether or not a window was found, so that an open menu cannot keep Open from
        // returning.
        EndMenu();
    });
    Open();
    return Corner;
}

}  // namespace

TEST(StyGlowButton, DropDownPartOpensAStyledPopupMenuAtTheChosenCorner) {
    struct TCase {
        TDropDownDirection Direction;
        TPoint Corner;  // in client coordinates
    } Cases[] = {{ddDown, {0, 41}}, {ddRight, {100, 0}}};
    for (const TCase& C : Cases) {
        TGlowForm F;
        TTestGlowButton& B = *F.A;
        TStyPopupMenu Menu(nullptr);
        for (const char* Caption : {"Send", "Receive"}) {
            auto* Item = new TMenuItem(&Menu);
            Item->SetCaption(Caption);
            Menu.Items()->Add(Item);
        }
        B.SetDropDownButton(true);
        B.SetDropDownMenu(&Menu);
        B.SetDropDownDirection(C.Direction);
        int DropDowns = 0;
        B.OnDropDown = [&](TObject*) { ++DropDowns; };
        // Pressing is enough to open the menu; no release is sent. Six pixels from the right edge
        // lies inside the drop-down part.
        const TPoint Shown = DropDownCorner([&] { B.Press(B.Width() - 6, 20); });
        EXPECT_EQ(DropDowns, 1);
        const TPoint At = B.ClientToScreen(C.Corner);
        // The same menu is opened directly at the expected point and the two window corners are
        // compared. A shift that the menu makes itself, such as for its border or the screen edge,
        // then affects both sides equally.
        EXPECT_EQ(Shown, DropDownCorner([&] { Menu.Popup(At.X, At.Y); })) << int(C.Direction);
        // If neither call had shown a menu, both corners would be -1, -1 and the comparison above
        // would pass.
        EXPECT_NE(Shown, TPoint(-1, -1));
    }
}

TEST(StyGlowButton, SizeStateBoundsMoveThePresentation) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    EXPECT_EQ(B.MaxButtonSizeState(), bsLarge);
    EXPECT_EQ(B.MinButtonSizeState(), bsGlyph);
    B.SetMaxButtonSizeState(bsLabel);
    EXPECT_EQ(B.ButtonSizeState(), bsLabel) << "a new maximum is taken at once";
    B.SetMinButtonSizeState(bsGlyph);
    EXPECT_EQ(B.ButtonSizeState(), bsLabel) << "not smaller than the minimum";
    B.SetButtonSizeState(bsGlyph);
    // The current state, bsGlyph, is now below the new minimum, so the button moves up to bsLabel
    // without a separate call.
    B.SetMinButtonSizeState(bsLabel);
    EXPECT_EQ(B.ButtonSizeState(), bsLabel) << "raised to the new minimum";
    EXPECT_EQ(B.MinButtonSizeState(), bsLabel);
}

TEST(StyGlowButton, WideCaptionStandsInForAnEmptyCaptionAndTheSizeCallbackHasTheLastWord) {
    TGlowForm F;
    TTestGlowButton& B = *F.A;
    B.SetAutoSize(true);
    // The width with no caption at all, measured with AutoSize on, is the base for the comparison
    // below.
    const int Bare = B.Width();
    B.SetWideCaption("Send and Receive");
    EXPECT_EQ(B.PaintInputs(bsLarge).Caption, "Send and Receive");
    const int Wide = B.Width();
    EXPECT_GT(Wide, Bare + 20) << "re-measured for the wide caption";
    B.SetCaption("Go");
    EXPECT_EQ(B.PaintInputs(bsLarge).Caption, "Go") << "the caption wins when it is set";

    std::vector<TSize> Asked;
    // The callback receives the measured size by reference and may change it; what it leaves in W
    // and H becomes the size of the button.
    B.InternalSize = [&](TObject* Sender, int& W, int& H) {
        EXPECT_EQ(Sender, &B);
        Asked.push_back({W, H});
        W = 77;
        H += 3;
    };
    // Clearing the caption brings the wide caption back and causes a new measurement. The callback
    // is therefore handed the earlier width, Wide, before it replaces it with 77.
    B.SetCaption("");
    // An ASSERT, because the lines below call back(), which must not be used on an empty vector.
    ASSERT_FALSE(Asked.empty());
    EXPECT_EQ(Asked.back().cx, Wide) << "the measured size";
    EXPECT_EQ(B.Width(), 77);
    EXPECT_EQ(B.Height(), Asked.back().cy + 3);
}
