/*
 * Exercises the Multimedia page's buttons and bars, frame capture, and the messages for media that
 * will not play. Each test builds its own main form, acts through a button, a bar or the player,
 * and reads the result from the form, the player or the boxes shown. Sounds and clips are written
 * to temporary folders, and whatever needs playback or a late message is awaited with
 * PumpMediaUntil, which must be given a condition that becomes true. Tests that hook message boxes
 * capture local variables, so they remove the hook before any assertion that can leave the test
 * early.
 */
#include "MainFormSupport.h"

#include "../support/MediaFixtures.h"

#include "imaging/PixMain.h"
#include "platform/media/PlayCtrl.h"
#include "rtl/SysUtils.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/MessageDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

// Each button is clicked twice to cover both directions. The form keeps its own flag beside the
// player's property, so the two are checked together to show they stay in step.
TEST(LumivexMMedia, RepeatMuteAndMaximumToggleThePlayControl) {
    TMainFormFixture T;
    TltmmPlayCtrl& Player = T.Form->PlayCtrl();
    T.Form->ReptBtn->Click();
    EXPECT_TRUE(T.Form->RepeatOn);
    // Repeat on is a play count of 0, and repeat off is a count of 1.
    EXPECT_EQ(Player.PlayCount(), 0);
    T.Form->ReptBtn->Click();
    EXPECT_FALSE(T.Form->RepeatOn);
    EXPECT_EQ(Player.PlayCount(), 1);

    T.Form->MuteBtn->Click();
    EXPECT_TRUE(T.Form->Muted);
    EXPECT_TRUE(Player.Mute());
    T.Form->MuteBtn->Click();
    EXPECT_FALSE(Player.Mute());

    T.Form->MedMaxBtn->Click();
    // The flag means normal size, so it turns false when the video is maximized.
    EXPECT_FALSE(T.Form->VideoNormalSize);
    EXPECT_EQ(Player.VideoWindowSizeMode(), TltmmPlayCtrl::SizeMaximum);
    T.Form->MedMaxBtn->Click();
    EXPECT_TRUE(T.Form->VideoNormalSize);
    EXPECT_EQ(Player.VideoWindowSizeMode(), TltmmPlayCtrl::SizeNormal);
}

TEST(LumivexMMedia, VolumeBarSetsThePlayControlsVolume) {
    TMainFormFixture T;
    // The bar's value reaches the player unscaled, sign included.
    T.Form->TrackBar1->SetPosition(-2500);
    EXPECT_EQ(T.Form->PlayCtrl().Volume(), -2500);
}

TEST(LumivexMMedia, PositionBarSeeksOnlyWhileNotPlayingAndFollowsThePlayer) {
    TMainFormFixture T;
    QTemporaryDir Folder;
    const std::string Tone = Folder.filePath("tone.wav").toStdString();
    WriteWav(Tone, 2.0);
    TltmmPlayCtrl& Player = T.Form->PlayCtrl();
    Player.Setsourcefile(Tone);

    // Nothing plays yet, so moving the bar seeks the player to the same position.
    T.Form->TrackBar2->SetPosition(4000);
    EXPECT_EQ(Player.CurrentTrackingPosition(), 4000);

    T.Form->PlayBtn->Click();
    ASSERT_EQ(Player.State(), TltmmPlayCtrl::StateRunning);
    T.Form->TrackBar2->SetPosition(7000);
    // No events are pumped between the click on play and this check, so the position is still
    // compared with the exact 4000 set before.
    EXPECT_EQ(Player.CurrentTrackingPosition(), 4000) << "dragging while playing does not seek";
    // The handler is called by hand with a chosen position instead of waiting for the player to
    // report one.
    Player.OnTrackingPositionChanged(&Player, 4500);
    EXPECT_EQ(T.Form->TrackBar2->Position(), 4500);

    T.Form->PauseBtn->Click();
    EXPECT_EQ(Player.State(), TltmmPlayCtrl::StatePaused);
    T.Form->StopBtn->Click();
    EXPECT_EQ(Player.State(), TltmmPlayCtrl::StateStopped);
}

