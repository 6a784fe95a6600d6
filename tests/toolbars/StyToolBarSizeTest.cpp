// Control positions after the grip and the toolbar's size and constraints.
#include "DockTestSupport.h"

#include "toolbars/StyToolBarControl.h"

#include <vector>

namespace {

// A control of the list: a plain control of the given length, or a separator (Length 0).
struct TItem {
    // 0 chooses a separator, which brings its own length.
    int Length;
    bool Visible = true;
};

// Lengths are measured along the toolbar and thickness across it, so rows for a top dock and a
// left dock read the same way.
struct TPlaceCase {
    TDockAlign Position;
    std::vector<TItem> Items;
    bool ShowCaption;
    std::vector<int> Along;  // expected start of each control along the toolbar
    int Across;              // expected offset across
    int MinLength, MaxLength, Length, Thickness;
};

// Adds only the parameter interface to DockTest. TestWithParam would bring in a second
// testing::Test base.
class ControlPlacement : public DockTest, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(ControlPlacement, AfterTheGrip) {
    const TPlaceCase& C = GetParam();
    const bool H = IsHorizontalDock(C.Position);
    TStyDockPanel* P = MakePanel(C.Position, 600, 600);
    auto* T = new TStyToolBar(Root.get());
    T->SetParent(P);
    T->SetShowCaption(C.ShowCaption);
    std::vector<TControl*> Controls;
    // Starting places grow by 50 per item, so the order of the list is also the order by position.
    int X = 1;
    for (const TItem& I : C.Items) {
        TControl* Ctl = nullptr;
        if (I.Length == 0) {
            Ctl = new TStyToolBarSeparator(Root.get());
        } else {
            Ctl = new TBox(Root.get());
            if (H) Ctl->SetBounds(X, 1, I.Length, 20);
            else Ctl->SetBounds(1, X, 20, I.Length);
        }
        X += 50;
        // Visibility and bounds are set before the parent, so the toolbar meets each control in
        // its final state.
        Ctl->SetVisible(I.Visible);
        Ctl->SetParent(T);
        Controls.push_back(Ctl);
    }
    for (size_t I = 0; I < C.Along.size(); ++I) {
        // A hidden control is given no place, so there is nothing to compare.
        if (!C.Items[I].Visible) continue;
        EXPECT_EQ(H ? Controls[I]->Left() : Controls[I]->Top(), C.Along[I]) << "control " << I;
        EXPECT_EQ(H ? Controls[I]->Top() : Controls[I]->Left(), C.Across) << "control " << I;
    }
    const TSizeConstraints& Cs = T->Constraints();
    EXPECT_EQ(H ? Cs.MinWidth() : Cs.MinHeight(), C.MinLength);
    EXPECT_EQ(H ? Cs.MaxWidth() : Cs.MaxHeight(), C.MaxLength);
    EXPECT_EQ(H ? Cs.MinHeight() : Cs.MinWidth(), 0);
    // Worked out for 23, separator, 23: 9 + 23 + 10 + 23 = 65, and 14 for the right handle make
    // 79. For 80 and 50 it is 9 + 130 + 14 = 153. Showing the caption leaves the length alone but
    // adds 16 to the thickness, 26 to 42, and to the offset across, 2 to 18.
    EXPECT_EQ(H ? T->Width() : T->Height(), C.Length);
    EXPECT_EQ(H ? T->Height() : T->Width(), C.Thickness);
}

// Controls follow each other from 9 (grip 7 + margin 2); the length reserves the right handle
// (14). A separator is 10 long and does not count for the thickness.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlPlacement,
    ::testing::Values(TPlaceCase{daTop, {{23}, {23}, {15}}, false, {9, 32, 55}, 2, 60, 84, 84, 26},
                      TPlaceCase{daTop, {{23}, {0}, {23}}, false, {9, 32, 42}, 2, 60, 79, 79, 26},
                      TPlaceCase{daTop, {{23}, {0}, {23}}, true, {9, 32, 42}, 18, 60, 79, 79, 42},
                      TPlaceCase{daTop, {{23, false}, {40, false}}, false, {}, 2, 29, 29, 29, 26},
                      TPlaceCase{daTop, {{80}, {50}}, false, {9, 89}, 2, 60, 153, 153, 26},
                      TPlaceCase{daLeft, {{23}, {0}, {30}}, false, {9, 32, 42}, 2, 60, 86, 86, 26}));

