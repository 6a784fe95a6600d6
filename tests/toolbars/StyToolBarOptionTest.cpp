// The option drop-down: the hidden controls of a narrow docked toolbar move into it and come
// back when the toolbar widens; its panel's layout and entries, where it opens on the screen,
// its hiding after the user activates another window, and the panel's face.
#include "RecordingMenu.h"
#include "ToolBarFillSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/WindowSurface.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarControlSelector.h"
#include "toolbars/StyToolBarOption.h"
#include "ui/Form.h"
#include "ui/Menus.h"

#include <functional>
#include <vector>

namespace {

// Each test calls Fill, which docks the bar, then usually narrows it to push controls out and
// opens the drop-down. The bar is built with Root as its owner, so the tests never delete it.
class OptionTest : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyDockPanel* Panel = nullptr;
    TStyToolBar* Bar = nullptr;

    // Bar gets no parent here. Fill docks it after its controls are in, so a test that skips Fill
    // works on an undocked bar.
    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(40, 40, 600, 200);
        Panel = MakePanel(daTop, 600);
        Panel->SetParent(Form);
        Bar = new TStyToolBar(Root.get());
        Form->Show();
    }
    // Plain controls of the given lengths (0: a separator), docked.
    std::vector<TControl*> Fill(const std::vector<int>& Lengths) {
        auto Made = FillToolBar(Root.get(), Bar, Lengths);
        Bar->SetParent(Panel);
        return Made;
    }
    void SetLength(int L) { SetToolBarLength(Bar, L); }
    // The cast is unchecked, so it holds only while the option window's panel really is a
    // TControlSelectorPanel. The tests call this after ShowOptionWindow.
    TControlSelectorPanel* Selector() const {
        return static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
    }
    // Where the drop-down opens under a docked toolbar, on the screen.
    TPoint UnderIndicator() const {
        return Panel->ClientToScreen(TPoint(Bar->Left() + Bar->Width() - 12, Bar->Top() + Bar->Height() + 1));
    }
};

TEST_F(OptionTest, HiddenControlShowsInTheDropDownAndReturnsWhenTheToolBarWidens) {
    auto C = Fill({20, 20, 20, 20, 20});
    // The controls start at 9, so the fifth would stand at 9 + 4 * 20 = 89 and end at 109. It fits
    // at a length of 123 but not at 113.
    SetLength(113);
    ASSERT_TRUE(Bar->IsHiddenControl(C[4]));
    // The zeros do not place the window: with false as the last argument it opens under the
    // indicator, as the position checks below show.
    Bar->ShowOptionWindow(0, 0, false);
    TOptionSelectorWindow* W = Bar->OptionWindow();
    ASSERT_TRUE(W->Visible());
    // The control itself is moved, not copied: its parent is the drop-down's panel while that is
    // open, and its position counts from the panel's 3-pixel margin.
    EXPECT_EQ(C[4]->Parent(), Selector());
    ASSERT_EQ(Selector()->ShownControlCount(), 1);
    EXPECT_EQ(Selector()->ShownControl(0), C[4]);
    EXPECT_EQ(C[4]->Left(), 3);
    EXPECT_EQ(C[4]->Top(), 3);
    const TPoint At = UnderIndicator();
    EXPECT_EQ(W->Left(), At.X);
    EXPECT_EQ(W->Top(), At.Y);
    EXPECT_EQ(W->Width(), Selector()->Width());
    EXPECT_EQ(W->Height(), Selector()->Height());

    Bar->HideOptionWindow();
    EXPECT_FALSE(W->Visible());
    EXPECT_TRUE(Bar->IsHiddenControl(C[4]));  // still no room
    // Closing the drop-down does not unhide the control; the new length does, by making room for
    // it.
    SetLength(123);
    EXPECT_FALSE(Bar->IsHiddenControl(C[4]));
    EXPECT_EQ(C[4]->Parent(), Bar);
    EXPECT_EQ(C[4]->Left(), 89);
    EXPECT_EQ(C[4]->Top(), 2);
}

