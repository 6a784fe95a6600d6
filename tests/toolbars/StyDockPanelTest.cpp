// The dock panel: its size rule, its toolbar lists and the toolbars it refuses or loses.
#include "DockTestSupport.h"

#include "ui/Form.h"

namespace {

TEST_F(DockTest, EmptyTopDockIsMinimumSizeHigh) {
    TStyDockPanel* P = MakePanel(daTop, 400, 200);
    P->SetWidth(300);  // any resize lays the rows out and applies the size rule
    EXPECT_EQ(P->Height(), 3);
    P->SetMinimumSize(0);
    EXPECT_EQ(P->MinimumSize(), 3);
    P->SetMinimumSize(5);
    EXPECT_EQ(P->Height(), 5);
}

TEST_F(DockTest, BottomDockGrowsUpwardAndShrinksByHeight) {
    TStyDockPanel* P = MakePanel(daBottom, 400, 3);
    P->SetTop(300);
    TStyToolBar* T = MakeToolBar();
    T->SetParent(P);
    EXPECT_EQ(P->Height(), 28);
    EXPECT_EQ(P->Top(), 275);  // the bottom edge stays at 303
    T->SetParent(nullptr);
    EXPECT_EQ(P->GetRowCount(), 0);
    EXPECT_EQ(P->Height(), 3);
    EXPECT_EQ(P->Top(), 275);
}

TEST_F(DockTest, RightDockGrowsLeftward) {
    TStyDockPanel* P = MakePanel(daRight, 3, 200);
    P->SetLeft(500);
    MakeToolBar(100, 26, daRight)->SetParent(P);
    EXPECT_EQ(P->Width(), 29);
    EXPECT_EQ(P->Left() + P->Width(), 503);
}

TEST_F(DockTest, LoadedToolBarsWithEqualPlacesKeepTheirDockingOrder) {
    TStyToolBar* A = MakeToolBar(60, 29);
    TStyToolBar* B = MakeToolBar(60, 29);
    TStyToolBar* C = MakeToolBar(60, 29);
    TStyDockPanel* P = MakePanel(daTop, 400, 200);
    Root->BeginLoading();
    for (TStyToolBar* T : {A, B, C}) T->SetParent(P);
    A->SetBounds(300, 1, 60, 29);
    B->SetBounds(3, 1, 60, 29);
    C->SetBounds(3, 32, 60, 29);
    Root->EndLoading();
    ASSERT_EQ(P->GetRowCount(), 2);
    EXPECT_EQ(Row(P, 0)->ToolBar(0), B);
    EXPECT_EQ(Row(P, 0)->ToolBar(1), A);
    EXPECT_EQ(A->Left(), 300);
    EXPECT_EQ(C->Top(), 31);  // 1 + 29 + 1
    EXPECT_EQ(P->Height(), 61);
}

TEST_F(DockTest, AlignTurnsEveryToolBar) {
    TStyDockPanel* P = MakePanel(daTop, 400, 400);
    TStyToolBar* T = MakeToolBar(100);
    T->SetParent(P);
    P->SetDockAlign(daLeft);
    EXPECT_EQ(T->Position(), daLeft);
    EXPECT_EQ(P->Align(), alLeft);
    EXPECT_EQ(T->Width(), 26);
}

TEST_F(DockTest, ParentingToADockPanelOrToolBarIsRefused) {
    TStyDockPanel* P = MakePanel();
    TStyDockPanel* Q = MakePanel();
    TStyToolBar* T = MakeToolBar();
    EXPECT_EQ(RaisedMessage([&] { Q->SetParent(P); }), "Invalid Parent");
    EXPECT_EQ(RaisedMessage([&] { Q->SetParent(T); }), "Invalid Parent");
    EXPECT_EQ(Q->Parent(), nullptr);
    EXPECT_EQ(P->Version(), "3.0.9.1");
}

// A locked, loaded panel without a row that takes the toolbar refuses it: the toolbar stays on
// its old parent in its old state, and the panel neither lists nor holds it.
TEST_F(DockTest, RefusedDockLeavesTheToolBarWhereItWas) {
    auto* Form = new TForm(Root.get());
    TStyDockPanel* P = MakePanel();
    P->BeginLoading();
    P->EndLoading();
    P->SetLockHeight(true);
    TStyToolBar* T = MakeToolBar();
    T->SetParent(Form);
    ASSERT_EQ(T->ToolBarState(), tsOtherParent);
    bool Docked = false;
    T->OnDocked = [&](TObject*, TWinControl*) { Docked = true; };
    T->SetParent(P);
    EXPECT_EQ(T->Parent(), Form);
    EXPECT_EQ(T->ToolBarState(), tsOtherParent);
    EXPECT_EQ(T->DockPanel(), nullptr);
    EXPECT_EQ(P->GetToolBarCount(), 0);
    EXPECT_EQ(P->ControlCount(), 0);
    EXPECT_FALSE(Docked);
}

TEST_F(DockTest, RefusedDockFromAnotherPanelKeepsTheOldRow) {
    TStyDockPanel* Old = MakePanel();
    TStyDockPanel* Locked = MakePanel();
    Locked->BeginLoading();
    Locked->EndLoading();
    Locked->SetLockHeight(true);
    TStyToolBar* T = MakeToolBar();
    T->SetParent(Old);
    T->SetParent(Locked);
    EXPECT_EQ(T->Parent(), Old);
    EXPECT_EQ(T->DockPanel(), Old);
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    EXPECT_EQ(Old->Rows()->IndexOfToolBar(T), 0);
    EXPECT_EQ(T->RowIndex(), 0);
}

TEST_F(DockTest, LockedPanelDocksIntoAnExistingRowOnly) {
    TStyDockPanel* P = MakePanel();
    P->BeginLoading();
    P->EndLoading();
    TStyToolBar* A = MakeToolBar(60);
    A->SetParent(P);
    P->SetLockHeight(true);
    TStyToolBar* B = MakeToolBar(60);
    B->SetParent(P);
    EXPECT_EQ(P->GetRowCount(), 1);
    EXPECT_EQ(Row(P, 0)->ToolBarCount(), 2);
    EXPECT_EQ(B->Left(), 65);
    // A row left empty stays while the height is locked.
    A->SetParent(nullptr);
    B->SetParent(nullptr);
    EXPECT_EQ(P->GetRowCount(), 1);
}

// A toolbar freed with a row index that names no row (or the wrong one) leaves no trace.
TEST_F(DockTest, FreedToolBarLeavesEveryListWhateverItsRowIndex) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* A = MakeToolBar();
    TStyToolBar* B = MakeToolBar();
    TStyToolBar* C = MakeToolBar();
    for (TStyToolBar* T : {A, B, C}) T->SetParent(P);
    C->Hide();
    ASSERT_TRUE(P->HiddenToolBarsContain(C));
    B->SetRowIndex(7);
    C->SetRowIndex(0);
    const void* FreedB = B;
    const void* FreedC = C;
    B->Free();
    C->Free();
    EXPECT_EQ(P->GetToolBarCount(), 1);
    EXPECT_EQ(P->Rows()->IndexOfToolBar(FreedB), -1);
    EXPECT_FALSE(P->HiddenToolBarsContain(FreedC));
    EXPECT_EQ(P->GetRowCount(), 1);
    EXPECT_EQ(A->RowIndex(), 0);
}

