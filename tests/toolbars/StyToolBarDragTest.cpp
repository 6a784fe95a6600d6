// Dragging toolbars with synthetic mouse messages: along and between rows, out into a floating
// window, onto another panel, and the docks a panel refuses.
#include "DockTestSupport.h"

#include "platform/win/Input.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Window.h"
#include "toolbars/StyToolBarButton.h"
#include "toolbars/StyToolBarFloat.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

namespace {

class ToolBarDrag : public DockTest {
protected:
    std::unique_ptr<TManualTime> Time = std::make_unique<TManualTime>();
    TForm* Form = nullptr;
    TStyDockPanel* Upper = nullptr;
    TStyDockPanel* Lower = nullptr;

    void SetUp() override {
        Form = new TForm(Root.get());
        Form->SetBounds(50, 50, 500, 400);
        Upper = MakePanel(daTop, 500, 40);
        Upper->SetParent(Form);
        Lower = MakePanel(daBottom, 500, 40);
        Lower->SetParent(Form);
        Form->Show();
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        Screen->SetCursor(crDefault);
    }
    TStyToolBar* Docked(TStyDockPanel* Panel, int Length = 100) {
        TStyToolBar* T = MakeToolBar(Length);
        T->SetParent(Panel);
        return T;
    }
    // The mouse goes down at the toolbar's client point.
    void Press(TStyCustomToolBar* T, TPoint P, UINT Msg = WM_LBUTTONDOWN, WPARAM Keys = MK_LBUTTON) {
        Time->SetCursorPos(T->ClientToScreen(P));
        T->Perform(Msg, Keys, MAKELPARAM(P.X, P.Y));
    }
    // The mouse moves by (DX, DY) on the screen; the window holding the capture hears of it.
    void MoveBy(int DX, int DY) {
        TPoint P = Time->CursorPos();
        MoveTo({P.X + DX, P.Y + DY});
    }
    void MoveTo(TPoint Screen) {
        Time->SetCursorPos(Screen);
        if (const HWND W = GetCapture()) {
            TPoint C = Screen;
            ScreenToClient(W, C);
            SendMessage(W, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(C.X, C.Y));
        }
    }
    void Release() {
        if (const HWND W = GetCapture()) SendMessage(W, WM_LBUTTONUP, 0, 0);
    }
    // Below the panel's bottom edge by Distance, on the screen, straight below the press.
    int BelowUpper(int Distance) const { return Upper->ClientToScreen({0, Upper->Height()}).Y + Distance; }
};

TEST_F(ToolBarDrag, GripPressStartsADragThatTheLeftReleaseEnds) {
    TStyToolBar* T = Docked(Upper);
    Press(T, {3, 10});
    EXPECT_TRUE(T->Moving());
    EXPECT_EQ(GetCapture(), T->Handle());
    Release();
    EXPECT_FALSE(T->Moving());
    EXPECT_EQ(GetCapture(), 0u);
}

// A right-button press on the grip drags too; only a left release or the loss of the capture
// ends it.
TEST_F(ToolBarDrag, RightPressDragsUntilLeftReleaseOrCaptureLoss) {
    TStyToolBar* T = Docked(Upper);
    Press(T, {3, 10}, WM_RBUTTONDOWN, MK_RBUTTON);
    ASSERT_TRUE(T->Moving());
    T->Perform(WM_RBUTTONUP, 0, MAKELPARAM(3, 10));
    EXPECT_TRUE(T->Moving());
    Release();
    EXPECT_FALSE(T->Moving());

    Press(T, {3, 10});
    ASSERT_TRUE(T->Moving());
    SetCapture(Upper->Handle());
    EXPECT_FALSE(T->Moving());
}

TEST_F(ToolBarDrag, LockedOrOtherParentToolBarDoesNotDrag) {
    TStyToolBar* T = Docked(Upper);
    T->SetLocked(true);
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(3, 10));
    EXPECT_NE(T->Cursor(), crSizeAll);
    Press(T, {3, 10});
    EXPECT_FALSE(T->Moving());
    T->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 10));

    TStyToolBar* Other = MakeToolBar();
    Other->SetParent(Form);
    Press(Other, {3, 10});
    EXPECT_FALSE(Other->Moving());
}

