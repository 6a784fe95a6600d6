// The full-screen slide show runner on the hand-driven clock: when each picture shows and when the
// window closes, the picture decoded ahead, pictures that cannot be loaded, effects never chosen,
// the pause and Escape keys, the music behind the pictures and what every run starts afresh.
#include "../app/MainFormSupport.h"
#include "../support/KeyPress.h"
#include "../support/MediaFixtures.h"
#include "../support/PictureFixtures.h"

#include "app/Globals.h"
#include "collections/SLSRun.h"
#include "collections/SlideShowFile.h"
#include "imaging/PixMain.h"
#include "platform/media/PlayCtrl.h"
#include "platform/win/ManualTime.h"
#include "platform/win/Messages.h"
#include "platform/win/ScreenArea.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSurface.h"
#include "rtl/Threads.h"
#include "shell/UNavShellControlsList.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The colours of the pictures the tests show (0xRRGGBB), and what the runner's window shows.
const QRgb Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;
const QRgb Closed = 0x1;  // the window is no longer shown

struct TSlideRunFixture : ::testing::Test {
    void SetUp() override {
        Globals().RunSavedShow = false;
        Globals().RunOnFolder = false;
        SetMessageBoxHook([this](const TMessageBoxRequest& Request) {
            if (Request.Kind == TMessageBoxRequest::OpenDialogCall) {
                if (ShowFile.empty()) return IDCANCEL;
                Request.Dialog->FileName = ShowFile;
                return IDOK;
            }
            Messages.push_back(Request.Text);
            if (OnMessage) OnMessage(Request);
            return IDOK;
        });
        Run->AudioOptions = {{"ao", "null"}};
        // No test holds off the real desktop's screen saver.
        Run->ScreenSaverBus = "unix:path=" + Path("no-bus");
    }
    void TearDown() override {
        Run->Close();
        SetMessageBoxHook(nullptr);
    }

    std::string Path(const std::string& Name) const { return Dir.filePath(QString::fromStdString(Name)).toStdString(); }
    // A 16 x 12 PNG of one colour.
    std::string Picture(const std::string& Name, QRgb Colour) const {
        std::ofstream(Path(Name), std::ios::binary) << TinyPicture("png", 16, 12, Colour, Colour);
        return Path(Name);
    }
    // Writes the show and makes it the one the next run's file dialog chooses.
    void UseShow(const SlideShowFile& Show) {
        ShowFile = Path("show" + std::to_string(++Shows) + ".Sls");
        WriteSlideShowFile(ShowFile, Show);
    }
    static SlideShowFile ShowOf(std::vector<std::string> Pictures, int32_t Seconds, std::vector<std::string> Media = {}) {
        SlideShowFile Show{SlideShowSettings::RunnerDefaults(), std::move(Pictures), std::move(Media)};
        Show.Settings.SecondsPerPicture = Seconds;
        return Show;
    }
    // The colour in the middle of the shown picture, or Closed.
    QRgb Shown() const {
        if (!Run->Visible()) return Closed;
        UpdateWindow(Run->Image1->Handle());
        const QImage* Surface = GetWindowSurface(Run->Image1->Handle());
        return Surface->pixel(Surface->width() / 2, Surface->height() / 2) & 0xFFFFFF;
    }
    // Lets the pictures being decoded reach the runner (their workers' notices; no clock moves).
    void Settle() {
        for (int Waits = 0; Run->DecodingAhead() && Waits < 600; ++Waits) CheckSynchronize(100);
        ASSERT_FALSE(Run->DecodingAhead());
    }
    // The character as the picture, which has the focus, hears it typed.
    void Type(char Key) { Run->Image1->Perform(CN_CHAR, static_cast<WPARAM>(Key), 0); }

    TManualTime Time;
    QTemporaryDir Dir;
    std::unique_ptr<TSLSRun1> Run{new TSLSRun1(nullptr)};
    std::string ShowFile;
    int Shows = 0;
    std::vector<std::string> Messages;
    std::function<void(const TMessageBoxRequest&)> OnMessage;
};

// What the window shows At milliseconds after it opened.
struct TSeen {
    uint64_t At;
    QRgb Colour;
};

