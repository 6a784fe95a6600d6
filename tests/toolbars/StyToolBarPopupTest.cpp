// The toolbar's popup menu window: layout of its items, painting in the menu styler's colours,
// hover and sub-menus, where sub-menus open on the screen, closing after deactivation; and the
// "Add or Remove Buttons" entry whose popup shows or hides the toolbar's controls.
#include "ToolBarFillSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyGlowButton.h"
#include "styled/StyMenus.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControlSelector.h"
#include "toolbars/StyToolBarPopup.h"
#include "ui/Form.h"

#include <string>
#include <vector>

namespace {

// Each part gets a colour of its own, different also from the frame grey and the panel colour the
// paint test expects, so a single pixel tells which part was drawn there.
constexpr TColor IconColour = 0x0000C000, HotColour = 0x00C00000, HotItemBorder = 0x000000C0;
constexpr TColor CheckColour = 0x00C0C000, CheckFrame = 0x00004080;

// Packs client coordinates as mouse messages carry them, X in the low word and Y in the high word:
// Point(10, 27) is 0x001B000A.
LPARAM Point(int X, int Y) { return MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)); }

// Drives a popup window without a toolbar behind it. Tests build the item tree with Add, lay it
// out and show it with ShowAt, then send messages to the panel and look at its state or its
// pixels. The objects are handed an owner when they are created, so no test deletes them.
class PopupTest : public DockTest {
protected:
    TForm* Host = nullptr;
    TStyMenuStyler* Styler = nullptr;
    TATBPopupWindow* W = nullptr;

    // CreateRootItem has to run before the first Add, which hangs items under the root by default.
    // The ColorTo values are clNone, so the paint test can compare against the plain start colour
    // instead of a shade of a gradient.
    void SetUp() override {
        Host = new TForm(Root.get());
        Host->SetBounds(0, 0, 200, 100);
        Host->Show();
        Styler = new TStyMenuStyler(Root.get());
        Styler->IconBar()->SetColor(IconColour);
        Styler->IconBar()->SetColorTo(clNone);
        Styler->IconBar()->SetCheckColor(CheckColour);
        Styler->IconBar()->SetCheckColorTo(clNone);
        Styler->IconBar()->SetCheckBorder(CheckFrame);
        Styler->SelectedItem()->SetColor(HotColour);
        Styler->SelectedItem()->SetColorTo(clNone);
        Styler->SelectedItem()->SetBorderColor(HotItemBorder);
        W = new TATBPopupWindow(Host);
        W->Configure(nullptr, nullptr, nullptr);
        W->CreateRootItem();
        W->PopupPanel()->SetMenuStyler(Styler);
    }
    // Appends to the given item, or to the root when there is none. Returning the new item lets
    // calls nest: Add("x", Add(Long)) makes a top-level item with one sub-item.
    TATBMenuItem* Add(const std::string& Caption, TATBMenuItem* Under = nullptr) {
        TATBMenuItem* It = (Under ? Under : W->RootMenuItem())->AddItem();
        It->Caption = Caption;
        return It;
    }
    TATBPopupPanel* Panel() const { return W->PopupPanel(); }
    // The order matters: ArrangeItems computes the item rectangles and the panel's size,
    // UpdateSize brings the window to that size, and SetBounds then moves the window without
    // changing it. Tests that hit items by coordinates need the rectangles from this step.
    void ShowAt(int X, int Y) {
        Panel()->ArrangeItems();
        W->UpdateSize();
        W->SetBounds(X, Y, W->Width(), W->Height());
        W->Show();
    }
    // Hands the message straight to the control, so the real cursor plays no part. Keys carries
    // the buttons held during the move.
    void Move(TWinControl* C, int X, int Y, WPARAM Keys = 0) { C->Perform(WM_MOUSEMOVE, Keys, Point(X, Y)); }
    // Repaints first so that the surface shows the current state, then copies just the panel's
    // area. Pixel coordinates in the image are therefore the panel's client coordinates, the same
    // ones the item rectangles use.
    QImage Painted() {
        Panel()->Repaint();
        return GetWindowSurface(Panel()->Handle())->copy(0, 0, Panel()->Width(), Panel()->Height());
    }
};