TEST_F(DockTest, PanelFreedBeforeItsToolBars) {
    TStyToolBar* T = MakeToolBar();
    TStyDockPanel* P = MakePanel();
    T->SetParent(P);
    P->Free();
    EXPECT_EQ(T->DockPanel(), nullptr);
    EXPECT_EQ(T->LastDockPanel(), nullptr);
    T->SetLeft(10);  // no call into the freed panel
    EXPECT_EQ(T->Left(), 10);
}

// A visible docked toolbar that no row lists gets a row at its next move.
TEST_F(DockTest, UnlistedVisibleToolBarIsGivenARow) {
    TStyDockPanel* P = MakePanel();
    P->BeginLoading();
    P->EndLoading();
    TStyToolBar* T = MakeToolBar();
    T->SetParent(P);
    P->SetLockHeight(true);  // the emptied row stays
    Row(P, 0)->RemoveToolBar(T, true);
    ASSERT_EQ(P->Rows()->IndexOfToolBar(T), -1);
    EXPECT_EQ(RaisedMessage([&] { T->SetBounds(40, 1, T->Width(), T->Height()); }), "");
    EXPECT_EQ(P->Rows()->IndexOfToolBar(T), 0);
    EXPECT_EQ(T->Left(), 40);
    EXPECT_EQ(RaisedMessage([&] { T->SetLeft(50); }), "");
}

TEST_F(DockTest, HiddenToolBarLeavesItsRowAndComesBack) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* A = MakeToolBar();
    TStyToolBar* B = MakeToolBar();
    A->SetParent(P);
    B->SetParent(P);
    ASSERT_EQ(P->GetRowCount(), 2);
    A->Hide();
    EXPECT_EQ(P->GetRowCount(), 1);
    EXPECT_EQ(B->Top(), 1);
    EXPECT_TRUE(P->HiddenToolBarsContain(A));
    A->Show();
    EXPECT_FALSE(P->HiddenToolBarsContain(A));
    EXPECT_EQ(P->GetRowCount(), 2);
    EXPECT_EQ(A->RowIndex(), 1);
    // A stale row index does not keep a hidden toolbar in its row.
    B->SetRowIndex(5);
    B->Hide();
    EXPECT_EQ(P->Rows()->IndexOfToolBar(B), -1);
    EXPECT_EQ(P->GetRowCount(), 1);
}

}  // namespace
