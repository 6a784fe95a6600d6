#include "platform/media/PlayCtrl.h"

#include "../../support/MediaFixtures.h"

#include "platform/win/ManualTime.h"
#include "rtl/Exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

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
        Player = std::make_unique<TltmmPlayCtrl>(nullptr, TMpvOptions{{"ao", "null"}});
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

// A file set after one that ended tells its own end, however late the GUI thread comes to read
// the player's events: here it is kept busy while the short sound loads, plays and ends.
TEST_F(PlayCtrlTest, AShortFileAfterAnEndedOneTellsItsEndToABusyGuiThread) {
    WriteWav(Folder / "first.wav", 0.2);
    WriteWav(Folder / "short.wav", 0.1);
    Player->Setsourcefile((Folder / "first.wav").string());
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));

    Player->Setsourcefile((Folder / "short.wav").string());
    Player->Run();
    QThread::msleep(1500);
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 2; }));
    EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateStopped);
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

// The frames are painted by the control's widget inside the page that holds it, at the size
// the size mode gives them.
TEST_F(PlayCtrlTest, VideoShowsInsideThePageAtItsSizeMode) {
    QWidget Page;
    Page.resize(64, 48);
    Page.show();
    TltmmPlayCtrl Video(&Page, {{"ao", "null"}}); // made on a page already shown, as the form does
    EXPECT_EQ(Video.Widget()->geometry(), Page.rect()) << "the video covers the page";
    WriteY4m(Folder / "clip.y4m", 10, ClipRed);
    Video.Setsourcefile((Folder / "clip.y4m").string());
    Video.Run();
    const auto IsRed = [](const QColor& C) { return C.red() > 170 && C.green() < 80 && C.blue() < 80; };
    const auto Shown = [&] { return Video.Widget()->grab().toImage(); };
    // At its normal size the 32 x 24 clip stands in the middle, with black around it.
    ASSERT_TRUE(PumpMediaUntil([&] { return IsRed(Shown().pixelColor(32, 24)); }));
    EXPECT_EQ(Shown().pixelColor(4, 4), QColor(Qt::black));
    EXPECT_EQ(Video.Widget()->parentWidget(), &Page);

    // At maximum it fills the area, which follows the page.
    Page.resize(96, 72);
    EXPECT_EQ(Video.Widget()->geometry(), Page.rect());
    Video.SetVideoWindowSizeMode(TltmmPlayCtrl::SizeMaximum);
    EXPECT_TRUE(PumpMediaUntil([&] { return IsRed(Shown().pixelColor(4, 4)); }));
}

// Without a sound device the media plays on through the silent output in real time (not
// skipped to its end), the position following the clip, and the player says there is no sound.
TEST_F(PlayCtrlTest, WithoutASoundDeviceMediaPlaysInRealTimeAndSaysSo) {
    TManualTime Time; // the position is reported only when the test moves this clock on
    const TMpvOptions Unopenable = {{"ao", "pcm"}, {"ao-pcm-file", (Folder / "none" / "out.wav").string()}};
    TltmmPlayCtrl Silent(nullptr, Unopenable);
    int Told = 0;
    std::vector<int32_t> Reported;
    bool Ended = false;
    Silent.OnNoSoundOutput = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Silent);
        ++Told;
    };
    Silent.OnTrackingPositionChanged = [&](TObject*, int32_t Position) { Reported.push_back(Position); };
    Silent.OnEndOfStream = [&](TObject*) { Ended = true; };
    WriteWav(Folder / "tone.wav", 1.0);
    Silent.Setsourcefile((Folder / "tone.wav").string());
    // Bounds from the start of playing: a loaded machine may see the notice late, never early.
    QElapsedTimer SinceRun;
    SinceRun.start();
    Silent.Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Told == 1; }));
    // Told as the silent output opens; playing goes on from there.
    QElapsedTimer Wall;
    Wall.start();
    ASSERT_TRUE(PumpMediaUntil([&] { return Wall.elapsed() >= 400 || Ended; }));
    Time.Advance(100);
    const qint64 Played = SinceRun.elapsed();
    ASSERT_EQ(Reported.size(), 1u);
    EXPECT_GT(Reported[0], 0);
    EXPECT_LT(Reported[0], 10000);
    EXPECT_LE(Reported[0], Played * 10 + 1000) << "not ahead of the clock";
    ASSERT_TRUE(PumpMediaUntil([&] { return Ended; }));
    EXPECT_GE(SinceRun.elapsed(), 500) << "the one-second clip took its own time";
    EXPECT_EQ(Reported.back(), 10000);
    EXPECT_EQ(Told, 1);
}