TEST_F(OptionTest, ControlFreedWhileInTheDropDownIsForgotten) {
    // Owned apart from the toolbar, so that its owner's notifications do not reach the toolbar.
    TComponent Elsewhere(nullptr);
    FillToolBar(&Elsewhere, Bar, {20, 20, 20, 20});
    auto* Last = new TBox(&Elsewhere);
    // The large Left puts this box after the four others, so it is the one left out at 113.
    Last->SetBounds(500, 1, 20, 22);
    Last->SetParent(Bar);
    Bar->SetParent(Panel);
    SetLength(113);
    Bar->ShowOptionWindow(0, 0, false);
    ASSERT_EQ(Last->Parent(), Selector());
    // Freed while its parent is the drop-down's panel, so both the toolbar's lists and the panel's
    // list have to drop it. The counts below check each.
    Last->Free();
    EXPECT_EQ(Bar->ToolBarControlCount(), 4);
    EXPECT_EQ(Bar->HiddenControlCount(), 0);
    EXPECT_EQ(Selector()->ShownControlCount(), 0);
    Bar->HideOptionWindow();
    // Laying out and opening once more shows that nothing still refers to the freed box. With no
    // hidden control and no entry, the window stays closed.
    SetLength(123);
    Bar->ShowOptionWindow(0, 0, false);
    EXPECT_FALSE(Bar->OptionWindow()->Visible());
}

TEST_F(OptionTest, ClickingAHiddenButtonInTheDropDownBringsItBackAndHidesAnother) {
    auto C = Fill({20, 20, 20, 20});
    auto* Button = new TStyToolBarButton(Root.get());
    Button->SetBounds(500, 1, 20, 22);
    Button->SetParent(Bar);
    int Clicks = 0;
    Button->OnClick = [&](TObject*) { ++Clicks; };
    Form->SetClientWidth(Bar->Width() + 1);  // the row leaves the toolbar 5 pixels short
    // The rest depends on this width: it is what leaves the button, placed last, without room.
    ASSERT_EQ(Bar->Width(), 113);
    ASSERT_TRUE(Bar->IsHiddenControl(Button));
    Bar->ShowOptionWindow(0, 0, false);
    ASSERT_EQ(Button->Parent(), Selector());
    // The click does three things: it runs the handler, closes the drop-down and gives the button
    // a place on the bar. As the bar stays 113 wide, C[3] has to give way.
    Button->Click();
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Bar->OptionWindow()->Visible());
    EXPECT_EQ(Button->Parent(), Bar);
    EXPECT_FALSE(Bar->IsHiddenControl(Button));
    EXPECT_TRUE(Bar->IsHiddenControl(C[3]));
    EXPECT_EQ(Bar->Width(), 113);
    // Right after the three 20-pixel controls that remain, in the place C[3] had.
    EXPECT_EQ(Button->Left(), 9 + 60);
}

TEST_F(OptionTest, DropDownListsHiddenControlsInRowsAboveTheEntry) {
    auto C = Fill({20, 0, 20, 20});  // First | Second Third
    Bar->SetAutoOptionMenu(true);
    SetLength(63);
    // The separator is hidden along with the two controls behind it, yet the panel lists only the
    // two.
    ASSERT_EQ(Bar->HiddenControlCount(), 3);
    Bar->ShowOptionWindow(0, 0, false);
    TControlSelectorPanel* S = Selector();
    // No separator before the first listed control.
    ASSERT_EQ(S->ShownControlCount(), 2);
    EXPECT_EQ(S->ShownControl(0), C[2]);
    EXPECT_EQ(S->ShownControl(1), C[3]);
    // The two controls need just 40 pixels, so the entry decides the panel's width. Its width is
    // read back, with only a lower bound of 130 checked, and the 3-pixel margins make up the added
    // 6.
    const int Content = S->AddRemoveItem().Width;
    EXPECT_GE(Content, 130);
    EXPECT_EQ(S->Width(), Content + 6);
    EXPECT_EQ(C[2]->Left(), 3);
    EXPECT_EQ(C[3]->Left(), 23);
    EXPECT_EQ(C[3]->Top(), 3);
    // Top margin, one row of controls, the gap with the line, one entry, bottom margin: 56 in all.
    // The entry therefore starts at 3 + 22 + 8 = 33.
    EXPECT_EQ(S->Height(), 3 + 22 + 8 + 20 + 3);
    EXPECT_EQ(S->AddRemoveItem().Rect, TRect(3, 33, S->Width() - 3, 53));
    // No option menu is set, so the "Options" entry is absent and its rectangle stays empty.
    EXPECT_EQ(S->OptionsItem().Rect, TRect());
}

