// The MDI buttons of a full-size menu-bar toolbar on an MDI main form with three children: they
// follow the active child, draw and act by its border icons, and the host form's window
// procedure is hooked once and put back.
#include "DockTestSupport.h"

#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Menus.h"

namespace {

// Builds a main form with a docked menu toolbar and three MDI children for the tests to act on. A
// test switches the automatic buttons on, activates and maximises a child, then checks the button
// rectangles, the painted pixels or the effect of simulated clicks. The hook on the host form is
// state shared by all toolbars: MDIButtonsToolBar() names the one holding it, or null. Tests that
// count messages put a probe under that hook and must remove it themselves.
class MDIButtons : public DockTest {
protected:
    TForm* Main = nullptr;
    TForm* Children[3] = {};
    TStyToolBar* Bar = nullptr;
    TMainMenu* Menu = nullptr;

    void SetUp() override {
        Application->CreateForm(Main);
        Main->SetFormStyle(fsMDIForm);
        Main->SetBounds(0, 0, 500, 300);
        Main->Show();
        auto* Panel = new TStyDockPanel(Root.get());
        Panel->SetParent(Main);
        Panel->SetDockAlign(daTop);
        Menu = new TMainMenu(Root.get());
        Bar = new TStyToolBar(Root.get());
        Bar->SetParent(Panel);
        Bar->SetMenu(Menu);
        Bar->SetFullSize(true);
        for (int I = 0; I < 3; ++I) {
            // The children belong to Application rather than Root, so resetting Root leaves them
            // for TearDown to free.
            Children[I] = new TForm(Application);
            Children[I]->SetFormStyle(fsMDIChild);
            Children[I]->AfterConstruction();
        }
    }
    void TearDown() override {
        // Root goes first, so the toolbar is destroyed while the main form whose procedure it may
        // have hooked still exists.
        Root.reset();
        for (TForm* C : Children) C->Free();
        Main->Free();
    }
    void Activate(TForm* Child) { SendMessage(Main->ClientHandle(), WM_MDIACTIVATE, Child->Handle()); }
    // Repaints before copying, because the buttons' shown state is brought up to date by painting.
    QImage Painted() {
        Bar->Repaint();
        return GetWindowSurface(Bar->Handle())->copy(0, 0, Bar->Width(), Bar->Height());
    }
    // The glyph's top-left corner in an 18 x 18 button.
    static TPoint Glyph(const TRect& R) { return {R.Left + 5, R.Top + 5}; }
};

TEST_F(MDIButtons, FollowTheActiveChildAndSitAtTheEndCloseRightmost) {
    Bar->SetAutoMDIButtons(true);
    ASSERT_TRUE(Bar->AutoMDIButtons());
    Activate(Children[2]);
    Children[2]->SetWindowState(wsMaximized);
    ASSERT_EQ(Bar->ActiveMDIChild(), Children[2]);

    // Each button is 18 pixels wide with a one-pixel gap, so the left edges lie 19 apart: W - 21,
    // W - 40, W - 59. Across the bar they are centred but never closer than 2 to the edge: a
    // height of 26 gives 4, a height of 20 gives 1, raised to 2.
    const int W = Bar->Width(), Top = std::max(2, (Bar->Height() - 18) / 2);
    const TRect Close = Bar->GetMDICloseRect();
    EXPECT_EQ(Close, (TRect{W - 21, Top, W - 3, Top + 18}));
    EXPECT_EQ(Bar->GetMDIRestoreRect(), (TRect{W - 40, Top, W - 22, Top + 18}));
    EXPECT_EQ(Bar->GetMDIMinimizeRect(), (TRect{W - 59, Top, W - 41, Top + 18}));
    QImage I = Painted();
    EXPECT_TRUE(Bar->MDIButtonsShown());
    const TPoint C = Glyph(Close), R = Glyph(Bar->GetMDIRestoreRect());
    const TRect M = Bar->GetMDIMinimizeRect();
    EXPECT_EQ(At(I, C.X, C.Y + 1), clBlack);
    EXPECT_EQ(At(I, C.X + 7, C.Y + 7), clBlack);
    EXPECT_EQ(At(I, R.X + 2, R.Y), clBlack);
    EXPECT_EQ(At(I, M.Left + 6, M.Bottom - 6), clBlack);
    EXPECT_NE(At(I, M.Left + 6, M.Bottom - 8), clBlack);

    // Another child, not maximised, is active: the buttons go at the next paint.
    Children[0]->SetWindowState(wsNormal);
    Activate(Children[0]);
    ASSERT_EQ(Bar->ActiveMDIChild(), Children[0]);
    I = Painted();
    EXPECT_FALSE(Bar->MDIButtonsShown());
    // C still holds the close glyph's former place, so this shows that the repaint removed it.
    EXPECT_NE(At(I, C.X, C.Y + 1), clBlack);
}

TEST_F(MDIButtons, BorderIconsDecideGlyphColoursAndWhatAClickDoes) {
    Bar->SetAutoMDIButtons(true);
    TForm* Child = Children[1];
    // Leaves out the maximise icon, which turns the restore glyph grey and makes its button do
    // nothing.
    Child->SetBorderIcons(BorderIconBit(biSystemMenu) | BorderIconBit(biMinimize));
    Activate(Child);
    Child->SetWindowState(wsMaximized);
    ASSERT_EQ(Bar->ActiveMDIChild(), Child);
    QImage I = Painted();
    const TRect Restore = Bar->GetMDIRestoreRect();
    EXPECT_EQ(At(I, Glyph(Restore).X + 2, Glyph(Restore).Y), clGray);
    auto Click = [this](const TRect& R) {
        // Nine pixels in from the top-left corner is the middle of an 18-pixel button.
        const LPARAM At = MAKELPARAM(R.Left + 9, R.Top + 9);
        SendMessage(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
        SendMessage(Bar->Handle(), WM_LBUTTONUP, 0, At);
    };
    // The dead restore button is tried first, so the child is still maximised when the minimise
    // button is clicked.
    Click(Restore);
    EXPECT_EQ(Child->WindowState(), wsMaximized);
    Click(Bar->GetMDIMinimizeRect());
    EXPECT_EQ(Child->WindowState(), wsMinimized);

    // Without a system menu there are no buttons at all.
    Children[2]->SetBorderIcons(0);
    Activate(Children[2]);
    Children[2]->SetWindowState(wsMaximized);
    ASSERT_EQ(Bar->ActiveMDIChild(), Children[2]);
    EXPECT_TRUE(Bar->GetMDICloseRect().IsEmpty());
    // This X lies within the span W - 21 to W - 3 that the close button would otherwise cover.
    EXPECT_FALSE(Bar->PtInMDIClose(Bar->Width() - 12, 12));
}

TEST_F(MDIButtons, TheCloseButtonClosesTheChild) {
    Bar->SetAutoMDIButtons(true);
    Activate(Children[2]);
    Children[2]->SetWindowState(wsMaximized);
    int Closed = 0;
    Children[2]->OnClose = [&](TObject*, TCloseAction& Action) {
        ++Closed;
        // Refusing the close keeps the child alive, as TearDown still frees it through Children.
        Action = caNone;
    };
    Painted();
    const TRect Close = Bar->GetMDICloseRect();
    const LPARAM At = MAKELPARAM(Close.Left + 9, Close.Top + 9);
    SendMessage(Bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At);
    SendMessage(Bar->Handle(), WM_LBUTTONUP, 0, At);
    EXPECT_EQ(Closed, 1);
}

TEST_F(MDIButtons, NeedAFullSizeMenuToolBarAndHookTheHostFormOnce) {
    Bar->SetFullSize(false);
    // The toolbar is not full-size here, so the request is dropped: the property stays false and
    // no hook is set.
    Bar->SetAutoMDIButtons(true);
    EXPECT_FALSE(Bar->AutoMDIButtons());
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), nullptr);

