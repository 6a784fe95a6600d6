#include "app/LumivexM.h"

#include "../app/AppTestSupport.h"
#include "../support/RunEvents.h"
#include "../app/DecodeDialog.h"
#include "ProgramStartSupport.h"
#include "../support/MediaFixtures.h"
#include "../support/SlowDrawing.h"
#include "app/Globals.h"
#include "app/LoadForm.h"
#include "app/TempFolder.h"
#include "app/WebBrowser.h"
#include "platform/win/ManualTime.h"
#include "program/Lumivex.h"
#include "rtl/DateTime.h"
#include "rtl/FileUtils.h"
#include "shell/UNavShellControlsList.h"
#include "shell/UNavShellControlsTree.h"
#include "imaging/PixMain.h"
#include "styled/StyPageControl.h"
#include "styled/StyTrackBar.h"
#include "toolbars/StyDockPanel.h"
#include "toolbars/StyToolBarButton.h"
#include "ui/GraphicsBitmap.h"
#include "ui/Application.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/MessageDialogs.h"
#include "ui/Screen.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/Timer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string DefaultSettings(const std::string& StartFolder, const std::string& LeftTop = "85\r\n8") {
    return StartFolder + "\r\n\r\n" + LeftTop + "\r\n561\r\n711\r\n0\r\n"
                         " 2.20000000000000E+0000\r\n 2.20000000000000E+0000\r\n8\r\n"
                         "500\r\n100\r\n400\r\n600\r\n9\r\n\r\n\r\n\r\n\r\nFALSE\r\nFALSE\r\nFALSE\r\n";
}

// The forms the application owns, by class, in the order they were made.
std::vector<std::string> ApplicationForms() {
    std::vector<std::string> Made;
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->Components(I))) Made.push_back(Form->ClassName());
    return Made;
}