// The decodes end between the moments, as they would while a picture keeps the screen.
void ExpectSchedule(TSlideRunFixture& F, const std::vector<TSeen>& Schedule) {
    uint64_t Now = 0;
    for (const TSeen& S : Schedule) {
        F.Settle();
        F.Time.Advance(S.At - Now);
        Now = S.At;
        F.Settle();
        EXPECT_EQ(F.Shown(), S.Colour) << "at " << S.At << " ms";
    }
}

// The first picture shows as soon as it is decoded, without waiting for the clock.
TEST_F(TSlideRunFixture, ThreePicturesAtFiveSecondsShowAtOnceFiveAndTenAndCloseAtFifteenEveryRun) {
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green), Picture("b.png", Blue)}, 5));
    // The second run starts its first picture at once too, not after the five seconds the first
    // run left on the timer.
    for (int Runs = 0; Runs < 2; ++Runs) {
        SCOPED_TRACE(Runs);
        Run->Show();
        ASSERT_TRUE(Run->Visible());
        EXPECT_TRUE(IsFullScreen(Run->Handle()));
        EXPECT_EQ(Run->BoundsRect(), MonitorRect(0));
        ExpectSchedule(*this, {{0, Red}, {4999, Red}, {5000, Green}, {9999, Green}, {10000, Blue}, {14999, Blue},
                               {15000, Closed}});
    }
    EXPECT_TRUE(Messages.empty());
}

// The next picture is read while the current one keeps the screen: at its moment it shows what
// was decoded then, even when its file changed meanwhile.
TEST_F(TSlideRunFixture, TheNextPictureIsDecodedAheadAndShownAtItsMoment) {
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green), Picture("b.png", Blue)}, 5));
    Run->Show();
    EXPECT_EQ(Shown(), 0u) << "black until the first picture is decoded";
    Settle();
    EXPECT_EQ(Shown(), Red);
    EXPECT_EQ(Run->NextPicture, 1u);
    Picture("g.png", Blue);
    Time.Advance(4999);
    EXPECT_EQ(Shown(), Red);
    Time.Advance(1);
    EXPECT_FALSE(Run->WaitingForPicture);
    EXPECT_EQ(Shown(), Green);
}

// Escape while a picture is being decoded closes the window at the runner's next look; the
// worker's late notice shows nothing, and the next run plays from its start.
TEST_F(TSlideRunFixture, EscapeWhileAPictureIsDecodedEndsTheShowCleanly) {
    std::ofstream(Path("large.png"), std::ios::binary) << TinyPicture("png", 3000, 2000, Red, Red);
    UseShow(ShowOf({Path("large.png"), Picture("g.png", Green)}, 5));
    Run->Show();
    ASSERT_TRUE(Run->DecodingAhead());
    Type(27);
    Time.Advance(50);
    EXPECT_EQ(Shown(), Closed);
    EXPECT_FALSE(Run->DecodingAhead());
    while (CheckSynchronize(100)) {
    }
    EXPECT_EQ(Shown(), Closed);
    UseShow(ShowOf({Picture("b.png", Blue)}, 2));
    Run->Show();
    ExpectSchedule(*this, {{0, Blue}, {2000, Closed}});
}

TEST_F(TSlideRunFixture, APictureThatCannotBeLoadedIsPassedOver) {
    std::ofstream(Path("broken.png")) << "no picture";
    UseShow(ShowOf({Picture("r.png", Red), Path("missing.png"), Path("broken.png"), Picture("b.png", Blue)}, 5));
    Run->Show();
    ExpectSchedule(*this, {{0, Red}, {5000, Blue}, {10000, Closed}});
    // The show's end names them, once.
    EXPECT_EQ(Messages, std::vector<std::string>{"These pictures of the slide show could not be shown:\n" +
                                                 Path("missing.png") + "\n" + Path("broken.png")});
}