TEST_F(ToolBarDrag, GripShowsTheMoveCursor) {
    TStyToolBar* T = Docked(Upper);
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(3, 10));
    EXPECT_EQ(T->Cursor(), crSizeAll);
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(90, 10));
    EXPECT_EQ(T->Cursor(), crDefault);
}

TEST_F(ToolBarDrag, AlongTheRow) {
    TStyToolBar* A = Docked(Upper);
    TStyToolBar* B = Docked(Upper);
    Upper->Rows()->MoveToolBar(B, 0);
    ASSERT_EQ(B->RowIndex(), 0);
    const int Left = B->Left();
    Press(B, {3, 10});
    MoveBy(60, 0);
    EXPECT_EQ(B->Left(), Left + 60);
    MoveBy(-30, 0);
    EXPECT_EQ(B->Left(), Left + 30);
    Release();
    EXPECT_EQ(B->RowIndex(), 0);
    EXPECT_EQ(A->RowIndex(), 0);
    EXPECT_EQ(B->ToolBarState(), tsDocked);
}

TEST_F(ToolBarDrag, DownIntoANewRow) {
    TStyToolBar* A = Docked(Upper);
    TStyToolBar* B = Docked(Upper);
    Upper->Rows()->MoveToolBar(B, 0);
    ASSERT_EQ(Upper->GetRowCount(), 1);
    Press(B, {3, 10});
    // The toolbar is asked 4 pixels further down than its row: a row of its own below.
    MoveBy(0, B->Height() - 10 + 4);
    EXPECT_EQ(Upper->GetRowCount(), 2);
    EXPECT_EQ(B->RowIndex(), 1);
    EXPECT_EQ(A->RowIndex(), 0);
    EXPECT_EQ(B->DockPanel(), Upper);
    Release();
}

// 26 pixels past the panel's edge keep the toolbar docked; 27 float it into a window that opens
// under the mouse, and the window then follows the mouse.
TEST_F(ToolBarDrag, PastThePanelEdgeFloats) {
    TStyToolBar* T = Docked(Upper);
    int UnDocked = 0;
    T->OnUnDocked = [&](TObject*) { ++UnDocked; };
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(26)});
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    MoveTo({Time->CursorPos().X, BelowUpper(27)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    TFloatingWindow* W = T->FloatingWindow();
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(T->Parent(), W);
    EXPECT_EQ(W->StyCustomToolBar(), T);
    EXPECT_TRUE(W->Visible());
    EXPECT_EQ(T->DockPanel(), nullptr);
    EXPECT_EQ(T->LastDockPanel(), Upper);
    EXPECT_EQ(T->OwnerForm(), Form);
    EXPECT_EQ(Upper->GetToolBarCount(), 0);
    EXPECT_EQ(UnDocked, 1);
    EXPECT_EQ(GetCapture(), T->Handle());
    EXPECT_EQ(W->BoundsRect().TopLeft(), Time->CursorPos());
    // The press point of the window stays under the mouse.
    MoveBy(40, 30);
    EXPECT_EQ(W->ClientToScreen({3, 10}), Time->CursorPos());
    MoveBy(-5, 7);
    EXPECT_EQ(W->ClientToScreen({3, 10}), Time->CursorPos());
    Release();
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(ToolBarDrag, WithoutAllowFloatingTheToolBarStaysDocked) {
    TStyToolBar* T = Docked(Upper);
    T->SetAllowFloating(false);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(100)});
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    EXPECT_EQ(T->FloatingWindow(), nullptr);
    // Even across the other panel.
    MoveTo(Lower->ClientToScreen({200, 1}));
    EXPECT_EQ(T->DockPanel(), Upper);
    Release();
}