TEST_F(ProgramStart, TheWindowsAreMadeInOrderOwnedByTheApplicationAllButTheMainFormHidden) {
    StartProgram({});
    EXPECT_EQ(Application->Title(), "Lumivex");
    EXPECT_EQ(Screen->Cursor(), crHourGlass);
    ASSERT_NE(LoadForm1, nullptr);
    EXPECT_TRUE(LoadForm1->Visible());
    // The main form first; the others wait for its first paint.
    EXPECT_EQ(ApplicationForms(), (std::vector<std::string>{"TLoadForm1", "TLumivex1"}));
    EXPECT_FALSE(Lumivex1->Visible());
    EXPECT_EQ(Application->MainForm(), Lumivex1);

    Lumivex1->Show();
    EXPECT_EQ(LoadForm1, nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    for (const TOtherForm& F : OtherForms()) EXPECT_EQ(F.Form(), nullptr);
    for (const QDeadlineTimer Deadline(10000); !OtherForms().back().Form() && !Deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Every other window, each in its own global, in the list's order.
    std::vector<std::string> Order = {"TLumivex1"};
    for (const TOtherForm& F : OtherForms()) {
        ASSERT_NE(F.Form(), nullptr);
        Order.push_back(F.Form()->ClassName());
    }
    EXPECT_EQ(ApplicationForms(), Order);
    for (int I = 0; I < Application->ComponentCount(); ++I) {
        auto* Form = dynamic_cast<TCustomForm*>(Application->Components(I));
        if (Form) { EXPECT_EQ(Form->Visible(), Form == Lumivex1) << Form->ClassName(); }
    }
    // Made once: a later paint makes no second set.
    Lumivex1->Invalidate();
    Application->ProcessMessages();
    CreateOtherForms();
    EXPECT_EQ(ApplicationForms(), Order);
}

// The start removes the folders mail windows of ended runs left in the cache, with what was
// received in them, without the mail window being opened; the cache's other entries stay.
TEST_F(ProgramStart, TheStartRemovesWhatEndedRunsLeftInTheMailCache) {
    const std::string Cache = Path("cache/lumivex/mail");
    for (const std::string& Folder : {Cache + "/msg-999999999-abcdef/pics", Cache + "/notes"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder))) << Folder;
    WriteBytes(Cache + "/msg-999999999-abcdef/pics/photo.jpg", "picture");
    Start();
    ASSERT_TRUE(MailFolderRemoval().Await(std::chrono::minutes(1)));
    EXPECT_FALSE(DirectoryExists(Cache + "/msg-999999999-abcdef"));
    EXPECT_TRUE(DirectoryExists(Cache + "/notes"));
}

TEST_F(ProgramStart, FirstStartInAnEmptyUsersFolder) {
    Start();
    for (const char* Sub : {"BackUpOrganizer", "SlideShow", "Temp", "Pictures"})
        EXPECT_TRUE(DirectoryExists(Path(Sub))) << Sub;
    // Help is a resource: the user's folder gets none.
    EXPECT_FALSE(DirectoryExists(Path("Help")));
    EXPECT_EQ(ReadBytes(Path("Options.INI")), DefaultSettings(Home.path().toStdString()));
    EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->TabSheet4);
    EXPECT_EQ(Lumivex1->Caption(), "Lumivex 3.0");
    EXPECT_EQ(Lumivex1->MessageCaption, " Lumivex 3.0 ");
    EXPECT_EQ(Lumivex1->CurrentFile, "");
    EXPECT_EQ(Lumivex1->CMBFILTER->Items()->Count(), 38);
    EXPECT_EQ(Lumivex1->CMBFILTER->ItemIndex(), 0);
    // Undo steps go into a private folder of this copy's own inside Temp.
    EXPECT_EQ(Lumivex1->TempFolder, Path("Temp/" + std::to_string(::getpid()) + "/"));
    struct stat Own {};
    ASSERT_EQ(::stat(Lumivex1->TempFolder.c_str(), &Own), 0);
    EXPECT_EQ(Own.st_mode & 0777, 0700u);
    EXPECT_EQ(Lumivex1->UserFolder, Home.path().toStdString());
    EXPECT_EQ(Lumivex1->ResourceFolder, LUMIVEX_RESOURCE_FOLDER);
    // The glyphs come from the resource folder.
    EXPECT_FALSE(Lumivex1->TOpenBtn->Glyph()->Empty());
    // The picture sits below the picture toolbar, which stays uncovered.
    EXPECT_EQ(Lumivex1->Image1->Top(), Lumivex1->StyDockPanel2->Top() + Lumivex1->StyDockPanel2->Height() + 2);
    EXPECT_GT(Lumivex1->StyDockPanel2->Height(), 0);
    // The volume bar shows the full volume a player starts with, and no player is made for it.
    EXPECT_EQ(Lumivex1->TrackBar1->Position(), Lumivex1->TrackBar1->Max());
    EXPECT_EQ(Lumivex1->MediaPlayCtrl, nullptr);
    // The folder tree, filled once its window is made, keeps the list at the start folder.
    Application->ProcessMessages();
    EXPECT_EQ(Lumivex1->NavShList1->Folder()->GetPathName(), Home.path().toStdString());
    EXPECT_TRUE(Boxes.empty());
    // The first activation ends the start-up state.
    Lumivex1->FormActivate(Lumivex1);
    EXPECT_FALSE(StartingUp);
}

// A file named Temp keeps Temp from being made: the start goes on, and pictures still open,
// without undo, which the user is told once, under the application's title.
TEST_F(ProgramStart, ASubFolderThatCannotBeMadeIsReportedOnceAndTheStartGoesOn) {
    WriteBytes(Path("Temp"), "in the way");
    std::vector<std::string> Captions;
    OnBox = nullptr;
    SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
        Boxes.push_back(Request.Text);
        Captions.push_back(Request.Caption);
        return IDOK;
    });
    Start();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(Path("Temp")), std::string::npos) << Boxes[0];
    EXPECT_TRUE(DirectoryExists(Path("Pictures")));
    EXPECT_EQ(Lumivex1->CMBFILTER->Items()->Count(), 38);
    EXPECT_EQ(LoadForm1, nullptr);
    EXPECT_EQ(Lumivex1->TempFolder, "");

    QImage Picture(6, 3, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    for (const char* Name : {"a.png", "b.png"}) ASSERT_TRUE(Picture.save(Home.filePath(Name)));
    for (const char* Name : {"a.png", "b.png", "a.png"}) {
        SCOPED_TRACE(Name);
        Lumivex1->OpenFile(Path(Name));
        EXPECT_EQ(Lumivex1->PictureName, Path(Name));
        EXPECT_TRUE(Lumivex1->Image1->Visible());
        ASSERT_NE(Lumivex1->Image1->Bitmap(), nullptr);
        EXPECT_EQ(Lumivex1->Image1->Bitmap()->Width, 6);
        EXPECT_EQ(Lumivex1->UndoCount, 0);
    }
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_NE(Boxes[1].find("cannot be undone"), std::string::npos) << Boxes[1];
    EXPECT_EQ(Captions[1], Application->Title());
    EXPECT_EQ(ReadBytes(Path("Temp")), "in the way");
}

