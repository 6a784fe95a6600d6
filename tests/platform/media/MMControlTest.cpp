/*
 * Drives TMMControl through its text commands and checks the mode, track and position it ends
 * with. The fixture writes a disc image and a short clip into a temporary folder, and a test gives
 * the device the disc, the file name or neither. Commands go in through SetCommand and results
 * come back through Mode, Track and Position; where playing or seeking takes time, PumpMediaUntil
 * waits for the value. Some commands that cannot be carried out throw and others are ignored, and
 * both leave the device at mpNotReady.
 */
#include "platform/media/MMControl.h"

#include "../../support/MediaFixtures.h"

#include "rtl/Exceptions.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A disc of four tracks, and a video CD file.
struct MMControlTest : ::testing::Test {
    void SetUp() override {
        Disc = WriteToneDisc(Folder.path().toStdString(), 4);
        WriteY4m(Path("AVSEQ01.DAT"), 10);
    }
    std::string Path(const char* Name) const { return Folder.filePath(Name).toStdString(); }

    QTemporaryDir Folder;
    std::string Disc;
};

TEST_F(MMControlTest, CommandSequencesLeaveTheDeviceOnTheirTrackAndMode) {
    struct TCase {
        const char* Name;
        TMMControl::TMPDeviceTypes Type;
        std::vector<const char*> Commands;
        TMMControl::TMPModes Mode;
        int32_t Track;
    };
    // Open stands on track 1, so two Next commands give 3. Five of them would give 6, but the
    // device stays on track 4 and stops. Going back stops at track 1, and a file or a closed
    // device has track 0.
    const TCase Cases[] = {
        {"third track", TMMControl::dtCDAudio, {"Open", "Next", "Next", "Play"}, TMMControl::mpPlaying, 3},
        {"first track", TMMControl::dtCDAudio, {"Open", "Play"}, TMMControl::mpPlaying, 1},
        {"past the last track", TMMControl::dtCDAudio, {"Open", "Next", "Next", "Next", "Next", "Next"},
         TMMControl::mpStopped, 4},
        {"back before the first", TMMControl::dtCDAudio, {"Open", "Next", "Prev", "Prev", "Pause"},
         TMMControl::mpPaused, 1},
        {"closed device ignores", TMMControl::dtCDAudio, {"Stop", "Close", "Pause", "Next", "Prev", "Close"},
         TMMControl::mpNotReady, 0},
        {"file played without open", TMMControl::dtAutoSelect, {"Stop", "Close", "Close", "Play"},
         TMMControl::mpPlaying, 0},
        {"file stopped", TMMControl::dtDAT, {"Open", "Play", "Stop"}, TMMControl::mpStopped, 0},
        {"file closed", TMMControl::dtDAT, {"Open", "Play", "Close"}, TMMControl::mpNotReady, 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TMMControl Device("null", "null", Disc);
        Device.SetFileName(Path("AVSEQ01.DAT"));
        Device.SetDeviceType(Case.Type);
        for (const char* Command : Case.Commands) Device.SetCommand(Command);
        EXPECT_EQ(Device.Track(), Case.Track);
        // Playing may already have run out when the mode is read, so mpStopped is accepted there
        // as well.
        if (Case.Mode != TMMControl::mpPlaying) { EXPECT_EQ(Device.Mode(), Case.Mode); }
        else EXPECT_TRUE(Device.Mode() == TMMControl::mpPlaying || Device.Mode() == TMMControl::mpStopped);
    }
}

TEST_F(MMControlTest, ATrackPlaysFromItsStart) {
    TMMControl Device("null", "null", Disc);
    Device.SetDeviceType(TMMControl::dtCDAudio);
    for (const char* Command : {"Open", "Next", "Next", "Play"}) Device.SetCommand(Command);
    // The third track starts two tracks into the disc.
    ASSERT_TRUE(PumpMediaUntil([&] { return Device.Position() > 2 * ToneDiscTrackSeconds + 0.05; }));
    // The upper bound shows that playing began inside track 3 and did not run past it.
    EXPECT_LT(Device.Position(), 3 * ToneDiscTrackSeconds);
    EXPECT_EQ(Device.Track(), 3);
}

TEST_F(MMControlTest, AFilePlaysToItsEndAndNextGoesToTheEnd) {
    TMMControl Device("null", "null", Disc);
    Device.SetFileName(Path("AVSEQ01.DAT"));
    Device.SetCommand("Play");
    ASSERT_TRUE(PumpMediaUntil([&] { return Device.Mode() == TMMControl::mpStopped; }));
    // Ten frames at 25 a second: the last one starts at 9 / 25 = 0.36 s, and that is where the
    // position rests.
    EXPECT_NEAR(Device.Position(), 0.36, 0.05);

    Device.SetCommand("Prev");
    ASSERT_TRUE(PumpMediaUntil([&] { return Device.Position() < 0.01; }));
    Device.SetCommand("Next");
    ASSERT_TRUE(PumpMediaUntil([&] { return Device.Position() > 0.3; }));
}

// No audio CD: the open fails with a message, and the device stays closed.
TEST_F(MMControlTest, CdAudioWithoutADiscFailsCleanly) {
    TMMControl Device("null", "null");
    Device.SetDeviceType(TMMControl::dtCDAudio);
    // Caught by hand, not with EXPECT_THROW, because the text of the message is checked too.
    try {
        Device.SetCommand("Open");
        FAIL() << "opened without a disc";
    } catch (const Exception& E) {
        EXPECT_EQ(std::string(E.what()), "The CD audio device cannot be opened: there is no audio CD in the drive.");
    }
    EXPECT_EQ(Device.Mode(), TMMControl::mpNotReady);
    // Play tries to open a closed device and so throws again, while Next and Stop do nothing to
    // it.
    EXPECT_THROW(Device.SetCommand("Play"), Exception);
    Device.SetCommand("Next");
    Device.SetCommand("Stop");
    EXPECT_EQ(Device.Mode(), TMMControl::mpNotReady);
}

// A folder is not read as a list of the files in it.
TEST_F(MMControlTest, AMissingFileAFolderOrAnUnknownCommandIsRefused) {
    TMMControl Device("null", "null");
    // The folder bears the name of a video CD file, so its name alone cannot give it away.
    QDir(Folder.path()).mkdir("VCD.DAT");
    for (const char* Name : {"missing.DAT", "VCD.DAT"}) {
        Device.SetFileName(Path(Name));
        EXPECT_THROW(Device.SetCommand("Open"), Exception) << Name;
        EXPECT_EQ(Device.Mode(), TMMControl::mpNotReady) << Name;
    }
    Device.SetFileName("");
    EXPECT_THROW(Device.SetCommand("Play"), Exception);
    EXPECT_THROW(Device.SetCommand("Eject"), Exception);
}

} // namespace