// Off one panel and onto another in the same drag: the window goes once the panel has the
// toolbar, and the drag goes on along the new row.
TEST_F(ToolBarDrag, FloatsAndDocksOnAnotherPanel) {
    TStyToolBar* T = Docked(Upper);
    int Docks = 0;
    T->OnDocked = [&](TObject*, TWinControl* Panel) { Docks += Panel == Lower; };
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Lower->ClientToScreen({200, 1}));
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    EXPECT_EQ(T->DockPanel(), Lower);
    EXPECT_EQ(T->LastDockPanel(), Lower);
    EXPECT_EQ(T->FloatingWindow(), nullptr);
    EXPECT_EQ(T->Height(), 26);
    EXPECT_EQ(Docks, 1);
    EXPECT_TRUE(T->Moving());
    // From here the toolbar's first column follows the mouse along the row.
    MoveBy(20, 0);
    EXPECT_EQ(T->ClientToScreen({1, 0}).X, Time->CursorPos().X);
    Release();
    EXPECT_EQ(T->DockPanel(), Lower);
}

// A panel reaches 15 pixels into its form: the toolbar docks there before the mouse is over it.
TEST_F(ToolBarDrag, DockTargetReachesIntoTheForm) {
    TStyToolBar* T = Docked(Upper);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    const TPoint LowerTop = Lower->ClientToScreen({200, 0});
    MoveTo({LowerTop.X, LowerTop.Y - 16});
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    MoveTo({LowerTop.X, LowerTop.Y - 15});
    EXPECT_EQ(T->DockPanel(), Lower);
    Release();
}

TEST_F(ToolBarDrag, ParentPanelOnlyDocksBackOnlyThere) {
    TStyToolBar* T = Docked(Upper);
    T->SetDockMode(dmParentDockPanelOnly);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Lower->ClientToScreen({200, 1}));
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Upper->ClientToScreen({200, 10}));
    EXPECT_EQ(T->DockPanel(), Upper);
    Release();
}

// A panel on an edge the toolbar does not dock to, or a height-locked panel without room, is
// no target.
TEST_F(ToolBarDrag, PanelsThatAreNoTargets) {
    for (bool Locked : {false, true}) {
        TStyToolBar* T = Docked(Upper);
        if (Locked) {
            Lower->BeginLoading();
            Lower->EndLoading();
            Lower->SetLockHeight(true);
        } else {
            T->SetDockableTo(DockAlignBit(daTop));
        }
        Press(T, {3, 10});
        MoveTo({Time->CursorPos().X, BelowUpper(60)});
        ASSERT_EQ(T->ToolBarState(), tsFloating);
        EXPECT_FALSE(T->CanDockOn(Lower)) << Locked;
        MoveTo(Lower->ClientToScreen({200, 1}));
        EXPECT_EQ(T->ToolBarState(), tsFloating) << Locked;
        Release();
        T->Free();
    }
}

// A panel that refuses the toolbar during the drag leaves it floating in its window; the drag
// goes on, and the window keeps following the mouse.
TEST_F(ToolBarDrag, RefusedDockKeepsTheFloatingWindow) {
    TStyToolBar* T = Docked(Upper);
    Lower->BeginLoading();
    Lower->EndLoading();
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    TFloatingWindow* W = T->FloatingWindow();
    const int FloatingHeight = T->Height();
    // The panel stops taking toolbars once the drag has counted it as a target.
    Lower->SetLockHeight(true);
    MoveTo(Lower->ClientToScreen({200, 1}));
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    EXPECT_EQ(T->FloatingWindow(), W);
    EXPECT_EQ(T->Parent(), W);
    EXPECT_EQ(T->Height(), FloatingHeight);
    EXPECT_EQ(Lower->GetToolBarCount(), 0);
    EXPECT_TRUE(T->Moving());
    MoveBy(10, -50);
    EXPECT_EQ(W->ClientToScreen({3, 10}), Time->CursorPos());
    Release();
    EXPECT_EQ(T->ToolBarState(), tsFloating);
}

