// The clip-joining window: the clip list's buttons, and OK joining every listed clip into a new
// video that is never one of the clips, replacing an existing file only after Yes; closing the
// window mid-join leaves nothing behind.
#include "AppTestSupport.h"
#include "MainFormSupport.h"

#include "../support/ClipFixtures.h"
#include "../support/FedPipe.h"
#include "../support/HeldClipJoins.h"
#include "../support/MediaFixtures.h"
#include "../support/QtPrinters.h"

#include "app/AddVidClps.h"
#include "buttons/KitSpeedButton.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellLocator.h"
#include "ui/ComCtrlsListView.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/ComCtrlsRange.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsPushButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

struct AddVidClpsFixture : ::testing::Test, TMainFormFixture {
    QTemporaryDir Dir;
    std::unique_ptr<TAddVidClps1> Window{new TAddVidClps1(nullptr)};
    std::vector<TMessageBoxRequest> Boxes;
    // What the save dialog answers (empty: Cancel) and the answer to every other box.
    std::string Target;
    int Answer = IDNO;

    AddVidClpsFixture() {
        AddVidClps1 = Window.get();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::SaveDialogCall) {
                if (Target.empty()) return IDCANCEL;
                Request.Dialog->FileName = Target;
                return IDOK;
            }
            Boxes.push_back(Request);
            return Answer;
        });
    }
    ~AddVidClpsFixture() override {
        SetMessageBoxHook(nullptr);
        AddVidClps1 = nullptr;
    }
    TAddVidClps1& W() { return *Window; }
    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void List(const std::vector<std::string>& Clips) {
        for (const std::string& Clip : Clips) W().ListBox1->Items()->Add(Clip);
    }
    void WaitForTheJoin() { ASSERT_TRUE(PumpMediaUntil([this] { return !W().Joining(); })); }
};

TEST_F(AddVidClpsFixture, TheMediaToolbarButtonShowsTheWindow) {
    Form->AddVideoBtn->Click();
    EXPECT_TRUE(W().Visible());
    EXPECT_EQ(W().CMBFILTER->Items()->Count(), 4);
}

TEST_F(AddVidClpsFixture, ListButtonsMoveAndRemoveClips) {
    W().Show();
    List({"a", "b", "c"});
    const struct {
        int Selected;
        TKitSpeedButton* TAddVidClps1::*Button;
        std::vector<std::string> After;
    } Cases[] = {
        {0, &TAddVidClps1::SSUpBtn, {"a", "b", "c"}},  {0, &TAddVidClps1::SSDownBtn, {"b", "a", "c"}},
        {2, &TAddVidClps1::SSDownBtn, {"b", "a", "c"}}, {2, &TAddVidClps1::SSUpBtn, {"b", "c", "a"}},
        {1, &TAddVidClps1::SSDelFileBtn, {"b", "a"}},   {-1, &TAddVidClps1::SSDelFileBtn, {"b", "a"}},
        {0, &TAddVidClps1::SSDelAllBtn, {}},
    };
    for (const auto& C : Cases) {
        W().ListBox1->SetItemIndex(C.Selected);
        (W().*C.Button)->Click();
        EXPECT_EQ(W().Clips(), C.After);
    }
}

// The add button lists the selected file of the folder view by its full path, as often as it is
// pressed; without a selection it adds nothing.
TEST_F(AddVidClpsFixture, AddListsTheSelectedFile) {
    WriteBytes(Path("clip.AVI"), "a clip");
    W().Show();
    W().NavShList1->Folder()->SetPathName(Dir.path().toStdString());
    ASSERT_TRUE(PumpMediaUntil([this] { return W().NavShList1->Items()->Count() == 1; }));
    W().SSAddFileBtn->Click();
    EXPECT_TRUE(W().Clips().empty());
    W().NavShList1->Items()->Item(0)->SetSelected(true);
    W().SSAddFileBtn->Click();
    W().SSAddFileBtn->Click();
    EXPECT_EQ(W().Clips(), std::vector<std::string>(2, Path("clip.AVI")));
}