TEST_F(OptionTest, ControlsWiderThanTheRowSpaceStartNewRows) {
    Fill({20, 90, 90, 140});
    SetLength(60);
    Bar->ShowOptionWindow(0, 0, false);
    TControlSelectorPanel* S = Selector();
    ASSERT_EQ(S->ShownControlCount(), 3);
    // 140 wide content: the two 90s need two rows, the 140 stands in a third.
    EXPECT_EQ(S->Width(), 146);
    // Rows are 22 apart, the height of a control: 3, 25, 47. Two 90s side by side would need 180
    // of the 140 pixels.
    EXPECT_EQ(S->ShownControl(0)->Top(), 3);
    EXPECT_EQ(S->ShownControl(1)->Top(), 25);
    EXPECT_EQ(S->ShownControl(2)->Top(), 47);
    EXPECT_EQ(S->ShownControl(2)->Left(), 3);
}

TEST_F(OptionTest, EntriesWithoutControls) {
    Fill({20});
    auto* Menu = new TPopupMenu(Root.get());
    Bar->SetOptionMenu(Menu);
    Bar->SetAutoOptionMenu(true);
    Bar->ShowOptionWindow(0, 0, false);
    ASSERT_TRUE(Bar->OptionWindow()->Visible());
    TControlSelectorPanel* S = Selector();
    // Two entries of 20 and two margins of 3. Without controls above them the 8-pixel gap is left
    // out, so "Options" starts right at the margin.
    EXPECT_EQ(S->Height(), 46);
    EXPECT_EQ(S->OptionsItem().Rect, TRect(3, 3, S->Width() - 3, 23));
    EXPECT_EQ(S->AddRemoveItem().Rect, TRect(3, 23, S->Width() - 3, 43));
}

// With no hidden control, option menu or automatic entry, the call leaves the window invisible
// instead of showing an empty panel.
TEST_F(OptionTest, NothingToShowOpensNothing) {
    Fill({20, 20});
    Bar->ShowOptionWindow(0, 0, false);
    EXPECT_FALSE(Bar->OptionWindow()->Visible());
}

TEST_F(OptionTest, DropDownStaysOnTheNearestScreensWorkArea) {
    const TRect Area = NearestWorkArea(TPoint(0, 0));
    Form->SetBounds(Area.Right - 150, Area.Bottom - 40, 150, 38);
    Fill({20});
    Bar->SetAutoOptionMenu(true);
    Bar->ShowOptionWindow(0, 0, false);
    TOptionSelectorWindow* W = Bar->OptionWindow();
    ASSERT_TRUE(W->Visible());
    // Makes sure the unadjusted position really would run over the bottom; otherwise the checks
    // below would prove nothing.
    ASSERT_GT(UnderIndicator().Y + W->Height() + 2, Area.Bottom);
    EXPECT_EQ(W->Left(), Area.Right - W->Width());
    // The window keeps 2 pixels off the bottom edge: with a bottom of 1000 and a height of 30, its
    // top would be 968. On the right it sits flush.
    EXPECT_EQ(W->Top() + W->Height() + 2, Area.Bottom);
}