    // A probe in front of the form's procedure counts what reaches it.
    int Seen = 0;
    // The captured Old is read before the subclassing and passes messages on; the outer Old is
    // kept to undo it. Installed before the toolbar's hook, the probe sits beneath it and sees
    // only what the hook lets through.
    TWndProc Old = SubclassWindow(Main->Handle(), [&Seen, Old = GetWindowProc(Main->Handle())](TMessage& M) {
        if (M.Msg == WM_WINDOWPOSCHANGED) ++Seen;
        Old(M);
    });
    Bar->SetFullSize(true);
    Bar->SetAutoMDIButtons(true);
    // Switching on a second time must not add another hook, so the move below has to reach the
    // probe exactly once.
    Bar->SetAutoMDIButtons(true);
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), Bar);
    Main->SetBounds(0, 0, 520, 300);
    EXPECT_EQ(Seen, 1);
    Bar->SetAutoMDIButtons(false);
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), nullptr);
    // The size differs from the previous 520, so a position change is really sent, now with the
    // toolbar's hook gone.
    Main->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(Seen, 2);
    // The probe refers to the local Seen, so it must be off the form before the test returns.
    SubclassWindow(Main->Handle(), Old);
}

TEST_F(MDIButtons, SwitchedOnWhileLoadingHooksOnceLoaded) {
    // While the owner is loading, the switch is only remembered; the hook is set when loading
    // ends.
    Root->BeginLoading();
    Bar->SetAutoMDIButtons(true);
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), nullptr);
    Root->EndLoading();
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), Bar);
}

