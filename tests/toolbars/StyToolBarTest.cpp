// The toolbar's life: parents and states, the dock position, full size, and what it frees.
#include "DockTestSupport.h"

#include "styled/StyHintInfo.h"
#include "toolbars/StyToolBarControl.h"
#include "toolbars/StyToolBarFloat.h"
#include "toolbars/StyToolBarOption.h"
#include "ui/Form.h"

namespace {

// Tells whether a component it watches was freed.
class TWatcher : public TComponent {
public:
    // The watcher has no owner, so it does not count among the components of Root.
    // FreeNotification registers it with the watched component, which calls Notification here when
    // it is destroyed.
    explicit TWatcher(TComponent* Watched) : TComponent(nullptr) { Watched->FreeNotification(this); }
    bool Freed = false;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // AComponent is not compared, so the removal of whatever the watcher is registered with
        // sets the flag. Use one watcher per component.
        if (Operation == opRemove) Freed = true;
    }
};

// A toolbar with the option drop-down and floating window it makes for itself later on.
class TWindowedToolBar : public TStyToolBar {
public:
    // The two windows differ in ownership. The option window is owned by the toolbar, while the
    // floating one comes from the caller with an owner of its own, so ordinary ownership does not
    // free it along with the toolbar.
    TWindowedToolBar(TComponent* AOwner, TFloatingWindow* Floating) : TStyToolBar(AOwner) {
        FOptionWindow = new TOptionSelectorWindow(this);
        FFloatingWindow = Floating;
    }
};

TEST_F(DockTest, FreedToolBarTakesItsWindowsWithIt) {
    auto* Floating = new TFloatingWindow(Root.get());
    auto* T = new TWindowedToolBar(Root.get(), Floating);
    // The watchers have to be registered before Free, since both window pointers dangle
    // afterwards.
    TWatcher OptionGone(T->OptionWindow()), FloatingGone(Floating);
    T->Free();
    EXPECT_TRUE(OptionGone.Freed);
    EXPECT_TRUE(FloatingGone.Freed);
    // Root owned the toolbar and the floating window, so a count of 0 shows that both have left
    // its list too.
    EXPECT_EQ(Root->ComponentCount(), 0);
}

TEST_F(DockTest, DockUndockAndOtherParentStates) {
    auto* Form = new TForm(Root.get());
    TStyDockPanel* P = MakePanel();
    TStyToolBar* T = MakeToolBar();
    TWinControl* DockedTo = nullptr;
    int Docked = 0;
    // Set before the first SetParent, so that the initial docking is counted.
    T->OnDocked = [&](TObject*, TWinControl* Panel) {
        ++Docked;
        DockedTo = Panel;
    };
    T->SetParent(P);
    EXPECT_EQ(T->ToolBarState(), tsDocked);
    EXPECT_EQ(T->DockPanel(), P);
    EXPECT_EQ(T->LastDockPanel(), P);
    EXPECT_EQ(Docked, 1);
    EXPECT_EQ(DockedTo, P);
    T->SetParent(Form);
    EXPECT_EQ(T->ToolBarState(), tsOtherParent);
    EXPECT_EQ(T->DockPanel(), nullptr);
    // Leaving the panel clears DockPanel but keeps LastDockPanel. The row index falls to -1, and
    // the row left empty disappears from the panel.
    EXPECT_EQ(T->LastDockPanel(), P);
    EXPECT_EQ(T->RowIndex(), -1);
    EXPECT_EQ(P->GetToolBarCount(), 0);
    EXPECT_EQ(P->GetRowCount(), 0);
    // Still 1, because a parent that is no dock panel does not fire OnDocked.
    EXPECT_EQ(Docked, 1);
}

// Moving between parents keeps the toolbar's window; the dock panel's rows follow.
TEST_F(DockTest, MovingBetweenPanelsKeepsTheWindow) {
    auto* Form = new TForm(Root.get());
    TStyDockPanel* P = MakePanel();
    TStyDockPanel* Q = MakePanel(daBottom);
    P->SetParent(Form);
    Q->SetParent(Form);
    TStyToolBar* T = MakeToolBar();
    T->SetParent(P);
    // Read before the move, to compare with the handle under Q: a recreated window would normally
    // have another one.
    const HWND Window = T->Handle();
    T->SetParent(Q);
    EXPECT_EQ(T->Handle(), Window);
    EXPECT_EQ(P->GetToolBarCount(), 0);
    EXPECT_EQ(P->GetRowCount(), 0);
    EXPECT_EQ(Q->GetToolBarCount(), 1);
    EXPECT_EQ(T->DockPanel(), Q);
    EXPECT_EQ(T->Position(), daBottom);
}

TEST_F(DockTest, DockingOnAVerticalPanelTurnsTheToolBar) {
    TStyDockPanel* P = MakePanel(daLeft, 200, 400);
    // 100 is the length and 26 the thickness. On a left panel the length runs downwards, so the
    // toolbar is 26 wide and 100 high, and the range 60 to 100 now limits its height. A maximum
    // width of 0 means no limit.
    TStyToolBar* T = MakeToolBar(100, 26, daLeft);
    T->SetParent(P);
    EXPECT_EQ(T->Position(), daLeft);
    EXPECT_EQ(T->Width(), 26);
    EXPECT_EQ(T->Height(), 100);
    EXPECT_EQ(T->Constraints().MinHeight(), 60);
    EXPECT_EQ(T->Constraints().MaxHeight(), 100);
    EXPECT_EQ(T->Constraints().MaxWidth(), 0);
    EXPECT_EQ(T->ToolBarControl(0)->Top(), 9);
}