TEST_F(ToolBarDrag, FloatingToolBarDraggedByItsCaption) {
    TStyToolBar* T = Docked(Upper);
    T->MakeFloating(200, 200, true);
    TFloatingWindow* W = T->FloatingWindow();
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->BoundsRect().TopLeft(), TPoint(200, 200));
    Press(T, {4, 5});
    ASSERT_TRUE(T->Moving());
    EXPECT_EQ(Screen->Cursor(), crSizeAll);
    // The window's own point of the press follows the mouse.
    MoveBy(30, 40);
    EXPECT_EQ(W->ClientToScreen({4, 5}), Time->CursorPos());
    MoveTo(Upper->ClientToScreen({100, 10}));
    EXPECT_EQ(T->DockPanel(), Upper);
    Release();
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// A toolbar that was never docked floats on its own: there is no form to follow.
TEST_F(ToolBarDrag, MakeFloatingWithoutALastDockPanel) {
    TStyToolBar* T = MakeToolBar();
    T->SetParent(Form);
    T->MakeFloating(120, 130, true);
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    EXPECT_EQ(T->OwnerForm(), nullptr);
    EXPECT_TRUE(T->FloatingWindow()->Visible());
    // Docking again needs a target; there is none.
    Press(T, {4, 5});
    MoveBy(10, 10);
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    Release();
}

// A floating window opens whole on the screen nearest to the point.
TEST_F(ToolBarDrag, FloatingWindowStaysOnTheScreen) {
    TStyToolBar* T = Docked(Upper);
    const TRect Area = Screen->MonitorFromPoint({0, 0})->WorkareaRect;
    T->MakeFloating(Area.Right + 500, Area.Bottom - 2, true);
    const TRect R = T->FloatingWindow()->BoundsRect();
    EXPECT_EQ(R.Right, Area.Right);
    EXPECT_EQ(R.Bottom, Area.Bottom);
}

TEST_F(ToolBarDrag, FloatingWindowOfAHiddenFormStaysHidden) {
    TStyToolBar* T = Docked(Upper);
    Form->Hide();
    T->MakeFloating(100, 100, true);
    EXPECT_FALSE(T->FloatingWindow()->Visible());
}

// The floating toolbar's window timer ticks every 40 ms until the toolbar docks again.
TEST_F(ToolBarDrag, FloatingTimerRunsWhileFloating) {
    TStyToolBar* T = Docked(Upper);
    int Ticks = 0;
    TWndProc Old;
    Old = SubclassWindow(T->Handle(), [&](TMessage& M) {
        if (M.Msg == WM_TIMER && M.WParam == 500) ++Ticks;
        Old(M);
    });
    T->MakeFloating(100, 100, true);
    Time->Advance(39);
    EXPECT_EQ(Ticks, 0);
    Time->Advance(81);
    EXPECT_EQ(Ticks, 3);
    T->SetParent(Upper);
    Time->Advance(200);
    EXPECT_EQ(Ticks, 3);
    SubclassWindow(T->Handle(), Old);
}

// Docked again by any means, the toolbar leaves no window behind and can float again.
TEST_F(ToolBarDrag, DockedAgainFloatsAgain) {
    TStyToolBar* T = Docked(Upper);
    T->MakeFloating(100, 100, true);
    TWinControl* First = T->FloatingWindow();
    bool FirstFreed = false;
    class TWatch : public TComponent {
    public:
        TWatch(TComponent* C, bool& Flag) : TComponent(nullptr), FFlag(Flag) { C->FreeNotification(this); }
        void Notification(TComponent* C, TOperation O) override {
            TComponent::Notification(C, O);
            if (O == opRemove) FFlag = true;
        }
        bool& FFlag;
    } Watch(First, FirstFreed);
    T->SetParent(Lower);
    EXPECT_TRUE(FirstFreed);
    EXPECT_EQ(T->FloatingWindow(), nullptr);
    T->MakeFloating(100, 100, true);
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    ASSERT_NE(T->FloatingWindow(), nullptr);
    EXPECT_TRUE(T->FloatingWindow()->Visible());
}

