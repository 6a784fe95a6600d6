// Saving the selection marked in the play control: the save dialog, the converter's progress on
// the position bar and its error message.
#include "AppTestSupport.h"
#include "MainFormSupport.h"

#include "../support/MediaFixtures.h"
#include "../support/QtPrinters.h"

#include "rtl/FileUtils.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"
#include "ui/Panel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

// Drives the form's save button and the converter's handlers, then checks the dialog shown, the
// values passed to the converter and the files left in a temporary folder. One message-box hook
// records each request, answers the save dialog from Answer, and answers other boxes from
// Question, or with OK when that is unset. Tests that click the save button call MarkSelection
// first, because it loads the clip and sets both ends of the selection. The last two tests call
// the converter's handlers by hand, so they need no clip.
struct TSaveFixture : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Requests.push_back(Request);
            if (Request.Kind != TMessageBoxRequest::SaveDialogCall) return Question ? Question(Request) : IDOK;
            // The copy is taken before FileName is filled in below, so Dialogs keeps what the form
            // offered, not the answer.
            Dialogs.push_back(*Request.Dialog);
            if (Answer.empty()) return IDCANCEL;
            Request.Dialog->FileName = Answer;
            return IDOK;
        });
    }
    // The hook captures this, so it has to go before the fixture does, or a later box would call
    // into a destroyed object.
    void TearDown() override { SetMessageBoxHook(nullptr); }
    std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }
    // Loads a three-second clip into the play control and marks 1 s to 2 s.
    void MarkSelection() {
        WriteY4m(Path("clip.y4m"), 75);
        // Null audio output lets the test run without a sound device. The swap comes before Player
        // is bound below, because a reference to the old control would dangle.
        Form->MediaPlayCtrl =
            std::make_unique<TltmmPlayCtrl>(Form->MediaPlayer1->Widget(), TMpvOptions{{"ao", "null"}});
        TltmmPlayCtrl& Player = Form->PlayCtrl();
        Player.Setsourcefile(Path("clip.y4m"));
        const auto Mark = [&](int32_t Position, double Seconds, bool Start) {
            Player.SetCurrentTrackingPosition(Position);
            // A seek may land only after some events have run, so the button is clicked again each
            // round until the mark is within 0.05 s of the wanted time.
            return PumpMediaUntil([&] {
                Start ? Form->PrevBtn->Click() : Form->NextBtn->Click();
                return std::abs((Start ? Player.SelectionStart() : Player.SelectionEnd()) - Seconds) < 0.05;
            });
        };
        // Positions run from 0 to 10000 over the whole clip: 3333 / 10000 of 3 s is about 1 s, and
        // 6667 / 10000 is about 2 s.
        ASSERT_TRUE(Mark(3333, 1.0, true));
        ASSERT_TRUE(Mark(6667, 2.0, false));
    }

    QTemporaryDir Dir;
    std::vector<TMessageBoxRequest> Requests;
    std::vector<TCommonDialogData> Dialogs;
    // The name the hook enters in the save dialog; left empty, the dialog is cancelled.
    std::string Answer;
    // Answers the boxes but the dialog, when set.
    std::function<int(const TMessageBoxRequest&)> Question;
};

TEST_F(TSaveFixture, CancellingTheDialogChangesNothing) {
    MarkSelection();
    // The clip plays first, so that the state check below shows that cancelling does not stop it,
    // as a confirmed save does.
    Form->PlayCtrl().Run();
    Form->MedBtnSave->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, "Save Video File");
    EXPECT_EQ(Dialogs[0].Filter, "AVI File|*.AVI|MPG File|*.MPG|WMV File|*.WMV|Video Files|*.AVI;*.MPG;*.WMV");
    EXPECT_EQ(Dialogs[0].DefaultExt, "AVI");
    EXPECT_EQ(Form->PlayCtrl().State(), TltmmPlayCtrl::StateRunning);
    EXPECT_TRUE(Form->MMConvert1->sourcefile().empty());
    EXPECT_TRUE(Form->MMConvert1->TargetFile().empty());
    // Hidden files are listed too, so a leftover working file would also fail the check.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.y4m"});
}