// Items are 24 high with 2 between them and 2 at the top: 2 to 26, 28 to 52 and 54 to 78, and the
// last gap brings the height to 80. Across, they run from 2 to 72 in a panel 74 wide.
TEST_F(PopupTest, ShortItemsTakeTheMinimumWidthAndStackTwentySixApart) {
    for (const char* C : {"a", "b", "c"}) Add(C);
    ShowAt(100, 100);
    EXPECT_EQ(Panel()->Width(), 74);
    EXPECT_EQ(Panel()->Height(), 2 + 26 * 3);
    EXPECT_EQ(W->Width(), 74);
    EXPECT_EQ(W->Height(), 80);
    EXPECT_EQ(W->RootMenuItem()->GetItem(1)->Rect, TRect(2, 28, 72, 52));
    EXPECT_EQ(Panel()->ItemAt(10, 27), -1);  // the gap
    // The top edge belongs to the item while the right edge does not: y = 28 hits item 1, x = 72
    // misses.
    EXPECT_EQ(Panel()->ItemAt(10, 28), 1);
    EXPECT_EQ(Panel()->ItemAt(72, 30), -1);
}

// The extra width adds up over the items instead of being taken once for the widest: two equal
// captions with sub-items give 2 * 30 = 60, not 30.
TEST_F(PopupTest, EachItemWithSubItemsAddsThirty) {
    const std::string Long = "A rather long caption";
    Add(Long);
    Panel()->ArrangeItems();
    const int Plain = Panel()->Width();
    // The caption has to be wider than the minimum on its own. Otherwise the minimum of 74 would
    // swallow part of the increase and the difference would not come out as 60.
    ASSERT_GT(Plain, 74);
    W->RootMenuItem()->ClearItems();
    Add("x", Add(Long));
    Add("y", Add(Long));
    Panel()->ArrangeItems();
    EXPECT_EQ(Panel()->Width(), Plain + 60);
}

TEST_F(PopupTest, ImageColumnComesWithAControlThatShowsAnImageAndStays) {
    const std::string Caption = "A caption of some length";
    Add(Caption);
    Panel()->ArrangeItems();
    const int Plain = Panel()->Width();
    ASSERT_GT(Plain, 74);
    ASSERT_FALSE(Panel()->HasImages());
    auto* Glow = new TStyGlowButton(Root.get());
    // Image index 0 already counts as showing an image, and no image list is set here.
    Glow->SetImageIndex(0);
    Add(Caption)->Control = Glow;
    Panel()->ArrangeItems();
    EXPECT_TRUE(Panel()->HasImages());
    EXPECT_EQ(Panel()->Width(), Plain + 20);
    W->RootMenuItem()->ClearItems();
    // No item with an image is left now, yet the column and its 20 pixels remain. Working the flag
    // out afresh on each arrange would break this.
    Add(Caption);
    Panel()->ArrangeItems();
    EXPECT_TRUE(Panel()->HasImages());
    EXPECT_EQ(Panel()->Width(), Plain + 20);
}

TEST_F(PopupTest, PaintsIconBarHotItemAndCheckInTheStylersColours) {
    TATBMenuItem* Checked = Add("checked");
    Checked->ShowCheck = true;
    Checked->Checked = true;
    Add("plain");
    ShowAt(100, 100);
    // Item 1 is made hot so that item 0, which has the check, stays at rest. One picture then
    // covers both looks: item 0 spans y 2 to 26 and item 1 spans 28 to 52.
    Panel()->SetHot(1);
    const QImage I = Painted();
    EXPECT_EQ(At(I, 0, 0), 0x00808080u);              // frame
    EXPECT_EQ(At(I, 10, 27), IconColour);             // the icon column runs through the gaps
    EXPECT_EQ(At(I, 50, 27), 0x00F7F8F9u);            // panel beside it
    EXPECT_EQ(At(I, 2, 28), HotItemBorder);               // hot item's frame
    EXPECT_EQ(At(I, 60, 30), HotColour);              // and its fill
    EXPECT_EQ(At(I, 60, 10), 0x00F7F8F9u);            // an item at rest is not filled
    // The check box (3, 3) - (24, 25): framed, filled where the mark does not reach.
    EXPECT_EQ(At(I, 3, 3), CheckFrame);
    // The right and bottom edges are exclusive, so the last framed pixel of a box ending at (24,
    // 25) is (23, 24).
    EXPECT_EQ(At(I, 23, 24), CheckFrame);
    EXPECT_EQ(At(I, 4, 4), CheckColour);
}