TEST_F(ProgramStart, TheLastReadableFileNamedOpensAndEveryOneThatCannotBeReadIsToldInOneMessage) {
    ASSERT_TRUE(QDir().mkdir(Home.filePath("pics")));
    QImage Picture(6, 3, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    for (const char* Name : {"pics/a.jpg", "pics/b.png"}) ASSERT_TRUE(Picture.save(Home.filePath(Name)));
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Opened;
        std::vector<std::string> Told;  // the messages once the window is up
    };
    ASSERT_EQ(::mkfifo(Path("pics/pipe.jpg").c_str(), 0600), 0);
    const std::string Gone = Path("pics/gone.jpg") + " cannot be read: it does not exist.";
    const std::string Pipe = Path("pics/pipe.jpg") + " is a named pipe, not a file.";
    const TCase Cases[] = {
        {{Path("pics/a.jpg"), Path("pics/b.png")}, Path("pics/b.png"), {}},
        // Every named file that cannot be read is told, in one message naming each; the last one
        // that can be read opens.
        {{Path("pics/a.jpg"), Path("pics/b.png"), Path("pics/gone.jpg")}, Path("pics/b.png"), {Gone}},
        {{Path("pics/gone.jpg"), Path("pics/a.jpg")}, Path("pics/a.jpg"), {Gone}},
        {{Path("pics/gone.jpg"), Path("pics/b.png"), Path("pics/pipe.jpg")}, Path("pics/b.png"), {Gone + "\n" + Pipe}},
        {{Path("pics/b.png"), "--", Path("pics/a.jpg")}, Path("pics/a.jpg"), {}},
        // No argument names a file that can be read: the last one is still taken as the file's
        // name, and each is said to be missing.
        {{Path("pics/x.jpg"), Path("pics/gone.jpg")}, Path("pics/gone.jpg"),
         {Path("pics/x.jpg") + " cannot be read: it does not exist.\n" + Gone}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Opened);
        Boxes.clear();
        Start(C.Arguments);
        RunEventsFor(C.Told.empty() ? 0 : 10000, [&] { return !Boxes.empty(); });
        EXPECT_EQ(Lumivex1->CommandLineFile, C.Opened);
        EXPECT_EQ(Lumivex1->CurrentFile, C.Opened);
        // An existing file is opened and shown on its page; only one that opened is remembered.
        const bool Exists = FileExists(C.Opened);
        EXPECT_EQ(Lumivex1->LastFile, Exists ? C.Opened : "");
        EXPECT_EQ(Globals().CurrentPicture, C.Opened);
        EXPECT_EQ(Lumivex1->PictureName, Exists ? C.Opened : "");
        EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Exists ? Lumivex1->TabSheet1 : Lumivex1->TabSheet4);
        EXPECT_EQ(Boxes, C.Told);
        TearDown();
        SetUp();
    }
}

TEST_F(ProgramStart, AFolderOrAPictureThatFailsIsNotRememberedAsTheLastFile) {
    ASSERT_TRUE(QDir().mkdir(Home.filePath("pics")));
    WriteBytes(Path("pics/empty.jpg"), "");
    Start({Path("pics")});
    EXPECT_EQ(Lumivex1->LastFile, "");
    EXPECT_TRUE(Boxes.empty());
    TearDown();
    SetUp();
    Start({Path("pics/empty.jpg")});
    EXPECT_EQ(Lumivex1->LastFile, "");
    // The message names the file.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find(Path("pics/empty.jpg")), std::string::npos) << Boxes[0];
}

