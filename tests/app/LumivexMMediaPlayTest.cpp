// Playing on the Multimedia page: a video's frames show in the page's video area, and without a
// sound device media play on in real time and the user is told once.
#include "MainFormSupport.h"

#include "../support/MediaFixtures.h"

#include "platform/win/ManualTime.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/MessageDialogs.h"
#include "ui/Panel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TMediaPlayFixture : ::testing::Test, TMainFormFixture {
    void SetUp() override {
        ASSERT_TRUE(QDir(Dir.path()).mkpath("Temp"));
        Form->TempFolder = Path("Temp/");
        Form->FillExtTables();
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }

    QTemporaryDir Dir;
    std::vector<TMessageBoxRequest> Boxes;
};

// An AVI opened from the browser plays in the page: the pixels of the page's video area, taken
// from the main window itself, turn the clip's colour.
TEST_F(TMediaPlayFixture, AVideoPlaysInsideTheMultimediaPage) {
    Form->MediaAudioOptions = {{"ao", "null"}};
    Form->SetBounds(0, 0, 800, 600);
    Form->Show();
    WriteY4m(Path("clip.y4m"), 10, ClipRed);
    const std::string Clip = Path("clip.avi");
    ASSERT_TRUE(QFile::rename(QString::fromStdString(Path("clip.y4m")), QString::fromStdString(Clip)));
    Form->OpenFile(Clip);
    Form->PlayBtn->Click();
    QWidget* Window = Form->Widget();
    QWidget* Area = Form->MediaPlayer1->Widget();
    const QPoint Middle = Area->mapTo(Window, Area->rect().center());
    const auto WindowPixel = [&](QPoint At) { return Window->grab().toImage().pixelColor(At); };
    const auto IsRed = [](const QColor& C) { return C.red() > 170 && C.green() < 80 && C.blue() < 80; };
    ASSERT_TRUE(PumpMediaUntil([&] { return IsRed(WindowPixel(Middle)); })) << WindowPixel(Middle).name().toStdString();
    // The whole area belongs to the video: black bars around the clip at its normal size.
    EXPECT_EQ(WindowPixel(Area->mapTo(Window, QPoint(2, 2))), QColor(Qt::black));
    EXPECT_TRUE(Boxes.empty());
}

// No sound device: the position bar, driven by the player's timer, moves with the clip while it
// plays, and the user is told once a run however many files play.
TEST_F(TMediaPlayFixture, WithoutASoundDeviceThePositionBarMovesAndTheUserIsToldOnce) {
    TManualTime Time;
    Form->MediaAudioOptions = {{"ao", "pcm"}, {"ao-pcm-file", Path("none/out.wav")}};
    // Long enough that even a starved test sees it playing; the run skips to its last second.
    WriteWav(Path("tone.wav"), 20.0);
    for (int Run = 0; Run < 2; ++Run) {
        SCOPED_TRACE(Run);
        Form->TrackBar2->SetPosition(0); // where the clip before left it
        Form->OpenFile(Path("tone.wav"));
        Form->PlayBtn->Click();
        TltmmPlayCtrl& Player = Form->PlayCtrl();
        // The bar leaves the start while the clip plays, well before its end.
        QElapsedTimer Wall;
        Wall.start();
        ASSERT_TRUE(PumpMediaUntil([&] {
            Time.Advance(100);
            return Form->TrackBar2->Position() > 0;
        }));
        EXPECT_LT(Form->TrackBar2->Position(), 10000);
        Player.SetCurrentTrackingPosition(9500);
        const qint64 Moved = Wall.elapsed();
        ASSERT_TRUE(PumpMediaUntil([&] { return Player.State() == TltmmPlayCtrl::StateStopped; }));
        EXPECT_GE(Wall.elapsed() - Moved, 300) << "the clip took its own time";
        EXPECT_EQ(Form->TrackBar2->Position(), 10000);
    }
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("sound"), std::string::npos) << Boxes[0].Text;
    EXPECT_TRUE(Form->NoSoundOutputTold);
}

}  // namespace
