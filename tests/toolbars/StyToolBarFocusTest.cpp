// Keyboard focus on a toolbar: the focus-inside flag and its repaints, focus handed on to the
// first control, Left and Right between glow buttons, and the list of controls navigation skips.
#include "DockTestSupport.h"

#include "platform/win/Input.h"
#include "platform/win/WindowSurface.h"
#include "styled/StyGlowButton.h"
#include "toolbars/StyToolBarContainer.h"
#include "toolbars/StyToolBarDraw.h"
#include "toolbars/StyToolBarOption.h"
#include "ui/Form.h"
#include "ui/HintWindow.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsPushButton.h"

#include <vector>

namespace {

// A glow button that counts its paints.
class TCountingGlow : public TStyGlowButton {
public:
    using TStyGlowButton::TStyGlowButton;
    // Tests set this back to 0 before the step they measure, so it holds only the paints since
    // then.
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        TStyGlowButton::Paint();
    }
};

// A form with a toolbar and an edit beside it. The form is not shown here: each test adds its
// controls first and then shows it, since a window must be visible to take the focus.
class ToolBarFocus : public DockTest {
protected:
    TForm* Form = nullptr;
    TStyToolBar* Bar = nullptr;
    // Lies on the form but not in the toolbar, so focusing it takes the focus out of the toolbar.
    TEdit* Outside = nullptr;

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 500, 120);
        Outside = new TEdit(Root.get());
        Outside->SetBounds(10, 60, 80, 20);
        Outside->SetParent(Form);
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Form);
    }
    // Without a Parent the button goes into Bar. Root owns it, so tests do not delete it.
    template <class T = TCountingGlow>
    T* Glow(int Left, TWinControl* Parent = nullptr) {
        auto* G = new T(Root.get());
        G->SetBounds(Left, 2, 30, 22);
        G->SetParent(Parent ? Parent : Bar);
        return G;
    }
    TStyToolBarContainer* Container(int Left) {
        auto* C = new TStyToolBarContainer(Root.get());
        C->SetBounds(Left, 1, 120, 24);
        C->SetParent(Bar);
        return C;
    }
    // Perform calls the control's handler directly, so the key has taken effect on return and no
    // message loop is needed.
    static void Press(TWinControl* Control, WORD Key) { Control->Perform(CN_KEYDOWN, Key, 0); }
};

TEST_F(ToolBarFocus, ArrowKeysMoveBetweenGlowButtonsAndSkipWhatCannotTakeTheFocus) {
    auto* A = Glow(20);
    auto* Box = Container(60);
    auto* Off = Glow(190);
    auto* B = Glow(230);
    Off->SetEnabled(false);
    // Connects the buttons' key hook to the toolbar's navigation, which is what moves the focus in
    // this test.
    for (auto* G : {A, B}) G->InternalKeyDown = [this](TObject* S, WORD& K, TShiftState Sh) { Bar->NavigationKeyDown(S, K, Sh); };
    Form->Show();
    A->SetFocus();
    ASSERT_TRUE(A->Focused());
    EXPECT_TRUE(Bar->FocusInside());

    struct Step {
        WORD Key;
        TWinControl* Expected;
    };
    // Right skips the container and the disabled button; Right on the last, Left on the first
    // and any other key stay where they are.
    const std::vector<Step> Steps = {{VK_RIGHT, B}, {VK_RIGHT, B}, {VK_UP, B}, {VK_ESCAPE, B},
                                     {VK_LEFT, A},  {VK_LEFT, A}};
    for (const Step& S : Steps) {
        // The key goes to whichever control is active, so each step starts where the last one
        // ended: A to B, four steps ending on B, then back to A, where the second Left changes
        // nothing.
        Press(Form->ActiveControl(), S.Key);
        EXPECT_TRUE(S.Expected->Focused()) << S.Key;
    }
    EXPECT_FALSE(Box->Focused());
}

TEST_F(ToolBarFocus, FocusGivenToTheToolBarGoesToItsFirstFocusableControl) {
    // A nested toolbar is the first child, yet neither lookup below returns it.
    auto* Nested = new TStyToolBar(Root.get());
    Nested->SetParent(Bar);
    auto* Off = Glow(100);
    Off->SetEnabled(false);
    auto* First = Glow(140);
    Form->Show();
    // The argument decides whether disabled controls are passed over: false accepts Off, true goes
    // on to First. Focusing the toolbar gives the same result as true.
    EXPECT_EQ(Bar->GetFirstFocusableControl(false), Off);
    EXPECT_EQ(Bar->GetFirstFocusableControl(true), First);
    Bar->SetFocus();
    EXPECT_TRUE(First->Focused());
    EXPECT_TRUE(Bar->FocusInside());
}

TEST_F(ToolBarFocus, AToolBarWithoutFocusableControlsKeepsTheFocus) {
    auto* Off = Glow(20);
    Off->SetEnabled(false);
    Form->Show();
    Bar->SetFocus();
    EXPECT_TRUE(Bar->Focused());
    // The flag is about controls within the toolbar; focus on the toolbar's own window does not
    // set it.
    EXPECT_FALSE(Bar->FocusInside());
}