TEST_F(OptionTest, OptionClickReportsTheIndicatorPoint) {
    Fill({20});
    TPoint Client, Screen;
    // The first point is in the dock panel's coordinates, as it includes the bar's own Left and
    // Top; the second is the same point on the screen. The event comes even when no window opens.
    Bar->OnOptionClick = [&](TObject*, TPoint C, TPoint S) {
        Client = C;
        Screen = S;
    };
    Bar->OptionIndicatorClick();
    EXPECT_EQ(Client, TPoint(Bar->Left() + Bar->Width() - 12, Bar->Top() + Bar->Height() + 1));
    EXPECT_EQ(Screen, UnderIndicator());
    EXPECT_FALSE(Bar->OptionWindow()->Visible());  // nothing to show
}

TEST_F(OptionTest, OptionIndicatorHasItsOwnHint) {
    Fill({20});
    Bar->SetHint("Standard");
    Bar->HintOptionButton = "Add or remove buttons";
    // HintStr starts as the bar's ordinary hint, and the message handler may replace it. Perform
    // returns after the handler has run, so the local Info can be passed by address and read back.
    auto Hint = [&](int X) {
        THintInfo Info;
        Info.HintControl = Bar;
        Info.CursorPos = TPoint(X, 10);
        Info.HintStr = Bar->Hint();
        Bar->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
        return Info.HintStr;
    };
    EXPECT_EQ(Hint(Bar->Width() - 5), "Add or remove buttons");
    EXPECT_EQ(Hint(15), "Standard");
    // Without the indicator the same point near the right end gives the bar's ordinary hint again.
    Bar->SetShowOptionIndicator(false);
    EXPECT_EQ(Hint(Bar->Width() - 5), "Standard");
}

// ---- The entries ----

class EntryTest : public OptionTest {
protected:
    TRecordingMenu* Menu = nullptr;

    // The menu and the automatic entry are set before the drop-down opens, so both entries are
    // there from the start. Every test begins with the window open and three controls hidden.
    void SetUp() override {
        OptionTest::SetUp();
        Fill({20, 0, 20, 20});
        Menu = new TRecordingMenu(Root.get());
        Bar->SetOptionMenu(Menu);
        Bar->SetAutoOptionMenu(true);
        SetLength(63);
        Bar->ShowOptionWindow(0, 0, false);
    }
    // Repaints first, so that the surface shows the current state, then copies it; a picture taken
    // earlier does not change with later painting.
    QImage Painted() {
        Selector()->Repaint();
        return GetWindowSurface(Selector()->Handle())->copy(0, 0, Selector()->Width(), Selector()->Height());
    }
    // Sends the move straight to the panel, 5 pixels inside the entry's corner, so whatever the
    // hover sets off has happened when this returns.
    void Hover(const TRect& R) {
        Selector()->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(R.Left + 5), static_cast<WORD>(R.Top + 5)));
    }
};

TEST_F(EntryTest, EntriesSitUnderAGreyLineWithTheirArrows) {
    TControlSelectorPanel* S = Selector();
    const TRect O = S->OptionsItem().Rect, A = S->AddRemoveItem().Rect;
    EXPECT_EQ(O.Top, 3 + 22 + 8);  // the gap above "Options"
    EXPECT_EQ(A.Top, O.Bottom);
    const QImage I = Painted();
    // The line runs at 33 - 4 = 29, midway in the gap between the controls' end at 25 and the
    // entries, and reaches to within a pixel of both sides.
    for (int X : {1, S->Width() / 2, S->Width() - 2}) EXPECT_EQ(At(I, X, O.Top - 4), 0x00808080u) << X;
    // At rest nothing is filled.
    EXPECT_EQ(At(I, O.Left + 2, O.Top + 2), 0x00F7F8F9u);
    EXPECT_EQ(At(I, A.Left + 2, A.Top + 2), 0x00F7F8F9u);
    // The right-pointing arrow of "Options" and the downward one of "Add or Remove Buttons".
    for (TPoint P : {TPoint(O.Right - 8, O.Top + 7), TPoint(O.Right - 8, O.Top + 11), TPoint(O.Right - 6, O.Top + 9)})
        EXPECT_EQ(At(I, P.X, P.Y), clBlack) << P.X << "," << P.Y;
    // Only the tip reaches this column, at row 9; one row higher is background. The arrow is 5
    // rows high at its left side and narrows to the right.
    EXPECT_EQ(At(I, O.Right - 6, O.Top + 8), 0x00F7F8F9u);
    for (TPoint P : {TPoint(A.Right - 9, A.Bottom - 10), TPoint(A.Right - 5, A.Bottom - 10), TPoint(A.Right - 7, A.Bottom - 8)})
        EXPECT_EQ(At(I, P.X, P.Y), clBlack) << P.X << "," << P.Y;
    EXPECT_EQ(At(I, A.Right - 4, A.Bottom - 10), 0x00F7F8F9u);
}