// A show none of whose pictures can be loaded closes at once and says why.
TEST_F(TSlideRunFixture, AShowOfPicturesThatAllCannotBeLoadedSaysSoAsItCloses) {
    UseShow(ShowOf({Path("gone 1.png"), Path("gone 2.png")}, 5));
    Run->Show();
    Settle();
    Time.Advance(100);
    Settle();
    EXPECT_FALSE(Run->Visible());
    EXPECT_EQ(Messages, std::vector<std::string>{"These pictures of the slide show could not be shown:\n" +
                                                 Path("gone 1.png") + "\n" + Path("gone 2.png")});
}

// An effect never chosen (0) or one the engine does not know paints the picture plainly, at once,
// even after a run whose wipe left the control with its effect.
TEST_F(TSlideRunFixture, AnEffectNeverChosenOrUnknownStillPaintsThePicture) {
    SlideShowFile Wipe = ShowOf({Picture("g.png", Green)}, 2);
    Wipe.Settings.PaintEffect = 2000;
    UseShow(Wipe);
    Run->Show();
    Settle();
    ASSERT_EQ(Run->Image1->PaintEffect(), 2000);
    Time.Advance(6000);  // the wipe, the picture's two seconds and the closing tick
    ASSERT_FALSE(Run->Visible());
    for (const int32_t Effect : {0, 123456}) {
        SCOPED_TRACE(Effect);
        SlideShowFile Plain = ShowOf({Picture("r.png", Red)}, 2);
        Plain.Settings.PaintEffect = Effect;
        UseShow(Plain);
        Run->Show();
        Settle();
        EXPECT_EQ(Run->Image1->PaintEffect(), 1000);
        EXPECT_TRUE(Run->Image1->AutoRepaint());
        UpdateWindow(Run->Image1->Handle());
        const QImage* Surface = GetWindowSurface(Run->Image1->Handle());
        // The whole picture at once: its right edge as well as its middle.
        EXPECT_EQ(Surface->pixel(Surface->width() * 3 / 4, Surface->height() / 2) & 0xFFFFFF, Red);
        Time.Advance(3000);
        EXPECT_FALSE(Run->Visible());
    }
}

// Paint effects shorter and longer than the show's pace: each picture is revealed whole before the
// next one starts, and then keeps the screen for its seconds.
TEST_F(TSlideRunFixture, APictureKeepsTheScreenForItsSecondsAfterItsEffectEnds) {
    const auto WholeOf = [this](QRgb Colour) {
        UpdateWindow(Run->Image1->Handle());
        const QImage* Surface = GetWindowSurface(Run->Image1->Handle());
        const int Y = Surface->height() / 2, Right = Surface->width() * 3 / 4;
        return (Surface->pixel(Surface->width() / 2, Y) & 0xFFFFFF) == Colour &&
               (Surface->pixel(Right, Y) & 0xFFFFFF) == Colour;
    };
    // The same wipe from the left with a picture's seconds longer and shorter than it takes.
    for (const int Seconds : {3, 1}) {
        SCOPED_TRACE(Seconds);
        const uint64_t Hold = Seconds * 1000u;
        SlideShowFile Show = ShowOf({Picture("r.png", Red), Picture("g.png", Green)}, Seconds);
        Show.Settings.PaintEffect = 2000;
        Show.Settings.PaintGrain = 40;
        UseShow(Show);
        Run->Show();
        Settle();
        ASSERT_TRUE(Run->Image1->EffectRunning());
        uint64_t Took = 0;
        while (Run->Image1->EffectRunning() && Took < 60000) {
            Time.Advance(10);
            Took += 10;
        }
        ASSERT_FALSE(Run->Image1->EffectRunning());
        ASSERT_EQ(Took > Hold, Seconds == 1) << Took << " ms";
        EXPECT_TRUE(WholeOf(Red));
        // Whole, the red picture stays its seconds (the end is seen within one look of the runner).
        Time.Advance(Hold - 50);
        EXPECT_TRUE(WholeOf(Red));
        Time.Advance(100);
        EXPECT_TRUE(Run->Image1->EffectRunning()) << "the green picture starts after the red one's seconds";
        while (Run->Image1->EffectRunning() && Took < 120000) {
            Time.Advance(10);
            Took += 10;
        }
        EXPECT_TRUE(WholeOf(Green));
        Time.Advance(Hold + 100);
        EXPECT_FALSE(Run->Visible());
    }
    EXPECT_TRUE(Messages.empty());
}