// With items at y 2 to 26 and 28 to 52, the moves to y = 10, 27 and 30 reach item 0, the gap and
// item 1 in turn.
TEST_F(PopupTest, HoverHighlightsAndOpensTheSubMenuBesideTheItem) {
    Add("plain");
    TATBMenuItem* Parent = Add("more");
    Add("one", Parent);
    Add("two", Parent);
    ShowAt(100, 100);
    Move(Panel(), 10, 10, MK_LBUTTON);  // dragging with the left button: nothing
    EXPECT_EQ(Panel()->HotIndex(), -1);
    Move(Panel(), 10, 10);
    EXPECT_EQ(Panel()->HotIndex(), 0);
    Move(Panel(), 10, 27);  // the gap keeps the highlight
    EXPECT_EQ(Panel()->HotIndex(), 0);
    Move(Panel(), 10, 30);
    EXPECT_EQ(Panel()->HotIndex(), 1);
    TATBPopupWindow* Sub = Panel()->SubMenuWindow();
    ASSERT_NE(Sub, nullptr);
    ASSERT_TRUE(Sub->Visible());
    // An open sub-menu switches off the parent's hiding on deactivation, and closing it switches
    // this on again, as checked further down. Without the second half the parent would stay on
    // screen when the user goes elsewhere.
    EXPECT_FALSE(W->HideOnDeActivate);
    // The sub-menu starts 2 pixels past the item's right edge, level with the item's top. With
    // items ending at 72 this is x = 74, where the panel itself ends.
    const TPoint Expected = Panel()->ClientToScreen(TPoint(Parent->Rect.Right + 2, Parent->Rect.Top));
    EXPECT_EQ(Sub->Left(), Expected.X);
    EXPECT_EQ(Sub->Top(), Expected.Y);
    // The sub-menu shows the parent item itself as its root, not a copy, so both windows work on
    // one item tree.
    EXPECT_EQ(Sub->PopupPanel()->RootMenuItem(), Parent);
    // Leaving towards the sub-menu keeps the item highlighted; another item closes it.
    Panel()->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(Panel()->HotIndex(), 1);
    Move(Panel(), 10, 10);
    EXPECT_FALSE(Sub->Visible());
    EXPECT_TRUE(W->HideOnDeActivate);
    // With no sub-menu open, leaving the panel does clear the highlight.
    Panel()->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(Panel()->HotIndex(), -1);
}

// The window starts 80 from the right edge and is at least 74 wide, so at most 6 pixels remain
// beside it. Six entries need 2 + 26 * 6 = 158 pixels of height where 40 are left. The sub-menu
// must therefore give way in both directions.
TEST_F(PopupTest, SubMenuNearTheWorkAreasEdgesOpensLeftAndLifted) {
    const TRect Area = NearestWorkArea(TPoint(0, 0));
    TATBMenuItem* Parent = Add("more");
    for (int I = 0; I < 6; ++I) Add("entry", Parent);
    ShowAt(Area.Right - 80, Area.Bottom - 40);
    Move(Panel(), 10, 10);
    TATBPopupWindow* Sub = Panel()->SubMenuWindow();
    ASSERT_TRUE(Sub && Sub->Visible());
    EXPECT_EQ(Sub->Left() + Sub->Width(), Panel()->ClientToScreen(TPoint(Parent->Rect.Left, 0)).X);
    // The lifted window stops 2 pixels short of the work area's bottom, so a height of 158 puts
    // its top at Area.Bottom - 160.
    EXPECT_EQ(Sub->Top() + Sub->Height() + 2, Area.Bottom);
}