TEST_F(MDIButtons, OnAVerticalToolBarTheyStackAtTheBottomCloseLowest) {
    auto* Side = new TStyDockPanel(Root.get());
    Side->SetParent(Main);
    Side->SetDockAlign(daLeft);
    auto* V = new TStyToolBar(Root.get());
    V->SetParent(Side);
    V->SetMenu(new TMainMenu(Root.get()));
    V->SetFullSize(true);
    V->SetAutoMDIButtons(true);
    Children[2]->SetWindowState(wsMaximized);
    // The horizontal layout with its axes exchanged: centred across the width, and stepping up
    // from the bottom edge by 19.
    const int H = V->Height(), Left = std::max(2, (V->Width() - 18) / 2);
    const TRect Close = V->GetMDICloseRect();
    EXPECT_EQ(Close, (TRect{Left, H - 21, Left + 18, H - 3}));
    EXPECT_EQ(V->GetMDIRestoreRect(), (TRect{Left, H - 40, Left + 18, H - 22}));
    EXPECT_EQ(V->GetMDIMinimizeRect(), (TRect{Left, H - 59, Left + 18, H - 41}));
    V->Repaint();
    // Painted() copies only Bar, so this toolbar's surface is read directly.
    const QImage I = GetWindowSurface(V->Handle())->copy(0, 0, V->Width(), V->Height());
    // The turned glyphs: the restore's right bar and the minimise's vertical bar.
    const TRect R = V->GetMDIRestoreRect(), M = V->GetMDIMinimizeRect();
    EXPECT_EQ(At(I, R.Right - 5, R.Top + 5 + 2), clBlack);
    EXPECT_EQ(At(I, M.Left + 5, M.Top + 6), clBlack);
    EXPECT_EQ(At(I, M.Left + 6, M.Top + 11), clBlack);
}

TEST_F(MDIButtons, ASecondHostFormTakesTheHookAndTheFirstGetsItsProcedureBack) {
    // A probe in front of the main form's own procedure, under the toolbar's hook.
    int Seen = 0;
    TWndProc Old = SubclassWindow(Main->Handle(), [&Seen, Old = GetWindowProc(Main->Handle())](TMessage& M) {
        if (M.Msg == WM_WINDOWPOSCHANGED) ++Seen;
        Old(M);
    });
    Bar->SetAutoMDIButtons(true);
    auto* Other = new TForm(Root.get());
    Other->Show();
    auto* Panel = new TStyDockPanel(Root.get());
    Panel->SetParent(Other);
    auto* Second = new TStyToolBar(Root.get());
    Second->SetParent(Panel);
    Second->SetMenu(new TMainMenu(Root.get()));
    Second->SetFullSize(true);
    // Only one toolbar holds the hook at a time, so this takes it from Bar and must release the
    // main form.
    Second->SetAutoMDIButtons(true);
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), Second);
    // The main form's messages still reach its own procedure, once.
    Main->SetBounds(0, 0, 520, 300);
    EXPECT_EQ(Seen, 1);
    // The toolbar's hook has moved to the other form, so the probe is outermost here and can be
    // taken off directly.
    SubclassWindow(Main->Handle(), Old);
}

TEST_F(MDIButtons, AFreedToolBarPutsTheFormsProcedureBack) {
    Bar->SetAutoMDIButtons(true);
    ASSERT_EQ(TStyToolBar::MDIButtonsToolBar(), Bar);
    // Freeing the toolbar also takes it off Root's list of owned components, so TearDown does not
    // free it again.
    Bar->Free();
    EXPECT_EQ(TStyToolBar::MDIButtonsToolBar(), nullptr);
    Main->SetBounds(0, 0, 520, 300);  // reaches no freed toolbar
}

}  // namespace
