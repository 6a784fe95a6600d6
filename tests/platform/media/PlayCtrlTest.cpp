#include "platform/media/PlayCtrl.h"

#include "../../support/MediaFixtures.h"

#include "rtl/Exceptions.h"

#include <QCoreApplication>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlayCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "media-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Folder = Template;
        Player = std::make_unique<TltmmPlayCtrl>(nullptr, "null", "null");
        Player->OnTrackingPositionChanged = [this](TObject* Sender, int32_t Position) {
            EXPECT_EQ(Sender, Player.get());
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            Positions.push_back(Position);
        };
        Player->OnEndOfStream = [this](TObject* Sender) {
            EXPECT_EQ(Sender, Player.get());
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++Ends;
        };
    }
    void TearDown() override {
        Player.reset();
        fs::remove_all(Folder);
    }

    fs::path Folder;
    std::unique_ptr<TltmmPlayCtrl> Player;
    std::vector<int32_t> Positions;
    int Ends = 0;
};

TEST_F(PlayCtrlTest, AudioPlaysToTheEndReportingItsPositionOnTheGuiThread) {
    WriteWav(Folder / "tone.wav", 2.0);
    Player->Setsourcefile((Folder / "tone.wav").string());
    EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateStopped);
    Player->Run();
    EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateRunning);
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateStopped);
    ASSERT_FALSE(Positions.empty());
    EXPECT_TRUE(std::is_sorted(Positions.begin(), Positions.end()));
    EXPECT_GE(Positions.back(), 9000);
    EXPECT_EQ(Player->CurrentTrackingPosition(), Positions.back());

    // Running again after the end starts from the beginning.
    Positions.clear();
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 2; }));
    ASSERT_FALSE(Positions.empty());
    EXPECT_LT(Positions.front(), 5000);
}

TEST_F(PlayCtrlTest, SeekingMovesThePositionAndMarksTheSelection) {
    WriteWav(Folder / "tone.wav", 1.0);
    Player->Setsourcefile((Folder / "tone.wav").string());
    // The seek lands once the file is loaded; marking reads where it stands.
    const auto MarkedNear = [&](double Seconds, bool Start) {
        return PumpMediaUntil([&] {
            Start ? Player->MarkSelectionStart() : Player->MarkSelectionEnd();
            return std::abs((Start ? Player->SelectionStart() : Player->SelectionEnd()) - Seconds) < 0.02;
        });
    };
    Player->SetCurrentTrackingPosition(5000);
    EXPECT_EQ(Player->CurrentTrackingPosition(), 5000);
    EXPECT_TRUE(MarkedNear(0.5, true));
    Player->SetCurrentTrackingPosition(7500);
    EXPECT_TRUE(MarkedNear(0.75, false));
    EXPECT_NEAR(Player->SelectionStart(), 0.5, 0.02);

    Player->Stop();
    EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateStopped);
    EXPECT_TRUE(MarkedNear(0.0, false));
    EXPECT_EQ(Ends, 0);

    Player->SeekEnd();
    EXPECT_EQ(Player->CurrentTrackingPosition(), 10000);
}

TEST_F(PlayCtrlTest, PlayCountRepeatsBeforeTheEnd) {
    WriteWav(Folder / "tone.wav", 1.0);
    Player->Setsourcefile((Folder / "tone.wav").string());
    Player->SetPlayCount(2);
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    EXPECT_FALSE(std::is_sorted(Positions.begin(), Positions.end())); // it went back to the start once
}

TEST_F(PlayCtrlTest, StillFrameOfAVideoIsSavedInTheNamedFormat) {
    WriteY4m(Folder / "clip.y4m", 10);
    Player->Setsourcefile((Folder / "clip.y4m").string());
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));

    const fs::path Still = Folder / "a.Bmp";
    Player->SaveFrame(Still.string(), -1);
    const QImage Frame(QString::fromStdString(Still.string()), "BMP");
    ASSERT_FALSE(Frame.isNull());
    EXPECT_EQ(Frame.size(), QSize(32, 24));
    const QColor Pixel = Frame.pixelColor(16, 12);
    EXPECT_NEAR(Pixel.red(), 214, 12);
    EXPECT_NEAR(Pixel.green(), 214, 12);
    EXPECT_NEAR(Pixel.blue(), 214, 12);
}

TEST_F(PlayCtrlTest, AudioHasNoFrameToSave) {
    WriteWav(Folder / "tone.wav", 0.2);
    Player->Setsourcefile((Folder / "tone.wav").string());
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    EXPECT_THROW(Player->SaveFrame((Folder / "a.Bmp").string(), -1), Exception);
    EXPECT_FALSE(fs::exists(Folder / "a.Bmp"));
}

TEST_F(PlayCtrlTest, AFormatWithoutAWriterIsRefusedAndNothingIsWritten) {
    WriteY4m(Folder / "clip.y4m", 5);
    Player->Setsourcefile((Folder / "clip.y4m").string());
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    EXPECT_THROW(Player->SaveFrame((Folder / "a.xyz").string(), -1), Exception);
    EXPECT_FALSE(fs::exists(Folder / "a.xyz"));
}

// The page may go first or last; the video widget is freed once either way.
TEST_F(PlayCtrlTest, TheVideoWidgetGoesWithWhicheverOwnerGoesFirst) {
    auto Page = std::make_unique<QWidget>();
    auto First = std::make_unique<TltmmPlayCtrl>(Page.get(), "null", "null");
    EXPECT_EQ(First->Widget()->parentWidget(), Page.get());
    Page.reset();
    EXPECT_EQ(First->Widget(), nullptr);
    First.reset();

    Page = std::make_unique<QWidget>();
    TltmmPlayCtrl Second(Page.get(), "null", "null");
    EXPECT_EQ(Page->findChildren<QWidget*>().size(), 1);
}

// A name that is no local file plays nothing: other kinds of source are never taken from it.
TEST_F(PlayCtrlTest, NamesOfNoLocalFileLeaveNothingLoaded) {
    for (const std::string& Name : {(Folder / "missing.wav").string(), std::string("av://lavfi:sine"),
                                   std::string("memory://RIFF")}) {
        Player->Setsourcefile(Name);
        EXPECT_EQ(Player->sourcefile(), Name);
        ASSERT_TRUE(PumpMediaUntil([&] { return Player->State() == TltmmPlayCtrl::StateNotLoaded; })) << Name;
        Player->Run();
        EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateNotLoaded);
    }
}

TEST(PlayCtrlVolume, HundredthsOfADecibelMapToMpvsCubicScale) {
    const struct {
        int32_t Volume;
        double Mpv;
    } Cases[] = {{-10000, 0}, {-20000, 0}, {0, 100}, {500, 100}, {-600, 79.43}, {-2000, 46.42}, {-6000, 10.0}};
    for (const auto& C : Cases) EXPECT_NEAR(TltmmPlayCtrl::MpvVolume(C.Volume), C.Mpv, 0.01) << C.Volume;
}

} // namespace