// The page may go first or last; the video widget is freed once either way.
TEST_F(PlayCtrlTest, TheVideoWidgetGoesWithWhicheverOwnerGoesFirst) {
    auto Page = std::make_unique<QWidget>();
    auto First = std::make_unique<TltmmPlayCtrl>(Page.get(), TMpvOptions{{"ao", "null"}});
    EXPECT_EQ(First->Widget()->parentWidget(), Page.get());
    Page.reset();
    EXPECT_EQ(First->Widget(), nullptr);
    First.reset();

    Page = std::make_unique<QWidget>();
    TltmmPlayCtrl Second(Page.get(), {{"ao", "null"}});
    EXPECT_EQ(Page->findChildren<QWidget*>().size(), 1);
}

// A name that is no local file plays nothing: other kinds of source are never taken from it, and
// a named pipe or a link to an endless device named like a sound is never waited on nor read.
TEST_F(PlayCtrlTest, NamesOfNoLocalFileLeaveNothingLoaded) {
    ASSERT_EQ(::mkfifo((Folder / "pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Folder / "zero.wav");
    for (const std::string& Name : {(Folder / "missing.wav").string(), std::string("av://lavfi:sine"),
                                   std::string("memory://RIFF"), (Folder / "pipe.wav").string(),
                                   (Folder / "zero.wav").string()}) {
        Player->Setsourcefile(Name);
        EXPECT_EQ(Player->sourcefile(), Name);
        ASSERT_TRUE(PumpMediaUntil([&] { return Player->State() == TltmmPlayCtrl::StateNotLoaded; })) << Name;
        Player->Run();
        EXPECT_EQ(Player->State(), TltmmPlayCtrl::StateNotLoaded);
    }
}

// A listening socket on the loopback that counts who connects to it.
class TListener {
public:
    TListener() {
        FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in A{};
        A.sin_family = AF_INET;
        A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Size = sizeof A;
        EXPECT_EQ(::bind(FFd, reinterpret_cast<sockaddr*>(&A), Size), 0);
        EXPECT_EQ(::listen(FFd, 8), 0);
        ::getsockname(FFd, reinterpret_cast<sockaddr*>(&A), &Size);
        FPort = ntohs(A.sin_port);
    }
    ~TListener() { ::close(FFd); }
    TListener(const TListener&) = delete;
    TListener& operator=(const TListener&) = delete;

    std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(FPort) + Path; }
    int Connections() {
        while (const int Client = ::accept(FFd, nullptr, nullptr)) {
            if (Client < 0) break;
            ::close(Client);
            ++FConnections;
        }
        return FConnections;
    }

private:
    int FFd = -1;
    int FPort = 0;
    int FConnections = 0;
};

// A media file that names other sources (a playlist of any kind, an EDL file, a cue sheet, or a
// file of another name that mpv finds to be a playlist) never makes the player open a network
// address: the entry is refused and the refusal told.
TEST_F(PlayCtrlTest, MediaNamingNetworkAddressesIsRefusedWithoutConnecting) {
    TListener Server;
    const std::string Address = Server.Url("/a.wav");
    struct TCase {
        const char* Name;
        std::string Text;
    };
    const TCase Cases[] = {
        {"list.m3u", "#EXTM3U\n" + Address + "\n"},
        {"list.pls", "[playlist]\nFile1=" + Address + "\nNumberOfEntries=1\n"},
        {"tone.wav", "#EXTM3U\n" + Address + "\n"},
        {"clip.edl", "# mpv EDL v0\n" + Address + "\n"},
        {"disc.cue", "FILE \"" + Address + "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"},
    };
    std::vector<std::string> Refused;
    Player->OnSourceRefused = [&](TObject* Sender, const std::string& Source) {
        EXPECT_EQ(Sender, Player.get());
        Refused.push_back(Source);
    };
    for (const TCase& C : Cases) {
        std::ofstream(Folder / C.Name) << C.Text;
        Refused.clear();
        Player->Setsourcefile((Folder / C.Name).string());
        ASSERT_TRUE(PumpMediaUntil([&] {
            return Player->State() == TltmmPlayCtrl::StateNotLoaded && !Refused.empty();
        })) << C.Name;
        EXPECT_EQ(Refused, std::vector<std::string>{Address}) << C.Name;
        EXPECT_EQ(Server.Connections(), 0) << C.Name;
    }

    // A playlist's local entries still play.
    WriteWav(Folder / "real.wav", 0.5);
    std::ofstream(Folder / "local.m3u") << "#EXTM3U\nreal.wav\n";
    Refused.clear();
    Player->Setsourcefile((Folder / "local.m3u").string());
    Player->Run();
    ASSERT_TRUE(PumpMediaUntil([&] { return Ends == 1; }));
    EXPECT_TRUE(Refused.empty());
}

TEST(PlayCtrlVolume, HundredthsOfADecibelMapToMpvsCubicScale) {
    const struct {
        int32_t Volume;
        double Mpv;
    } Cases[] = {{-10000, 0}, {-20000, 0}, {0, 100}, {500, 100}, {-600, 79.43}, {-2000, 46.42}, {-6000, 10.0}};
    for (const auto& C : Cases) EXPECT_NEAR(TltmmPlayCtrl::MpvVolume(C.Volume), C.Mpv, 0.01) << C.Volume;
}

} // namespace