TEST(LumivexMMedia, CaptureOpensTheSavedFrameAsThePictureAndAudioOpensNoOlderCapture) {
    TMainFormFixture T;
    QTemporaryDir Folder;
    ASSERT_TRUE(QDir(Folder.path()).mkpath("Pictures") && QDir(Folder.path()).mkpath("Temp"));
    T.Form->UserFolder = Folder.path().toStdString();
    // TempFolder carries its closing slash, while UserFolder has none and gets one when a path is
    // joined to it.
    T.Form->TempFolder = T.Form->UserFolder + "/Temp/";
    T.Form->FillExtTables();
    // This player has no window to draw in and no sound output. It is put in place before Player
    // is bound, or the reference would point to the control it replaces.
    T.Form->MediaPlayCtrl = std::make_unique<TltmmPlayCtrl>(nullptr, TMpvOptions{{"ao", "null"}});
    TltmmPlayCtrl& Player = *T.Form->MediaPlayCtrl;
    // The count runs on over both files, so the first wait is for 1 and the second for 2.
    int Ends = 0;
    Player.OnEndOfStream = [&](TObject*) { ++Ends; };
    const std::string Frame = T.Form->UserFolder + "/Pictures/a.Bmp";

    WriteY4m(Folder.filePath("clip.y4m").toStdString(), 10);
    Player.Setsourcefile(Folder.filePath("clip.y4m").toStdString());
    Player.Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    T.Form->CaptureBtnClick(nullptr);
    EXPECT_EQ(T.Form->PictureName, Frame);
    ASSERT_NE(T.Form->Image1->Bitmap(), nullptr);
    EXPECT_EQ(T.Form->Image1->Bitmap()->Width, 32);
    EXPECT_EQ(T.Form->PageControl1->ActivePage(), T.Form->TabSheet1);

    // A sound has no frame: the capture fails and the last one is not opened in its place.
    T.Form->TCloseBtn2Click(nullptr);
    WriteWav(Folder.filePath("tone.wav").toStdString(), 0.2);
    Player.Setsourcefile(Folder.filePath("tone.wav").toStdString());
    Player.Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 2; }));
    // The earlier a.Bmp still lies in Pictures, so a capture that ignored the failure could open
    // it. The close above emptied PictureName, which makes such an opening show in the next check.
    EXPECT_THROW(T.Form->CaptureBtnClick(nullptr), Exception);
    EXPECT_TRUE(T.Form->PictureName.empty());
}

// A file with a medium's name that holds no medium: the player cannot play it and the main window
// says so, naming the file, once.
TEST(LumivexMMedia, AFileThatIsNoMediumIsToldAsNotPlayable) {
    TMainFormFixture T;
    std::vector<TMessageBoxRequest> Shown;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Shown.push_back(Request);
        return IDOK;
    });
    QTemporaryDir Folder;
    const std::string Clip = Folder.filePath("clip.mp4").toStdString();
    std::ofstream(Clip) << "this is a text, not a video\n";
    T.Form->PlayCtrl().Setsourcefile(Clip);
    T.Form->PlayCtrl().Run();
    // The outcome is kept in a variable because a failed ASSERT returns at once, which would leave
    // the hook holding references to dead locals.
    const bool Told = PumpMediaUntil([&] { return !Shown.empty(); });
    // One more round of events gives a second box the chance to appear, so that the count of one
    // below means something.
    QCoreApplication::processEvents();
    SetMessageBoxHook(nullptr);
    ASSERT_TRUE(Told);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, Clip + " could not be played: it holds no sound or video the player can read, or it is "
                                    "damaged.");
    EXPECT_EQ(T.Form->PlayCtrl().State(), TltmmPlayCtrl::StateNotLoaded);
}

// A media file naming a source that is no local file: the player refuses it and the main window
// says so, naming the source.
TEST(LumivexMMedia, ARefusedPlaylistEntryIsShownToTheUser) {
    TMainFormFixture T;
    std::vector<TMessageBoxRequest> Shown;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Shown.push_back(Request);
        return IDOK;
    });
    QTemporaryDir Folder;
    const std::string List = Folder.filePath("list.m3u").toStdString();
    // The entry names the local machine, so no outside host is involved even if it were opened.
    std::ofstream(List) << "#EXTM3U\nhttp://127.0.0.1:9/a.wav\n";
    // Setting the source is enough here: the refusal comes without Run, unlike the unreadable file
    // in the test before.
    T.Form->PlayCtrl().Setsourcefile(List);
    const bool Told = PumpMediaUntil([&] { return !Shown.empty(); });
    SetMessageBoxHook(nullptr);
    ASSERT_TRUE(Told);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NE(Shown[0].Text.find("\"http://127.0.0.1:9/a.wav\""), std::string::npos) << Shown[0].Text;
    EXPECT_EQ(Shown[0].Flags, UINT(MB_OK | MB_ICONWARNING));
}