// Every listed clip goes into the new video, in the list's order.
TEST_F(AddVidClpsFixture, OKJoinsEveryListedClip) {
    WriteClip(Path("a.avi"), 3, 64, 48, 40, false);
    WriteClip(Path("b.avi"), 2, 64, 48, 120, false);
    WriteClip(Path("c.avi"), 4, 64, 48, 200, false);
    W().Show();
    List({Path("c.avi"), Path("a.avi"), Path("b.avi")});
    Target = Path("joined");  // the chosen filter's extension is added
    W().OKBtn1->Click();
    WaitForTheJoin();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "The clips are joined into " + Path("joined.AVI") + ".");
    const TClipContents Out = ReadClip(Path("joined.AVI"));
    ASSERT_EQ(Out.Luma.size(), 9u);
    EXPECT_NEAR(Out.Luma[0], 200, 6);
    EXPECT_NEAR(Out.Luma[4], 40, 6);
    EXPECT_NEAR(Out.Luma[8], 120, 6);
}

// The new video is never one of the clips; an existing file is replaced only after Yes.
TEST_F(AddVidClpsFixture, TheTargetIsAskedForAndNeverAClip) {
    WriteClip(Path("a.avi"), 2, 64, 48, 40, false);
    WriteClip(Path("b.avi"), 2, 64, 48, 120, false);
    WriteBytes(Path("old.AVI"), "the user's video");
    const std::string ClipA = ReadBytes(Path("a.avi"));
    W().Show();
    List({Path("a.avi"), Path("b.avi")});
    const struct {
        std::string Target;
        int Answer;
        const char* Question;
        bool Joined;
    } Cases[] = {
        {Path("a.avi"), IDYES, " is one of the clips", false},
        {Path("old.AVI"), IDNO, "already exists", false},
        {Path("old.AVI"), IDYES, "already exists", true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Target + " " + C.Question);
        Boxes.clear();
        Target = C.Target;
        Answer = C.Answer;
        W().OKBtn1->Click();
        WaitForTheJoin();
        ASSERT_FALSE(Boxes.empty());
        EXPECT_NE(Boxes[0].Text.find(C.Question), std::string::npos) << Boxes[0].Text;
        EXPECT_EQ(ReadClip(Path("old.AVI")).Luma.size(), C.Joined ? 4u : 0u);
    }
    EXPECT_EQ(ReadBytes(Path("a.avi")), ClipA);
    EXPECT_EQ(Files(), QStringList({"a.avi", "b.avi", "old.AVI"}));
}

// Closing the window (as Cancel does) mid-join stops it: no video, no temporary file. The join
// is held at its first step, so it is still under way when the window closes.
TEST_F(AddVidClpsFixture, ClosingMidJoinLeavesNothing) {
    WriteClip(Path("a.avi"), 50, 64, 48, 40, true);
    const THeldClipJoins Held;
    W().Show();
    List({Path("a.avi"), Path("a.avi"), Path("a.avi")});
    Target = Path("new.WMV");
    W().OKBtn1->Click();
    ASSERT_TRUE(W().Joining());
    W().CancelBtn->Click();
    EXPECT_FALSE(W().Joining());
    EXPECT_FALSE(W().Visible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Files(), QStringList({"a.avi"}));
}

// A named pipe among the clips is refused at once, named with its kind: the join never starts, so
// the window neither waits on the pipe nor, when it closes, for a join.
TEST_F(AddVidClpsFixture, APipeAmongTheClipsIsRefusedAtOnce) {
    WriteClip(Path("a.avi"), 5, 64, 48, 40, false);
    const TFedPipe Pipe(Path("pipe.avi"), "not a video");
    W().Show();
    List({Path("a.avi"), Pipe.Path()});
    Target = Path("new.WMV");
    W().OKBtn1->Click();
    WaitForTheJoin();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "The clips could not be joined into " + Target + ":\n" + Pipe.Path() +
                                 " is a named pipe, not a file");
    EXPECT_TRUE(W().OKBtn1->Enabled());
    W().CancelBtn->Click();
    EXPECT_FALSE(W().Visible());
    EXPECT_EQ(Files(), QStringList({"a.avi", "pipe.avi"}));
}