TEST_F(DockTest, FullSizeOffMeasuresAgain) {
    TStyDockPanel* P = MakePanel();
    TStyToolBar* T = MakeToolBar(100);
    T->SetParent(P);
    // Full size stretches the 100 long toolbar to 394. Switching it off has to bring back the
    // range 60 to 100 as well as the width.
    T->SetFullSize(true);
    EXPECT_EQ(T->Width(), 394);
    T->SetFullSize(false);
    EXPECT_EQ(T->Constraints().MinWidth(), 60);
    EXPECT_EQ(T->Constraints().MaxWidth(), 100);
    EXPECT_EQ(T->Width(), 100);
}

TEST_F(DockTest, SeparatorLinksToItsToolBarAndForgetsIt) {
    TStyDockPanel* P = MakePanel();
    // With a thickness of 30 the linked separator becomes 30 - 4 = 26 high. At 26 it would be 22,
    // the separator's default height, and the check below could not tell whether it was resized.
    TStyToolBar* T = MakeToolBar(60, 30);
    T->SetParent(P);
    auto* S = new TStyToolBarSeparator(Root.get());
    EXPECT_EQ(S->Width(), 10);
    EXPECT_EQ(S->Height(), 22);
    S->SetStyToolBar(T);
    EXPECT_EQ(S->StyToolBar(), T);
    EXPECT_EQ(S->Parent(), T);
    EXPECT_EQ(S->Height(), T->Height() - 4);
    S->SetStyToolBar(T);  // the same toolbar changes nothing
    EXPECT_EQ(T->ToolBarControlCount(), 2);
    S->SetStyToolBar(nullptr);
    EXPECT_EQ(S->StyToolBar(), nullptr);
    EXPECT_EQ(S->Parent(), nullptr);
    EXPECT_EQ(T->ToolBarControlCount(), 1);
    // The link also works from the other side: a toolbar given as parent becomes StyToolBar, and
    // losing the parent clears it.
    S->SetParent(T);
    EXPECT_EQ(S->StyToolBar(), T);
    S->SetParent(nullptr);
    EXPECT_EQ(S->StyToolBar(), nullptr);
    S->SetParent(T);
    // The separator belongs to Root and outlives the toolbar, so a link that was not cleared would
    // dangle.
    T->Free();
    EXPECT_EQ(S->StyToolBar(), nullptr);
}

TEST_F(DockTest, SeparatorTurnsWithItsToolBar) {
    TStyDockPanel* P = MakePanel(daTop, 400, 400);
    TStyToolBar* T = MakeToolBar(60);
    T->SetParent(P);
    auto* S = new TStyToolBarSeparator(Root.get());
    S->SetParent(T);
    // The new alignment passes from the panel to the toolbar and on to the separator, whose length
    // of 10 becomes its height.
    P->SetDockAlign(daLeft);
    EXPECT_EQ(S->Position(), daLeft);
    EXPECT_EQ(S->Height(), 10);
    EXPECT_EQ(S->Width(), T->Width() - 4);
    // This one has no toolbar and is turned directly. Without AutoSize it keeps the size it was
    // given.
    auto* Fixed = new TStyToolBarSeparator(Root.get());
    Fixed->SetAutoSize(false);
    Fixed->SetBounds(0, 0, 15, 15);
    Fixed->SetPosition(daLeft);
    EXPECT_EQ(Fixed->Width(), 15);
    EXPECT_EQ(Fixed->Height(), 15);
}

TEST_F(DockTest, SeparatorAssignCopiesTheLook) {
    TStyToolBarSeparator A(nullptr), B(nullptr);
    A.SetSeparatorStyle(ssBlank);
    A.SetLineColor(clRed);
    B.Assign(&A);
    EXPECT_EQ(B.SeparatorStyle(), ssBlank);
    EXPECT_EQ(B.LineColor(), clRed);
    // A box is no separator, so Assign has nothing to copy from it and throws.
    TBox Other(nullptr);
    EXPECT_THROW(B.Assign(&Other), Exception);
}

// The settings the forms store with a toolbar: their defaults, and copies of the objects.
TEST_F(DockTest, StoredCompactHintAndTextSettings) {
    auto* T = new TStyToolBar(Root.get());
    EXPECT_EQ(T->AntiAlias(), TAntiAlias::aaClearType);
    EXPECT_TRUE(T->ParentOptionPicture());
    EXPECT_EQ(T->CompactImageIndex(), -1);
    EXPECT_EQ(T->CompactCaption(), "");
    EXPECT_TRUE(T->CompactPicture()->Empty());
    T->SetAntiAlias(TAntiAlias::aaAntiAlias);
    T->SetParentOptionPicture(false);
    T->SetCompactImageIndex(3);
    T->SetCompactCaption("Pictures");
    EXPECT_EQ(T->AntiAlias(), TAntiAlias::aaAntiAlias);
    EXPECT_FALSE(T->ParentOptionPicture());
    EXPECT_EQ(T->CompactImageIndex(), 3);
    EXPECT_EQ(T->CompactCaption(), "Pictures");

    // Hint is a local that dies before the toolbar, which Root owns, so keeping a pointer to it
    // would not do.
    TStyHintInfo Hint;
    Hint.SetTitle("Pictures");
    T->SetOfficeHint(&Hint);
    Hint.SetTitle("Changed");
    EXPECT_EQ(T->OfficeHint()->Title(), "Pictures") << "copied, not shared";
}

}  // namespace
