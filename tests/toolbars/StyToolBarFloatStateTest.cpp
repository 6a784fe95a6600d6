#include "LayoutTestSupport.h"

#include "platform/win/ManualTime.h"
#include "platform/win/ScreenArea.h"
#include "rtl/StringList.h"
#include "toolbars/StyToolBarFloat.h"
#include "ui/Form.h"

#include <vector>

namespace {

class FloatStateTest : public LayoutTest {
protected:
    TForm* Form = nullptr;
    TStyDockPanel* Panel = nullptr;
    TStyToolBar* Bar = nullptr;
    std::vector<TBox*> Boxes;

    // A shown form with a dock panel and the toolbar "StyToolBar3" holding PlayBtn, StopBtn and
    // an unnamed control, all keeping their state in the INI store; loaded like a form resource
    // when Load is set.
    void MakeScene(bool Load = true) {
        Boxes.clear();
        Form = new TForm(Root.get());
        Form->SetBounds(0, 0, 500, 300);
        Panel = MakePanel();
        Panel->SetName("DockPanel1");
        Panel->SetParent(Form);
        StoreIn(Panel->Persistence(), IniPath, "Dock");
        Bar = new TStyToolBar(Root.get());
        Bar->SetName("StyToolBar3");
        for (const char* Name : {"PlayBtn", "StopBtn", ""}) {
            auto* B = new TBox(Root.get());
            if (*Name) B->SetName(Name);
            B->SetBounds(1, 1, 40, 22);
            B->SetParent(Bar);
            Boxes.push_back(B);
        }
        if (Load) Root->BeginLoading();
        Bar->SetParent(Panel);
        if (Load) Root->EndLoading();
        Form->Show();
    }
    void EndRun() { Root = std::make_unique<TComponent>(nullptr); }
};

TEST_F(FloatStateTest, NothingIsStoredWithoutPersistence) {
    MakeScene();
    Panel->Persistence()->SetEnabled(false);
    Bar->MakeFloating(300, 200, true);
    EndRun();
    EXPECT_FALSE(std::filesystem::exists(IniPath));
}

// A toolbar floating at (300, 200) in two rows when the form goes floats there again in two
// rows when the next run loads it; its hidden control stays hidden.
TEST_F(FloatStateTest, FloatingStateSurvivesARestart) {
    MakeScene();
    ASSERT_EQ(Bar->Persistence()->Key(), IniPath);
    Bar->MakeFloating(300, 200, true);
    ASSERT_EQ(Bar->ToolBarState(), tsFloating);
    Bar->SetFloatingRows(2);
    ASSERT_EQ(Bar->FloatingRows(), 2);
    Boxes[1]->SetVisible(false);
    const TRect Window = Bar->FloatingWindow()->BoundsRect();
    const int Width = Bar->Width(), Height = Bar->Height();
    EndRun();

    const std::string S = "UnDockedStyToolBars";
    EXPECT_EQ(StoredString(S, "StyToolBar3.Name"), "StyToolBar3");
    EXPECT_EQ(StoredInt(S, "StyToolBar3.State"), 1);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.FloatingRows"), 2);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.Left"), Window.Left);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.Top"), Window.Top);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.Width"), Width);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.Height"), Height);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.Visible"), 1);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.PlayBtn"), 1);
    EXPECT_EQ(StoredInt(S, "StyToolBar3.StopBtn"), 0);
    TStringList Keys;
    TIniFile(IniPath).ReadSection(S, Keys);
    EXPECT_EQ(Keys.Count(), 10);  // nothing for the unnamed control

    MakeScene();
    ASSERT_EQ(Bar->ToolBarState(), tsFloating);
    EXPECT_EQ(Bar->FloatingWindow()->BoundsRect().TopLeft(), Window.TopLeft());
    EXPECT_EQ(Bar->FloatingRows(), 2);
    EXPECT_FALSE(Boxes[1]->Visible());
    EXPECT_TRUE(Bar->FloatingStateLoaded());
    EXPECT_EQ(Panel->GetRowCount(), 0);
}

TEST_F(FloatStateTest, ASmallerStoredRowCountIsNotApplied) {
    WriteIni("[UnDockedStyToolBars]\r\nStyToolBar3.Name=stytoolbar3\r\nStyToolBar3.State=1\r\n"
             "StyToolBar3.FloatingRows=1\r\nStyToolBar3.Left=100\r\nStyToolBar3.Top=80\r\n");
    MakeScene(false);
    Bar->MakeFloating(0, 0, true);
    Bar->SetFloatingRows(2);
    ASSERT_EQ(Bar->FloatingRows(), 2);
    Bar->LoadFloatingState();
    EXPECT_EQ(Bar->FloatingRows(), 2);
}

