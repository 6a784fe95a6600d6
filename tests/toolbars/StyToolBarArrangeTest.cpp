// Arranging a toolbar's controls: hiding what a docked toolbar has no room for and bringing it
// back, separators following their groups, promotion of used controls, accelerators, and the
// rows of a floating toolbar.
#include "ToolBarFillSupport.h"

#include "platform/win/Messages.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarOption.h"
#include "ui/Form.h"

#include <vector>

namespace {

// A toolbar whose state the tests choose.
class TArrangeToolBar : public TStyToolBar {
public:
    using TStyToolBar::TStyToolBar;
    // Writes the inherited state field directly and only then recomputes the size, because the
    // layout depends on the state. The parent is left as it is, so a test can have the floating
    // layout without a dock panel or a screen position.
    void Float() {
        FToolBarState = tsFloating;
        SetToolBarSize(true);
    }
    // Index 0 is the control that is hidden last. Room is made from the end of this order, and
    // promotion moves a control to the front.
    int ArrangeOrderIndex(TControl* C) const { return FArrangeOrder.IndexOf(C); }
};

// The toolbar starts without a parent, because each test decides whether it is docked, sits on a
// plain form or floats. A docked length is 9 pixels before the first control, the controls
// themselves, and 14 after the last.
class ArrangeTest : public DockTest {
protected:
    TStyDockPanel* Panel = nullptr;
    TArrangeToolBar* Bar = nullptr;

    void SetUp() override {
        Panel = MakePanel(daTop, 600);
        Bar = new TArrangeToolBar(Root.get());
    }
    // A length of 0 adds a separator, which takes 10 pixels.
    std::vector<TControl*> Fill(const std::vector<int>& Lengths) { return FillToolBar(Root.get(), Bar, Lengths); }
    void Dock() { Bar->SetParent(Panel); }
    void SetLength(int L) { SetToolBarLength(Bar, L); }
    // Keeps the toolbar's own order, the control hidden first at the front, so comparing the
    // vectors also checks the order of hiding.
    std::vector<TControl*> Hidden() const {
        std::vector<TControl*> H;
        for (int I = 0; I < Bar->HiddenControlCount(); ++I) H.push_back(Bar->HiddenControl(I));
        return H;
    }
};

TEST_F(ArrangeTest, NarrowingHidesTheLastControlAndWideningByItsLengthBringsItBack) {
    auto C = Fill({20, 20, 20, 20, 20});
    Dock();
    ASSERT_EQ(Bar->Width(), 9 + 100 + 14);
    // 113 - 9 - 14 leaves 90 pixels for 100 pixels of controls; hiding one 20 pixel control brings
    // them to 80.
    SetLength(113);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[4]}));
    EXPECT_EQ(C[4]->Top(), Bar->Height() + 2);  // out of sight below
    EXPECT_EQ(C[4]->Parent(), Bar);
    EXPECT_TRUE(C[4]->Visible());
    // One pixel short: the return of the fifth control needs 9 + 80 + 20 + 14 = 123.
    SetLength(122);
    EXPECT_EQ(Hidden().size(), 1u);
    SetLength(123);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(C[4]->Left(), 89);
    EXPECT_EQ(C[4]->Top(), 2);
}

TEST_F(ArrangeTest, SeparatorGoesWithTheLastControlOfItsGroupAndComesBackWithTheFirst) {
    auto C = Fill({20, 0, 20, 20});  // First | Second Third
    Dock();
    ASSERT_EQ(Bar->Width(), 9 + 70 + 14);
    SetLength(83);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[3]}));
    // 40 pixels remain. First and the separator would fit in 30, but with Second and Third both
    // hidden the separator has no group left to divide off, so it goes too.
    SetLength(63);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[3], C[2], C[1]}));
    // 69 pixels remain: First, separator and Second take 50, and Third would make it 70.
    SetLength(92);  // room for Second and the separator, not yet for Third
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[3]}));
    SetLength(93);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(C[3]->Left(), 9 + 50);
}