// The close button acts on release: back to the last panel with AutoDockOnClose, else the
// toolbar and its window hide and OnClose fires.
TEST_F(ToolBarDrag, CloseButton) {
    for (bool AutoDock : {true, false}) {
        TStyToolBar* T = Docked(Upper);
        T->SetAutoDockOnClose(AutoDock);
        int Closed = 0;
        T->OnClose = [&](TObject*) { ++Closed; };
        T->MakeFloating(100, 100, true);
        TFloatingWindow* W = T->FloatingWindow();
        const TRect Close = T->GetCloseButtonRect();
        ASSERT_FALSE(Close.IsEmpty());
        const TPoint Middle{(Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2};
        Press(T, Middle);
        EXPECT_EQ(T->ToolBarState(), tsFloating);
        // Released away from the button, it still closes.
        T->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 30));
        if (AutoDock) {
            EXPECT_EQ(T->DockPanel(), Upper);
            EXPECT_EQ(T->FloatingWindow(), nullptr);
            EXPECT_TRUE(T->Visible());
            EXPECT_EQ(Closed, 0);
        } else {
            EXPECT_EQ(T->ToolBarState(), tsFloating);
            EXPECT_EQ(T->FloatingWindow(), W);
            EXPECT_FALSE(W->Visible());
            EXPECT_FALSE(T->Visible());
            EXPECT_EQ(Closed, 1);
        }
        T->Free();
    }
}

// Along the row the toolbar floats only once the panel has stopped following the mouse.
TEST_F(ToolBarDrag, AlongTheRowFloatsPastThePanelEnd) {
    TStyToolBar* T = Docked(Upper);
    Press(T, {3, 10});
    // The panel keeps the toolbar inside it: by the end the toolbar no longer follows.
    int Moves = 0;
    while (T->ToolBarState() == tsDocked && ++Moves < 100) MoveBy(10, 0);
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    EXPECT_GT(Time->CursorPos().X - T->LastDockPanel()->ClientToScreen({0, 0}).X, Upper->Width() + 26);
    Release();
}

TEST_F(ToolBarDrag, VerticalPanelAcrossItsEdge) {
    TStyDockPanel* Side = MakePanel(daLeft, 40, 300);
    Side->SetParent(Form);
    TStyToolBar* T = MakeToolBar(100, 26, daLeft);
    T->SetParent(Side);
    ASSERT_EQ(T->Position(), daLeft);
    Press(T, {10, 3});
    const int Right = Side->ClientToScreen({Side->Width(), 0}).X;
    MoveTo({Right + 26, Time->CursorPos().Y});
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    MoveTo({Right + 27, Time->CursorPos().Y});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    // A floating toolbar lies across.
    EXPECT_EQ(T->Position(), daTop);
    MoveTo(Side->ClientToScreen({5, 100}));
    EXPECT_EQ(T->DockPanel(), Side);
    EXPECT_EQ(T->Position(), daLeft);
    Release();
}

// With dmAllParentDockPanels only panels that sit directly on the last panel's parent count.
TEST_F(ToolBarDrag, ParentPanelsModeSkipsNestedPanels) {
    auto* Holder = new TPanel(Root.get());
    Holder->SetParent(Form);
    Holder->SetBounds(0, 150, 500, 100);
    TStyDockPanel* Nested = MakePanel(daTop, 500, 40);
    Nested->SetParent(Holder);
    TStyToolBar* T = Docked(Upper);
    T->SetDockMode(dmAllParentDockPanels);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Nested->ClientToScreen({200, 1}));
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Lower->ClientToScreen({200, 1}));
    EXPECT_EQ(T->DockPanel(), Lower);
    Release();
    // With every panel of the form, the nested one is a target too.
    T->SetDockMode(dmAll);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, Lower->ClientToScreen({0, 0}).Y - 60});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    MoveTo(Nested->ClientToScreen({200, 1}));
    EXPECT_EQ(T->DockPanel(), Nested);
    Release();
}