TEST_F(DockTest, NewToolBarIsSixtyLongAndTwentySixThick) {
    auto* T = new TStyToolBar(Root.get());
    EXPECT_EQ(T->Width(), 60);
    EXPECT_EQ(T->Height(), 26);
    // Minimum and maximum are equal, which fixes the length of an empty toolbar.
    EXPECT_EQ(T->Constraints().MinWidth(), 60);
    EXPECT_EQ(T->Constraints().MaxWidth(), 60);
    EXPECT_EQ(T->GetToolBarIndex(), -1);
    // Without a dock panel there is no index to set, and the call leaves it at -1.
    T->SetToolBarIndex(4);
    EXPECT_EQ(T->GetToolBarIndex(), -1);
}

TEST_F(DockTest, ControlsWithTheSameLeftKeepChildOrder) {
    auto* T = new TStyToolBar(Root.get());
    auto* A = new TBox(Root.get());
    auto* B = new TBox(Root.get());
    // Both controls arrive during loading. Otherwise A would already have moved to 9 when B came,
    // and the two would no longer tie at 40.
    Root->BeginLoading();
    A->SetBounds(40, 2, 20, 20);
    B->SetBounds(40, 2, 20, 20);
    A->SetParent(T);
    B->SetParent(T);
    Root->EndLoading();
    ASSERT_EQ(T->ToolBarControlCount(), 2);
    EXPECT_EQ(T->ToolBarControl(0), A);
    EXPECT_EQ(T->ToolBarControl(1), B);
    EXPECT_EQ(A->Left(), 9);
    EXPECT_EQ(B->Left(), 29);
}

TEST_F(DockTest, ControlAddedAtTheLeftEdgeGoesLast) {
    auto* T = new TStyToolBar(Root.get());
    auto* A = new TBox(Root.get());
    auto* B = new TBox(Root.get());
    A->SetBounds(30, 2, 20, 20);
    A->SetParent(T);
    // Left 0 lies before A, yet B is put behind it, at 9 + 20 = 29, and not first by position.
    B->SetBounds(0, 2, 20, 20);
    B->SetParent(T);
    EXPECT_EQ(T->ToolBarControl(1), B);
    EXPECT_EQ(B->Left(), 29);
}

TEST_F(DockTest, NoAutoPositionOnAFormKeepsThePlaces) {
    auto* Form = new TWinControl(Root.get());
    auto* T = new TStyToolBar(Root.get());
    T->SetParent(Form);
    // Switched off before the control is added, since arriving on the toolbar is what would move
    // it to the place after the grip.
    T->SetAutoPositionControls(false);
    auto* A = new TBox(Root.get());
    A->SetBounds(30, 5, 20, 20);
    A->SetParent(T);
    EXPECT_EQ(A->Left(), 30);
    EXPECT_EQ(A->Top(), 5);
}

// A control resized at run time makes a docked toolbar measure itself again and its row follow.
TEST_F(DockTest, ResizedControlReachesTheRow) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* A = MakeToolBar(60);
    TStyToolBar* B = MakeToolBar(60);
    // Loading lets both toolbars take the places given below without the row moving them.
    Root->BeginLoading();
    A->SetParent(P);
    B->SetParent(P);
    A->SetBounds(3, 1, 60, 26);
    B->SetBounds(65, 1, 60, 26);
    Root->EndLoading();
    // The starting place has to hold, or the shift checked at the end would prove nothing.
    ASSERT_EQ(B->Left(), 65);
    TControl* Box = A->ToolBarControl(0);
    Box->SetWidth(Box->Width() + 30);
    EXPECT_EQ(A->Width(), 90);
    // A now reaches from 3 to 93, and B keeps the gap of 2 behind it, so it moves by the same 30
    // pixels that A has grown.
    EXPECT_EQ(B->Left(), 95);
}

}  // namespace
