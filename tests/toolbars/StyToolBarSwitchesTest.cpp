// The caption strip's settings and the size and position switches of a toolbar.
#include "DockTestSupport.h"

#include "ui/Form.h"

namespace {

TEST_F(DockTest, ShowingTheCaptionMakesRoomForItAndMovesTheControlsBelow) {
    TStyDockPanel* Panel = MakePanel();
    TStyToolBar* T = MakeToolBar(100, 26);
    T->SetParent(Panel);
    TControl* Box = T->Controls(0);
    const int Height = T->Height(), Top = Box->Top();
    T->SetShowCaption(true);
    EXPECT_EQ(T->Height(), Height + T->CaptionHeight());
    EXPECT_EQ(Box->Top(), Top + T->CaptionHeight());
    // At the bottom the controls stay at the top.
    T->SetCaptionPosition(cpBottom);
    EXPECT_EQ(Box->Top(), Top);
    T->SetShowCaption(false);
    EXPECT_EQ(T->Height(), Height);
}

TEST_F(DockTest, OnlyAToolBarOnAnotherParentMayStopSizingItself) {
    TStyDockPanel* Panel = MakePanel();
    auto* Form = new TForm(Root.get());
    struct Case {
        const char* Name;
        TWinControl* Parent;
        bool Allowed;
    };
    for (const Case& C : {Case{"docked", Panel, false}, Case{"on a form", Form, true}}) {
        TStyToolBar* T = MakeToolBar(100, 26);
        T->SetParent(C.Parent);
        T->SetAutoSize(false);
        EXPECT_EQ(T->AutoSize(), !C.Allowed) << C.Name;
        T->SetAutoSize(true);
        T->SetAutoPositionControls(false);
        EXPECT_EQ(T->AutoPositionControls(), !C.Allowed) << C.Name;
        EXPECT_EQ(T->AutoSize(), !C.Allowed) << C.Name;
        if (!C.Allowed) continue;
        // Off, the size constraints are gone and the toolbar keeps any size given.
        EXPECT_EQ(T->Constraints().MinWidth(), 0);
        EXPECT_EQ(T->Constraints().MaxWidth(), 0);
        T->SetBounds(0, 0, 300, 40);
        EXPECT_EQ(T->Width(), 300);
        T->SetAutoPositionControls(true);
        EXPECT_TRUE(T->AutoPositionControls());
    }
}

TEST(ToolBarVersion, IsFixed) { EXPECT_EQ(TStyToolBar::Version(), "3.0.9.1"); }

}  // namespace