// The toolbar's own buttons: hot under the mouse, pressed until the release or until the mouse
// leaves the toolbar.
class TProbeToolBar : public TStyToolBar {
public:
    using TStyToolBar::TStyToolBar;
    bool HandleHot() const { return FHandleHot; }
    bool HandleDown() const { return FHandleDown; }
    bool CloseHot() const { return FCloseHot; }
    bool OptionHot() const { return FOptionHot; }
    bool CloseDown() const { return FCloseDown; }
};

TEST_F(ToolBarDrag, HandleHotAndPressedUntilTheMouseLeaves) {
    auto* T = new TProbeToolBar(Root.get());
    auto* B = new TBox(Root.get());
    B->SetBounds(1, 1, 77, 22);
    B->SetParent(T);
    T->SetParent(Upper);
    const int X = T->Width() - 5;
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, 10));
    EXPECT_TRUE(T->HandleHot());
    T->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, 10));
    EXPECT_TRUE(T->HandleDown());
    T->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(T->HandleDown());
    EXPECT_FALSE(T->HandleHot());
    T->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, 10));
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X - 20, 10));
    EXPECT_FALSE(T->HandleHot());
}

TEST_F(ToolBarDrag, FloatingCaptionButtonsHot) {
    auto* T = new TProbeToolBar(Root.get());
    T->SetParent(Upper);
    T->MakeFloating(100, 100, true);
    const TRect Close = T->GetCloseButtonRect(), Option = T->GetOptionButtonRect();
    ASSERT_EQ(Option.Right, Close.Left - 2);
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(Close.Left + 2, 5));
    EXPECT_TRUE(T->CloseHot());
    EXPECT_FALSE(T->OptionHot());
    T->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(Option.Left + 2, 5));
    EXPECT_FALSE(T->CloseHot());
    EXPECT_TRUE(T->OptionHot());
    T->Perform(CM_MOUSELEAVE);
    EXPECT_FALSE(T->OptionHot());
    // The caption bar ends where the option button begins.
    EXPECT_TRUE(T->PtInCaptionBar(Option.Left - 1, 5));
    EXPECT_FALSE(T->PtInCaptionBar(Option.Left, 5));
    T->SetShowOptionIndicator(false);
    EXPECT_TRUE(T->PtInCaptionBar(Close.Left - 1, 5));
    EXPECT_TRUE(T->GetOptionButtonRect().IsEmpty());
}

// A press on the right handle, on a floating toolbar's option button or on the option button
// of a caption strip tells the toolbar's owner.
TEST_F(ToolBarDrag, OptionPressesFireOnOptionClick) {
    enum TWhere { Handle, FloatingOption, CaptionOption };
    for (TWhere Where : {Handle, FloatingOption, CaptionOption}) {
        TStyToolBar* T = Docked(Upper);
        int Clicks = 0;
        T->OnOptionClick = [&](TObject*, TPoint, TPoint) { ++Clicks; };
        TPoint P{T->Width() - 5, 10};
        if (Where == FloatingOption) {
            T->MakeFloating(100, 100, true);
            const TRect R = T->GetOptionButtonRect();
            P = {R.Left + 2, R.Top + 2};
        } else if (Where == CaptionOption) {
            T->SetShowRightHandle(false);
            T->SetShowCaption(true);
            T->SetToolBarSize(true);
            const TRect R = T->GetCaptionOptionRect();
            P = {R.Left + 2, R.Top + 2};
        }
        T->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
        T->Perform(WM_LBUTTONUP, 0, MAKELPARAM(P.X, P.Y));
        EXPECT_EQ(Clicks, 1) << Where;
        EXPECT_FALSE(T->Moving()) << Where;
        T->Free();
    }
}