// A drawing may render for long behind its dialog: named on the command line, it opens only once
// the window is on the screen and has painted, not before.
// A video, a picture or a text opened in a run is opened again at the next start, on its page,
// whichever way it was opened: by File > Open or a double click (both hand it to OpenFile), by a
// drop on the picture, or named on the command line.
TEST_F(ProgramStart, TheFileOpenedLastIsOpenedAgainAtTheNextStartHoweverItWasOpened) {
    WriteY4m(Path("clip.y4m"), 5);
    ASSERT_TRUE(QFile::rename(Home.filePath("clip.y4m"), Home.filePath("clip.avi")));
    QImage Picture(6, 3, QImage::Format_RGB32);
    Picture.fill(Qt::blue);
    ASSERT_TRUE(Picture.save(Home.filePath("a.png")));
    WriteBytes(Path("note.txt"), "words");
    const struct {
        const char* Name;
        TStyTabSheet* TLumivex1::*Page;
    } Files[] = {{"clip.avi", &TLumivex1::TabSheet3}, {"a.png", &TLumivex1::TabSheet1}, {"note.txt", &TLumivex1::TabSheet6}};
    enum TWay { Opened, Dropped, CommandLine };
    for (const auto& F : Files)
        for (const TWay Way : {Opened, Dropped, CommandLine}) {
            SCOPED_TRACE(std::string(F.Name) + " way " + std::to_string(Way));
            QFile::remove(Home.filePath("Options.INI"));
            Start(Way == CommandLine ? std::vector<std::string>{Path(F.Name)} : std::vector<std::string>{});
            Lumivex1->MediaAudioOptions = {{"ao", "null"}};
            if (Way == Opened) Lumivex1->OpenFile(Path(F.Name));
            if (Way == Dropped) Lumivex1->Image1DropFile(nullptr, Path(F.Name));
            ASSERT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->*F.Page);
            CloseMainForm();
            TearDown();
            SetUp();
            Start();
            EXPECT_EQ(Lumivex1->CurrentFile, Path(F.Name));
            EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->*F.Page);
            TearDown();
            SetUp();
        }
}

TEST_F(ProgramStart, ADrawingNamedOnTheCommandLineOpensOnceTheWindowHasPainted) {
    WriteBytes(Path("small.wmf"), SlowMetafile(40, 2));
    Start({Path("small.wmf")});
    EXPECT_EQ(Lumivex1->LastFile, "");
    EXPECT_EQ(Lumivex1->PictureName, "");
    EXPECT_TRUE(Lumivex1->Visible());
    for (const QDeadlineTimer Deadline(20000); Lumivex1->LastFile.empty() && !Deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(Lumivex1->LastFile, Path("small.wmf"));
    EXPECT_EQ(Lumivex1->PictureName, Path("small.wmf"));
    EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->TabSheet1);
    EXPECT_EQ(DecodeDialog(), nullptr);
    EXPECT_TRUE(Boxes.empty());
}

// A folder named on the command line (absolute, relative to the working folder, with a closing
// "/", before a missing name) is the one the folder tree and the file list open on.
TEST_F(ProgramStart, AFolderNamedOnTheCommandLineIsShownInTheTreeAndTheList) {
    ASSERT_TRUE(QDir().mkpath(Home.filePath("pics/2026")));
    const std::string Saved = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Path("pics")));
    const struct {
        std::vector<std::string> Arguments;
        std::string Shown;
        std::vector<std::string> Told;  // the messages once the window is up
    } Cases[] = {
        {{Path("pics")}, Path("pics"), {}},
        {{"2026/"}, Path("pics/2026"), {}},
        {{Path("pics/2026"), Path("pics/gone.jpg")}, Path("pics/2026"),
         {Path("pics/gone.jpg") + " cannot be read: it does not exist."}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Arguments.front());
        Start(C.Arguments);
        Application->ProcessMessages();
        RunEventsFor(C.Told.empty() ? 0 : 10000, [&] { return !Boxes.empty(); });
        EXPECT_EQ(Lumivex1->NavShTree1->Folder()->GetPathName(), C.Shown);
        EXPECT_EQ(Lumivex1->NavShList1->Folder()->GetPathName(), C.Shown);
        EXPECT_EQ(Boxes, C.Told);
        TearDown();
        SetUp();
    }
    SetCurrentDir(Saved);
}