TEST_F(PopupTest, DeactivationHidesTheWindowOneTickLaterAndSaysSo) {
    Add("a");
    ShowAt(100, 100);
    // The clock is in place before the deactivation message, so the test itself decides when the
    // delayed hiding runs.
    TManualTime Clock;
    int Dismissed = 0;
    W->OnDeActivateHide = [&](TObject* S) {
        EXPECT_EQ(S, W);
        ++Dismissed;
    };
    W->Perform(WM_ACTIVATE, WA_INACTIVE);
    // Hiding inside the message would fail here; the window goes away when the clock moves on.
    EXPECT_TRUE(W->Visible());
    Clock.Advance(1);
    EXPECT_FALSE(W->Visible());
    EXPECT_EQ(Dismissed, 1);
}

TEST_F(PopupTest, DismissingASubMenuClimbsToTheFirstLevel) {
    TATBMenuItem* Parent = Add("more");
    Add("one", Parent);
    ShowAt(100, 100);
    int Dismissed = 0;
    W->OnDeActivateHide = [&](TObject*) { ++Dismissed; };
    Move(Panel(), 10, 10);
    TATBPopupWindow* Sub = Panel()->SubMenuWindow();
    ASSERT_TRUE(Sub && Sub->Visible());
    TManualTime Clock;
    // The message goes to the sub-menu, yet both windows close and the handler set on the first
    // level runs once, not once per window.
    Sub->Perform(WM_ACTIVATE, WA_INACTIVE);
    Clock.Advance(1);
    EXPECT_FALSE(Sub->Visible());
    EXPECT_FALSE(W->Visible());
    EXPECT_EQ(Dismissed, 1);
}

// ---- "Add or Remove Buttons" ----

class AddRemoveTest : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    std::vector<TStyToolBarButton*> Buttons;

    // Leaves each test with a docked toolbar of two buttons and a separator, and with its option
    // window already open. AutoOptionMenu is switched on before that window is shown, because the
    // tests work on the selector panel it brings.
    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(40, 40, 400, 120);
        TStyDockPanel* Panel = MakePanel(daTop, 400);
        Panel->SetParent(Form);
        Bar = new TStyToolBar(Root.get());
        Bar->SetCaption("Standard");
        for (const char* Caption : {"New", "Open"}) {
            auto* B = new TStyToolBarButton(Root.get());
            B->SetCaption(Caption);
            B->SetBounds(200, 1, 20, 22);
            B->SetParent(Bar);
            Buttons.push_back(B);
        }
        (new TStyToolBarSeparator(Root.get()))->SetParent(Bar);
        Bar->SetAutoOptionMenu(true);
        Bar->SetParent(Panel);
        Form->Show();
        Bar->ShowOptionWindow(0, 0, false);
    }
    TControlSelectorPanel* Selector() const {
        // The cast is not checked at run time. It relies on SetUp having switched the automatic
        // option menu on.
        return static_cast<TControlSelectorPanel*>(Bar->OptionWindow()->OptionsPanel());
    }
    void Move(TWinControl* C, int X, int Y, WPARAM Keys = 0) { C->Perform(WM_MOUSEMOVE, Keys, Point(X, Y)); }
    // Reads the entry's rectangle at each call and aims 5 pixels inside its top left corner, so a
    // changed layout does not make it miss.
    void HoverEntry(WPARAM Keys = 0) {
        const TRect R = Selector()->AddRemoveItem().Rect;
        Move(Selector(), R.Left + 5, R.Top + 5, Keys);
    }
};

TEST_F(AddRemoveTest, HoldingTheLeftButtonOpensNothing) {
    HoverEntry(MK_LBUTTON);
    EXPECT_FALSE(Selector()->AddRemoveHot());
    EXPECT_EQ(Selector()->AddRemovePopup(), nullptr);
    // The same spot without the button does open the popup, which shows that the first move was
    // ignored for the button and not because it missed the entry.
    HoverEntry();
    EXPECT_TRUE(Selector()->AddRemovePopup()->Visible());
}

