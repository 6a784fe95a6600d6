// Row geometry, arrangement and moves of toolbars within and between the rows of a dock panel.
#include "DockTestSupport.h"

namespace {

struct TGeometryCase {
    TDockAlign Align;
    int Thickness;
    TRect RowRect;
    TPoint ToolBarAt;
    int PanelSize;  // height of a horizontal dock, width of a vertical one
};

class RowGeometry : public DockTest, public ::testing::WithParamInterface<TGeometryCase> {};

TEST_P(RowGeometry, OneToolBarRow) {
    const TGeometryCase& C = GetParam();
    TStyDockPanel* P = MakePanel(C.Align, 400, 200);
    TStyToolBar* T = MakeToolBar(100, C.Thickness, C.Align);
    T->SetParent(P);
    ASSERT_EQ(P->GetRowCount(), 1);
    EXPECT_EQ(Row(P, 0)->GetThickness(), std::max(26, C.Thickness));
    EXPECT_EQ(Row(P, 0)->GetRect(), C.RowRect);
    EXPECT_EQ(T->Left(), C.ToolBarAt.X);
    EXPECT_EQ(T->Top(), C.ToolBarAt.Y);
    EXPECT_EQ(IsHorizontalDock(C.Align) ? P->Height() : P->Width(), C.PanelSize);
    EXPECT_EQ(T->RowIndex(), 0);
}

// A 20-pixel control makes a 26-pixel-thick toolbar; its row is 27 deep with the gap after it.
// A vertical row fills from its far end: the first toolbar sits at the bottom.
INSTANTIATE_TEST_SUITE_P(Docks, RowGeometry,
                         ::testing::Values(TGeometryCase{daTop, 24, TRect(1, 1, 399, 28), {3, 1}, 28},
                                           TGeometryCase{daTop, 29, TRect(1, 1, 399, 31), {3, 1}, 31},
                                           TGeometryCase{daLeft, 24, TRect(1, 1, 28, 199), {1, 97}, 29},
                                           TGeometryCase{daRight, 30, TRect(1, 1, 32, 199), {1, 97}, 33}));

// Two 60-long toolbars with no give or spare in one top row, at Left 3 and 100, built the way a
// loaded form builds them.
class TwoInRow : public DockTest {
protected:
    void SetUp() override {
        A = MakeToolBar(60);
        B = MakeToolBar(60);
        P = MakePanel(daTop, 400, 200);
        Root->BeginLoading();
        A->SetParent(P);
        B->SetParent(P);
        A->SetBounds(3, 1, A->Width(), A->Height());
        B->SetBounds(100, 1, B->Width(), B->Height());
        Root->EndLoading();
    }
    TStyToolBar* A = nullptr;
    TStyToolBar* B = nullptr;
    TStyDockPanel* P = nullptr;
};

TEST_F(TwoInRow, LoadedSideBySideShareOneRow) {
    ASSERT_EQ(P->GetRowCount(), 1);
    EXPECT_EQ(Row(P, 0)->ToolBar(0), A);
    EXPECT_EQ(Row(P, 0)->ToolBar(1), B);
    EXPECT_EQ(A->Left(), 3);
    EXPECT_EQ(B->Left(), 100);
    EXPECT_EQ(P->Height(), 28);
}

struct TMoveCase {
    int RequestedLeft;
    int ALeft, BLeft;
    bool Swapped;
};

class InRowMove : public TwoInRow, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(InRowMove, SecondToolBarPixelForPixel) {
    const TMoveCase& C = GetParam();
    B->SetLeft(C.RequestedLeft);
    EXPECT_EQ(A->Left(), C.ALeft);
    EXPECT_EQ(B->Left(), C.BLeft);
    EXPECT_EQ(Row(P, 0)->ToolBar(0), C.Swapped ? B : A);
    EXPECT_EQ(A->Width(), 60);
    EXPECT_EQ(B->Width(), 60);
}

// Forward slides into free space up to the row end (399 - 2); back slides stop after the first
// toolbar, unless the request comes within 5 pixels of its start: then the two swap.
INSTANTIATE_TEST_SUITE_P(Moves, InRowMove,
                         ::testing::Values(TMoveCase{150, 3, 150, false}, TMoveCase{400, 3, 337, false},
                                           TMoveCase{70, 3, 70, false}, TMoveCase{40, 3, 65, false},
                                           TMoveCase{9, 3, 65, false}, TMoveCase{8, 65, 3, true},
                                           TMoveCase{-20, 65, 3, true}));

TEST_F(TwoInRow, FirstToolBarMovesFreelyButNotBeforeTheRowStart) {
    A->SetLeft(20);
    EXPECT_EQ(A->Left(), 20);
    A->SetLeft(0);
    EXPECT_EQ(A->Left(), 3);
}

TEST_F(TwoInRow, FullSizeToolBarNeverSharesARow) {
    TStyToolBar* F = MakeToolBar(60);
    F->SetParent(P);
    ASSERT_EQ(P->GetRowCount(), 2);
    F->SetFullSize(true);
    EXPECT_EQ(F->Left(), 3);
    EXPECT_EQ(F->Width(), 394);  // 399 - (1 + 2 * 2)
    EXPECT_EQ(Row(P, 1)->AddToolBar(A), -1);
    EXPECT_FALSE(Row(P, 0)->CanAccept(F));
    EXPECT_EQ(Row(P, 0)->AddToolBar(F), -1);
    EXPECT_EQ(Row(P, 0)->ToolBarCount(), 2);
    EXPECT_EQ(Row(P, 1)->ToolBarCount(), 1);
    // Dragged into the shared row's band, it gets a new row there instead.
    F->SetTop(10);
    EXPECT_EQ(P->GetRowCount(), 2);
    EXPECT_EQ(Row(P, 0)->ToolBar(0), F);
    EXPECT_EQ(Row(P, 0)->ToolBarCount(), 1);
}

struct TRowChangeCase {
    int Offset;       // requested Top of B relative to its row's top
    bool LockHeight;
    int Rows;         // rows afterwards
    int BRow;         // B's row afterwards
    int BRowCount;    // toolbars in B's row
};

// Rows: 0 holds X alone; 1 holds A and B.
class RowChange : public DockTest, public ::testing::WithParamInterface<TRowChangeCase> {};

TEST_P(RowChange, DraggingAcrossRows) {
    const TRowChangeCase& C = GetParam();
    TStyToolBar* X = MakeToolBar(60);
    TStyToolBar* A = MakeToolBar(60);
    TStyToolBar* B = MakeToolBar(60);
    TStyDockPanel* P = MakePanel(daTop, 400, 200);
    Root->BeginLoading();
    for (TStyToolBar* T : {X, A, B}) T->SetParent(P);
    X->SetBounds(3, 1, 60, 26);
    A->SetBounds(3, 28, 60, 26);
    B->SetBounds(100, 28, 60, 26);
    Root->EndLoading();
    ASSERT_EQ(P->GetRowCount(), 2);
    ASSERT_EQ(Row(P, 1)->ToolBarCount(), 2);
    P->SetLockHeight(C.LockHeight);
    const int RowTop = Row(P, 1)->GetRect().Top;
    B->SetTop(RowTop + C.Offset);
    EXPECT_EQ(P->GetRowCount(), C.Rows);
    EXPECT_EQ(B->RowIndex(), C.BRow);
    EXPECT_EQ(P->Rows()->IndexOfToolBar(B), C.BRow);
    EXPECT_EQ(Row(P, C.BRow)->ToolBarCount(), C.BRowCount);
    EXPECT_EQ(B->Top(), Row(P, C.BRow)->GetRect().Top);
}

// 3 to 5 pixels out of a shared row: a new row on that side; 6 above: stays; 7 above inside the
// row before: joins it; far below the last row: stays. A locked panel makes no rows.
INSTANTIATE_TEST_SUITE_P(Drags, RowChange,
                         ::testing::Values(TRowChangeCase{-4, false, 3, 1, 1}, TRowChangeCase{-6, false, 2, 1, 2},
                                           TRowChangeCase{-7, false, 2, 0, 2}, TRowChangeCase{4, false, 3, 2, 1},
                                           TRowChangeCase{2, false, 2, 1, 2}, TRowChangeCase{20, false, 2, 1, 2},
                                           TRowChangeCase{-4, true, 2, 1, 2}, TRowChangeCase{4, true, 2, 1, 2}));

struct TFitCase {
    int PanelWidth;
    int Length;  // natural length; the minimum is 60
    int Left, Width;
};

class RowFit : public DockTest, public ::testing::WithParamInterface<TFitCase> {};

// A toolbar longer than its row shortens down to its minimum; past that it overflows at the end.
TEST_P(RowFit, ToolBarFitsItsRow) {
    const TFitCase& C = GetParam();
    TStyDockPanel* P = MakePanel(daTop, C.PanelWidth, 200);
    TStyToolBar* T = MakeToolBar(C.Length);
    T->SetParent(P);
    EXPECT_EQ(T->Left(), C.Left);
    EXPECT_EQ(T->Width(), C.Width);
}

INSTANTIATE_TEST_SUITE_P(Widths, RowFit,
                         ::testing::Values(TFitCase{400, 200, 3, 200}, TFitCase{150, 200, 3, 144},
                                           TFitCase{50, 200, 3, 60}));

TEST_F(DockTest, FreeSpaceGivesBackTheNaturalLength) {
    TStyDockPanel* P = MakePanel(daTop, 150, 200);
    TStyToolBar* T = MakeToolBar(200);
    T->SetParent(P);
    ASSERT_EQ(T->Width(), 144);
    P->SetWidth(400);
    EXPECT_EQ(T->Width(), 200);
    EXPECT_EQ(T->Left(), 3);
}

TEST_F(DockTest, RowAndToolBarIndexErrors) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* T = MakeToolBar();
    TStyToolBar* Other = MakeToolBar();
    T->SetParent(P);
    EXPECT_EQ(RaisedMessage([&] { P->Rows()->MoveToolBar(T, -1); }), "Invalid Row Index");
    EXPECT_EQ(RaisedMessage([&] { P->Rows()->MoveToolBar(T, 1); }), "Invalid Row Index");
    int Left = 10, Width = 60;
    EXPECT_EQ(RaisedMessage([&] { Row(P, 0)->MoveToolBarHorz(Other, Left, Width); }), "Invalid ToolBar Index");
}

}  // namespace