TEST_F(EntryTest, HoveredEntryIsDrawnPressedInTheStylersColours) {
    const TRect A = Selector()->AddRemoveItem().Rect;
    Hover(A);
    // Hovering is enough to set the pressed state; no button goes down.
    ASSERT_TRUE(Selector()->AddRemoveDown());
    const QImage I = Painted();
    EXPECT_EQ(At(I, A.Left, A.Top), clBlack);
    EXPECT_EQ(At(I, A.Right - 1, A.Bottom - 1), clBlack);
    EXPECT_EQ(At(I, A.Left + 2, A.Top + 2), Selector()->ItemColorDown);
    EXPECT_EQ(Selector()->ItemColorDown, Bar->CurrentStyler()->ButtonAppearance()->ColorDown());
}

TEST_F(EntryTest, OptionsEntryOpensTheMenuBesideItAndThenCloses) {
    const TRect O = Selector()->OptionsItem().Rect;
    TOptionSelectorWindow* W = Bar->OptionWindow();
    bool KeptOpen = false;
    // Runs while the menu is up. The drop-down must not hide on losing activation during that
    // time, and the flag is back on afterwards. KeptOpen starts false, so the test also fails if
    // this never runs.
    Menu->During = [&] { KeptOpen = !W->HideOnDeActivate; };
    Hover(O);
    EXPECT_EQ(Menu->Shown, 1);
    EXPECT_EQ(Menu->At, Selector()->ClientToScreen(TPoint(O.Right, O.Top)));
    EXPECT_TRUE(KeptOpen);
    EXPECT_FALSE(Selector()->OptionsHot());
    EXPECT_FALSE(W->Visible());
    EXPECT_TRUE(W->HideOnDeActivate);
}

TEST_F(EntryTest, LeavingTheOptionMenuOverAddOrRemoveKeepsTheDropDown) {
    TManualTime Clock;
    const TRect A = Selector()->AddRemoveItem().Rect;
    // Unlike in the test above, the cursor has moved on to the other entry by the time the menu
    // closes, and so the drop-down stays.
    Menu->During = [&] {
        Clock.SetCursorPos(Selector()->ClientToScreen(TPoint(A.Left + 5, A.Top + 5)));
        Clock.Advance(1);  // the options timer sees the cursor there
    };
    Hover(Selector()->OptionsItem().Rect);
    EXPECT_TRUE(Bar->OptionWindow()->Visible());
}

// ---- The window ----

class OptionWindowTest : public DockTest {
protected:
    TForm* Host = nullptr;
    TOptionSelectorWindow* W = nullptr;
    TOptionSelectorPanel* P = nullptr;

    // Builds the window by hand, without a toolbar. UpdateSize has to come before SetBounds, which
    // passes on the width and height taken from the panel.
    void SetUp() override {
        Host = new TForm(Root.get());
        Host->SetBounds(0, 0, 200, 100);
        Host->Show();
        W = new TOptionSelectorWindow(Host);
        W->SetBorderStyle(bsNone);
        P = new TOptionSelectorPanel(W);
        P->SetParent(W);
        P->SetBounds(0, 0, 40, 30);
        W->SetOptionsPanel(P);
        W->UpdateSize();
        W->SetBounds(100, 120, W->Width(), W->Height());
        W->Show();
    }
    QImage Painted() {
        P->Repaint();
        return GetWindowSurface(P->Handle())->copy(0, 0, P->Width(), P->Height());
    }
};