TEST_F(ToolBarFocus, FocusInsideFollowsAnEditInAContainerAndRepaintsOnlyOnChange) {
    auto* Box = Container(20);
    auto* Edit = new TEdit(Root.get());
    Edit->SetBounds(10, 4, 60, 18);
    Edit->SetParent(Box);
    auto* G = Glow(150);
    G->SetTabStop(false);
    Form->Show();
    Outside->SetFocus();
    ASSERT_FALSE(Bar->FocusInside());
    // Paints whatever is still pending from showing the form, so that it is not counted below.
    UpdateWindow(G->Handle());

    G->Paints = 0;
    Edit->SetFocus();
    EXPECT_TRUE(Bar->FocusInside());
    // UpdateWindow paints at once, but only if part of the window is invalid. A count of 1
    // therefore means that the focus change invalidated the button; several invalidations would
    // still merge into one paint.
    UpdateWindow(G->Handle());
    EXPECT_EQ(G->Paints, 1);

    // Another control inside: the flag stays, nothing repaints.
    G->Paints = 0;
    auto* Edit2 = new TEdit(Root.get());
    // Columns 200 to 259 are clear of G, which ends at 180, so adding this edit does not itself
    // make G repaint.
    Edit2->SetBounds(200, 4, 60, 18);
    Edit2->SetParent(Bar);
    Edit2->SetFocus();
    EXPECT_TRUE(Bar->FocusInside());
    UpdateWindow(G->Handle());
    EXPECT_EQ(G->Paints, 0);

    // Leaving the toolbar clears the flag, and that change repaints the button once more.
    Outside->SetFocus();
    EXPECT_FALSE(Bar->FocusInside());
    UpdateWindow(G->Handle());
    EXPECT_EQ(G->Paints, 1);
}

TEST_F(ToolBarFocus, AFocusedWindowNestedTooDeepIsNotInside) {
    // Controls nested below a toolbar with an edit at the bottom: at depth 49 it is found, at 50 not.
    Form->Show();
    for (int Depth : {49, 50}) {
        auto* Deep = new TStyToolBar(Root.get());
        Deep->SetParent(Form);
        TWinControl* Parent = Deep;
        // Adds Depth - 1 controls, which puts the edit exactly Depth levels below the toolbar: for
        // 49, 48 controls and then the edit.
        for (int I = 1; I < Depth; ++I) {
            auto* P = new TCustomControl(Root.get());
            P->SetBounds(0, 0, 100, 20);
            P->SetParent(Parent);
            Parent = P;
        }
        auto* Edit = new TEdit(Root.get());
        Edit->SetBounds(0, 0, 50, 18);
        Edit->SetParent(Parent);
        // Takes the focus away from the edit of the previous pass, so both depths start from
        // outside any of the nested toolbars.
        Outside->SetFocus();
        Edit->SetFocus();
        ASSERT_TRUE(Edit->Focused());
        EXPECT_EQ(Deep->FocusInside(), Depth == 49) << Depth;
    }
}

// A toolbar with an option drop-down at hand.
class TDropDownToolBar : public TStyToolBar {
public:
    // Creates the option window up front, owned by the toolbar, so a test can show it without
    // going through the toolbar's own way of opening it.
    explicit TDropDownToolBar(TComponent* AOwner) : TStyToolBar(AOwner) { FOptionWindow = new TOptionSelectorWindow(this); }
};

TEST_F(DockTest, AGlowButtonClickOnADockedToolBarClosesTheOptionDropDown) {
    TStyDockPanel* Panel = MakePanel();
    auto* Docked = new TDropDownToolBar(Root.get());
    // The toolbar is on its panel before the button goes in, so the button joins a toolbar that is
    // already docked.
    Docked->SetParent(Panel);
    auto* Glow = new TStyGlowButton(Root.get());
    Glow->SetParent(Docked);
    int Clicks = 0;
    // Checks the order inside a click: the drop-down must already be hidden when the program's own
    // handler runs.
    Glow->OnClick = [&](TObject*) {
        EXPECT_FALSE(Docked->OptionWindow()->Visible());
        ++Clicks;
    };
    Docked->OptionWindow()->SetVisible(true);
    Glow->Click();
    // Without this count the check inside the handler could be skipped unnoticed if the click
    // never arrived.
    EXPECT_EQ(Clicks, 1);

    // On any other parent the button is not hooked.
    auto* Form = new TForm(Root.get());
    auto* Other = new TDropDownToolBar(Root.get());
    Other->SetParent(Form);
    auto* Plain = new TStyGlowButton(Root.get());
    Plain->SetParent(Other);
    // InternalClick is the hook through which a docked toolbar hears of the click; on a form it
    // stays empty.
    EXPECT_FALSE(static_cast<bool>(Plain->InternalClick));
}

TEST(RemoveUnfocusableControls, DropsHintWindowsContainersAndControlsThatCannotTakeTheFocus) {
    TComponent Root(nullptr);
    auto* Form = new TForm(&Root);
    Form->Show();
    auto* Disabled = new TEdit(&Root);
    Disabled->SetParent(Form);
    Disabled->SetEnabled(false);
    auto* Box = new TStyToolBarContainer(&Root);
    Box->SetParent(Form);
    auto* Button = new TButton(&Root);
    Button->SetParent(Form);
    auto* Hint = new THintWindow(&Root);
    auto* Plain = new TBox(&Root);
    TDbgList List;
    // The controls to be dropped stand before, between and after the ones that stay, so removing
    // one must not make the scan miss its neighbour.
    for (TControl* C : std::initializer_list<TControl*>{Disabled, Box, Button, Hint, Plain}) List.Add(C);
    RemoveUnfocusableControls(&List);
    // Stops the test on a wrong count, before the items are read by index.
    ASSERT_EQ(List.Count(), 2);
    // The survivors keep their relative order. Plain stays although it was never given a parent,
    // while Hint, which has none either, is dropped.
    EXPECT_EQ(List.Items(0), static_cast<TControl*>(Button));
    EXPECT_EQ(List.Items(1), static_cast<TControl*>(Plain));
    // A null list is accepted and does nothing.
    RemoveUnfocusableControls(nullptr);
}

}  // namespace