// The floating window exists only for its toolbar: it goes with it, also in the middle of a drag.
TEST_F(ToolBarDrag, FreedFloatingToolBarTakesItsWindow) {
    TStyToolBar* T = Docked(Upper);
    Press(T, {3, 10});
    MoveTo({Time->CursorPos().X, BelowUpper(60)});
    ASSERT_EQ(T->ToolBarState(), tsFloating);
    const int Components = Root->ComponentCount();
    T->Free();
    // The toolbar and its window go; the control (owned by Root) stays.
    EXPECT_EQ(Root->ComponentCount(), Components - 2);
    EXPECT_EQ(GetCapture(), 0u);
    MoveBy(5, 5);
}

// The button under a point, edges included; invisible and disabled buttons and other controls
// do not count.
TEST_F(ToolBarDrag, ButtonAtAPoint) {
    TStyToolBar* T = Docked(Upper);
    auto* A = new TStyToolBarButton(Root.get());
    A->SetParent(T);
    auto* B = new TStyToolBarButton(Root.get());
    B->SetBounds(T->Width(), 1, A->Width(), A->Height());
    B->SetParent(T);
    ASSERT_EQ(A->Left() + A->Width(), B->Left());
    const TControl* Box = T->ToolBarControl(0);
    EXPECT_EQ(T->ButtonAt(Box->Left() + 2, Box->Top() + 2), nullptr);
    EXPECT_EQ(T->ButtonAt(A->Left(), A->Top()), A);
    // A's right edge is B's left edge: the first one wins.
    EXPECT_EQ(T->ButtonAt(B->Left(), B->Top()), A);
    EXPECT_EQ(T->ButtonAt(B->Left() + B->Width(), B->Top() + B->Height()), B);
    EXPECT_EQ(T->ButtonAt(B->Left() + B->Width() + 1, B->Top()), nullptr);
    A->SetEnabled(false);
    EXPECT_EQ(T->ButtonAt(B->Left(), B->Top() + 1), B);
    B->SetVisible(false);
    EXPECT_EQ(T->ButtonAt(B->Left() + 1, B->Top() + 1), nullptr);
}

// Closing with AutoDockOnClose when the last panel refuses the toolbar hides it as without.
TEST_F(ToolBarDrag, CloseWhenTheLastPanelRefusesHides) {
    TStyToolBar* T = Docked(Upper);
    T->SetAutoDockOnClose(true);
    int Closed = 0;
    T->OnClose = [&](TObject*) { ++Closed; };
    T->MakeFloating(100, 100, true);
    TFloatingWindow* W = T->FloatingWindow();
    Upper->BeginLoading();
    Upper->EndLoading();
    Upper->SetLockHeight(true);
    T->CloseFloating();
    EXPECT_EQ(T->ToolBarState(), tsFloating);
    EXPECT_EQ(T->Parent(), W);
    EXPECT_EQ(T->FloatingWindow(), W);
    EXPECT_FALSE(W->Visible());
    EXPECT_FALSE(T->Visible());
    EXPECT_EQ(Closed, 1);
}

// A floating toolbar can be neither locked nor denied floating.
TEST_F(ToolBarDrag, FloatingToolBarKeepsItsFreedom) {
    TStyToolBar* T = Docked(Upper);
    T->MakeFloating(100, 100, true);
    T->SetLocked(true);
    T->SetAllowFloating(false);
    EXPECT_FALSE(T->Locked());
    EXPECT_TRUE(T->AllowFloating());
    T->SetParent(Upper);
    T->SetLocked(true);
    T->SetAllowFloating(false);
    EXPECT_TRUE(T->Locked());
    EXPECT_FALSE(T->AllowFloating());
}

}  // namespace