TEST_F(AddRemoveTest, PopupListsTheToolBarsControlsWithChecks) {
    HoverEntry();
    EXPECT_TRUE(Selector()->AddRemoveHot());
    EXPECT_TRUE(Selector()->AddRemoveDown());
    TATBPopupWindow* Popup = Selector()->AddRemovePopup();
    ASSERT_TRUE(Popup && Popup->Visible());
    EXPECT_FALSE(Bar->OptionWindow()->HideOnDeActivate);
    const TRect& R = Selector()->AddRemoveItem().Rect;
    // This popup starts exactly at the entry's right edge, without the 2 pixels that sub-menus
    // add.
    const TPoint Corner = Selector()->ClientToScreen(TPoint(R.Right, R.Top));
    EXPECT_EQ(Popup->Left(), Corner.X);
    EXPECT_EQ(Popup->Top(), Corner.Y);
    TATBMenuItem* Root = Popup->RootMenuItem();
    // The tree has two levels: one item with the toolbar's caption, and below it the controls.
    ASSERT_EQ(Root->Count(), 1);
    EXPECT_EQ(Root->GetItem(0)->Caption, "Standard");
    TATBMenuItem* Top = Root->GetItem(0);
    ASSERT_EQ(Top->Count(), 2);  // the separator is not listed
    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(Top->GetItem(I)->Control, Buttons[I]);
        EXPECT_EQ(Top->GetItem(I)->Caption, Buttons[I]->Caption());
        EXPECT_TRUE(Top->GetItem(I)->ShowCheck);
        EXPECT_TRUE(Top->GetItem(I)->Checked);
    }
    // Leaving the panel towards the popup keeps the entry pressed.
    Selector()->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(Selector()->AddRemoveHot());
    EXPECT_TRUE(Selector()->AddRemoveDown());
}

TEST_F(AddRemoveTest, ClickingAnEntryTogglesItsButton) {
    HoverEntry();
    TATBPopupPanel* First = Selector()->AddRemovePopup()->PopupPanel();
    Move(First, 10, 10);
    ASSERT_NE(First->SubMenuWindow(), nullptr);
    TATBPopupPanel* Sub = First->SubMenuWindow()->PopupPanel();
    // Entry 1 is "Open" and stands for Buttons[1].
    TATBMenuItem* Entry = Sub->RootMenuItem()->GetItem(1);
    // 30 pixels in lies to the right of the check box, so a click anywhere along the entry's text
    // is enough.
    const TPoint P(Entry->Rect.Left + 30, Entry->Rect.Top + 5);
    // No button-down message comes first: the release alone toggles the entry.
    Sub->Perform(WM_LBUTTONUP, 0, Point(P.X, P.Y));
    EXPECT_FALSE(Buttons[1]->Visible());
    EXPECT_FALSE(Entry->Checked);
    EXPECT_TRUE(First->SubMenuWindow()->Visible());  // the popup stays open
    Sub->Perform(WM_RBUTTONUP, 0, Point(P.X, P.Y));  // any button
    EXPECT_TRUE(Buttons[1]->Visible());
    EXPECT_TRUE(Entry->Checked);
}

// Deactivating the popup also takes down the option window below it. Its HideOnDeActivate must
// come back on and the entry must be released, or the next opening would start from the state left
// here.
TEST_F(AddRemoveTest, DismissedPopupClosesTheDropDown) {
    HoverEntry();
    TATBPopupWindow* Popup = Selector()->AddRemovePopup();
    TManualTime Clock;
    Popup->Perform(WM_ACTIVATE, WA_INACTIVE);
    Clock.Advance(1);
    EXPECT_FALSE(Popup->Visible());
    EXPECT_FALSE(Bar->OptionWindow()->Visible());
    EXPECT_TRUE(Bar->OptionWindow()->HideOnDeActivate);
    EXPECT_FALSE(Selector()->AddRemoveDown());
}

}  // namespace