TEST_F(TSaveFixture, TheMarkedSelectionIsConvertedWithItsProgressOnThePositionBar) {
    MarkSelection();
    Answer = Path("part"); // the default extension is added
    Form->MedBtnSave->Click();
    EXPECT_EQ(Form->PlayCtrl().State(), TltmmPlayCtrl::StateStopped);
    EXPECT_EQ(Form->MMConvert1->sourcefile(), Path("clip.y4m"));
    EXPECT_EQ(Form->MMConvert1->TargetFile(), Path("part.AVI"));
    EXPECT_NEAR(Form->MMConvert1->SelectionStart(), 1.0, 0.05);
    EXPECT_NEAR(Form->MMConvert1->SelectionEnd(), 2.0, 0.05);
    // The conversion goes on after the click returns. The full bar and the finished file are
    // awaited separately, as neither proves the other.
    ASSERT_TRUE(PumpMediaUntil([&] { return Form->TrackBar2->Position() == 10000; }));
    ASSERT_TRUE(PumpMediaUntil([&] { return FileExists(Path("part.AVI")); }));
    EXPECT_EQ(Requests.size(), 1u); // the dialog only: no error
}

// A file there is replaced only after the question, and only the file asked about: No keeps it and
// converts nothing; a file put in its place after the question is refused on the conversion's
// thread and stays.
TEST_F(TSaveFixture, AFileThereIsReplacedOnlyAsAskedAbout) {
    MarkSelection();
    const std::string Target = Path("part.AVI");
    // No has to come first: its check that TargetFile is empty needs a converter that no earlier
    // round has given a target.
    for (const bool Yes : {false, true}) {
        SCOPED_TRACE(Yes ? "Yes, then swapped" : "No");
        std::ofstream(Target) << "mine";
        // Clearing makes Requests.back() below speak of this round only.
        Requests.clear();
        Answer = Target;
        Question = [&](const TMessageBoxRequest& R) {
            if (R.Text != Target + " already exists.\nDo you want to replace it?") return IDOK;
            if (!Yes) return IDNO;
            std::ofstream(Path("theirs")) << "theirs";
            // The rename puts a different file under the asked-about name, rather than changing
            // the contents of the old one.
            std::rename(Path("theirs").c_str(), Target.c_str());
            return IDYES;
        };
        const auto Held = [&] {
            std::ifstream In(Target);
            return std::string(std::istreambuf_iterator<char>(In), {});
        };
        Form->MedBtnSave->Click();
        if (Yes) {
            // Told, or (were the question not bound to the write) converted over their file.
            ASSERT_TRUE(PumpMediaUntil(
                [&] { return Requests.back().Kind == TMessageBoxRequest::ShowMessageCall || Held() != "theirs"; }));
            EXPECT_EQ(Requests.back().Text, Target + " changed after you were asked. Nothing was written there.");
        } else {
            EXPECT_TRUE(Form->MMConvert1->TargetFile().empty());
        }
        EXPECT_EQ(Held(), Yes ? "theirs" : "mine");
    }
}

TEST_F(TSaveFixture, ProgressInPercentMovesThePositionBar) {
    // The bar counts hundredths of a percent, so 33 gives 3300. Starting at 50 makes the step to 0
    // a real move.
    for (const auto& [Percent, Position] : {std::pair{50, 5000}, {0, 0}, {33, 3300}, {100, 10000}}) {
        Form->MMConvert1->OnProgress(Form->MMConvert1.get(), Percent);
        EXPECT_EQ(Form->TrackBar2->Position(), Position) << Percent;
    }
}

TEST_F(TSaveFixture, AFailedConversionIsReportedWithItsCode) {
    Form->MMConvert1->OnErrorAbort(Form->MMConvert1.get(), 13);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, TMessageBoxRequest::ShowMessageCall);
    EXPECT_EQ(Requests[0].Text, " Error 13 occurred in your Application.");
}

}  // namespace