TEST_F(ProgramStart, AMaximisedWindowComesBackMaximisedOverItsNormalBounds) {
    Start();
    Lumivex1->SetBounds(40, 30, 760, 580);
    Lumivex1->SetWindowState(wsMaximized);
    CloseMainForm();
    TearDown();
    SetUp();
    Start();
    EXPECT_EQ(Lumivex1->WindowState(), wsMaximized);
    const TRect Normal = Lumivex1->NormalBounds();
    EXPECT_EQ(Normal, TRect(40, 30, 800, 610));
    Lumivex1->SetWindowState(wsNormal);
    CloseMainForm();
    TearDown();
    SetUp();
    Start();
    EXPECT_EQ(Lumivex1->WindowState(), wsNormal);
}

TEST_F(ProgramStart, AWebPageNamedOnTheCommandLineIsShown) {
    WriteBytes(Path("page.htm"), "<p>hello</p>");
    Start({Path("page.htm")});
    EXPECT_EQ(Lumivex1->PageControl1->ActivePage(), Lumivex1->TabSheet6);
    EXPECT_TRUE(Lumivex1->WebBrowser1->Visible());
    EXPECT_TRUE(Lumivex1->IsBrowserDoc);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ProgramStart, ANegativeStoredWindowLeftOrTopIsPlacedAtZero) {
    WriteBytes(Path("Options.INI"), DefaultSettings(Home.path().toStdString(), "-40\r\n-7"));
    Start();
    EXPECT_EQ(Lumivex1->Left(), 0);
    EXPECT_EQ(Lumivex1->Top(), 0);
    EXPECT_EQ(Lumivex1->Width(), 711);
    EXPECT_EQ(Lumivex1->Height(), 561);
}

TEST_F(ProgramStart, ClosingAsksTheSaveQuestionFirstAndNoStillWritesTheSettingsAndEmptiesTemp) {
    Start();
    const std::string Own = Lumivex1->TempFolder;
    WriteBytes(Own + "a@1.jpg", "step");
    ASSERT_TRUE(QDir().mkdir(Home.filePath("elsewhere")));
    WriteBytes(Path("elsewhere/a@1.jpg"), "keep");
    const std::string WorkFolder = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(Path("elsewhere")));
    Lumivex1->PictureModified = true;
    Lumivex1->PictureName = "a.jpg";
    Lumivex1->SetBounds(30, 40, 760, 590);
    bool NothingDoneYet = false;
    OnBox = [&] {
        NothingDoneYet = FileExists(Own + "a@1.jpg") &&
                         ReadBytes(Path("Options.INI")) == DefaultSettings(Home.path().toStdString());
    };
    CloseMainForm();
    const std::string CurrentAfter = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(WorkFolder));
    ASSERT_EQ(Boxes, std::vector<std::string>{"Do You want to Save the Picture - a.jpg?"});
    EXPECT_TRUE(NothingDoneYet);
    const std::string Written = Home.path().toStdString() + "\r\n\r\n30\r\n40\r\n590\r\n760\r\n";
    EXPECT_EQ(ReadBytes(Path("Options.INI")).substr(0, Written.size()), Written);
    // The folder goes on a thread of its own (the end gives it a bounded time).
    ASSERT_TRUE(AwaitTempFolderRemoval(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    EXPECT_FALSE(FileExists(Own + "a@1.jpg"));
    EXPECT_FALSE(DirectoryExists(Own));
    EXPECT_TRUE(DirectoryExists(Path("Temp")));
    // Temp is emptied by full path: the current folder stays, and so does a file of the same
    // name in it.
    EXPECT_EQ(CurrentAfter, Path("elsewhere"));
    EXPECT_TRUE(FileExists(Path("elsewhere/a@1.jpg")));
}

TEST_F(ProgramStart, AnUnmodifiedPictureClosesWithoutAQuestion) {
    Start();
    CloseMainForm();
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ProgramStart, TheClockWritesTheDateAndTimeIntoTheFifthPanelEachSecond) {
    TManualTime Time(46023.5);
    Start();
    Time.Advance(1000);
    EXPECT_EQ(Lumivex1->StatusBar1->Panels()->Items(4)->Text(), "         " + FormatDateTime("", Now()));
    const std::string First = Lumivex1->StatusBar1->Panels()->Items(4)->Text();
    Time.Advance(1000);
    EXPECT_NE(Lumivex1->StatusBar1->Panels()->Items(4)->Text(), First);
    EXPECT_EQ(Lumivex1->StatusBar1->Panels()->Items(4)->Text(), "         " + FormatDateTime("", Now()));
}

} // namespace