// A picture much wider than the screen is fitted to its width in the middle, black above and below.
TEST_F(TSlideRunFixture, APictureOfAnotherShapeShowsInTheMiddleOfTheScreen) {
    // A wide picture is fitted to the screen's width, black above and below; a tall one to its
    // height, black left and right, from the top of the screen to its bottom.
    std::ofstream(Path("wide.png"), std::ios::binary) << TinyPicture("png", 64, 8, Red, Red);
    std::ofstream(Path("tall.png"), std::ios::binary) << TinyPicture("png", 8, 64, Green, Green);
    UseShow(ShowOf({Path("wide.png"), Path("tall.png")}, 2));
    Run->Show();
    Settle();
    EXPECT_EQ(Shown(), Red);
    const QImage* Surface = GetWindowSurface(Run->Image1->Handle());
    const int W = Surface->width(), H = Surface->height();
    EXPECT_EQ(Surface->pixel(W / 2, H / 8) & 0xFFFFFF, 0u);
    EXPECT_EQ(Surface->pixel(W / 2, H * 7 / 8) & 0xFFFFFF, 0u);
    for (const int X : {W / 16, W * 15 / 16}) EXPECT_EQ(Surface->pixel(X, H / 2) & 0xFFFFFF, Red) << X;
    Time.Advance(2000);
    EXPECT_EQ(Shown(), Green);
    Surface = GetWindowSurface(Run->Image1->Handle());
    for (const int Y : {H / 16, H * 15 / 16}) EXPECT_EQ(Surface->pixel(W / 2, Y) & 0xFFFFFF, Green) << Y;
    EXPECT_EQ(Surface->pixel(W / 8, H / 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(Surface->pixel(W * 7 / 8, H / 2) & 0xFFFFFF, 0u);
}

TEST_F(TSlideRunFixture, AShowWithoutPicturesClosesOnItsFirstTickWithoutPlaying) {
    WriteWav(Path("song.wav"), 2.0);
    UseShow(ShowOf({}, 5, {Path("song.wav")}));
    Run->Show();
    EXPECT_TRUE(Run->Visible());
    Time.Advance(1000);
    EXPECT_FALSE(Run->Visible());
    EXPECT_TRUE(!Run->MediaPlayer1 || Run->MediaPlayer1->State() != TltmmPlayCtrl::StateRunning);
}

TEST_F(TSlideRunFixture, EscapeStopsTheMusicAndClosesTheShowAtTheNextTick) {
    WriteWav(Path("song.wav"), 3.0);
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green)}, 5, {Path("song.wav")}));
    Run->Show();
    Settle();
    ASSERT_TRUE(Run->MediaPlayer1);
    EXPECT_EQ(Run->MediaPlayer1->State(), TltmmPlayCtrl::StateRunning);
    EXPECT_EQ(Run->MediaPlayer1->sourcefile(), Path("song.wav"));
    Type(27);
    EXPECT_NE(Run->MediaPlayer1->State(), TltmmPlayCtrl::StateRunning);
    EXPECT_EQ(Shown(), Red);  // not at once
    Time.Advance(5000);
    EXPECT_EQ(Shown(), Closed);
    EXPECT_NE(Run->MediaPlayer1->State(), TltmmPlayCtrl::StateRunning);
}

// "p" pauses the show and the music behind one message; a second "p" while it is up shows no
// second one, and no tick shows a picture meanwhile. OK goes on where the show stood.
TEST_F(TSlideRunFixture, PTwiceShowsOneMessageAndHoldsTheShow) {
    WriteWav(Path("song.wav"), 30.0);
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green)}, 5, {Path("song.wav")}));
    Run->Show();
    Settle();
    OnMessage = [this](const TMessageBoxRequest&) {
        EXPECT_NE(Run->MediaPlayer1->State(), TltmmPlayCtrl::StateRunning);
        Type('p');
        Time.Advance(20000);
        EXPECT_EQ(Shown(), Red);
    };
    Type('p');
    EXPECT_EQ(Messages, std::vector<std::string>{"Pausing . . . Click OK to Continue..."});
    EXPECT_EQ(Run->MediaPlayer1->State(), TltmmPlayCtrl::StateRunning);
    Time.Advance(5000);
    EXPECT_EQ(Shown(), Green);
}