TEST_F(ArrangeTest, VerticalToolBarHidesByHeight) {
    TStyDockPanel* Left = MakePanel(daLeft, 200, 600);
    std::vector<TControl*> C;
    for (int I = 0; I < 5; ++I) {
        auto* Box = new TBox(Root.get());
        // The positions rise along both axes, so the boxes have the same order whether they are
        // read by Left or by Top. The length that counts on a vertical toolbar is the height of
        // 20.
        Box->SetBounds(1 + 100 * I, 1 + 100 * I, 22, 20);
        Box->SetParent(Bar);
        C.push_back(Box);
    }
    Bar->SetParent(Left);
    ASSERT_FALSE(Bar->IsHorizontal());
    ASSERT_EQ(Bar->Height(), 9 + 100 + 14);
    // The scope object lives until the lambda returns and so covers the whole height change.
    auto SetHeight = [&](int H) {
        TDockPositioningScope Scope(Bar);
        Bar->SetHeight(H);
    };
    SetHeight(113);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[4]}));
    EXPECT_EQ(C[4]->Left(), Bar->Width() + 2);  // out of sight to the right
    SetHeight(123);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(C[4]->Top(), 89);
}

TEST_F(ArrangeTest, GrowingControlPushesTheLastOneIntoTheRefreshedDropDown) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 200, 100);
    Panel->SetParent(Form);
    auto C = Fill({20, 20, 20});
    Dock();
    // Docked, the toolbar is 9 + 60 + 14 = 83 wide. Growing the first control by 15 needs 98, more
    // than the 6 spare pixels allow, while hiding the last control brings it down to 78.
    Form->SetClientWidth(Bar->Width() + 6);  // the row holds the toolbar as it is, no more
    Form->Show();
    Bar->SetAutoOptionMenu(true);
    // The option window has to be open before the control grows; the test is about a list already
    // on screen taking in the newly hidden control.
    Bar->ShowOptionWindow(0, 0, false);
    ASSERT_TRUE(Bar->OptionWindow()->Visible());
    C[0]->SetWidth(35);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[2]}));
    // With the drop-down open the hidden control moves to its panel, unlike the plain narrowing
    // case, where it stays a child of the toolbar.
    EXPECT_EQ(C[2]->Parent(), Bar->OptionWindow()->OptionsPanel());
}