TEST_F(OptionWindowTest, TakesThePanelsSize) {
    EXPECT_EQ(W->Width(), 40);
    EXPECT_EQ(W->Height(), 30);
    // Without a panel UpdateSize has nothing to measure and keeps the 11 x 12 set by hand.
    W->SetOptionsPanel(nullptr);
    W->SetBounds(100, 120, 11, 12);
    W->UpdateSize();
    EXPECT_EQ(W->Width(), 11);
    EXPECT_EQ(W->Height(), 12);
}

TEST_F(OptionWindowTest, HidesOneTickAfterLosingActivationUnlessTold) {
    TManualTime Clock;
    W->Perform(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(W->Visible());  // never inside the activation message
    Clock.Advance(1);
    EXPECT_FALSE(W->Visible());

    W->Show();
    // With the flag off, the same message leads to no hiding, even after several ticks.
    W->HideOnDeActivate = false;
    W->Perform(WM_ACTIVATE, WA_INACTIVE);
    Clock.Advance(5);
    EXPECT_TRUE(W->Visible());
}

TEST_F(OptionWindowTest, ActivationWhileHiddenChangesNothing) {
    TManualTime Clock;
    W->Hide();
    // A deactivation that arrives while the window is hidden must not leave a pending hide, which
    // would close the window soon after it is shown again.
    W->Perform(WM_ACTIVATE, WA_INACTIVE);
    W->Show();
    Clock.Advance(5);
    EXPECT_TRUE(W->Visible());
}

TEST_F(OptionWindowTest, BottomRightCornerSizes) {
    auto Hit = [&](int X, int Y) {
        // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
        const TPoint S = W->ClientToScreen(TPoint(X, Y));
        return W->Perform(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(S.X), static_cast<WORD>(S.Y)));
    };
    // The grip is the last 9 columns and rows: in the 40 x 30 window (31, 21) is inside, while
    // (30, 21) and (31, 20) are just outside.
    EXPECT_EQ(Hit(W->Width() - 9, W->Height() - 9), HTBOTTOMRIGHT);
    EXPECT_EQ(Hit(W->Width() - 10, W->Height() - 9), HTNOWHERE);
    EXPECT_EQ(Hit(W->Width() - 9, W->Height() - 10), HTNOWHERE);
}

TEST_F(OptionWindowTest, PanelIsPlainColourFramedInGrey) {
    const QImage I = Painted();
    EXPECT_EQ(At(I, 20, 15), 0x00F7F8F9u);
    // The frame is on the outermost pixels, columns 0 and 39 and rows 0 and 29, corners included.
    for (TPoint F : {TPoint(0, 15), TPoint(39, 15), TPoint(20, 0), TPoint(20, 29), TPoint(0, 0), TPoint(39, 29)})
        EXPECT_EQ(At(I, F.X, F.Y), 0x00808080u) << F.X << "," << F.Y;
}

TEST_F(OptionWindowTest, PanelGradientRunsInItsDirection) {
    P->SetColor(0x000000);
    P->SetColorTo(0xFFFFFF);
    P->SetGradientDirection(StyToolBar::gdVertical);
    QImage I = Painted();
    EXPECT_EQ(At(I, 5, 10), At(I, 30, 10));
    // The mask takes one colour channel, which is enough as the gradient runs from black to white.
    // The equal pair above shows that the colour does not change across the direction.
    EXPECT_LT(At(I, 20, 3) & 0xFF, At(I, 20, 26) & 0xFF);
    P->SetGradientDirection(StyToolBar::gdHorizontal);
    I = Painted();
    EXPECT_EQ(At(I, 10, 5), At(I, 10, 25));
    EXPECT_LT(At(I, 3, 15) & 0xFF, At(I, 36, 15) & 0xFF);
}

}  // namespace