// Run as the slide show commands run it, over another window: "p" shows the real message box,
// which belongs to the show's window (one belonging to the other window would bring that window
// in front of the show). After OK the show has the keyboard, and Escape ends it.
TEST_F(TSlideRunFixture, ThePauseMessageBelongsToTheShowWhichKeepsTheKeyboard) {
    std::unique_ptr<TForm> Other(new TForm(nullptr));
    Other->SetCaption("Other");
    Other->Show();
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green)}, 5));
    QWidget* BoxParent = nullptr;
    QWindow* BoxTransientParent = nullptr;
    std::string BoxText;
    HWND KeyboardAfter = 0;
    bool EndedByEscape = false;
    QTimer::singleShot(0, [&] {
        Settle();
        // The message boxes from now on are the real ones.
        SetMessageBoxHook(nullptr);
        QTimer::singleShot(0, [&] {
            QMessageBox* Box = nullptr;
            for (QWidget* W : QApplication::topLevelWidgets())
                if (auto* B = qobject_cast<QMessageBox*>(W); B && B->isVisible()) Box = B;
            ASSERT_NE(Box, nullptr);
            BoxText = Box->text().toStdString();
            BoxParent = Box->parentWidget();
            BoxTransientParent = Box->windowHandle() ? Box->windowHandle()->transientParent() : nullptr;
            Box->button(QMessageBox::Ok)->click();
        });
        PressKeyInFocus(Qt::Key_P, "p");
        KeyboardAfter = GetAncestorTopLevel(GetFocus());
        PressKeyInFocus(Qt::Key_Escape, "\x1b");
        Time.Advance(5000);
        EndedByEscape = Run->ModalResult() != mrNone;
        Run->SetModalResult(mrCancel);
    });
    Run->ShowModal();
    EXPECT_EQ(BoxText, "Pausing . . . Click OK to Continue...");
    ASSERT_NE(BoxParent, nullptr);
    EXPECT_EQ(BoxParent->window(), Run->Widget());
    EXPECT_EQ(BoxTransientParent, Run->Widget()->windowHandle());
    EXPECT_EQ(KeyboardAfter, Run->Handle());
    EXPECT_TRUE(EndedByEscape);
}

// Each run reads its own lists: a one-picture show after a three-picture show closes after its
// one picture, and its one song is the only one it plays.
TEST_F(TSlideRunFixture, EveryRunStartsWithFreshLists) {
    WriteWav(Path("a.wav"), 1.0);
    WriteWav(Path("b.wav"), 1.0);
    UseShow(ShowOf({Picture("r.png", Red), Picture("g.png", Green), Picture("b.png", Blue)}, 2,
                   {Path("a.wav"), Path("b.wav"), Path("a.wav")}));
    Run->Show();
    Settle();
    Run->Close();
    UseShow(ShowOf({Picture("b.png", Blue)}, 2, {Path("b.wav")}));
    Run->Show();
    ExpectSchedule(*this, {{0, Blue}, {2000, Closed}});
    EXPECT_EQ(Run->SlideShow.Media, std::vector<std::string>{Path("b.wav")});
    EXPECT_EQ(Run->MediaPlayer1->sourcefile(), Path("b.wav"));
}