// A docked toolbar writes only its controls, and turns a stored floating state into a docked one.
TEST_F(FloatStateTest, DockedToolBarMarksAnEarlierFloatingStateDocked) {
    WriteIni("[UnDockedStyToolBars]\r\nStyToolBar3.Name=stytoolbar3\r\nStyToolBar3.State=257\r\n");
    MakeScene(false);
    Bar->SaveFloatingState();
    EXPECT_EQ(StoredInt("UnDockedStyToolBars", "StyToolBar3.State"), 0);
    EXPECT_EQ(StoredInt("UnDockedStyToolBars", "StyToolBar3.Left"), -999);
    EXPECT_EQ(StoredInt("UnDockedStyToolBars", "StyToolBar3.PlayBtn"), 1);
    // Never floated: no state at all.
    std::filesystem::remove(IniPath);
    Bar->SaveFloatingState();
    EXPECT_EQ(StoredInt("UnDockedStyToolBars", "StyToolBar3.State"), -999);
    EXPECT_EQ(StoredString("UnDockedStyToolBars", "StyToolBar3.Name"), "<none>");
}

// Another toolbar's state (or one stored under an old name) moves nothing, but the control
// visibilities still apply.
TEST_F(FloatStateTest, StateOfAnotherNameAppliesOnlyTheControls) {
    WriteIni("[UnDockedStyToolBars]\r\nStyToolBar3.Name=StyToolBar4\r\nStyToolBar3.State=1\r\n"
             "StyToolBar3.PlayBtn=0\r\n");
    MakeScene();
    EXPECT_EQ(Bar->ToolBarState(), tsDocked);
    EXPECT_FALSE(Boxes[0]->Visible());
    EXPECT_TRUE(Boxes[1]->Visible());
}

// A stored place far off every screen floats the window whole on the nearest monitor's work area.
TEST_F(FloatStateTest, StoredPlaceOffTheScreensIsBroughtOntoTheNearestMonitor) {
    for (const char* Place : {"Left=2147483647\r\nStyToolBar3.Top=-2147483648", "Left=-90000\r\nStyToolBar3.Top=70000"}) {
        SCOPED_TRACE(Place);
        WriteIni(std::string("[UnDockedStyToolBars]\r\nStyToolBar3.Name=StyToolBar3\r\nStyToolBar3.State=1\r\n"
                             "StyToolBar3.FloatingRows=99999\r\nStyToolBar3.") +
                 Place + "\r\n");
        MakeScene();
        ASSERT_EQ(Bar->ToolBarState(), tsFloating);
        const TRect W = Bar->FloatingWindow()->BoundsRect();
        const TRect Area = NearestWorkArea(W.TopLeft());
        EXPECT_TRUE(W.Left >= Area.Left && W.Top >= Area.Top && W.Right <= Area.Right && W.Bottom <= Area.Bottom)
            << W.Left << "," << W.Top << " " << W.Right << "," << W.Bottom;
        EXPECT_LE(Bar->FloatingRows(), Bar->GetMaxFloatingRows());
        EndRun();
        std::filesystem::remove(IniPath);
    }
}

TEST_F(FloatStateTest, FloatingWindowFollowsTheOwnerFormAndTheToolBar) {
    TManualTime Time;
    MakeScene();
    Bar->MakeFloating(200, 150, true);
    TFloatingWindow* Window = Bar->FloatingWindow();
    ASSERT_TRUE(Window->Visible());
    Form->Hide();
    Time.Advance(40);
    EXPECT_FALSE(Window->Visible());
    Form->Show();
    Time.Advance(40);
    EXPECT_TRUE(Window->Visible());
    // Hidden by the program: it stays hidden when the form comes back.
    Bar->SetVisible(false);
    EXPECT_FALSE(Window->Visible());
    Form->Hide();
    Time.Advance(40);
    Form->Show();
    Time.Advance(40);
    EXPECT_FALSE(Window->Visible());
    Bar->SetVisible(true);
    EXPECT_TRUE(Window->Visible());
}

// The owner form freed while its toolbar floats on: the follow timer no longer reads it.
TEST_F(FloatStateTest, OwnerFormFreedWhileTheToolBarFloatsIsForgotten) {
    TManualTime Time;
    MakeScene();
    Bar->MakeFloating(200, 150, true);
    ASSERT_EQ(Bar->OwnerForm(), Form);
    delete Form;
    Form = nullptr;
    EXPECT_EQ(Bar->OwnerForm(), nullptr);
    Time.Advance(40);
    EXPECT_TRUE(Bar->FloatingWindow()->Visible());
}

// An INI file that cannot be written: the save called directly says so, the destructor drops it.
TEST_F(FloatStateTest, UnwritableStoreRaisesFromSaveButNotFromTheDestructor) {
    MakeScene(false);
    Panel->Persistence()->SetKey((Dir / "missing" / "layout.ini").string());
    EXPECT_THROW(Bar->SaveFloatingState(), Exception);
    EXPECT_NO_THROW(Bar->Free());
    EXPECT_NO_THROW(EndRun());
}

}  // namespace
