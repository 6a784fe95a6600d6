/*
 * Drives the global Screen and Application objects through real forms and messages: form order and
 * activation, the cursor, centring, MDI children, hints and the end of the main loop. Both objects
 * outlive a single test, so counts are compared with a value taken at the start and changed
 * settings are put back. Input is posted to a form's window and takes effect once Application
 * processes its messages. The run of the main loop happens in a child process.
 */
#include "TestControls.h"

#include "platform/win/Window.h"
#include "rtl/StringList.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

TEST(Screen, FormsActiveFormAndCursor) {
    // Earlier tests may have left forms behind, so the counts are relative: A gets index Before
    // and B gets Before + 1.
    const int Before = Screen->FormCount();
    std::unique_ptr<TForm> A(new TForm(nullptr));
    std::unique_ptr<TForm> B(new TForm(nullptr));
    EXPECT_EQ(Screen->FormCount(), Before + 2);
    EXPECT_EQ(Screen->Forms(Before + 1), B.get());
    A->Show();
    EXPECT_EQ(Screen->ActiveForm(), A.get());
    B->Show();
    EXPECT_EQ(Screen->ActiveForm(), B.get());
    EXPECT_FALSE(A->Active());
    B.reset();
    EXPECT_EQ(Screen->FormCount(), Before + 1);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GE(Screen->MonitorCount(), 1);
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    TStringList& Fonts = Screen->Fonts();
    ASSERT_GT(Fonts.Count(), 0);

    // One cursor for the whole application, not a stack.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crHandPoint);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    // Qt stacks its override cursors. Had the second SetCursor pushed instead of replaced, this
    // one reset would uncover the hourglass and the next check would fail.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Screen, PositionCentresTheForm) {
    std::unique_ptr<TForm> F(new TForm(nullptr));
    F->SetBounds(0, 0, 200, 100);
    F->SetPosition(poScreenCenter);
    F->Show();
    // The desktop's frame appears around the window once it shows, which may shift it by the
    // frame's width.
    const TRect Area = Screen->WorkAreaRect();
    // In a work area 1000 wide starting at 0, the 200 wide form belongs at 400; 396 to 404 pass.
    EXPECT_NEAR(F->Left(), Area.Left + (Area.Width() - 200) / 2, 4);
    EXPECT_NEAR(F->Top(), Area.Top + (Area.Height() - 100) / 2, 4);
}

TEST(Application, MdiChildrenLiveInTheClientWindow) {
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->SetFormStyle(fsMDIForm);
    Main->Show();
    ASSERT_NE(Main->ClientHandle(), 0u);
    auto* Child = new TForm(Application);
    Child->SetFormStyle(fsMDIChild);
    // Called by hand once the style is set. The child is expected to be visible afterwards though
    // nothing calls Show on it.
    Child->AfterConstruction();
    EXPECT_TRUE(Child->Visible());
    EXPECT_EQ(GetParent(Child->Handle()), Main->ClientHandle());
    EXPECT_EQ(Main->MDIChildCount(), 1);
    EXPECT_EQ(Main->MDIChildren(0), Child);
    EXPECT_EQ(Main->ActiveMDIChild(), Child);
    // The child goes first, so the count can be seen to fall while the main form still lives.
    Child->Free();
    EXPECT_EQ(Main->MDIChildCount(), 0);
    Main->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Application, HintShowsAfterThePause) {
    std::unique_ptr<TForm> Form(new TForm(nullptr));
    Form->SetBounds(0, 0, 200, 100);
    auto* Shape = new TTestShape(Form.get());
    Shape->SetParent(Form.get());
    Shape->SetBounds(10, 10, 40, 40);
    Shape->SetHint("Short|Longer help");
    Shape->SetShowHint(true);
    Form->Show();
    // No pause, so the hint is due as soon as the mouse rests on the shape.
    Application->SetHintPause(0);
    // The point (20, 20) lies within the shape, which spans 10 to 50 both ways.
    PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    Application->ProcessMessages();
    EXPECT_EQ(Application->HintControl(), Shape);
    // The hint window: a visible top-level window of the hint window class.
    auto ShownHint = [] {
        for (HWND W : GetTopLevelWindows())
            if (GetClassName(W) == "THintWindow" && IsWindowVisible(W)) return GetWindowText(W);
        return std::string();
    };
    // Showing the hint may take several messages; the limit of 100 calls keeps a missing hint from
    // looping for ever.
    for (int I = 0; I < 100 && ShownHint().empty(); ++I)
        Application->HandleMessage();
    // The part of the hint before the bar is what the window shows.
    EXPECT_EQ(ShownHint(), "Short");
    // Leaving the control takes the hint away; freeing it forgets it.
    PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));
    Application->ProcessMessages();
    EXPECT_EQ(Application->HintControl(), nullptr);
    // Hovers again so that the shape is the hint control at the moment it is freed; a pointer kept
    // past that would dangle.
    PostMessage(Form->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    Application->ProcessMessages();
    Shape->Free();
    EXPECT_EQ(Application->HintControl(), nullptr);
    // Application is shared, so a pause of 0 would carry over into later tests.
    Application->SetHintPause(500);
}

// Run ends when the main form closes, which tells OnTerminate once; it runs in a child process
// because it ends the application for good.
TEST(ApplicationDeathTest, RunEndsWhenTheMainFormCloses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The close is posted from OnShow and so is handled inside Run. The child exits with 0 just if
    // the application is terminated, the main form hidden, OnIdle ran at least once and
    // OnTerminate ran once, even though Terminate is called again after Run. Leaving by _Exit
    // skips destructors and exit handlers, so the code reports these conditions and nothing else.
    EXPECT_EXIT(
        {
            TForm* Main = nullptr;
            Application->CreateForm(Main);
            int Idle = 0;
            Application->OnIdle = [&](TObject*, bool& Done) {
                // Counted because the exit code also demands that the loop went idle at least
                // once.
                ++Idle;
                Done = true;
            };
            int Ends = 0;
            Application->OnTerminate = [&](TObject*) { ++Ends; };
            Main->OnShow = [Main](TObject*) { PostMessage(Main->Handle(), WM_CLOSE); };
            Application->Run();
            Application->Terminate();
            std::_Exit(Application->Terminated() && !Main->Visible() && Idle > 0 && Ends == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