// The notice is information under the application's title, not an error.
TEST_F(TSlideRunFixture, AShowLongerThanTheTablesRunsItsFirstPicturesAfterOneNotice) {
    const std::string R = Picture("r.png", Red);
    UseShow(ShowOf(std::vector<std::string>(SlideShowPictureSlots + 2, R), 2));
    std::vector<TMessageBoxRequest> Boxes;
    OnMessage = [&](const TMessageBoxRequest& Request) { Boxes.push_back(Request); };
    Run->Show();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("left out"), std::string::npos);
    EXPECT_EQ(Boxes.at(0).Caption, Application->Title());
    EXPECT_EQ(Boxes.at(0).Flags & 0xF0, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(Run->SlideShow.Pictures.size(), SlideShowPictureSlots);
    Settle();
    EXPECT_EQ(Shown(), Red);
    EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(TSlideRunFixture, ACancelledChoiceOfShowClosesTheWindowQuietly) {
    Run->Show();
    EXPECT_FALSE(Run->Visible());
    EXPECT_TRUE(Messages.empty());
}

// The current folder's pictures and media, in the file list's order, with the runner's defaults;
// other files are left out.
TEST_F(TSlideRunFixture, TheCurrentFolderShowsItsPicturesAndPlaysItsMedia) {
    TMainFormFixture Main;
    Main.Form->FillExtTables();
    QDir(Dir.path()).mkpath("folder");
    const std::string A = Picture("folder/a.png", Red), C = Picture("folder/c.png", Blue);
    WriteWav(Path("folder/b.wav"), 1.0);
    std::ofstream(Path("folder/notes.txt")) << "text";
    Main.Form->Show();
    Main.Form->NavShList1->SetFileFilter("*.*");
    Main.Form->NavShList1->Folder()->SetPathName(Path("folder"));
    ASSERT_EQ(Main.Form->NavShList1->Items()->Count(), 4);
    Globals().RunOnFolder = true;
    Run->Show();
    Globals().RunOnFolder = false;
    EXPECT_EQ(Run->SlideShow.Pictures, (std::vector<std::string>{A, C}));
    EXPECT_EQ(Run->SlideShow.Media, std::vector<std::string>{Path("folder/b.wav")});
    EXPECT_EQ(Run->SlideShow.Settings.SecondsPerPicture, 2);
    EXPECT_EQ(Run->Image1->FrameThickness(), 3u);
    ExpectSchedule(*this, {{0, Red}, {2000, Blue}, {4000, Closed}});
}

// A folder without pictures is said so and shows no window, whatever else it holds.
TEST_F(TSlideRunFixture, TheCurrentFolderWithoutPicturesIsToldAndNotRun) {
    TMainFormFixture Main;
    Main.Form->FillExtTables();
    Main.Form->Show();
    Main.Form->NavShList1->SetFileFilter("*.*");
    const struct {
        const char* Folder;
        std::vector<const char*> Files;
    } Cases[] = {{"empty", {}}, {"music and text", {"b.wav", "notes.txt"}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Folder);
        QDir(Dir.path()).mkpath(C.Folder);
        for (const char* Name : C.Files) std::ofstream(Path(C.Folder + std::string("/") + Name)) << "x";
        Main.Form->NavShList1->Folder()->SetPathName(Path(C.Folder));
        ASSERT_EQ(Main.Form->NavShList1->Items()->Count(), static_cast<int>(C.Files.size()));
        Messages.clear();
        Globals().RunOnFolder = true;
        Run->Show();
        Globals().RunOnFolder = false;
        EXPECT_FALSE(Run->Visible());
        EXPECT_EQ(Messages,
                  std::vector<std::string>{"There are no pictures to show in the folder " + Path(C.Folder) + "."});
        EXPECT_TRUE(!Run->MediaPlayer1 || Run->MediaPlayer1->State() != TltmmPlayCtrl::StateRunning);
    }
}

// As the slide show commands run it: modally, until the show has ended.
TEST_F(TSlideRunFixture, AModalRunReturnsWhenTheShowEnds) {
    UseShow(ShowOf({Picture("r.png", Red)}, 3));
    QRgb Seen = 0;
    bool Ending = false;
    QTimer::singleShot(0, [&] {
        Settle();
        Seen = Shown();
        Time.Advance(2999);
        const bool EndedEarly = Run->ModalResult() != mrNone;
        Time.Advance(1);
        Ending = !EndedEarly && Run->ModalResult() != mrNone;
    });
    Run->ShowModal();
    EXPECT_EQ(Seen, Red);
    EXPECT_TRUE(Ending);
    EXPECT_FALSE(Run->Visible());
}

}  // namespace