TEST_F(ArrangeTest, OnlyADockedToolBarHides) {
    auto* Form = new TForm(Root.get());
    Fill({20, 20, 20, 20, 20});
    Bar->SetParent(Form);
    // Docked, a width of 60 would leave 37 pixels, room for just one of the five controls.
    Bar->SetWidth(60);
    EXPECT_TRUE(Hidden().empty());
    Bar->Float();
    // Float recomputes the size, so the narrow width has to be set again for the floating case.
    Bar->SetWidth(60);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(ArrangeTest, FullSizeShowsEverythingAgain) {
    Fill({20, 20, 20, 20, 20});
    Dock();
    SetLength(80);
    // 80 leaves 57 pixels, room for two controls. Without something hidden first, the check after
    // SetFullSize would prove nothing.
    ASSERT_FALSE(Hidden().empty());
    Bar->SetFullSize(true);
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(ArrangeTest, PromotedHiddenControlComesBackAndAnotherMakesRoom) {
    auto C = Fill({20, 20, 20, 20, 20});
    Dock();
    SetLength(113);
    ASSERT_EQ(Hidden(), std::vector<TControl*>({C[4]}));
    // Promotion makes the order C[4], C[0], C[1], C[2], C[3]. There is still room for four, so the
    // one now at the end, C[3], is hidden.
    Bar->PromoteControl(C[4]);
    EXPECT_EQ(Hidden(), std::vector<TControl*>({C[3]}));
    EXPECT_EQ(Bar->ArrangeOrderIndex(C[4]), 0);
    EXPECT_EQ(C[4]->Left(), 69);  // in C[3]'s place: the positions keep the list order
}

TEST_F(ArrangeTest, AutoArrangeOffPutsTheHideOrderBackToPositionOrder) {
    auto C = Fill({20, 20, 20});
    Dock();
    // Everything fits here, so promotion changes only the hide order and no control is hidden or
    // shown.
    Bar->PromoteControl(C[2]);
    ASSERT_EQ(Bar->ArrangeOrderIndex(C[2]), 0);
    Bar->SetAutoArrangeButtons(false);
    EXPECT_EQ(Bar->ArrangeOrderIndex(C[2]), 2);
    Bar->PromoteControl(C[2]);  // no promotion while off
    EXPECT_EQ(Bar->ArrangeOrderIndex(C[2]), 2);
    // Switching it on again does not bring the earlier promotion back; the order stays as the
    // reset left it.
    Bar->SetAutoArrangeButtons(true);
    EXPECT_EQ(Bar->ArrangeOrderIndex(C[2]), 2);
}

TEST_F(ArrangeTest, AcceleratorClicksTheFirstVisibleEnabledButton) {
    auto* Form = new TForm(Root.get());
    Form->SetBounds(0, 0, 300, 80);
    Bar->SetParent(Form);
    int Clicked = 0;
    std::vector<TStyToolBarButton*> B;
    // The last two captions differ only in the marked letter, so a search by first letter would
    // not tell them apart.
    for (const char* Caption : {"&Save", "&Open", "O&pen"}) {
        auto* Button = new TStyToolBarButton(Root.get());
        Button->SetCaption(Caption);
        Button->SetParent(Bar);
        B.push_back(Button);
    }
    B[0]->SetEnabled(false);
    B[1]->OnClick = [&](TObject*) { ++Clicked; };
    Form->Show();
    // The only button marked with S is disabled, so the search finds nothing. The other two
    // lookups show that case is ignored.
    EXPECT_EQ(Bar->FindAccelButton('s'), nullptr);
    EXPECT_EQ(Bar->FindAccelButton('o'), B[1]);
    EXPECT_EQ(Bar->FindAccelButton('P'), B[2]);
    // A result of 1 reports the character as handled, and 0 that no button took it.
    EXPECT_EQ(Bar->Perform(CM_DIALOGCHAR, 'o'), 1);
    EXPECT_EQ(Clicked, 1);
    EXPECT_EQ(Bar->Perform(CM_DIALOGCHAR, 'x'), 0);
}

// ---- Floating rows ----

TEST_F(ArrangeTest, FloatingToolBarWrapsItsControlsIntoRows) {
    auto C = Fill({30, 30, 30, 30});
    Bar->Float();
    // A floating toolbar has 2 pixels on either side of its controls, and its height is 26 for
    // each row plus 16. The first row's controls start at 18, the next row's 26 lower.
    EXPECT_EQ(Bar->Width(), 2 + 120 + 2);
    EXPECT_EQ(Bar->Height(), 26 + 16);
    EXPECT_EQ(C[0]->Left(), 2);
    EXPECT_EQ(C[0]->Top(), 18);
    EXPECT_EQ(Bar->GetMaxFloatingRows(), 4);
    Bar->SetFloatingRows(2);
    EXPECT_EQ(Bar->FloatingRows(), 2);
    // Two controls to a row: 2 + 60 + 2.
    EXPECT_EQ(Bar->Width(), 64);
    EXPECT_EQ(Bar->Height(), 2 * 26 + 16);
    const TPoint Expected[] = {{2, 18}, {32, 18}, {2, 44}, {32, 44}};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(C[I]->Left(), Expected[I].X) << I;
        EXPECT_EQ(C[I]->Top(), Expected[I].Y) << I;
    }
    int H = 0, W = 0;
    // Only computes the size, height before width in the arguments; the toolbar keeps its two
    // rows. One control to a row gives 2 + 30 + 2 = 34.
    ASSERT_TRUE(Bar->GetFloatingSizeForRows(4, H, W));
    EXPECT_EQ(H, 4 * 26 + 16);
    EXPECT_EQ(W, 34);
}

TEST_F(ArrangeTest, FloatingRowCountsOutOfRangeAreRefused) {
    Fill({80});
    EXPECT_EQ(Bar->GetMaxFloatingRows(), 2);  // a control that fills the row opens another
    // One above the maximum of 2. A refused count leaves the current rows alone instead of being
    // clamped to the nearest valid one.
    Bar->SetFloatingRows(3);
    EXPECT_EQ(Bar->FloatingRows(), 1);
    Bar->SetFloatingRows(0);
    EXPECT_EQ(Bar->FloatingRows(), 1);
    // The odd starting values show that a refused call writes to neither output.
    int H = -7, W = -7;
    EXPECT_FALSE(Bar->GetFloatingSizeForRows(0, H, W));
    EXPECT_FALSE(Bar->GetFloatingSizeForRows(3, H, W));
    EXPECT_EQ(H, -7);
    EXPECT_EQ(W, -7);
}

}  // namespace
